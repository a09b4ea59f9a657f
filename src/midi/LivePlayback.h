#pragma once
// A performance played through a MIDI output in real time, without a waiting
// loop. Its messages are event tracks, one per instrument, attached to a MIDI
// output object (CMaxMidiOut), which merges them and puts each one when its
// time comes on the MIDI clock (the performance's tempo map gives each tick
// its time); caret cues and the end are queued on a scheduler on the same
// clock. Between messages the user-interface thread is free. Caret cues run
// the owner's handler at their time, and the end handler runs when the last
// note has ended. Stop ends the merge and every note that sounds.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "midi/MidiEventTrack.h"
#include "midi/Performance.h"
#include "platform/MidiClock.h"
#include "platform/MidiOutPort.h"
#include "platform/MidiScheduler.h"

class CMaxMidiOut;
class KTempoMap;

class KLivePlayback {
 public:
  explicit KLivePlayback(MidiClock& clock);
  ~KLivePlayback();
  KLivePlayback(const KLivePlayback&) = delete;
  KLivePlayback& operator=(const KLivePlayback&) = delete;

  // Plays the performance on the port from now on: its messages are the
  // tracks attached to `tracks` (filled by FillPerformanceTracks), which
  // merges them and puts them to the port. The output and the port must stay
  // until Stop or the end. Replaces a performance that is playing.
  void Start(const KPerformance& performance, CMaxMidiOut& tracks, MidiOutPort& port,
             std::function<void(const KPerfCue&)> onCue, std::function<void()> onEnd);
  // The same with tracks of its own, filled from the performance and merged
  // by an output object of its own.
  void Start(const KPerformance& performance, MidiOutPort& port, std::function<void(const KPerfCue&)> onCue,
             std::function<void()> onEnd);
  // Drops what is queued and sends a note-off for every note still sounding.
  void Stop();
  bool IsPlaying() const { return m_playing; }
  // When the performance began (its tick 0), on the MIDI clock.
  std::int64_t StartUs() const { return m_startUs; }
  std::int64_t ElapsedUs() const { return m_scheduler.Clock().NowUs() - m_startUs; }
  // The messages of the run put so far (those of its last Start): the
  // largest lateness and earliness of any, in microseconds.
  std::int64_t WorstLateUs() const;
  std::int64_t WorstEarlyUs() const;

 private:
  // Passes every message on and keeps the notes that sound.
  class Tracker final : public MidiOutRelay {
   public:
    BOOL Put(const MidiShortEvent& event) override;
    std::set<std::pair<BYTE, BYTE>> sounding;  // (channel, key)
  };

  void OnCue(int index);
  // The output merges no more of the run's tracks and forgets the run.
  void EndMerge();

  KMidiScheduler m_scheduler;
  Tracker m_tracker;
  CMaxMidiOut* m_output = nullptr;  // the merge of the run's tracks
  std::int64_t m_worstLate = 0;
  std::int64_t m_worstEarly = 0;
  std::unique_ptr<KTempoMap> m_tempoMap;
  // The output and tracks of a Start that was given none (the tracks go
  // first: each leaves the output as it goes).
  std::unique_ptr<CMaxMidiOut> m_ownOutput;
  std::vector<std::unique_ptr<MidiEventTrack>> m_ownTracks;
  std::vector<KPerfCue> m_cues;
  std::function<void(const KPerfCue&)> m_onCue;
  std::function<void()> m_onEnd;
  std::int64_t m_startUs = 0;
  bool m_playing = false;
};
