/*
 * Builds a tablature line, derives its string count, fret labels, fret map and fret count from the
 * tuning string, and answers queries from those fields. Both constructors finish in Construct,
 * which links the drawing cache, runs DeriveTuningFields and then widens the space below.
 * GetPitchAt adds a fret-map value to an open-string pitch from GetStringPitches. FretForSemitone
 * maps semitones back through the same map. Whenever m_tuning changes, DeriveTuningFields must run
 * again, as Draw does after repairing a bare standard tuning.
 */
#include "lines/KTabLine.h"

#include <algorithm>
#include <new>

#include "common/Globals.h"
#include "common/StaffGeometry.h"
#include "lines/KSpeedLine.h"
#include "lines/TabLineOptions.h"
#include "model/DocServices.h"
#include "model/KChord.h"
#include "platform/BlockPool.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL(KTabLine, KListLine, 90);

void* KTabLine::operator new(std::size_t size) { return PooledNew<KTabLine>(size); }

void KTabLine::operator delete(void* line, std::size_t size) noexcept { PooledDelete<KTabLine>(line, size); }

namespace {

constexpr int kRowOffset = 2;  // string row r is entry r - 2 of the pitch array
constexpr int kHighestPitch = 80;
constexpr int kFirstRest = 14;
constexpr int kLastRest = 20;

bool IsFretCode(int code) { return code >= KChord::kFirstFret && code <= KChord::kLastFret; }

// The sharp and flat names of the seventh and eighth string, two characters
// per pitch class, starting at A flat / G sharp.
constexpr const char* kSharpNames = "G#A A#B C C#D D#E F F#G ";
constexpr const char* kFlatNames = "AbA BbB C DbD EbE F GbG ";

CString NameOfPitch(const char* table, int pitch) {
  // The second modulo keeps the cell in 0..11 for negative pitches: pitch -30 gives (-6 + 12) % 12
  // = 6, while pitch 40 gives 64 % 12 = 4.
  const int cell = ((pitch + 24) % 12 + 12) % 12;
  return CString(table + 2 * cell, 2);
}

}  // namespace

KTabLine::KTabLine() : KListLine(0, kKindTab, 0, kNoGroup, 0), m_tuning(g_DefaultTrebleTuning) {
  Construct();
}

KTabLine::KTabLine(int keySignature, const CString& tuning, DWORD flags)
    : KListLine(keySignature, kKindTab, 0, kNoGroup, flags), m_tuning(tuning) {
  SetType((m_flags & kFlagBass) != 0 ? kKindBassTab : kKindTab);
  // The flag is added only while the global preference is nonzero, so the same tuning can build
  // lines with or without drawn names.
  if (g_tabAltTuningNames != 0 && m_tuning != g_DefaultTrebleTuning && m_tuning != g_DefaultBassTuning) {
    m_flags |= kFlagAltTuning;
  }
  Construct();
}

void KTabLine::Construct() {
  m_stringCount = GetTuningStringCount(m_tuning);
  try {
    // If allocation fails there is no linked line, so GetDrawingCache returns null and Draw skips
    // the columns.
    SetLinkedLine(new KSpeedLine(m_type, m_key, &m_objects, 0, m_staffLength, m_indent, m_flags, m_tuning));
  } catch (const std::bad_alloc&) {
    // The line works without its drawing cache; it then draws no columns.
  }
  DeriveTuningFields();
  // This must follow DeriveTuningFields because it reads m_stringCount.
  WidenSpaceForExtraStrings();
}

KTabLine::~KTabLine() = default;

KSpeedLine* KTabLine::GetDrawingCache() const { return dynamic_cast<KSpeedLine*>(GetLinkedLine()); }

void KTabLine::DeriveTuningFields() {
  m_stringCount = GetTuningStringCount(m_tuning);
  m_hasFretLabels = GetFretLabels(m_tuning, m_fretLabels);
  m_fretCount = ParseFretList(m_tuning, &m_fretMap);
}

void KTabLine::WidenSpaceForExtraStrings() {
  // The limit check stops widening a line whose space below already reaches the limit; the added
  // amount uses the size-0 spacing.
  if (m_stringCount >= 7 && m_spaceBelow < g_tabWideSpaceLimit) {
    SetSpaceBelow(m_spaceBelow + 2 * TabStringSpacing(0), 0);
  }
}

// ---- Accessors -------------------------------------------------------------------

const CString& KTabLine::GetFretLabel(int fret) const {
  static const CString kNone;
  // An out-of-range fret returns a reference to a function-static empty string, so the reference
  // stays valid after return.
  return fret >= 0 && fret < kFretMapSize ? m_fretLabels[fret] : kNone;
}

int KTabLine::RestRowOfStrings(int stringCount) {
  // Indexed by the string count clamped to 0..8: 6 strings give row 4, 7 and 8 give row 5, and 2
  // gives row 3.
  constexpr int kRowByStrings[9] = {4, 4, 3, 4, 4, 5, 4, 5, 5};
  return kRowByStrings[std::clamp(stringCount, 0, 8)];
}

int KTabLine::GetRestRow() const { return RestRowOfStrings(m_stringCount); }

int KTabLine::GetStringRowLimit(int which) const {
  return which == kFirstRow ? TabFirstStringRow(m_stringCount) : TabLastStringRow(m_stringCount);
}

void KTabLine::GetStringPitches(TuningPitches& pitches) const {
  ParseTuningString(m_tuning, static_cast<int>(m_flags & kFlagBass), pitches);
}

int KTabLine::GetFretOnString(int column, int row) const {
  const KChord* chord = AsChord(GetObjAt(column, 0));
  // A missing column or a non-chord object at the column counts as no note.
  if (chord == nullptr) return -1;
  bool rest = false;
  for (int i = 0; i < chord->GetNoteCount(); ++i) {
    const NotePair note = chord->GetNote(i);
    if (note.position != row) continue;
    // A fret on the row returns at once, even after a rest on the same row: code 230 gives fret 4.
    if (IsFretCode(note.code)) return note.code - KChord::kFirstFret;
    if (note.code >= kFirstRest && note.code <= kLastRest) rest = true;
  }
  return rest ? -2 : -1;
}

int KTabLine::GetPitchAt(int row, int code) const {
  if (GetFamily() != kFamilyTab) return -1;
  if (row < GetStringRowLimit(kFirstRow) || row > GetStringRowLimit(kLastRow)) return -1;
  if (!IsFretCode(code)) return -1;
  const int fret = code - KChord::kFirstFret;
  if (fret > m_fretCount) return -1;
  TuningPitches pitches{};
  GetStringPitches(pitches);
  // Row 2 reads entry 0; GetStringRowLimit has already kept the entry inside the strings.
  const int open = pitches[row - kRowOffset];
  if (open == kNoString) return -1;
  // For an open pitch of 40 and fret 3 with an identity map, this gives 43; with a fret list the
  // map value can differ from the fret index.
  const int pitch = open + m_fretMap[fret];
  return pitch > kHighestPitch ? -1 : pitch;
}

bool KTabLine::HasFretList() const {
  for (int k = 0; k < kFretMapSize; ++k) {
    if (m_fretMap[k] != k) return true;
  }
  return false;
}

int KTabLine::FretForSemitone(int semitone) const { return FretForSemitone(semitone, HasFretList()); }

int KTabLine::FretForSemitone(int semitone, bool hasFretList) const {
  if (semitone < 0) return -1;
  // Without a fret list, a semitone is its own fret, so 5 gives fret 5 when the fret count is at
  // least 5.
  if (!hasFretList) return semitone <= m_fretCount ? semitone : -1;
  const int fret = FindFretIndex(m_fretMap, semitone, false);
  return fret >= 0 && fret <= m_fretCount ? fret : -1;
}

CString KTabLine::GetStringNameText() const {
  // The first twelve characters are the six two-character names, padded with spaces when the
  // tuning is shorter.
  CString names = m_tuning.Left(12);
  while (names.GetLength() < 12) names += ' ';
  if (m_stringCount >= 7) {
    TuningPitches pitches{};
    GetStringPitches(pitches);
    const char* table = m_key % 2 == 0 ? kSharpNames : kFlatNames;
    if (pitches[6] > kNoString) names = NameOfPitch(table, pitches[6]) + names;
    // Each name is put in front, so the eighth string ends up before the seventh, keeping lowest
    // first.
    if (m_stringCount >= 8 && pitches[7] > kNoString) names = NameOfPitch(table, pitches[7]) + names;
  } else if (m_stringCount == 5 && (m_flags & kFlagBass) == 0) {
    const char digit = m_tuning.GetAt(12);
    if (digit >= '1' && digit <= '9' && m_tuning.GetLength() > 14) {
      const char tens = m_tuning.GetAt(13);
      const char units = m_tuning.GetAt(14);
      if (tens >= '0' && tens <= '9' && units >= '0' && units <= '9') {
        // Digit '3' followed by "45" gives 45 + 3 = 48, which reads g_PitchNames[72 % 12], that
        // is, index 0.
        const int pitch = (tens - '0') * 10 + (units - '0') + (digit - '0');
        const CString& name = g_PitchNames[(pitch + 24) % 12];
        // Only the first name cell is replaced; the rest of the tuning's names stay as they are.
        names.SetAt(0, name.GetAt(0));
        names.SetAt(1, name.GetAt(1));
      }
    }
  }
  return names;
}
