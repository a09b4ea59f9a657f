// The notes a staff line sounds and the notes abc2midi plays of a tune, in
// one form, for the tests that hold what the ABC writer writes against
// abc2midi's playing of it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "lines/KStaffLine.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

namespace abc_staff_notes {

inline void SortByOnsetAndPitch(std::vector<midicsv::PlayedNote>& notes) {
  std::sort(notes.begin(), notes.end(), [](const midicsv::PlayedNote& a, const midicsv::PlayedNote& b) {
    return std::tie(a.onset, a.pitch) < std::tie(b.onset, b.pitch);
  });
}

// The notes the staff sounds, as a MIDI file of 480 ticks to the quarter
// would hold them, in order of onset and pitch.
inline std::vector<midicsv::PlayedNote> StaffNotes(const KStaffLine& staff) {
  std::vector<midicsv::PlayedNote> notes;
  stavlin_test::ForEachSoundedNote(
      staff, false, [&](const KColumnTime& column, const KChord& chord, int i, const NotePair& note) {
        notes.push_back(
            {column.start, chord.GetNoteLength(i), staff.GetPitchAtRow(note.position, chord.GetPos()) + 20, 1});
      });
  SortByOnsetAndPitch(notes);
  return notes;
}

// The notes abc2midi plays of a tune, their onsets and ends on the nearest
// 40th tick (abc2midi starts a note a tick or so late, and spreads the notes
// of a chord a little), in order of onset and pitch.
inline std::vector<midicsv::PlayedNote> Abc2midiNotes(const std::string& tune) {
  stavlin_test::TempFolder folder("abcjudged");
  const std::string file = (folder.Path() / "tune.abc").string();
  const std::filesystem::path midi = folder.Path() / "tune.mid";
  std::ofstream(file, std::ios::binary) << tune;
  int status = 0;
  stavlin_test::RunTool("abc2midi " + file + " -o " + midi.string(), status);
  std::vector<midicsv::PlayedNote> notes = midicsv::PlayedNotes(midicsv::Run(midi));
  const auto onGrid = [](long tick) { return (tick + 20) / 40 * 40; };
  for (midicsv::PlayedNote& note : notes) {
    const long end = onGrid(note.onset + note.length);
    note.onset = onGrid(note.onset);
    note.length = end - note.onset;
  }
  SortByOnsetAndPitch(notes);
  return notes;
}

}  // namespace abc_staff_notes
