// The score document's MIDI tracks: the tracks a play or export run makes,
// one per instrument, held until the run ends.

#include "doc/CStavlinDoc.h"
#include "midi/CMaxMidiOut.h"

MidiEventTrack* CStavlinDoc::AddMidiTrack(const char* name, CMaxMidiOut* output) {
  midiTracks.push_back(std::make_unique<MidiEventTrack>());
  MidiEventTrack* track = midiTracks.back().get();
  if (output != nullptr) output->AddTrack(track);
  track->SetName(name);
  return track;
}

void CStavlinDoc::DeleteMidiTracks() {
  // A track that goes leaves its output and its file (MidiEventTrack::Detach).
  midiTracks.clear();
}
