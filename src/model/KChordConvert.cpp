// Converting a note column for a line of another type: between staff clefs,
// from staff to tablature and from tablature to staff.

#include <memory>

#include "common/Globals.h"
#include "common/StaffGeometry.h"
#include "common/TuningCodec.h"
#include "model/KChord.h"
#include "model/KColumnConversion.h"
#include "platform/UiPort.h"

namespace {

// Builds a new column on the heap for a line of another type and returns it; the caller owns it.
// It returns nullptr when no branch fits, or when a staff-tablature branch gets no conversion
// object. Bar and signature columns are copied whole, with only their rhythm reset. Between staves
// each note keeps its pitch through the clef offsets. Staff to tablature asks the conversion
// object for a string and fret for each note head and carries its dots along. Tablature to staff
// asks it for a staff row and an accidental for each fret.
constexpr int kTrebleTab = 2;
constexpr int kBassTab = 15;
constexpr int kStringMark = 88;
constexpr int kFirstStringNumber = 227;  // the number symbols 1..6 that name a string
constexpr int kLastStringNumber = 232;
constexpr int kFirstStep = 1;
constexpr int kLastStep = 36;

bool IsTabType(int type) { return type == kTrebleTab || type == kBassTab; }
bool IsStaffType(int type) { return (type >= 0 && type <= 1) || (type >= 9 && type <= 14) || type == 16; }

}  // namespace

KChord* KChord::ConvertColumn(int fromType, int toType, KColumnConversion* lines, int column,
                              int positionCode) const {
  if (IsBarColumn() || IsSignatureColumn()) {
    auto* copy = new KChord(*this, GetPos(), true);
    copy->m_rhythm = IsTabType(toType) ? kTabRhythm : 0;
    return copy;
  }

  if (IsStaffType(fromType) && IsStaffType(toType)) {
    // The note keeps its pitch: the clef offsets read every staff step as a
    // treble step.
    auto converted = std::make_unique<KChord>(GetPos(), GetNoteStyle());
    for (int i = 0; i < m_count; ++i) {
      const NoteEntry& e = m_notes[i];
      const int step = e.value + ClefStepOffset(fromType) - ClefStepOffset(toType);
      // Entries shifted past steps 1..36 are dropped, not clamped.
      if (step < kFirstStep || step > kLastStep) continue;
      const int code = FullCode(i);
      // Note codes are their own duration, 108..111 give 8..11 (110 gives 10), and any other
      // symbol gets 127.
      const int duration = code <= kWholeNote ? code : (code >= 108 && code <= 111 ? code - 100 : 127);
      // The nudge byte rides in bits 8..15, which AddNote unpacks; a nonzero nudge also makes
      // AddNote skip rearranging the heads.
      converted->AddNote(step, code, (e.flag & kFlagStyleMask) | e.extra << 8, duration);
    }
    return converted.release();
  }

  if (IsStaffType(fromType) && IsTabType(toType)) {
    if (!lines) return nullptr;
    CString tuning = lines->GetTabTuning();
    if (tuning.IsEmpty()) tuning = g_CurrentTuning;
    const int highestFret = ParseFretList(tuning, nullptr);
    auto converted = std::make_unique<KChord>(GetPos(), m_rhythm + 190);
    for (int i = 0; i < m_count; ++i) {
      int code = FullCode(i);
      if (code > kWholeNote) continue;
      const int step = m_notes[i].value;
      // A string number written at the note names the string it asks for.
      int wanted = 0;
      bool stringMark = false;
      for (int j = 0; j < m_count; ++j) {
        if (m_notes[j].value != step) continue;
        const int c = FullCode(j);
        if (c == kStringMark) stringMark = true;
        if (c >= kFirstStringNumber && c <= kLastStringNumber) wanted = c - kFirstStringNumber + 1;
      }
      // A string number counts only beside string mark 88 at the same step, so 229 with 88 asks
      // for string 3, while 229 alone leaves the choice to ChooseTabString.
      if (!stringMark) wanted = 0;
      int fretCode = 0;
      const int row = lines->ChooseTabString(code, column, step, positionCode, wanted, *converted, fretCode);
      // A row outside 0..9, or a fret above the tuning's highest or the last fret code, beeps and
      // skips the note; with highestFret 12, kFirstFret + 13 is refused.
      if (row < 0 || row > 9 || fretCode < kFirstFret || fretCode > kFirstFret + highestFret ||
          fretCode > kLastFret) {
        MessageBeep(MB_ICONASTERISK);
        continue;
      }
      const int style = m_notes[i].flag & kFlagStyleMask;
      // A refused fret gets no dots either.
      if (converted->AddNote(row, fretCode, style, code) < 0) continue;
      for (int j = 0; j < m_count; ++j) {
        if (m_notes[j].value == step && FullCode(j) == kDot) converted->AddNote(row, kDot);
      }
    }
    return converted.release();
  }

  if (IsTabType(fromType) && IsStaffType(toType)) {
    if (!lines) return nullptr;
    const CString tuning = lines->GetTabTuning().IsEmpty() ? g_CurrentTuning : lines->GetTabTuning();
    const int strings = GetTuningStringCount(tuning);
    const int firstRow = TabFirstStringRow(strings);
    const int lastRow = TabLastStringRow(strings);
    const int key = lines->GetKeySignatureAt(column);
    auto converted = std::make_unique<KChord>(GetPos(), GetNoteStyle());
    for (int i = 0; i < m_count; ++i) {
      if (!IsFretEntry(i)) continue;
      const int row = EntryString(i);
      if (row < firstRow || row > lastRow) continue;
      int accidental = 0;
      const int staffRow = lines->TabCellToStaffRow(accidental, FullCode(i), column, row, *this, key);
      if (staffRow < 0) continue;
      const int step = staffRow - ClefStepOffset(toType);
      if (step < kFirstStep || step > kLastStep) continue;
      static constexpr int kAccidentalCodes[4] = {0, 28, 30, 27};
      // Accidentals 1, 2 and 3 add codes 28, 30 and 27 before the note; 0 adds none.
      if (accidental >= 1 && accidental <= 3) converted->AddNote(step, kAccidentalCodes[accidental]);
      const int duration = EntryDuration(i);
      // Durations 14..17 become 108..111, undoing the subtraction of 94 in TabFretDuration.
      const int code = duration > 13 ? duration + 94 : duration;
      converted->AddNote(step, code, m_notes[i].flag & kFlagStyleMask);
    }
    return converted.release();
  }
  return nullptr;
}
