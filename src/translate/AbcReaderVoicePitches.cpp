#include "translate/AbcReaderVoicePitches.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "lines/KStaffLine.h"
#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/KLineTime.h"
#include "model/NoteValues.h"

namespace {

bool IsSoundingNote(int code) { return NoteCodeTicks(code) > 0 && !IsRestCode(code) && DotEighths(code) == 0; }

// Whether a column's notes keep the pitches each voice read them at: not a
// grace column (grace notes sound as the merged staff gives them: they
// belong to no one voice's column, and a voice's grace notes may be written
// beside the other voice's notes), nor a full column (it may have had no
// room for an accidental its notes were written with).
bool KeepsVoicePitches(const KChord& column) {
  return column.GetNoteCount() < KChord::kMaxNotes && !KLineTime::IsGraceColumn(column);
}

// The accidental of a column on a row (its first, as the staff reads it),
// or 0.
int AccidentalOnRow(const KChord& column, int row) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair entry = column.GetNote(i);
    if (entry.position == row && IsAccidentalCode(entry.code)) return entry.code;
  }
  return 0;
}

// The first node of the line at or after the column (the line is in column
// order, and the bar is at its end).
POSITION FirstNodeFrom(const CObList& objects, int first) {
  POSITION from = nullptr;
  for (POSITION back = objects.GetTailPosition(); back != nullptr;) {
    const POSITION here = back;
    if (static_cast<const KPosObj*>(objects.GetPrev(back))->GetPos() < first) break;
    from = here;
  }
  return from;
}

}  // namespace

bool HoldsKeyChange(const KStaffLine& line, int first) {
  const CObList& objects = *line.GetObjList();
  for (POSITION node = FirstNodeFrom(objects, first); node != nullptr;) {
    const KChord* column = AsChord(static_cast<const KPosObj*>(objects.GetNext(node)));
    if (column != nullptr && column->IsKeySignatureColumn())
      return true;
  }
  return false;
}

std::map<const KPosObj*, std::vector<std::pair<int, int>>> ColumnNotePitches(const KStaffLine& line, int first) {
  std::map<const KPosObj*, std::vector<std::pair<int, int>>> pitches;
  const CObList& objects = *line.GetObjList();
  for (POSITION node = FirstNodeFrom(objects, first); node != nullptr;) {
    const POSITION here = node;
    const auto* object = static_cast<const KPosObj*>(objects.GetNext(node));
    const KChord* column = AsChord(object);
    if (column == nullptr || !KeepsVoicePitches(*column)) continue;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair note = column->GetNote(i);
      if (!IsSoundingNote(note.code)) continue;
      pitches[object].emplace_back(note.position, line.GetPitchAtRow(note.position, object->GetPos(), here));
    }
  }
  return pitches;
}

void KeepVoicePitches(KStaffLine& line, int first, const std::map<int, int>& onsets,
                      const std::vector<VoiceNotePitch>& wanted) {
  std::map<int, int> bar;  // row: the accidental written on it so far in the bar
  const CObList& objects = *line.GetObjList();
  for (POSITION node = FirstNodeFrom(objects, first); node != nullptr;) {
    KChord* column = AsChord(static_cast<KPosObj*>(objects.GetNext(node)));
    if (column == nullptr) continue;
    const int pos = column->GetPos();
    const auto onset = KeepsVoicePitches(*column) ? onsets.find(pos) : onsets.end();
    std::vector<std::pair<int, int>> added;  // row, accidental
    for (int i = 0; onset != onsets.end() && i < column->GetNoteCount(); ++i) {
      const NotePair note = column->GetNote(i);
      if (!IsSoundingNote(note.code) || AccidentalOnRow(*column, note.position) != 0) continue;
      if (std::any_of(added.begin(), added.end(), [&](const auto& a) { return a.first == note.position; })) continue;
      // The pitch the voices read on the row at this onset: one, or none to
      // keep.
      int pitch = -1;
      bool agreed = true;
      for (const VoiceNotePitch& read : wanted) {
        if (read.onset != onset->second || read.row != note.position) continue;
        agreed = agreed && (pitch < 0 || pitch == read.pitch);
        pitch = read.pitch;
      }
      if (pitch < 0 || !agreed) continue;
      const auto written = bar.find(note.position);
      const int standing = written != bar.end() ? KStaffLine::BarAccidentalOfCode(written->second) : 0;
      if (line.PitchAtRowWithBar(note.position, pos, standing) == pitch) continue;
      const int accidental = AccidentalOfShift(pitch - KStaffLine::NaturalPitchAtRow(line.GetType(), note.position));
      if (accidental != 0) added.emplace_back(note.position, accidental);
    }
    for (const auto& [row, accidental] : added) column->AddNote(row, accidental);
    // The column's accidentals stand on their rows to the bar line (its first
    // on each row).
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair entry = column->GetNote(i);
      if (IsAccidentalCode(entry.code)) bar[entry.position] = AccidentalOnRow(*column, entry.position);
    }
  }
}
