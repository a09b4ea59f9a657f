// How long a note column lasts, which duration each voice has, how many flags
// a voice shows, which note is the extreme note of a voice and where its stem
// ends. Time is counted in ticks, 480 to the quarter note.
//
// A negative voice or mode argument (its bitwise complement is the voice or
// mode) also counts the special symbols (grace and ornament heads) as notes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "common/Globals.h"
#include "common/StaffGeometry.h"
#include "model/DocServices.h"
#include "model/KChord.h"

namespace {

constexpr int kSteps = 37;

// Grace and ornament heads, counted as notes when asked for.
bool IsSpecialSymbol(int code) {
  static constexpr int kSpecial[] = {13,    70,    71,    10003, 10004, 10005, 10006, 10007,
                                     10013, 10070, 10071, 10076, 10077, 10089, 10090};
  return std::find(std::begin(kSpecial), std::end(kSpecial), code) != std::end(kSpecial);
}

// Voice 0 takes the odd codes, voice 1 the even ones, voice 3 both; a whole
// note belongs to every voice.
bool FitsVoice(int code, int voice) {
  return voice == 3 || code == KChord::kWholeNote || (code % 2 == 1 ? voice == 0 : voice == 1);
}

int SizeIndex(int sizeIndex) { return sizeIndex == 1 ? 1 : 0; }

}  // namespace

// Negative voices are complemented first. The result is the shortest dotted length over all steps.
// With byStyle set, note styles 1 to 6 take two thirds of it: a shortest quarter of 480 ticks
// gives 320.
int KChord::GetTicks(int voice, bool byStyle) const {
  if (voice < 0) voice = ~voice;
  // A column whose first stem field holds the bar value, or a signature column, takes no time.
  if (m_stem0 == kStemBar || IsSignatureColumn()) return 0;

  // Per step: the shortest note's ticks (0: none) and the eighths of its
  // plain length that a dot there gives it.
  int ticks[kSteps] = {};
  int eighths[kSteps];
  // A step that no dot reaches keeps the plain eighths, so its product below divides back to its
  // ticks unchanged.
  for (int& e : eighths) e = kPlainEighths;
  auto contribute = [&](int step, int t) {
    if (step < 0 || step >= kSteps || t <= 0) return;
    // Only the shortest note at each step counts; 0 stays the mark of a step with nothing
    // sounding.
    if (ticks[step] == 0 || t < ticks[step]) ticks[step] = t;
  };
  auto setDot = [&](int step, int dotCode) {
    // A later dot at the same step replaces an earlier one.
    if (step >= 0 && step < kSteps) eighths[step] = DotEighths(dotCode);
  };

  for (int i = 0; i < m_count; ++i) {
    const int code = FullCode(i);
    // In tablature the string number takes the place of the step, and durations 14 to 17 count as
    // 8 to 11.
    if (IsTabColumn()) {
      const int string = EntryString(i);
      if (IsFretEntry(i)) {
        int d = EntryDuration(i);
        if (d >= 14 && d <= 17) d -= 6;
        if (d <= kWholeNote && FitsVoice(d, voice)) contribute(string, NoteCodeTicks(d));
      } else if (DotEighths(code) != 0) {
        setDot(string, code);
      }
      continue;
    }
    const int step = m_notes[i].value;
    // Codes from kFlaggedBase up are either dots or flagged notes, whose length comes from
    // FlaggedNoteTicks.
    if (code >= kFlaggedBase) {
      if (DotEighths(code) != 0) {
        setDot(step, code);
      } else {
        contribute(step, FlaggedNoteTicks(code));
      }
    } else if (IsRestCode(code)) {
      // Rests count whatever voice was asked for; only notes are filtered by FitsVoice.
      contribute(step, NoteCodeTicks(code));
    } else if (DotEighths(code) != 0) {
      setDot(step, code);
    } else if (code <= kWholeNote && FitsVoice(code, voice)) {
      contribute(step, NoteCodeTicks(code));
    }
  }

  long long shortest = -1;
  for (int step = 0; step < kSteps; ++step) {
    if (ticks[step] == 0) continue;
    // In eighths of a tick, so that the dotted lengths compare exactly.
    const long long product = static_cast<long long>(ticks[step]) * eighths[step];
    if (shortest < 0 || product < shortest) shortest = product;
  }
  // A column with no sounding entry at any step lasts no time.
  if (shortest < 0) return 0;
  const int style = GetNoteStyle();
  if (byStyle && style >= 1 && style <= 6) return static_cast<int>(shortest * 2 / 3 / kPlainEighths);
  return static_cast<int>(shortest / kPlainEighths);
}

// Only a column of at most two entries (a rest and its dot) has rest ticks; if several rests or
// dots occur, the last of each wins.
int KChord::GetRestTicks() const {
  if (m_count > 2 || IsBarColumn() || IsSignatureColumn()) return 0;
  int rest = 0;
  int dot = 0;
  for (int i = 0; i < m_count; ++i) {
    const int code = FullCode(i);
    if (IsRestCode(code)) rest = NoteCodeTicks(code);
    if (DotEighths(code) != 0) dot = code;
  }
  return static_cast<int>(DottedTicks(rest, dot));
}

int KChord::GetVoiceDuration(int voice) const { return GetNoteDurationAt(-1, voice); }

// Position -1 stands for the whole column.
int KChord::GetNoteDurationAt(int position, int voice) const {
  const bool special = voice < 0;
  if (special) voice = ~voice;
  const int first = FirstCode();
  // Bar and signature columns, and columns whose first code is 26 or 97, have no duration.
  if (IsBarColumn() || first == 26 || first == 97 || IsSignatureColumn()) return kNoDuration;

  if (IsTabColumn()) {
    for (int i = 0; i < m_count; ++i) {
      if (!IsFretEntry(i) || (position >= 0 && EntryString(i) != position)) continue;
      int d = EntryDuration(i);
      if (d == 14) d = 8;
      // Durations 15 to 17 are skipped; 14 counts as 8. The first fret entry that fits the voice
      // decides.
      if (d < 15 && FitsVoice(d, voice)) return d;
    }
    return kNoDuration;
  }
  bool whole = false;
  for (int i = 0; i < m_count; ++i) {
    if (position >= 0 && m_notes[i].value != position) continue;
    const int code = FullCode(i);
    // The first fitting entry in entry order wins, so a whole note is only the fallback when no
    // shorter note of the voice is found.
    if (code <= 11 && FitsVoice(code, voice)) return code;
    if (special && IsSpecialSymbol(code)) return code;
    if (code == kWholeNote || code == kFlaggedBase + kWholeNote) whole = true;
  }
  return whole ? kWholeNote : kNoDuration;
}

// Returns the index of the first entry at the step (or string, in tablature), or -1 when there is
// none. Tab durations of 14 and above are not counted as notes there.
int KChord::FindNoteAt(int position) const {
  if (IsBarColumn()) return -1;
  for (int i = 0; i < m_count; ++i) {
    if (IsTabColumn()) {
      if (IsFretEntry(i) && EntryString(i) == position && EntryDuration(i) < 14) return i;
      continue;
    }
    if (m_notes[i].value != position) continue;
    const int code = FullCode(i);
    if (code < 14 || code == 10000 || code == 10002 || (code >= 10008 && code <= 10012) || code == 10076 ||
        code == 10077) {
      return i;
    }
  }
  return -1;
}

// Voice 0 looks from the last entry, voice 1 only at the first. An odd code c gives (c+1)/2 flags
// and an even code gives c/2+1, so codes 5 and 4 both give 3.
int KChord::GetFlagCount(int voice) const {
  if (IsBarColumn() || (voice != 0 && voice != 1) || GetVoiceStem(voice) == kStemPlain) return 0;
  if (IsTabColumn()) {
    for (int i = 0; i < m_count; ++i) {
      if (!IsFretEntry(i)) continue;
      const int d = EntryDuration(i);
      if (d >= 14 && d <= 17) continue;
      if (d % 2 == (voice == 0 ? 1 : 0)) return d <= 7 ? d / 2 + 1 : 0;
    }
    return 0;
  }
  if (voice == 0) {
    for (int i = m_count - 1; i >= 0; --i) {
      const int code = FullCode(i);
      // The first code of 7 or less from the end decides: an even one belongs to voice 1, so voice
      // 0 then shows no flags.
      if (code <= 7) return code % 2 == 1 ? (code + 1) / 2 : 0;
    }
    return 0;
  }
  const int code = m_count > 0 ? FullCode(0) : kEmptyCode;
  return (code <= 6 && code % 2 == 0) ? code / 2 + 1 : 0;
}

// Mode 0 is voice 0's note and mode 1 is voice 1's. Mode 100 is the lowest step or string and 101
// the highest; in tablature, mode 3 is the first fret's string. A result of 0 also stands for none
// found.
int KChord::GetExtremeNote(int mode) const {
  const bool special = mode < 0;
  if (special) mode = ~mode;
  if (IsTabColumn()) {
    int found = -1;
    for (int i = 0; i < m_count; ++i) {
      if (!IsFretEntry(i)) continue;
      const int string = EntryString(i);
      const int d = EntryDuration(i);
      switch (mode) {
        case 0:
          if (d % 2 == 1 && string > found) found = string;
          break;
        case 1:
          if (d % 2 == 0 && (found < 0 || string < found)) found = string;
          break;
        case 3:
          return string;
        case 100:
          if (found < 0 || string < found) found = string;
          break;
        case 101:
          if (string > found) found = string;
          break;
        default:
          return 0;
      }
    }
    return found < 0 ? 0 : found;
  }

  switch (mode) {
    case 0:
      for (int i = m_count - 1; i >= 0; --i) {
        const int code = FullCode(i);
        if (code <= 7) return code % 2 == 1 ? m_notes[i].value : 0;
      }
      return 0;
    case 1: {
      const int code = m_count > 0 ? FullCode(0) : kEmptyCode;
      return (code <= 6 && code % 2 == 0) ? m_notes[0].value : 0;
    }
    case 100:
    case 101: {
      int found = -1;
      for (int i = 0; i < m_count; ++i) {
        const int code = FullCode(i);
        // Only codes below 13 and the flagged whole count, plus the special symbols when the mode
        // was complemented.
        if (!(code < 13 || code == kFlaggedBase + kWholeNote || (special && IsSpecialSymbol(code)))) continue;
        const int step = m_notes[i].value;
        if (found < 0 || (mode == 100 ? step < found : step > found)) found = step;
      }
      return found < 0 ? 0 : found;
    }
    default:
      return 0;
  }
}

int KChord::StemBase(int voice, int sizeIndex, int spacing) const {
  const int note = GetExtremeNote(voice == 0 ? 0 : 1);
  if (!IsTabColumn()) return StaffRowOffset(note, sizeIndex);
  // A negative spacing uses the size's default string spacing.
  return TabRowOffset(note, spacing < 0 ? TabStringSpacing(sizeIndex) : spacing) - 2;
}

// Stored values -2 to 6 are returned as they are. Any other value is a length scaled by
// g_StemMetric/150 and added to the stem base plus 100; voice 1 subtracts it instead. With a
// metric of 15 and a base of 40, a stored 300 gives 40+100+30 = 170 for voice 0.
int KChord::GetStemEnd(int voice, int sizeIndex, int spacing) const {
  const int stored = GetVoiceStem(voice == 0 ? 0 : 1);
  if (stored >= -2 && stored <= 6) return stored;
  sizeIndex = SizeIndex(sizeIndex);
  const long long magnitude = std::llabs(static_cast<long long>(stored));
  int d = static_cast<int>(magnitude * g_StemMetric[sizeIndex] / 150);
  if (voice != 0) d = -d;
  int result = StemBase(voice, sizeIndex, spacing) + 100 + d;
  if (stored < 0) result = -result;
  // The result takes the stored value's parity, so the low bit survives a round trip through
  // SetStemEnd.
  if ((result & 1) != (stored & 1)) result -= 1;
  return result;
}

// Inverts GetStemEnd: the distance of |y| from the base plus 100 is scaled back by 150/metric and
// rounded. The sign is taken from y and the parity matched by adding 1.
void KChord::SetStemEnd(int voice, int y, int sizeIndex, int spacing) {
  int& stem = StemField(voice == 0 ? 0 : 1);
  if (y >= -2 && y <= 6) {
    stem = y;
    return;
  }
  sizeIndex = SizeIndex(sizeIndex);
  const long long numerator = (static_cast<long long>(StemBase(voice, sizeIndex, spacing)) + 100 -
                               std::llabs(static_cast<long long>(y))) *
                              150;
  long long magnitude = std::llround(static_cast<double>(numerator) / g_StemMetric[sizeIndex]);
  if (magnitude < 0) magnitude = -magnitude;
  int stored = static_cast<int>(y < 0 ? -magnitude : magnitude);
  if ((stored & 1) != (y & 1)) stored += 1;
  stem = stored;
}
