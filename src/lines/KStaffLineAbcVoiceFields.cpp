// The ABC writer's bars in two voices: the inline fields within a bar, and
// the accidentals its notes need over a key change.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

namespace abc_writer {

// Only the column's first entry decides which field it yields. A time signature gives a meter
// field followed by a unit-length field, and only when the global unit length is one of the two
// accepted values. A key signature gives what WriteKeyChange writes. A tempo gives its field in
// brackets. Every other column, and any empty column or empty meter or tempo, gives an empty
// string.
std::string InlineField(const KChord& column, const CObList& attachments) {
  if (column.GetNoteCount() == 0) return {};
  if (column.GetNote(0).code == KChord::kTimeSignature) {
    int unit = 240;
    const std::string meter = MeterText(column, unit);
    if (meter.empty() || (g_abcUnitLength != 120 && g_abcUnitLength != 240)) return {};
    return "[M:" + meter + "][L:" + UnitLengthText(g_abcUnitLength) + "]";
  }
  if (column.GetNote(0).code == KChord::kKeySignature) {
    std::string field;
    WriteKeyChange(column, field);
    return field;
  }
  // TempoDenominatorOf gives zero for a column without a tempo, so the if-initializer skips such
  // columns.
  if (const int denominator = TempoDenominatorOf(column)) {
    const std::string tempo = TempoField(denominator, column.GetPos(), attachments);
    return tempo.empty() ? std::string() : "[" + tempo + "]";
  }
  return {};
}

// Splits a run of bracketed fields into pieces, each ending just after its ']'. "[M:3/4][L:1/8]"
// becomes "[M:3/4]" and "[L:1/8]". Text after the last ']' becomes a final piece of its own, and
// an empty string gives no pieces.
std::vector<std::string> InlineFields(const std::string& fields) {
  std::vector<std::string> each;
  for (std::size_t at = 0; at < fields.size();) {
    const std::size_t end = fields.find(']', at);
    const std::size_t next = end == std::string::npos ? fields.size() : end + 1;
    each.push_back(fields.substr(at, next - at));
    at = next;
  }
  return each;
}

// A string shorter than three characters compares unequal here, so it is never taken as a key
// field.
bool IsKeyField(const std::string& field) { return field.compare(0, 3, "[K:") == 0; }

// Moves every key field out of `fields` in place and returns them joined in their order. The
// remaining fields keep their order.
std::string TakeKeyFields(std::string& fields) {
  std::string keys;
  std::string others;
  for (const std::string& field : InlineFields(fields)) (IsKeyField(field) ? keys : others) += field;
  fields = others;
  return keys;
}

// The line's first column is never counted, even when it is a key signature. A line without the
// key-changes flag gives no positions at all.
std::vector<int> InnerKeyChanges(const KStaffLine& line, const std::vector<const KChord*>& columns) {
  std::vector<int> changes;
  if (!line.TestFlags(KStaffLine::kFlagKeyChanges)) return changes;
  for (const KChord* column : columns) {
    if (column != columns.front() && column->IsKeySignatureColumn()) changes.push_back(column->GetPos());
  }
  return changes;
}

bool HoldsAccidentalOn(const KChord& column, int row) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (column.GetNote(i).position == row && AccidentalText(column.GetNote(i).code) != nullptr) return true;
  }
  return false;
}

// For each note of `part` that has no accidental of its own part on its row, checks whether the
// pitch it would be read with matches the pitch the line gives it. When the two differ, the needed
// accidental is recorded for the row in both `carried` and `added`.
void KeepPitchesOverKeyChange(const KStaffLine& line, const KChord& column, const EntryMask& part,
                              const EntryMask& lowerPart, const std::vector<int>& keyChanges,
                              const std::map<int, int>& lowerAccidentals,
                              const std::map<int, int>& bar, std::map<int, int>& carried,
                              std::map<int, int>& added, int textKeyAt) {
  const int pos = column.GetPos();
  const auto sounds = [&](int row, int code) {
    return line.PitchAtRowWithBar(row, pos, KStaffLine::BarAccidentalOfCode(code));
  };
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    const int row = note.position;
    if (!part[static_cast<std::size_t>(i)] || !IsNoteEntry(note.code)) continue;
    // An accidental of the same part on the row already fixes the pitch, so such a note needs
    // nothing added.
    bool own = false;
    for (int k = 0; k < column.GetNoteCount() && !own; ++k) {
      own = part[static_cast<std::size_t>(k)] && column.GetNote(k).position == row &&
            AccidentalText(column.GetNote(k).code) != nullptr;
    }
    const int pitch = line.GetPitchAtRow(row, pos);
    if (own || pitch < 0) continue;
    // (A note of the upper voice on the row of a lower voice's note of the
    // column is one with it read back: it takes what that note takes.)
    bool lower = false;
    for (int k = 0; k < column.GetNoteCount() && !lower; ++k) {
      lower = !lowerPart.empty() && lowerPart[static_cast<std::size_t>(k)] && column.GetNote(k).position == row &&
              IsNoteEntry(column.GetNote(k).code);
    }
    const auto taken = carried.find(row);
    const auto standing = bar.find(row);
    const auto written = lowerAccidentals.find(row);
    bool plain = true;
    // The checks are tried in order, and the first that applies decides: an accidental carried
    // earlier, then a lower-voice note on the same row, then the key written in text (only when
    // the bar holds nothing for the row).
    if (taken != carried.end()) {
      plain = sounds(row, taken->second) == pitch;
    } else if (lower) {
      // The note counts as plain only if the pitch matches just after each key change and at the
      // column with no bar accidental. It must also match under the lower voice's written
      // accidental on the row, when there is one.
      plain = std::all_of(keyChanges.begin(), keyChanges.end(),
                          [&](int change) { return line.PitchAtRowWithBar(row, change + 1, 0) == pitch; }) &&
              line.PitchAtRowWithBar(row, pos, 0) == pitch &&
              (written == lowerAccidentals.end() || sounds(row, written->second) == pitch);
    } else if (textKeyAt >= 0 && standing == bar.end()) {
      plain = line.PitchAtRowWithBar(row, textKeyAt, 0) == pitch;
    }
    // (Read back, an accidental added earlier on the row holds for it.)
    if (plain && taken == carried.end() && standing != bar.end()) plain = sounds(row, standing->second) == pitch;
    if (plain) continue;
    // Storing the code in `carried` means later notes on this row are judged by the first branch
    // above.
    if (const int code = AccidentalOfShift(pitch - KStaffLine::NaturalPitchAtRow(line.GetType(), row)); code != 0) {
      carried[row] = code;
      added[row] = code;
    }
  }
}

// The grace-column counterpart of the function above. It returns only the accidentals this column
// needs and leaves `bar` unchanged.
std::map<int, int> GraceAccidentalsOverKeyChange(const KStaffLine& line, const KChord& column,
                                                 const std::vector<int>& keys,
                                                 const std::map<int, int>& bar) {
  std::map<int, int> added;
  const int pos = column.GetPos();
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    const int row = note.position;
    // (A grace head of no value is a note here too.)
    const bool struck = IsNoteEntry(note.code) || KLineTime::IsGraceCode(note.code);
    // An accidental of any entry on the row counts here, not only one of a struck note.
    if (!struck || HoldsAccidentalOn(column, row)) continue;
    const int pitch = line.GetPitchAtRow(row, pos);
    if (pitch < 0) continue;
    // (Read back, an accidental the bar has written on the row holds for
    // it, over the key change too.)
    if (const auto standing = bar.find(row); standing != bar.end()) {
      // When the bar already holds an accidental for the row, that accidental alone decides and
      // the key changes are not consulted.
      if (line.PitchAtRowWithBar(row, pos, KStaffLine::BarAccidentalOfCode(standing->second)) == pitch) continue;
    } else if (std::all_of(keys.begin(), keys.end(),
                           [&](int key) { return line.PitchAtRowWithBar(row, key + 1, 0) == pitch; })) {
      continue;
    }
    if (const int code = AccidentalOfShift(pitch - KStaffLine::NaturalPitchAtRow(line.GetType(), row));
        code != 0)
      added[row] = code;
  }
  return added;
}

// Walks the entries backwards and writes a row only for its lowest-index accidental. The inner
// check rejects every later accidental on the same row, whatever order they are visited in.
void SetBarAccidentals(const KChord& column, std::map<int, int>& bar) {
  for (int i = column.GetNoteCount(); i-- > 0;) {
    const NotePair note = column.GetNote(i);
    if (AccidentalText(note.code) == nullptr) continue;
    // (The row's first accidental is the one its notes sound.)
    bool first = true;
    for (int k = 0; k < i && first; ++k)
      first = column.GetNote(k).position != note.position || AccidentalText(column.GetNote(k).code) == nullptr;
    if (first) bar[note.position] = note.code;
  }
}

// Scans the line's columns before `pos`. Accidentals of grace columns pile up in `graces`, each
// key signature moves them into `over`, and each bar column clears both maps. The result is the
// current bar's grace accidentals that some key change follows.
std::map<int, int> GraceAccidentalsOverKeyBefore(const KStaffLine& line, int pos) {
  std::map<int, int> graces;  // since the last key change
  std::map<int, int> over;    // those a key change stands after
  const CObList& objects = *line.GetObjList();
  for (POSITION node = objects.GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(static_cast<const KPosObj*>(objects.GetNext(node)));
    // Columns at or after `pos` are skipped rather than ending the scan, so every object of the
    // line is still visited.
    if (column == nullptr || column->GetPos() >= pos) continue;
    if (column->IsBarColumn()) {
      graces.clear();
      over.clear();
    } else if (column->IsKeySignatureColumn()) {
      for (const auto& [row, code] : graces) over[row] = code;
      graces.clear();
    } else if (KLineTime::IsGraceColumn(*column)) {
      SetBarAccidentals(*column, graces);
    }
  }
  return over;
}

}  // namespace abc_writer
