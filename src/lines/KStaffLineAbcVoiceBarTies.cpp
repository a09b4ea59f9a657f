// Which voice a column's ties go to in a bar of two voices, and the notes
// they hold or strike.
// (Methods of TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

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

void TwoVoiceBarWriter::ChooseTieVoice(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // A tie goes after the note it holds: in the voice that has a note on
  // the same row in the next column of notes (past the bar: the voice
  // that sounds longest).
  tieVoice = signsVoice;
  unisonTie = false;
  holdsNothing[kUpper] = false;
  holdsNothing[kLower] = false;
  if (pieces.ties.count(pos) == 0) return;
  TieHolds tie;
  FindNextNotes(column, timed, tie);
  FindHeldNotes(column, timed, tie);
  FindUnisonTie(column, timed, tie);
  TieIntoStruckNotes(column, timed, tie);
  const KChord* const next = tie.next;
  auto& holds = tie.holds;
  // On the line's last notes, the voice that sounds longest; of two as
  // long, the lower one: a last column of the lower voice that starts
  // with the upper voice's last notes reads back as one column with
  // them, and its tie stays with the lower voice.
  if (next == nullptr && holds[kUpper] && holds[kLower]) {
    holds[kUpper] = PartStep(*column, parts[kUpper], timed, byLength ? -1 : kUpper) >
                    PartStep(*column, parts[kLower], timed, byLength ? -1 : kLower);
    holds[kLower] = !holds[kUpper];
  }
  if (holds[kUpper] != holds[kLower]) tieVoice = holds[kUpper] ? kUpper : kLower;
  TieIntoRestsAsSlur(column, timed, tie);
  TieOnRestsAlone(column, timed);
}

// A tie on a column of rests alone holds nothing. Where another column
// starts with it, the rest reads back into that one, whose notes the tie
// would hold: the tie is left out.
void TwoVoiceBarWriter::TieOnRestsAlone(const KChord* column, const KColumnTime& timed) {
  if (timed.kind == KColumnTime::Kind::kRest && columnStarts.count(timed.start) > 1)
    pieces.ties.erase(column->GetPos());
}

// A tie on the bar's last notes holds nothing. Where the column's notes
// are all of one voice and the other voice's last notes, written just
// before, start with them, the two read back as one column, whose tie goes
// to the voice that sounds longest, of two as long to the lower one
// (ChooseTieVoice): the tie is written there now, after the other voice's
// notes, so that it reads back where it is written.
void TwoVoiceBarWriter::TieOnLastNotesAsReadBack(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  if (byLength || pieces.ties.count(pos) == 0 || timed.kind != KColumnTime::Kind::kNotes) return;
  if (parts[kUpper].empty() == parts[kLower].empty()) return;
  const int voice = parts[kUpper].empty() ? kLower : kUpper;
  const int other = voice == kUpper ? kLower : kUpper;
  if (tieVoice != voice || !HoldsNotesOnlyOf(*column, parts[voice])) return;
  for (const KChord* later : columns) {
    if (later->GetPos() > pos && time.At(later->GetPos())->kind == KColumnTime::Kind::kNotes) return;
  }
  // The other voice's text ends with notes that start with this column.
  const KChord* sibling = nullptr;
  for (const KChord* earlier : columns) {
    if (earlier->GetPos() >= pos) break;
    const KColumnTime& earlierTimed = *time.At(earlier->GetPos());
    if (earlierTimed.kind == KColumnTime::Kind::kNotes && earlierTimed.start == timed.start) sibling = earlier;
  }
  if (sibling == nullptr || voices[other].empty() || voices[other].size() != lastRestSign[other].end) return;
  // (Its notes all of that voice, which has sounded them to their end.)
  const int step = PartStep(*column, parts[voice], timed, voice);
  const int otherStep = PartStep(*sibling, EntryMask(static_cast<std::size_t>(sibling->GetNoteCount()), true),
                                 *time.At(sibling->GetPos()), other);
  if (otherStep <= 0 || clock[other] != timed.start + otherStep) return;
  // (The upper voice's notes above the lower one's: read back, the voices
  // keep their notes.)
  const auto rows = [](const KChord& notes) {
    std::pair<int, int> span{INT_MAX, INT_MIN};
    for (int i = 0; i < notes.GetNoteCount(); ++i) {
      if (!IsNoteEntry(notes.GetNote(i).code)) continue;
      span.first = std::min(span.first, notes.GetNote(i).position);
      span.second = std::max(span.second, notes.GetNote(i).position);
    }
    return span;
  };
  const auto upperRows = rows(voice == kUpper ? *column : *sibling);
  const auto lowerRows = rows(voice == kUpper ? *sibling : *column);
  if (upperRows.second >= lowerRows.first) return;
  const int upperStep = voice == kUpper ? step : otherStep;
  const int lowerStep = voice == kUpper ? otherStep : step;
  if ((upperStep > lowerStep ? kUpper : kLower) == voice) return;
  Flush(pieces.ties, pos, voices[other]);
}

// The bar's next column of notes, and its notes of each voice.
void TwoVoiceBarWriter::FindNextNotes(const KChord* column, const KColumnTime& timed, TieHolds& tie) {
  const int pos = column->GetPos();
  const KChord*& next = tie.next;
  auto& nextParts = tie.nextParts;
  for (const KChord* later : columns) {
    if (later->GetPos() > pos && time.At(later->GetPos())->kind == KColumnTime::Kind::kNotes) {
      next = later;
      break;
    }
  }
  if (next != nullptr) {
    const KColumnTime& nextTimed = *time.At(next->GetPos());
    for (const int voice : {kUpper, kLower})
      nextParts[voice] = byLength ? LengthPart(*next, voice) : VoicePart(*next, nextTimed, voice);
    // (Whole notes alone there go to the lower voice as they do when
    // that column is written, by the voices' time after this column.)
    int after[2] = {clock[kUpper], clock[kLower]};
    for (const int voice : {kUpper, kLower}) {
      if (!parts[voice].empty())
        after[voice] = std::max(after[voice], timed.start + PartStep(*column, parts[voice], timed, voice));
    }
    if (!byLength && WholesGoToTheLowerVoice(*next, nextTimed, after, nextParts))
      std::swap(nextParts[kUpper], nextParts[kLower]);
    if (!byLength && after[kUpper] <= nextTimed.start && after[kLower] <= nextTimed.start)
      TieOnIntoTheLowerVoice(*next, columns, pieces, nextParts);
  }
}

// Which voices' notes of the column hold a pitch on into the next column's
// notes, and into their own voice's notes there.
void TwoVoiceBarWriter::FindHeldNotes(const KChord* column, const KColumnTime& timed, TieHolds& tie) {
  const int pos = column->GetPos();
  const KChord* const next = tie.next;
  const auto& nextParts = tie.nextParts;
  auto& holds = tie.holds;
  auto& holdsInVoice = tie.holdsInVoice;
  auto& heldInVoice = tie.heldInVoice;
  // Of a unison whose one voice's note ends before the next column (not
  // struck again then) while the other's sounds up to it, the short note
  // holds nothing into its own next note: the tie is the other voice's
  // note's, "B & B8-B8".
  bool reachesNext[2] = {true, true};
  for (const int voice : {kUpper, kLower}) {
    if (next == nullptr || parts[voice].empty()) continue;
    const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
    reachesNext[voice] =
        end >= time.At(next->GetPos())->start || StruckAgainAt(line, *column, parts[voice], time, end);
  }
  std::set<int> sounded[2];
  for (const int voice : {kUpper, kLower}) {
    for (int i = 0; i < column->GetNoteCount() && !parts[voice].empty(); ++i) {
      if (parts[voice][static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code))
        sounded[voice].insert(line.GetPitchAtRow(column->GetNote(i).position, pos));
    }
  }
  const auto heldLongerByOther = [&](int voice, int pitch) {
    const int other = voice == kUpper ? kLower : kUpper;
    return !reachesNext[voice] && reachesNext[other] && sounded[other].contains(pitch);
  };
  for (const int voice : {kUpper, kLower}) {
    if (parts[voice].empty()) continue;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      if (!parts[voice][static_cast<std::size_t>(i)] || !IsNoteEntry(column->GetNote(i).code)) continue;
      if (next == nullptr) {
        holds[voice] = true;
        continue;
      }
      for (int j = 0; j < next->GetNoteCount(); ++j) {
        const NotePair there = next->GetNote(j);
        // (By pitch: "^B-c" holds the note on as "c-c" does.)
        if (!IsNoteEntry(there.code) || line.GetPitchAtRow(there.position, next->GetPos()) !=
                                            line.GetPitchAtRow(column->GetNote(i).position, pos))
          continue;
        holds[voice] = true;
        if (!heldLongerByOther(voice, line.GetPitchAtRow(there.position, next->GetPos())) &&
            !nextParts[voice].empty() && nextParts[voice][static_cast<std::size_t>(j)]) {
          holdsInVoice[voice] = true;
          heldInVoice[voice].insert(line.GetPitchAtRow(there.position, next->GetPos()));
        }
      }
    }
  }
  // (So does a link of a chain of tied breves that sounds on past the next
  // column: HoldChainLinksInTheirVoice.)
  HoldChainLinksInTheirVoice(column, timed, tie);
  // A voice's note that ends before the next column starts (struck again
  // by none when it ends) holds nothing into its own voice's note there, a
  // rest standing between them, where the other voice's note that sounds
  // up to that column holds its pitch on into it.
  for (const int voice : {kUpper, kLower}) {
    const int other = voice == kUpper ? kLower : kUpper;
    if (holdsInVoice[voice] && !reachesNext[voice] && holds[other] && !parts[other].empty() && reachesNext[other]) {
      holdsInVoice[voice] = false;
      heldInVoice[voice].clear();
    }
  }
  if (holdsInVoice[kUpper] != holdsInVoice[kLower]) {
    holds[kUpper] = holdsInVoice[kUpper];
    holds[kLower] = holdsInVoice[kLower];
  }
  // Each voice has a note of a pitch the other voice's next notes
  // sound, neither in its own voice, or each of a pitch its own next
  // notes sound: the tie goes with the voice whose note sounds up to
  // them (the other's ends before, and holds nothing: its tie sign would
  // tie it into the rest after it, "B2 z2 B2 & B,4-B,").
  if (next != nullptr && holds[kUpper] && holds[kLower] && holdsInVoice[kUpper] == holdsInVoice[kLower]) {
    const int nextStart = time.At(next->GetPos())->start;
    bool reaches[2] = {false, false};
    for (const int voice : {kUpper, kLower}) {
      const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
      reaches[voice] = end >= nextStart || StruckAgainAt(line, *column, parts[voice], time, end);
    }
    if (reaches[kUpper] != reaches[kLower]) {
      holds[kUpper] = reaches[kUpper];
      holds[kLower] = reaches[kLower];
    }
  }
}

void TwoVoiceBarWriter::FindUnisonTie(const KChord* column, const KColumnTime& timed, TieHolds& tie) {
  const KChord* const next = tie.next;
  auto& heldInVoice = tie.heldInVoice;
  // One tie over a unison of the two voices, each holding the pitch on
  // into its own next note: a tie sign holds its own voice's notes only,
  // so both voices write it.
  // (A voice whose notes end before the next column, rests following
  // them, holds nothing into its own next note: its tie sign would end
  // at the rest.)
  for (const int voice : {kUpper, kLower}) {
    if (next == nullptr || parts[voice].empty()) continue;
    const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
    if (end < time.At(next->GetPos())->start) heldInVoice[voice].clear();
  }
  for (const int voice : {kUpper, kLower})
    holdsNothing[voice] = next != nullptr && !parts[voice].empty() && heldInVoice[voice].empty();
  for (const int pitch : heldInVoice[kUpper]) unisonTie = unisonTie || heldInVoice[kLower].contains(pitch);
  // So do notes of both voices that each hold on into their own
  // voice's next note.
  unisonTie = unisonTie || (!heldInVoice[kUpper].empty() && !heldInVoice[kLower].empty());
}

void TwoVoiceBarWriter::TieIntoStruckNotes(const KChord* column, const KColumnTime& timed, TieHolds& tie) {
  const int pos = column->GetPos();
  const KChord* const next = tie.next;
  auto& holds = tie.holds;
  const auto& holdsInVoice = tie.holdsInVoice;
  // A tie into the other voice's note, struck while the tied note still
  // sounds, has no ABC form: the tie is left out, and that note is
  // struck again.
  // (A note of its pitch struck when it ends, later on, is one it
  // holds. Where that note is a further overlay's, past a next column
  // struck while the notes of its pitches sound, and no voice's note has
  // its pitch, the tie stays where the next column's notes put it: read
  // back, its arc ends there.)
  const bool tiedInAVoice =
      pieces.tiedPitches.contains(pos) &&
      (!pieces.tiedPastStruckNotes.contains(pos) || HoldsATiedPitch(line, *column, parts[kUpper], pieces) ||
       HoldsATiedPitch(line, *column, parts[kLower], pieces));
  if (next != nullptr && !holdsInVoice[kUpper] && !holdsInVoice[kLower] && !tiedInAVoice) {
    const int nextStart = time.At(next->GetPos())->start;
    bool overlaps = false;
    for (const int voice : {kUpper, kLower}) {
      if (!holds[voice]) continue;
      const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
      overlaps = overlaps || (end > nextStart && !StruckAgainAt(line, *column, parts[voice], time, end));
    }
    // (So where it holds only a longer note of a further overlay so.)
    for (int i = 0; i < column->GetNoteCount() && !holds[kUpper] && !holds[kLower]; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (!IsNoteEntry(column->GetNote(i).code) || (!parts[kUpper].empty() && parts[kUpper][k]) ||
          (!parts[kLower].empty() && parts[kLower][k]))
        continue;
      EntryMask one(static_cast<std::size_t>(column->GetNoteCount()), false);
      one[k] = true;
      const long long end =
          timed.start + 1LL * timed.NoteTicks(*column, i);
      overlaps =
          overlaps || (end > nextStart && end <= INT_MAX && SoundsAPitchOf(line, *column, one, *next) &&
                       !StruckAgainAt(line, *column, one, time, static_cast<int>(end)));
    }
    // (So where a note of the column, of whichever voice, sounds on
    // when the next column strikes its pitch and none of its pitch
    // there ends when that column starts: a note whose voice ends
    // before the next column, "f- & B/2 & B3 | B", holds nothing.)
    if (!overlaps) {
      bool whenItEnds = false;
      bool whileItSounds = false;
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        if (!IsNoteEntry(column->GetNote(i).code)) continue;
        EntryMask one(static_cast<std::size_t>(column->GetNoteCount()), false);
        one[static_cast<std::size_t>(i)] = true;
        const long long end =
            timed.start + 1LL * timed.NoteTicks(*column, i);
        if (end > INT_MAX) continue;
        if (StruckAgainAt(line, *column, one, time, static_cast<int>(end))) {
          whenItEnds = true;
        } else if (end > nextStart && SoundsAPitchOf(line, *column, one, *next)) {
          whileItSounds = true;
        }
      }
      overlaps = whileItSounds && !whenItEnds;
    }
    if (overlaps) pieces.ties.erase(pos);
    // One whose note ends before the next note of its pitch starts
    // holds nothing (an arc between different pitches, "C2-B & B"): it
    // stays with the upper voice's note, whose next note the reader
    // ends it at, where the next column holds one.
    bool held = overlaps;
    for (const int voice : {kUpper, kLower}) {
      if (!holds[voice]) continue;
      const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
      held = held || end >= nextStart || StruckAgainAt(line, *column, parts[voice], time, end);
    }
    const EntryMask nextUpper =
        byLength ? LengthPart(*next, kUpper) : VoicePart(*next, *time.At(next->GetPos()), kUpper);
    const bool upperNotes[2] = {HoldsNotes(*column, parts[kUpper]), HoldsNotes(*next, nextUpper)};
    if (!held && upperNotes[0] && upperNotes[1]) {
      holds[kUpper] = true;
      holds[kLower] = false;
    }
    // (Where the next column holds the lower voice's notes alone, it
    // stays with the lower voice's note: the upper voice's tie sign
    // would end at no note, "B & D4-B".)
    const EntryMask nextLower =
        byLength ? LengthPart(*next, kLower) : VoicePart(*next, *time.At(next->GetPos()), kLower);
    const bool lowerNotes[2] = {HoldsNotes(*column, parts[kLower]), HoldsNotes(*next, nextLower)};
    if (!held && !upperNotes[1] && lowerNotes[0] && lowerNotes[1]) {
      holds[kUpper] = false;
      holds[kLower] = true;
    }
  }
}

void TwoVoiceBarWriter::TieIntoRestsAsSlur(const KChord* column, const KColumnTime& timed,
                                           const TieHolds& tie) {
  const int pos = column->GetPos();
  const KChord* const next = tie.next;
  // A tie whose voice goes on at the next column after rests, the
  // column's notes all having ended (none held into a note struck when
  // it ends): a tie sign there would tie the note into a rest, which
  // reads back as the slur over the note alone that playback makes of
  // it. It is written as that slur. (The other voice's notes may sound
  // up to the next column, where none of their pitches is struck: the
  // tie holds none of them either. So where the voice has no notes at
  // the next column: it goes on in rests, or not at all.)
  if (next != nullptr && !joinsUpper && pieces.ties.count(pos) == 1 && pieces.tiedPitches.count(pos) == 0 &&
      !parts[tieVoice].empty()) {
    const int nextStart = time.At(next->GetPos())->start;
    bool ended = true;
    for (const int voice : {kUpper, kLower}) {
      if (parts[voice].empty()) continue;
      const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
      ended = ended && !StruckAgainAt(line, *column, parts[voice], time, end) &&
              (end < nextStart || (voice != tieVoice && !SoundsAPitchOf(line, *column, parts[voice], *next)));
    }
    // (Nor is any note of the column, of a further overlay too, held
    // into one struck when it ends.)
    // (A further overlay's note that sounds on into a note of its pitch
    // does not keep it a tie where the tie's voice ends before the next
    // column and no notes start when it ends: read back, the tie sign's
    // arc ends at the rest after it, which makes it that slur.)
    const int tieEnd = timed.start + PartStep(*column, parts[tieVoice], timed, byLength ? -1 : tieVoice);
    bool restAfterTie = tieEnd < nextStart;
    for (const KChord* later : columns) {
      const KColumnTime& laterTimed = *time.At(later->GetPos());
      if (later->GetPos() > pos && laterTimed.kind == KColumnTime::Kind::kNotes && laterTimed.start == tieEnd)
        restAfterTie = false;
    }
    for (int i = 0; i < column->GetNoteCount() && ended; ++i) {
      if (!IsNoteEntry(column->GetNote(i).code)) continue;
      const auto k = static_cast<std::size_t>(i);
      const bool further =
          (parts[kUpper].empty() || !parts[kUpper][k]) && (parts[kLower].empty() || !parts[kLower][k]);
      EntryMask one(static_cast<std::size_t>(column->GetNoteCount()), false);
      one[k] = true;
      const long long end =
          timed.start + 1LL * timed.NoteTicks(*column, i);
      ended = end <= INT_MAX && !StruckAgainAt(line, *column, one, time, static_cast<int>(end)) &&
              (end <= nextStart || (further && restAfterTie) || !SoundsAPitchOf(line, *column, one, *next));
    }
    if (ended) {
      pieces.ties.erase(pos);
      pieces.before.emplace(pos, "(");
      pieces.after.emplace(pos, ")");
    }
  }
}

void TwoVoiceBarWriter::ChooseTiedPitchesVoice(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // A tie to a later note of its pitch, past the other voice's notes,
  // goes with the voice of the note it holds: one of that pitch struck
  // when it ends (where a voice's note of the pitch ends earlier, the
  // other's that is held), else one of that pitch.
  if (const auto tied = pieces.tiedPitches.find(pos); tied != pieces.tiedPitches.end()) {
    // (Of a link of a chain of tied breves, the breve's voice, whose note
    // ends when the notes the tie holds on into start: see ChainLinkEnd.)
    const long long linkEnd = ChainLinkEnd(column, timed, tied->second);
    for (const bool whenItEnds : {true, false}) {
      int holder = -1;
      for (const int voice : {kUpper, kLower}) {
        if (parts[voice].empty()) continue;
        bool holds = false;
        for (int i = 0; i < column->GetNoteCount() && !holds; ++i) {
          const NotePair note = column->GetNote(i);
          if (!parts[voice][static_cast<std::size_t>(i)] || WrittenNoteTicks(note.code) <= 0) continue;
          const int pitch = line.GetPitchAtRow(note.position, pos);
          holds = std::find(tied->second.begin(), tied->second.end(), pitch) != tied->second.end();
          if (holds && whenItEnds) {
            EntryMask one(static_cast<std::size_t>(column->GetNoteCount()), false);
            one[static_cast<std::size_t>(i)] = true;
            const long long end =
                timed.start + 1LL * column->GetNoteLength(i) * timed.tupletNum / std::max(1, timed.tupletDen);
            holds = end <= INT_MAX && StruckAgainAt(line, *column, one, time, static_cast<int>(end)) &&
                    (linkEnd < 0 || end == linkEnd);
          }
        }
        if (holds) {
          holder = voice;
          break;
        }
      }
      if (holder >= 0) {
        tieVoice = holder;
        break;
      }
    }
  }
}

void TwoVoiceBarWriter::CatchUpTheLowerVoice(const KChord* column, const KColumnTime& timed) {
  // A rest alone after the lower voice's longer notes have ended: that
  // voice catches up to it in rests and writes it too, as a bar of two
  // voices writes a rest both voices take. So it catches up to the bar's
  // last notes where they are whole notes or breves alone, and to
  // earlier ones once it has taken longer notes.
  const bool lastWholes =
      (column == lastNotes || lowerTookNotes) && timed.wholesOnly && parts[kLower].empty();
  if (catchUp && clock[kLower] <= timed.start && (timed.kind == KColumnTime::Kind::kRest || lastWholes)) {
    bool ok = true;
    for (const int rest : CatchUpRests(clock[kLower], timed.start, onsets, restStarts, ok))
      voices[kLower] += "z" + LengthText(rest, unit);
    clock[kLower] = timed.start;
    if (timed.kind == KColumnTime::Kind::kRest) {
      parts[kLower].assign(static_cast<std::size_t>(column->GetNoteCount()), false);
      for (int i = 0; i < column->GetNoteCount(); ++i)
        parts[kLower][static_cast<std::size_t>(i)] = RestTicks(column->GetNote(i).code) > 0;
    }
  } else if (!byLength && timed.wholesOnly && parts[kLower].empty() && !parts[kUpper].empty() &&
             !voices[kLower].empty() && clock[kLower] < timed.start && clock[kUpper] <= timed.start &&
             !ties.heldInto.contains(timed.start) &&
             (timed.twoVoices || WritesRests(items[kLower]) || WritesRests(items[kUpper]))) {
    // So does the lower voice of a bar of two voices that has ended
    // before whole notes or breves alone of the upper voice, where that
    // voice has ended too (and no tie holds a note on into them): the
    // reader brings it up to them in rests. (Not in a bar whose voices
    // keep one time, where neither voice has written a rest so far: read
    // back, the lower voice's notes beside the upper voice's keep that
    // time, and rests beside them would make the voices two.)
    // (Where rests of the program's values do not fill the time, as beside
    // notes the upper voice's tuplet scales, a tuplet rest ends them.)
    bool ok = true;
    const std::vector<int> rests = CatchUpRests(clock[kLower], timed.start, onsets, restStarts, ok);
    // (Nor rests that start with a rest alone of the bar's but last
    // otherwise: read back, the two would share a column as long as the
    // shorter one. Written as any rests that fill a voice's silence, a rest
    // that starts with one of the bar's is as long as it.)
    if (!ok || std::any_of(rests.begin(), rests.end(), [](int rest) { return rest < kShortestRest; })) {
      WriteRestsText(kLower, clock[kLower], timed.start);
    } else {
      for (int at = clock[kLower]; const int rest : rests) {
        voices[kLower] += "z" + LengthText(rest, unit);
        AddItem(items[kLower], at, VoiceItem::kRests);
        at += rest;
      }
    }
    clock[kLower] = timed.start;
  }
}

void TwoVoiceBarWriter::ShareTies(const KChord* column) {
  const int pos = column->GetPos();
  // Two ties from the column, with notes in both voices: one holds a note
  // of each voice (a tie sign holds the notes of its own voice only).
  // (Not a voice whose notes it holds into none of its next notes: its
  // sign would tie a note into a rest or another pitch, which ties
  // nothing and reads back as no tie at all; nor one whose notes sound
  // none of the pitches a tie past the other voice's notes holds: read
  // back, the column has one tie, written in one voice.)
  shareTie = -1;
  sharedTie.clear();
  if (const int other = tieVoice == kUpper ? kLower : kUpper;
      pieces.ties.count(pos) >= 2 && voiceNotes[other]) {
    if (!holdsNothing[other] || HoldsATiedPitch(line, *column, parts[other], pieces)) shareTie = other;
    const auto sign = pieces.ties.find(pos);
    sharedTie = sign->second;
    pieces.ties.erase(sign);
  } else if (pieces.ties.count(pos) == 1 && unisonTie && voiceNotes[other]) {
    shareTie = other;
    sharedTie = pieces.ties.find(pos)->second;
  }
}

}  // namespace abc_writer
