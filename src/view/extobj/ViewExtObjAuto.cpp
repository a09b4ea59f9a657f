// Auto-insert geometry. Heights are compared as levels: 100 at the staff's
// row 14 (tablature row 2), growing downward by 3 per staff step (string
// spacing + 1 per string), with an allowance of 3 toward the object's side
// so that a curve stays clear of the note heads. On a staff a stem that points
// to the object's side (voice 1 up, voice 0 down) takes the allowance out to
// its free end, so that a slur over stems-up notes clears their stems.

#include "view/extobj/ViewExtObjAuto.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "common/StaffGeometry.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KListLine.h"
#include "view/extobj/ViewExtObjSupport.h"

namespace extobj {

namespace {

// Horizontal units per column: a span of columns times this gives an object's width or x offset.
constexpr int kColumn = 18;
constexpr int kAllowance = 3;
constexpr int kLevelBase = 100;

// Codes are taken modulo 10000; on tablature only a code from kFirstFret to kFirstFret + 24
// counts, on a staff any code up to 13.
bool HasNote(const KChord& chord, bool tab) {
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code % 10000;
    if (tab ? (code >= KChord::kFirstFret && code <= KChord::kFirstFret + 24) : code <= 13) return true;
  }
  return false;
}

// True only when the chord has at least one code of 13 or less and every such code is odd; a chord
// with none gives false.
bool UpperVoiceOnly(const KChord& chord) {
  bool any = false;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const int code = chord.GetNote(i).code % 10000;
    if (code > 13) continue;
    if (code % 2 == 0) return false;
    any = true;
  }
  return any;
}

// Level distance between two tablature rows, which RowOfLevel divides by; for example, spacing 2
// gives 3.
int StringStep(const AutoScan& scan) { return scan.stringSpacing + 1; }

// The default stem lengths of the normal size, up (voice 1) and down (voice 0).
constexpr int kUpStem = 19;
constexpr int kDownStem = 20;

// The level of the free end of the staff column's stem on the object's side,
// or none when no stemmed note of that voice stands there.
std::optional<int> StemTipLevel(const KChord& chord, bool above, const AutoScan& scan) {
  // Tablature columns have no stem here, so the note level alone decides.
  if (scan.tab) return std::nullopt;
  const int voice = above ? 1 : 0;
  std::optional<int> extreme;
  for (int i = 0; i < chord.GetNoteCount(); ++i) {
    const NotePair note = chord.GetNote(i);
    const int code = note.code;
    // Only codes 0..11 of the voice's parity count: even codes for voice 1, odd codes for voice 0.
    // Among them, the smallest position wins above and the largest below.
    if (code < 0 || code > 11 || code % 2 != (voice == 1 ? 0 : 1)) continue;
    if (!extreme || (above ? note.position < *extreme : note.position > *extreme)) extreme = note.position;
  }
  if (!extreme) return std::nullopt;
  const int stored = chord.GetStemEnd(voice, 0, scan.stringSpacing);
  // A stored stem end outside -2..6 is used as a level by its magnitude; otherwise the default
  // stem length is measured from the extreme head, e.g. a head at level 112 gives 93 above and 132
  // below.
  if (stored < -2 || stored > 6) return std::abs(stored);
  const int head = kLevelBase + StaffRowOffset(*extreme, 0);
  return above ? head - kUpStem : head + kDownStem;
}

// For example, a staff row whose offset is 6 gives 100 + 6 - 3 = 103 for an object above and 109
// for one below.
int LevelOf(const AutoScan& scan, int row, bool above) {
  const int allowance = above ? -kAllowance : kAllowance;
  if (scan.tab) return kLevelBase - 2 + TabRowOffset(row, scan.stringSpacing) + allowance;
  return kLevelBase + StaffRowOffset(row, 0) + allowance;
}

// Inverse of LevelOf by integer division, clamped to the valid rows; for example, tablature level
// 106 with spacing 2 gives 6 / 3 = 2 rows past the top string.
int RowOfLevel(const AutoScan& scan, int level) {
  if (scan.tab)
    return std::clamp((level - kLevelBase) / StringStep(scan) + g_TabTopStringRow, 0,
                      KExtendedObj::kMaxTabRow);
  return std::clamp((level - kLevelBase) / g_StaffStep[0] + g_StaffTopLineRow, g_FirstStaffRow,
                    KExtendedObj::kMaxRow);
}

// The row of the side: the highest note for objects above, the lowest below.
int SideRow(const AutoScan& scan, bool above) {
  // With no note columns, an object falls back to the top string or the top staff line.
  if (scan.notes.empty()) return scan.tab ? g_TabTopStringRow : g_StaffTopLineRow;
  int level = scan.notes.front().level;
  for (const NoteColumn& note : scan.notes)
    level = above ? std::min(level, note.level) : std::max(level, note.level);
  return RowOfLevel(scan, level);
}

// Needs at least two note columns, which MakeAutoObject checks first. The peak is the last index
// matching the loop's test, or the middle column when none matches.
std::unique_ptr<KExtendedObj> MakeCurve(const AutoScan& scan, bool down) {
  const std::vector<NoteColumn>& n = scan.notes;
  const int count = static_cast<int>(n.size());
  const int first = n.front().level;
  const int last = n.back().level;
  int peak = -1;
  // A tie that ends above its start takes the last column before a downward step in level; other
  // ties take the last column after an upward step.
  if (down && last < first) {
    for (int i = 0; i + 1 < count; ++i)
      if (n[i].level < n[i + 1].level) peak = i;
  } else if (down) {
    for (int i = 1; i < count; ++i)
      if (n[i].level < n[i - 1].level) peak = i;
  } else {
    for (int i = 0; i + 1 < count; ++i)
      if (n[i].level > n[i + 1].level) peak = i;
  }
  if (peak < 0) peak = count / 2;

  // The end point is relative to the first note: x is the column span in units, y the level
  // difference.
  const int span = n.back().pos - n.front().pos;
  const int width = span * kColumn;
  CPoint end(width, last - first);
  CPoint mid;
  // A flat run whose peak falls on the last column becomes a symmetric arch, 6 units high, over
  // half the width.
  if (first == last && peak == count - 1) {
    mid = CPoint(width / 2, down ? -6 : 6);
    end = CPoint(width, 0);
  } else {
    if (count == 2 || first == last) {
      // The division comes first, so span 3 gives 1 * 18 + 9 = 27.
      mid.x = span / 2 * kColumn + 9;
    } else if (peak == 0) {
      mid.x = width / 3;
    } else if (peak == count - 1) {
      mid.x = width * 2 / 3;
    } else {
      mid.x = (n[peak].pos - n.front().pos) * kColumn;
    }
    // Two-note curves bow by 6 and longer ones by 12, upward for ties and downward for slurs.
    const int lift = count == 2 ? 6 : 12;
    mid.y = n[peak].level - first + (down ? -lift : lift);
    // A two-note tie that does not fall keeps its middle at least 3 units above the start.
    if (down && count == 2 && last >= first) mid.y = std::min<int>(mid.y, -3);
  }
  auto object = std::make_unique<KExtendedObj>(n.front().pos, RowOfLevel(scan, first),
                                               down ? KExtendedObj::kTie : KExtendedObj::kSlur, mid.x, mid.y,
                                               end.x, end.y);
  if (down) {
    object->SetOffset(0, scan.tab ? 2 : -2);
  } else {
    object->SetOffset(0, scan.tab ? 4 : 2);
  }
  return object;
}

// Called only with at least one note column. The bracket goes below ("+3") only when every column
// holds upper-voice notes alone, reaching row 17 or lower.
std::unique_ptr<KExtendedObj> MakeTuplet(const AutoScan& scan) {
  bool plus = true;
  int lowest = 0;
  for (const NoteColumn& note : scan.notes) {
    plus = plus && note.upperVoiceOnly && note.extremeRow >= 17;
    lowest = std::max(lowest, note.extremeRow);
  }
  const int first = scan.notes.front().pos;
  const int last = scan.notes.back().pos;
  // For example, columns 4 to 6 give 3 * 18 - 4 = 50 units, narrowed by 6 instead when the column
  // before holds upper-voice notes alone, and by 4 more below.
  int width = (last - first + 1) * kColumn - (scan.beforeUpperOnly ? 6 : 4);
  if (plus) width -= 4;
  int row = 0;
  if (plus) {
    const int side = scan.tab ? std::clamp(lowest + 21 / StringStep(scan), 0, KExtendedObj::kMaxTabRow)
                              : std::clamp(lowest + 7, 1, KExtendedObj::kMaxRow);
    row = scan.tab ? KExtendedObj::kMaxTabRow : std::clamp(side + 4, 29, KExtendedObj::kMaxRow);
  } else {
    // Over the notes, the bracket takes the highest note's row less 2 on a staff, kept in rows
    // 1..9; on tablature it takes that row less 1, kept in 0..1.
    const int side = SideRow(scan, true);
    row = scan.tab ? std::clamp(side - 1, 0, 1) : std::clamp(side - 2, 1, 9);
  }
  auto object = std::make_unique<KExtendedObj>(first, row, KExtendedObj::kNumberedBracket, 0, 0, width, 0);
  object->SetText(plus ? "+3" : "-3");
  object->SetOffset(0, -2);
  return object;
}

std::unique_ptr<KExtendedObj> MakeHairpin(const AutoScan& scan, int kind) {
  const int first = scan.notes.front().pos;
  // The width covers every column through the last note's, short by 5; for example, columns 3 to 5
  // give 49.
  const int width = (scan.notes.back().pos - first + 1) * kColumn - 5;
  // Under the lowest note, and on tablature under the strings (row 7 is the
  // bottom string of six), not through the frets.
  const int row = scan.tab ? std::min(std::max(SideRow(scan, false), 7) + 2, KExtendedObj::kMaxTabRow)
                           : std::max(SideRow(scan, false), 26);
  auto object = std::make_unique<KExtendedObj>(first, row, kind, 0, 0, width, 7);
  object->SetOffset(0, -2);
  return object;
}

std::unique_ptr<KExtendedObj> MakeBracket(const AutoScan& scan, int kind, const CString& text,
                                          const CString& font) {
  // Reversed brackets hang under the lowest note and open upward; the others stand over the
  // highest note.
  const bool up = KExtendedObj::IsReversedBracket(kind);
  const int side = SideRow(scan, !up);
  int row = 0;
  if (up) {
    row = scan.tab ? std::clamp(side + 3, 8, 9) : std::clamp(side + 5, 26, KExtendedObj::kMaxRow);
  } else {
    row = scan.tab ? std::clamp(side - 3, 0, 1) : std::clamp(side - 5, 1, 9);
  }
  // A closing bar column is left out of the width; for example, columns 2 to 6 with a bar at 6
  // give (6 - 1 - 2) * 18 + 5 = 59.
  int width = (scan.lastColumn - (scan.lastIsBar ? 1 : 0) - scan.firstColumn) * kColumn;
  if (scan.firstIsBar && scan.lastIsBar) {
    width -= 2;
  } else if (scan.firstIsBar) {
    width -= 9;
  } else if (scan.lastIsBar) {
    width += 5;
  } else {
    width -= 1;
  }
  // Kinds 9 and 13..20 get short hooks of 6, the rest 14; the height is negated for reversed
  // brackets.
  const int height = (kind >= 13 && kind <= 20) || kind == 9 ? 6 : 14;
  auto object =
      std::make_unique<KExtendedObj>(scan.firstColumn, row, kind, 0, 0, width, up ? -height : height);
  object->SetText(text);
  object->SetFontText(font);
  object->SetOffset(scan.firstIsBar ? 6 : 1, 0);
  return object;
}

}  // namespace

// Only down curves, triplets and non-reversed brackets are placed above the notes; every other
// command goes below.
bool AboveNotes(unsigned command, int bracketKind) {
  if (command == kBracket) return !KExtendedObj::IsReversedBracket(bracketKind);
  return command == kDownCurve || command == kTriplet;
}

// Every list object that is not a chord is skipped. The bar flags and the before-column flag look
// at the exact end and preceding columns, while counting covers firstColumn up to, but not
// including, lastColumn.
AutoScan ScanColumns(const KListLine& line, int firstColumn, int lastColumn, bool above, int stringSpacing) {
  AutoScan scan;
  scan.tab = line.GetFamily() == KLineObj::kFamilyTab;
  scan.stringSpacing = stringSpacing;
  scan.firstColumn = firstColumn;
  scan.lastColumn = lastColumn;
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const KChord* chord = AsChord(objects->GetNext(node));
    if (chord == nullptr) continue;
    const int pos = chord->GetPos();
    if (pos == firstColumn && chord->IsBarColumn()) scan.firstIsBar = true;
    if (pos == lastColumn && chord->IsBarColumn()) scan.lastIsBar = true;
    if (pos == firstColumn - 1) scan.beforeUpperOnly = UpperVoiceOnly(*chord);
    if (pos < firstColumn || pos >= lastColumn) continue;
    ++scan.objects;
    if (!HasNote(*chord, scan.tab)) continue;
    NoteColumn note;
    note.pos = pos;
    // The argument 100 asks for the extreme note above and 101 for the one below.
    note.extremeRow = chord->GetExtremeNote(above ? 100 : 101);
    note.level = LevelOf(scan, note.extremeRow, above);
    if (const std::optional<int> tip = StemTipLevel(*chord, above, scan)) {
      // A stem on the object's side pushes the level past its tip; for example, level 103 with a
      // tip at 93, above, becomes min(103, 90) = 90.
      note.level = above ? std::min(note.level, *tip - kAllowance) : std::max(note.level, *tip + kAllowance);
    }
    note.upperVoiceOnly = UpperVoiceOnly(*chord);
    scan.notes.push_back(note);
  }
  return scan;
}

std::unique_ptr<KExtendedObj> MakeAutoObject(unsigned command, int bracketKind, const CString& bracketText,
                                             const CString& bracketFont, const AutoScan& scan) {
  // Fewer than two chords in the range make no object; a bracket may still be made with no note
  // columns, since SideRow then falls back to a default row.
  if (scan.objects < 2) return nullptr;
  if (scan.notes.empty() && command != kBracket) return nullptr;
  switch (command) {
    case kDownCurve:
    case kUpCurve:
      // A curve needs two note columns to have both ends.
      if (scan.notes.size() < 2) return nullptr;
      return MakeCurve(scan, command == kDownCurve);
    case kTriplet:
      return MakeTuplet(scan);
    case kCrescendo:
      return MakeHairpin(scan, KExtendedObj::kCrescendo);
    case kDecrescendo:
      return MakeHairpin(scan, KExtendedObj::kDecrescendo);
    case kBracket:
      return MakeBracket(scan, bracketKind, bracketText, bracketFont);
    default:
      return nullptr;
  }
}

}  // namespace extobj
