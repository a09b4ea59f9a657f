// The writing of one bar in two voices, column by column
// (TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h).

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

TwoVoiceBarWriter::TwoVoiceBarWriter(const KStaffLine& line, const std::vector<const KChord*>& columns,
                                     const KLineTime& time, int rowOffset, Pieces& pieces,
                                     const CObList& attachments, bool byLength, bool lowerSlurs, bool& placed,
                                     const std::string& leadingGraces, bool& tookGraces,
                                     const SettledParts* settled, SettledParts* record,
                                     const SettledParts* writtenParts, std::set<int>* readBack)
    : line(line),
      columns(columns),
      time(time),
      rowOffset(rowOffset),
      pieces(pieces),
      attachments(attachments),
      byLength(byLength),
      lowerSlurs(lowerSlurs),
      placed(placed),
      leadingGraces(leadingGraces),
      tookGraces(tookGraces),
      settled(settled),
      record(record),
      writtenParts(writtenParts),
      readBack(readBack),
      unit(g_abcUnitLength) {
  // (Grace notes before the bar whose accidentals were written to keep
  // their pitch over a key change hold those accidentals on their rows.)
  accidentals.barAccidentals = GraceAccidentalsOverKeyBefore(line, columns.front()->GetPos());
  for (const KChord* column : columns) {
    const KColumnTime* timed = time.At(column->GetPos());
    if (timed->kind == KColumnTime::Kind::kNotes || timed->kind == KColumnTime::Kind::kRest) {
      firstTimed = timed;
      break;
    }
  }
  barStart = firstTimed->start;
  FindOnsets();
  readOnsets = onsets;
  if (readBack != nullptr) readOnsets.insert(readBack->begin(), readBack->end());
  FindUpperNotes();
  MoveSignsBeforeJoinedRests();
  // A bar split by its notes' lengths that reads back in two voices: the
  // lower voice catches up in rests to a column both voices take.
  catchUp = byLength && !SplitReadsBackInOneVoice(columns, time);
  lastNotes = LastNotesOf(columns, time);
  restStarts = StartsOf(columns, time, KColumnTime::Kind::kRest);
  FindRests();
  SplitTuplets(columns, time, attachments, columnStarts, onsets, barStart, pieces, voiceTuplets, gapTuplets,
               extraTuplets, settled, byLength);
  clock[kUpper] = barStart;
  clock[kLower] = barStart;
  keyChanges = InnerKeyChanges(line, columns);
  barKeys = keyChanges;
  barKeys.push_back(columns.front()->GetPos());
}

// When the bar's columns of notes (and rests) start, and its dotted notes.
void TwoVoiceBarWriter::FindOnsets() {
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind == KColumnTime::Kind::kNotes || (!byLength && timed.kind == KColumnTime::Kind::kRest)) {
      onsets.insert(timed.start);
      columnStarts.insert(timed.start);
    }
    if (timed.kind != KColumnTime::Kind::kNotes) continue;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair dot = column->GetNote(i);
      if (DotEighths(dot.code) <= 0) continue;
      dotted.starts.insert(timed.start);
      for (int k = 0; k < column->GetNoteCount(); ++k) {
        if (column->GetNote(k).position == dot.position && IsNoteEntry(column->GetNote(k).code))
          dotted.lengths[timed.start].insert(column->GetNoteLength(k));
      }
    }
  }
}

// When the columns of the upper voice's notes start.
void TwoVoiceBarWriter::FindUpperNotes() {
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (byLength || timed.kind != KColumnTime::Kind::kNotes) continue;
    if (!HoldsNotes(*column, VoicePart(*column, timed, kUpper))) continue;
    upperNoteStarts[timed.start] = column->GetPos();
    upperNoteColumns[timed.start].insert(column->GetPos());
  }
}

// A rest alone in its column that starts with an earlier column (the
// other voice's rest, as the line's time has it) reads back into that
// column: the signs before it (a slur's start, and those of the blank
// columns since the column before it, as a chord name) go before that
// column.
void TwoVoiceBarWriter::MoveSignsBeforeJoinedRests() {
  if (!byLength) {
    std::map<int, int> firstAt;  // start -> the first column of the bar there
    int previous = INT_MIN;      // the bar's column before this one
    for (const KChord* column : columns) {
      const int after = std::exchange(previous, column->GetPos());
      const KColumnTime& timed = *time.At(column->GetPos());
      if (timed.kind != KColumnTime::Kind::kNotes && timed.kind != KColumnTime::Kind::kRest) continue;
      const auto [at, first] = firstAt.emplace(timed.start, column->GetPos());
      if (first || timed.kind != KColumnTime::Kind::kRest) continue;
      const auto from = pieces.before.upper_bound(after);
      const auto to = pieces.before.upper_bound(column->GetPos());
      // (A tuplet's sign stays: it counts the rest in its own voice, and
      // moved it would count the other voice's notes of that column.)
      std::vector<std::string> moved;
      for (auto it = from; it != to;) {
        if (IsTupletSign(it->second)) {
          ++it;
          continue;
        }
        moved.push_back(it->second);
        it = pieces.before.erase(it);
      }
      for (std::string& sign : moved) pieces.before.emplace(at->second, std::move(sign));
    }
  }
}

// The lengths of the bar's rests alone, by when they start.
void TwoVoiceBarWriter::FindRests() {
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind == KColumnTime::Kind::kRest) restLengths.emplace(timed.start, timed.rest);
  }
}

// Whether a column of the upper voice's notes other than the one at pos
// starts then.
bool TwoVoiceBarWriter::OtherUpperNotes(int start, int pos) const {
  const auto at = upperNoteColumns.find(start);
  return at != upperNoteColumns.end() &&
         std::any_of(at->second.begin(), at->second.end(), [pos](int other) { return other != pos; });
}

// Notes start in the bar after a time.
bool TwoVoiceBarWriter::NotesFollowAt(int start) const {
  return std::any_of(columns.begin(), columns.end(), [&](const KChord* later) {
    const KColumnTime* at = time.At(later->GetPos());
    return at != nullptr && at->kind == KColumnTime::Kind::kNotes && at->start > start;
  });
}

// Puts text into a voice's text and moves the places kept in that text
// past it: those after the offset, and with `movesAtOffset` those at it too
// (text put after notes that end there goes before what starts there); the
// signs before the upper voice's columns stay before text put at them.
void TwoVoiceBarWriter::InsertInVoice(int voice, std::size_t offset, const std::string& text,
                                      bool movesAtOffset) {
  voices[voice].insert(offset, text);
  const auto moves = [&](std::size_t at) { return at > offset || (movesAtOffset && at == offset); };
  for (auto& [start, place] : places.notesAt) {
    if (place.first == voice && moves(place.second)) place.second += text.size();
  }
  if (voice != kUpper) {
    for (auto& [start, at] : places.lowerNotesAt) {
      if (moves(at)) at += text.size();
    }
    return;
  }
  for (auto& [start, at] : places.upperNotesAt) {
    if (moves(at)) at += text.size();
  }
  for (auto& [start, at] : places.upperNotesEndAt) {
    if (moves(at)) at += text.size();
  }
  for (auto& [start, at] : places.upperSignsAt) {
    if (at > offset) at += text.size();
  }
}

// The column whose key the upper voice's text reads its notes in so far:
// the last key field in that text, else the key the bar starts in.
int TwoVoiceBarWriter::UpperTextKeyAt() const {
  const std::string& upper = voices[kUpper];
  for (std::size_t at = upper.rfind("[K:"); at != std::string::npos;
       at = at == 0 ? std::string::npos : upper.rfind("[K:", at - 1)) {
    const std::size_t end = upper.find(']', at);
    const auto field =
        end == std::string::npos ? keyFieldAt.end() : keyFieldAt.find(upper.substr(at, end - at + 1));
    if (field != keyFieldAt.end()) return field->second + 1;
  }
  return columns.front()->GetPos() + 1;
}

// Inline fields for the end of the upper voice's text without the key
// fields that repeat the key that text is in by then: the reader sets no
// key change for those (as for a key change of the lower voice, put after
// one of the upper).
std::string TwoVoiceBarWriter::NewKeys(const std::string& keys) const {
  const std::string& upper = voices[kUpper];
  const std::size_t last = upper.rfind("[K:");
  std::string key = last == std::string::npos
                        ? "[K:" + AbcKeyName(line.GetKeySignatureAt(columns.front()->GetPos() + 1)) + "]"
                        : upper.substr(last, upper.find(']', last) + 1 - last);
  std::string changes;
  for (const std::string& field : InlineFields(keys)) {
    if (!IsKeyField(field)) {
      changes += field;
    } else if (field != key) {
      changes += field;
      key = field;
    }
  }
  return changes;
}

// The accidentals of the grace notes written before the bar's first column
// (the grace columns just before it) stand on their rows, as a grace
// column's of the bar do.
void TwoVoiceBarWriter::KeepLeadingGraceAccidentals() {
  if (leadingGraces.empty()) return;
  std::vector<const KChord*> graces;
  const CObList& objects = *line.GetObjList();
  for (POSITION node = objects.GetHeadPosition(); node != nullptr;) {
    const KChord* chord = AsChord(static_cast<const CObject*>(objects.GetNext(node)));
    if (chord == nullptr) continue;
    if (chord == columns.front()) break;
    if (KLineTime::IsGraceColumn(*chord))
      graces.push_back(chord);
    else
      graces.clear();
  }
  for (const KChord* grace : graces) KeepWrittenAccidentals(grace);
}

std::string TwoVoiceBarWriter::Write() {
  KeepLeadingGraceAccidentals();
  for (const KChord* column : columns) WriteColumn(column);
  DropLastRestSigns();
  WriteFieldsLeftWaiting();
  WriteGracesAndSlursLeft();
  WriteEndingAtBarLine();
  WriteFieldsAfterLastColumn();
  OrderVoices();
  SplitOverlayRests();
  KeepOverlayTupletSigns();
  return JoinVoices();
}

// The column's steps, in their order.
void TwoVoiceBarWriter::WriteColumn(const KChord* column) {
  const KColumnTime& timed = *time.At(column->GetPos());
  const int pos = column->GetPos();
  addedAccidentals.clear();
  if (!TakeFieldsAndGraces(column, timed)) return;
  for (EntryMask& part : parts) part = EntryMask();
  ColumnVoiceParts(*column, timed, clock, byLength, columnStarts, parts,
                   timed.wholesOnly && LowerNotesNext(columns, time, pos));
  SwapPartsForHeldTies(column, timed);
  MovePartsForTies(column, timed);
  GiveSharedRestToTheVoiceThere(column, timed);
  NoteGapRestOnsets(column, timed);
  GoOnInOverlaysTies(column, timed);
  PartLongerNotes(column, timed);
  WriteFurtherOverlays(column, timed);
  MoveLowerDecorationsUp(column, timed);
  MoveGracesToEarlierColumn(column, timed);
  ChooseSignsVoices(column, timed);
  OpenSlursInTheLowerVoice(column, timed);
  MoveLowerSlurStartsUp(column, timed);
  ChooseFieldsVoice(column, timed);
  ChooseSlurEndVoice(column, timed);
  TakeTupletSigns(column, timed);
  ChooseTieVoice(column, timed);
  ChooseTiedPitchesVoice(column, timed);
  CatchUpTheLowerVoice(column, timed);
  ShareTies(column);
  if (record != nullptr) (*record)[pos] = {parts[0], parts[1]};
  for (const int voice : {kUpper, kLower}) {
    if (parts[voice].empty()) continue;
    WriteVoicePart(column, timed, voice);
  }
  KeepBarAccidentals(column);
  LeaveOutLowerSlurs(column);
}

// The column's inline fields, and its grace notes: false where the column
// writes nothing more (grace notes alone, or no notes or rests).
bool TwoVoiceBarWriter::TakeFieldsAndGraces(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // (The first column's tempo mark is written before the bar.)
  // (Only a line that says it has key changes reads them, as the bars of
  // one voice are written.)
  const bool keyChange = IsKeySignatureColumn(*column);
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
  // grace notes before them.
  if (timed.kind == KColumnTime::Kind::kNotes) graces += OwnGraceText(*column, unit, rowOffset);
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
    TieOnIntoTheLowerVoice(*column, columns, pieces, parts, heldInUpper);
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
}

void TwoVoiceBarWriter::GiveSharedRestToTheVoiceThere(const KChord* column, const KColumnTime& timed) {
  // A rest alone that both voices take, where one voice is behind and no
  // rests that start with the bar's columns bring it up to the rest: a
  // rest of its own there would stand alone in a column of its own, which
  // starts only when the other voice is silent. The voice that is there
  // takes the rest alone. (So it does where those rests would join a
  // column with a dot, which may lengthen them, and no others that start
  // with the columns take no dot.)
  if (!byLength && timed.kind == KColumnTime::Kind::kRest && !parts[kUpper].empty() &&
      !parts[kLower].empty()) {
    for (const int voice : {kUpper, kLower}) {
      const int other = voice == kUpper ? kLower : kUpper;
      if (clock[voice] >= timed.start || clock[other] != timed.start) continue;
      const std::vector<int> rests = GapRestsClearOfDots(clock[voice], timed.start, onsets, dotted);
      if (rests.empty() || dotted.TakesADot(clock[voice], rests)) {
        // (With the decorations it took: they stand at the rest.)
        for (std::size_t i = 0; i < parts[voice].size() && i < parts[other].size(); ++i) {
          if (parts[voice][i] && DecorationText(column->GetNote(static_cast<int>(i)).code) != nullptr)
            parts[other][i] = true;
        }
        parts[voice].clear();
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
    if (!GapRests(clock[voice], timed.start, onsets, num, den).empty()) continue;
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
    const EntryMask mask = HeldIntoAnOverlay(line, *column, into.second.second, pieces);
    EntryMask left[2];
    if (mask.empty() || overlays.extraClock[k] != timed.start ||
        !PartsWithoutHeld(*column, timed, mask, NotesFollowAt(timed.start), parts, left)) {
      // (Where the voices' parts came out otherwise than foreseen, the
      // overlay's tie sign goes: a tie into no note of its pitch would
      // hold nothing.)
      overlays.extraVoices[k].erase(into.first, 1);
      continue;
    }
    for (const int voice : {kUpper, kLower}) parts[voice] = std::move(left[voice]);
    std::map<int, int> carried = BarAccidentalsOn(column, mask);
    overlays.extraVoices[k] += NoteColumnText(*column, unit, rowOffset, false, 0, &mask, &carried).notes;
    overlays.extraClock[k] = timed.start + PartStep(*column, mask, timed, kLower);
  }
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
  // time going on from them; and as an overlay only where no later
  // column of the bar holds notes of the lower voice, nor whole notes,
  // breves or rests: the reader joins the overlay's notes to the lower
  // voice, whose next notes would start when the shortest end.)
  if (const auto held = ties.heldInto.find(timed.start); !byLength && held != ties.heldInto.end() &&
                                                         held->second == kLower &&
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
    if (into != longer.end() && !holdsHeld(parts[kLower]) && (upperSilent || !lowerGoesOn) &&
        onsets.upper_bound(timed.start) ==
            onsets.lower_bound(timed.start + PartStep(*column, *into, timed, kLower))) {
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
  // still sounds.)
  if (!byLength && !parts[kUpper].empty() && HasUnequalNotes(*column, &parts[kUpper]) &&
      !EvenButForARowDotOfTheOtherPart(*column, parts[kUpper], parts[kLower])) {
    remaining = LengthPart(*column, kLower, &parts[kUpper]);
    parts[kUpper] = LengthPart(*column, kUpper, &parts[kUpper]);
    while (!remaining.empty() && HasUnequalNotes(*column, &remaining)) {
      longer.push_back(LengthPart(*column, kUpper, &remaining));
      remaining = LengthPart(*column, kLower, &remaining);
    }
    if (!remaining.empty()) longer.push_back(std::move(remaining));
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
    if (!keyChanges.empty())
      KeepPitchesOverKeyChange(line, *column, part, parts[kLower], barKeys,
                               accidentals.voiceAccidentals[kLower], accidentals.barAccidentals, carried,
                               addedAccidentals);
    if (const auto tuplet = extraTuplets.find(pos); tuplet != extraTuplets.end())
      text += tuplet->second;
    else if (const std::string sign = OverlayTupletSign(*column, part, attachments, time, timed);
             !sign.empty())
      text += kOverlaySignMark + sign + kOverlaySignMark;
    text += NoteColumnText(*column, unit, rowOffset, false, 0, &part, &carried).notes;
    overlays.extraClock[k] = timed.start + PartStep(*column, part, timed, kLower);
    // A tie that holds this overlay's notes alone goes on in the overlay,
    // with the notes it holds on into in the bar: in a voice of the
    // column's other notes it would tie nothing.
    std::set<int> pitches;
    if (const int next = !byLength && extraTuplets.empty()
                             ? OverlayTieGoesOnTo(line, *column, timed, columns, time, parts, longer, part,
                                                  overlays.extraClock[k], notesFollowAt, pieces, pitches)
                             : -1;
        next >= 0) {
      if (const auto tied = pieces.tiedPitches.find(pos); tied != pieces.tiedPitches.end())
        pieces.tiedPitches.erase(tied);
      const auto sign = pieces.ties.find(pos);
      overlays.extraHeld[k] = {text.size(), {next, pitches}};
      text += sign->second;
      pieces.ties.erase(sign);
    }
  }
}

void TwoVoiceBarWriter::MoveLowerDecorationsUp(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // A decoration of a column of the lower voice's notes alone, where a
  // column of the upper voice's notes starts with it: read back, the two
  // are one column, whose decoration goes before the upper voice's notes.
  // It goes there now (before those notes, written or still to come).
  if (!byLength && !parts[kLower].empty() && upperNoteStarts.contains(timed.start) &&
      upperNoteStarts[timed.start] != pos) {
    const bool upperNotes = HoldsNotes(*column, parts[kUpper]);
    // (A decoration the upper voice's notes there have already is written
    // once: the reader reads a sign twice over as another decoration.)
    std::string upperHas;
    for (const KChord* upper : columns) {
      if (!upperNoteColumns[timed.start].contains(upper->GetPos())) continue;
      for (int i = 0; i < upper->GetNoteCount(); ++i) {
        if (const char* decoration = DecorationText(upper->GetNote(i).code)) upperHas += decoration;
      }
    }
    std::string moved;
    for (int i = 0; i < column->GetNoteCount() && !upperNotes; ++i) {
      const char* decoration = DecorationText(column->GetNote(i).code);
      if (decoration == nullptr || !parts[kLower][static_cast<std::size_t>(i)]) continue;
      parts[kLower][static_cast<std::size_t>(i)] = false;
      if (moved.find(decoration) == std::string::npos && upperHas.find(decoration) == std::string::npos)
        moved += decoration;
    }
    if (const auto written = places.upperNotesAt.find(timed.start);
        !moved.empty() && written != places.upperNotesAt.end()) {
      InsertInVoice(kUpper, written->second, moved, false);
    } else if (!moved.empty()) {
      heldDecorations[timed.start] += moved;
    }
  }
}

void TwoVoiceBarWriter::MoveGracesToEarlierColumn(const KChord* column, const KColumnTime& timed) {
  // Grace notes before a rest alone, or before notes of the lower voice
  // alone, that start with an earlier column of notes: read back, the two
  // columns are one, and the grace notes stand before its first notes.
  const bool upperNotesHere = HoldsNotes(*column, parts[kUpper]);
  if (!graces.empty() && !byLength && (timed.kind == KColumnTime::Kind::kRest || !upperNotesHere)) {
    if (const auto at = places.notesAt.find(timed.start); at != places.notesAt.end()) {
      const auto [voice, offset] = at->second;
      InsertInVoice(voice, offset, "{" + graces + "}", false);
      graces.clear();
    }
  }
}

// The voices that the signs before the column go with.
void TwoVoiceBarWriter::ChooseSignsVoices(const KChord* column, const KColumnTime& timed) {
  signsVoice = !parts[kUpper].empty() ? kUpper : kLower;
  // The signs before the column (a slur's start, an ending, a chord name)
  // go with a voice that has a note there, the upper one first: read back,
  // a voice that is silent here gains a rest in the column, which must
  // not move them.
  for (const int voice : {kUpper, kLower}) voiceNotes[voice] = HoldsNotes(*column, parts[voice]);
  lowerTookNotes = lowerTookNotes || (byLength && voiceNotes[kLower]);
  beforeVoice = voiceNotes[kUpper] ? kUpper : voiceNotes[kLower] ? kLower : signsVoice;
  // The grace notes written before the bar lead to its first notes: where
  // those are the lower voice's alone (the upper voice rests, and starts
  // no notes with them in a later column), they go with them.
  if (!leadingGraces.empty() && &timed == firstTimed) {
    tookGraces = !voiceNotes[kUpper] && voiceNotes[kLower] && !upperNoteStarts.contains(timed.start);
    if (tookGraces) graces = leadingGraces + graces;
  }
}

// A slur from notes of both voices that start together (in this column
// or in columns that read back as one with it) to notes of the lower
// voice alone later in the bar opens in the lower voice: its end goes
// with those notes, and the reader, which reads the upper voice's bar
// first, closes with a ")" of the lower voice the slur opened last in
// the bar, not one the upper voice opened before it. It opens before
// the lower voice's notes here, or those that start with them later.
void TwoVoiceBarWriter::OpenSlursInTheLowerVoice(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  const auto notesAtStart = [&](int start, int voice) {
    return std::any_of(columns.begin(), columns.end(), [&](const KChord* other) {
      const KColumnTime* at = time.At(other->GetPos());
      if (at == nullptr || at->kind != KColumnTime::Kind::kNotes || at->start != start) return false;
      if (writtenParts != nullptr) {
        if (const auto known = writtenParts->find(other->GetPos()); known != writtenParts->end())
          return HoldsNotes(*other, known->second[static_cast<std::size_t>(voice)]);
      }
      return HoldsNotes(*other, byLength ? LengthPart(*other, voice) : VoicePart(*other, *at, voice));
    });
  };
  const auto lowerAlone = [&](int to) {
    const bool inBar = std::any_of(columns.begin(), columns.end(),
                                   [to](const KChord* later) { return later->GetPos() == to; });
    const KColumnTime* end = time.At(to);
    return to > pos && inBar && end != nullptr && end->start > timed.start &&
           end->kind == KColumnTime::Kind::kNotes && !notesAtStart(end->start, kUpper) &&
           notesAtStart(end->start, kLower);
  };
  int moving = 0;
  if (lowerSlurs && pieces.slurEnds.count(pos) != 0 && notesAtStart(timed.start, kUpper) &&
      notesAtStart(timed.start, kLower)) {
    for (auto [it, last] = pieces.slurEnds.equal_range(pos); it != last; ++it)
      moving += lowerAlone(it->second);
  }
  std::string starts;
  for (auto [it, last] = pieces.before.equal_range(pos); it != last && moving > 0;) {
    if (it->second == "(") {
      starts += it->second;
      it = pieces.before.erase(it);
      --moving;
    } else {
      ++it;
    }
  }
  // (Where the lower voice's notes that start then are written
  // already, it opens before them, unless that voice has closed a slur
  // since: the reader would close this one there.)
  const auto writtenBelow = places.lowerNotesAt.find(timed.start);
  if (!starts.empty() && writtenBelow != places.lowerNotesAt.end() &&
      SlurSigns(voices[kLower].substr(writtenBelow->second), ')') == 0) {
    InsertInVoice(kLower, writtenBelow->second, starts, false);
    slurs.slursOpenBelow += SlurSigns(starts, '(');
    slurs.openedBelow = true;
  } else if (!starts.empty()) {
    slurs.heldLowerSlurStarts[timed.start] += starts;
  }
}

void TwoVoiceBarWriter::MoveLowerSlurStartsUp(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // A slur that starts on the lower voice's notes alone, where a column of
  // the upper voice's notes starts with them: read back, the two are one
  // column, whose slur starts go with the upper voice's notes. They go
  // there now (before those notes, written or still to come).
  if (!byLength && !voiceNotes[kUpper] && voiceNotes[kLower] && OtherUpperNotes(timed.start, pos)) {
    std::string starts;
    for (auto it = pieces.before.begin(); it != pieces.before.end() && it->first <= pos;) {
      if (it->second == "(") {
        starts += it->second;
        it = pieces.before.erase(it);
      } else {
        ++it;
      }
    }
    if (const auto written = places.upperNotesAt.find(timed.start);
        !starts.empty() && written != places.upperNotesAt.end()) {
      InsertInVoice(kUpper, written->second, starts, false);
    } else {
      slurs.heldSlurStarts[timed.start] += starts;
    }
    // So do its chord names, which stand before the slurs' starts.
    std::vector<std::string> names;
    for (auto it = pieces.before.begin(); it != pieces.before.end() && it->first <= pos;) {
      if (it->second[0] == '"') {
        names.push_back(it->second);
        it = pieces.before.erase(it);
      } else {
        ++it;
      }
    }
    if (const auto written = places.upperSignsAt.find(timed.start);
        !names.empty() && written != places.upperSignsAt.end()) {
      // After the endings' and tuplets' signs there.
      std::string& upper = voices[kUpper];
      std::size_t offset = written->second;
      while (offset + 1 < upper.size() &&
             (upper[offset] == '[' ||
              (upper[offset] == '(' && upper[offset + 1] >= '1' && upper[offset + 1] <= '9'))) {
        ++offset;
        while (offset < upper.size() &&
               ((upper[offset] >= '0' && upper[offset] <= '9') || upper[offset] == ':'))
          ++offset;
      }
      std::string text;
      for (const std::string& name : names) text += name;
      upper.insert(offset, text);
      for (auto& [start, at] : places.upperNotesAt) {
        if (at >= offset) at += text.size();
      }
      for (auto& [start, place] : places.notesAt) {
        if (place.first == kUpper && place.second >= offset) place.second += text.size();
      }
      for (auto& [start, at] : places.upperNotesEndAt) {
        if (at >= offset) at += text.size();
      }
      for (auto& [start, at] : places.upperSignsAt) {
        if (at > offset) at += text.size();
      }
      if (slurs.lastNotesEnd.first == kUpper && slurs.lastNotesEnd.second >= offset)
        slurs.lastNotesEnd.second += text.size();
    } else if (!names.empty()) {
      // Before the upper voice's later column that starts then.
      const std::set<int>& later = upperNoteColumns.at(timed.start);
      const auto next = later.upper_bound(pos);
      for (const std::string& name : names) pieces.before.emplace(next != later.end() ? *next : pos, name);
    }
  }
}

// The voices that the column's grace notes and inline fields go with.
void TwoVoiceBarWriter::ChooseFieldsVoice(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // Grace notes lead to a note: they go with a voice that has one here
  // (the upper one first), not before the other voice's rest.
  graceVoice = beforeVoice;
  // A key change or tempo mark waiting for this column of the lower voice
  // waits on for the upper voice's notes that start with it, later in the
  // staff: read back, both stand in one column, after the field, which
  // goes with the upper voice there.
  const bool upperLater = upperNoteStarts.contains(timed.start) && upperNoteStarts[timed.start] > pos;
  // So does one waiting for a column that starts with a column written
  // before the field: read back, the two are one column, before it.
  const bool joinsEarlier = writtenStarts.contains(timed.start);
  writtenStarts.insert(timed.start);
  fieldsVoice = (signsVoice == kLower && upperLater) || joinsEarlier ? -1 : signsVoice;
  // A key change holds for the whole staff from where it stands, and ABC
  // players read a key field after the "&" as that voice's alone, to the
  // bar line: one that would go with the lower voice here goes with the
  // upper one, before its part of the column, or at the end of its text
  // where it has none. (The lower voice's notes are read in the key the
  // upper voice's text ends in, and keep their pitches by accidentals of
  // their own; one before a rest of the upper voice still to come waits
  // for that rest, below.)
  upperKeys.clear();
  if (fieldsVoice == kLower && (byLength || !parts[kUpper].empty() || clock[kUpper] > timed.start)) {
    upperKeys = TakeKeyFields(fields);
    if (parts[kUpper].empty()) {
      voices[kUpper] += NewKeys(upperKeys);
      upperKeys.clear();
    }
  }
}

void TwoVoiceBarWriter::ChooseSlurEndVoice(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // A slur ends on a note: its sign goes with the voice that has notes
  // here, the upper one's before the lower's.
  slurEndVoice = signsVoice;
  for (const int voice : {kLower, kUpper}) {
    for (int i = 0; i < column->GetNoteCount() && !parts[voice].empty(); ++i) {
      if (parts[voice][static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code)) {
        slurEndVoice = voice;
        break;
      }
    }
  }
  // The reader reads the upper voice before the lower one: a slur the
  // lower voice opened in this bar closes in the lower voice, on its note
  // or rest here.
  if (slurs.slursOpenBelow > 0 && !parts[kLower].empty()) slurEndVoice = kLower;
  // ABC's slurs belong to a voice: one the lower voice opened cannot end
  // on a note the upper voice has alone (the reader reads that voice
  // first, before the slur is open), and is left out.
  closeBelow = slurs.slursOpenBelow > 0 && parts[kLower].empty() && pieces.after.count(pos) != 0;
  if (closeBelow) slurEndVoice = -1;
  // A slur that ends on the lower voice's notes alone, where a column of
  // the upper voice's notes starts with them: read back, the two are one
  // column, whose slur ends go with the upper voice's notes. They go there
  // now (after those notes, written or still to come). (A slur the lower
  // voice opened closes in the lower voice.)
  joinsUpper = !byLength && !voiceNotes[kUpper] && OtherUpperNotes(timed.start, pos);
  if (joinsUpper && slurEndVoice == kLower && slurs.slursOpenBelow == 0 && pieces.after.count(pos) != 0) {
    std::string ends;
    Flush(pieces.after, pos, ends);
    if (const auto written = places.upperNotesEndAt.find(timed.start);
        written != places.upperNotesEndAt.end()) {
      InsertInVoice(kUpper, written->second, ends, true);
    } else {
      slurs.heldSlurEnds[timed.start] += ends;
    }
  }
  // A slur that ends on a column of rests alone in a bar split by its
  // notes' lengths: read back, the bar is one of two voices, where such a
  // slur ends on the last notes before the rest. It ends there now.
  if (byLength && !voiceNotes[kUpper] && !voiceNotes[kLower] && slurs.slursOpenBelow == 0 &&
      slurs.lastNotesEnd.first >= 0 && pieces.after.count(pos) != 0) {
    std::string ends;
    Flush(pieces.after, pos, ends);
    InsertInVoice(slurs.lastNotesEnd.first, slurs.lastNotesEnd.second, ends, true);
    slurs.lastNotesEnd.second += ends.size();
  }
}

void TwoVoiceBarWriter::TakeTupletSigns(const KChord* column, const KColumnTime& timed) {
  const int pos = column->GetPos();
  // A tuplet's sign goes with the voice the tuplet is of.
  // (The bracket of a tuplet of one voice says which; another goes by the
  // column's.)
  const int columnTupletVoice = byLength || timed.tupletVoice < 0 ? beforeVoice : timed.tupletVoice;
  tupletSigns[kUpper].clear();
  tupletSigns[kLower].clear();
  const auto end = pieces.before.upper_bound(pos);
  for (auto it = pieces.before.begin(); it != end;) {
    const std::string& sign = it->second;
    int tupletVoice = columnTupletVoice;
    if (!byLength) {
      // (Each bracket once: two at one column may write the same sign.)
      auto [own, last] = pieces.tupletVoices.equal_range(it->first);
      while (own != last && own->second.first != sign) ++own;
      if (own != last) {
        tupletVoice = own->second.second;
        pieces.tupletVoices.erase(own);
      }
    }
    if (parts[tupletVoice].empty()) tupletVoice = beforeVoice;
    if (tupletVoice != beforeVoice && sign.size() > 1 && sign[0] == '(' && sign[1] >= '1' && sign[1] <= '9') {
      tupletSigns[tupletVoice] += sign;
      it = pieces.before.erase(it);
    } else {
      ++it;
    }
  }
}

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
          timed.start + 1LL * column->GetNoteLength(i) * timed.tupletNum / std::max(1, timed.tupletDen);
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
            timed.start + 1LL * column->GetNoteLength(i) * timed.tupletNum / std::max(1, timed.tupletDen);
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
  const auto& nextParts = tie.nextParts;
  // A tie whose voice goes on at the next column after rests, the
  // column's notes all having ended (none held into a note struck when
  // it ends): a tie sign there would tie the note into a rest, which
  // reads back as the slur over the note alone that playback makes of
  // it. It is written as that slur. (The other voice's notes may sound
  // up to the next column, where none of their pitches is struck: the
  // tie holds none of them either.)
  if (next != nullptr && !joinsUpper && pieces.ties.count(pos) == 1 && pieces.tiedPitches.count(pos) == 0 &&
      !parts[tieVoice].empty() && !nextParts[tieVoice].empty()) {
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
    for (int i = 0; i < column->GetNoteCount() && ended; ++i) {
      if (!IsNoteEntry(column->GetNote(i).code)) continue;
      EntryMask one(static_cast<std::size_t>(column->GetNoteCount()), false);
      one[static_cast<std::size_t>(i)] = true;
      const long long end =
          timed.start + 1LL * column->GetNoteLength(i) * timed.tupletNum / std::max(1, timed.tupletDen);
      ended = end <= INT_MAX && !StruckAgainAt(line, *column, one, time, static_cast<int>(end)) &&
              (end <= nextStart || !SoundsAPitchOf(line, *column, one, *next));
    }
    const bool nextNotes = HoldsNotes(*next, nextParts[tieVoice]);
    if (nextNotes && ended) {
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
            holds = end <= INT_MAX && StruckAgainAt(line, *column, one, time, static_cast<int>(end));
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
    bool ok = true;
    for (int at = clock[kLower];
         const int rest : CatchUpRests(clock[kLower], timed.start, onsets, restStarts, ok)) {
      voices[kLower] += "z" + LengthText(rest, unit);
      AddItem(items[kLower], at, VoiceItem::kRests);
      at += rest;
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

// The voice's part of the column, with what goes before and after it.
void TwoVoiceBarWriter::WriteVoicePart(const KChord* column, const KColumnTime& timed, int voice) {
  WriteRestsUpTo(column, timed, voice);
  WriteWaitingFields(timed, voice);
  WriteSignsBefore(column, timed, voice);
  WriteGracesAndWaitingSigns(column, timed, voice);
  std::map<int, int> carried = CarriedAccidentals(column, timed, voice);
  WriteNotes(column, timed, voice, carried);
  WriteTiesAndSlurEnds(column, timed, voice);
}

// The rests that bring the voice up to the column.
void TwoVoiceBarWriter::WriteRestsUpTo(const KChord* column, const KColumnTime& timed, int voice) {
  const int pos = column->GetPos();
  std::string& text = voices[voice];
  if (timed.start > clock[voice]) {
    // (Under a tuplet written in this voice, rests of its time.)
    const auto tuplet = gapTuplets[voice].find(pos);
    const auto [num, den] = tuplet != gapTuplets[voice].end() ? tuplet->second : std::pair<int, int>(1, 1);
    const std::vector<int> rests = num == den ? GapRestsClearOfDots(clock[voice], timed.start, onsets, dotted)
                                              : GapRests(clock[voice], timed.start, onsets, num, den);
    const auto fieldsBeforeRestAt = [&](int start) {
      const auto waiting = fieldsBeforeUpperRest.find(start);
      if (voice != kUpper || waiting == fieldsBeforeUpperRest.end()) return;
      text += NewKeys(waiting->second.first);
      fieldsBeforeUpperRest.erase(waiting);
    };
    int restStart = clock[voice];
    for (const int rest : rests) {
      fieldsBeforeRestAt(restStart);
      AddItem(items[voice], restStart, VoiceItem::kRests);
      restStart += rest;
      text += "z" + LengthText(static_cast<int>(1LL * rest * den / num), unit);
    }
    if (rests.empty()) {
      // Read back, each of these rests starts a column of its own.
      std::vector<int> starts;
      fieldsBeforeRestAt(clock[voice]);
      text += RestsText(clock[voice], timed.start - clock[voice], unit, starts, restLengths);
      readOnsets.insert(starts.begin(), starts.end());
      for (const int start : starts) AddItem(items[voice], start, VoiceItem::kRests);
    }
  }
}

// The inline fields that wait for the voice's part of the column.
void TwoVoiceBarWriter::WriteWaitingFields(const KColumnTime& timed, int voice) {
  std::string& text = voices[voice];
  if (voice == kUpper) {
    // Fields waiting for a rest of the upper voice that has not come:
    // with this column where it starts with theirs, else in the lower
    // voice where they stood.
    // (The later ones first: each keeps where the earlier ones stand.)
    const auto passed = fieldsBeforeUpperRest.upper_bound(timed.start);
    std::string keysPassed;
    std::string startsHere;
    for (auto waiting = std::make_reverse_iterator(passed); waiting != fieldsBeforeUpperRest.rend();
         ++waiting) {
      if (waiting->first == timed.start) {
        startsHere = waiting->second.first;
      } else {
        std::string others = waiting->second.first;
        keysPassed.insert(0, TakeKeyFields(others));
        InsertInVoice(kLower, waiting->second.second, others, true);
      }
    }
    fieldsBeforeUpperRest.erase(fieldsBeforeUpperRest.begin(), passed);
    // (Their key fields go with the upper voice, before this column.)
    text += NewKeys(keysPassed + startsHere + upperKeys);
  }
  if (voice == fieldsVoice) {
    if (voice == kLower && !byLength && !fields.empty() && parts[kUpper].empty() &&
        clock[kUpper] <= timed.start) {
      auto& [waiting, at] = fieldsBeforeUpperRest[timed.start];
      waiting += fields;
      at = text.size();
    } else {
      text += voice == kUpper ? NewKeys(fields) : fields;
    }
    fields.clear();
  }
}

// The signs before the column that the voice writes, with the tuplets' signs
// and the slur starts held for its notes.
void TwoVoiceBarWriter::WriteSignsBefore(const KChord* column, const KColumnTime& timed, int voice) {
  const int pos = column->GetPos();
  std::string& text = voices[voice];
  if (voice == kUpper && voiceNotes[kUpper]) places.upperSignsAt[timed.start] = text.size();
  // Where the slur starts among the signs before the column begin in
  // the text (npos: this voice writes none of those signs).
  std::size_t slursAt = std::string::npos;
  if (voice == beforeVoice) {
    const std::size_t from = text.size();
    FlushBefore(pieces.before, pos, text);
    slursAt = text.size();
    while (slursAt > from && text[slursAt - 1] == '(') --slursAt;
    if (voice == kLower) slurs.slursOpenBelow += SlurSigns(text.substr(from), '(');
    // (A slur the upper voice opens inside one opened in the lower
    // voice would take the lower voice's ")" of that one.)
    if (voice == kUpper && SlurSigns(text.substr(from), '(') > 0 &&
        ((slurs.openedBelow && slurs.slursOpenBelow > 0) || slurs.heldLowerSlurStarts.contains(timed.start)))
      slurs.leftOut = true;
  }
  if (voice == kLower && voiceNotes[kLower]) {
    if (const auto held = slurs.heldLowerSlurStarts.find(timed.start);
        held != slurs.heldLowerSlurStarts.end()) {
      // (The slurs held for the note start among its signs too.)
      slursAt = std::min(slursAt, text.size());
      text += held->second;
      slurs.slursOpenBelow += SlurSigns(held->second, '(');
      slurs.openedBelow = slurs.openedBelow || !held->second.empty();
      slurs.heldLowerSlurStarts.erase(held);
    }
  }
  // (A tuplet's sign goes before the slurs that start at the column, as
  // the signs before a column are written.)
  {
    std::string signs = tupletSigns[voice];
    if (const auto split = voiceTuplets[voice].find(pos); split != voiceTuplets[voice].end())
      signs += split->second;
    text.insert(std::min(slursAt, text.size()), signs);
  }
}

// The grace notes before the voice's part of the column, and the slur starts
// and decorations that wait for the upper voice's notes.
void TwoVoiceBarWriter::WriteGracesAndWaitingSigns(const KChord* column, const KColumnTime& timed,
                                                   int voice) {
  const int pos = column->GetPos();
  std::string& text = voices[voice];
  if (voice == kLower && voiceNotes[kLower]) places.lowerNotesAt.try_emplace(timed.start, text.size());
  // (Where the grace notes written here start in the text.)
  std::size_t gracesAt = std::string::npos;
  if (voice == graceVoice && !graces.empty() &&
      (voice == kUpper || !upperNoteStarts.contains(timed.start) || upperNoteStarts[timed.start] <= pos)) {
    gracesAt = text.size();
    text += "{" + graces + "}";
    graces.clear();
  }
  bool notesStartHere = false;
  if (voiceNotes[voice] && (!places.notesAt.contains(timed.start) ||
                            (voice == kUpper && places.notesAt[timed.start].first == kLower))) {
    places.notesAt[timed.start] = {voice, text.size()};
    notesStartHere = true;
  }
  if (voice == kUpper && voiceNotes[kUpper]) {
    // A slur start waiting for these notes opens before their grace
    // notes, as the signs before a column are written: read back, it
    // stands there. (Not before grace notes that start the voice's text:
    // read back, those stand before the bar, and the slur after them.)
    if (const auto held = slurs.heldSlurStarts.find(timed.start); held != slurs.heldSlurStarts.end()) {
      if (gracesAt == std::string::npos || gracesAt == 0) {
        text += held->second;
      } else {
        text.insert(gracesAt, held->second);
        if (notesStartHere) places.notesAt[timed.start].second += held->second.size();
      }
      slurs.heldSlurStarts.erase(held);
    }
    places.upperNotesAt[timed.start] = text.size();
    if (const auto held = heldDecorations.find(timed.start); held != heldDecorations.end()) {
      text += held->second;
      heldDecorations.erase(held);
    }
  }
}

// The accidentals the voice's notes of the column write that they do not
// hold, by row.
std::map<int, int> TwoVoiceBarWriter::CarriedAccidentals(const KChord* column, const KColumnTime& timed,
                                                         int voice) {
  const int pos = column->GetPos();
  // A note on a row whose accidental the other voice's note set earlier
  // in the bar sounds it (the staff's accidentals hold for the bar, both
  // voices'): it is written with that accidental, as each voice of ABC
  // keeps its own.
  // (Read back, a column of the other voice that starts with this one
  // is one column with it, whose accidental on a row both voices' notes
  // there take: a note on such a row writes the bar's accidental even
  // where its own voice has it already.)
  std::map<int, int> carried;
  for (int i = 0; i < column->GetNoteCount(); ++i) {
    const int row = column->GetNote(i).position;
    if (!parts[voice][static_cast<std::size_t>(i)] || !IsNoteEntry(column->GetNote(i).code)) continue;
    // (So does a unison of the two voices in this column.)
    bool shared = false;
    for (int k = 0; k < column->GetNoteCount(); ++k) {
      shared = shared || (!parts[voice][static_cast<std::size_t>(k)] && column->GetNote(k).position == row &&
                          IsNoteEntry(column->GetNote(k).code));
    }
    int sharedCode = -1;
    for (const KChord* other : columns) {
      if (other == column || time.At(other->GetPos())->start != timed.start ||
          time.At(other->GetPos())->kind != KColumnTime::Kind::kNotes)
        continue;
      for (int k = 0; k < other->GetNoteCount(); ++k) {
        const NotePair there = other->GetNote(k);
        if (there.position != row) continue;
        shared = shared || IsNoteEntry(there.code);
        if (AccidentalText(there.code) != nullptr && sharedCode < 0) sharedCode = there.code;
      }
    }
    const auto set = accidentals.barAccidentals.find(row);
    if (shared && sharedCode >= 0) {
      // (The accidental of its own pitch: where it differs from the
      // other column's, the reader keeps each in a column of its own.)
      const int sounds = AccidentalOfShift(line.GetPitchAtRow(row, pos) -
                                           KStaffLine::NaturalPitchAtRow(line.GetType(), row));
      carried[row] = sounds != 0 ? sounds : sharedCode;
      continue;
    }
    const auto own = accidentals.voiceAccidentals[voice].find(row);
    // (A note after a grace note whose accidental was added on its row
    // writes the accidental it sounds, which the added one would change.)
    if (set == accidentals.barAccidentals.end() && own == accidentals.voiceAccidentals[voice].end() &&
        accidentals.graceAddedAccidentals.contains(row) && !HoldsAccidentalOn(*column, row)) {
      const int sounds = AccidentalOfShift(line.GetPitchAtRow(row, pos) -
                                           KStaffLine::NaturalPitchAtRow(line.GetType(), row));
      if (sounds != 0) carried[row] = sounds;
      continue;
    }
    if (set == accidentals.barAccidentals.end()) continue;
    if (shared || own == accidentals.voiceAccidentals[voice].end() || own->second != set->second)
      carried[row] = set->second;
  }
  if (!keyChanges.empty())
    KeepPitchesOverKeyChange(line, *column, parts[voice], parts[kLower], barKeys,
                             accidentals.voiceAccidentals[kLower], accidentals.barAccidentals, carried,
                             addedAccidentals, voice == kUpper ? UpperTextKeyAt() : -1);
  return carried;
}

// The voice's part of the column; the voice goes on with the accidentals
// written.
void TwoVoiceBarWriter::WriteNotes(const KChord* column, const KColumnTime& timed, int voice,
                                   std::map<int, int>& carried) {
  std::string& text = voices[voice];
  const std::string restSign =
      byLength ? std::string() : SharedRestTupletSign(parts[voice], attachments, time, timed, voice);
  const std::size_t restSignAt = text.size();
  text += restSign;
  text += NoteColumnText(*column, unit, rowOffset, false, 0, &parts[voice], &carried).notes;
  lastRestSign[voice] = {restSignAt, restSign.size(), text.size()};
  AddItem(items[voice], timed.start, ItemOf(*column, parts[voice]));
  // The voice goes on with the accidentals written: a row's own first
  // one in the column, else the one carried onto it.
  std::set<int> ownRows;
  for (int i = 0; i < column->GetNoteCount(); ++i) {
    const NotePair note = column->GetNote(i);
    if (parts[voice][static_cast<std::size_t>(i)] && AccidentalText(note.code) != nullptr &&
        ownRows.insert(note.position).second)
      carried[note.position] = note.code;
  }
  for (const auto& [row, code] : carried) accidentals.voiceAccidentals[voice][row] = code;
}

// The ties and slur ends after the voice's part of the column, and the
// voice's time after it.
void TwoVoiceBarWriter::WriteTiesAndSlurEnds(const KChord* column, const KColumnTime& timed, int voice) {
  const int pos = column->GetPos();
  std::string& text = voices[voice];
  if (voice == tieVoice && pieces.ties.count(pos) != 0) {
    const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
    ties.heldInto[end] = voice;
    ties.heldFrom[end] = timed.start;
    if (columnStarts.count(timed.start) == 1 && HoldsNotesOnlyOf(*column, parts[voice]))
      ties.heldAlone.insert(end);
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      if (parts[voice][static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code))
        ties.heldPitches[voice][end].insert(line.GetPitchAtRow(column->GetNote(i).position, pos));
    }
  }
  if (voice == tieVoice) Flush(pieces.ties, pos, text);
  if (voice == shareTie) text += sharedTie;
  if (voice == slurEndVoice) {
    const std::size_t from = text.size();
    Flush(pieces.after, pos, text);
    if (voice == kLower)
      slurs.slursOpenBelow = std::max(0, slurs.slursOpenBelow - SlurSigns(text.substr(from), ')'));
  }
  if (voice == slurEndVoice && voiceNotes[voice]) slurs.lastNotesEnd = {voice, text.size()};
  if (voice == kUpper && voiceNotes[kUpper]) {
    if (const auto held = slurs.heldSlurEnds.find(timed.start); held != slurs.heldSlurEnds.end()) {
      text += held->second;
      slurs.heldSlurEnds.erase(held);
    }
    places.upperNotesEndAt[timed.start] = text.size();
  }
  clock[voice] =
      std::max(clock[voice], timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice));
}

// The accidentals the staff's notes on each row sound after the column.
void TwoVoiceBarWriter::KeepBarAccidentals(const KChord* column) {
  KeepWrittenAccidentals(column);
  for (const auto& [row, code] : addedAccidentals) {
    if (!HoldsAccidentalOn(*column, row)) accidentals.barAccidentals[row] = code;
  }
}

// The accidentals the bar has set on the rows of the part's notes: a
// further overlay's notes write them, as the lower voice's column they
// join read back does.
std::map<int, int> TwoVoiceBarWriter::BarAccidentalsOn(const KChord* column, const EntryMask& part) const {
  std::map<int, int> carried;
  for (int i = 0; i < column->GetNoteCount(); ++i) {
    const int row = column->GetNote(i).position;
    const auto set = accidentals.barAccidentals.find(row);
    if (part[static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code) &&
        set != accidentals.barAccidentals.end())
      carried[row] = set->second;
  }
  return carried;
}

// The accidentals the column holds, on the rows they stand on to the bar
// line.
void TwoVoiceBarWriter::KeepWrittenAccidentals(const KChord* column) {
  SetBarAccidentals(*column, accidentals.barAccidentals);
}

// The slurs the lower voice opened that end on a note the upper voice has
// alone are left out (see ChooseSlurEndVoice).
void TwoVoiceBarWriter::LeaveOutLowerSlurs(const KChord* column) {
  const int pos = column->GetPos();
  if (closeBelow) {
    slurs.leftOut = true;
    std::string ends;
    Flush(pieces.after, pos, ends);
    std::string& lower = voices[kLower];
    int k = SlurSigns(ends, ')');
    for (; k > 0 && slurs.slursOpenBelow > 0; --k, --slurs.slursOpenBelow) {
      for (std::size_t i = lower.size(); i-- > 0;) {
        if (lower[i] == '(' && SlurSigns(lower.substr(i, 2), '(') == 1) {
          lower.erase(i, 1);
          break;
        }
      }
    }
    // (The ends of slurs opened before go with the upper voice's note.)
    voices[kUpper].append(static_cast<std::size_t>(k), ')');
  }
}

// A voice's last rest needs no sign of a tuplet of its own: read back, it
// and the other voice's rest that starts with it are one column, which
// the line's time scales in both voices again, and nothing of the voice
// waits for it to end.
void TwoVoiceBarWriter::DropLastRestSigns() {
  for (const int voice : {kUpper, kLower}) {
    if (const auto [at, size, end] = lastRestSign[voice]; size > 0 && end == voices[voice].size())
      voices[voice].erase(at, size);
  }
}

void TwoVoiceBarWriter::WriteFieldsLeftWaiting() {
  // (Fields waiting for a rest of the upper voice, which has ended, stay in
  // the lower voice.)
  // Their key fields go at the end of the upper voice.
  std::string keysLeft;
  for (auto waiting = fieldsBeforeUpperRest.rbegin(); waiting != fieldsBeforeUpperRest.rend(); ++waiting) {
    std::string others = waiting->second.first;
    keysLeft.insert(0, TakeKeyFields(others));
    InsertInVoice(kLower, waiting->second.second, others, true);
  }
  voices[kUpper] += NewKeys(keysLeft);
}

void TwoVoiceBarWriter::WriteGracesAndSlursLeft() {
  // A voice that ends before the other is not filled up with a rest: the
  // bar lasts as long as its longer voice, and a rest of its own would stand
  // in a column of its own where the score has none.
  // Grace notes after the bar's last note stand at the end of the voice
  // that sounds longest, where the line has them.
  if (!graces.empty()) voices[clock[kUpper] >= clock[kLower] ? kUpper : kLower] += "{" + graces + "}";
  // (Slur ends whose upper notes went to the lower voice after all close
  // the upper voice.)
  for (const auto& [start, ends] : slurs.heldSlurEnds) voices[kUpper] += ends;
  for (const auto& [start, starts] : slurs.heldSlurStarts) voices[kUpper] += starts;
}

void TwoVoiceBarWriter::WriteEndingAtBarLine() {
  // An ending that starts at the bar line after the bar stands there when
  // its sign ends the voice whose last note or rest starts last (the upper
  // one where both start theirs together): the reader starts it a column
  // after that voice's last, which is the bar line only after the bar's
  // last column.
  std::string* endingVoice = &voices[kUpper];
  if (!voices[kLower].empty() && !items[kLower].empty() &&
      (items[kUpper].empty() || items[kLower].rbegin()->first > items[kUpper].rbegin()->first))
    endingVoice = &voices[kLower];
  for (const KColumnTime& after : time.Columns()) {
    if (after.pos <= columns.back()->GetPos()) continue;
    if (after.kind != KColumnTime::Kind::kBar) break;
    for (auto it = pieces.before.begin(); it != pieces.before.end() && it->first <= after.pos;) {
      const std::string& sign = it->second;
      if (sign.size() == 2 && sign[0] == '[' && sign[1] >= '1' && sign[1] <= '9') {
        *endingVoice += sign;
        it = pieces.before.erase(it);
      } else {
        ++it;
      }
    }
    break;
  }
}

void TwoVoiceBarWriter::WriteFieldsAfterLastColumn() {
  // A lower voice with nothing in it (the bar's rests and notes all went
  // to the upper one) is no overlay: an empty one reads back as none.
  // A field after the bar's last column goes after the voice that sounds
  // longest (the one read last of those that do): the reader puts it where
  // the voice it follows ends.
  // (A key field goes at the end of the upper voice, whose key the lower
  // one is read in.)
  voices[kUpper] += NewKeys(TakeKeyFields(fields));
  if (!fields.empty()) {
    std::string* longest = &voices[kUpper];
    int end = clock[kUpper];
    if (!voices[kLower].empty() && clock[kLower] >= end) {
      longest = &voices[kLower];
      end = clock[kLower];
    }
    for (std::size_t k = 0; k < overlays.extraVoices.size(); ++k) {
      if (overlays.extraClock[k] >= end) {
        longest = &overlays.extraVoices[k];
        end = overlays.extraClock[k];
      }
    }
    *longest += fields;
    fields.clear();
  }
}

void TwoVoiceBarWriter::OrderVoices() {
  // Where the reader would turn the voices before it reads a note (the
  // upper voice starts with rests beside whole notes or breves alone of the
  // lower one), the lower voice goes first: read back, either way its notes
  // are drawn with stems up, and the staff writes it first again. (Only
  // where nothing in the voices is read by their order, and the reader does
  // not turn them that way round.)
  const bool lowerFirst = !byLength && overlays.extraVoices.empty() && !voices[kLower].empty() &&
                          ReaderTurnsVoicesFirst(items[kUpper], items[kLower]) &&
                          !ReaderMayTurnVoices(items[kLower], items[kUpper]) &&
                          ReadInEitherOrder(voices[kUpper]) && ReadInEitherOrder(voices[kLower]);
  if (lowerFirst) {
    std::swap(voices[kUpper], voices[kLower]);
  } else if (const int turn = ReaderTurnsVoicesAt(items[kUpper], items[kLower]);
             !byLength && !voices[kLower].empty() && turn >= 0 &&
             !ReaderMayTurnVoices(items[kLower], items[kUpper], turn)) {
    // Where it turns them after notes, their music from there on changes
    // over, as the reader draws it.
    ChangeVoicesOverAt(voices[kUpper], voices[kLower], barStart, turn, unit);
  }
}

void TwoVoiceBarWriter::SplitOverlayRests() {
  // The further overlays' rests start with columns as the bar reads back:
  // those of its notes and the rests that start columns of their own, known
  // now that every voice is written. Read back, rests of the voices the
  // overlay's rests were written before (a voice catching up at the same
  // column, or later) stand as columns all the same, and the bar written
  // again splits the overlay's rests at them from the start: so they are
  // split here.
  for (std::size_t k = 0; k < overlays.extraVoices.size(); ++k) {
    std::string& text = overlays.extraVoices[k];
    std::size_t silence = 0;
    for (std::size_t at = text.find(kOverlayRestsOpen); at != std::string::npos;
         at = text.find(kOverlayRestsOpen, at)) {
      const std::size_t end = text.find(kOverlayRestsClose, at + 1);
      std::string restText = text.substr(at + 1, end - at - 1);
      if (silence < overlays.extraSilences[k].size()) {
        const auto [from, to] = overlays.extraSilences[k][silence++];
        // (Not where one would be shorter than the reader makes a rest.)
        if (const std::vector<int> rests = OverlayGapRests(from, to, readOnsets);
            !rests.empty() && *std::min_element(rests.begin(), rests.end()) >= kShortestRest) {
          restText.clear();
          for (const int rest : rests) restText += "z" + LengthText(rest, unit);
        }
      }
      text.replace(at, end + 1 - at, restText);
      at += restText.size();
    }
  }
}

void TwoVoiceBarWriter::KeepOverlayTupletSigns() {
  // The tuplet signs of the further overlays' notes stay in the last one
  // alone: the reader leaves that one's out where the lower voice's
  // tuplet scales the notes already, and joins an earlier one's to the
  // upper voice's tuplet, which would then scale that voice's notes too.
  for (std::size_t k = 0; k < overlays.extraVoices.size(); ++k) {
    std::string& text = overlays.extraVoices[k];
    for (std::size_t at = text.find(kOverlaySignMark); at != std::string::npos;
         at = text.find(kOverlaySignMark, at)) {
      const std::size_t end = text.find(kOverlaySignMark, at + 1);
      if (k + 1 == overlays.extraVoices.size()) {
        text.erase(end, 1);
        text.erase(at, 1);
      } else {
        text.erase(at, end + 1 - at);
      }
    }
  }
}

// The voices joined as overlays; sets what the writing tells its caller.
std::string TwoVoiceBarWriter::JoinVoices() {
  if (readBack != nullptr) *readBack = overlays.extraVoices.empty() ? std::set<int>() : readOnsets;
  std::string written = voices[kUpper];
  if (!voices[kLower].empty() || !overlays.extraVoices.empty()) written += " & " + voices[kLower];
  for (const std::string& extra : overlays.extraVoices) written += " & " + extra;
  placed = !(slurs.openedBelow && (slurs.leftOut || !overlays.extraVoices.empty())) &&
           std::all_of(slurs.heldLowerSlurStarts.begin(), slurs.heldLowerSlurStarts.end(),
                       [](const auto& held) { return held.second.empty(); });
  return written;
}

}  // namespace abc_writer
