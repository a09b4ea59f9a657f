// The writing of one bar in two voices, column by column
// (TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h): the bar's onsets, upper
// notes and rests found first, then each column in turn. The steps of a
// column are in KStaffLineAbcVoiceBarParts, ...Signs, ...Ties and ...Text;
// the bar's end in KStaffLineAbcVoiceBarEnd.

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

int TwoVoiceBarWriter::LastStart() const {
  int last = 0;
  for (const KChord* column : columns) {
    if (const KColumnTime* at = time.At(column->GetPos()); at != nullptr) last = std::max(last, at->start);
  }
  return last;
}

// No tuplet scales a column of the bar.
bool TwoVoiceBarWriter::BarHoldsNoTuplet() const {
  return std::none_of(columns.begin(), columns.end(), [&](const KChord* column) {
    const KColumnTime* at = time.At(column->GetPos());
    return at != nullptr && (at->tupletNum != at->tupletDen || at->otherNum != at->otherDen);
  });
}

// No tuplet scales the column or has its bracket over it, and no tie sign
// is written at the column or for a tie of the line that holds notes on
// into it or over it:
// read back, a unison of the voices there has a head in each (a tie would
// hold the row's two heads as one). (A tie the line's text writes as no
// tie sign, or as a slur, reads back as none.)
bool TwoVoiceBarWriter::UnisonHeadsStand(const KChord* column) const {
  const int pos = column->GetPos();
  const KColumnTime* at = time.At(pos);
  if (at == nullptr || at->tupletNum != at->tupletDen || at->otherNum != at->otherDen || pieces.ties.count(pos) > 0)
    return false;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* mark = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (mark == nullptr) continue;
    const bool tie = mark->GetKind() == KExtendedObj::kTie;
    if (!tie && mark->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const auto [from, to] = KLineTime::BracketColumns(*mark);
    if (from <= pos && pos <= to && (!tie || pieces.ties.count(from) > 0)) return false;
  }
  return true;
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
  DropTiesEndingVoiceEarly();
  WriteFieldsLeftWaiting();
  WriteGracesAndSlursLeft();
  lowerMusicEnd = voices[kLower].size();
  WriteEndingAtBarLine();
  WriteFieldsAfterLastColumn();
  OrderVoices();
  FillShortVoices();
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
  if (GoOnInOverlayToTheEnd(column, timed)) return;
  for (EntryMask& part : parts) part = EntryMask();
  ColumnVoiceParts(*column, timed, clock, byLength, columnStarts, parts,
                   timed.wholesOnly && (LowerNotesNext(columns, time, pos) || LongerWholesHeldAbove(columns, time, pos) ||
                                        WholesTiedIntoTheLowerVoiceNext(line, columns, time, *column, timed, pieces)));
  SwapPartsForHeldTies(column, timed);
  MovePartsForTies(column, timed);
  GiveNotesToTheSilentVoice(column, timed);
  GoOnFromTheLowerVoicesWholes(column, timed);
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
  TieOnLastNotesAsReadBack(column, timed);
  ChooseTiedPitchesVoice(column, timed);
  CatchUpTheLowerVoice(column, timed);
  ShareTies(column);
  if (record != nullptr) (*record)[pos] = {parts[0], parts[1]};
  if (HoldsNotes(*column, parts[kUpper])) upperLastNotes = &timed;
  for (const int voice : {kUpper, kLower}) {
    if (parts[voice].empty()) continue;
    partHeldNotes[voice] = HoldsNotes(*column, parts[voice]);
    WriteVoicePart(column, timed, voice);
  }
  KeepBarAccidentals(column);
  LeaveOutLowerSlurs(column);
}

}  // namespace abc_writer
