// The ABC writer's bars in two voices: a bar whose voices (or whose notes of
// different lengths) ABC cannot hold as chords, written as a voice overlay.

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
#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

namespace abc_writer {

// Voices of a bar written in two: the upper voice has its stems up (even
// codes), the lower one down (odd codes).
constexpr int kUpper = 1;
constexpr int kLower = 0;

// The parts of a bar's columns each voice writes (by kLower and kUpper), by
// column.
using SettledParts = std::map<int, std::array<EntryMask, 2>>;

// Whether the entries of the column that the mask picks hold a note (not
// a rest or a sign).
bool HoldsNotes(const KChord& column, const EntryMask& mask) {
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < mask.size(); ++i) {
    if (mask[static_cast<std::size_t>(i)] && IsNoteEntry(column.GetNote(i).code)) return true;
  }
  return false;
}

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
  // A whole note or a breve stands beside the other voice's notes.
  if (code == KChord::kWholeNote || code == KChord::kBreve) return upperNotes ? kLower : kUpper;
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

// The entries of the column that belong to the voice: its notes and rests,
// and the accidentals and dots on their rows (the upper voice takes those on
// rows of no note, and the decorations). Empty when the voice has none.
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

// The notes of the column (of the entries taken) differ in how long they
// sound. ABC gives every note of a chord its first note's length, so such
// notes cannot be one chord.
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

// Two notes of the column on one row, one in each voice (stems up and
// down, or a whole note or breve beside a note of a stem): a unison of two
// voices, which a chord would read back as one note.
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

// Two notes of the column on one row, of one stem but of different
// lengths: a chord would give them one length, and read them back as one.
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

// A column of a bar of one voice split by its notes' lengths: the upper part
// holds its shortest notes (they set the time of the bar's next column) with
// its rests and decorations, the lower part its longer notes, each part
// with the accidentals and dots of its rows. Empty for a part with nothing.
// within: only these entries are parted (null: all).
EntryMask LengthPart(const KChord& column, int voice, const EntryMask* within = nullptr) {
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

// The key change, meter or tempo field of a signature column within a bar,
// inline ("[K:D]", "[M:3/4][L:1/8]", "[Q:1/4=96]"); empty for other columns.
// A meter keeps the unit length the bar is written in, whatever unit length
// goes with it elsewhere: the voice after the "&" is read in the unit length
// the first voice ends with.
std::string InlineField(const KChord& column, const CObList& attachments) {
  if (column.GetNoteCount() == 0) return {};
  if (column.GetNote(0).code == KChord::kTimeSignature) {
    int unit = 240;
    const std::string meter = MeterText(column, unit);
    if (meter.empty() || (g_abcUnitLength != 120 && g_abcUnitLength != 240)) return {};
    return "[M:" + meter + "][L:" + UnitLengthText(g_abcUnitLength) + "]";
  }
  if (column.GetNote(0).code == KChord::kKeySignature) {
    std::string field;
    WriteKeyChange(column, field);
    return field;
  }
  if (const int denominator = TempoDenominatorOf(column)) {
    const std::string tempo = TempoField(denominator, column.GetPos(), attachments);
    return tempo.empty() ? std::string() : "[" + tempo + "]";
  }
  return {};
}

// The inline fields of a run of them ("[K:D][M:3/4]"), in their order.
std::vector<std::string> InlineFields(const std::string& fields) {
  std::vector<std::string> each;
  for (std::size_t at = 0; at < fields.size();) {
    const std::size_t end = fields.find(']', at);
    const std::size_t next = end == std::string::npos ? fields.size() : end + 1;
    each.push_back(fields.substr(at, next - at));
    at = next;
  }
  return each;
}

bool IsKeyField(const std::string& field) { return field.compare(0, 3, "[K:") == 0; }

// Takes the key fields ("[K:...]") out of inline fields and returns them,
// in their order; the other fields stay.
std::string TakeKeyFields(std::string& fields) {
  std::string keys;
  std::string others;
  for (const std::string& field : InlineFields(fields)) (IsKeyField(field) ? keys : others) += field;
  fields = others;
  return keys;
}

// The lengths of one rest of the program's values, longest first: plain,
// or with one to three dots.
const std::vector<int>& OneRestLengths() {
  static const std::vector<int> lengths = [] {
    std::vector<int> all;
    for (int plain = 1920; plain >= 15; plain /= 2) {
      for (const int dotted : {plain, plain * 3 / 2, plain * 7 / 4, plain * 15 / 8}) all.push_back(dotted);
    }
    std::sort(all.rbegin(), all.rend());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return lengths;
}

bool IsOneRest(int ticks) {
  const std::vector<int>& lengths = OneRestLengths();
  return std::find(lengths.begin(), lengths.end(), ticks) != lengths.end();
}

// The rests that fill so many ticks in one voice: one rest where a value
// of the program's lasts so long, else the longest that fit, one after
// another (a rest of another length would read back as a shorter one).
std::vector<int> RestPieces(int ticks) {
  std::vector<int> pieces;
  while (ticks > 0) {
    int piece = ticks;  // shorter than any value: as it is
    for (const int length : OneRestLengths()) {
      if (length <= ticks) {
        piece = length;
        break;
      }
    }
    pieces.push_back(piece);
    ticks -= piece;
  }
  return pieces;
}

// The shortest rest the reader makes: a shorter one reads back as long.
constexpr int kShortestRest = 30;

bool FilledByRests(int ticks) {
  const std::vector<int> pieces = RestPieces(ticks);
  return std::all_of(pieces.begin(), pieces.end(), [](int piece) { return piece >= kShortestRest; });
}

// The rests of the program's values that fill a voice's silence from
// `from` for so many ticks where the other voice has rests alone (their
// lengths by when they start): read back, rests of the two voices that
// start together are one column, as long as the shorter, the longer one
// going on after it, so a rest that starts with one of the other voice's
// is as long as it. Where no such rests fill it, the longest that fit.
std::vector<int> RestPiecesBeside(int from, int ticks, const std::map<int, int>& otherRests) {
  const int to = from + ticks;
  if (otherRests.lower_bound(from) == otherRests.lower_bound(to)) return RestPieces(ticks);
  std::vector<int> pieces;
  std::set<int> deadEnds;
  const std::function<bool(int)> fill = [&](int at) {
    if (at == to) return true;
    // (A search that goes too deep, through rests too short, gives up.)
    if (deadEnds.contains(at) || pieces.size() > 1000) return false;
    const auto other = otherRests.find(at);
    for (const int length : OneRestLengths()) {
      if (length > to - at || (other != otherRests.end() && length != other->second)) continue;
      pieces.push_back(length);
      if (fill(at + length)) return true;
      pieces.pop_back();
    }
    deadEnds.insert(at);
    return false;
  };
  if (!fill(from)) return RestPieces(ticks);
  return pieces;
}

// The rests that fill a voice's silence where nothing else is known of it:
// rests of the program's values where they fill it, else such rests and a
// last one of a tuplet ("(3::1z/2", two thirds of a sixteenth): the time
// a tuplet of the other voice leaves (80 ticks beside a triplet's quarter)
// is no sum of those values. starts: when each rest starts, from `from`.
// otherRests: the other voice's rests alone by their starts (a rest that
// starts with one of them is as long as it: see RestPiecesBeside).
std::string RestsText(int from, int ticks, int unit, std::vector<int>& starts,
                      const std::map<int, int>& otherRests = {}) {
  std::vector<int> pieces = FilledByRests(ticks) ? RestPiecesBeside(from, ticks, otherRests) : RestPieces(ticks);
  std::string tail;
  int tailTicks = 0;
  if (!FilledByRests(ticks)) {
    // The fewest rests: a tuplet rest alone where one fills it, else as
    // short a tuplet rest as leaves rests of the program's values.
    std::size_t fewest = 0;
    for (int notes = 2; notes <= 9; ++notes) {
      for (int time = 1; time <= 9; ++time) {
        if (time == notes) continue;
        for (const int written : OneRestLengths()) {
          if (written < kShortestRest || 1LL * written * time % notes != 0) continue;
          const int sounding = static_cast<int>(1LL * written * time / notes);
          if (sounding > ticks || (sounding < ticks && !FilledByRests(ticks - sounding))) continue;
          const std::vector<int> before =
              sounding < ticks ? RestPieces(ticks - sounding) : std::vector<int>();
          if (!tail.empty() && before.size() + 1 >= fewest) continue;
          fewest = before.size() + 1;
          pieces = before;
          tailTicks = sounding;
          // (The time as the tuplet's sign writes it: none where ABC
          // gives that time itself, so it writes the same sign again.)
          tail = "(" + std::to_string(notes) + ":" + (time == AbcTupletTime(notes) ? "" : std::to_string(time)) +
                 ":1z" + LengthText(written, unit);
        }
      }
    }
  }
  std::string out;
  for (const int piece : pieces) {
    starts.push_back(from);
    from += piece;
    out += "z" + LengthText(piece, unit);
  }
  if (tailTicks > 0) starts.push_back(from);
  return out + tail;
}

// The rests that fill a voice's silence from `from` to `to` with each rest
// starting where a column of the bar starts (so that it joins that column
// and makes none of its own): their lengths, or nothing when no such rests
// fill it. Under a tuplet whose notes sound num / den of their written
// length, each rest is one rest as written.
std::vector<int> GapRests(int from, int to, const std::set<int>& onsets, int num = 1, int den = 1) {
  std::vector<int> rests;
  if (onsets.count(from) == 0) return rests;
  const auto oneRest = [num, den](long long ticks) {
    return ticks * den % num == 0 && ticks * den / num <= INT_MAX && IsOneRest(static_cast<int>(ticks * den / num));
  };
  while (from < to) {
    int next = -1;
    const long long longest = 1LL * OneRestLengths().front() * num / den + 1;
    for (auto it = onsets.upper_bound(from); it != onsets.end() && *it <= to && *it - from <= longest; ++it) {
      if (oneRest(*it - from)) next = *it;
    }
    if (oneRest(to - from)) next = to;
    if (next < 0) return {};
    rests.push_back(next - from);
    from = next;
  }
  return rests;
}

// When columns of notes with a dot start (`starts`), with the lengths of
// their dotted notes: a rest read back into one of them may take that dot,
// unless it is just as long as a dotted note there (it is written with that
// dot itself).
struct DottedColumns {
  std::set<int> starts;
  std::map<int, std::set<int>> lengths;
  // Whether a rest of so many ticks that starts at `at` may take a dot.
  bool TakesADot(int at, int rest) const {
    const auto dotted = lengths.find(at);
    return starts.contains(at) && (dotted == lengths.end() || !dotted->second.contains(rest));
  }
  // Whether one of the rests, one after another from `from`, may take a dot.
  bool TakesADot(int from, const std::vector<int>& rests) const {
    for (const int rest : rests) {
      if (TakesADot(from, rest)) return true;
      from += rest;
    }
    return false;
  }
};

// A rest of a plain value, no dot.
bool IsPlainRest(int ticks) {
  const int fifteenths = ticks / 15;
  return ticks > 0 && ticks % 15 == 0 && (fifteenths & (fifteenths - 1)) == 0;
}

// Rests, each one rest, from `from` to `to` that start with columns of
// `onsets` (the longest first), each of a length `allowed` takes at its
// start; nothing where no such rests fill the time.
std::optional<std::vector<int>> RestsThroughOnsets(int from, int to, const std::set<int>& onsets,
                                                   const std::function<bool(int at, int length)>& allowed) {
  std::vector<int> rests;
  std::set<int> deadEnds;
  const std::function<bool(int)> fill = [&](int at) {
    if (at == to) return true;
    if (deadEnds.contains(at)) return false;
    std::vector<int> nexts;
    if (IsOneRest(to - at) && allowed(at, to - at)) nexts.push_back(to);
    for (auto it = onsets.lower_bound(to); it != onsets.begin();) {
      --it;
      if (*it <= at) break;
      if (IsOneRest(*it - at) && allowed(at, *it - at)) nexts.push_back(*it);
    }
    for (const int next : nexts) {
      rests.push_back(next - at);
      if (fill(next)) return true;
      rests.pop_back();
    }
    deadEnds.insert(at);
    return false;
  };
  if (fill(from)) return rests;
  return std::nullopt;
}

// Rests as GapRests gives them, unless one of them would start with a
// column of a dotted note and take its dot: then rests that start with the
// bar's columns too and take no dot (the longest first), where such rests
// fill the time ("z7" from a dotted half's column becomes "z6z" where a
// column starts after the half): read back, the voice's rests keep their
// lengths and join the columns they start with. (Each of them a plain rest
// or one as long as a dotted note it starts with: a rest's dot would dot
// the notes on its row in a column it joins.)
std::vector<int> GapRestsClearOfDots(int from, int to, const std::set<int>& onsets, const DottedColumns& dots) {
  const std::vector<int> greedy = GapRests(from, to, onsets);
  if (greedy.empty() || !dots.TakesADot(from, greedy)) return greedy;
  return RestsThroughOnsets(from, to, onsets, [&dots](int at, int length) {
           return !dots.TakesADot(at, length) && (IsPlainRest(length) || dots.starts.contains(at));
         }).value_or(greedy);
}

// Rests as GapRests gives them, or where its rests, each as long as it can
// be, run into a time no one rest goes on from (or one is shorter than the
// reader makes a rest), others that start with the columns too where there
// are such (the longest first, none that short): a further overlay's rests
// start with the columns as the bar reads back, and with more of them
// known, rests that start with some of them fill the time still.
std::vector<int> OverlayGapRests(int from, int to, const std::set<int>& onsets) {
  const std::vector<int> greedy = GapRests(from, to, onsets);
  const bool tooShort = std::any_of(greedy.begin(), greedy.end(), [](int rest) { return rest < kShortestRest; });
  if ((!greedy.empty() && !tooShort) || onsets.count(from) == 0) return greedy;
  // (None shorter than the reader makes a rest.)
  return RestsThroughOnsets(from, to, onsets, [](int, int length) { return length >= kShortestRest; })
      .value_or(greedy);
}

// The voice's part of a column of rests alone that both voices take, where
// the voices are level, under the other voice's tuplet: the line's time has
// scaled the rest in both voices (the tuplet scales a rest of its voice, and
// this one is both voices'), but the voice's own text holds no sign of that
// tuplet, and writes one of a single rest for it (see SharedRestTupletSign).
bool SharedRestOfOtherTuplet(const KColumnTime& timed, const EntryMask& part, int voice) {
  return voice >= 0 && !part.empty() && timed.kind == KColumnTime::Kind::kRest && timed.tupletVoice >= 0 &&
         timed.tupletVoice != voice && timed.restVoice < 0 && timed.barRest == 0 && timed.restUnscaled > 0 &&
         timed.restOtherTuplet == 0 && !timed.restOfOtherVoice && timed.rest != timed.restUnscaled;
}

// The time a voice's part of a column takes in the line: its written step,
// scaled by a tuplet over that voice.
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
                           timed.length[voice] == 0 && (timed.length[1 - voice] > 0 || timed.restOfOtherVoice);
    if (restAlone) return timed.rest;
    // Notes of this voice under its own tuplet, beside the other voice's
    // notes under one of another ratio: its own ratio scales them.
    if (timed.otherNum != timed.otherDen && ofNotes)
      return static_cast<int>(std::max(1LL, 1LL * step * timed.otherNum / timed.otherDen));
    return step;
  }
  return static_cast<int>(std::max(1LL, 1LL * step * timed.tupletNum / timed.tupletDen));
}

// When the bar's columns of notes start.
std::set<int> NoteOnsets(const std::vector<const KChord*>& bar, const KLineTime& time) {
  std::set<int> onsets;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind == KColumnTime::Kind::kNotes) onsets.insert(timed.start);
  }
  return onsets;
}

// Split by its notes' lengths, the bar reads back as a bar of one voice
// again: every column split holds whole notes and breves only (they count in
// both voices, so their lengths make no second voice), and the lower voice's
// notes follow one another from the bar's start with no rest between them (a
// rest beside the other voice's notes would make the bar one of two voices).
bool SplitReadsBackInOneVoice(const std::vector<const KChord*>& bar, const KLineTime& time) {
  int lowerClock = time.At(bar.front()->GetPos())->start;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind != KColumnTime::Kind::kNotes) continue;
    const EntryMask lower = LengthPart(*column, kLower);
    if (lower.empty()) continue;
    if (!timed.wholesOnly || timed.start != lowerClock) return false;
    lowerClock = timed.start + PartStep(*column, lower, timed, -1);
  }
  return true;
}

// The bar's last column of notes: where it holds whole notes or breves
// alone (one pitch at two lengths, "d16 & d8"), nothing after them in the
// bar waits for them, and they split as other notes do.
const KChord* LastNotesOf(const std::vector<const KChord*>& bar, const KLineTime& time) {
  const KChord* lastNotes = nullptr;
  for (const KChord* column : bar) {
    if (time.At(column->GetPos())->kind == KColumnTime::Kind::kNotes) lastNotes = column;
  }
  return lastNotes;
}

// The rests that bring the lower voice of a split bar from `from` up to a
// column both voices take at `to`: rests that start with the bar's columns
// of notes (they join those columns), else rests in columns of their own,
// which read back as the lower voice's where no column of the bar starts
// with them (the upper voice still sounds there). Their lengths; not ok
// where one would join a rest alone of the bar's, or is shorter than the
// shortest rest the reader makes (a 32nd).
std::vector<int> CatchUpRests(int from, int to, const std::set<int>& onsets, const std::set<int>& restStarts,
                              bool& ok) {
  ok = true;
  if (from >= to) return {};
  std::vector<int> rests = GapRests(from, to, onsets);
  const bool joined = !rests.empty();
  if (!joined) rests = RestPieces(to - from);
  for (int at = from; const int rest : rests) {
    ok = ok && rest >= kShortestRest && (joined || !restStarts.contains(at));
    at += rest;
  }
  return rests;
}

// When the bar's rests alone start.
std::set<int> RestStarts(const std::vector<const KChord*>& bar, const KLineTime& time) {
  std::set<int> starts;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind == KColumnTime::Kind::kRest) starts.insert(timed.start);
  }
  return starts;
}

// A bar of one voice splits into two voices by its notes' lengths, and
// reads back so: each longer note starts after the longer note before it
// has ended and ends by the bar's end (longer notes of different lengths in
// one column go out as further overlays, the shortest of them in the lower
// voice), and the rests before a longer note start
// with columns of notes of the bar, or else stand in columns of their own
// that read back as the lower voice's (not where a rest alone of the bar
// starts, which they would join), and so do those that bring the
// lower voice up to a rest alone after its longer notes have ended. A
// longer note may outlast the bar's other notes only where nothing sounds
// after the bar (lastBar), and where a bar line follows, only in a bar that
// reads back in one voice (read back in two, the bar would end when its
// longer note does).
bool SplitsInTwo(const std::vector<const KChord*>& bar, const KLineTime& time, bool lastBar,
                 bool barLineAfter) {
  const std::set<int> onsets = NoteOnsets(bar, time);
  if (onsets.empty()) return false;
  const KChord* lastNotes = LastNotesOf(bar, time);
  // A longer note may sound on past the bar's end: in two voices it would
  // make the bar longer.
  int barEnd = 0;
  for (const KChord* column : bar) barEnd = std::max(barEnd, time.At(column->GetPos())->end);
  // (In a bar that reads back in one voice, every column follows the one
  // before.)
  const bool oneVoice = SplitReadsBackInOneVoice(bar, time);
  const std::set<int> restStarts = RestStarts(bar, time);
  int lowerClock = time.At(bar.front()->GetPos())->start;
  // When the longest of the longer notes ends (in a further overlay).
  long long longerEnd = lowerClock;
  // The lower voice has taken longer notes so far.
  bool lowerNotes = false;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    // A rest alone, and whole notes or breves alone (they count in both
    // voices), read back in a bar of two voices as the voice's that is
    // behind: the upper one's while a longer note of the lower one still
    // sounds. After that, the lower voice catches up to a rest alone in
    // rests, and both voices take it; whole notes alone would go to the
    // lower voice, but for the bar's last notes, which nothing after them
    // waits for: the lower voice catches up to them too.
    const bool wholes =
        timed.kind == KColumnTime::Kind::kNotes && timed.wholesOnly && LengthPart(*column, kLower).empty();
    // (Where the lower voice's longer note ends as they start, the voices
    // are level there: read back, both take them, and the lower voice goes
    // on when they end.)
    if (!oneVoice && lowerClock == timed.start && wholes && column != lastNotes) {
      lowerClock = timed.start + timed.Step();
      continue;
    }
    // (So do whole notes alone after the lower voice's longer notes have
    // ended: it catches up to them in rests.)
    if (!oneVoice && lowerClock <= timed.start && wholes) {
      if (column != lastNotes && !lowerNotes) return false;
      bool ok = true;
      CatchUpRests(lowerClock, timed.start, onsets, restStarts, ok);
      if (!ok) return false;
      if (column != lastNotes) {
        lowerClock = timed.start + timed.Step();
        continue;
      }
    }
    if (!oneVoice && lowerClock <= timed.start && timed.kind == KColumnTime::Kind::kRest) {
      bool ok = true;
      CatchUpRests(lowerClock, timed.start, onsets, restStarts, ok);
      if (!ok) return false;
      lowerClock = timed.start + timed.Step();
    }
    if (timed.kind != KColumnTime::Kind::kNotes) continue;
    // (Whole notes of different lengths in one column split as other notes
    // do: read back, the two voices' wholes meet in one column again.)
    const EntryMask lower = LengthPart(*column, kLower);
    // A whole note beside shorter notes goes with the longer notes, to the
    // lower voice, where it reads back beside the upper voice's stems.
    const EntryMask upper = LengthPart(*column, kUpper);
    for (int i = 0; i < column->GetNoteCount() && !timed.wholesOnly; ++i) {
      if (KLineTime::InBothVoices(*column, i) && (upper.empty() || upper[static_cast<std::size_t>(i)]))
        return false;
    }
    if (lower.empty()) continue;
    // Kept to what reads back the same: a split column whose dots stand on
    // rows of its notes, as the reader places them, or on a row of its own
    // beside notes of the lower part alone (as the reader moves the dot of
    // a note beside another voice's note off that note: "d2 & e3" dots e on
    // the row above it). A dot on a row of its own lengthens the notes a
    // step away: beside a note of the upper part, it would lengthen that too.
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair dot = column->GetNote(i);
      if (DotEighths(dot.code) == 0) continue;
      bool onNote = false;
      bool besideLower = false;
      bool besideUpper = false;
      for (int k = 0; k < column->GetNoteCount(); ++k) {
        const NotePair note = column->GetNote(k);
        // (A dot on a rest's row is the rest's, which is left out beside
        // the notes.)
        if (RestTicks(note.code) > 0 && note.position == dot.position) onNote = true;
        if (!IsNoteEntry(note.code)) continue;
        onNote = onNote || note.position == dot.position;
        if (std::abs(note.position - dot.position) != 1) continue;
        (lower[static_cast<std::size_t>(k)] ? besideLower : besideUpper) = true;
      }
      if (!onNote && (!besideLower || besideUpper)) return false;
    }
    // Read back, each dotted note of the lower part has its dot where the
    // column has it (on its row or a row away), which would lengthen a note
    // of the upper part a step away from the dot (unless the dotted note's
    // own value is the longer).
    for (int j = 0; j < column->GetNoteCount(); ++j) {
      const NotePair low = column->GetNote(j);
      if (!lower[static_cast<std::size_t>(j)] || !IsNoteEntry(low.code)) continue;
      std::vector<int> dots;
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        const NotePair dot = column->GetNote(i);
        if (DotEighths(dot.code) > 0 && std::abs(dot.position - low.position) <= 1)
          dots.push_back(dot.position);
      }
      for (int k = 0; k < column->GetNoteCount() && !dots.empty(); ++k) {
        const NotePair high = column->GetNote(k);
        const bool besideDot = std::any_of(dots.begin(), dots.end(),
                                           [&](int row) { return std::abs(high.position - row) <= 1; });
        if (!lower[static_cast<std::size_t>(k)] && IsNoteEntry(high.code) && besideDot &&
            std::abs(high.position - low.position) <= 1 &&
            SoundingTicks(low.code) <= SoundingTicks(high.code))
          return false;
      }
    }
    if (timed.start < lowerClock) return false;
    // (Rests of the tuplet's time that start with the bar's columns bring
    // it up to notes under a tuplet too.)
    if (timed.start > lowerClock && GapRests(lowerClock, timed.start, onsets).empty() &&
        GapRests(lowerClock, timed.start, onsets, timed.tupletNum, timed.tupletDen).empty()) {
      bool ok = true;
      CatchUpRests(lowerClock, timed.start, onsets, restStarts, ok);
      if (!ok) return false;
    }
    lowerClock = timed.start + PartStep(*column, lower, timed, -1);
    lowerNotes = true;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      if (lower[static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code))
        longerEnd = std::max(
            longerEnd, timed.start + 1LL * column->GetNoteLength(i) * timed.tupletNum / timed.tupletDen);
    }
  }
  return std::max<long long>(lowerClock, longerEnd) <= barEnd || (lastBar && (oneVoice || !barLineAfter));
}

// A later column of the line struck at `when` sounds one of the pitches of
// the column's notes taken.
bool StruckAgainAt(const KStaffLine& line, const KChord& column, const EntryMask& part, const KLineTime& time,
                   int when) {
  std::vector<int> pitches;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (part[static_cast<std::size_t>(i)] && IsNoteEntry(note.code))
      pitches.push_back(line.GetPitchAtRow(note.position, column.GetPos()));
  }
  for (const KColumnTime& later : time.Columns()) {
    if (later.pos <= column.GetPos() || later.start != when || later.kind != KColumnTime::Kind::kNotes) continue;
    for (int i = 0; i < later.chord->GetNoteCount(); ++i) {
      const NotePair note = later.chord->GetNote(i);
      if (IsNoteEntry(note.code) && std::find(pitches.begin(), pitches.end(),
                                              line.GetPitchAtRow(note.position, later.pos)) != pitches.end())
        return true;
    }
  }
  return false;
}

// The later column sounds one of the pitches of the column's notes taken.
bool SoundsAPitchOf(const KStaffLine& line, const KChord& column, const EntryMask& part, const KChord& later) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (!part[static_cast<std::size_t>(i)] || !IsNoteEntry(note.code)) continue;
    const int pitch = line.GetPitchAtRow(note.position, column.GetPos());
    for (int j = 0; j < later.GetNoteCount(); ++j) {
      const NotePair there = later.GetNote(j);
      if (IsNoteEntry(there.code) && line.GetPitchAtRow(there.position, later.GetPos()) == pitch) return true;
    }
  }
  return false;
}

// The column's notes taken sound one of the pitches a tie from the column
// holds on into a later note past the other voice's notes.
// Some note of the column's part (of the whole column where `part` is null)
// has one of the pitches.
bool HoldsAPitchOf(const KStaffLine& line, const KChord& column, const EntryMask* part, const std::set<int>& pitches) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    const auto k = static_cast<std::size_t>(i);
    if ((part == nullptr || (k < part->size() && (*part)[k])) && IsNoteEntry(note.code) &&
        pitches.contains(line.GetPitchAtRow(note.position, column.GetPos())))
      return true;
  }
  return false;
}

bool HoldsATiedPitch(const KStaffLine& line, const KChord& column, const EntryMask& part, const Pieces& pieces) {
  const auto tied = pieces.tiedPitches.find(column.GetPos());
  if (tied == pieces.tiedPitches.end() || part.empty()) return false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (part[static_cast<std::size_t>(i)] && IsNoteEntry(note.code) &&
        std::find(tied->second.begin(), tied->second.end(), line.GetPitchAtRow(note.position, column.GetPos())) !=
            tied->second.end())
      return true;
  }
  return false;
}

// A text's sign, an annotation above the staff ("^dolce").
bool IsTextSign(const std::string& sign) { return sign.starts_with("\"^"); }

// A tuplet's sign ("(3", "(3:1:1").
bool IsTupletSign(const std::string& sign) { return sign.size() >= 2 && sign[0] == '(' && sign[1] >= '1' && sign[1] <= '9'; }

// The slur signs ("(" opening, ")" closing) among the signs; a tuplet's
// "(3" is none, nor is a parenthesis in a text or a chord name.
int SlurSigns(const std::string& signs, char sign) {
  int count = 0;
  bool inString = false;
  for (std::size_t i = 0; i < signs.size(); ++i) {
    if (signs[i] == '"') inString = !inString;
    if (inString || signs[i] != sign) continue;
    if (sign == '(' && i + 1 < signs.size() && signs[i + 1] >= '1' && signs[i + 1] <= '9') continue;
    ++count;
  }
  return count;
}

// The entries of a later column that a tie from notes of a further overlay
// of the lower voice holds on into, where they can go on in that overlay
// alone: the notes of the tied pitches (all of them there, of one length,
// alone on their rows) with the accidentals and dots of their rows, while
// other notes of the column stay with the voices and no sign of its own (a
// tie, a slur, a decoration) stands on the column. Empty otherwise.
EntryMask HeldIntoAnOverlay(const KStaffLine& line, const KChord& next, const std::set<int>& pitches,
                            const Pieces& pieces) {
  const int pos = next.GetPos();
  if (pieces.ties.count(pos) != 0 || pieces.before.count(pos) != 0 || pieces.after.count(pos) != 0 ||
      pieces.tiedPitches.contains(pos))
    return {};
  std::set<int> rows;
  std::set<int> found;
  bool others = false;
  for (int i = 0; i < next.GetNoteCount(); ++i) {
    const NotePair note = next.GetNote(i);
    if (DecorationText(note.code) != nullptr) return {};
    if (!IsNoteEntry(note.code)) continue;
    const int pitch = line.GetPitchAtRow(note.position, pos);
    if (pitches.contains(pitch)) {
      rows.insert(note.position);
      found.insert(pitch);
    } else {
      others = true;
    }
  }
  if (found != pitches || !others) return {};
  EntryMask held(static_cast<std::size_t>(next.GetNoteCount()), false);
  std::set<int> heldRows;
  for (int i = 0; i < next.GetNoteCount(); ++i) {
    const NotePair note = next.GetNote(i);
    if (!rows.contains(note.position)) continue;
    // (A unison, two notes on a tied row, stays where it is: the tie may
    // hold either.)
    if (IsNoteEntry(note.code) && !heldRows.insert(note.position).second) return {};
    if (IsNoteEntry(note.code) || AccidentalText(note.code) != nullptr || DotEighths(note.code) > 0 ||
        RestTicks(note.code) > 0)
      held[static_cast<std::size_t>(i)] = true;
  }
  if (HasUnequalNotes(next, &held)) return {};
  return held;
}

// The voices' parts of a column without the entries a tie from a further
// overlay holds on into (a part left with nothing is empty); false where a
// voice cannot give them up: where notes follow in the bar, a voice whose
// notes there they all are, or whose shortest notes they are, would be
// silent or longer there, and its later notes would lose their time.
bool PartsWithoutHeld(const KChord& column, const KColumnTime& timed, const EntryMask& held, bool notesFollow,
                      const EntryMask parts[2], EntryMask left[2]) {
  bool keeps = true;
  for (const int voice : {kUpper, kLower}) {
    left[voice].clear();
    if (parts[voice].empty()) continue;
    left[voice] = parts[voice];
    for (std::size_t i = 0; i < held.size(); ++i) left[voice][i] = left[voice][i] && !held[i];
    keeps = keeps && (!HoldsNotes(column, parts[voice]) ||
                      (HoldsNotes(column, left[voice]) &&
                       PartStep(column, left[voice], timed, voice) == PartStep(column, parts[voice], timed, voice)));
    if (std::none_of(left[voice].begin(), left[voice].end(), [](bool taken) { return taken; })) left[voice].clear();
  }
  return keeps || !notesFollow;
}

// Where a tie from a further overlay's notes of the column (part, silent
// again at `end`) goes on in that overlay: the column of the notes it holds
// on into, whose pitches it gives; -1 where it does not. It goes on where it
// holds that overlay's notes alone (none of the column's other notes is
// struck again when it ends) into a column of the bar at its end whose
// voices give those notes up (HeldIntoAnOverlay, PartsWithoutHeld). (Not in
// a bar with a tuplet, whose signs each voice counts apart; nor into a
// column with notes that sound past the bar's end where a bar line or more
// music follows: its notes are written as long as its shortest, in one
// chord.)
template <typename NotesFollow>
int OverlayTieGoesOnTo(const KStaffLine& line, const KChord& column, const KColumnTime& timed,
                       const std::vector<const KChord*>& columns, const KLineTime& time, const EntryMask parts[2],
                       const std::vector<EntryMask>& longer, const EntryMask& part, int end,
                       const NotesFollow& notesFollowAt, const Pieces& pieces, std::set<int>& pitches) {
  const int pos = column.GetPos();
  const bool tuplets = std::any_of(columns.begin(), columns.end(), [&](const KChord* other) {
    const KColumnTime* at = time.At(other->GetPos());
    return at != nullptr && at->tupletNum != at->tupletDen;
  });
  if (tuplets || pieces.ties.count(pos) != 1 || !StruckAgainAt(line, column, part, time, end)) return -1;
  for (const int voice : {kUpper, kLower}) {
    if (!parts[voice].empty() &&
        StruckAgainAt(line, column, parts[voice], time, timed.start + PartStep(column, parts[voice], timed, voice)))
      return -1;
  }
  for (const EntryMask& other : longer) {
    if (&other != &part &&
        StruckAgainAt(line, column, other, time, timed.start + PartStep(column, other, timed, kLower)))
      return -1;
  }
  pitches.clear();
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (!part[static_cast<std::size_t>(i)] || !IsNoteEntry(note.code)) continue;
    EntryMask one(static_cast<std::size_t>(column.GetNoteCount()), false);
    one[static_cast<std::size_t>(i)] = true;
    if (StruckAgainAt(line, column, one, time, end)) pitches.insert(line.GetPitchAtRow(note.position, pos));
  }
  // (A tie whose note ends past the other voice's notes holds the pitches
  // it was found to: these.)
  if (const auto tied = pieces.tiedPitches.find(pos);
      tied != pieces.tiedPitches.end() &&
      !std::all_of(tied->second.begin(), tied->second.end(), [&](int pitch) { return pitches.contains(pitch); }))
    return -1;
  long long barEnd = std::numeric_limits<long long>::max();
  if (std::any_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& after) {
        return after.pos > columns.back()->GetPos() && after.kind != KColumnTime::Kind::kSignature &&
               after.kind != KColumnTime::Kind::kNone;
      })) {
    barEnd = 0;
    for (const KChord* other : columns) barEnd = std::max(barEnd, 0LL + time.At(other->GetPos())->end);
  }
  for (const KChord* later : columns) {
    const KColumnTime* at = time.At(later->GetPos());
    if (later->GetPos() <= pos || at == nullptr || at->kind != KColumnTime::Kind::kNotes || at->start != end)
      continue;
    // (The voices there give the notes up, as far as can be told now.)
    const EntryMask into = HeldIntoAnOverlay(line, *later, pitches, pieces);
    const EntryMask voiceParts[2] = {VoicePart(*later, *at, kLower), VoicePart(*later, *at, kUpper)};
    EntryMask left[2];
    if (into.empty() || !PartsWithoutHeld(*later, *at, into, notesFollowAt(at->start), voiceParts, left)) continue;
    bool within = true;
    for (int i = 0; i < later->GetNoteCount(); ++i) {
      within = within && (!IsNoteEntry(later->GetNote(i).code) ||
                          at->start + 1LL * later->GetNoteLength(i) * at->tupletNum / std::max(1, at->tupletDen) <=
                              barEnd);
    }
    if (within) return later->GetPos();
  }
  return -1;
}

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

// The column's notes are all of the part (those of a third voice or of the
// other voice are not).
bool HoldsNotesOnlyOf(const KChord& column, const EntryMask& part) {
  for (int i = 0; i < column.GetNoteCount(); ++i)
    if (IsNoteEntry(column.GetNote(i).code) && !part[static_cast<std::size_t>(i)]) return false;
  return true;
}

// When the voices' parts of a column a tie of one voice holds into must end
// for the voices to trade them (see HeldIntoTheTiesVoice): any time where no
// notes follow in the bar; else by the bar's next column where the tie's
// column holds notes of its voice only, which the reader would not hold on
// into the other voice's note, and never where it holds others (the tie
// reads back as it is written).
long long TradeBy(const std::vector<const KChord*>& columns, const KLineTime& time, int start, bool tieAlone,
                  bool notesFollow) {
  if (!notesFollow) return std::numeric_limits<long long>::max();
  return tieAlone ? NextColumnStart(columns, time, start) : start;
}

// The parts of a column of a bar written in two voices that each voice
// writes (empty: none), by the voices' time before it (clock).
// The bar's next column after `pos` that takes time holds notes of stems
// down and none of stems up: the lower voice's notes, which go on when the
// shorter notes of a column of whole notes or breves of two lengths end.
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

// The upper voice's part of a column (parts, by the voices' time before it)
// goes to the lower voice, which has none there: whole notes or breves
// alone in their column while the upper voice still sounds and the lower
// one is silent (written in the upper one they would wait for its note to
// end), and whole notes or breves alone under a tuplet of the lower voice
// that holds them (that voice has no note of its own here), which sound as
// long as that tuplet makes them (written in the upper voice, outside its
// sign, they would read back as long as written).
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

// Whole notes or breves alone in their column, tied on: the rows of those
// whose next note of their row in the bar (past further tied whole notes or
// breves alone) is the lower voice's: a note of a stem down, or a whole note
// or breve beside notes of stems up.
std::set<int> RowsTiedOnIntoTheLowerVoice(const KChord& column, const std::vector<const KChord*>& columns,
                                          const Pieces& pieces) {
  std::set<int> tied;
  for (int k = 0; k < column.GetNoteCount(); ++k) {
    if (!IsNoteEntry(column.GetNote(k).code)) continue;
    const int row = column.GetNote(k).position;
    const KChord* from = &column;
    auto at = std::find(columns.begin(), columns.end(), from);
    while (at != columns.end() && pieces.ties.count(from->GetPos()) > 0) {
      const KChord* next = nullptr;
      int code = -1;
      for (++at; at != columns.end() && next == nullptr; ++at) {
        for (int i = 0; i < (*at)->GetNoteCount(); ++i) {
          const NotePair note = (*at)->GetNote(i);
          if (IsNoteEntry(note.code) && note.position == row) {
            next = *at;
            code = note.code;
            break;
          }
        }
      }
      if (next == nullptr) break;
      if (code >= 0 && code < KChord::kWholeNote) {
        if (code % 2 == 1) tied.insert(row);
        break;
      }
      bool upperStems = false;
      bool lowerStems = false;
      for (int i = 0; i < next->GetNoteCount(); ++i) {
        const int stemmed = next->GetNote(i).code;
        if (stemmed >= 0 && stemmed < KChord::kWholeNote) (stemmed % 2 == 0 ? upperStems : lowerStems) = true;
      }
      if (upperStems) tied.insert(row);
      if (upperStems || lowerStems) break;
      from = next;
      at = std::find(columns.begin(), columns.end(), from);
    }
  }
  return tied;
}

// Whole notes or breves alone in their column that the upper voice takes,
// where both voices are silent, and that tie on into a note of the lower
// voice: in the upper voice their tie would end in the other voice, so they
// go to the lower one (with the dots and accidentals on their rows). Those
// of other rows stay, and so do those of the rows in `heldInUpper`, which a
// tie of the upper voice holds on into: their tie in would end in the other
// voice instead.
void TieOnIntoTheLowerVoice(const KChord& column, const std::vector<const KChord*>& columns,
                            const Pieces& pieces, EntryMask parts[2], const std::set<int>& heldInUpper = {}) {
  if (!parts[kLower].empty() || parts[kUpper].empty() || StemDirection(column) != 0) return;
  std::set<int> rows = RowsTiedOnIntoTheLowerVoice(column, columns, pieces);
  for (const int row : heldInUpper) rows.erase(row);
  if (rows.empty()) return;
  EntryMask lower(parts[kUpper].size(), false);
  bool othersStay = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!parts[kUpper][k]) continue;
    const NotePair note = column.GetNote(i);
    const bool onRow = rows.contains(note.position);
    if (IsNoteEntry(note.code) && !onRow) othersStay = true;
    lower[k] = onRow && (IsNoteEntry(note.code) || DotEighths(note.code) > 0 || AccidentalText(note.code) != nullptr);
  }
  if (!othersStay) {
    std::swap(parts[kUpper], parts[kLower]);
    return;
  }
  for (std::size_t k = 0; k < lower.size(); ++k) parts[kUpper][k] = parts[kUpper][k] && !lower[k];
  parts[kLower] = std::move(lower);
}

// A tied note of the lower voice whose pitch the next column of notes
// sounds in the upper voice alone, as long as the upper voice's notes
// beside it and ending where that column starts: ABC ties a note only to
// the next note of its own voice, so it goes into the upper voice's chord
// (with the accidentals and dots on its row), "e-B2 & [Be]" written
// "[Be]-B2 & e". The lower voice keeps notes of its own there.
void TieOnIntoTheUpperVoice(const KStaffLine& line, const KChord& column, const KColumnTime& timed,
                            const std::vector<const KChord*>& columns, const KLineTime& time,
                            const Pieces& pieces, EntryMask parts[2]) {
  const int pos = column.GetPos();
  if (pieces.ties.count(pos) != 1 || pieces.tiedPitches.contains(pos) || !HoldsNotes(column, parts[kUpper]) ||
      !HoldsNotes(column, parts[kLower]))
    return;
  const KChord* next = nullptr;
  for (const KChord* later : columns) {
    if (later->GetPos() > pos && time.At(later->GetPos())->kind == KColumnTime::Kind::kNotes) {
      next = later;
      break;
    }
  }
  if (next == nullptr) return;
  const KColumnTime& nextTimed = *time.At(next->GetPos());
  const EntryMask nextParts[2] = {VoicePart(*next, nextTimed, kLower), VoicePart(*next, nextTimed, kUpper)};
  const auto pitchesOf = [&](const KChord& at, const EntryMask& part) {
    std::set<int> pitches;
    for (int i = 0; i < at.GetNoteCount() && !part.empty(); ++i) {
      if (part[static_cast<std::size_t>(i)] && IsNoteEntry(at.GetNote(i).code))
        pitches.insert(line.GetPitchAtRow(at.GetNote(i).position, at.GetPos()));
    }
    return pitches;
  };
  const std::set<int> upperNext = pitchesOf(*next, nextParts[kUpper]);
  const std::set<int> lowerNext = pitchesOf(*next, nextParts[kLower]);
  // Held on in the upper voice already: nothing to move.
  for (const int pitch : pitchesOf(column, parts[kUpper])) {
    if (upperNext.contains(pitch)) return;
  }
  std::set<int> rows;
  std::set<int> upperRows;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const NotePair note = column.GetNote(i);
    if (!IsNoteEntry(note.code)) continue;
    if (parts[kUpper][k]) upperRows.insert(note.position);
    const int pitch = line.GetPitchAtRow(note.position, pos);
    if (parts[kLower][k] && upperNext.contains(pitch) && !lowerNext.contains(pitch)) rows.insert(note.position);
  }
  EntryMask upper = parts[kUpper];
  EntryMask lower = parts[kLower];
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const NotePair note = column.GetNote(i);
    if (!lower[k] || !rows.contains(note.position) || upperRows.contains(note.position)) continue;
    if (RestTicks(note.code) > 0 || DecorationText(note.code) != nullptr) continue;
    upper[k] = true;
    lower[k] = false;
  }
  if (upper == parts[kUpper] || !HoldsNotes(column, lower) || HasUnequalNotes(column, &upper) ||
      timed.start + PartStep(column, upper, timed, kUpper) != nextTimed.start)
    return;
  parts[kUpper] = std::move(upper);
  parts[kLower] = std::move(lower);
}

// Notes of the other voice that a tie of `voice` holds on into (by their
// pitches, `held`), where that voice has no note of those pitches and is
// silent by then: ABC ties a note only to the next note of its own voice,
// so they go into that voice's chord ("[G4g4]-a & z4g" written
// "[G4g4]-[ga] & z4"), with the accidentals and dots on their rows. A rest
// of the tie's voice just as long as they are gives way to them: it goes
// to the other voice where they were all that voice had there ("z4g2 &
// g4-z2" written "z4z2 & g4-g2"), else it is left out (the other voice's
// notes sound then). Left where they are when the chord would hold notes
// of different lengths; there the voices trade their parts of the column
// instead, where the tie's voice has notes of its own there and both parts
// end by `next` (see TradeBy), or the parts are as long ("g2-c & z2g/2"
// written "g2-g/2 & z2c"): the voices are silent where they were by then.
void HeldIntoTheTiesVoice(const KStaffLine& line, const KChord& column, const KColumnTime& timed, int voice,
                          const std::set<int>& held, long long next, EntryMask parts[2]) {
  const int other = voice == kUpper ? kLower : kUpper;
  if (parts[other].empty()) return;
  const int pos = column.GetPos();
  const auto count = static_cast<std::size_t>(column.GetNoteCount());
  std::set<int> rows;
  EntryMask rests(count, false);
  bool anyRest = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const NotePair note = column.GetNote(i);
    // (Whole notes and breves, which have no stem to say their voice, and
    // entries both voices take, go as the rules for them have it.)
    if (IsNoteEntry(note.code) && (note.code == KChord::kWholeNote || note.code == KChord::kBreve)) return;
    if (!parts[voice].empty() && parts[voice][k] && parts[other][k]) return;
    if (!parts[voice].empty() && parts[voice][k]) {
      // (A note of a held pitch there is held on already.)
      if (IsNoteEntry(note.code) && held.contains(line.GetPitchAtRow(note.position, pos))) return;
      if (RestTicks(note.code) > 0) rests[k] = anyRest = true;
      continue;
    }
    if (parts[other][k] && IsNoteEntry(note.code) && held.contains(line.GetPitchAtRow(note.position, pos)))
      rows.insert(note.position);
  }
  if (rows.empty()) return;
  EntryMask mine = parts[voice].empty() ? EntryMask(count, false) : parts[voice];
  // (A rest beside notes of the voice stays with them: the notes are
  // written, the rest is not.)
  if (anyRest && HoldsNotes(column, mine)) anyRest = false;
  for (std::size_t k = 0; k < count; ++k) mine[k] = mine[k] && (!anyRest || !rests[k]);
  EntryMask rest = parts[other];
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const NotePair note = column.GetNote(i);
    if (!rest[k] || !rows.contains(note.position) || DecorationText(note.code) != nullptr) continue;
    if (!IsNoteEntry(note.code) && DotEighths(note.code) <= 0 && AccidentalText(note.code) == nullptr)
      continue;
    mine[k] = true;
    rest[k] = false;
  }
  if (HasUnequalNotes(column, &mine)) {
    const int mineStep = PartStep(column, parts[voice], timed, voice);
    const int otherStep = PartStep(column, parts[other], timed, other);
    if (HoldsNotes(column, parts[voice]) &&
        (mineStep == otherStep || timed.start + std::max(mineStep, otherStep) <= next)) {
      // (The column's decorations stay with the voice that wrote them.)
      EntryMask traded[2] = {parts[0], parts[1]};
      for (int i = 0; i < column.GetNoteCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (DecorationText(column.GetNote(i).code) != nullptr) continue;
        traded[voice][k] = parts[other][k];
        traded[other][k] = parts[voice][k];
      }
      parts[0] = std::move(traded[0]);
      parts[1] = std::move(traded[1]);
    }
    return;
  }
  if (anyRest && PartStep(column, rests, timed, voice) != PartStep(column, mine, timed, voice)) return;
  bool left = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    left = left || (rest[static_cast<std::size_t>(i)] && (IsNoteEntry(code) || RestTicks(code) > 0));
  }
  // (Decorations go with the notes.)
  if (!left) {
    for (std::size_t k = 0; k < count; ++k) mine[k] = mine[k] || (rest[k] && !rests[k]);
    rest = anyRest ? rests : EntryMask();
  }
  parts[voice] = std::move(mine);
  parts[other] = std::move(rest);
}

// Which voices write a column of a bar of two voices, and from when a voice
// catches up in rests before it (gap: it is silent before the column).
struct WrittenColumn {
  bool has[2] = {false, false};
  bool gap[2] = {false, false};
  int silentFrom[2] = {0, 0};
  bool unequal = false;  // the lower voice's notes there differ in length
};

// The bar's columns of notes or rests by position, as the voices write them
// (settled, byLength: as in SplitTuplets).
std::map<int, WrittenColumn> WrittenColumns(const std::vector<const KChord*>& columns, const KLineTime& time,
                                            const std::multiset<int>& columnStarts, int barStart,
                                            const SettledParts* settled, bool byLength) {
  std::map<int, WrittenColumn> written;
  int clock[2] = {barStart, barStart};
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind != KColumnTime::Kind::kNotes && timed.kind != KColumnTime::Kind::kRest) continue;
    EntryMask parts[2];
    ColumnVoiceParts(*column, timed, clock, byLength, columnStarts, parts,
                     timed.wholesOnly && LowerNotesNext(columns, time, column->GetPos()));
    // (A column whose notes a tie took over into the other voice whole.)
    if (settled != nullptr) {
      const auto known = settled->find(column->GetPos());
      if (known != settled->end() && known->second[kUpper] == parts[kLower] &&
          known->second[kLower] == parts[kUpper])
        std::swap(parts[kUpper], parts[kLower]);
    }
    WrittenColumn& w = written[column->GetPos()];
    w.unequal = !parts[kLower].empty() && HasUnequalNotes(*column, &parts[kLower]);
    for (const int voice : {kUpper, kLower}) {
      if (parts[voice].empty()) continue;
      w.has[voice] = true;
      w.gap[voice] = timed.start > clock[voice];
      w.silentFrom[voice] = clock[voice];
      clock[voice] = std::max(clock[voice], timed.start + PartStep(*column, parts[voice], timed, voice));
    }
  }
  return written;
}

// The sign a bracket of one voice (the line's time's voice it scales) left
// before its column, by its text: erased from the signs there (with the
// voice a tuplet of one voice records for it); false where no such sign
// stands there, or where the one there of that text is the other voice's
// (a bracket of the other voice of as many notes there).
bool TakeTupletSign(Pieces& pieces, int pos, const std::string& sign, int voice) {
  auto [from, to] = pieces.before.equal_range(pos);
  const auto at = std::find_if(from, to, [&sign](const auto& piece) { return piece.second == sign; });
  if (sign.empty() || at == to) return false;
  auto [own, last] = pieces.tupletVoices.equal_range(pos);
  const auto hasSign = [&sign](const auto& entry) { return entry.second.first == sign; };
  const auto ofVoice =
      std::find_if(own, last, [&](const auto& entry) { return hasSign(entry) && entry.second.second == voice; });
  const auto ofAny = std::find_if(own, last, hasSign);
  if (ofVoice == last && ofAny != last) return false;
  pieces.before.erase(at);
  if (ofVoice != last) pieces.tupletVoices.erase(ofVoice);
  return true;
}

// The runs of the voice's columns of the bar from `first` to `last` that
// follow one another (a column after a silence of the voice starts one):
// where each starts, and how many columns it holds.
std::vector<std::pair<int, int>> VoiceRuns(const std::map<int, WrittenColumn>& written, int first, int last,
                                           int voice) {
  std::vector<std::pair<int, int>> runs;
  for (auto it = written.lower_bound(first); it != written.end() && it->first <= last; ++it) {
    if (!it->second.has[voice]) continue;
    if (runs.empty() || it->second.gap[voice]) runs.emplace_back(it->first, 0);
    ++runs.back().second;
  }
  return runs;
}

// A tuplet bracket over both voices that the bar parts between them: it
// starts by the bar's last column of notes or rests (at a key or meter
// change before the bar's first column too), it scales notes or rests of the
// bar, every column of notes or rests under it is one of the bar's (first
// and last: the bar's first and last such column; one that reaches over a
// bar line is left as it is) and scales both voices, and no bracket of one
// voice stands beside it (read from "(2::1A & (2AA", that one keeps the
// other voice's notes there in its own time: this one stays where it is, in
// the voice that writes the column, as it was read).
bool PartedTupletOfBothVoices(const KExtendedObj& bracket, const KLineTime& time, const CObList& attachments,
                              int first, int last) {
  if (bracket.GetKind() != KExtendedObj::kNumberedBracket || time.TupletVoiceOf(&bracket) >= 0 ||
      bracket.GetPos() > last)
    return false;
  const auto [from, to] = BracketColumns(bracket);
  bool scales = false;
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos < from || c.pos > to ||
        (c.kind != KColumnTime::Kind::kNotes && c.kind != KColumnTime::Kind::kRest))
      continue;
    if (c.pos < first || c.pos > last || c.tupletVoice >= 0) return false;
    scales = true;
  }
  if (!scales) return false;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* mark = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (mark == nullptr || mark == &bracket || mark->GetKind() != KExtendedObj::kNumberedBracket ||
        time.TupletVoiceOf(mark) < 0)
      continue;
    const auto [markFrom, markTo] = BracketColumns(*mark);
    if (markFrom <= to && markTo >= from) return false;
  }
  return true;
}

// The column of the first bar line after the column (-1: none).
int BarLineAfter(const KLineTime& time, int pos) {
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos > pos && c.kind == KColumnTime::Kind::kBar) return c.pos;
  }
  return -1;
}

// The columns from `from` to `to` are all in bars of one voice.
bool OneVoiceFrom(const KLineTime& time, int from, int to) {
  return std::none_of(time.Columns().begin(), time.Columns().end(),
                      [&](const KColumnTime& c) { return c.pos >= from && c.pos <= to && c.twoVoices; });
}

// A tuplet of one voice of the bar whose voice is silent between two of its
// columns under the bracket (the other voice's rest beside the voice's notes
// holds them back until the other voice's note ends, "c4 & (3D[Dz]D"): a
// reader would count the rests that fill that silence in its sign, and scale
// them. It is written as one sign for each run of the voice's columns that
// follow one another, each counting that run ("(3::1D z3(3::1z/2 (3::2DD"),
// at the run's first column (voiceTuplets). Left where it is when its sign
// counts other than the voice's columns of the bar under it.
void SplitTupletsAtSilences(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                            const CObList& attachments, Pieces& pieces, std::map<int, std::string> voiceTuplets[2]) {
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket == nullptr || bracket->GetKind() != KExtendedObj::kNumberedBracket) continue;
    // (The line's time's voices are the writer's: 0 the lower one.)
    const int voice = time.TupletVoiceOf(bracket);
    // (One that starts before the bar's first column, at a key or meter
    // change, has its sign there still; one of an earlier bar has written
    // its sign already, and none is found.)
    if (voice < 0 || bracket->GetPos() > written.rbegin()->first) continue;
    const auto [first, last] = BracketColumns(*bracket);
    const std::vector<std::pair<int, int>> runs = VoiceRuns(written, first, last, voice);
    int count = 0;
    for (const auto& run : runs) count += run.second;
    if (runs.size() < 2) continue;
    // (One that goes on past the bar line into a bar of one voice, its sign
    // counting its notes there too, takes a sign of its own there, as the
    // bar's part of a tuplet of one voice does that has no silence.)
    // (Its sign stands before its first note of its own voice.)
    const int signAt = FirstCountedColumn(*bracket, time, bracket->GetPos());
    if (!TakeTupletSign(pieces, signAt, TupletSign(bracket->GetText(), count), voice)) {
      const int barLine = BarLineAfter(time, written.rbegin()->first);
      const int after = barLine >= 0 && barLine < last ? TupletSpan(*bracket, time) - count : 0;
      if (after <= 0 || !OneVoiceFrom(time, barLine, last) ||
          !TakeTupletSign(pieces, signAt, TupletSign(bracket->GetText(), count + after), voice))
        continue;
      pieces.before.emplace(barLine + 1, TupletSign(bracket->GetText(), after));
    }
    for (const auto& [at, notes] : runs) voiceTuplets[voice][at] += TupletSign(bracket->GetText(), notes);
  }
}

// A tuplet from an earlier bar that goes on past the bar line over columns
// of both voices, where the line's time scales the notes of both: its sign,
// written in the earlier bar, counts on in the upper voice alone (a reader
// goes on counting an open tuplet after a bar line in the voice read first),
// so the lower voice's columns under it take a sign of their own, one for
// each run of them ("(3e|bb & (3::1b(3:1:1z2b": the lower voice's first b
// is the triplet's too). Left out where a tuplet's sign stands at a column
// under it already (a bracket of its own there says the lower voice's).
void SignLowerVoiceOfTupletsGoingOn(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                                    const CObList& attachments, const Pieces& pieces,
                                    std::map<int, std::string> voiceTuplets[2]) {
  const int barFirst = written.begin()->first;
  const auto signAt = [&pieces](int pos) {
    const auto [from, to] = pieces.before.equal_range(pos);
    return std::any_of(from, to, [](const auto& piece) { return IsTupletSign(piece.second); }) ||
           pieces.tupletVoices.contains(pos);
  };
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket == nullptr || bracket->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const auto [first, last] = BracketColumns(*bracket);
    // (One from a key or meter change before the bar's first note starts
    // in the bar. The line's columns are in order of position: only those
    // from the bracket's first to the bar's are looked at.)
    const auto& columns = time.Columns();
    const auto before = [](const KColumnTime& c, int pos) { return c.pos < pos; };
    const auto from = std::lower_bound(columns.begin(), columns.end(), first, before);
    const auto to = std::lower_bound(from, columns.end(), barFirst, before);
    const bool fromEarlierBar =
        std::any_of(from, to, [](const KColumnTime& c) { return c.kind == KColumnTime::Kind::kBar; });
    if (!fromEarlierBar || last < barFirst) continue;
    // (Only where the line's time scales every column of the lower voice
    // under it as a tuplet of both voices.)
    bool scalesBoth = true;
    bool signedThere = false;
    for (auto it = written.lower_bound(barFirst); it != written.end() && it->first <= last; ++it) {
      signedThere = signedThere || signAt(it->first);
      if (!it->second.has[kLower]) continue;
      const KColumnTime& timed = *time.At(it->first);
      scalesBoth = scalesBoth && timed.tupletVoice < 0 && timed.tupletNum != timed.tupletDen;
    }
    if (!scalesBoth || signedThere) continue;
    const std::vector<std::pair<int, int>> runs = VoiceRuns(written, barFirst, last, kLower);
    if (std::any_of(runs.begin(), runs.end(),
                    [&](const auto& run) { return voiceTuplets[kLower].contains(run.first); }))
      continue;
    for (const auto& [at, notes] : runs) voiceTuplets[kLower][at] += TupletSign(bracket->GetText(), notes);
  }
}

// A tuplet over both voices of a bar (the line's time scales the notes of
// both under its bracket) is written in each voice that has columns under
// it, its sign counting that voice's notes and rests: ABC keeps a tuplet to
// the voice it is written in. Its sign moves from the signs before the
// column to each voice's first column under the bracket (by position, for
// each voice). A voice silent under the bracket between its columns writes
// rests there in the tuplet, counted in its sign (gapTuplets: the columns
// those rests go before, and the tuplet's num and den); where such rests
// cannot start with the bar's columns, that voice writes a sign for each run
// of its columns instead. Left where it is where it joins a third voice's
// longer notes. settled: the parts each column is written in, where
// a writing of the bar has found them (ties move notes between the voices);
// null: the parts the columns' stems and the voices' time give. byLength: a
// bar of one voice split by its notes' lengths (shortest notes above), whose
// voices both read back under the bracket too.
void SplitTuplets(const std::vector<const KChord*>& columns, const KLineTime& time, const CObList& attachments,
                  const std::multiset<int>& columnStarts, const std::set<int>& onsets, int barStart,
                  Pieces& pieces, std::map<int, std::string> voiceTuplets[2],
                  std::map<int, std::pair<int, int>> gapTuplets[2], std::map<int, std::string>& extraTuplets,
                  const SettledParts* settled, bool byLength) {
  const std::map<int, WrittenColumn> written =
      WrittenColumns(columns, time, columnStarts, barStart, settled, byLength);
  if (written.empty()) return;
  SplitTupletsAtSilences(written, time, attachments, pieces, voiceTuplets);
  SignLowerVoiceOfTupletsGoingOn(written, time, attachments, pieces, voiceTuplets);
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    // (A tuplet of one voice stays in it.)
    if (bracket == nullptr || !PartedTupletOfBothVoices(*bracket, time, attachments, written.begin()->first,
                                                        written.rbegin()->first))
      continue;
    const auto [first, last] = BracketColumns(*bracket);
    int count[2] = {0, 0};
    int at[2] = {-1, -1};
    std::map<int, std::pair<int, int>> gaps[2];
    // A voice silent under the bracket where no such rests fill the silence
    // (none start with the bar's columns) writes a sign for each run of its
    // columns that follow one another, each counting that run, and rests of
    // the line's time between them (runs: where each starts, and how many
    // columns it holds).
    bool parted[2] = {false, false};
    for (auto it = written.lower_bound(first); it != written.end() && it->first <= last; ++it) {
      const KColumnTime& timed = *time.At(it->first);
      for (const int voice : {kUpper, kLower}) {
        if (!it->second.has[voice]) continue;
        if (count[voice] > 0 && it->second.gap[voice]) {
          const std::vector<int> rests =
              GapRests(it->second.silentFrom[voice], timed.start, onsets, timed.tupletNum, timed.tupletDen);
          parted[voice] = parted[voice] || rests.empty();
          count[voice] += static_cast<int>(rests.size());
          gaps[voice][it->first] = {timed.tupletNum, timed.tupletDen};
        }
        if (count[voice]++ == 0) at[voice] = it->first;
      }
    }
    if (count[kUpper] == 0 || count[kLower] == 0) continue;
    // The sign the bracket left before its column.
    const std::string whole = TupletSign(bracket->GetText(), TupletSpan(*bracket, time));
    // (One that starts at grace notes has its sign at the bar's first notes.)
    const KColumnTime* starts = time.At(bracket->GetPos());
    const auto notesAt = written.lower_bound(bracket->GetPos());
    const int signAt =
        starts != nullptr && starts->kind == KColumnTime::Kind::kGrace && notesAt != written.end()
            ? notesAt->first
            : bracket->GetPos();
    auto [from, to] = pieces.before.equal_range(signAt);
    const auto sign = std::find_if(from, to, [&whole](const auto& piece) { return piece.second == whole; });
    if (whole.empty() || sign == to) continue;
    pieces.before.erase(sign);
    for (const int voice : {kUpper, kLower}) {
      if (parted[voice]) {
        for (const auto& [run, notes] : VoiceRuns(written, first, last, voice))
          voiceTuplets[voice][run] += TupletSign(bracket->GetText(), notes);
        continue;
      }
      voiceTuplets[voice][at[voice]] += TupletSign(bracket->GetText(), count[voice]);
      gapTuplets[voice].insert(gaps[voice].begin(), gaps[voice].end());
    }
    // The longer notes of the lower voice's columns under it, which go out
    // as further overlays, each take a tuplet of their own note.
    for (auto it = written.lower_bound(first); it != written.end() && it->first <= last; ++it) {
      if (it->second.unequal) extraTuplets[it->first] += TupletSign(bracket->GetText(), 1);
    }
  }
}

// Stands around a tuplet sign of a further overlay's notes until the bar's
// overlays are known (see TwoVoiceBarText).
constexpr char kOverlaySignMark = '\x01';
// Stand around a further overlay's rests up to its notes until the bar's
// columns as read back are all known (see TwoVoiceBarText).
constexpr char kOverlayRestsOpen = '\x02';
constexpr char kOverlayRestsClose = '\x03';

// The sign of a tuplet of one note of the ratio of a bracket over the column
// of the voice `want` (-1: any; ofVoice: a bracket of one voice only).
std::string OneNoteTupletSign(const CObList& attachments, const KLineTime& time, const KColumnTime& timed, int want,
                              bool ofVoice) {
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket == nullptr || bracket->GetKind() != KExtendedObj::kNumberedBracket) continue;
    const auto [first, last] = BracketColumns(*bracket);
    const int voice = time.TupletVoiceOf(bracket);
    if (timed.pos < first || timed.pos > last || (want >= 0 && voice >= 0 && voice != want) ||
        (ofVoice && voice < 0))
      continue;
    if (std::string sign = TupletSign(bracket->GetText(), 1); !sign.empty()) return sign;
  }
  return {};
}

// The sign of a tuplet of one note for a further overlay's notes (part of
// the column) where the line's time scales them: the reader scales them in
// the column either way, but the overlay's own time goes on after them by
// their written length without it.
std::string OverlayTupletSign(const KChord& column, const EntryMask& part, const CObList& attachments,
                              const KLineTime& time, const KColumnTime& timed) {
  // (Not under a tuplet of the upper voice alone: the sign would start one
  // of the lower voice's own, where it has none. Under the lower voice's
  // own of another ratio beside it, that one scales them.)
  const bool other = timed.tupletVoice == kUpper && timed.otherNum != timed.otherDen;
  if (timed.tupletVoice == kUpper && !other) return {};
  bool scaled = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int ticks = column.GetNoteLength(i);
    scaled = scaled ||
             (part[static_cast<std::size_t>(i)] && IsNoteEntry(column.GetNote(i).code) &&
              (other ? timed.OtherTupletScales(column, i, ticks) : timed.TupletScales(column, i, ticks)));
  }
  if (!scaled) return {};
  return OneNoteTupletSign(attachments, time, timed, other ? kLower : timed.tupletVoice, other);
}

// The sign of a tuplet of one rest that scales a voice's part of a column of
// rests alone both voices take under the other voice's tuplet
// (SharedRestOfOtherTuplet) as the line's time does: the voice's later
// notes and rests start when it ends. Empty for another part.
std::string SharedRestTupletSign(const EntryMask& part, const CObList& attachments, const KLineTime& time,
                                 const KColumnTime& timed, int voice) {
  if (!SharedRestOfOtherTuplet(timed, part, voice)) return {};
  return OneNoteTupletSign(attachments, time, timed, timed.tupletVoice, true);
}

// The columns of the bar's key changes that are written inside it (one at
// its first column goes before the bar): each key holds from the column
// after its own. Only a line that says it has key changes reads them.
std::vector<int> InnerKeyChanges(const KStaffLine& line, const std::vector<const KChord*>& columns) {
  std::vector<int> changes;
  if (!line.TestFlags(KStaffLine::kFlagKeyChanges)) return changes;
  for (const KChord* column : columns) {
    if (column != columns.front() && column->GetNoteCount() > 0 &&
        column->GetNote(0).code == KChord::kKeySignature)
      changes.push_back(column->GetPos());
  }
  return changes;
}

// The column holds an accidental on the row.
bool HoldsAccidentalOn(const KChord& column, int row) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (column.GetNote(i).position == row && AccidentalText(column.GetNote(i).code) != nullptr) return true;
  }
  return false;
}

// Where the bar changes the key, a voice's notes take the accidental of the
// pitch they sound wherever its text could read them at another. The reader
// reads the lower voice after the upper one, in the key the upper voice's
// text leaves: a key change written there holds for the lower voice's notes
// from the bar's start, before its column. (keyChanges: the columns after
// which each key of the bar holds, the one it starts in too, any of which
// the upper voice's text may end in.) A lower voice's note that sounds
// otherwise in any of those keys, or on a row whose accidental the lower
// voice wrote before, sounds alike either way only with an accidental of
// its own. Read back,
// such an accidental stands in its column and holds on its row for both
// voices to the bar line (`bar`: the accidentals by row so far, as read
// back): a note of either voice after it on its row that sounds another
// pitch takes its own. lowerPart and lowerAccidentals: the lower voice's
// entries of the column and the accidentals its text has written by row;
// carried: the accidentals taken by row; added: those that the column does
// not hold. The upper voice's text reads its notes in the key of the last
// key change written in it: textKeyAt, a column in that key (-1 for the
// lower voice's notes).
void KeepPitchesOverKeyChange(const KStaffLine& line, const KChord& column, const EntryMask& part,
                              const EntryMask& lowerPart, const std::vector<int>& keyChanges,
                              const std::map<int, int>& lowerAccidentals,
                              const std::map<int, int>& bar, std::map<int, int>& carried,
                              std::map<int, int>& added, int textKeyAt = -1) {
  const int pos = column.GetPos();
  const auto sounds = [&](int row, int code) {
    return line.PitchAtRowWithBar(row, pos, KStaffLine::BarAccidentalOfCode(code));
  };
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    const int row = note.position;
    if (!part[static_cast<std::size_t>(i)] || !IsNoteEntry(note.code)) continue;
    bool own = false;
    for (int k = 0; k < column.GetNoteCount() && !own; ++k) {
      own = part[static_cast<std::size_t>(k)] && column.GetNote(k).position == row &&
            AccidentalText(column.GetNote(k).code) != nullptr;
    }
    const int pitch = line.GetPitchAtRow(row, pos);
    if (own || pitch < 0) continue;
    // (A note of the upper voice on the row of a lower voice's note of the
    // column is one with it read back: it takes what that note takes.)
    bool lower = false;
    for (int k = 0; k < column.GetNoteCount() && !lower; ++k) {
      lower = !lowerPart.empty() && lowerPart[static_cast<std::size_t>(k)] && column.GetNote(k).position == row &&
              IsNoteEntry(column.GetNote(k).code);
    }
    const auto taken = carried.find(row);
    const auto standing = bar.find(row);
    const auto written = lowerAccidentals.find(row);
    bool plain = true;
    if (taken != carried.end()) {
      plain = sounds(row, taken->second) == pitch;
    } else if (lower) {
      plain = std::all_of(keyChanges.begin(), keyChanges.end(),
                          [&](int change) { return line.PitchAtRowWithBar(row, change + 1, 0) == pitch; }) &&
              line.PitchAtRowWithBar(row, pos, 0) == pitch &&
              (written == lowerAccidentals.end() || sounds(row, written->second) == pitch);
    } else if (textKeyAt >= 0 && standing == bar.end()) {
      plain = line.PitchAtRowWithBar(row, textKeyAt, 0) == pitch;
    }
    // (Read back, an accidental added earlier on the row holds for it.)
    if (plain && taken == carried.end() && standing != bar.end()) plain = sounds(row, standing->second) == pitch;
    if (plain) continue;
    if (const int code = AccidentalOfShift(pitch - KStaffLine::NaturalPitchAtRow(line.GetType(), row)); code != 0) {
      carried[row] = code;
      added[row] = code;
    }
  }
}

// Where the bar changes the key, the grace notes of a column take the
// accidental of the pitch they sound where any key of the bar (keys: the
// columns after which each holds) would sound them otherwise: they go with
// either voice, whose text may read them in another key than the staff
// has at their column. (Not on a row where an accidental of the bar
// stands, bar: those by row, which sets their pitch either way.)
std::map<int, int> GraceAccidentalsOverKeyChange(const KStaffLine& line, const KChord& column,
                                                 const std::vector<int>& keys,
                                                 const std::map<int, int>& bar) {
  std::map<int, int> added;
  const int pos = column.GetPos();
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    const int row = note.position;
    // (A grace head of no value is a note here too.)
    const bool struck = IsNoteEntry(note.code) || KLineTime::IsGraceCode(note.code);
    if (!struck || HoldsAccidentalOn(column, row) || bar.contains(row)) continue;
    const int pitch = line.GetPitchAtRow(row, pos);
    if (pitch < 0 || std::all_of(keys.begin(), keys.end(),
                                 [&](int key) { return line.PitchAtRowWithBar(row, key + 1, 0) == pitch; }))
      continue;
    if (const int code = AccidentalOfShift(pitch - KStaffLine::NaturalPitchAtRow(line.GetType(), row));
        code != 0)
      added[row] = code;
  }
  return added;
}

// A bar written in two voices, as ABC's voice overlay: the upper voice, "&",
// the lower one, each with rests where it is silent, so that a player keeps
// each in its own time. The signs of a column go with the upper voice when
// it has a note there, else with the lower. A bar of one voice whose
// columns hold notes of different lengths is written so too (byLength): its
// shortest notes above, the longer ones below. A key change or tempo mark
// in the bar goes right before the next column, in the voice that takes
// that column's signs, so that it reads back in the same place.
namespace {

// The bar as TwoVoiceBar writes it; with lowerSlurs, the slurs from notes of
// both voices to the lower voice's notes alone open in the lower voice
// (false in `placed` where one found no note of the lower voice to open at).
// settled: the parts of each column an earlier writing of the bar wrote (see
// SplitTuplets); record: where this writing puts the parts it writes.
// writtenParts: where an earlier writing of the bar put each column's
// parts (ties move notes across), which say the voice of the notes a slur
// ends on; null: the voices the columns' notes stand in.
std::string TwoVoiceBarText(const KStaffLine& line, const std::vector<const KChord*>& columns,
                            const KLineTime& time, int rowOffset, Pieces& pieces, const CObList& attachments,
                            bool byLength, bool lowerSlurs, bool& placed, const std::string& leadingGraces,
                            bool& tookGraces, const SettledParts* settled, SettledParts* record,
                            const SettledParts* writtenParts = nullptr, std::set<int>* readBack = nullptr) {
  const int unit = g_abcUnitLength;
  const KColumnTime* firstTimed = nullptr;
  for (const KChord* column : columns) {
    const KColumnTime* timed = time.At(column->GetPos());
    if (timed->kind == KColumnTime::Kind::kNotes || timed->kind == KColumnTime::Kind::kRest) {
      firstTimed = timed;
      break;
    }
  }
  const int barStart = firstTimed->start;
  std::set<int> onsets;
  std::multiset<int> columnStarts;  // (one for each column of notes or rest)
  // The bar's columns of dotted notes, which a rest read back into them may
  // take the dot of.
  DottedColumns dotted;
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
  // When the columns read back start: the bar's, and those of the rests a
  // voice is filled with where no rests that start with the bar's columns
  // fill it (each starts a column of its own). The further overlays' rests
  // start with these.
  std::set<int> readOnsets = onsets;
  if (readBack != nullptr) readOnsets.insert(readBack->begin(), readBack->end());
  // When a column of the upper voice's notes starts (and the last such
  // column there): read back, a column of the lower voice before it that
  // starts with it joins it, and so do the grace notes before them, which
  // that column writes in the upper voice. (A column of whole notes alone
  // counts here though it may go to the lower voice, which then writes the
  // grace notes before it.)
  // And every such column, by when it starts.
  std::map<int, int> upperNoteStarts;
  std::map<int, std::set<int>> upperNoteColumns;
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (byLength || timed.kind != KColumnTime::Kind::kNotes) continue;
    if (!HoldsNotes(*column, VoicePart(*column, timed, kUpper))) continue;
    upperNoteStarts[timed.start] = column->GetPos();
    upperNoteColumns[timed.start].insert(column->GetPos());
  }
  // Whether a column of the upper voice's notes other than the one at pos
  // starts then.
  const auto otherUpperNotes = [&upperNoteColumns](int start, int pos) {
    const auto at = upperNoteColumns.find(start);
    return at != upperNoteColumns.end() &&
           std::any_of(at->second.begin(), at->second.end(), [pos](int other) { return other != pos; });
  };
  // A rest alone in its column that starts with an earlier column (the
  // other voice's rest, as the line's time has it) reads back into that
  // column: the signs before it (a slur's start, and those of the blank
  // columns since the column before it, as a chord name) go before that
  // column.
  if (!byLength) {
    std::map<int, int> firstAt;  // start -> the first column of the bar there
    int previous = INT_MIN;     // the bar's column before this one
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
  // A bar split by its notes' lengths that reads back in two voices: the
  // lower voice catches up in rests to a column both voices take.
  const bool catchUp = byLength && !SplitReadsBackInOneVoice(columns, time);
  const KChord* lastNotes = LastNotesOf(columns, time);
  // The lower voice of a bar split by length has taken longer notes so far.
  bool lowerTookNotes = false;
  const std::set<int> restStarts = RestStarts(columns, time);
  std::map<int, int> restLengths;
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind == KColumnTime::Kind::kRest) restLengths.emplace(timed.start, timed.rest);
  }
  std::map<int, std::string> voiceTuplets[2];
  std::map<int, std::pair<int, int>> gapTuplets[2];
  std::map<int, std::string> extraTuplets;
  SplitTuplets(columns, time, attachments, columnStarts, onsets, barStart, pieces, voiceTuplets, gapTuplets,
               extraTuplets, settled, byLength);
  std::string voices[2];
  // Of each voice, the sign of a tuplet of one rest written last before a
  // column's part (SharedRestTupletSign): where it stands, its size, and
  // where the voice's text ended after that part.
  struct RestSign {
    std::size_t at = 0;
    std::size_t size = 0;
    std::size_t end = 0;
  };
  RestSign lastRestSign[2];
  // What each voice writes, by when it starts: the reader tells the voices
  // apart by it.
  VoiceItems items[2];
  int clock[2] = {barStart, barStart};
  const std::vector<int> keyChanges = InnerKeyChanges(line, columns);
  // The columns after which each key of the bar holds, the one it starts in
  // too: the key fields go with the upper voice, and where one stands there
  // the reader may set its column at another time than the staff has it, so
  // a lower voice's note takes an accidental of its own unless it sounds
  // alike in every key of the bar.
  std::vector<int> barKeys = keyChanges;
  barKeys.push_back(columns.front()->GetPos());
  // Further overlays of the lower voice's longer notes, and when each is
  // silent again.
  std::vector<std::string> extraVoices;
  std::vector<int> extraClock;
  // The silences each further overlay fills with rests that start with
  // columns read back, in its text's order: from when to when.
  std::vector<std::vector<std::pair<int, int>>> extraSilences;
  // Further overlays whose last notes a tie holds on: where the tie's sign
  // stands in its text, the column its next notes stand in, and the
  // pitches the tie holds, by overlay.
  std::map<std::size_t, std::pair<std::size_t, std::pair<int, std::set<int>>>> extraHeld;
  // Notes start in the bar after a time.
  const auto notesFollowAt = [&](int start) {
    return std::any_of(columns.begin(), columns.end(), [&](const KChord* later) {
      const KColumnTime* at = time.At(later->GetPos());
      return at != nullptr && at->kind == KColumnTime::Kind::kNotes && at->start > start;
    });
  };
  // Slurs the lower voice opened in the bar and has not closed.
  int slursOpenBelow = 0;
  // Grace notes go before the next note of either voice, after its rest.
  std::string graces;
  std::string fields;  // inline fields waiting for the next column
  // Fields before a column of the lower voice alone, where the upper voice
  // is silent and rests on: read back, the upper voice's rest that starts
  // with that column is one column with it, after the fields, which go
  // before that rest. By when the column starts: the fields, and where the
  // lower voice's text takes them if no such rest comes.
  std::map<int, std::pair<std::string, std::size_t>> fieldsBeforeUpperRest;
  // Where the notes of the upper voice's columns start in its text, by when
  // they sound; and decorations waiting for the upper voice's notes that
  // start then.
  std::map<int, std::size_t> upperNotesAt;
  std::map<int, std::string> heldDecorations;
  // Where the upper voice's columns of notes end in its text (after their
  // ties and slur ends), by when they sound; and slur ends waiting for the
  // upper voice's notes that start then.
  std::map<int, std::size_t> upperNotesEndAt;
  std::map<int, std::string> heldSlurEnds;
  // Slur starts waiting for the upper voice's notes that start then.
  std::map<int, std::string> heldSlurStarts;
  // Slur starts waiting for the lower voice's notes that start then.
  std::map<int, std::string> heldLowerSlurStarts;
  // Where the lower voice's first notes that start at each time begin in
  // its text (before their grace notes): a slur start waiting for them
  // that is found after they were written opens there.
  std::map<int, std::size_t> lowerNotesAt;
  // Whether such a slur opened in the lower voice, and whether one the
  // lower voice opened was left out (its end has no note of that voice).
  bool openedBelow = false;
  bool leftOut = false;
  // Where the signs before the upper voice's columns of notes start in its
  // text, by when they sound.
  std::map<int, std::size_t> upperSignsAt;
  // The voice and the end in its text of the last notes written, where a
  // slur may end.
  std::pair<int, std::size_t> lastNotesEnd = {-1, 0};
  // The voice of each tie written, by when its note ends.
  std::map<int, int> heldInto;
  // When the column of each tie written starts, by when its note ends.
  std::map<int, int> heldFrom;
  // When notes of the lower voice gave way to notes a tie of that voice
  // holds on into, in a later column that starts with them.
  std::set<int> gaveWayToTie;
  // The pitches of the notes of each voice's ties written, by when their
  // notes end.
  std::map<int, std::set<int>> heldPitches[2];
  // When the notes end of the ties written whose column holds notes of their
  // voice only (the reader makes such a tie between notes of no pitch in
  // common in its voice a slur; a note of another voice beside it keeps it a
  // tie, which holds on into the other voice's note of its pitch).
  std::set<int> heldAlone;
  // The voice and place in its text of the first notes written that start
  // at a time (the upper voice's where it has some).
  std::map<int, std::pair<int, std::size_t>> notesAt;
  // Puts text into a voice's text and moves the places kept in that text
  // past it: those after the offset, and with `movesAtOffset` those at it too
  // (text put after notes that end there goes before what starts there); the
  // signs before the upper voice's columns stay before text put at them.
  const auto insertInVoice = [&](int voice, std::size_t offset, const std::string& text, bool movesAtOffset) {
    voices[voice].insert(offset, text);
    const auto moves = [&](std::size_t at) { return at > offset || (movesAtOffset && at == offset); };
    for (auto& [start, place] : notesAt) {
      if (place.first == voice && moves(place.second)) place.second += text.size();
    }
    if (voice != kUpper) {
      for (auto& [start, at] : lowerNotesAt) {
        if (moves(at)) at += text.size();
      }
      return;
    }
    for (auto& [start, at] : upperNotesAt) {
      if (moves(at)) at += text.size();
    }
    for (auto& [start, at] : upperNotesEndAt) {
      if (moves(at)) at += text.size();
    }
    for (auto& [start, at] : upperSignsAt) {
      if (at > offset) at += text.size();
    }
  };
  // The accidental the staff's notes on each row sound by now in the bar
  // (the row's first accidental of the last column that had one), and the
  // one each voice's text has written last on the row.
  std::map<int, int> barAccidentals;
  std::map<int, int> voiceAccidentals[2];
  // When the columns of notes or rests written so far start.
  std::set<int> writtenStarts;
  // The columns of the bar's key changes by the field each writes; and the
  // column whose key the upper voice's text reads its notes in so far: the
  // last key field in that text, else the key the bar starts in.
  std::map<std::string, int> keyFieldAt;
  const auto upperTextKeyAt = [&] {
    const std::string& upper = voices[kUpper];
    for (std::size_t at = upper.rfind("[K:"); at != std::string::npos;
         at = at == 0 ? std::string::npos : upper.rfind("[K:", at - 1)) {
      const std::size_t end = upper.find(']', at);
      const auto field = end == std::string::npos ? keyFieldAt.end() : keyFieldAt.find(upper.substr(at, end - at + 1));
      if (field != keyFieldAt.end()) return field->second + 1;
    }
    return columns.front()->GetPos() + 1;
  };
  // Inline fields for the end of the upper voice's text without the key
  // fields that repeat the key that text is in by then: the reader sets no
  // key change for those (as for a key change of the lower voice, put after
  // one of the upper).
  const auto newKeys = [&](const std::string& keys) {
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
  };
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    const int pos = column->GetPos();
    // The accidentals the column's voices take that it does not hold.
    std::map<int, int> addedAccidentals;
    // (The first column's tempo mark is written before the bar.)
    // (Only a line that says it has key changes reads them, as the bars of
    // one voice are written.)
    const bool keyChange = column->GetNoteCount() > 0 && column->GetNote(0).code == KChord::kKeySignature;
    if (column != columns.front() && (!keyChange || line.TestFlags(KStaffLine::kFlagKeyChanges))) {
      const std::string field = InlineField(*column, attachments);
      if (keyChange && !field.empty()) keyFieldAt[field] = pos;
      fields += field;
    }
    if (timed.kind == KColumnTime::Kind::kGrace) {
      std::map<int, int> graceAccidentals;
      if (!keyChanges.empty())
        graceAccidentals = GraceAccidentalsOverKeyChange(line, *column, barKeys, barAccidentals);
      graces += NoteColumnText(*column, unit, rowOffset, true, 0, nullptr, &graceAccidentals).notes;
      continue;
    }
    if (timed.kind != KColumnTime::Kind::kNotes && timed.kind != KColumnTime::Kind::kRest) continue;
    // Grace notes in the column of the notes they lead to end the run of
    // grace notes before them.
    if (timed.kind == KColumnTime::Kind::kNotes) graces += OwnGraceText(*column, unit, rowOffset);
    EntryMask parts[2];
    ColumnVoiceParts(*column, timed, clock, byLength, columnStarts, parts,
                     timed.wholesOnly && LowerNotesNext(columns, time, pos));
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
      const auto from = heldFrom.find(timed.start);
      if (parts[kUpper].empty() || HoldsNotes(*column, parts[kLower]) || from == heldFrom.end()) return false;
      const std::set<int> onsets = NoteOnsets(columns, time);
      return onsets.upper_bound(from->second) == onsets.lower_bound(timed.start) &&
             PartStep(*column, parts[kLower], timed, byLength ? -1 : kUpper) ==
                 PartStep(*column, parts[kUpper], timed, byLength ? -1 : kLower);
    };
    if (const auto held = heldInto.find(timed.start);
        held != heldInto.end() && held->second == kLower && restAsLong() &&
        (StemDirection(*column) == 0 || byLength) && timed.kind == KColumnTime::Kind::kNotes &&
        clock[kLower] <= timed.start && clock[kUpper] <= timed.start)
      std::swap(parts[kUpper], parts[kLower]);
    // Notes alone of the lower voice that a tie of the upper voice holds
    // on into, where the upper voice is silent, are the upper voice's: ABC
    // ties a note only to the next note of its own voice. (Not notes of
    // none of the tie's pitches, where another column that starts with this
    // one holds them: the tie goes on into that column.)
    const auto holdsHeldPitch = [&](int voice, const KChord& at) {
      const auto pitches = heldPitches[voice].find(timed.start);
      return pitches != heldPitches[voice].end() && HoldsAPitchOf(line, at, nullptr, pitches->second);
    };
    if (const auto held = heldInto.find(timed.start);
        !byLength && held != heldInto.end() && held->second == kUpper && parts[kUpper].empty() &&
        !parts[kLower].empty() && timed.kind == KColumnTime::Kind::kNotes && clock[kUpper] <= timed.start &&
        (columnStarts.count(timed.start) == 1 || holdsHeldPitch(kUpper, *column)))
      std::swap(parts[kUpper], parts[kLower]);
    // Notes alone of the lower voice, of none of the pitches a tie of the
    // lower voice holds on into, where a later column that starts with this
    // one holds them and the upper voice is silent, are the upper voice's:
    // the lower voice is kept for the notes the tie holds, which go with it
    // there (ABC ties a note only to the next note of its own voice).
    // (Only where no later notes start before the bar's notes that start
    // now have ended: each voice's time there would go otherwise.)
    const auto laterHoldsHeldPitch = [&] {
      const long long ends = timed.start + PartStep(*column, parts[kLower], timed, kLower);
      bool holds = false;
      for (const KChord* later : columns) {
        const KColumnTime* at = time.At(later->GetPos());
        if (later->GetPos() <= pos || at == nullptr || at->start != timed.start) continue;
        holds = holds || (at->kind == KColumnTime::Kind::kNotes && holdsHeldPitch(kLower, *later));
      }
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
                      holdsHeldPitch(kLower, *later) && !StruckAgainAt(line, *later, all, time, at->end);
             });
    };
    if (const auto held = heldInto.find(timed.start);
        !byLength && held != heldInto.end() && held->second == kLower && parts[kUpper].empty() &&
        HoldsNotes(*column, parts[kLower]) && timed.kind == KColumnTime::Kind::kNotes &&
        clock[kUpper] <= timed.start && clock[kLower] <= timed.start && !holdsHeldPitch(kLower, *column) &&
        laterHoldsHeldPitch()) {
      std::swap(parts[kUpper], parts[kLower]);
      gaveWayToTie.insert(timed.start);
    }
    // So are those that tie on into a note of the lower voice (through
    // further whole notes or breves alone), where both voices are silent:
    // in the upper voice their tie would end in the other voice. (Not those
    // a tie of the upper voice holds on into: the upper voice keeps them,
    // and the note they tie on into joins it as a note held into it does.)
    if (!byLength && timed.kind == KColumnTime::Kind::kNotes && clock[kLower] <= timed.start &&
        clock[kUpper] <= timed.start) {
      std::set<int> heldInUpper;
      if (const auto held = heldPitches[kUpper].find(timed.start); held != heldPitches[kUpper].end()) {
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
    if (const auto held = heldInto.find(timed.start);
        !byLength && held != heldInto.end() && timed.kind == KColumnTime::Kind::kNotes &&
        (columnStarts.count(timed.start) == 1 || gaveWayToTie.contains(timed.start)) && !signsBefore &&
        !heldPitches[held->second == kUpper ? kLower : kUpper].contains(timed.start) &&
        clock[held->second] <= timed.start)
      HeldIntoTheTiesVoice(line, *column, timed, held->second, heldPitches[held->second][timed.start],
                           TradeBy(columns, time, timed.start, heldAlone.contains(timed.start),
                                   notesFollowAt(timed.start)),
                           parts);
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
    // The rests that bring a voice up to this column, where no rests that
    // start with the bar's columns do, each start a column of their own when
    // read back: the further overlays' rests up to this column may start
    // with them.
    // (So do those of the upper voice up to its notes that start with this
    // column in a later one.)
    for (const int voice : {kUpper, kLower}) {
      if (timed.start <= clock[voice]) continue;
      if (parts[voice].empty() && (voice == kLower || byLength || !otherUpperNotes(timed.start, pos))) continue;
      const auto tuplet = gapTuplets[voice].find(pos);
      const auto [num, den] = tuplet != gapTuplets[voice].end() ? tuplet->second : std::pair<int, int>(1, 1);
      if (!GapRests(clock[voice], timed.start, onsets, num, den).empty()) continue;
      std::vector<int> starts;
      RestsText(clock[voice], timed.start - clock[voice], unit, starts, restLengths);
      readOnsets.insert(starts.begin(), starts.end());
    }
    // The notes a tie from a further overlay's notes holds on into go on in
    // that overlay: ABC ties a note only to the next note of its own voice.
    for (auto held = extraHeld.begin(); held != extraHeld.end();) {
      const auto [k, into] = *held;
      if (into.second.first != pos) {
        ++held;
        continue;
      }
      held = extraHeld.erase(held);
      const EntryMask mask = HeldIntoAnOverlay(line, *column, into.second.second, pieces);
      EntryMask left[2];
      if (mask.empty() || extraClock[k] != timed.start ||
          !PartsWithoutHeld(*column, timed, mask, notesFollowAt(timed.start), parts, left)) {
        // (Where the voices' parts came out otherwise than foreseen, the
        // overlay's tie sign goes: a tie into no note of its pitch would
        // hold nothing.)
        extraVoices[k].erase(into.first, 1);
        continue;
      }
      for (const int voice : {kUpper, kLower}) parts[voice] = std::move(left[voice]);
      std::map<int, int> carried;
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        const int row = column->GetNote(i).position;
        if (mask[static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code) && barAccidentals.contains(row))
          carried[row] = barAccidentals[row];
      }
      extraVoices[k] += NoteColumnText(*column, unit, rowOffset, false, 0, &mask, &carried).notes;
      extraClock[k] = timed.start + PartStep(*column, mask, timed, kLower);
    }
    // Notes of different lengths in the lower voice (a third voice that
    // joined it): ABC gives every note of a chord one length, so the lower
    // voice keeps the shortest and each longer length goes out as an overlay
    // of its own, which the reader joins to the lower voice again.
    // (So does a bar of one voice split by its notes' lengths.)
    // (So do the longer of whole notes and breves of different lengths that
    // the upper voice takes beside the lower voice's notes.)
    std::vector<EntryMask> longer;
    {
      EntryMask remaining = parts[kLower];
      bool parted = false;
      while (!remaining.empty() && HasUnequalNotes(*column, &remaining)) {
        EntryMask shortest = LengthPart(*column, kUpper, &remaining);
        (parted ? longer.emplace_back() : parts[kLower]) = std::move(shortest);
        remaining = LengthPart(*column, kLower, &remaining);
        parted = true;
      }
      if (parted && !remaining.empty()) longer.push_back(std::move(remaining));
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
      if (const auto held = heldInto.find(timed.start);
          !byLength && held != heldInto.end() && held->second == kLower &&
          heldPitches[kLower].contains(timed.start)) {
        const std::set<int>& pitches = heldPitches[kLower][timed.start];
        const auto holdsHeld = [&](const EntryMask& part) { return HoldsAPitchOf(line, *column, &part, pitches); };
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
            if (RestTicks(code) > 0 || (IsNoteEntry(code) && (code < 0 || code >= KChord::kWholeNote || code % 2 != 0)))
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
      if (!byLength && !parts[kUpper].empty() && HasUnequalNotes(*column, &parts[kUpper])) {
        remaining = LengthPart(*column, kLower, &parts[kUpper]);
        parts[kUpper] = LengthPart(*column, kUpper, &parts[kUpper]);
        while (!remaining.empty() && HasUnequalNotes(*column, &remaining)) {
          longer.push_back(LengthPart(*column, kUpper, &remaining));
          remaining = LengthPart(*column, kLower, &remaining);
        }
        if (!remaining.empty()) longer.push_back(std::move(remaining));
      }
    }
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
      for (; k < extraClock.size(); ++k) {
        if (extraClock[k] > timed.start) continue;
        if (extraClock[k] == timed.start) break;
        rests = OverlayGapRests(extraClock[k], timed.start, readOnsets);
        if (!rests.empty()) break;
      }
      if (k == extraClock.size() && timed.start > barStart) {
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
      if (k == extraClock.size()) {
        extraClock.push_back(barStart);
        extraVoices.emplace_back();
        extraSilences.emplace_back();
      }
      std::string& text = extraVoices[k];
      if (!rests.empty()) {
        extraSilences[k].emplace_back(extraClock[k], timed.start);
        text += kOverlayRestsOpen;
        for (const int rest : rests) text += "z" + LengthText(rest, unit);
        text += kOverlayRestsClose;
      }
      text += tupletRests;
      // (Read back, they join the lower voice's column: a note on a row
      // whose accidental the bar has set writes it, as that column does.)
      std::map<int, int> carried;
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        const int row = column->GetNote(i).position;
        if (part[static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code) && barAccidentals.contains(row))
          carried[row] = barAccidentals[row];
      }
      if (!keyChanges.empty())
        KeepPitchesOverKeyChange(line, *column, part, parts[kLower], barKeys, voiceAccidentals[kLower],
                                 barAccidentals, carried, addedAccidentals);
      if (const auto tuplet = extraTuplets.find(pos); tuplet != extraTuplets.end())
        text += tuplet->second;
      else if (const std::string sign = OverlayTupletSign(*column, part, attachments, time, timed); !sign.empty())
        text += kOverlaySignMark + sign + kOverlaySignMark;
      text += NoteColumnText(*column, unit, rowOffset, false, 0, &part, &carried).notes;
      extraClock[k] = timed.start + PartStep(*column, part, timed, kLower);
      // A tie that holds this overlay's notes alone goes on in the overlay,
      // with the notes it holds on into in the bar: in a voice of the
      // column's other notes it would tie nothing.
      std::set<int> pitches;
      if (const int next = !byLength && extraTuplets.empty() ? OverlayTieGoesOnTo(line, *column, timed, columns, time, parts, longer, part,
                                                          extraClock[k], notesFollowAt, pieces, pitches)
                                     : -1;
          next >= 0) {
        if (const auto tied = pieces.tiedPitches.find(pos); tied != pieces.tiedPitches.end())
          pieces.tiedPitches.erase(tied);
        const auto sign = pieces.ties.find(pos);
        extraHeld[k] = {text.size(), {next, pitches}};
        text += sign->second;
        pieces.ties.erase(sign);
      }
    }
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
      if (const auto written = upperNotesAt.find(timed.start);
          !moved.empty() && written != upperNotesAt.end()) {
        insertInVoice(kUpper, written->second, moved, false);
      } else if (!moved.empty()) {
        heldDecorations[timed.start] += moved;
      }
    }
    // Grace notes before a rest alone, or before notes of the lower voice
    // alone, that start with an earlier column of notes: read back, the two
    // columns are one, and the grace notes stand before its first notes.
    const bool upperNotesHere = HoldsNotes(*column, parts[kUpper]);
    if (!graces.empty() && !byLength && (timed.kind == KColumnTime::Kind::kRest || !upperNotesHere)) {
      if (const auto at = notesAt.find(timed.start); at != notesAt.end()) {
        const auto [voice, offset] = at->second;
        insertInVoice(voice, offset, "{" + graces + "}", false);
        graces.clear();
      }
    }
    const int signsVoice = !parts[kUpper].empty() ? kUpper : kLower;
    // The signs before the column (a slur's start, an ending, a chord name)
    // go with a voice that has a note there, the upper one first: read back,
    // a voice that is silent here gains a rest in the column, which must
    // not move them.
    bool voiceNotes[2] = {false, false};
    for (const int voice : {kUpper, kLower}) voiceNotes[voice] = HoldsNotes(*column, parts[voice]);
    lowerTookNotes = lowerTookNotes || (byLength && voiceNotes[kLower]);
    const int beforeVoice = voiceNotes[kUpper] ? kUpper : voiceNotes[kLower] ? kLower : signsVoice;
    // The grace notes written before the bar lead to its first notes: where
    // those are the lower voice's alone (the upper voice rests, and starts
    // no notes with them in a later column), they go with them.
    if (!leadingGraces.empty() && &timed == firstTimed) {
      tookGraces = !voiceNotes[kUpper] && voiceNotes[kLower] && !upperNoteStarts.contains(timed.start);
      if (tookGraces) graces = leadingGraces + graces;
    }
    // A slur from notes of both voices that start together (in this column
    // or in columns that read back as one with it) to notes of the lower
    // voice alone later in the bar opens in the lower voice: its end goes
    // with those notes, and the reader, which reads the upper voice's bar
    // first, closes with a ")" of the lower voice the slur opened last in
    // the bar, not one the upper voice opened before it. It opens before
    // the lower voice's notes here, or those that start with them later.
    {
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
      if (lowerSlurs && pieces.slurEnds.count(pos) != 0 && notesAtStart(timed.start, kUpper) && notesAtStart(timed.start, kLower)) {
        for (auto [it, last] = pieces.slurEnds.equal_range(pos); it != last; ++it) moving += lowerAlone(it->second);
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
      const auto writtenBelow = lowerNotesAt.find(timed.start);
      if (!starts.empty() && writtenBelow != lowerNotesAt.end() &&
          SlurSigns(voices[kLower].substr(writtenBelow->second), ')') == 0) {
        insertInVoice(kLower, writtenBelow->second, starts, false);
        slursOpenBelow += SlurSigns(starts, '(');
        openedBelow = true;
      } else if (!starts.empty()) {
        heldLowerSlurStarts[timed.start] += starts;
      }
    }
    // A slur that starts on the lower voice's notes alone, where a column of
    // the upper voice's notes starts with them: read back, the two are one
    // column, whose slur starts go with the upper voice's notes. They go
    // there now (before those notes, written or still to come).
    if (!byLength && !voiceNotes[kUpper] && voiceNotes[kLower] && otherUpperNotes(timed.start, pos)) {
      std::string starts;
      for (auto it = pieces.before.begin(); it != pieces.before.end() && it->first <= pos;) {
        if (it->second == "(") {
          starts += it->second;
          it = pieces.before.erase(it);
        } else {
          ++it;
        }
      }
      if (const auto written = upperNotesAt.find(timed.start); !starts.empty() && written != upperNotesAt.end()) {
        insertInVoice(kUpper, written->second, starts, false);
      } else {
        heldSlurStarts[timed.start] += starts;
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
      if (const auto written = upperSignsAt.find(timed.start); !names.empty() && written != upperSignsAt.end()) {
        // After the endings' and tuplets' signs there.
        std::string& upper = voices[kUpper];
        std::size_t offset = written->second;
        while (offset + 1 < upper.size() &&
               (upper[offset] == '[' || (upper[offset] == '(' && upper[offset + 1] >= '1' && upper[offset + 1] <= '9'))) {
          ++offset;
          while (offset < upper.size() && ((upper[offset] >= '0' && upper[offset] <= '9') || upper[offset] == ':'))
            ++offset;
        }
        std::string text;
        for (const std::string& name : names) text += name;
        upper.insert(offset, text);
        for (auto& [start, at] : upperNotesAt) {
          if (at >= offset) at += text.size();
        }
        for (auto& [start, place] : notesAt) {
          if (place.first == kUpper && place.second >= offset) place.second += text.size();
        }
        for (auto& [start, at] : upperNotesEndAt) {
          if (at >= offset) at += text.size();
        }
        for (auto& [start, at] : upperSignsAt) {
          if (at > offset) at += text.size();
        }
        if (lastNotesEnd.first == kUpper && lastNotesEnd.second >= offset) lastNotesEnd.second += text.size();
      } else if (!names.empty()) {
        // Before the upper voice's later column that starts then.
        const std::set<int>& later = upperNoteColumns.at(timed.start);
        const auto next = later.upper_bound(pos);
        for (const std::string& name : names) pieces.before.emplace(next != later.end() ? *next : pos, name);
      }
    }
    // Grace notes lead to a note: they go with a voice that has one here
    // (the upper one first), not before the other voice's rest.
    const int graceVoice = beforeVoice;
    // A key change or tempo mark waiting for this column of the lower voice
    // waits on for the upper voice's notes that start with it, later in the
    // staff: read back, both stand in one column, after the field, which
    // goes with the upper voice there.
    const bool upperLater = upperNoteStarts.contains(timed.start) && upperNoteStarts[timed.start] > pos;
    // So does one waiting for a column that starts with a column written
    // before the field: read back, the two are one column, before it.
    const bool joinsEarlier = writtenStarts.contains(timed.start);
    writtenStarts.insert(timed.start);
    const int fieldsVoice = (signsVoice == kLower && upperLater) || joinsEarlier ? -1 : signsVoice;
    // A key change holds for the whole staff from where it stands, and ABC
    // players read a key field after the "&" as that voice's alone, to the
    // bar line: one that would go with the lower voice here goes with the
    // upper one, before its part of the column, or at the end of its text
    // where it has none. (The lower voice's notes are read in the key the
    // upper voice's text ends in, and keep their pitches by accidentals of
    // their own; one before a rest of the upper voice still to come waits
    // for that rest, below.)
    std::string upperKeys;
    if (fieldsVoice == kLower && (byLength || !parts[kUpper].empty() || clock[kUpper] > timed.start)) {
      upperKeys = TakeKeyFields(fields);
      if (parts[kUpper].empty()) {
        voices[kUpper] += newKeys(upperKeys);
        upperKeys.clear();
      }
    }
    // A slur ends on a note: its sign goes with the voice that has notes
    // here, the upper one's before the lower's.
    int slurEndVoice = signsVoice;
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
    if (slursOpenBelow > 0 && !parts[kLower].empty()) slurEndVoice = kLower;
    // ABC's slurs belong to a voice: one the lower voice opened cannot end
    // on a note the upper voice has alone (the reader reads that voice
    // first, before the slur is open), and is left out.
    const bool closeBelow = slursOpenBelow > 0 && parts[kLower].empty() && pieces.after.count(pos) != 0;
    if (closeBelow) slurEndVoice = -1;
    // A slur that ends on the lower voice's notes alone, where a column of
    // the upper voice's notes starts with them: read back, the two are one
    // column, whose slur ends go with the upper voice's notes. They go there
    // now (after those notes, written or still to come). (A slur the lower
    // voice opened closes in the lower voice.)
    const bool joinsUpper = !byLength && !voiceNotes[kUpper] && otherUpperNotes(timed.start, pos);
    if (joinsUpper && slurEndVoice == kLower && slursOpenBelow == 0 && pieces.after.count(pos) != 0) {
      std::string ends;
      Flush(pieces.after, pos, ends);
      if (const auto written = upperNotesEndAt.find(timed.start); written != upperNotesEndAt.end()) {
        insertInVoice(kUpper, written->second, ends, true);
      } else {
        heldSlurEnds[timed.start] += ends;
      }
    }
    // A slur that ends on a column of rests alone in a bar split by its
    // notes' lengths: read back, the bar is one of two voices, where such a
    // slur ends on the last notes before the rest. It ends there now.
    if (byLength && !voiceNotes[kUpper] && !voiceNotes[kLower] && slursOpenBelow == 0 && lastNotesEnd.first >= 0 &&
        pieces.after.count(pos) != 0) {
      std::string ends;
      Flush(pieces.after, pos, ends);
      insertInVoice(lastNotesEnd.first, lastNotesEnd.second, ends, true);
      lastNotesEnd.second += ends.size();
    }
    // A tuplet's sign goes with the voice the tuplet is of.
    // (The bracket of a tuplet of one voice says which; another goes by the
    // column's.)
    const int columnTupletVoice = byLength || timed.tupletVoice < 0 ? beforeVoice : timed.tupletVoice;
    std::string tupletSigns[2];
    {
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
    // A tie goes after the note it holds: in the voice that has a note on
    // the same row in the next column of notes (past the bar: the voice
    // that sounds longest).
    int tieVoice = signsVoice;
    bool unisonTie = false;
    // A voice whose notes hold none of their pitches into its own next
    // note in the bar (a rest or another pitch follows them there).
    bool holdsNothing[2] = {false, false};
    if (pieces.ties.count(pos) != 0) {
      const KChord* next = nullptr;
      for (const KChord* later : columns) {
        if (later->GetPos() > pos && time.At(later->GetPos())->kind == KColumnTime::Kind::kNotes) {
          next = later;
          break;
        }
      }
      // The next column's notes of each voice: ABC ties a note to the next
      // note of its own voice, so a voice that has the note there takes the
      // tie before one whose note stands only in the other voice.
      EntryMask nextParts[2];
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
      bool holds[2] = {false, false};
      bool holdsInVoice[2] = {false, false};
      // The pitches each voice holds on into its own next note.
      std::set<int> heldInVoice[2];
      // Of a unison whose one voice's note ends before the next column (not
      // struck again then) while the other's sounds up to it, the short note
      // holds nothing into its own next note: the tie is the other voice's
      // note's, "B & B8-B8".
      bool reachesNext[2] = {true, true};
      for (const int voice : {kUpper, kLower}) {
        if (next == nullptr || parts[voice].empty()) continue;
        const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
        reachesNext[voice] = end >= time.At(next->GetPos())->start ||
                             StruckAgainAt(line, *column, parts[voice], time, end);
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
            if (!IsNoteEntry(there.code) ||
                line.GetPitchAtRow(there.position, next->GetPos()) !=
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
      // A tie into the other voice's note, struck while the tied note still
      // sounds, has no ABC form: the tie is left out, and that note is
      // struck again.
      // (A note of its pitch struck when it ends, later on, is one it
      // holds. Where that note is a further overlay's, past a next column
      // struck while the notes of its pitches sound, and no voice's note has
      // its pitch, the tie stays where the next column's notes put it: read
      // back, its arc ends there.)
      const bool tiedInAVoice = pieces.tiedPitches.contains(pos) &&
                                (!pieces.tiedPastStruckNotes.contains(pos) ||
                                 HoldsATiedPitch(line, *column, parts[kUpper], pieces) ||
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
          overlaps = overlaps || (end > nextStart && end <= INT_MAX && SoundsAPitchOf(line, *column, one, *next) &&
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
               !heldInto.contains(timed.start) &&
               (timed.twoVoices || WritesRests(items[kLower]) || WritesRests(items[kUpper]))) {
      // So does the lower voice of a bar of two voices that has ended
      // before whole notes or breves alone of the upper voice, where that
      // voice has ended too (and no tie holds a note on into them): the
      // reader brings it up to them in rests. (Not in a bar whose voices
      // keep one time, where neither voice has written a rest so far: read
      // back, the lower voice's notes beside the upper voice's keep that
      // time, and rests beside them would make the voices two.)
      bool ok = true;
      for (int at = clock[kLower]; const int rest : CatchUpRests(clock[kLower], timed.start, onsets, restStarts, ok)) {
        voices[kLower] += "z" + LengthText(rest, unit);
        AddItem(items[kLower], at, VoiceItem::kRests);
        at += rest;
      }
      clock[kLower] = timed.start;
    }
    // Two ties from the column, with notes in both voices: one holds a note
    // of each voice (a tie sign holds the notes of its own voice only).
    // (Not a voice whose notes it holds into none of its next notes: its
    // sign would tie a note into a rest or another pitch, which ties
    // nothing and reads back as no tie at all; nor one whose notes sound
    // none of the pitches a tie past the other voice's notes holds: read
    // back, the column has one tie, written in one voice.)
    int shareTie = -1;
    std::string sharedTie;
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
    if (record != nullptr) (*record)[pos] = {parts[0], parts[1]};
    for (const int voice : {kUpper, kLower}) {
      if (parts[voice].empty()) continue;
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
          text += newKeys(waiting->second.first);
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
      if (voice == kUpper) {
        // Fields waiting for a rest of the upper voice that has not come:
        // with this column where it starts with theirs, else in the lower
        // voice where they stood.
        // (The later ones first: each keeps where the earlier ones stand.)
        const auto passed = fieldsBeforeUpperRest.upper_bound(timed.start);
        std::string keysPassed;
        std::string startsHere;
        for (auto waiting = std::make_reverse_iterator(passed); waiting != fieldsBeforeUpperRest.rend(); ++waiting) {
          if (waiting->first == timed.start) {
            startsHere = waiting->second.first;
          } else {
            std::string others = waiting->second.first;
            keysPassed.insert(0, TakeKeyFields(others));
            insertInVoice(kLower, waiting->second.second, others, true);
          }
        }
        fieldsBeforeUpperRest.erase(fieldsBeforeUpperRest.begin(), passed);
        // (Their key fields go with the upper voice, before this column.)
        text += newKeys(keysPassed + startsHere + upperKeys);
      }
      if (voice == fieldsVoice) {
        if (voice == kLower && !byLength && !fields.empty() && parts[kUpper].empty() &&
            clock[kUpper] <= timed.start) {
          auto& [waiting, at] = fieldsBeforeUpperRest[timed.start];
          waiting += fields;
          at = text.size();
        } else {
          text += voice == kUpper ? newKeys(fields) : fields;
        }
        fields.clear();
      }
      if (voice == kUpper && voiceNotes[kUpper]) upperSignsAt[timed.start] = text.size();
      // Where the slur starts among the signs before the column begin in
      // the text (npos: this voice writes none of those signs).
      std::size_t slursAt = std::string::npos;
      if (voice == beforeVoice) {
        const std::size_t from = text.size();
        FlushBefore(pieces.before, pos, text);
        slursAt = text.size();
        while (slursAt > from && text[slursAt - 1] == '(') --slursAt;
        if (voice == kLower) slursOpenBelow += SlurSigns(text.substr(from), '(');
        // (A slur the upper voice opens inside one opened in the lower
        // voice would take the lower voice's ")" of that one.)
        if (voice == kUpper && SlurSigns(text.substr(from), '(') > 0 &&
            ((openedBelow && slursOpenBelow > 0) || heldLowerSlurStarts.contains(timed.start)))
          leftOut = true;
      }
      if (voice == kLower && voiceNotes[kLower]) {
        if (const auto held = heldLowerSlurStarts.find(timed.start); held != heldLowerSlurStarts.end()) {
          // (The slurs held for the note start among its signs too.)
          slursAt = std::min(slursAt, text.size());
          text += held->second;
          slursOpenBelow += SlurSigns(held->second, '(');
          openedBelow = openedBelow || !held->second.empty();
          heldLowerSlurStarts.erase(held);
        }
      }
      // (A tuplet's sign goes before the slurs that start at the column, as
      // the signs before a column are written.)
      {
        std::string signs = tupletSigns[voice];
        if (const auto split = voiceTuplets[voice].find(pos); split != voiceTuplets[voice].end()) signs += split->second;
        text.insert(std::min(slursAt, text.size()), signs);
      }
      if (voice == kLower && voiceNotes[kLower]) lowerNotesAt.try_emplace(timed.start, text.size());
      // (Where the grace notes written here start in the text.)
      std::size_t gracesAt = std::string::npos;
      if (voice == graceVoice && !graces.empty() &&
          (voice == kUpper || !upperNoteStarts.contains(timed.start) || upperNoteStarts[timed.start] <= pos)) {
        gracesAt = text.size();
        text += "{" + graces + "}";
        graces.clear();
      }
      bool notesStartHere = false;
      if (voiceNotes[voice] &&
          (!notesAt.contains(timed.start) || (voice == kUpper && notesAt[timed.start].first == kLower))) {
        notesAt[timed.start] = {voice, text.size()};
        notesStartHere = true;
      }
      if (voice == kUpper && voiceNotes[kUpper]) {
        // A slur start waiting for these notes opens before their grace
        // notes, as the signs before a column are written: read back, it
        // stands there. (Not before grace notes that start the voice's text:
        // read back, those stand before the bar, and the slur after them.)
        if (const auto held = heldSlurStarts.find(timed.start); held != heldSlurStarts.end()) {
          if (gracesAt == std::string::npos || gracesAt == 0) {
            text += held->second;
          } else {
            text.insert(gracesAt, held->second);
            if (notesStartHere) notesAt[timed.start].second += held->second.size();
          }
          heldSlurStarts.erase(held);
        }
        upperNotesAt[timed.start] = text.size();
        if (const auto held = heldDecorations.find(timed.start); held != heldDecorations.end()) {
          text += held->second;
          heldDecorations.erase(held);
        }
      }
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
        const auto set = barAccidentals.find(row);
        if (shared && sharedCode >= 0) {
          // (The accidental of its own pitch: where it differs from the
          // other column's, the reader keeps each in a column of its own.)
          const int sounds = AccidentalOfShift(line.GetPitchAtRow(row, pos) -
                                               KStaffLine::NaturalPitchAtRow(line.GetType(), row));
          carried[row] = sounds != 0 ? sounds : sharedCode;
          continue;
        }
        if (set == barAccidentals.end()) continue;
        const auto own = voiceAccidentals[voice].find(row);
        if (shared || own == voiceAccidentals[voice].end() || own->second != set->second) carried[row] = set->second;
      }
      if (!keyChanges.empty())
        KeepPitchesOverKeyChange(line, *column, parts[voice], parts[kLower], barKeys,
                                 voiceAccidentals[kLower], barAccidentals, carried, addedAccidentals,
                                 voice == kUpper ? upperTextKeyAt() : -1);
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
      for (const auto& [row, code] : carried) voiceAccidentals[voice][row] = code;
      if (voice == tieVoice && pieces.ties.count(pos) != 0) {
        const int end = timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice);
        heldInto[end] = voice;
        heldFrom[end] = timed.start;
        if (columnStarts.count(timed.start) == 1 && HoldsNotesOnlyOf(*column, parts[voice])) heldAlone.insert(end);
        for (int i = 0; i < column->GetNoteCount(); ++i) {
          if (parts[voice][static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code))
            heldPitches[voice][end].insert(line.GetPitchAtRow(column->GetNote(i).position, pos));
        }
      }
      if (voice == tieVoice) Flush(pieces.ties, pos, text);
      if (voice == shareTie) text += sharedTie;
      if (voice == slurEndVoice) {
        const std::size_t from = text.size();
        Flush(pieces.after, pos, text);
        if (voice == kLower) slursOpenBelow = std::max(0, slursOpenBelow - SlurSigns(text.substr(from), ')'));
      }
      if (voice == slurEndVoice && voiceNotes[voice]) lastNotesEnd = {voice, text.size()};
      if (voice == kUpper && voiceNotes[kUpper]) {
        if (const auto held = heldSlurEnds.find(timed.start); held != heldSlurEnds.end()) {
          text += held->second;
          heldSlurEnds.erase(held);
        }
        upperNotesEndAt[timed.start] = text.size();
      }
      clock[voice] =
          std::max(clock[voice], timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice));
    }
    for (int i = column->GetNoteCount(); i-- > 0;) {
      const NotePair note = column->GetNote(i);
      if (AccidentalText(note.code) == nullptr) continue;
      // (The row's first accidental is the one its notes sound.)
      bool first = true;
      for (int k = 0; k < i && first; ++k)
        first = column->GetNote(k).position != note.position || AccidentalText(column->GetNote(k).code) == nullptr;
      if (first) barAccidentals[note.position] = note.code;
    }
    for (const auto& [row, code] : addedAccidentals) {
      if (!HoldsAccidentalOn(*column, row)) barAccidentals[row] = code;
    }
    if (closeBelow) {
      leftOut = true;
      std::string ends;
      Flush(pieces.after, pos, ends);
      std::string& lower = voices[kLower];
      int k = SlurSigns(ends, ')');
      for (; k > 0 && slursOpenBelow > 0; --k, --slursOpenBelow) {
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
  for (const int voice : {kUpper, kLower}) {
    if (const auto [at, size, end] = lastRestSign[voice]; size > 0 && end == voices[voice].size())
      voices[voice].erase(at, size);
  }
  // (Fields waiting for a rest of the upper voice, which has ended, stay in
  // the lower voice.)
  // Their key fields go at the end of the upper voice.
  std::string keysLeft;
  for (auto waiting = fieldsBeforeUpperRest.rbegin(); waiting != fieldsBeforeUpperRest.rend(); ++waiting) {
    std::string others = waiting->second.first;
    keysLeft.insert(0, TakeKeyFields(others));
    insertInVoice(kLower, waiting->second.second, others, true);
  }
  voices[kUpper] += newKeys(keysLeft);
  // A voice that ends before the other is not filled up with a rest: the
  // bar lasts as long as its longer voice, and a rest of its own would stand
  // in a column of its own where the score has none.
  // Grace notes after the bar's last note stand at the end of the voice
  // that sounds longest, where the line has them.
  if (!graces.empty()) voices[clock[kUpper] >= clock[kLower] ? kUpper : kLower] += "{" + graces + "}";
  // (Slur ends whose upper notes went to the lower voice after all close
  // the upper voice.)
  for (const auto& [start, ends] : heldSlurEnds) voices[kUpper] += ends;
  for (const auto& [start, starts] : heldSlurStarts) voices[kUpper] += starts;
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
  // A lower voice with nothing in it (the bar's rests and notes all went
  // to the upper one) is no overlay: an empty one reads back as none.
  // A field after the bar's last column goes after the voice that sounds
  // longest (the one read last of those that do): the reader puts it where
  // the voice it follows ends.
  // (A key field goes at the end of the upper voice, whose key the lower
  // one is read in.)
  voices[kUpper] += newKeys(TakeKeyFields(fields));
  if (!fields.empty()) {
    std::string* longest = &voices[kUpper];
    int end = clock[kUpper];
    if (!voices[kLower].empty() && clock[kLower] >= end) {
      longest = &voices[kLower];
      end = clock[kLower];
    }
    for (std::size_t k = 0; k < extraVoices.size(); ++k) {
      if (extraClock[k] >= end) {
        longest = &extraVoices[k];
        end = extraClock[k];
      }
    }
    *longest += fields;
    fields.clear();
  }
  // Where the reader would turn the voices before it reads a note (the
  // upper voice starts with rests beside whole notes or breves alone of the
  // lower one), the lower voice goes first: read back, either way its notes
  // are drawn with stems up, and the staff writes it first again. (Only
  // where nothing in the voices is read by their order, and the reader does
  // not turn them that way round.)
  const bool lowerFirst = !byLength && extraVoices.empty() && !voices[kLower].empty() &&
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
  // The further overlays' rests start with columns as the bar reads back:
  // those of its notes and the rests that start columns of their own, known
  // now that every voice is written. Read back, rests of the voices the
  // overlay's rests were written before (a voice catching up at the same
  // column, or later) stand as columns all the same, and the bar written
  // again splits the overlay's rests at them from the start: so they are
  // split here.
  for (std::size_t k = 0; k < extraVoices.size(); ++k) {
    std::string& text = extraVoices[k];
    std::size_t silence = 0;
    for (std::size_t at = text.find(kOverlayRestsOpen); at != std::string::npos;
         at = text.find(kOverlayRestsOpen, at)) {
      const std::size_t end = text.find(kOverlayRestsClose, at + 1);
      std::string restText = text.substr(at + 1, end - at - 1);
      if (silence < extraSilences[k].size()) {
        const auto [from, to] = extraSilences[k][silence++];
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
  // The tuplet signs of the further overlays' notes stay in the last one
  // alone: the reader leaves that one's out where the lower voice's
  // tuplet scales the notes already, and joins an earlier one's to the
  // upper voice's tuplet, which would then scale that voice's notes too.
  for (std::size_t k = 0; k < extraVoices.size(); ++k) {
    std::string& text = extraVoices[k];
    for (std::size_t at = text.find(kOverlaySignMark); at != std::string::npos; at = text.find(kOverlaySignMark, at)) {
      const std::size_t end = text.find(kOverlaySignMark, at + 1);
      if (k + 1 == extraVoices.size()) {
        text.erase(end, 1);
        text.erase(at, 1);
      } else {
        text.erase(at, end + 1 - at);
      }
    }
  }
  if (readBack != nullptr) *readBack = extraVoices.empty() ? std::set<int>() : readOnsets;
  std::string written = voices[kUpper];
  if (!voices[kLower].empty() || !extraVoices.empty()) written += " & " + voices[kLower];
  for (const std::string& extra : extraVoices) written += " & " + extra;
  placed = !(openedBelow && (leftOut || !extraVoices.empty())) && std::all_of(heldLowerSlurStarts.begin(), heldLowerSlurStarts.end(),
                       [](const auto& held) { return held.second.empty(); });
  return written;
}

// Whether the bar holds a tuplet bracket of both voices that SplitTuplets
// parts between them.
bool HoldsTupletOfBothVoices(const std::vector<const KChord*>& columns, const KLineTime& time,
                             const CObList& attachments) {
  // The bar's first and last columns of notes or rests.
  int first = -1;
  int last = -1;
  for (const KChord* column : columns) {
    const KColumnTime* timed = time.At(column->GetPos());
    if (timed == nullptr ||
        (timed->kind != KColumnTime::Kind::kNotes && timed->kind != KColumnTime::Kind::kRest))
      continue;
    if (first < 0) first = column->GetPos();
    last = column->GetPos();
  }
  if (first < 0) return false;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket != nullptr && PartedTupletOfBothVoices(*bracket, time, attachments, first, last)) return true;
  }
  return false;
}

}  // namespace

std::string TwoVoiceBar(const KStaffLine& line, const std::vector<const KChord*>& columns,
                        const KLineTime& time, int rowOffset, Pieces& pieces, const CObList& attachments,
                        bool byLength, const std::string& leadingGraces, bool& tookGraces) {
  // (Not in a bar of whole notes or breves, whose voices the reader may
  // swap by what each writes first, nor one that changes the key, which
  // the lower voice is read in.)
  const bool stemless = std::any_of(columns.begin(), columns.end(), [](const KChord* column) {
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const int code = column->GetNote(i).code;
      if (code == KChord::kWholeNote || code == KChord::kBreve || code == KChord::kKeySignature) return true;
    }
    return false;
  });
  const std::string graces = stemless ? std::string() : leadingGraces;
  // (Where a slur found no note of the lower voice to open at, the bar is
  // written again with its slurs opened as the columns' other signs are.)
  const Pieces given = pieces;
  bool placed = true;
  // A tuplet over both voices counts each voice's notes under it: first the
  // voice each column's notes go to (ties move some across) is found, by a
  // writing of the bar that is thrown away; a bar without such a tuplet is
  // written once.
  SettledParts settled;
  if (!byLength && HoldsTupletOfBothVoices(columns, time, attachments)) {
    Pieces trial = pieces;
    TwoVoiceBarText(line, columns, time, rowOffset, trial, attachments, byLength, true, placed, graces,
                    tookGraces, nullptr, &settled);
    placed = true;
  }
  // A slur from the bar's notes ends on notes of the voice they are written
  // in: a tie may move them across (into the voice of the note it holds
  // on). A bar where a slur starts is first written to find those voices.
  SettledParts writtenParts;
  const bool slurStarts = std::any_of(columns.begin(), columns.end(), [&pieces](const KChord* column) {
    return pieces.slurEnds.contains(column->GetPos());
  });
  if (slurStarts) {
    Pieces trial = pieces;
    bool trialPlaced = true;
    TwoVoiceBarText(line, columns, time, rowOffset, trial, attachments, byLength, true, trialPlaced, graces,
                    tookGraces, &settled,
                    &writtenParts);
  }
  const SettledParts* parts = slurStarts ? &writtenParts : nullptr;
  // Further overlays' rests start with columns the bar reads back as, and
  // which the rests the voices write later in the bar make, a writing of
  // the whole bar finds: a bar that writes further overlays is written
  // again knowing them from its start (where an overlay's notes may go, as
  // the bar written again from its read-back knows them).
  std::set<int> readBack;
  Pieces first = pieces;
  bool firstPlaced = placed;
  std::string written = TwoVoiceBarText(line, columns, time, rowOffset, first, attachments, byLength, true,
                                        firstPlaced, graces, tookGraces, &settled, nullptr, parts, &readBack);
  if (readBack.empty()) {
    pieces = std::move(first);
    placed = firstPlaced;
  } else {
    written = TwoVoiceBarText(line, columns, time, rowOffset, pieces, attachments, byLength, true, placed, graces,
                              tookGraces, &settled, nullptr, parts, &readBack);
  }
  if (placed) return written;
  pieces = given;
  return TwoVoiceBarText(line, columns, time, rowOffset, pieces, attachments, byLength, false, placed, graces,
                         tookGraces, &settled, nullptr, parts, &readBack);
}
}  // namespace abc_writer
