/*
 * Plays a performance live: a CMaxMidiOut merges the event tracks and sends each message at its
 * tick's time on the MIDI clock, through a Tracker that passes it to the port and records which
 * notes sound. Caret cues and the end are queued on a scheduler on the same clock and come back
 * through OnCue. Start attaches clock, target and tick times before the output restarts, and
 * EndMerge detaches them. Stop also turns off every note the Tracker still holds.
 */
#include "midi/LivePlayback.h"

#include "midi/CMaxMidiOut.h"
#include "midi/PerformanceTracks.h"
#include "midi/TempoMap.h"

// A note-on with velocity 0 counts as a note-off; for example 0x93 key 60 velocity 100 adds (3,
// 60), and 0x83 key 60 removes it.
BOOL KLivePlayback::Tracker::Put(const MidiShortEvent& event) {
  const BYTE kind = event.status & 0xF0;
  const std::pair<BYTE, BYTE> note{static_cast<BYTE>(event.status & 0x0F), event.data1};
  if (kind == 0x90 && event.data2 != 0) sounding.insert(note);
  if (kind == 0x80 || (kind == 0x90 && event.data2 == 0)) sounding.erase(note);
  return target->Put(event);
}

KLivePlayback::KLivePlayback(MidiClock& clock) : m_scheduler(clock) {
  m_scheduler.SetCueHandler([this](int index) { OnCue(index); });
}

// The handlers are dropped before Stop, so an OnCue that still runs finds none to call.
KLivePlayback::~KLivePlayback() {
  m_onCue = nullptr;
  m_onEnd = nullptr;
  Stop();
}

void KLivePlayback::Start(const KPerformance& performance, MidiOutPort& port,
                          std::function<void(const KPerfCue&)> onCue, std::function<void()> onEnd) {
  // EndMerge comes before the tracks are cleared, so the output stops merging tracks that are
  // about to be destroyed.
  EndMerge();
  m_ownTracks.clear();
  if (m_ownOutput == nullptr) m_ownOutput = std::make_unique<CMaxMidiOut>();
  std::vector<MidiEventTrack*> tracks;
  for (const KPerfTrack& t : performance.tracks) {
    m_ownTracks.push_back(std::make_unique<MidiEventTrack>());
    m_ownTracks.back()->SetName(t.name.c_str());
    m_ownOutput->AddTrack(m_ownTracks.back().get());
    tracks.push_back(m_ownTracks.back().get());
  }
  FillPerformanceTracks(performance, tracks);
  Start(performance, *m_ownOutput, port, std::move(onCue), std::move(onEnd));
}

void KLivePlayback::Start(const KPerformance& performance, CMaxMidiOut& tracks, MidiOutPort& port,
                          std::function<void(const KPerfCue&)> onCue, std::function<void()> onEnd) {
  // The old queue and merge go first, so no cue or message of the previous run lands in the state
  // set below.
  m_scheduler.Clear();
  EndMerge();
  m_tracker.target = &port;
  m_tracker.sounding.clear();
  m_worstLate = 0;
  m_worstEarly = 0;
  m_cues = performance.cues;
  m_onCue = std::move(onCue);
  m_onEnd = std::move(onEnd);
  m_startUs = m_scheduler.Clock().NowUs();
  m_playing = true;

  // Kept as a member because the tick-time lambda below captures it by reference; it is replaced
  // only after EndMerge has removed the previous lambda.
  m_tempoMap = std::make_unique<KTempoMap>(performance);
  const KTempoMap& tempo = *m_tempoMap;
  std::vector<KMidiScheduler::Item> items;
  items.reserve(m_cues.size() + 1);
  for (std::size_t i = 0; i < m_cues.size(); ++i) {
    KMidiScheduler::Item item;
    item.dueUs = m_startUs + tempo.Microseconds(m_cues[i].tick);
    item.cue = static_cast<int>(i);
    items.push_back(item);
  }
  // The end item's index equals the cue count, which OnCue treats as the end: with 3 cues, indices
  // 0 to 2 are cues and 3 is the end.
  KMidiScheduler::Item end;
  end.dueUs = m_startUs + tempo.Microseconds(performance.endTick);
  end.cue = static_cast<int>(m_cues.size());
  items.push_back(end);
  m_scheduler.ResetStats();
  m_scheduler.Add(std::move(items));

  // The messages: the output merges the tracks and puts each one at its
  // tick's time through the tracker.
  m_output = &tracks;
  m_output->SetMergeClock(&m_scheduler.Clock());
  m_output->SetMergeTarget(&m_tracker);
  m_output->SetTickTimes([&tempo](std::uint32_t tick) { return tempo.Microseconds(tick); });
  m_output->Restart();
}

void KLivePlayback::OnCue(int index) {
  if (index >= 0 && index < static_cast<int>(m_cues.size())) {
    if (m_onCue) m_onCue(m_cues[static_cast<std::size_t>(index)]);
    return;
  }
  // What falls due with the end (the last note-offs) goes out first.
  if (m_output != nullptr) m_output->Pump();
  m_playing = false;
  if (m_onEnd) m_onEnd();
}

std::int64_t KLivePlayback::WorstLateUs() const {
  // While a run is merging this reads the output live; after EndMerge it returns the values saved
  // there.
  return m_output != nullptr ? m_output->WorstLateUs() : m_worstLate;
}

std::int64_t KLivePlayback::WorstEarlyUs() const {
  return m_output != nullptr ? m_output->WorstEarlyUs() : m_worstEarly;
}

void KLivePlayback::EndMerge() {
  if (m_output == nullptr) return;
  m_worstLate = m_output->WorstLateUs();
  m_worstEarly = m_output->WorstEarlyUs();
  m_output->StopTracks();
  m_output->SetMergeTarget(nullptr);
  m_output->SetTickTimes(nullptr);
  m_output->SetMergeClock(nullptr);
  m_output = nullptr;
}

void KLivePlayback::Stop() {
  m_scheduler.Clear();
  EndMerge();
  if (m_tracker.target != nullptr) {
    // A copy is iterated because each Put of a note-off erases its entry from the set.
    const auto sounding = m_tracker.sounding;
    for (const auto& [channel, key] : sounding) {
      m_tracker.Put(SendNowEvent(static_cast<BYTE>(0x80 | channel), key, 0));
    }
  }
  m_tracker.sounding.clear();
  m_playing = false;
}
