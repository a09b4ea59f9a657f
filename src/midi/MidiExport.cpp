/*
 * Writes a performance to a Standard MIDI File. A single track is written as format 0 and carries
 * the tempo and header metas itself; more tracks give format 1 with a separate "FileInfo"
 * conductor track first. The conductor's tick-0 header holds time signature, key signature and
 * mode, one marker per used channel, and a version marker. Failures to open, write or close return
 * a result code with the library's last error.
 */
#include "midi/MidiExport.h"

#include <algorithm>

#include "common/Globals.h"
#include "common/KeyMode.h"
#include "midi/CMaxMidiSMF.h"
#include "midi/MidiEventTrack.h"
#include "midi/PerformanceTracks.h"
#include "platform/MidiFile.h"

namespace {

constexpr BYTE kMetaMarker = 0x06;
constexpr BYTE kMetaTempo = 0x51;
constexpr BYTE kMetaTimeSignature = 0x58;
constexpr BYTE kMetaKeySignature = 0x59;
constexpr int kPercussionChannel = 9;

std::vector<BYTE> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A 24-bit big-endian value: 500000 gives 0x07, 0xA1, 0x20.
std::vector<BYTE> TempoBytes(std::uint32_t microseconds) {
  return {static_cast<BYTE>(microseconds >> 16), static_cast<BYTE>(microseconds >> 8),
          static_cast<BYTE>(microseconds)};
}

std::vector<BYTE> TimeSignatureBytes(int numerator, int power) {
  // A numerator of 0 is written as 4, so 0 with power 2 gives 4, 2, 24, 8.
  return {static_cast<BYTE>(numerator == 0 ? 4 : numerator), static_cast<BYTE>(power), 24, 8};
}

// Sharps (positive) or flats of a key-signature index.
int SharpsOf(int key) {
  static constexpr int kSharps[16] = {0, 0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7};
  // Out-of-range indices are clamped, so they take the first or last entry.
  return kSharps[std::clamp(key, 0, 15)];
}

std::string GmName(int program) {
  // Outside 1 to kInstrumentNameCount the name is empty, leaving the marker ending in "-".
  if (program < 1 || program > kInstrumentNameCount) return {};
  return std::string(g_GmInstrumentNames[program - 1].View());
}

}  // namespace

// For example channel 0 with program 25 gives "C1-P25-" plus that program's name; a channel no
// track uses gets program 1.
std::string ChannelMarker(const KPerformance& performance, int channel) {
  const std::string head = "C" + std::to_string(channel + 1);
  if (channel == kPercussionChannel) return head + "-Percussion";
  for (const KPerfTrack& track : performance.tracks) {
    if (track.channel != channel) continue;
    if (track.program == 130) return head + "-Percussion";
    return head + "-P" + std::to_string(track.program) + "-" + GmName(track.program);
  }
  return head + "-P1-" + GmName(1);
}

// Returns -1 for both when no melodic note-on exists. Notes (0, 64), (0, 60), (480, 67), (480, 62)
// as (tick, key) give first 60 and final 62: the first note-on met fixes the first tick, and a
// lower key at that tick replaces it.
std::pair<int, int> FirstAndFinalPitch(const KPerformance& performance) {
  int first = -1;
  int final = -1;
  std::uint32_t firstTick = 0;
  std::uint32_t finalTick = 0;
  for (const KPerfEvent& e : performance.events) {
    if (!e.IsNoteOn() || (e.status & 15) == kPercussionChannel) continue;
    if (e.track >= 0 && e.track < static_cast<int>(performance.tracks.size()) &&
        performance.tracks[static_cast<std::size_t>(e.track)].program == 130)
      continue;
    if (first < 0 || (e.tick == firstTick && e.data1 < first)) {
      if (first < 0) firstTick = e.tick;
      first = e.data1;
    }
    // The final pitch is the lowest key at the latest tick seen.
    if (final < 0 || e.tick > finalTick || (e.tick == finalTick && e.data1 < final)) {
      finalTick = e.tick;
      final = e.data1;
    }
  }
  return {first, final};
}

void WriteTrackHeaderEvents(MidiEventTrack& track, const KPerformance& performance) {
  track.AddMeta(0, kMetaTimeSignature,
                TimeSignatureBytes(performance.numerator, performance.denominatorPower));
  const auto [first, final] = FirstAndFinalPitch(performance);
  // The key index is clamped to 0..15 before the mode is derived, as SharpsOf also does.
  const KeyMode mode = KeyModeOfTune(std::clamp(performance.key, 0, 15), first, final);
  track.AddMeta(0, kMetaKeySignature,
                {static_cast<BYTE>(static_cast<signed char>(SharpsOf(performance.key))),
                 static_cast<BYTE>(mode.minor ? 1 : 0)});
  // A marker for each channel the performance plays on, none for the others.
  for (int channel = 0; channel < 16; ++channel) {
    const bool used = std::any_of(performance.tracks.begin(), performance.tracks.end(),
                                  [channel](const KPerfTrack& t) { return t.channel == channel; });
    if (used) track.AddMeta(0, kMetaMarker, Bytes(ChannelMarker(performance, channel)));
  }
  track.AddMeta(0, kMetaMarker, Bytes("Stavlin " + std::string(g_ProgramVersionText.View())));
}

MidiExportOutcome ExportPerformance(const KPerformance& performance, const char* path, CMaxMidiSMF& file,
                                    const std::function<MidiEventTrack*(const char* name)>& makeTrack) {
  MidiExportOutcome outcome;
  if (performance.tracks.empty()) {
    outcome.result = MidiExportOutcome::Result::kNoTrack;
    return outcome;
  }
  const bool single = performance.tracks.size() == 1;
  MidiEventTrack* conductor = nullptr;
  if (!single) conductor = makeTrack("FileInfo");
  std::vector<MidiEventTrack*> tracks;
  for (const KPerfTrack& t : performance.tracks) tracks.push_back(makeTrack(t.name.c_str()));
  // With one track the conductor is that track, so tempo and header metas land in it and format 0
  // is used.
  if (single) conductor = tracks.front();

  // Added before the tracks are filled, so it is the conductor's first event.
  conductor->AddMeta(0, kMetaTempo, TempoBytes(TempoMicroseconds(performance.tempo)));
  FillPerformanceTracks(performance, tracks, conductor);
  WriteTrackHeaderEvents(*conductor, performance);

  if (!file.Open(path, 'w', single ? 0 : 1)) {
    outcome.result = MidiExportOutcome::Result::kFailed;
    outcome.code = single ? "QV4-1" : "QV4-2";
    outcome.reason = GetSMFLastError();
    return outcome;
  }
  if (!single) file.AddTrack(conductor);
  for (MidiEventTrack* track : tracks) file.AddTrack(track);
  if (!file.WriteAll()) {
    outcome.result = MidiExportOutcome::Result::kFailed;
    outcome.code = "QV4-4";
    outcome.reason = GetSMFLastError();
    // After a failed write the partial file is discarded; a failed Close only reports.
    file.Discard();
    return outcome;
  }
  if (!file.Close()) {
    outcome.result = MidiExportOutcome::Result::kFailed;
    outcome.code = "QV4-4";
    outcome.reason = GetSMFLastError();
  }
  return outcome;
}
