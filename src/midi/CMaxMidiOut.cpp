/*
 * Sends MIDI to one output port and also merges the events of attached tracks into timed blocks.
 * Open finds the port by its wanted name before its number, and Put turns a short event or a
 * byte-by-byte System Exclusive run into one message. When a send fails and the connection reports
 * itself lost, NoteLost drops the connection. Restart rewinds every track and creates the alarm
 * that drives Pump. BuildBlock merges up to kBlockEvents events by time into delta-timed blocks.
 * Pump sends those that are due to this port or the merge target, and sets the alarm for the rest.
 */
#include "midi/CMaxMidiOut.h"

#include <algorithm>

#include "midi/CMaxMidiSync.h"
#include "platform/MidiScheduler.h"

namespace {
constexpr BYTE kAllNotesOff = 123;
// A put the device refused is tried again this much later.
constexpr std::int64_t kRetryUs = 1000;
// Events due this close after a wake go out in that wake.
constexpr std::int64_t kEarlyUs = 300;
// Without a sync: 120 quarters a minute, 480 ticks each.
constexpr std::int64_t kDefaultTempoUs = 500000;
constexpr std::int64_t kDefaultResolution = 480;
}  // namespace

// The alarm goes first so that no wake pumps during teardown. Close then sends all notes off, and
// each track is taken from the list and told it has no output.
CMaxMidiOut::~CMaxMidiOut() {
  m_alarm.reset();
  ForgetMidiPortEverywhere(this);
  Close();
  while (!m_entries.empty()) {
    MidiEventTrack* track = m_entries.front().track;
    m_entries.erase(m_entries.begin());
    track->SetOutput(nullptr);
  }
}

BOOL CMaxMidiOut::Open(int device, DWORD flags) {
  MidiDeviceSystem& devices = CurrentMidiDevices();
  // The mapper chosen by name is the mapper whatever number comes with it.
  if (!m_wantedName.empty() && m_wantedName == devices.MapperName()) device = kMapper;
  if (device == kMapper) {
    m_deviceName = devices.MapperName();
  } else {
    const std::vector<std::string> names = devices.OutputNames();
    const auto nameAt = [&names](int n) {
      return n >= 0 && n < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(n)]
                                                          : std::string();
    };
    if (!m_wantedName.empty() && nameAt(device) != m_wantedName) {
      const auto it = std::find(names.begin(), names.end(), m_wantedName);
      if (it == names.end()) {
        m_deviceName = m_wantedName;
        if (IsOpen()) return TRUE;
        m_lastError = "The MIDI output \"" + m_wantedName + "\" is not there now.";
        return FALSE;
      }
      device = static_cast<int>(it - names.begin());
    }
    if (device >= 0 && device < static_cast<int>(names.size())) m_deviceName = nameAt(device);
  }
  if (IsOpen()) return TRUE;
  m_flags = flags;
  m_device = device;
  m_lost = false;
  // m_lost is cleared before opening so that a port reopened after a loss can retry again.
  m_connection = device == kMapper ? devices.OpenMapper() : devices.OpenOutput(device);
  m_lastError.clear();
  if (!m_connection) {
    const std::string why = devices.LastError();
    m_lastError =
        "The MIDI output \"" + m_deviceName + "\" could not be opened" + (why.empty() ? "." : ": " + why);
  }
  m_sysEx.clear();
  return IsOpen() ? TRUE : FALSE;
}

void CMaxMidiOut::NoteLost() {
  m_lost = true;
  m_lastError = "The MIDI output \"" + m_deviceName + "\" is no longer there.";
  // Nothing can be sent to a port that has gone, not even a reset.
  m_connection.reset();
  m_sysEx.clear();
}

BOOL CMaxMidiOut::Put(const MidiShortEvent& event) {
  // A closed port takes events and drops them, reporting success.
  if (!IsOpen()) return TRUE;
  const BYTE status = event.status;
  bool sent = false;
  // System Exclusive arrives one byte per event in data1. An 0xF0 byte starts over, and the
  // gathered bytes go out as one message on 0xF7 if they began with 0xF0. For example, F0 43 10 F7
  // become one four-byte send.
  if (status == 0xF0) {
    if (event.data1 == 0xF0) m_sysEx.clear();
    m_sysEx.push_back(event.data1);
    if (event.data1 != 0xF7) return TRUE;
    sent = m_sysEx.front() == 0xF0 && m_connection->Send(m_sysEx);
    m_sysEx.clear();
  } else {
    if (status < 0x80 || status > 0xEF) return FALSE;
    std::vector<std::uint8_t> message{status, static_cast<std::uint8_t>(event.data1 & 0x7F)};
    const BYTE kind = status & 0xF0;
    // Program change (0xC0) and channel pressure (0xD0) take one data byte; the other channel
    // messages take two, each masked to 7 bits.
    if (kind != 0xC0 && kind != 0xD0) message.push_back(static_cast<std::uint8_t>(event.data2 & 0x7F));
    sent = m_connection->Send(message);
  }
  if (!sent && m_connection->Lost()) NoteLost();
  return sent ? TRUE : FALSE;
}

void CMaxMidiOut::Reset() {
  if (!IsOpen()) return;
  // Sends controller 123 (all notes off) on all 16 channels, stopping at the first failure that is
  // due to a lost port.
  for (BYTE channel = 0; channel < 16; ++channel) {
    if (!m_connection->Send({static_cast<std::uint8_t>(0xB0 | channel), kAllNotesOff, 0}) &&
        m_connection->Lost()) {
      NoteLost();
      return;
    }
  }
}

void CMaxMidiOut::Close() {
  if (IsOpen()) Reset();
  m_connection.reset();
  m_sysEx.clear();
}

void CMaxMidiOut::AddTrack(MidiEventTrack* track) {
  if (track == nullptr) return;
  // A new track starts at position 0 outside any System Exclusive run; its place in the list
  // decides ties in BuildBlock.
  m_entries.push_back({track, 0, false});
  track->SetOutput(this);
}

void CMaxMidiOut::RemoveTrack(MidiEventTrack* track) {
  const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [track](const TrackEntry& e) { return e.track == track; });
  if (it != m_entries.end()) m_entries.erase(it);
}

void CMaxMidiOut::SetSyncResolution(DWORD ticksPerQuarter) {
  if (m_sync != nullptr) m_sync->SetResolution(ticksPerQuarter);
}

// ---- The merged output of the attached tracks ---------------------------------------------

std::int64_t CMaxMidiOut::TicksToUs(std::uint32_t ticks) const {
  const std::int64_t tempo = m_sync != nullptr ? m_sync->GetTempo() : kDefaultTempoUs;
  const std::int64_t resolution =
      m_sync != nullptr && m_sync->GetResolution() > 0 ? m_sync->GetResolution() : kDefaultResolution;
  // For example, 480 ticks at tempo 500000 and resolution 480 give 500000 µs. The default tempo
  // and resolution apply when there is no sync or its resolution is 0.
  return static_cast<std::int64_t>(ticks) * tempo / resolution;
}

bool CMaxMidiOut::IsPumping() const { return m_sendCursor < m_blockCount; }

void CMaxMidiOut::Restart() {
  for (TrackEntry& entry : m_entries) {
    entry.position = 0;
    entry.inSysEx = false;
  }
  m_lastBlockTime = 0;
  m_blockCount = 0;
  m_sendCursor = 0;
  // Replacing the alarm drops any wake of an earlier run. The start time and the first due time
  // are both now, and the first Pump sends what is due at once.
  m_alarm = MergeClock().NewAlarm([this] { OnOutputReady(); });
  m_nextDueUs = MergeClock().NowUs();
  m_startUs = m_nextDueUs;
  m_nextTick = 0;
  m_merged = 0;
  m_worstLate = 0;
  m_worstEarly = 0;
  Pump();
}

void CMaxMidiOut::StopTracks() {
  // Only the alarm's wakes pump after Restart; the alarm goes with the run,
  // whose clock may go too.
  m_alarm.reset();
  m_blockCount = 0;
  m_sendCursor = 0;
}

void CMaxMidiOut::OnOutputReady() {
  Pump();
  OnOutputNotify();
}

void CMaxMidiOut::BuildBlock() {
  m_block.assign(kBlockEvents, MidiShortEvent{});
  struct Chunk {
    std::unique_ptr<MidiEvent[]> events;
    DWORD size = 0;
    DWORD merged = 0;
    bool Left() const { return events != nullptr && merged < size; }
  };
  // Each track's events are copied from its position; the merged count of each chunk later
  // advances that position.
  std::vector<Chunk> chunks(m_entries.size());
  int sysExEntry = -1;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    Chunk& chunk = chunks[i];
    chunk.size = kBlockEvents;
    chunk.events = m_entries[i].track->CopyOut(m_entries[i].position, chunk.size);
    if (chunk.events == nullptr) chunk.size = 0;
    if (chunk.events != nullptr && m_entries[i].inSysEx) sysExEntry = static_cast<int>(i);
  }

  DWORD count = 0;
  while (count < kBlockEvents) {
    int candidate = -1;
    // While a track is inside a System Exclusive run, only that track is read; the block ends if
    // its copy runs out mid-run.
    if (sysExEntry >= 0) {
      // A System Exclusive run is never interleaved with other tracks.
      if (!chunks[static_cast<std::size_t>(sysExEntry)].Left()) break;
      candidate = sysExEntry;
    } else {
      for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (!chunks[i].Left()) continue;
        // Equal times go to the track attached first.
        if (candidate < 0 || chunks[i].events[chunks[i].merged].time <
                                 chunks[static_cast<std::size_t>(candidate)]
                                     .events[chunks[static_cast<std::size_t>(candidate)].merged]
                                     .time)
          candidate = static_cast<int>(i);
      }
      if (candidate < 0) break;
    }
    Chunk& chunk = chunks[static_cast<std::size_t>(candidate)];
    const MidiShortEvent event = chunk.events[chunk.merged++];
    m_block[count++] = event;
    TrackEntry& entry = m_entries[static_cast<std::size_t>(candidate)];
    if (event.data1 == 0xF0 && event.status == 0xF0) {
      sysExEntry = candidate;
      entry.inSysEx = true;
    } else if (event.data1 == 0xF7 && event.status == 0xF0) {
      entry.inSysEx = false;
      sysExEntry = -1;
    }
  }
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_entries[i].position += chunks[i].merged;

  // An empty block leaves m_blockCount at 0, which ends Pump's loop and makes IsPumping false.
  m_blockCount = count;
  if (count == 0) return;
  // Absolute times become deltas; a time that goes back counts as no wait.
  const std::uint32_t lastTime = m_block[count - 1].time;
  // Walks backwards so that each time is turned into a delta while the previous time is still
  // absolute. A single-event block skips the loop.
  for (DWORD i = count - 1; i >= 1; --i) {
    const std::uint32_t previous = m_block[i - 1].time;
    m_block[i].time = m_block[i].time >= previous ? m_block[i].time - previous : 0;
  }
  // The first delta is taken from the previous block's last time. It can wrap below zero, and Pump
  // then reads it as due at once.
  m_block[0].time -= m_lastBlockTime;
  m_lastBlockTime = lastTime;
}

void CMaxMidiOut::Pump() {
  if (m_entries.empty()) return;
  // A block is built only when the previous one is fully sent; otherwise sending resumes at the
  // cursor.
  if (m_sendCursor == m_blockCount) {
    BuildBlock();
    m_sendCursor = 0;
  }
  MidiClock& clock = MergeClock();
  MidiOutPort& target = m_mergeTarget != nullptr ? *m_mergeTarget : *this;
  while (m_sendCursor < m_blockCount) {
    const MidiShortEvent& event = m_block[m_sendCursor];
    // The first event of a block may lie before the last of the previous one
    // (a track that goes back): it is due at once.
    const std::uint32_t delta = static_cast<std::int32_t>(event.time) < 0 ? 0 : event.time;
    const std::uint64_t tick = m_nextTick + delta;
    // With m_tickTimes set, the due time comes from the accumulated tick since the start, clamped
    // to 32 bits. Otherwise each delta is added to the last due time at the current tempo.
    const std::int64_t due =
        m_tickTimes
            ? m_startUs + m_tickTimes(static_cast<std::uint32_t>(std::min<std::uint64_t>(tick, UINT32_MAX)))
            : m_nextDueUs + TicksToUs(delta);
    const std::int64_t now = clock.NowUs();
    // Events due within 300 µs are sent now. A later event arms the alarm at its due time and ends
    // this pump.
    if (due > now + kEarlyUs) {
      if (m_alarm != nullptr) m_alarm->ArmAt(due);
      return;
    }
    MidiShortEvent sent = event;
    sent.time = kMidiSendNow;
    if (target.Put(sent) == FALSE) {
      // An output that has gone takes nothing more; one that refused this
      // event is asked again shortly.
      if (target.IsOpen() && !m_lost && m_alarm != nullptr) m_alarm->ArmAt(now + kRetryUs);
      return;
    }
    const std::int64_t late = clock.NowUs() - due;
    // The first event sent in a run sets both the worst lateness and the worst earliness; later
    // events replace them only when they exceed them.
    if (m_merged == 0 || late > m_worstLate) m_worstLate = late;
    if (m_merged == 0 || -late > m_worstEarly) m_worstEarly = -late;
    ++m_merged;
    m_nextDueUs = due;
    m_nextTick = tick;
    // Building the next block as soon as one is finished lets the loop continue into it within the
    // same wake.
    if (++m_sendCursor == m_blockCount) {
      BuildBlock();
      m_sendCursor = 0;
    }
  }
}
