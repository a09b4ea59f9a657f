// The ABC writer's bars in two voices: which voice each entry of a column
// goes to, and how long the voice's part of the column lasts.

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

bool HoldsNotes(const KChord& column, const EntryMask& mask) {
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < mask.size(); ++i) {
    if (mask[static_cast<std::size_t>(i)] && IsNoteEntry(column.GetNote(i).code)) return true;
  }
  return false;
}

bool PartHoldsNoteOn(const KChord& column, const EntryMask& part, int row) {
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < part.size(); ++i) {
    const NotePair note = column.GetNote(i);
    if (part[static_cast<std::size_t>(i)] && note.position == row && IsNoteEntry(note.code)) return true;
  }
  return false;
}

namespace {

// The voice of a note or rest entry of a column of a two-voice bar, or -1
// for entries that are neither; kBoth for a rest both voices take.
constexpr int kBoth = 2;

int VoiceOfEntry(const KChord& column, int i, const KColumnTime& timed) {
  bool upperNotes = false;
  bool lowerNotes = false;
  for (int k = 0; k < column.GetNoteCount(); ++k) {
    const int code = column.GetNote(k).code;
    if (code >= 0 && code < KChord::kWholeNote) (code % 2 == 0 ? upperNotes : lowerNotes) = true;
  }
  const int code = column.GetNote(i).code;
  if (code >= 0 && code < KChord::kWholeNote) return code % 2 == 0 ? kUpper : kLower;
  // A whole note or a breve stands beside the other voice's notes; beside
  // a rest alone, under a tuplet of one voice that holds it, it is that
  // voice's (the tuplet scales it there) and the rest the other voice's.
  if (code == KChord::kWholeNote || code == KChord::kBreve) {
    if (!upperNotes && !lowerNotes && timed.rest > 0 && timed.tupletVoice >= 0 && timed.tupletHoldsWhole)
      return timed.tupletVoice;
    return upperNotes ? kLower : kUpper;
  }
  if (RestTicks(code) == 0) return -1;
  // A rest beside notes of one voice is the other voice's; a rest alone is
  // the voice's that it moved on (both when they were level).
  if (upperNotes != lowerNotes) return upperNotes ? kLower : kUpper;
  if (upperNotes) return kLower;
  const int restEnd = timed.start + timed.rest;
  const bool upper = timed.voiceEnd[kUpper] == restEnd;
  const bool lower = timed.voiceEnd[kLower] == restEnd;
  if (upper && lower) return kBoth;
  return lower ? kLower : kUpper;
}

}  // namespace

EntryMask VoicePart(const KChord& column, const KColumnTime& timed, int voice) {
  // Rests that both voices take (a column of rests alone) are one rest of
  // each voice, the longest: both voices rest as long as it.
  int shared = -1;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (VoiceOfEntry(column, i, timed) == kBoth &&
        (shared < 0 || column.GetNoteLength(i) > column.GetNoteLength(shared)))
      shared = i;
  }
  std::set<int> rows;
  std::set<int> otherRows;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int owner = VoiceOfEntry(column, i, timed);
    if (owner < 0) continue;
    (owner == voice || (owner == kBoth && i == shared) ? rows : otherRows).insert(column.GetNote(i).position);
  }
  if (rows.empty()) return {};
  // A decoration belongs to the column: it goes with the notes of the upper
  // voice, else of the lower one (a rest beside notes takes none: the reader
  // would give the sign before it to the row of the rest, where a note of
  // the other voice may stand). A column of rests alone that both voices
  // take has no such note: its decoration goes with the voice of the rest
  // on its row, the upper voice's standing higher.
  bool notes[2] = {false, false};
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int owner = VoiceOfEntry(column, i, timed);
    if (owner >= 0 && owner != kBoth && IsNoteEntry(column.GetNote(i).code)) notes[owner] = true;
  }
  const bool decorated = voice == kUpper ? notes[kUpper] : notes[kLower] && !notes[kUpper];
  int topRest = INT_MAX;
  for (int i = 0; i < column.GetNoteCount() && shared >= 0 && !notes[kUpper] && !notes[kLower]; ++i) {
    if (RestTicks(column.GetNote(i).code) > 0) topRest = std::min(topRest, column.GetNote(i).position);
  }
  EntryMask mask(static_cast<std::size_t>(column.GetNoteCount()), false);
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    const int owner = VoiceOfEntry(column, i, timed);
    if (owner == kBoth && i != shared) continue;
    bool mine = owner == voice || owner == kBoth;
    if (owner < 0 && DecorationText(note.code) != nullptr && topRest != INT_MAX) {
      mine = (voice == kUpper) == (note.position <= topRest);
    } else if (owner < 0 && DecorationText(note.code) != nullptr) {
      mine = decorated;
    } else if (owner < 0) {
      mine = rows.count(note.position) != 0 || (voice == kUpper && otherRows.count(note.position) == 0);
    }
    mask[static_cast<std::size_t>(i)] = mine;
  }
  return mask;
}

bool HasUnequalNotes(const KChord& column, const EntryMask* mask) {
  if (IsGraceColumn(column)) return false;
  int first = 0;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if ((mask != nullptr && !(*mask)[static_cast<std::size_t>(i)]) || !IsNoteEntry(column.GetNote(i).code))
      continue;
    const int ticks = column.GetNoteLength(i);
    if (first == 0) first = ticks;
    if (ticks != first) return true;
  }
  return false;
}

bool HasUnisonOfVoices(const KChord& column) {
  const auto stemmed = [](int code) { return code < KChord::kWholeNote; };
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair a = column.GetNote(i);
    if (!IsNoteEntry(a.code)) continue;
    for (int j = i + 1; j < column.GetNoteCount(); ++j) {
      const NotePair b = column.GetNote(j);
      if (!IsNoteEntry(b.code) || b.position != a.position || (!stemmed(a.code) && !stemmed(b.code)))
        continue;
      if (!stemmed(a.code) || !stemmed(b.code) || a.code % 2 != b.code % 2) return true;
    }
  }
  return false;
}

bool HasUnisonOfLengths(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (!IsNoteEntry(column.GetNote(i).code)) continue;
    for (int j = i + 1; j < column.GetNoteCount(); ++j) {
      if (IsNoteEntry(column.GetNote(j).code) && column.GetNote(j).position == column.GetNote(i).position &&
          column.GetNoteLength(j) != column.GetNoteLength(i))
        return true;
    }
  }
  return false;
}

EntryMask LengthPart(const KChord& column, int voice, const EntryMask* within) {
  const int count = column.GetNoteCount();
  const auto taken = [within](int i) { return within == nullptr || (*within)[static_cast<std::size_t>(i)]; };
  int shortest = 0;
  for (int i = 0; i < count; ++i) {
    if (!taken(i) || !IsNoteEntry(column.GetNote(i).code)) continue;
    const int ticks = column.GetNoteLength(i);
    if (shortest == 0 || ticks < shortest) shortest = ticks;
  }
  EntryMask mask(static_cast<std::size_t>(count), false);
  std::set<int> rows;
  std::set<int> otherRows;
  for (int i = 0; i < count; ++i) {
    if (!taken(i)) continue;
    const NotePair note = column.GetNote(i);
    bool mine = false;
    if (IsNoteEntry(note.code)) {
      mine = (column.GetNoteLength(i) == shortest) == (voice == kUpper);
    } else if (RestTicks(note.code) > 0) {
      mine = voice == kUpper;
    } else {
      continue;
    }
    mask[static_cast<std::size_t>(i)] = mine;
    (mine ? rows : otherRows).insert(note.position);
  }
  if (rows.empty()) return {};
  for (int i = 0; i < count; ++i) {
    if (!taken(i)) continue;
    const NotePair note = column.GetNote(i);
    if (IsNoteEntry(note.code) || RestTicks(note.code) > 0) continue;
    // A row's accidental and dot go with its notes; a dot or accidental on a
    // row of no note serves both parts; decorations go above.
    if (DotEighths(note.code) > 0 || AccidentalText(note.code) != nullptr) {
      mask[static_cast<std::size_t>(i)] =
          rows.count(note.position) != 0 || otherRows.count(note.position) == 0;
    } else {
      mask[static_cast<std::size_t>(i)] = voice == kUpper;
    }
  }
  return mask;
}

namespace {

// Note entry i of the column sounds longer than written only by a dot of its
// row that a note of the other part (`other`) of its value there takes too.
bool DottedBesideAUnisonOf(const KChord& column, int i, const EntryMask& other) {
  const NotePair note = column.GetNote(i);
  const int ticks = column.GetNoteLength(i);
  if (ticks == WrittenNoteTicks(note.code)) return false;
  for (int j = 0; j < column.GetNoteCount(); ++j) {
    const NotePair unison = column.GetNote(j);
    if (j != i && other[static_cast<std::size_t>(j)] && IsNoteEntry(unison.code) &&
        unison.position == note.position && WrittenNoteTicks(unison.code) == WrittenNoteTicks(note.code) &&
        column.GetNoteLength(j) == ticks)
      return true;
  }
  return false;
}

}  // namespace

bool EvenButForARowDotOfTheOtherPart(const KChord& column, const EntryMask& part, const EntryMask& other) {
  if (part.empty() || other.empty() || !HoldsNotes(column, other) || HasUnequalNotes(column, &other)) return false;
  int length = 0;
  bool dotted = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (!part[static_cast<std::size_t>(i)] || !IsNoteEntry(column.GetNote(i).code)) continue;
    const bool shared = DottedBesideAUnisonOf(column, i, other);
    const int ticks = shared ? WrittenNoteTicks(column.GetNote(i).code) : column.GetNoteLength(i);
    dotted = dotted || shared;
    if (length != 0 && ticks != length) return false;
    length = ticks;
  }
  return dotted;
}

bool SharedRestOfOtherTuplet(const KColumnTime& timed, const EntryMask& part, int voice) {
  return voice >= 0 && !part.empty() && timed.kind == KColumnTime::Kind::kRest && timed.tupletVoice >= 0 &&
         timed.tupletVoice != voice && timed.restVoice < 0 && timed.barRest == 0 && timed.restUnscaled > 0 &&
         timed.restOtherTuplet == 0 && !timed.restOfOtherVoice && timed.rest != timed.restUnscaled;
}

int PartStep(const KChord& column, const EntryMask& part, const KColumnTime& timed, int voice) {
  if (SharedRestOfOtherTuplet(timed, part, voice)) return timed.rest;
  int step = 0;
  int rest = 0;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (!part[static_cast<std::size_t>(i)]) continue;
    const int code = column.GetNote(i).code;
    const int ticks = column.GetNoteLength(i);
    if (ticks <= 0) continue;
    if (IsNoteEntry(code)) step = step == 0 ? ticks : std::min(step, ticks);
    if (RestTicks(code) > 0) rest = std::max(rest, ticks);
  }
  const bool ofNotes = step > 0;
  if (step == 0) step = timed.barRest > 0 ? timed.barRest : rest;
  // (In a bar of one voice split by its notes' lengths, voice -1, a tuplet
  // of one voice scales the part that holds notes of that voice's stems.)
  bool tupletStems = false;
  for (int i = 0; i < column.GetNoteCount() && voice < 0 && timed.tupletVoice >= 0; ++i) {
    const int code = column.GetNote(i).code;
    tupletStems = tupletStems || (part[static_cast<std::size_t>(i)] && code >= 0 && code < KChord::kWholeNote &&
                                  (code % 2 == 0 ? 1 : 0) == timed.tupletVoice);
  }
  if (timed.tupletVoice >= 0 && timed.tupletVoice != voice && !tupletStems) {
    // A rest of this voice under tuplets of both voices of different
    // ratios, beside the other voice's notes or alone where this voice is
    // behind: the column's ratio is the other voice's, and the line's time
    // has scaled the rest by this voice's own tuplet ("(3:4:1z8C & (3a3..."
    // rests four thirds of a whole).
    const bool restAlone = voice >= 0 && rest > 0 && step == rest && timed.barRest == 0 && timed.rest > 0 &&
                           (timed.length[voice] == 0 || timed.TupletHoldsWholesAlone()) &&
                           (timed.length[1 - voice] > 0 || timed.restOfOtherVoice);
    if (restAlone) return timed.rest;
    // Notes of this voice under its own tuplet, beside the other voice's
    // notes under one of another ratio: its own ratio scales them.
    if (timed.otherNum != timed.otherDen && ofNotes)
      return static_cast<int>(std::max(1LL, 1LL * step * timed.otherNum / timed.otherDen));
    return step;
  }
  return static_cast<int>(std::max(1LL, 1LL * step * timed.tupletNum / timed.tupletDen));
}

namespace {

// When the bar's first column of notes or rests after `start` starts (the
// longest time where none does).
long long NextColumnStart(const std::vector<const KChord*>& columns, const KLineTime& time, int start) {
  long long next = std::numeric_limits<long long>::max();
  for (const KChord* column : columns) {
    const KColumnTime* at = time.At(column->GetPos());
    if (at != nullptr && at->start > start &&
        (at->kind == KColumnTime::Kind::kNotes || at->kind == KColumnTime::Kind::kRest))
      next = std::min<long long>(next, at->start);
  }
  return next;
}

}  // namespace

bool HoldsNotesOnlyOf(const KChord& column, const EntryMask& part) {
  for (int i = 0; i < column.GetNoteCount(); ++i)
    if (IsNoteEntry(column.GetNote(i).code) && !part[static_cast<std::size_t>(i)]) return false;
  return true;
}

long long TradeBy(const std::vector<const KChord*>& columns, const KLineTime& time, int start, bool tieAlone,
                  bool notesFollow) {
  if (!notesFollow) return std::numeric_limits<long long>::max();
  return tieAlone ? NextColumnStart(columns, time, start) : start;
}

bool LowerNotesNext(const std::vector<const KChord*>& columns, const KLineTime& time, int pos) {
  for (const KChord* column : columns) {
    const KColumnTime* timed = time.At(column->GetPos());
    if (column->GetPos() <= pos || timed == nullptr ||
        (timed->kind != KColumnTime::Kind::kNotes && timed->kind != KColumnTime::Kind::kRest))
      continue;
    if (timed->kind == KColumnTime::Kind::kRest) return false;
    bool down = false;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const int code = column->GetNote(i).code;
      if (code < 0 || code >= KChord::kWholeNote) continue;
      if (code % 2 == 0) return false;
      down = true;
    }
    return down;
  }
  return false;
}

bool LongerWholesHeldAbove(const std::vector<const KChord*>& columns, const KLineTime& time, int pos) {
  const KColumnTime* held = time.At(pos);
  if (held == nullptr || KLineTime::HoldingVoiceOf(*held) != kUpper) return false;
  // (Notes of the upper voice next go on from the shorter notes.) A rest
  // next is the other voice's, which goes on to its end: notes that start
  // before then go on from the longer notes.
  int ended = 0;
  for (const KChord* later : columns) {
    const KColumnTime* next = time.At(later->GetPos());
    if (later->GetPos() <= pos || next == nullptr ||
        (next->kind != KColumnTime::Kind::kNotes && next->kind != KColumnTime::Kind::kRest))
      continue;
    if (next->kind == KColumnTime::Kind::kNotes && (!next->wholesOnly || KLineTime::HoldingVoiceOf(*next) >= 0))
      return false;
    if (next->kind == KColumnTime::Kind::kRest) ended = next->start + next->rest;
    break;
  }
  // (When the notes of the bar's columns so far have ended.)
  for (const KChord* later : columns) {
    const KColumnTime* timed = time.At(later->GetPos());
    if (timed == nullptr || timed->kind != KColumnTime::Kind::kNotes) continue;
    for (int i = 0; later->GetPos() > pos && i < later->GetNoteCount(); ++i) {
      const int code = later->GetNote(i).code;
      if (IsNoteEntry(code) && code != KChord::kWholeNote && code != KChord::kBreve) return timed->start < ended;
    }
    for (int i = 0; i < later->GetNoteCount(); ++i) {
      if (IsNoteEntry(later->GetNote(i).code)) ended = std::max(ended, timed->start + timed->NoteTicks(*later, i));
    }
  }
  return false;
}

bool StartsWhileTheLowerVoiceSounds(const KChord& column, const KColumnTime& timed, const int clock[2],
                                    const EntryMask& lowerPart) {
  return timed.kind == KColumnTime::Kind::kNotes && clock[kLower] > timed.start && HoldsNotes(column, lowerPart);
}

bool WholesStartWhileTheUpperVoiceSounds(const KChord& column, const KColumnTime& timed, const int clock[2],
                                         const EntryMask parts[2]) {
  if (timed.kind != KColumnTime::Kind::kNotes || clock[kUpper] <= timed.start || !HoldsNotes(column, parts[kUpper]) ||
      !HoldsNotes(column, parts[kLower]))
    return false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (parts[kUpper][static_cast<std::size_t>(i)] && IsNoteEntry(code) && code != KChord::kWholeNote &&
        code != KChord::kBreve)
      return false;
  }
  return true;
}

bool WholesGoToTheLowerVoice(const KChord& column, const KColumnTime& timed, const int clock[2],
                             const EntryMask parts[2]) {
  if (!parts[kLower].empty() || clock[kLower] > timed.start) return false;
  if (StemDirection(column) == 0 && clock[kUpper] > timed.start) return true;
  return timed.wholesOnly && timed.rest == 0 && timed.tupletVoice == kLower && timed.tupletHoldsWhole;
}

void ColumnVoiceParts(const KChord& column, const KColumnTime& timed, const int clock[2], bool byLength,
                      const std::multiset<int>& columnStarts, EntryMask parts[2], bool lowerNotesNext) {
  if (!byLength && timed.kind == KColumnTime::Kind::kRest && clock[kUpper] != clock[kLower] &&
      std::max(clock[kUpper], clock[kLower]) > timed.start) {
    // A rest alone is the rest of the voice that is behind, while the
    // other one still sounds. (Where neither does, the one behind catches
    // up in rests that read back into the bar's columns, and the rest is
    // the voice's its row says, as where both are even.)
    const int behind = clock[kUpper] < clock[kLower] ? kUpper : kLower;
    parts[behind].assign(static_cast<std::size_t>(column.GetNoteCount()), true);
    // Read back, it joins a column of the other voice that starts with it,
    // whose notes would take its decoration: a sign on a rest sounds
    // nothing, and is left out there.
    if (columnStarts.count(timed.start) > 1) {
      for (int i = 0; i < column.GetNoteCount(); ++i) {
        if (DecorationText(column.GetNote(i).code) != nullptr)
          parts[behind][static_cast<std::size_t>(i)] = false;
      }
    }
  } else {
    for (const int voice : {kUpper, kLower})
      parts[voice] = byLength ? LengthPart(column, voice) : VoicePart(column, timed, voice);
    if (!byLength && WholesGoToTheLowerVoice(column, timed, clock, parts)) std::swap(parts[kUpper], parts[kLower]);
    // Whole notes and breves of different lengths alone in their column
    // (one pitch at two lengths, "d16 & d8") all fall to the upper voice,
    // where one chord would give them one length: the longer go to the
    // lower voice when it is silent by then. (Where the lower voice's
    // notes come next, after the shorter ones, the shorter go to the lower
    // voice and the longer to the upper one: "d16 & C8D4".)
    if (!byLength && timed.wholesOnly && parts[kLower].empty() && !parts[kUpper].empty() &&
        clock[kLower] <= timed.start && HasUnequalNotes(column, &parts[kUpper])) {
      const EntryMask all = parts[kUpper];
      const bool longerUp = lowerNotesNext && clock[kUpper] <= timed.start;
      parts[kUpper] = LengthPart(column, longerUp ? kLower : kUpper, &all);
      parts[kLower] = LengthPart(column, longerUp ? kUpper : kLower, &all);
    }
  }
}

}  // namespace abc_writer
