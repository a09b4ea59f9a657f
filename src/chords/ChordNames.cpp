/*
 * Converts chord names to and from the 17 two-character root codes of kChordRootTable, gives pitch
 * classes counted from Ab, and moves roots and slash basses by semitones. SplitChordName and
 * JoinChordName go through ChordRootIndex and ChordRootCode, so a name's root must be one of the
 * table's codes. kRootPitch, kStepUp and kStepDown are indexed by that root index and must keep
 * its order. Slash basses are read against 12-name bass tables that count from A, so a bass pitch
 * is shifted by one before it is returned beside root pitches.
 */
#include "chords/ChordNames.h"

#include <array>
#include <string_view>

namespace {

// Enharmonic codes share a pitch: A# and Bb are both 2, and G# at index 16 is 0, like Ab.
constexpr std::array<int, kChordRootCount> kRootPitch = {0, 1, 2, 2, 3,  4,  5,  5, 6,
                                                         7, 7, 8, 9, 10, 10, 11, 0};
// Chart spelling, one semitone per step, by root index.
constexpr std::array<int, kChordRootCount> kStepUp = {1,  3,  4,  4,  5,  6,  8, 8, 10,
                                                      11, 11, 12, 13, 15, 15, 0, 1};
constexpr std::array<int, kChordRootCount> kStepDown = {15, 0, 1, 1,  3,  4,  5,  5, 6,
                                                        8,  8, 9, 11, 12, 12, 13, 15};
constexpr int kOctave = 12;

bool IsRootLetter(char c) { return c >= 'A' && c <= 'G'; }

// The pitch (A = 0) of a bass note text "X", "X#" or "Xb" (letter in either
// case), or -1.
int BassPitch(const CString& bass) {
  // Only a letter alone, or a letter with one accidental, is a bass; "F#m" or an empty text gives
  // -1.
  if (bass.GetLength() < 1 || bass.GetLength() > 2) return -1;
  char letter = bass.GetAt(0);
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (!IsRootLetter(letter)) return -1;
  const char accidental = bass.GetLength() == 2 ? bass.GetAt(1) : ' ';
  if (accidental != ' ' && accidental != '#' && accidental != 'b') return -1;
  // The pair is looked up as spelt. "Bb" is found only in the flat table and "A#" only in the
  // sharp one, while a natural is found as letter plus blank. "Cb" and "E#" match nowhere and give
  // -1.
  const CString table = accidental == 'b' ? kFlatBassTable : kSharpBassTable;
  for (int i = 0; i < kOctave; ++i)
    if (table.GetAt(2 * i) == letter && table.GetAt(2 * i + 1) == accidental) return i;
  return -1;
}

}  // namespace

int ChordRootIndex(const CString& code) {
  // Compared pair by pair: a plain text search would also match across two
  // neighbouring pairs ("bA", " C") or stop at a zero byte in the code.
  if (code.GetLength() != 2) return -1;
  const std::string_view table(kChordRootTable);
  const char first = code.GetAt(0);
  const char second = code.GetAt(1);
  for (int i = 0; i < kChordRootCount; ++i) {
    const auto at = static_cast<size_t>(2 * i);
    if (table[at] == first && table[at + 1] == second) return i;
  }
  return -1;
}

CString ChordRootCode(int index) {
  if (index < 0 || index >= kChordRootCount) return CString();
  return CString(kChordRootTable).Mid(2 * index, 2);
}

int ChordRootPitch(int index) {
  return index < 0 || index >= kChordRootCount ? -1 : kRootPitch[static_cast<size_t>(index)];
}

bool SplitChordName(const CString& name, ChordNameParts& parts) {
  // A natural root is looked up with a blank, so "Cm7" gives root "C " and quality "m7". "Cbm"
  // fails because "Cb" is no code; it is not read as "C" with quality "bm".
  if (name.IsEmpty() || !IsRootLetter(name.GetAt(0))) return false;
  const char second = name.GetAt(1);
  const bool accidental = second == '#' || second == 'b';
  CString root = name.Left(1);
  root += accidental ? second : ' ';
  const int index = ChordRootIndex(root);
  if (index < 0) return false;  // "Cb", "E#", "Fb", "B#" are not roots
  parts.root = root;
  parts.rootIndex = index;
  parts.quality = name.Mid(accidental ? 2 : 1);
  if (parts.quality.IsEmpty()) parts.quality = kMajorQuality;
  return true;
}

CString JoinChordName(int rootIndex, const CString& quality) {
  CString name = ChordRootCode(rootIndex);
  name.TrimRight();
  if (quality != kMajorQuality) name += quality;
  return name;
}

int StepChordRoot(int rootIndex, int steps, int direction, bool chartSpelling, int& semitones) {
  semitones = 0;
  if (rootIndex < 0 || rootIndex >= kChordRootCount) return rootIndex;
  const int dir = direction >= 0 ? 1 : -1;
  if (steps <= 0) return rootIndex;
  // Whole turns change nothing but the count: the name walk comes back after
  // 17 steps, the chart spelling (from its first step on) after 12.
  if (chartSpelling) {
    // Take 13 steps up from A# (index 2): the whole turn gives 12, one real step reaches B, and
    // the result is 13. A# itself is not on the chart path, so the first step must always be
    // taken.
    semitones = dir * kOctave * ((steps - 1) / kOctave);
    steps = 1 + (steps - 1) % kOctave;
  } else {
    // A full name walk of 17 steps changes pitch 12 times. For example, 20 steps up from C give 12
    // here, then C#, Db, D add 2, ending at D with 14.
    semitones = dir * kOctave * (steps / kChordRootCount);
    steps %= kChordRootCount;
  }
  int index = rootIndex;
  for (int i = 0; i < steps; ++i) {
    int next;
    if (chartSpelling) {
      next = dir > 0 ? kStepUp[static_cast<size_t>(index)] : kStepDown[static_cast<size_t>(index)];
      semitones += dir;
    } else {
      next = (index + dir + kChordRootCount) % kChordRootCount;
      if (kRootPitch[static_cast<size_t>(next)] != kRootPitch[static_cast<size_t>(index)]) semitones += dir;
    }
    index = next;
  }
  return index;
}

CString TransposeSlashBass(const CString& quality, int oldRootIndex, int newRootIndex) {
  const int slash = quality.ReverseFind('/');
  if (slash < 0) return quality;
  const int oldBass = BassPitch(quality.Mid(slash + 1));
  const int oldRoot = ChordRootPitch(oldRootIndex);
  const int newRoot = ChordRootPitch(newRootIndex);
  if (oldBass < 0 || oldRoot < 0 || newRoot < 0) return quality;
  // For "/E" moved from C to D: E is 7 from A, C is 4, and D is 6, so (6 - 4 + 7 + 24) % 12 = 9,
  // which is "F#". The 24 keeps the sum non-negative.
  const int bass = (newRoot - oldRoot + oldBass + 2 * kOctave) % kOctave;
  const bool flats = ChordRootCode(newRootIndex).GetAt(1) == 'b';
  CString spelt = CString(flats ? kFlatBassTable : kSharpBassTable).Mid(2 * bass, 2);
  spelt.TrimRight();
  return quality.Left(slash + 1) + spelt;
}

bool SplitSlashBass(const CString& quality, CString& base, int& bassPitch) {
  const int slash = quality.ReverseFind('/');
  if (slash < 0) return false;
  const int bass = BassPitch(quality.Mid(slash + 1));
  if (bass < 0) return false;
  base = slash == 0 ? CString(kMajorQuality) : quality.Left(slash);
  bassPitch = (bass + 1) % kOctave;  // the bass tables count from A, roots from Ab
  return true;
}

CString SlashBassOfDetails(const CString& details) {
  if (details.GetLength() < 2 || details.GetAt(0) != '/') return CString();
  int end = 1;
  while (end < details.GetLength() && details.GetAt(end) != ' ') ++end;
  const CString bass = details.Mid(1, end - 1);
  // A lower-case bass letter passes BassPitch but is refused here.
  return BassPitch(bass) >= 0 && bass.GetAt(0) >= 'A' && bass.GetAt(0) <= 'G' ? bass : CString();
}

CString QualityOverBass(const CString& type, const CString& bass) {
  if (bass.IsEmpty()) return type;
  return (type == kMajorQuality || type.IsEmpty() ? CString() : type) + "/" + bass;
}
