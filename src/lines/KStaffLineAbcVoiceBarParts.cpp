// Which voice takes a column's notes in a bar of two voices: fields and grace
// notes taken first, parts moved for ties and held notes, further overlays.
// (Methods of TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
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

// The column's inline fields, and its grace notes: false where the column
// writes nothing more (grace notes alone, or no notes or rests).
bool TwoVoiceBarWriter::TakeFieldsAndGraces(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // (The first column's tempo mark is written before the bar.)
  // (Only a line that says it has key changes reads them, as the bars of
  // one voice are written.)
  const bool keyChange = column->IsKeySignatureColumn();
  if (column != columns.front() && (!keyChange || line.TestFlags(KStaffLine::kFlagKeyChanges))) {
    const std::string field = InlineField(*column, attachments);
    if (keyChange && !field.empty()) keyFieldAt[field] = pos;
    fields += field;
  }
  if (timed.kind == KColumnTime::Kind::kGrace) {
    std::map<int, int> graceAccidentals;
    if (!keyChanges.empty())
      graceAccidentals = GraceAccidentalsOverKeyChange(line, *column, barKeys, accidentals.barAccidentals);
    accidentals.graceAddedAccidentals.insert(graceAccidentals.begin(), graceAccidentals.end());
    // (A grace note's accidental acts on the notes of its row after it in
    // the staff, of either voice, which each voice then writes.)
    KeepWrittenAccidentals(column);
    graces += NoteColumnText(*column, unit, rowOffset, true, 0, nullptr, &graceAccidentals).notes;
    return false;
  }
  if (timed.kind != KColumnTime::Kind::kNotes && timed.kind != KColumnTime::Kind::kRest) return false;
  // Grace notes in the column of the notes they lead to end the run of
  // grace notes before them. Over a key change of the bar they carry the
  // accidentals a column of grace notes there would (read back, they are
  // such a column).
  if (timed.kind == KColumnTime::Kind::kNotes) {
    std::map<int, int> graceAccidentals;
    if (!keyChanges.empty() && KLineTime::HoldsOwnGraces(*column)) {
      graceAccidentals = GraceAccidentalsOverKeyChange(line, *column, barKeys, accidentals.barAccidentals);
      std::erase_if(graceAccidentals, [column](const auto& added) {
        for (int i = 0; i < column->GetNoteCount(); ++i) {
          const NotePair note = column->GetNote(i);
          if (note.position == added.first && KLineTime::IsGraceCode(note.code)) return false;
        }
        return true;
      });
      accidentals.graceAddedAccidentals.insert(graceAccidentals.begin(), graceAccidentals.end());
    }
    graces += OwnGraceText(*column, unit, rowOffset, &graceAccidentals);
  }
  return true;
}

// The voices trade their parts of the column where a tie written holds on
// into the other voice's notes alone.
void TwoVoiceBarWriter::SwapPartsForHeldTies(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // Whole notes or breves alone that a tie of the lower voice holds on
  // into, where neither voice sounds any more, are the lower voice's: ABC
  // ties a note only to the next note of its own voice.
  // (So are any notes alone of a bar split by its notes' lengths.) A rest
  // of the lower voice beside them goes to the upper one when it is as
  // long as they are (a shorter one keeps the lower voice's time) and the
  // tie comes from the notes just before them (a tie with notes between
  // ends on one of those).
  const auto restAsLong = [&] {
    if (parts[kLower].empty()) return true;
    const auto from = ties.heldFrom.find(timed.start);
    if (parts[kUpper].empty() || HoldsNotes(*column, parts[kLower]) || from == ties.heldFrom.end())
      return false;
    const std::set<int> onsets = StartsOf(columns, time, KColumnTime::Kind::kNotes);
    return onsets.upper_bound(from->second) == onsets.lower_bound(timed.start) &&
           PartStep(*column, parts[kLower], timed, byLength ? -1 : kUpper) ==
               PartStep(*column, parts[kUpper], timed, byLength ? -1 : kLower);
  };
  if (const auto held = ties.heldInto.find(timed.start);
      held != ties.heldInto.end() && held->second == kLower && restAsLong() &&
      (StemDirection(*column) == 0 || byLength) && timed.kind == KColumnTime::Kind::kNotes &&
      clock[kLower] <= timed.start && clock[kUpper] <= timed.start)
    std::swap(parts[kUpper], parts[kLower]);
  // Notes alone of the lower voice that a tie of the upper voice holds
  // on into, where the upper voice is silent, are the upper voice's: ABC
  // ties a note only to the next note of its own voice. (Not notes of
  // none of the tie's pitches, where another column that starts with this
  // one holds them: the tie goes on into that column; nor notes of its
  // pitches where such a column holds the upper voice's own.)
  const auto holdsHeldPitch = [&](int voice, const KChord& at) {
    const auto pitches = ties.heldPitches[voice].find(timed.start);
    return pitches != ties.heldPitches[voice].end() && HoldsAPitchOf(line, at, nullptr, pitches->second);
  };
  if (const auto held = ties.heldInto.find(timed.start);
      !byLength && held != ties.heldInto.end() && held->second == kUpper && parts[kUpper].empty() &&
      !parts[kLower].empty() && timed.kind == KColumnTime::Kind::kNotes && clock[kUpper] <= timed.start &&
      (columnStarts.count(timed.start) == 1 ||
       (holdsHeldPitch(kUpper, *column) &&
        !UpperVoiceHoldsAPitchBeside(line, columns, time, pos, timed.start, ties.heldPitches[kUpper][timed.start]))))
    std::swap(parts[kUpper], parts[kLower]);
  // Notes alone of one voice, of none of the pitches a tie of that voice
  // holds on into, where a later column that starts with this one holds
  // them and the other voice is silent, are the other voice's: the tie's
  // voice is kept for the notes the tie holds, which go with it there
  // (ABC ties a note only to the next note of its own voice).
  // (Only where no later notes start before the bar's notes that start
  // now have ended, nor notes of the tie's voice's stems before the notes
  // the tie holds have: each voice's time there would go otherwise. Notes
  // go down to the lower voice only with no signs before or after them:
  // read back, a column's signs go with the upper voice's notes.)
  const auto laterHoldsHeldPitch = [&](int tied) {
    const long long ends = timed.start + PartStep(*column, parts[tied], timed, tied);
    long long heldEnds = ends;
    bool holds = false;
    for (const KChord* later : columns) {
      const KColumnTime* at = time.At(later->GetPos());
      if (later->GetPos() <= pos || at == nullptr || at->start != timed.start) continue;
      if (at->kind != KColumnTime::Kind::kNotes || !holdsHeldPitch(tied, *later)) continue;
      holds = true;
      const EntryMask all(static_cast<std::size_t>(later->GetNoteCount()), true);
      heldEnds = std::max(heldEnds, at->start + static_cast<long long>(PartStep(*later, all, *at, tied)));
    }
    if (NotesOfVoiceStartBefore(columns, time, pos, heldEnds, tied)) return false;
    return holds && std::none_of(columns.begin(), columns.end(), [&](const KChord* later) {
             const KColumnTime* at = time.At(later->GetPos());
             if (at == nullptr || later->GetPos() <= pos) return false;
             if (at->start > timed.start && at->start < ends &&
                 (at->kind == KColumnTime::Kind::kNotes || at->kind == KColumnTime::Kind::kRest))
               return true;
             // (Nor where a later note of the tie's pitch ties on into no
             // note struck when it ends: the voices that hold the pitch
             // then are no longer those the tie's arcs were drawn in.)
             const EntryMask all(static_cast<std::size_t>(later->GetNoteCount()), true);
             return at->kind == KColumnTime::Kind::kNotes && pieces.ties.count(later->GetPos()) != 0 &&
                    holdsHeldPitch(tied, *later) && !StruckAgainAt(line, *later, all, time, at->end);
           });
  };
  if (const auto held = ties.heldInto.find(timed.start);
      !byLength && held != ties.heldInto.end() && parts[held->second == kUpper ? kLower : kUpper].empty() &&
      HoldsNotes(*column, parts[held->second]) && timed.kind == KColumnTime::Kind::kNotes &&
      clock[kUpper] <= timed.start && clock[kLower] <= timed.start &&
      !holdsHeldPitch(held->second, *column) && (held->second == kLower || !SignsAt(pieces, pos)) &&
      laterHoldsHeldPitch(held->second)) {
    std::swap(parts[kUpper], parts[kLower]);
    ties.gaveWayToTie.insert(timed.start);
  }
  // In a bar split by its notes' lengths, the longer notes of the bar's
  // last column that a tie of the upper voice holds on into, beside its
  // shorter notes of other pitches, are the upper voice's: ABC ties a note
  // only to the next note of its own voice ("d8B16-B16 & B24d8"). (Only
  // the last column: the shorter notes set the time of the column after,
  // which the upper voice would write.)
  const auto lastTakingTime = [&] {
    return std::none_of(columns.begin(), columns.end(), [&](const KChord* later) {
      const KColumnTime* at = time.At(later->GetPos());
      return later->GetPos() > pos && at != nullptr &&
             (at->kind == KColumnTime::Kind::kNotes || at->kind == KColumnTime::Kind::kRest);
    });
  };
  if (const auto held = ties.heldInto.find(timed.start);
      byLength && held != ties.heldInto.end() && held->second == kUpper && timed.kind == KColumnTime::Kind::kNotes &&
      clock[kUpper] <= timed.start && clock[kLower] <= timed.start && HoldsNotes(*column, parts[kUpper]) &&
      HoldsNotes(*column, parts[kLower]) && !SignsAt(pieces, pos) && lastTakingTime()) {
    const auto pitches = ties.heldPitches[kUpper].find(timed.start);
    if (pitches != ties.heldPitches[kUpper].end() && !HoldsAPitchOf(line, *column, &parts[kUpper], pitches->second) &&
        HoldsAPitchOf(line, *column, &parts[kLower], pitches->second))
      std::swap(parts[kUpper], parts[kLower]);
  }
}

// Moves notes of the column between the voices' parts for the ties that
// hold on into them or from them.
void TwoVoiceBarWriter::MovePartsForTies(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // So are those that tie on into a note of the lower voice (through
  // further whole notes or breves alone), where both voices are silent:
  // in the upper voice their tie would end in the other voice. (Not those
  // a tie of the upper voice holds on into: the upper voice keeps them,
  // and the note they tie on into joins it as a note held into it does.)
  if (!byLength && timed.kind == KColumnTime::Kind::kNotes && clock[kLower] <= timed.start &&
      clock[kUpper] <= timed.start) {
    std::set<int> heldInUpper;
    if (const auto held = ties.heldPitches[kUpper].find(timed.start);
        held != ties.heldPitches[kUpper].end()) {
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        const NotePair note = column->GetNote(i);
        if (IsNoteEntry(note.code) && held->second.contains(line.GetPitchAtRow(note.position, pos)))
          heldInUpper.insert(note.position);
      }
    }
    // (A rest beside them that both voices could take is the upper voice's
    // where the notes just before have stems up: that voice rests while
    // the lower one holds the tied notes.)
    const KChord* before = nullptr;
    for (const KChord* earlier : columns) {
      if (earlier->GetPos() >= pos) break;
      if (time.At(earlier->GetPos())->kind == KColumnTime::Kind::kNotes) before = earlier;
    }
    const bool upperRests = before != nullptr && StemDirection(*before) > 0;
    TieOnIntoTheLowerVoice(*column, columns, pieces, parts, heldInUpper, upperRests);
  }
  // A tie of the lower voice into the upper voice's next note goes with
  // that voice's notes.
  if (!byLength && timed.kind == KColumnTime::Kind::kNotes && clock[kUpper] <= timed.start)
    TieOnIntoTheUpperVoice(line, *column, timed, columns, time, pieces, parts);
  // Notes of the other voice that a tie written holds on into go with
  // the tie's voice, where it is silent by then. (Where ties of both
  // voices end then, each voice holds its own; a column that opens a
  // slur keeps its voices, where the slur's signs were found; and so
  // does one that another column starts with, which may hold the tie's
  // voice's notes then. A text over the column goes with its notes. A
  // slur that ends there ends with the notes, in the tie's voice: the
  // reader, which may draw them with the other voice's stems, gives the
  // tie's voice the notes it holds into all the same, so they are written
  // there again.)
  const auto [signsFrom, signsTo] = pieces.before.equal_range(pos);
  const bool signsBefore =
      std::any_of(signsFrom, signsTo, [](const auto& sign) { return !IsTextSign(sign.second); });
  if (const auto held = ties.heldInto.find(timed.start);
      !byLength && held != ties.heldInto.end() && timed.kind == KColumnTime::Kind::kNotes &&
      (columnStarts.count(timed.start) == 1 || ties.gaveWayToTie.contains(timed.start)) && !signsBefore &&
      !ties.heldPitches[held->second == kUpper ? kLower : kUpper].contains(timed.start) &&
      clock[held->second] <= timed.start)
    HeldIntoTheTiesVoice(
        line, *column, timed, held->second, ties.heldPitches[held->second][timed.start],
        TradeBy(columns, time, timed.start, ties.heldAlone.contains(timed.start), NotesFollowAt(timed.start)),
        parts);
  // Where ties of both voices end then, each voice holds its own: parts
  // that took the other voice's held pitches only (the upper voice's tied
  // breve beside the lower voice's tied note, "B16-B16 & E16-E") trade
  // places, as a tie holds on only into its own voice's next note.
  if (const auto upperHeld = ties.heldPitches[kUpper].find(timed.start),
      lowerHeld = ties.heldPitches[kLower].find(timed.start);
      !byLength && upperHeld != ties.heldPitches[kUpper].end() && lowerHeld != ties.heldPitches[kLower].end() &&
      timed.kind == KColumnTime::Kind::kNotes && columnStarts.count(timed.start) == 1 &&
      clock[kUpper] <= timed.start && clock[kLower] <= timed.start && !parts[kUpper].empty() &&
      !parts[kLower].empty() && !HoldsAPitchOf(line, *column, &parts[kUpper], upperHeld->second) &&
      !HoldsAPitchOf(line, *column, &parts[kLower], lowerHeld->second) &&
      HoldsAPitchOf(line, *column, &parts[kUpper], lowerHeld->second) &&
      HoldsAPitchOf(line, *column, &parts[kLower], upperHeld->second))
    std::swap(parts[kUpper], parts[kLower]);
}

// Notes of one voice alone in a column that starts while that voice's notes
// before it still sound, where the other voice is silent by then and writes
// nothing here: written in their own voice they would start only when those
// notes end, so they go to the other voice. The voice took notes that the
// line's time does not give it there: the other voice's, which a tie of this
// voice holds on into ("g12-g3/8c6 & z12" for a c that starts with the tied
// g: "g12-g3/8 & z12c6"). (Not where the voice went on in a rest: the
// line's time may have its notes go on from the other voice's, as beside
// whole notes or breves of two lengths.)
void TwoVoiceBarWriter::GiveNotesToTheSilentVoice(const KChord* column, const KColumnTime& timed) {
  if (timed.kind != KColumnTime::Kind::kNotes) return;
  // (Under a tuplet the voices' signs are split as the parts were.)
  if (timed.tupletNum != timed.tupletDen || timed.otherNum != timed.otherDen) return;
  // Notes alone that the upper voice took, where that voice is behind and
  // the lower voice's notes end just when they start (and no other column
  // starts with them), and which the line's time does not give to the upper
  // voice: notes with stems down, or whole notes or breves alone that it
  // does not give to the upper voice as the voice behind, where the upper
  // voice's text ends at whole notes alone that the line's time counts in
  // both voices (the lower voice's text took them). The lower voice goes on
  // with them. In the upper voice they would follow a rest up to them,
  // which the reader puts beside the lower voice's notes ("A8B8 & C16-C16B4",
  // "B & BE8-EE12").
  const auto lowerVoicesNotes = [&] {
    if (!timed.wholesOnly) return StemDirection(*column) == -1;
    const std::vector<KColumnTime>& timedColumns = time.Columns();
    const std::size_t k = static_cast<std::size_t>(&timed - timedColumns.data());
    if (timed.rest > 0 || WholesVoiceBehind(timedColumns, k) == kUpper) return false;
    return UpperTextEndsAtWholesOfBoth(k);
  };
  // (The lower voice may have gone on to them in rests that the upper voice
  // left it: GiveSharedRestToTheVoiceThere.)
  const bool lowerWentOn = partHeldNotes[kLower] || (timed.wholesOnly && lowerRestsUpToWholes == timed.start);
  if (overlays.extraVoices.empty() && !parts[kUpper].empty() && parts[kLower].empty() &&
      HoldsNotes(*column, parts[kUpper]) && clock[kUpper] < timed.start && clock[kLower] == timed.start &&
      lowerWentOn && columnStarts.count(timed.start) == 1 && lowerVoicesNotes()) {
    std::swap(parts[kUpper], parts[kLower]);
    return;
  }
  if (byLength || timed.wholesOnly) return;
  for (const int voice : {kUpper, kLower}) {
    const int other = voice == kUpper ? kLower : kUpper;
    if (clock[voice] <= timed.start || clock[other] > timed.start || !partHeldNotes[voice]) continue;
    if (!parts[other].empty() || !HoldsNotes(*column, parts[voice])) continue;
    std::swap(parts[voice], parts[other]);
    return;
  }
}

void TwoVoiceBarWriter::GiveSharedRestToTheVoiceThere(const KChord* column, const KColumnTime& timed) {
  // A rest alone that both voices take, where one voice is behind and no
  // rests that start with the bar's columns bring it up to the rest: a
  // rest of its own there would stand alone in a column of its own, which
  // starts only when the other voice is silent. The voice that is there
  // takes the rest alone. (So it does where those rests would join a
  // column with a dot, which may lengthen them, and no others that start
  // with the columns take no dot.) So does the lower voice where whole
  // notes or breves alone that it goes on with follow the rest
  // (LowerVoiceRestsUpToItsWholes).
  if (!byLength && timed.kind == KColumnTime::Kind::kRest && !parts[kUpper].empty() &&
      !parts[kLower].empty()) {
    const auto giveUp = [&](const int voice, const int other) {
      // (With the decorations it took: they stand at the rest.)
      for (std::size_t i = 0; i < parts[voice].size() && i < parts[other].size(); ++i) {
        if (parts[voice][i] && DecorationText(column->GetNote(static_cast<int>(i)).code) != nullptr)
          parts[other][i] = true;
      }
      parts[voice].clear();
    };
    if (LowerVoiceRestsUpToItsWholes(timed)) {
      giveUp(kUpper, kLower);
      lowerRestsUpToWholes = timed.start + timed.rest;
      return;
    }
    for (const int voice : {kUpper, kLower}) {
      const int other = voice == kUpper ? kLower : kUpper;
      if (clock[voice] >= timed.start || clock[other] != timed.start) continue;
      const std::vector<int> rests = GapRestsClearOfDots(clock[voice], timed.start, onsets, dotted);
      if (rests.empty() || dotted.TakesADot(clock[voice], rests)) {
        giveUp(voice, other);
        break;
      }
    }
  }
}

void TwoVoiceBarWriter::NoteGapRestOnsets(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // The rests that bring a voice up to this column, where no rests that
  // start with the bar's columns do, each start a column of their own when
  // read back: the further overlays' rests up to this column may start
  // with them.
  // (So do those of the upper voice up to its notes that start with this
  // column in a later one.)
  for (const int voice : {kUpper, kLower}) {
    if (timed.start <= clock[voice]) continue;
    if (parts[voice].empty() && (voice == kLower || byLength || !OtherUpperNotes(timed.start, pos))) continue;
    const auto tuplet = gapTuplets[voice].find(pos);
    const auto [num, den] = tuplet != gapTuplets[voice].end() ? tuplet->second : std::pair<int, int>(1, 1);
    if (num == den) {
      if (!GapRests(clock[voice], timed.start, onsets).empty()) continue;
    } else if (const std::vector<int> rests = TupletGapRests(clock[voice], timed.start, onsets, num, den);
               !rests.empty()) {
      // (Rests of a tuplet's time may start with no column.)
      for (int at = clock[voice]; const int rest : rests) {
        readOnsets.insert(at);
        at += rest;
      }
      continue;
    }
    std::vector<int> starts;
    RestsText(clock[voice], timed.start - clock[voice], unit, starts, restLengths);
    readOnsets.insert(starts.begin(), starts.end());
  }
}

void TwoVoiceBarWriter::GoOnInOverlaysTies(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // The notes a tie from a further overlay's notes holds on into go on in
  // that overlay: ABC ties a note only to the next note of its own voice.
  for (auto held = overlays.extraHeld.begin(); held != overlays.extraHeld.end();) {
    const auto [k, into] = *held;
    if (into.second.first != pos) {
      ++held;
      continue;
    }
    held = overlays.extraHeld.erase(held);
    // (Or, where the upper voice sounds past the bar's last onset, or is
    // silent from this column on, or no note of a stem up stands from this
    // column on, and the second voice has ended, the overlay takes the rest
    // of the bar: OverlayTieGoesOnTo.)
    const bool restOfBar = ((!HoldsNotes(*column, parts[kUpper]) &&
                             (clock[kUpper] > LastStart() || UpperVoiceSilentAfter(columns, time, pos - 1))) ||
                            !StemsUpFrom(columns, pos)) &&
                           clock[kLower] <= timed.start && PlainChordsFollow(columns, time, pos, pieces);
    const bool alone =
        OnlyHeldPitchesFollow(line, columns, time, pos, into.second.second, pieces) || restOfBar;
    const EntryMask mask = HeldIntoAnOverlay(line, *column, into.second.second, pieces, alone);
    EntryMask left[2];
    std::set<int> pitches;
    // (The column's own tie goes on in the overlay too, where it holds the
    // notes the overlay takes alone; else they stay with the voices.)
    if (mask.empty() || overlays.extraClock[k] != timed.start ||
        !PartsWithoutHeld(*column, timed, mask, NotesFollowAt(timed.start) && !alone, parts, left) ||
        (pieces.ties.count(pos) != 0 && OverlayTieGoesOnFrom(column, timed, left, mask, pitches) < 0)) {
      // (Where the voices' parts came out otherwise than foreseen, the
      // overlay's tie sign goes: a tie into no note of its pitch would
      // hold nothing.)
      overlays.extraVoices[k].erase(into.first, 1);
      continue;
    }
    for (const int voice : {kUpper, kLower}) parts[voice] = std::move(left[voice]);
    std::map<int, int> carried = BarAccidentalsOn(column, mask);
    MoveSignsBefore(pos, overlays.extraVoices[k]);
    overlays.extraVoices[k] += NoteColumnText(*column, unit, rowOffset, false, 0, &mask, &carried).notes;
    overlays.extraClock[k] = timed.start + PartStep(*column, mask, timed, kLower);
    overlays.extraLastStart[k] = timed.start;
    if (restOfBar && !OnlyHeldPitchesFollow(line, columns, time, pos, into.second.second, pieces))
      overlays.restOfBar = k;
    if (pieces.ties.count(pos) != 0) HoldOnInOverlay(pos, k, OverlayTieGoesOnFrom(column, timed, left, mask, pitches), pitches);
  }
}

// The bar's columns written after a further overlay took the rest of the
// bar (GoOnInOverlaysTies) go on in that overlay: no other voice starts a
// note there. False where none did.
bool TwoVoiceBarWriter::GoOnInOverlayToTheEnd(const KChord* column, const KColumnTime& timed) {
  if (!overlays.restOfBar.has_value()) return false;
  const std::size_t k = *overlays.restOfBar;
  EntryMask all(static_cast<std::size_t>(column->GetNoteCount()), true);
  std::map<int, int> carried = BarAccidentalsOn(column, all);
  overlays.extraVoices[k] += NoteColumnText(*column, unit, rowOffset, false, 0, &all, &carried).notes;
  // (A tie goes on in the overlay, into its next notes: PlainChordsFollow.)
  const auto [tiesFrom, tiesTo] = pieces.ties.equal_range(column->GetPos());
  for (auto tie = tiesFrom; tie != tiesTo; ++tie) overlays.extraVoices[k] += tie->second;
  pieces.ties.erase(tiesFrom, tiesTo);
  overlays.extraClock[k] = timed.start + PartStep(*column, all, timed, kLower);
  overlays.extraLastStart[k] = timed.start;
  if (record != nullptr) (*record)[column->GetPos()] = {EntryMask(), EntryMask()};
  KeepBarAccidentals(column);
  return true;
}

// The signs before the column at pos (an ending's) go to the end of the
// text given, before the notes written there.
void TwoVoiceBarWriter::MoveSignsBefore(int pos, std::string& text) {
  const auto [from, to] = pieces.before.equal_range(pos);
  for (auto sign = from; sign != to; ++sign) text += sign->second;
  pieces.before.erase(from, to);
}

// Where the column's own tie goes on from the notes a further overlay takes
// (mask, the voices keeping `left`): the column of the notes it holds on
// into, whose pitches it gives; -1 where it does not (OverlayTieGoesOnTo).
int TwoVoiceBarWriter::OverlayTieGoesOnFrom(const KChord* column, const KColumnTime& timed, const EntryMask left[2],
                                            const EntryMask& mask, std::set<int>& pitches) const {
  if (byLength || !extraTuplets.empty()) return -1;
  const auto notesFollowAt = [this](int start) { return NotesFollowAt(start); };
  return OverlayTieGoesOnTo(line, *column, timed, columns, time, left, {}, mask,
                            timed.start + PartStep(*column, mask, timed, kLower), notesFollowAt, pieces, pitches,
                            true);
}

// The column's tie goes on in further overlay k, after the notes it wrote
// last, into the notes of the column at `next` of the pitches given.
void TwoVoiceBarWriter::HoldOnInOverlay(int pos, std::size_t k, int next, const std::set<int>& pitches) {
  if (const auto tied = pieces.tiedPitches.find(pos); tied != pieces.tiedPitches.end())
    pieces.tiedPitches.erase(tied);
  const auto sign = pieces.ties.find(pos);
  std::string& text = overlays.extraVoices[k];
  overlays.extraHeld[k] = {text.size(), {next, pitches}};
  text += sign->second;
  pieces.ties.erase(sign);
}

// A tie from the overlay's notes (part of the column, written in further
// overlay k) that holds them on past the bar's last onset, into a later
// bar, goes after them in the overlay: ABC ties a note only to the next
// note of its own voice, and after a note of another voice the tie would
// join it to a note of another pitch, which holds nothing, and the held
// note would be struck again. (Only where the overlay's notes
// hold every pitch the tie holds on, up to the notes it holds on into, and
// the column's other notes of those pitches end before: a unison's shorter
// note holds nothing there.)
void TwoVoiceBarWriter::HoldOnPastTheBarInOverlay(const KChord* column, const KColumnTime& timed,
                                                  const EntryMask& part, std::size_t k) {
  const int pos = column->GetPos();
  const auto tied = pieces.tiedPitches.find(pos);
  const auto into = pieces.tiedInto.find(pos);
  if (pieces.ties.count(pos) != 1 || tied == pieces.tiedPitches.end() ||
      into == pieces.tiedInto.end() || into->second <= LastStart() ||
      timed.start + PartStep(*column, part, timed, kLower) != into->second)
    return;
  const std::set<int> pitches(tied->second.begin(), tied->second.end());
  for (const int pitch : pitches) {
    if (!HoldsAPitchOf(line, *column, &part, {pitch})) return;
  }
  for (int i = 0; i < column->GetNoteCount(); ++i) {
    const NotePair note = column->GetNote(i);
    const auto at = static_cast<std::size_t>(i);
    if ((at < part.size() && part[at]) || !IsNoteEntry(note.code) ||
        !pitches.contains(line.GetPitchAtRow(note.position, pos)))
      continue;
    if (timed.start + 1LL * timed.NoteTicks(*column, i) >= into->second) return;
  }
  const auto sign = pieces.ties.find(pos);
  overlays.extraVoices[k] += sign->second;
  pieces.ties.erase(sign);
  pieces.tiedPitches.erase(tied);
}

// Notes of different lengths in the lower voice (a third voice that
// joined it): ABC gives every note of a chord one length, so the lower
// voice keeps the shortest and each longer length goes out as an overlay
// of its own, which the reader joins to the lower voice again.
// (So does a bar of one voice split by its notes' lengths.)
// (So do the longer of whole notes and breves of different lengths that
// the upper voice takes beside the lower voice's notes.)
void TwoVoiceBarWriter::PartLongerNotes(const KChord* column, const KColumnTime& timed) {
  longer.clear();
  EntryMask remaining = parts[kLower];
  bool parted = false;
  while (!remaining.empty() && HasUnequalNotes(*column, &remaining)) {
    EntryMask shortest = LengthPart(*column, kUpper, &remaining);
    (parted ? longer.emplace_back() : parts[kLower]) = std::move(shortest);
    remaining = LengthPart(*column, kLower, &remaining);
    parted = true;
  }
  if (parted && !remaining.empty()) longer.push_back(std::move(remaining));
  // (But a chord that holds a dotted unison of the upper voice's note, or
  // an undotted one of its dotted note, stays the lower voice's.)
  if (parted && !byLength) LowerTakesDottedUnison(*column);
  // (So do all the lower voice's notes of a column that starts while
  // that voice's notes before it still sound.)
  if (!byLength && StartsWhileTheLowerVoiceSounds(*column, timed, clock, parts[kLower])) {
    longer.insert(longer.begin(), std::move(parts[kLower]));
    parts[kLower].clear();
  }
  if (!byLength && WholesStartWhileTheUpperVoiceSounds(*column, timed, clock, parts)) {
    longer.insert(longer.begin(), std::move(parts[kUpper]));
    parts[kUpper].clear();
  }
  // A tie of the lower voice that holds on into longer notes of these
  // (none of the shortest): ABC ties a note only to the next note of its
  // own voice, so the lower voice keeps the held notes and the shortest
  // go to the upper voice, where it is silent with nothing in the column
  // nor in another that starts with it, else out as the overlay. (Only
  // where no column starts before the held notes end, the lower voice's
  // time going on from them, or where the columns that do are the lower
  // voice's notes alone that follow the shortest one after another up to
  // that end, which the voice that takes the shortest writes after them
  // (ShortNotesChainUntil); and as an overlay only where no later
  // column of the bar holds notes of the lower voice, nor whole notes,
  // breves or rests: the reader joins the overlay's notes to the lower
  // voice, whose next notes would start when the shortest end. The
  // overlay takes such a chain too while the upper voice sounds on,
  // unless a whole note or breve sounds there: read back beside those
  // stemless notes, the chain would join the upper voice.) The tie may be
  // the lower voice's share of a tie of the upper voice's unison: its
  // held notes stay in its voice all the same.
  if (const auto held = ties.heldInto.find(timed.start); !byLength && held != ties.heldInto.end() &&
                                                         ties.heldPitches[kLower].contains(timed.start)) {
    const std::set<int>& pitches = ties.heldPitches[kLower][timed.start];
    const auto holdsHeld = [&](const EntryMask& part) {
      return HoldsAPitchOf(line, *column, &part, pitches);
    };
    const bool upperSilent =
        clock[kUpper] <= timed.start && columnStarts.count(timed.start) == 1 &&
        std::none_of(parts[kUpper].begin(), parts[kUpper].end(), [](bool taken) { return taken; });
    const bool lowerGoesOn = std::any_of(columns.begin(), columns.end(), [&](const KChord* later) {
      const KColumnTime* at = time.At(later->GetPos());
      if (at == nullptr || at->start <= timed.start ||
          (at->kind != KColumnTime::Kind::kNotes && at->kind != KColumnTime::Kind::kRest))
        return false;
      for (int i = 0; i < later->GetNoteCount(); ++i) {
        const int code = later->GetNote(i).code;
        if (RestTicks(code) > 0 ||
            (IsNoteEntry(code) && (code < 0 || code >= KChord::kWholeNote || code % 2 != 0)))
          return true;
      }
      return false;
    });
    const auto into = std::find_if(longer.begin(), longer.end(), holdsHeld);
    const long long heldEnd =
        into == longer.end() ? 0 : timed.start + PartStep(*column, *into, timed, kLower);
    const bool chain = into != longer.end() && ShortNotesChainUntil(timed, parts[kLower], pitches, heldEnd);
    if (into != longer.end() && !holdsHeld(parts[kLower]) &&
        (upperSilent || !lowerGoesOn || (chain && !WholesSoundAt(timed.start))) &&
        (onsets.upper_bound(timed.start) == onsets.lower_bound(heldEnd) || chain)) {
      std::swap(parts[kLower], *into);
      if (upperSilent) {
        parts[kUpper] = std::move(*into);
        longer.erase(into);
      }
    }
  }
  // (So do those of the upper voice where the lower one has no notes
  // here: notes of the lower voice that a tie of the upper one moved
  // into it, or whole notes and breves alone while the lower voice
  // still sounds. And a note of the upper voice that its row's dot
  // lengthens only beside its unison in the lower voice, which goes into
  // the lower voice's chord beside that unison, where the reader gives it
  // the upper voice's head again: else it stays in the upper voice's
  // chord, written without the dot, where the reader may give it the
  // dot of the lower voice's note.)
  if (!byLength && !parts[kUpper].empty() && HasUnequalNotes(*column, &parts[kUpper]) &&
      (UnisonHeadsStand(column) || !EvenButForARowDotOfTheOtherPart(*column, parts[kUpper], parts[kLower]))) {
    remaining = LengthPart(*column, kLower, &parts[kUpper]);
    parts[kUpper] = LengthPart(*column, kUpper, &parts[kUpper]);
    // Of notes of two lengths that a tie of the upper voice holds on into
    // where the lower voice is silent and takes nothing here, the upper
    // voice keeps the longer ones its tie holds, and the shorter ones of
    // other pitches go to the lower voice: ABC ties a note only to the next
    // note of its own voice ("G2B2 & B4D & z2B2-B2" is "G2B2-B2 & B4D", not
    // "G2B2-D & B4 & z4B2"). (Not under a tuplet, whose signs were split by
    // the parts as they stood; nor where the tie comes from whole notes or
    // breves, which stand in both voices and go as the rules for them have
    // it.)
    const auto tiedFromWholes = [&] {
      const auto from = ties.heldFrom.find(timed.start);
      return from == ties.heldFrom.end() || std::any_of(columns.begin(), columns.end(), [&](const KChord* earlier) {
               const KColumnTime* at = time.At(earlier->GetPos());
               if (at == nullptr || at->start != from->second || at->kind != KColumnTime::Kind::kNotes) return false;
               for (int i = 0; i < earlier->GetNoteCount(); ++i) {
                 if (KLineTime::InBothVoices(*earlier, i)) return true;
               }
               return false;
             });
    };
    if (const auto pitches = ties.heldPitches[kUpper].find(timed.start);
        pitches != ties.heldPitches[kUpper].end() && !tiedFromWholes() && timed.tupletNum == timed.tupletDen &&
        timed.otherNum == timed.otherDen && parts[kLower].empty() && clock[kLower] <= timed.start &&
        columnStarts.count(timed.start) == 1 && !HasUnequalNotes(*column, &remaining) &&
        HoldsAPitchOf(line, *column, &remaining, pitches->second) &&
        !HoldsAPitchOf(line, *column, &parts[kUpper], pitches->second)) {
      parts[kLower] = std::move(parts[kUpper]);
      parts[kUpper] = std::move(remaining);
      return;
    }
    const std::size_t firstOfUpper = longer.size();
    while (!remaining.empty() && HasUnequalNotes(*column, &remaining)) {
      longer.push_back(LengthPart(*column, kUpper, &remaining));
      remaining = LengthPart(*column, kLower, &remaining);
    }
    if (!remaining.empty()) longer.push_back(std::move(remaining));
    // Read back, those overlays mostly join the lower voice's chord (see
    // OrderLowerChordsByLength).
    if (!UpperNotesReadBackAbove(*column, timed, firstOfUpper)) OrderLowerChordsByLength(*column);
  }
}

// The column's longer notes (PartLongerNotes): each joins the lower voice's
// part where it reads back so, else goes out as a further overlay.
void TwoVoiceBarWriter::WriteFurtherOverlays(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  const auto notesFollowAt = [this](int start) { return NotesFollowAt(start); };
  for (const EntryMask& part : longer) {
    // Longer notes of the upper voice just as long as the lower voice's
    // notes of the column are one chord with them: as a further overlay
    // they would read back into that chord all the same.
    if (!byLength && HoldsNotes(*column, parts[kLower])) {
      EntryMask joined = parts[kLower];
      for (std::size_t i = 0; i < part.size(); ++i) joined[i] = joined[i] || part[i];
      if (!HasUnequalNotes(*column, &joined)) {
        parts[kLower] = std::move(joined);
        continue;
      }
    }
    // So do those beside a rest of the lower voice just as long as they
    // are (the other voice's rest beside the upper voice's notes): as a
    // further overlay they would read back into the lower voice beside
    // that rest, which a voice's notes leave out. They take the rest's
    // place.
    if (!byLength && !parts[kLower].empty() && !HoldsNotes(*column, parts[kLower]) &&
        PartStep(*column, parts[kLower], timed, kLower) == PartStep(*column, part, timed, kLower)) {
      parts[kLower] = part;
      continue;
    }
    // The first further overlay that is silent by now and whose rests up
    // to the column start where columns of the bar do (they join those
    // columns and make none of their own), or a new one.
    std::size_t k = 0;
    std::vector<int> rests;
    // Rests ending in a tuplet rest, where no rests of the program's
    // values fill the time up to the column (beside a tuplet of another
    // voice): written as the lower voice's rests are.
    std::string tupletRests;
    for (; k < overlays.extraClock.size(); ++k) {
      if (overlays.extraClock[k] > timed.start) continue;
      if (overlays.extraClock[k] == timed.start) break;
      rests = OverlayGapRests(overlays.extraClock[k], timed.start, readOnsets);
      if (!rests.empty()) break;
    }
    if (k == overlays.extraClock.size() && timed.start > barStart) {
      rests = OverlayGapRests(barStart, timed.start, readOnsets);
      if (rests.empty()) {
        // (One tuplet rest alone, from the bar's start, where a column
        // reads back, so that it joins that column.)
        std::vector<int> starts;
        tupletRests = RestsText(barStart, timed.start - barStart, unit, starts);
        if (starts.size() != 1 || !readOnsets.contains(barStart)) tupletRests.clear();
      }
      // Else, in a bar of no tuplet, the overlay's first notes joining the
      // other voices' column here, plain rests that read back as nothing.
      if (rests.empty() && tupletRests.empty() && (!parts[kLower].empty() || !parts[kUpper].empty()) &&
          BarHoldsNoTuplet())
        rests = OverlayLeadingRests(barStart, timed.start, readOnsets);
      // None such: the notes stay in the lower voice's chord (which may
      // have held none of the column's notes until now).
      if (rests.empty() && tupletRests.empty()) {
        EntryMask& chord = parts[kLower];
        chord.resize(std::max(chord.size(), part.size()), false);
        for (std::size_t i = 0; i < part.size(); ++i) chord[i] = chord[i] || part[i];
        continue;
      }
    }
    if (k == overlays.extraClock.size()) {
      overlays.extraClock.push_back(barStart);
      overlays.extraLastStart.push_back(barStart);
      overlays.extraVoices.emplace_back();
      overlays.extraSilences.emplace_back();
    }
    std::string& text = overlays.extraVoices[k];
    if (!rests.empty()) {
      overlays.extraSilences[k].emplace_back(overlays.extraClock[k], timed.start);
      text += kOverlayRestsOpen;
      for (const int rest : rests) text += "z" + LengthText(rest, unit);
      text += kOverlayRestsClose;
    }
    text += tupletRests;
    // (Read back, they join the lower voice's column: a note on a row
    // whose accidental the bar has set writes it, as that column does.)
    std::map<int, int> carried = BarAccidentalsOn(column, part);
    if (!keyChanges.empty()) {
      KeepPitchesOverKeyChange(line, *column, part, parts[kLower], barKeys,
                               accidentals.voiceAccidentals[kLower], accidentals.barAccidentals, carried,
                               addedAccidentals);
      // The overlay's notes read back in the key the staff holds at their
      // time, where the upper voice's text writes the key fields: one the
      // upper voice writes at the end of a longer note reads back after
      // them, and one of a later column, where the upper voice is silent
      // and its text has not reached them, before them. So each of its
      // notes keeps its pitch in every key of the bar it may be read in
      // (those up to its column, the one it starts in too; where the upper
      // voice is behind it, the later ones as well), with an accidental of
      // its own where one of them differs.
      const bool upperBehind = parts[kUpper].empty() && clock[kUpper] < timed.start;
      std::vector<int> keysThere;
      std::copy_if(barKeys.begin(), barKeys.end(), std::back_inserter(keysThere),
                   [&](int key) { return key <= pos || upperBehind; });
      KeepPitchesOverKeyChange(line, *column, part, part, keysThere, {}, accidentals.barAccidentals, carried,
                               addedAccidentals);
    }
    if (const auto tuplet = extraTuplets.find(pos); tuplet != extraTuplets.end()) {
      text += kOverlayTupletSignMark + tuplet->second + kOverlayTupletSignMark;
      ++extraTupletsWritten[pos];
    }
    else if (const std::string sign = OverlayTupletSign(*column, part, attachments, time, timed);
             !sign.empty())
      text += kOverlaySignMark + sign + kOverlaySignMark;
    text += NoteColumnText(*column, unit, rowOffset, false, 0, &part, &carried).notes;
    overlays.extraClock[k] = timed.start + PartStep(*column, part, timed, kLower);
    overlays.extraLastStart[k] = timed.start;
    // A tie that holds this overlay's notes alone goes on in the overlay,
    // with the notes it holds on into in the bar: in a voice of the
    // column's other notes it would tie nothing.
    std::set<int> pitches;
    if (const int next = !byLength && extraTuplets.empty()
                             ? OverlayTieGoesOnTo(line, *column, timed, columns, time, parts, longer, part,
                                                  overlays.extraClock[k], notesFollowAt, pieces, pitches)
                             : -1;
        next >= 0) {
      HoldOnInOverlay(pos, k, next, pitches);
    } else {
      // (Or past the bar's end, into a later bar.)
      HoldOnPastTheBarInOverlay(column, timed, part, k);
    }
  }
}

}  // namespace abc_writer
