// The text of one voice's part of a column in a bar of two voices: fields,
// signs, grace notes, notes and the accidentals they carry (the rests up to
// it in KStaffLineAbcVoiceBarRests.cpp).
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
  tupletSignsAt = std::string::npos;
  signsFrom = std::string::npos;
  if (voice == beforeVoice) {
    const std::size_t from = text.size();
    signsFrom = from;
    FlushBefore(pieces.before, pos, text);
    // (The signs come in order: endings, then tuplets' signs.)
    for (std::size_t at = text.find('(', from); at != std::string::npos && tupletSignsAt == std::string::npos;
         at = text.find('(', at + 1)) {
      if (IsTupletSign(text.substr(at, 2))) tupletSignsAt = at;
    }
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
    const std::size_t at = std::min(slursAt, text.size());
    text.insert(at, signs);
    if (!signs.empty()) tupletSignsAt = std::min(tupletSignsAt, at);
  }
}

// The grace notes before the voice's part of the column, and the slur starts
// and decorations that wait for the upper voice's notes.
void TwoVoiceBarWriter::WriteGracesAndWaitingSigns(const KChord* column, const KColumnTime& timed,
                                                   int voice) {
  const int pos = column->GetPos();
  std::string& text = voices[voice];
  const auto [lowerAt, lowerHere] = voice == kLower && voiceNotes[kLower]
                                       ? places.lowerNotesAt.try_emplace(timed.start, text.size())
                                       : std::pair(places.lowerNotesAt.end(), false);
  // (Where the grace notes written here start in the text.)
  std::size_t gracesAt = std::string::npos;
  if (voice == graceVoice && !graces.empty() &&
      (voice == kUpper || !upperNoteStarts.contains(timed.start) || upperNoteStarts[timed.start] <= pos)) {
    // (Before the tuplet's sign that starts at the notes, as one voice
    // writes them: a player counts grace notes after the sign in the
    // tuplet, and shortens them.)
    gracesAt = std::min(tupletSignsAt, text.size());
    // (Grace notes in the column of the upper voice's first notes go
    // before all its signs: read back, they are a column before the bar,
    // and the signs stand after them.)
    if (voice == kUpper && KLineTime::HoldsOwnGraces(*column) && signsFrom == 0) gracesAt = 0;
    text.insert(gracesAt, "{" + graces + "}");
    graces.clear();
    // (The lower voice's notes start before their grace notes.)
    if (lowerHere) lowerAt->second = gracesAt;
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
    // (A note there of another pitch, where neither holds an accidental:
    // a key change between the two columns sets them apart.)
    bool otherPitch = false;
    const int pitch = line.GetPitchAtRow(row, pos);
    for (const KChord* other : columns) {
      if (other == column || time.At(other->GetPos())->start != timed.start ||
          time.At(other->GetPos())->kind != KColumnTime::Kind::kNotes)
        continue;
      for (int k = 0; k < other->GetNoteCount(); ++k) {
        const NotePair there = other->GetNote(k);
        if (there.position != row) continue;
        shared = shared || IsNoteEntry(there.code);
        otherPitch = otherPitch || (IsNoteEntry(there.code) && line.GetPitchAtRow(row, other->GetPos()) != pitch);
        if (AccidentalText(there.code) != nullptr && sharedCode < 0) sharedCode = there.code;
      }
    }
    const auto set = accidentals.barAccidentals.find(row);
    if (shared && sharedCode < 0 && otherPitch) {
      // Written with the accidental it sounds, so that the reader keeps
      // it apart from the other column rather than giving both the other
      // note's accidental.
      if (const int sounds = AccidentalOfShift(pitch - KStaffLine::NaturalPitchAtRow(line.GetType(), row));
          sounds != 0)
        carried[row] = sounds;
      continue;
    }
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
    if (shared || accidentals.rowsByOrder.contains(row) || own == accidentals.voiceAccidentals[voice].end() || own->second != set->second)
      carried[row] = set->second;
  }
  if (!keyChanges.empty())
    KeepPitchesOverKeyChange(line, *column, parts[voice], parts[kLower], barKeys,
                             accidentals.voiceAccidentals[kLower], accidentals.barAccidentals, carried,
                             addedAccidentals, voice == kUpper ? UpperTextKeyAt() : -1);
  // An accidental another voice's note of this column writes over the key
  // change stands, read back, on the column's row, which this voice's note
  // there sounds too: written here as well, the bar writes the same again.
  for (const auto& [row, code] : addedAccidentals) {
    for (int i = 0; i < column->GetNoteCount() && !carried.contains(row); ++i) {
      if (parts[voice][static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code) &&
          column->GetNote(i).position == row)
        carried[row] = code;
    }
  }
  return carried;
}

// The voice's part of the column; the voice goes on with the accidentals
// written.
void TwoVoiceBarWriter::WriteNotes(const KChord* column, const KColumnTime& timed, int voice,
                                   std::map<int, int>& carried) {
  std::string& text = voices[voice];
  const std::string restSign =
      byLength ? std::string() : SharedRestTupletSign(parts[voice], attachments, time, timed, voice);
  // Rests alone of a voice whose notes before them still sound (a dotted
  // chord beside the column's shorter notes before), or that a silence too
  // short for a rest leads to: they end where the line's time ends them, so
  // the voice rests from its time until then (in one go with that silence),
  // and not at all where its notes sound on past it.
  if (RestsGoOnFromTheVoicesTime(column, timed, voice)) {
    const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
    if (end > clock[voice]) WriteRestsText(voice, clock[voice], end);
    lastRestSign[voice] = {text.size(), 0, text.size()};
    return;
  }
  const std::size_t restSignAt = text.size();
  text += restSign;
  text += NoteColumnText(*column, unit, rowOffset, false, 0, &parts[voice], &carried).notes;
  lastRestSign[voice] = {restSignAt, restSign.size(), text.size()};
  AddItem(items[voice], timed.start, ItemOf(*column, parts[voice]));
  // The voice goes on with the accidentals written: a row's own first
  // one in the column, else the one carried onto it. (An accidental of the
  // column on a row where the voice has no note of its own is not
  // written in its text: it stays with the voice whose note it stands
  // before.)
  std::set<int> ownRows;
  for (int i = 0; i < column->GetNoteCount(); ++i) {
    const NotePair note = column->GetNote(i);
    if (parts[voice][static_cast<std::size_t>(i)] && AccidentalText(note.code) != nullptr &&
        PartHoldsNoteOn(*column, parts[voice], note.position) && ownRows.insert(note.position).second)
      carried[note.position] = note.code;
  }
  for (const auto& [row, code] : carried) accidentals.voiceAccidentals[voice][row] = code;
}

// The ties and slur ends after the voice's part of the column, and the
// voice's time after it.
void TwoVoiceBarWriter::WriteTiesAndSlurEnds(const KChord* column, const KColumnTime& timed, int voice) {
  const int pos = column->GetPos();
  std::string& text = voices[voice];
  // (The voice of the column's second tie holds its notes on too: where
  // its notes end with the tie's voice's, the tie's voice is the one kept.)
  const bool shared = voice == shareTie && !sharedTie.empty();
  if ((voice == tieVoice && pieces.ties.count(pos) != 0) || shared) {
    const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
    if (!shared || !ties.heldInto.contains(end)) {
      ties.heldInto[end] = voice;
      ties.heldFrom[end] = timed.start;
    }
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
  KeepRowsSoundingByOrder(column);
  KeepWrittenAccidentals(column);
  for (const auto& [row, code] : addedAccidentals) {
    if (!HoldsAccidentalOn(*column, row)) accidentals.barAccidentals[row] = code;
  }
}

// The rows the column's accidentals stand on that sound by the order of
// columns: where a column that starts with it sounds a note there at
// another pitch.
void TwoVoiceBarWriter::KeepRowsSoundingByOrder(const KChord* column) {
  const int pos = column->GetPos();
  const int start = time.At(pos)->start;
  for (int i = 0; i < column->GetNoteCount(); ++i) {
    if (AccidentalText(column->GetNote(i).code) == nullptr) continue;
    const int row = column->GetNote(i).position;
    const int pitch = line.GetPitchAtRow(row, pos);
    bool apart = false;
    for (const KChord* other : columns) {
      if (other == column || time.At(other->GetPos())->start != start) continue;
      for (int k = 0; k < other->GetNoteCount(); ++k) {
        const NotePair there = other->GetNote(k);
        apart = apart || (there.position == row && IsNoteEntry(there.code) &&
                          line.GetPitchAtRow(row, other->GetPos()) != pitch);
      }
    }
    if (apart)
      accidentals.rowsByOrder.insert(row);
    else
      accidentals.rowsByOrder.erase(row);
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

}  // namespace abc_writer
