// Which voice a column's signs, slurs, inline fields and tuplet signs go to
// in a bar of two voices.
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

bool TwoVoiceBarWriter::SlursEndingHereOpenHere(int pos) const {
  const auto [from, to] = pieces.slurEnds.equal_range(pos);
  const auto here = std::count_if(from, to, [pos](const auto& slur) { return slur.second == pos; });
  const auto [endFrom, endTo] = pieces.after.equal_range(pos);
  const auto ends = std::count_if(endFrom, endTo, [](const auto& sign) { return sign.second == ")"; });
  return here > 0 && here == ends && signsVoice == kUpper;
}

std::optional<int> TwoVoiceBarWriter::VoiceOfSlurEnds(int pos) const {
  const auto [from, to] = pieces.voicedSlurEnds.equal_range(pos);
  if (from == to) return std::nullopt;
  const auto [endFrom, endTo] = pieces.after.equal_range(pos);
  const auto ends = std::count_if(endFrom, endTo, [](const auto& sign) { return sign.second == ")"; });
  const bool below = from->second;
  const bool alike = std::all_of(from, to, [below](const auto& end) { return end.second == below; });
  if (!alike || std::distance(from, to) != ends) return std::nullopt;
  return below ? kLower : kUpper;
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
  // (Not a slur that opens and closes on this column alone: it closes in
  // the voice it opened in, with the column's signs.)
  if (slurs.slursOpenBelow > 0 && !parts[kLower].empty() && !SlursEndingHereOpenHere(pos))
    slurEndVoice = kLower;
  // The slurs that end here, where each crosses a slur of the other voice
  // and is kept for the voice it is written in, close in that voice: the
  // other voice's open slur is not theirs.
  if (const std::optional<int> voice = VoiceOfSlurEnds(pos)) {
    slurEndVoice = *voice;
    closeBelow = false;
    joinsUpper = false;
    return;
  }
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

}  // namespace abc_writer
