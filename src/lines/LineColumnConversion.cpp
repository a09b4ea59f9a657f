/*
 * Maps a tablature cell to a staff row and passes string choice, tuning and key queries from the
 * staff to the tablature. A string row above the tablature's first string is spread over the rows
 * above the staff, and one below its last string over the rows below it. On a string, the fret is
 * taken from the code, or from what already stands on that string. The open pitch plus the fret
 * then goes through the staff's PitchToRow, and the staff type's row offset is added.
 */
#include "lines/LineColumnConversion.h"

#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KChord.h"

namespace {

constexpr int kWholeColumnRow = 1000;
constexpr int kDeleteCode = 32762;
constexpr int kInternalCodes = 32760;  // codes above are the editor's own
constexpr int kFirstRest = 14;
constexpr int kLastRest = 20;
constexpr int kLastStringRow = 9;
// Rows above the strings spread over the rows above the staff, rows below
// them over the rows below it.
constexpr int kRowSpread = 13;
constexpr int kBelowStaffRow = 23;

bool IsRest(int code) { return code >= kFirstRest && code <= kLastRest; }

// True when the cell holds a rest on the string row.
bool HasRestOn(const KChord& cell, int stringRow) {
  for (int i = 0; i < cell.GetNoteCount(); ++i) {
    const NotePair note = cell.GetNote(i);
    if (note.position == stringRow && IsRest(note.code)) return true;
  }
  return false;
}

}  // namespace

CString LineColumnConversion::GetTabTuning() const { return m_tab.GetTuning(); }

int LineColumnConversion::ChooseTabString(int& code, int column, int staffRow, int positionCode,
                                          int wantedString, const KChord& target, int& fretCode) {
  return m_staff.FindTabString(&m_tab, code, column, staffRow, positionCode, wantedString, &target, fretCode);
}

int LineColumnConversion::TabCellToStaffRow(int& accidental, int code, int column, int stringRow,
                                            const KChord& cell, int key) {
  return StaffRowOfTabCell(m_staff, m_tab, accidental, code, column, stringRow, cell, key);
}

int LineColumnConversion::GetKeySignatureAt(int column) const { return m_tab.GetKeySignatureAt(column); }

// The accidental comes back as kNoAccidental unless PitchToRow sets it. A negative answer means
// there is no row for the cell.
int LineColumnConversion::StaffRowOfTabCell(const KStaffLine& staff, const KTabLine& tab, int& accidental,
                                            int code, int column, int stringRow, const KChord& cell,
                                            int key) {
  accidental = KStaffLine::kNoAccidental;
  if (stringRow == kWholeColumnRow) return kWholeColumnRow;
  if (stringRow < 0 || stringRow > kLastStringRow) return -1;
  const int firstRow = tab.GetStringRowLimit(KTabLine::kFirstRow);
  const int lastRow = tab.GetStringRowLimit(KTabLine::kLastRow);
  if (stringRow < firstRow)
    return (stringRow * kRowSpread + kRowSpread) / (tab.GetStringCount() < 6 ? 4 : 3) + 1;
  // For example, string row 9 below last row 7 gives (3 * 13) / 4 + 23, which is 32.
  if (stringRow > lastRow) return ((stringRow - lastRow + 1) * kRowSpread) / (11 - lastRow) + kBelowStaffRow;

  int fret = 0;
  // A delete puts the middle line for a rest on that string; otherwise it uses the fret standing
  // there, or the open string when there is none.
  if (code == kDeleteCode) {
    if (HasRestOn(cell, stringRow)) return g_StaffMiddleLineRow;
    const int standing = cell.GetFretOnString(stringRow);
    fret = standing == KChord::kNone ? 0 : standing;
  } else if (code > kInternalCodes || code == KChord::kTimeSignature || code == KChord::kKeySignature) {
    return -1;
  } else if (IsRest(code) &&
             (stringRow == (firstRow + lastRow) / 2 || stringRow == (firstRow + lastRow) / 2 + 1)) {
    return g_StaffMiddleLineRow;
  } else if (code >= KChord::kFirstFret && code <= KChord::kLastFret) {
    fret = code - KChord::kFirstFret;
  } else {
    const int standing = cell.GetFretOnString(stringRow);
    fret = standing == KChord::kNone ? 0 : standing;
  }
  // Frets past the tablature's fret count are read as the open string.
  if (fret > tab.GetFretCount()) fret = 0;
  const int pitch = tab.GetPitchAt(stringRow, KChord::kFirstFret + fret);
  if (pitch < 0) return -1;
  const int row = staff.PitchToRow(pitch + KStaffLine::kPitchToMidi, column, accidental, key);
  return row + KStaffLine::RowOffset(staff.GetType());
}
