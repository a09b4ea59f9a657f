/*
 * Writes a performance's events into MIDI event tracks. Channel messages go to the track their
 * index names, with delta times kept per track. Tempo and time-signature changes go to the
 * optional conductor as meta events at absolute ticks. Recording is on for every track while they
 * fill.
 */
#include "midi/PerformanceTracks.h"

#include "midi/MidiEventTrack.h"

namespace {

constexpr BYTE kMetaTempo = 0x51;
constexpr BYTE kMetaTimeSignature = 0x58;

// The tempo meta event carries three bytes, high byte first. For example, 500000 microseconds
// gives 0x07 0xA1 0x20.
std::vector<BYTE> TempoBytes(std::uint32_t microseconds) {
  return {static_cast<BYTE>(microseconds >> 16), static_cast<BYTE>(microseconds >> 8),
          static_cast<BYTE>(microseconds)};
}

}  // namespace

void FillPerformanceTracks(const KPerformance& performance, const std::vector<MidiEventTrack*>& tracks,
                           MidiEventTrack* conductor) {
  // Absolute ticks per track become delta times as the events go in; the
  // tracks offer nothing while they are filled.
  std::vector<std::uint32_t> last(tracks.size(), 0);
  for (MidiEventTrack* track : tracks) track->SetRecording(true);
  for (const KPerfEvent& e : performance.events) {
    switch (e.kind) {
      case KPerfEvent::Kind::kTempo:
        if (conductor != nullptr) conductor->AddMeta(e.tick, kMetaTempo, TempoBytes(e.value));
        break;
      case KPerfEvent::Kind::kTimeSignature:
        if (conductor != nullptr)
          conductor->AddMeta(
              e.tick, kMetaTimeSignature,
              {static_cast<BYTE>(e.data1 == 0 ? 4 : e.data1), static_cast<BYTE>(e.data2), 24, 8});
        break;
      case KPerfEvent::Kind::kShort: {
        // Conductor messages (track -1) and indexes past the tracks are dropped.
        if (e.track < 0 || e.track >= static_cast<int>(tracks.size())) break;
        const std::size_t t = static_cast<std::size_t>(e.track);
        MidiEvent event;
        // Events arrive in time order, so this delta never wraps below zero.
        event.time = e.tick - last[t];
        event.status = e.status;
        event.data1 = e.data1;
        event.data2 = e.data2;
        tracks[t]->AddEvent(event);
        last[t] = e.tick;
        break;
      }
    }
  }
  for (MidiEventTrack* track : tracks) track->SetRecording(false);
}
