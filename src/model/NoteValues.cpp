// The tick table of the note and rest codes, and the lengths read from it.

#include "model/NoteValues.h"

namespace {

constexpr int kWholeNote = 12;
constexpr int kGraceHead = 13;
constexpr int kBreve = 10012;

}  // namespace

int NoteCodeTicks(int code) {
  static constexpr int kTicks[21] = {240, 240,  120, 120,  60,  60,  30,  30,  480, 480, 960,
                                     960, 1920, 0,   1920, 960, 480, 240, 120, 60,  30};
  // The breve lies outside the table, so it is tested first: 2 × 1920 = 3840 ticks.
  if (code == kBreve) return 2 * kTicks[kWholeNote];
  // Code 13 reads its table entry 0; codes outside 0..20 give 0 without touching the table.
  return code >= 0 && code <= kLastRestCode ? kTicks[code] : 0;
}

int FlaggedNoteTicks(int code) {
  switch (code) {
    case 10000:
    case 10010:
      return 2 * kQuarterTicks;
    case 10002:
    case 10008:
      return kQuarterTicks;
    case kBreve:
      return NoteCodeTicks(kBreve);
    default:
      return 0;
  }
}

int WrittenNoteTicks(int code) {
  // Heads become their notes first, so 109 → 9 → 480.
  code = NoteOfHead(code);
  return (code >= 0 && code <= kWholeNote) || code == kBreve ? NoteCodeTicks(code) : 0;
}

int SoundingTicks(int code) { return code == kGraceHead ? kGraceHeadTicks : NoteCodeTicks(code); }

int GraceNoteTicks(int code) { return code >= 0 && code <= 7 ? NoteCodeTicks(code) : kGraceHeadTicks; }

int LongestWrittenValueWithin(long long ticks, bool rest) {
  static constexpr int kNoteValues[] = {kBreve, kWholeNote, 10, 8, 0, 2, 4, 6};
  static constexpr int kRestValues[] = {14, 15, 16, 17, 18, 19, 20};
  static constexpr int kDots[] = {0, 36, 37, 10036};
  long long best = 0;
  const auto consider = [&](int code) {
    const long long plain = NoteCodeTicks(code);
    for (const int dot : kDots) {
      const long long value = DottedTicks(plain, dot);
      // A dot counts only if it gives whole ticks: a 64th (30) with the flagged dot gives 450
      // eighths, not divisible by 8, so it is skipped; with dot 36 it gives 360 / 8 = 45.
      const bool whole = dot == 0 || plain * DotEighths(dot) % kPlainEighths == 0;
      // Keeps the longest value that still fits: for 700 ticks, a dotted quarter (720) is too
      // long, so 480 wins.
      if (whole && value <= ticks && value > best) best = value;
    }
  };
  if (rest) {
    for (const int code : kRestValues) consider(code);
  } else {
    for (const int code : kNoteValues) consider(code);
  }
  return static_cast<int>(best);
}
