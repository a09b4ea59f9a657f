// KStaffLine::WriteAbc: the staff line as ABC music text, the inverse of the
// ABC reader. Columns are walked in order; a meter column becomes an "M:" line,
// a tempo symbol with its text a "Q:" line, and everything else one music line
// of notes, rests, chords and bars. Slurs, tuplet marks and ending numbers of
// the attachment list become the signs the reader turns back into them (ties
// and slurs in KStaffLineAbcArcs.cpp); a bar that chords cannot hold goes out
// as a voice overlay (KStaffLineAbcVoices.cpp).
//
// Lengths are written as the exact fraction of the unit length (reduced), so
// that every note value, dotted ones included, reads back to the same length.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/Globals.h"
#include "common/StaffGeometry.h"
#include "lines/AbcChordSymbol.h"
#include "lines/AbcQuotedText.h"
#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

int g_abcUnitLength = 240;
int g_abcSlursOpen = 0;
bool g_abcLineFollows = false;

namespace abc_writer {

// The ABC name of a row of the common treble scale: the top line of the
// treble staff is f', each row one diatonic step lower than the one above.
// Every row has a name, so that no note is left out.
constexpr int kTopLineStep = 5 * 7 + 3;  // F5, in diatonic steps from C0

std::string RowName(int trebleRow) {
  const int step = kTopLineStep - (trebleRow - g_StaffTopLineRow);
  if (step < 0 || step >= 10 * 7) return {};
  const int octave = step / 7;
  static constexpr char kLetters[] = "CDEFGAB";
  std::string name(1, kLetters[step % 7]);
  if (octave >= 5) {
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    name.append(static_cast<std::size_t>(octave - 5), '\'');
  } else {
    name.append(static_cast<std::size_t>(4 - octave), ',');
  }
  return name;
}

// A single grace note.
constexpr int kGraceNote = 13;

// A column of grace notes, as the line's time takes it: a single grace note
// standing alone, or flagged notes in small print. (A grace note beside a
// full-size note leads to it: written before it, by OwnGraceText. Notes in
// small print that are not all flagged keep their time, and are written as
// the notes they sound as.)
bool IsGraceColumn(const KChord& column) { return KLineTime::IsGraceColumn(column); }

// The ticks of a rest code (14..20); 0 for other codes.
int RestTicks(int code) { return IsRestCode(code) ? NoteCodeTicks(code) : 0; }

const char* BarText(int code) {
  switch (code) {
    case 21:
      return "|";
    case 22:
      return "||";
    case 23:
      return "|]";
    case 24:
      return "|:";
    case 25:
      return ":|";
    case 96:
      return "::";
    case 10023:
      return "[|";
    default:
      return nullptr;
  }
}

const char* AccidentalText(int code) {
  switch (code) {
    case 27:
      return "=";
    case 28:
      return "^";
    case 29:
      return "^^";
    case 30:
      return "_";
    case 31:
      return "__";
    default:
      return nullptr;
  }
}

// The reader reads "v" as 76 and "u" as 77; they are written back the same way.
const char* DecorationText(int code) {
  switch (code) {
    case 52:
    case 53:
      return ".";
    case 64:
    case 65:
      return "~";
    case 76:
      return "v";
    case 77:
      return "u";
    default:
      return nullptr;
  }
}

// The note value of a tempo symbol as the denominator of "Q:1/n="; 0 for others.
int TempoDenominator(int code) {
  switch (code) {
    case 10034:
      return 4;
    case 10035:
      return 2;
    case 10032:
      return 8;
    case 10033:
      return 16;
    default:
      return 0;
  }
}

// The length of ticks in units of unit ticks: nothing for one unit, else the
// reduced fraction p/q written as p (when above 1) and "/q" (when q is above 1).
std::string LengthText(int ticks, int unit) {
  if (ticks <= 0 || unit <= 0) return {};
  const int divisor = std::gcd(ticks, unit);
  const int p = ticks / divisor;
  const int q = unit / divisor;
  std::string out;
  if (p > 1) out += std::to_string(p);
  if (q > 1) out += "/" + std::to_string(q);
  return out;
}

// What the entries of one row of a note column say: its notes (a length in
// ticks each, in the order they stand) with the row's accidental.
struct RowGroup {
  int row = 0;
  std::vector<int> ticks;  // empty: no note or rest on the row
  bool rest = false;
  std::vector<bool> exact;  // the ticks are the note's sounding length, dots and all
  int dot = 0;              // the row's dot symbol (0: none)
  std::string accidental;
};

// The group of the row's notes, or of its rests: a rest may stand on the row
// of a note of the other voice, and neither takes the other's place.
RowGroup& GroupOfRow(std::vector<RowGroup>& groups, int row, bool rest = false) {
  for (RowGroup& group : groups) {
    if (group.row == row && group.rest == rest) return group;
  }
  groups.push_back(RowGroup{});
  groups.back().row = row;
  groups.back().rest = rest;
  return groups.back();
}

// A note entry: a note (not a rest) of some length.
bool IsNoteEntry(int code) { return WrittenNoteTicks(code) > 0 && RestTicks(code) == 0; }

// The whole rest that fills a bar no one rest sign lasts (a meter of 41/2,
// or of 5/4) is written as a bar of rest, "Z", which reads back as that
// whole rest alone in its bar; written as a length it would read back as
// rests of the program's values in a row.
bool WrittenAsBarOfRest(int barRest) { return barRest > 0 && !IsOneRest(barRest); }

// mask: only these entries are written (null: all). A note is written as
// long as it sounds, its dots as the column places them.
ColumnText NoteColumnText(const KChord& column, int unit, int rowOffset, bool grace, int barRest,
                          const EntryMask* mask, const std::map<int, int>* carried) {
  std::vector<RowGroup> groups;
  ColumnText out;
  // A decoration belongs to the whole column: ABC writes it before a note or
  // a chord, and the reader gives it to the column it stands before. Each
  // is written once.
  std::string decorations;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (mask != nullptr && !(*mask)[static_cast<std::size_t>(i)]) continue;
    const NotePair note = column.GetNote(i);
    const int code = note.code;
    if (const char* bar = BarText(code)) {
      // Two bars of one column stay two ("[| [|"), as two bar columns are
      // written: together they would read as another bar sign.
      if (!out.bars.empty() && (out.bars.back() == '|' || out.bars.back() == ':')) out.bars += ' ';
      out.bars += bar;
    } else if (WrittenNoteTicks(code) > 0 || RestTicks(code) > 0 || (grace && code == kGraceNote)) {
      RowGroup& group = GroupOfRow(groups, note.position, RestTicks(code) > 0);
      // A grace note is written four times its sounding value, as ABC
      // players sound a grace a quarter of its written length.
      // (A rest lasts as long as the staff's time has it too: a dot a step
      // away, a note's, may lengthen it.)
      const int sounding = grace ? 0 : column.GetNoteLength(i);
      group.exact.push_back(sounding > 0);
      group.ticks.push_back(sounding > 0 ? sounding
                            : group.rest ? RestTicks(code)
                            : grace      ? 4 * GraceNoteTicks(code)
                                         : WrittenNoteTicks(code));
    } else if (const char* accidental = AccidentalText(code)) {
      // A row's first accidental is the one its notes sound (a unison of two
      // voices may carry a second one that plays nothing).
      RowGroup& group = GroupOfRow(groups, note.position);
      if (group.accidental.empty()) group.accidental = accidental;
    } else if (const char* decoration = DecorationText(code)) {
      if (decorations.find(decoration) == std::string::npos) decorations += decoration;
    } else if (DotEighths(code) > 0) {
      // (On a row of a note and a rest, both take it.)
      bool taken = false;
      for (RowGroup& group : groups) {
        if (group.row != note.position) continue;
        group.dot = code;
        taken = true;
      }
      if (!taken) GroupOfRow(groups, note.position).dot = code;
    }
  }
  // The accidentals the notes of a row with none of its own sound (carried
  // from another voice's note earlier in the bar) are written with them.
  for (RowGroup& group : groups) {
    if (carried == nullptr || group.rest || group.ticks.empty() || !group.accidental.empty()) continue;
    if (const auto it = carried->find(group.row); it != carried->end() && AccidentalText(it->second) != nullptr)
      group.accidental = AccidentalText(it->second);
  }
  // A dot standing on a row of its own (beside a note on a line) belongs to
  // the notes of the column that have no dot of their own.
  for (const RowGroup& loose : groups) {
    if (!loose.ticks.empty() || loose.dot == 0) continue;
    for (RowGroup& group : groups) {
      if (!group.ticks.empty() && group.dot == 0) group.dot = loose.dot;
    }
  }
  // ABC plays every note of a chord as long as its first: notes of
  // different lengths that are written as one chord (where no voice
  // overlay holds them) all take the shortest one's, so that the music
  // after them keeps its time. (So do the notes of a chord of grace notes,
  // which the reader reads at its first note's length as any chord: they
  // read back as written.)
  int shortest = 0;
  bool unequal = false;
  for (const RowGroup& group : groups) {
    if (group.rest) continue;
    for (std::size_t k = 0; k < group.ticks.size(); ++k) {
      const int ticks = group.exact[k] || grace ? group.ticks[k]
                                                : static_cast<int>(DottedTicks(group.ticks[k], group.dot));
      unequal = unequal || (shortest != 0 && ticks != shortest);
      if (shortest == 0 || ticks < shortest) shortest = ticks;
    }
  }
  std::vector<std::string> written;
  std::vector<bool> rests;  // of each written entry: a rest
  bool notes = false;
  int longestRest = 0;
  std::sort(groups.begin(), groups.end(), [](const RowGroup& a, const RowGroup& b) { return a.row > b.row; });
  for (const RowGroup& group : groups) {
    if (group.row < KStaffLine::kFirstRow || group.row > KStaffLine::kLastRow) continue;
    const std::string name = group.rest ? std::string("z") : RowName(group.row + rowOffset);
    if (name.empty()) continue;
    // Every note on the row is written, so that none of them goes unplayed.
    for (std::size_t k = 0; k < group.ticks.size(); ++k) {
      const int plain = group.ticks[k];
      // (A grace note's dot changes nothing of how it plays: not written.)
      int ticks = group.exact[k] || grace ? plain : static_cast<int>(DottedTicks(plain, group.dot));
      if (group.rest && barRest > 0) ticks = barRest;
      if (!group.rest && unequal) ticks = shortest;
      if (group.rest) longestRest = std::max(longestRest, ticks);
      notes = notes || !group.rest;
      written.push_back((group.rest ? std::string() : group.accidental) + name + LengthText(ticks, unit));
      rests.push_back(group.rest);
      if (group.rest && WrittenAsBarOfRest(barRest)) written.back() = "Z";
    }
  }
  // A rest beside notes takes no time of its own (the notes set the
  // column's), and in a chord it would give every note its length: left out.
  if (notes) {
    for (std::size_t k = written.size(); k-- > 0;) {
      if (rests[k]) written.erase(written.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  // Rests alone (of both voices) rest as long as the longest: one rest, as
  // a chord of rests would last as long as its first.
  if (!notes && written.size() > 1)
    written.assign(1, WrittenAsBarOfRest(barRest) ? std::string("Z") : "z" + LengthText(longestRest, unit));
  if (written.empty()) return out;
  out.notes = decorations;
  if (written.size() > 1) out.notes += "[";
  for (const std::string& text : written) out.notes += text;
  if (written.size() > 1) out.notes += "]";
  return out;
}

std::string OwnGraceText(const KChord& column, int unit, int rowOffset, const std::map<int, int>* carried) {
  if (!KLineTime::HoldsOwnGraces(column)) return {};
  EntryMask mask(static_cast<std::size_t>(column.GetNoteCount()), false);
  std::set<int> rows;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (column.GetNote(i).code != kGraceNote) continue;
    mask[static_cast<std::size_t>(i)] = true;
    rows.insert(column.GetNote(i).position);
  }
  // The accidental of a grace note's row is the grace note's (and the
  // note's on that row too, which writes it again).
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (AccidentalText(column.GetNote(i).code) != nullptr && rows.contains(column.GetNote(i).position))
      mask[static_cast<std::size_t>(i)] = true;
  }
  return NoteColumnText(column, unit, rowOffset, true, 0, &mask, carried).notes;
}

// The first digit of a text, or 0.
char FirstDigit(const CString& text) {
  for (char c : text.View()) {
    if (c >= '1' && c <= '9') return c;
  }
  return 0;
}

// The ABC sign of a tuplet bracket's text ("-3", "-6:2"): "(p", with the
// time written out ("(p:q") where ABC's own for p differs from the
// bracket's; five, seven and nine take theirs from the meter in ABC, so they
// always say it. A bracket over other than p notes says how many
// ("(3::2"). Empty for a text of no tuplet.
int AbcTupletTime(int notes) {
  if (notes == 3 || notes == 6) return 2;
  if (notes == 2 || notes == 4 || notes == 8) return 3;
  return 0;
}

std::pair<int, int> TupletNotesAndTime(const CString& text) {
  const std::string_view view = text.View();
  const std::size_t digit = view.find_first_of("123456789");
  if (digit == std::string_view::npos) return {0, 0};
  int n = view[digit] - '0';
  std::size_t after = digit + 1;
  if (n == 1 && after < view.size() && view[after] >= '0' && view[after] <= '9')
    n = 10 + (view[after++] - '0');
  int time = DefaultTupletTime(n);
  if (after + 1 < view.size() && view[after] == ':') {
    const int given = std::atoi(std::string(view.substr(after + 1)).c_str());
    if (given > 0) time = given;
  }
  return {n, time};
}

std::string TupletSign(const CString& text, int span) {
  const auto [n, time] = TupletNotesAndTime(text);
  if (n == 0) return {};
  const int abcTime = AbcTupletTime(n);
  std::string sign = "(" + std::to_string(n);
  if (time != abcTime || (span > 0 && span != n)) sign += ":" + (time != abcTime ? std::to_string(time) : "");
  if (span > 0 && span != n) sign += ":" + std::to_string(span);
  return sign;
}

std::string Digits(const CString& text) {
  std::string out;
  for (char c : text.View()) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

bool IsBracketLine(int kind) { return kind >= KExtendedObj::kFirstBracketLine && kind <= 24 && kind != 21; }

// The columns of notes or rests a tuplet bracket spans, as the line's time
// counts them: in a bar of two voices, those of the tuplet's voice (its
// rest beside the other voice's notes too, not a rest alone of the other
// voice).
int TupletSpan(const KExtendedObj& bracket, const KLineTime& time) {
  return TupletSpanUpTo(bracket, time, KLineTime::BracketColumns(bracket).second);
}

// Whole notes or breves alone in a column of a bar of two voices, where
// one voice is behind the other: the line's time gives them to the voice
// behind alone, and the writer writes them in its text. That voice (0 the
// lower, 1 the upper); -1 where the voices stand level or for any other
// column.
int WholesVoiceBehind(const std::vector<KColumnTime>& columns, std::size_t k) {
  const KColumnTime& c = columns[k];
  if (c.kind != KColumnTime::Kind::kNotes || !c.twoVoices || !c.wholesOnly || c.rest > 0) return -1;
  for (std::size_t before = k; before-- > 0;) {
    const KColumnTime& p = columns[before];
    if (p.kind == KColumnTime::Kind::kGrace) continue;
    if (p.kind == KColumnTime::Kind::kBar || p.voiceEnd[0] == p.voiceEnd[1]) return -1;
    return p.voiceEnd[0] < p.voiceEnd[1] ? 0 : 1;
  }
  return -1;
}

int TupletSpanUpTo(const KExtendedObj& bracket, const KLineTime& time, int lastColumn) {
  const int first = KLineTime::BracketColumns(bracket).first;
  const int last = std::min(KLineTime::BracketColumns(bracket).second, lastColumn);
  const int bracketVoice = time.TupletVoiceOf(&bracket);
  int span = 0;
  for (std::size_t k = 0; k < time.Columns().size(); ++k) {
    const KColumnTime& c = time.Columns()[k];
    if (c.pos < first || c.pos > last) continue;
    // (Under the other voice's tuplet too, the column scales both voices;
    // in a bar of one voice past the bar line, it is the bar's. In a later
    // bar of two voices a tuplet of the lower voice, or of both voices in
    // its first bar, goes on in the upper one, whose notes a reader counts
    // on after the bar line.)
    const int partVoice = bracketVoice <= 0 && c.twoVoices ? time.TupletVoiceAt(&bracket, c.pos) : -1;
    const int voice =
        partVoice >= 0 ? partVoice : (bracketVoice >= 0 && c.twoVoices ? bracketVoice : c.tupletVoice);
    // (Whole notes alone that are the other voice's, written in its text,
    // are none of this voice's notes that a reader counts, though they
    // stand in both voices' lengths.)
    if (bracketVoice >= 0 && voice >= 0) {
      if (const int behind = WholesVoiceBehind(time.Columns(), k); behind >= 0 && behind != voice) continue;
    }
    // (A rest alone that the line's time gave to one voice of a bar of two,
    // the voice behind there, is a note of that voice's tuplet only, also
    // under tuplets of both voices of one ratio: in "(6::1D(3:1:1z/2(6::2GG
    // & (6::3C3/2dc/2dc/2" the rest is no note of the lower sextuplet. Else
    // a rest alone under the other voice's tuplet that turns out to be this
    // bracket's voice is this bracket's: its tuplet scales it.)
    const bool ownRest = bracketVoice >= 0 && c.restVoice >= 0
                             ? c.restVoice == bracketVoice
                             : !c.restOfOtherVoice ||
                                   (c.restOtherTuplet > 0 && bracketVoice >= 0 && bracketVoice != c.tupletVoice);
    if ((c.kind == KColumnTime::Kind::kRest && ownRest) ||
        (c.kind == KColumnTime::Kind::kNotes &&
         (voice < 0 || c.length[voice] > 0 || (c.rest > 0 && c.length[1 - voice] > 0))))
      ++span;
  }
  return span;
}

int FirstCountedColumn(const KExtendedObj& bracket, const KLineTime& time, int from) {
  const int last = KLineTime::BracketColumns(bracket).second;
  if (time.TupletVoiceOf(&bracket) < 0) return from;
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos < from) continue;
    // (A rest the bracket scales is a note of its tuplet as much as a
    // note is: a reader starts counting there.)
    if (c.pos > last || (c.kind != KColumnTime::Kind::kNotes && c.kind != KColumnTime::Kind::kRest)) return from;
    if (TupletSpanUpTo(bracket, time, c.pos) > TupletSpanUpTo(bracket, time, from - 1)) return c.pos;
  }
  return from;
}

// The tuplet brackets of the line that scale none of its columns: under
// another bracket's time already (a player keeps the outer of two tuplets),
// they change nothing, and a reader leaves their signs inside the other's
// out. (Lines of very many brackets are not looked at.)
std::set<const KExtendedObj*> IdleBrackets(const KStaffLine& line, const CObList& attachments,
                                           const KLineTime& time) {
  std::set<const KExtendedObj*> idle;
  std::vector<const KExtendedObj*> marks;
  int brackets = 0;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* a = static_cast<const KExtendedObj*>(attachments.GetNext(node));
    marks.push_back(a);
    if (a->GetKind() == KExtendedObj::kNumberedBracket) ++brackets;
  }
  constexpr int kMostBrackets = 32;
  if (brackets < 2 || brackets > kMostBrackets) return idle;
  // (A bracket found idle is left out of the marks the later ones are
  // looked at with: of two alike over the same notes, each alone changes
  // nothing, but one of them scales them.)
  std::vector<const KExtendedObj*> kept = marks;
  for (const KExtendedObj* mark : marks) {
    if (mark->GetKind() != KExtendedObj::kNumberedBracket) continue;
    std::vector<const KExtendedObj*> others = kept;
    std::erase(others, mark);
    KLineTimeOptions options;
    options.marks = &others;
    const KLineTime without(line, options);
    if (without.Columns().size() != time.Columns().size()) continue;
    bool same = true;
    for (std::size_t c = 0; c < time.Columns().size() && same; ++c) {
      const KColumnTime& a = time.Columns()[c];
      const KColumnTime& b = without.Columns()[c];
      // (A tuplet of both voices over notes of one voice alone, no rest
      // beside them, is that voice's: the voice it is told by changes
      // nothing there.)
      const auto voiceAlone = [](const KColumnTime& c, int voice) {
        return voice >= 0 && c.rest == 0 && c.length[voice] > 0 && c.length[1 - voice] == 0;
      };
      const bool sameVoice = a.tupletVoice == b.tupletVoice || (a.tupletVoice < 0 && voiceAlone(a, b.tupletVoice)) ||
                             (b.tupletVoice < 0 && voiceAlone(a, a.tupletVoice));
      same = a.start == b.start && a.Step() == b.Step() && a.length[0] == b.length[0] &&
             a.length[1] == b.length[1] && a.rest == b.rest && a.tupletNum == b.tupletNum &&
             a.tupletDen == b.tupletDen && sameVoice;
    }
    if (same) {
      idle.insert(mark);
      kept = std::move(others);
    }
  }
  return idle;
}

// A bar that holds a column from `from` to `to` holds a unison of the two
// voices: the writer writes it in its voices (as it does a bar the line's
// time counts in two voices), each voice's tuplet sign counting that
// voice's notes alone.
bool UnisonOfVoicesInBars(const KLineTime& time, int from, int to) {
  const std::vector<KColumnTime>& columns = time.Columns();
  std::size_t begin = 0;
  for (std::size_t k = 0; k < columns.size() && columns[k].pos < from; ++k) {
    if (columns[k].kind == KColumnTime::Kind::kBar) begin = k + 1;
  }
  for (std::size_t k = begin; k < columns.size(); ++k) {
    const KColumnTime& c = columns[k];
    if (c.pos > to && c.kind == KColumnTime::Kind::kBar) break;
    if (c.kind == KColumnTime::Kind::kNotes && c.chord != nullptr && HasUnisonOfVoices(*c.chord)) return true;
  }
  return false;
}

// The two brackets' texts sign the two voices, one "+" and the other "-".
bool OfOtherSigns(const KExtendedObj& a, const KExtendedObj& b) {
  const std::string_view sign = a.GetText().View();
  const std::string_view otherSign = b.GetText().View();
  return !sign.empty() && !otherSign.empty() &&
         ((sign[0] == '+' && otherSign[0] == '-') || (sign[0] == '-' && otherSign[0] == '+'));
}

// The last column a bracket's sign counts: a reader leaves out a tuplet
// sign inside an open tuplet, so where a later bracket of the same tuplet
// (above or below the notes) starts under this one and runs on past its
// end, this one's sign stops before the later one's first column (the
// columns between are scaled alike under either).
int CountedLastColumn(const KExtendedObj& bracket, const CObList& attachments, const KLineTime& time,
                      const std::set<const KExtendedObj*>& idleBrackets) {
  const auto [first, last] = KLineTime::BracketColumns(bracket);
  int counted = last;
  // (Only within one bar written in one voice: a tuplet that runs over a
  // bar line is read on past it as it was written, and one of two voices
  // is written in its voice.)
  const auto apartFromOneVoicesBar = [&time](int from, int to) {
    return std::any_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& c) {
      return c.pos >= from && c.pos <= to && (c.twoVoices || (c.pos > from && c.kind == KColumnTime::Kind::kBar));
    });
  };
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* other = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (other == nullptr || other == &bracket || other->GetKind() != KExtendedObj::kNumberedBracket ||
        idleBrackets.contains(other) || TupletSign(other->GetText(), 0) != TupletSign(bracket.GetText(), 0))
      continue;
    const auto [otherFirst, otherLast] = KLineTime::BracketColumns(*other);
    // (Nor where the other is of the other voice's sign in a bar that a
    // unison of the voices has written in two voices: each sign counts in
    // its own voice's text.)
    if (OfOtherSigns(bracket, *other) && UnisonOfVoicesInBars(time, first, otherLast)) continue;
    if (otherFirst > first && otherFirst <= last && otherLast > last && !apartFromOneVoicesBar(first, otherLast))
      counted = std::min(counted, otherFirst - 1);
  }
  return counted;
}

// The bracket's first column holds a unison of the two voices: its bar is
// written in two voices.
bool StartsOnUnisonOfVoices(const KExtendedObj& bracket, const KLineTime& time) {
  const KColumnTime* first = time.At(KLineTime::BracketColumns(bracket).first);
  return first != nullptr && first->chord != nullptr && HasUnisonOfVoices(*first->chord);
}

// A bracket of the same tuplet as another of the line that starts before
// it (or with it, and ends later or comes earlier) and ends with it or
// later: its sign would stand inside the other's, which scales its columns
// already, and a reader leaves it out.
bool WithinSameTuplet(const KExtendedObj& bracket, const CObList& attachments, const KLineTime& time,
                      const std::set<const KExtendedObj*>& idleBrackets) {
  const auto [first, last] = KLineTime::BracketColumns(bracket);
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos >= first && c.pos <= last && c.twoVoices) return false;
  }
  const bool apart = std::any_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& c) {
    return c.pos >= first && c.pos <= last && c.chord != nullptr &&
           (HasUnisonOfVoices(*c.chord) || (c.kind == KColumnTime::Kind::kNotes && HasUnequalNotes(*c.chord)));
  });
  bool earlier = true;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* other = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (other == &bracket) earlier = false;
    if (other == nullptr || other == &bracket || other->GetKind() != KExtendedObj::kNumberedBracket ||
        idleBrackets.contains(other) || TupletSign(other->GetText(), 0) != TupletSign(bracket.GetText(), 0))
      continue;
    // (A tuplet of the other voice alone scales none of this one's notes
    // where the two voices are written apart: a unison of the voices is, and
    // a column of notes of two lengths, which splits the bar by them.)
    const int voice = time.TupletVoiceOf(&bracket);
    const int otherVoice = time.TupletVoiceOf(other);
    if (voice >= 0 && otherVoice >= 0 && voice != otherVoice && apart) continue;
    const auto [otherFirst, otherLast] = KLineTime::BracketColumns(*other);
    // (So does one of the other voice's sign in a bar that a unison of the
    // voices has written in two voices, "(3de & (3::1[Bd](3::1d".)
    if (OfOtherSigns(bracket, *other) && UnisonOfVoicesInBars(time, first, last)) continue;
    // (Nor, starting on the same column, on a unison of the voices, does it
    // scale the other voice's note a bracket of every voice scales there.)
    if (voice < 0 && otherVoice >= 0 && otherFirst == first && StartsOnUnisonOfVoices(bracket, time)) continue;
    if ((otherFirst < first || (otherFirst == first && (earlier || otherLast > last))) && otherLast >= last)
      return true;
  }
  return false;
}

// The last column an earlier bracket's sign counts where that span takes in
// this bracket's first column and ends before its last; -1 where none
// does. A reader leaves out a sign inside an open tuplet, and a player
// keeps the earlier bracket's time over the columns both span: this
// bracket's sign goes after the earlier one's last, counting its notes from
// there. (Brackets over bars of one voice only.)
int CoveredByEarlierBracket(const KExtendedObj& bracket, const CObList& attachments, const KLineTime& time,
                            const std::set<const KExtendedObj*>& idleBrackets) {
  const auto [first, last] = KLineTime::BracketColumns(bracket);
  int covered = -1;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* other = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (other == &bracket) break;
    if (other == nullptr || other->GetKind() != KExtendedObj::kNumberedBracket || idleBrackets.contains(other))
      continue;
    // (Where the brackets themselves do not overlap, neither do the
    // columns counted: the costlier tests are left for those that do.)
    // (One that starts on the same column is earlier where it comes first
    // and is not of the other voice's sign: its time holds there.)
    const auto [otherFirst, otherLast] = KLineTime::BracketColumns(*other);
    const bool otherVoice = OfOtherSigns(bracket, *other);
    if (otherFirst > first || (otherFirst == first && otherVoice) || otherLast < first ||
        WithinSameTuplet(*other, attachments, time, idleBrackets))
      continue;
    // (A bracket of one voice that starts with one of every voice of the
    // same ratio on a unison of the voices, which makes the bar one of two
    // voices, is written in that voice, apart from the other's sign.)
    if (otherFirst == first && time.TupletVoiceOf(&bracket) >= 0 && time.TupletVoiceOf(other) < 0 &&
        TupletSign(other->GetText(), 0) == TupletSign(bracket.GetText(), 0) && StartsOnUnisonOfVoices(bracket, time))
      continue;
    const int counted = CountedLastColumn(*other, attachments, time, idleBrackets);
    if (counted < first || counted >= last) continue;
    const bool oneVoice = std::none_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& c) {
      return c.pos >= otherFirst && c.pos <= last && c.twoVoices;
    });
    // (A bracket of the other voice's sign, in a bar that a unison of the
    // voices has written in two voices, counts in the other voice's text.)
    if (oneVoice && !(otherVoice && UnisonOfVoicesInBars(time, otherFirst, last)))
      covered = std::max(covered, counted);
  }
  return covered;
}

// Whether a column after `from` up to `last` holds whole notes or breves
// alone that the lower voice's text takes (WholesVoiceBehind).
bool LowerVoiceWritesWholesUnder(const KLineTime& time, int from, int last) {
  for (std::size_t k = 0; k < time.Columns().size(); ++k) {
    const int pos = time.Columns()[k].pos;
    if (pos > from && pos <= last && WholesVoiceBehind(time.Columns(), k) == 0) return true;
  }
  return false;
}

// The first column of notes or rests after the column `pos` (past grace
// notes); `pos` + 1 where none follows.
int FirstSoundingColumnAfter(const KLineTime& time, int pos) {
  for (const KColumnTime& n : time.Columns()) {
    if (n.pos > pos && (n.kind == KColumnTime::Kind::kNotes || n.kind == KColumnTime::Kind::kRest)) return n.pos;
  }
  return pos + 1;
}

// A column of notes of the bar from the column `pos` on (up to its bar
// line) that `holds` says yes to.
bool BarHoldsColumn(const KLineTime& time, int pos, bool (*holds)(const KChord&)) {
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos < pos) continue;
    if (c.kind == KColumnTime::Kind::kBar) return false;
    if (c.kind == KColumnTime::Kind::kNotes && c.chord != nullptr && holds(*c.chord)) return true;
  }
  return false;
}

// A column of the bar from the column `pos` on holds notes of different
// lengths: the bar may be written in two voices, split by those lengths.
bool BarHoldsUnequalNotes(const KLineTime& time, int pos) {
  return BarHoldsColumn(time, pos, [](const KChord& column) { return HasUnequalNotes(column); });
}

// A column of the bar from the column `pos` on holds a unison of two voices:
// the bar is written in two voices, whatever the line's time makes of it.
bool BarHoldsUnisonOfVoices(const KLineTime& time, int pos) { return BarHoldsColumn(time, pos, HasUnisonOfVoices); }

// Whether the upper voice of the bar up to the bar line at `barLine` starts
// a note or rest of its own after the first note of the lower voice's
// tuplet from `first`: a reader, reading the bar's upper voice first, closes
// the overlay's part of a tuplet going on past the bar line there (a bracket
// over the bar line from it would reach over those upper columns), so the
// tuplet is written as two signs. Not in a bar whose lower voice's longer
// notes go out as further overlays: the tuplet, left open at their "&",
// goes on over them.
bool UpperVoiceGoesOnBesideLowerTuplet(const KLineTime& time, int first, int barLine) {
  int barStart = -1;
  for (const KColumnTime& n : time.Columns()) {
    if (n.pos < first && n.kind == KColumnTime::Kind::kBar) barStart = n.pos;
  }
  const auto inBar = [&](const KColumnTime& n) { return n.pos > barStart && n.pos < barLine; };
  if (BarHoldsUnequalNotes(time, barStart + 1)) return false;
  const int partStart = time.At(first) != nullptr ? time.At(first)->start : 0;
  return std::any_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& n) {
    return inBar(n) && n.pos > first && n.start > partStart &&
           ((n.kind == KColumnTime::Kind::kNotes && (n.length[1] > 0 || n.rest > 0)) ||
            (n.kind == KColumnTime::Kind::kRest && n.restVoice != 0));
  });
}

std::pair<int, int> TupletPartAfterBarLine(const KExtendedObj& bracket, const KLineTime& time) {
  if (bracket.GetKind() != KExtendedObj::kNumberedBracket || time.TupletVoiceOf(&bracket) >= 0) return {-1, -1};
  const auto [first, last] = KLineTime::BracketColumns(bracket);
  int barLine = -1;
  bool twoVoicesBefore = false;
  bool twoVoicesAfter = false;
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos < first || c.pos > last) continue;
    if (c.kind == KColumnTime::Kind::kBar) {
      // (Only one bar line under it.)
      if (barLine >= 0) return {-1, -1};
      barLine = c.pos;
    } else if (c.twoVoices) {
      (barLine < 0 ? twoVoicesBefore : twoVoicesAfter) = true;
    }
  }
  if (barLine < 0 || twoVoicesBefore || !twoVoicesAfter) return {-1, -1};
  // (Only where the upper voice falls silent between its notes under it
  // after the bar line: a sign left open over the bar line would count the
  // rests that fill that silence. Elsewhere it counts on as it is.)
  const auto [notes, notesTime] = TupletNotesAndTime(bracket.GetText());
  bool silent = false;
  int upperEnd = -1;
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos <= barLine || c.pos > last || c.kind != KColumnTime::Kind::kNotes || c.length[1] <= 0) continue;
    // (Every note of the upper voice there in the bracket's own time.)
    if (c.tupletNum * notes != c.tupletDen * notesTime) return {-1, -1};
    silent = silent || (upperEnd >= 0 && c.start > upperEnd);
    upperEnd = std::max(upperEnd, c.start + c.length[1]);
  }
  if (!silent) return {-1, -1};
  const int inBar = TupletSpanUpTo(bracket, time, barLine);
  // (Not one whose sign counts more notes than its number says, left open
  // over a rest run.)
  const int span = TupletSpan(bracket, time);
  if (inBar <= 0 || inBar >= span || span > notes) return {-1, -1};
  return {barLine, FirstSoundingColumnAfter(time, barLine)};
}

// The first column after the bar line at `pos` that is no bar line itself:
// a tuplet's sign after the bar line goes there, where its notes go on, not
// before a bar line of an empty bar after it ("|(3::1|g" reads as "| |(3::1g").
int ColumnPastBarLines(const KLineTime& time, int pos) {
  for (const KColumnTime& n : time.Columns()) {
    if (n.pos > pos && n.kind != KColumnTime::Kind::kBar) return n.pos;
  }
  return pos + 1;
}

// The notes a bracket of one voice of a bar of two voices (voice: the line's
// time's voice it scales) scales up to the first bar line under it, and the
// column after that bar line, where its notes past the bar start; its whole
// span and -1 where no bar line parts its notes.
std::pair<int, int> SplitAtBarLine(const KExtendedObj& bracket, const KLineTime& time, int from, int span,
                                   int voice) {
  // (Plain names, not a structured binding: the lambda below takes them.)
  const std::pair<int, int> columns = KLineTime::BracketColumns(bracket);
  const int first = columns.first;
  const int last = columns.second;
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos <= from || c.pos > last || c.kind != KColumnTime::Kind::kBar) continue;
    const int inBar = TupletSpanUpTo(bracket, time, c.pos);
    // (Only into a bar of one voice: a bar of two voices after it reads
    // its own voices' tuplets.)
    const bool oneVoiceAfter = std::none_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& n) {
      return n.pos > c.pos && n.pos <= last && n.twoVoices;
    });
    // (A tuplet of the upper voice where it scales no note of the lower
    // voice in the bar, no other tuplet scaling both there: left open at the
    // "&", its sign would count the overlay's notes, and scale them. Its
    // first column may be a unison of the voices that a one-column bracket
    // of every voice scales: the lower voice writes that bracket's sign.)
    const bool upperAlone = std::all_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& n) {
      return n.pos < first || n.pos >= c.pos || n.kind != KColumnTime::Kind::kNotes || n.tupletVoice == 1 ||
             (n.pos == first && StartsOnUnisonOfVoices(bracket, time));
    });
    if (voice == 1 && upperAlone && inBar > 0 && inBar < span && oneVoiceAfter) return {inBar, ColumnPastBarLines(time, c.pos)};
    // (Into a bar of two voices too, where none of its notes are whole
    // notes the lower voice's text takes: its sign, left open at the "&",
    // would count the overlay's notes, which it does not scale. The sign
    // after the bar line goes with the upper voice's first note under it,
    // after any grace notes.)
    if (voice == 1 && upperAlone && inBar > 0 && inBar < span && !LowerVoiceWritesWholesUnder(time, first - 1, last))
      return {inBar, FirstCountedColumn(bracket, time, FirstSoundingColumnAfter(time, c.pos))};
    // (A tuplet of every voice over notes of the upper voice alone, in a bar
    // with notes of both voices in a column before it: written in two
    // voices, its sign, left open at the "&", would count the overlay's
    // notes from the bar's start too, and scale them.)
    if (voice < 0) {
      int barStart = -1;
      for (const KColumnTime& n : time.Columns()) {
        if (n.pos < first && n.kind == KColumnTime::Kind::kBar) barStart = n.pos;
      }
      const bool upperNotesOnly =
          std::all_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& n) {
            return n.pos < first || n.pos >= c.pos ||
                   (n.kind == KColumnTime::Kind::kNotes && n.length[0] == 0 && n.rest == 0) ||
                   (n.kind != KColumnTime::Kind::kNotes && n.kind != KColumnTime::Kind::kRest);
          });
      const bool lowerBefore = std::any_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& n) {
        return n.pos > barStart && n.pos < first && n.kind == KColumnTime::Kind::kNotes && n.length[0] > 0 &&
               n.length[1] > 0;
      });
      if (upperNotesOnly && lowerBefore && inBar > 0 && inBar < span && oneVoiceAfter) return {inBar, ColumnPastBarLines(time, c.pos)};
      if (const auto [barLine, after] = TupletPartAfterBarLine(bracket, time); barLine == c.pos && span == TupletSpan(bracket, time))
        return {inBar, after};
      return {span, -1};
    }
    // (One of the lower voice only where the voice's notes and rests under
    // it last up to the bar line, or where the upper voice goes on beside
    // its part: one that ends earlier has the bar line past its end.)
    int voiceEnd = 0;
    for (const KColumnTime& n : time.Columns()) {
      if (n.pos < first || n.pos >= c.pos) continue;
      if (n.kind == KColumnTime::Kind::kRest) voiceEnd = std::max(voiceEnd, n.start + n.rest);
      if (n.kind == KColumnTime::Kind::kNotes && n.length[0] > 0) voiceEnd = std::max(voiceEnd, n.start + n.length[0]);
    }
    const bool upperGoesOn = UpperVoiceGoesOnBesideLowerTuplet(time, first, c.pos);
    if (inBar > 0 && inBar < span && oneVoiceAfter && (voiceEnd >= c.start || upperGoesOn))
      return {inBar, ColumnPastBarLines(time, c.pos)};
    return {span, -1};
  }
  return {span, -1};
}

int TempoDenominatorOf(const KChord& column);

// The text of a text box over the music as an ABC annotation above the
// staff ("^Slower"); empty for one that is no text of its own: the number
// of a tempo mark (at a column that holds one), an ending's "1.", a chord
// name.
std::string Annotation(const KExtendedObj& a, const std::set<int>& tempoColumns) {
  if (a.GetKind() != KExtendedObj::kTextBox || tempoColumns.contains(a.GetPos())) return {};
  std::string text(a.GetText().View());
  // (A text that begins with "@@" as a kept chord name does, but names no
  // chord ("@@-"), is a text over the music: it is written whole, since as
  // a name it would read back as another text.)
  if ((text.substr(0, 2) == "@@" && (text.size() == 2 || IsAbcChordName(std::string_view(text).substr(2)))) ||
      (text.size() == 2 && text[1] == '.'))
    return {};
  // (A line end would end the music line.)
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (text.find_first_not_of(' ') == std::string::npos) return {};
  return "\"^" + AbcQuotedText(text) + "\"";
}

// The columns of the line that hold a tempo mark.
std::set<int> TempoColumns(const CObList& objects) {
  std::set<int> columns;
  for (POSITION node = objects.GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(objects.GetNext(node));
    if (column != nullptr && TempoDenominatorOf(*column) != 0) columns.insert(column->GetPos());
  }
  return columns;
}

Pieces CollectPieces(const CObList& objects, const CObList& attachments, const KLineTime& time,
                     const std::set<const KExtendedObj*>& idleBrackets) {
  Pieces pieces;
  const std::set<int> tempoColumns = TempoColumns(objects);
  std::multimap<int, std::string> endings;
  std::multimap<int, std::string> tuplets;
  std::multimap<int, std::string> chords;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* a = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (a == nullptr) continue;
    const int pos = a->GetPos();
    const CString& text = a->GetText();
    if (a->GetKind() == KExtendedObj::kTextBox && text.View().substr(0, 2) == "@@" && text.GetLength() > 2 &&
        IsAbcChordName(text.View().substr(2))) {
      // A chord name the reader left over the notes.
      chords.emplace(pos, "\"" + AbcQuotedText(text.View().substr(2)) + "\"");
    } else if (a->GetKind() == KExtendedObj::kNumberedBracket) {
      // (A bracket over no note or rest scales nothing: its sign would
      // scale the notes after it, and is left out. So is one that scales
      // nothing under another.)
      if (idleBrackets.contains(a) || WithinSameTuplet(*a, attachments, time, idleBrackets)) continue;
      int span = TupletSpanUpTo(*a, time, CountedLastColumn(*a, attachments, time, idleBrackets));
      int from = pos;
      if (const int covered = CoveredByEarlierBracket(*a, attachments, time, idleBrackets); covered >= 0) {
        span -= TupletSpanUpTo(*a, time, covered);
        from = covered + 1;
      }
      if (span <= 0) continue;
      from = FirstCountedColumn(*a, time, from);
      // A bracket that starts at a bar line, or before one it first scales
      // notes after (left at the end of a bar's last voice), scales the
      // notes after it: its sign goes after the bar line, where the reader
      // starts it again.
      int before = from;
      for (const KColumnTime& c : time.Columns()) {
        if (c.pos < from || c.kind != KColumnTime::Kind::kBar) continue;
        if (std::any_of(time.Columns().begin(), time.Columns().end(), [&](const KColumnTime& n) {
              return n.pos >= from && n.pos < c.pos &&
                     (n.kind == KColumnTime::Kind::kNotes || n.kind == KColumnTime::Kind::kRest);
            }))
          break;
        before = c.pos + 1;
      }
      // A bracket that starts at grace notes before a bar written in two
      // voices (one of two voices in the line's time, or with a unison of
      // two voices, or one that may split by its notes' lengths): its sign goes
      // with the bar's first notes, after the grace notes, so that the bar's
      // voices can each write it.
      if (const KColumnTime* starts = time.At(before);
          starts != nullptr && starts->kind == KColumnTime::Kind::kGrace) {
        for (const KColumnTime& c : time.Columns()) {
          if (c.pos <= before || c.kind == KColumnTime::Kind::kGrace) continue;
          if ((c.kind == KColumnTime::Kind::kNotes || c.kind == KColumnTime::Kind::kRest) &&
              (c.twoVoices || BarHoldsUnequalNotes(time, c.pos) || BarHoldsUnisonOfVoices(time, c.pos)))
            before = c.pos;
          break;
        }
      }
      // A tuplet of one voice of a bar of two voices (or of every voice,
      // over notes of the upper voice alone there) that runs on past the
      // bar line is written as the reader reads it back: one sign for its
      // notes in the bar, another of the same ratio after the bar line.
      const int voice = time.TupletVoiceOf(a);
      const auto [inBar, after] = SplitAtBarLine(*a, time, before, span, voice);
      if (const std::string sign = TupletSign(text, inBar); !sign.empty()) {
        tuplets.emplace(before, sign);
        if (voice >= 0) pieces.tupletVoices.emplace(before, std::pair(sign, voice));
        if (after >= 0) {
          const std::string afterBar = TupletSign(text, span - inBar);
          tuplets.emplace(after, afterBar);
          if (voice >= 0) pieces.tupletVoices.emplace(after, std::pair(afterBar, voice));
        }
      }
    } else if (IsBracketLine(a->GetKind()) ||
               (a->GetKind() == KExtendedObj::kTextBox && text.GetLength() == 2 && text[1] == '.')) {
      // An ending: its bracket, or the "n." text the reader puts beside it.
      const char digit = FirstDigit(text);
      if (digit == 0) continue;
      const std::string sign = std::string("[") + digit;
      bool known = false;
      for (auto [it, end] = endings.equal_range(pos); it != end; ++it) known = known || it->second == sign;
      if (!known) endings.emplace(pos, sign);
    } else if (std::string annotation = Annotation(*a, tempoColumns); !annotation.empty()) {
      // A text over the music, among the names in the line's order.
      chords.emplace(pos, std::move(annotation));
    }
  }
  for (auto* group : {&endings, &tuplets, &chords}) pieces.before.insert(group->begin(), group->end());
  return pieces;
}

// Moves the pieces of `from` with keys up to `last` (inclusive) onto out.
void Flush(std::multimap<int, std::string>& from, int last, std::string& out) {
  auto end = from.upper_bound(last);
  for (auto it = from.begin(); it != end; ++it) out += it->second;
  from.erase(from.begin(), end);
}

// The signs written before a note: those of the blank columns before it
// with its own, in one order whatever column each stood on (endings,
// tuplets, chord names, slurs), so that the text reads back to the same.
void FlushBefore(std::multimap<int, std::string>& from, int last, std::string& out) {
  const auto rank = [](const std::string& sign) {
    if (sign[0] == '[') return 0;
    if (sign[0] == '(' && sign.size() > 1) return 1;
    if (sign[0] == '"') return 2;
    return 3;
  };
  std::vector<std::string> signs;
  const auto end = from.upper_bound(last);
  for (auto it = from.begin(); it != end; ++it) signs.push_back(it->second);
  from.erase(from.begin(), end);
  std::stable_sort(signs.begin(), signs.end(),
                   [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
  // Of several endings before one note the reader keeps the last: the
  // others are left out, so that the text reads back to itself.
  const auto endings =
      std::count_if(signs.begin(), signs.end(), [&](const std::string& s) { return rank(s) == 0; });
  if (endings > 1) signs.erase(signs.begin(), signs.begin() + (endings - 1));
  for (const std::string& sign : signs) out += sign;
}

// A line of music that starts with a note of one unit and a bar sign holding
// ':' ("D::", "z:|", a bar of rest "Z:|") would read as a header field: the
// note's length or the count of bars written out ("D1::", "Z1:|") keeps it
// music (a blank, "D ::", players read as a field with a blank in it). The
// header lines the writer makes start with a field letter that names no
// note: M, L, Q.
void KeepMusicFromFields(std::string& out) {
  for (std::size_t start = 0; start + 1 < out.size();) {
    if (out[start + 1] == ':' &&
        std::string_view("ABCDEFGabcdefgzxZ").find(out[start]) != std::string_view::npos)
      out.insert(start + 1, 1, '1');
    const std::size_t end = out.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

bool EndsLine(const std::string& out) {
  return out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0;
}

// The text ends with a tie sign, after which only slur ends may stand
// ("A-)"): the reader starts a new run of notes after it.
bool EndsWithTie(const std::string& out) {
  const std::size_t last = out.find_last_not_of(')');
  return last != std::string::npos && out[last] == '-';
}

// True when music text is open on the current line.
bool InMusic(const std::string& out) { return !out.empty() && !EndsLine(out); }

// The meter of a time-signature column and the unit length that goes with
// it, written as a header line at the start of a line of music and as inline
// fields within one. The unit length is always written out: a reader takes a
// meter's default unit only in the header of a tune.
std::string MeterText(const KChord& column, int& unit) {
  unit = 240;
  if (column.GetNoteCount() < 3 || column.GetNote(0).code != KChord::kTimeSignature) return {};
  const int upper = column.GetNote(1).code;
  const int lower = column.GetNote(2).code;
  if (upper == 98) return "4/4";
  if (upper == 99) return "C|";  // cut time, as the reader reads it back
  const int numerator = upper - 99;
  const int denominator = lower - 99;
  if (numerator < 1 || numerator > 99 || denominator < 1 || denominator > 99) return {};
  unit = 4 * numerator < 3 * denominator ? 120 : 240;
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::string UnitLengthText(int unit) { return unit == 120 ? "1/16" : "1/8"; }

void WriteMeter(const KChord& column, std::string& out) {
  int unit = 240;
  const std::string meter = MeterText(column, unit);
  if (meter.empty()) return;
  const std::string length = UnitLengthText(unit);
  if (InMusic(out)) {
    out += "[M:" + meter + "][L:" + length + "]";
  } else {
    out += "M:" + meter + "\r\nL:" + length + "\r\n";
  }
  g_abcUnitLength = unit;
}

// The tempo field ("Q:1/4=96") of a column holding a tempo symbol whose text
// lies at it; empty when no number stands there.
std::string TempoField(int denominator, int pos, const CObList& attachments) {
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* a = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (a == nullptr || a->GetPos() != pos || a->GetKind() != KExtendedObj::kTextBox) continue;
    const std::string digits = Digits(a->GetText());
    if (digits.empty()) continue;
    return "Q:1/" + std::to_string(denominator) + "=" + digits;
  }
  return {};
}

void WriteTempo(int denominator, int pos, const CObList& attachments, std::string& out) {
  const std::string tempo = TempoField(denominator, pos, attachments);
  if (tempo.empty()) return;
  out += InMusic(out) ? "[" + tempo + "]" : tempo + "\r\n";
}

// A key change within the line: an inline key field. The column's second
// entry is the new key, or 16 + the old one where the change goes back to C.
void WriteKeyChange(const KChord& column, std::string& out) {
  if (column.GetNoteCount() < 2) return;
  const int code = column.GetNote(1).code;
  const int key = code >= 0 && code < 16 ? code : 0;
  out += "[K:" + AbcKeyName(key) + "]";
}

// The key field the reader reads the end of `out` in: the last one
// written, else the field of the line's own key.
std::string KeyInForce(const std::string& out, int lineKey) {
  const std::size_t at = out.rfind("[K:");
  const std::size_t end = at == std::string::npos ? std::string::npos : out.find(']', at);
  if (end == std::string::npos) return "[K:" + AbcKeyName(std::clamp(lineKey, 0, 15)) + "]";
  return out.substr(at, end + 1 - at);
}

int TempoDenominatorOf(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (const int denominator = TempoDenominator(column.GetNote(i).code)) return denominator;
  }
  return 0;
}

bool IsSignature(int code) { return code == KChord::kKeySignature || code == KChord::kTimeSignature; }

LineShape ShapeOf(const CObList& objects, int rowOffset) {
  LineShape shape;
  for (POSITION node = objects.GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(objects.GetNext(node));
    if (column == nullptr || column->GetNoteCount() == 0) continue;
    const int pos = column->GetPos();
    if (pos >= shape.lastPos) {
      shape.lastPos = pos;
      shape.closingBar = column->IsBarColumn();
    }
    if (IsSignature(column->GetNote(0).code) || TempoDenominatorOf(*column) != 0 || IsGraceColumn(*column))
      continue;
    if (!NoteColumnText(*column, g_abcUnitLength, rowOffset, false).notes.empty()) shape.notes[pos] = column;
  }
  return shape;
}

// Whether a note column is written apart from the note column before it.
// ABC beams the notes it finds written together and gives a run of notes
// with no blank between them the stem direction of its first note; a blank
// parts the beam groups as the score has them, and starts a run where the
// stems change direction, so that the tune reads back with the same beams
// and stems.
bool Flagged(const KChord& column) { return column.GetFlagCount(0) > 0 || column.GetFlagCount(1) > 0; }

bool BeamedToPrevious(const KChord& column) {
  for (int voice = 0; voice < 2; ++voice) {
    if (column.GetFlagCount(voice) > 0 && beam::ContinuesBefore(column.GetVoiceStem(voice))) return true;
  }
  return false;
}

// 1 stems up, -1 down, 0 none (rests, whole notes, bars).
int StemDirection(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (code >= 0 && code < KChord::kWholeNote) return code % 2 == 0 ? 1 : -1;
  }
  return 0;
}

// The stem the reader gives a column by the row of its first note as
// written (a chord's lowest): up from the middle line down. (A whole note
// or breve of the column counts too: beside notes with stems it is written
// in their chord at their value, and may be its lowest.)
constexpr int kMiddleRow = 18;
int RowStem(const KChord& column) {
  int row = INT_MIN;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if ((note.code >= 0 && note.code <= KChord::kWholeNote) || note.code == KChord::kBreve)
      row = std::max(row, note.position);
  }
  if (row == INT_MIN) return 0;
  return row >= kMiddleRow ? 1 : -1;
}

// The stem the reader gives a column (chord: written between brackets),
// after notes whose stems went `direction` (0: none, or a rest or whole
// note since): within a run the run's direction holds; a chord after stems
// up stays up; else the stem goes by the row. Rests, whole notes and bars
// have none.
int ReaderStem(const KChord& column, bool chord, int direction, bool runStarts) {
  if (StemDirection(column) == 0) return 0;
  if (!runStarts && direction != 0) return direction;
  if (chord && direction > 0) return 1;
  return RowStem(column);
}

// Ties from the column (more than one) whose notes have stems both up and
// down: a tie for each voice.
bool TiesOfBothStems(const KChord& column, const Pieces& pieces) {
  if (pieces.ties.count(column.GetPos()) < 2) return false;
  bool stems[2] = {false, false};
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (code >= 0 && code < KChord::kWholeNote) stems[code % 2] = true;
  }
  return stems[0] && stems[1];
}

// Grace notes written on from a run of notes with no blank join its beam
// group for the reader: a grace column with flags counts as a column of the
// group (the staff starts the next group after beam::kMaxColumns), and one
// without flags ends it.
void CountGraceInRun(const KChord& grace, bool joinsRun, int& flaggedRun) {
  if (!joinsRun || flaggedRun == 0) return;
  flaggedRun = !Flagged(grace) ? 0 : flaggedRun >= beam::kMaxColumns ? 1 : flaggedRun + 1;
}

bool WrittenApart(const KChord& previous, const KChord& column, bool chord, int direction) {
  // Only notes with flags beam: a longer note written next to an eighth
  // stays one run with it (its stem goes the run's way) and beams with
  // nothing.
  if (Flagged(previous) && Flagged(column)) return !BeamedToPrevious(column);
  // A blank starts a run where the stem changes, when that gives the column
  // its own stem (elsewhere it would change nothing).
  const int now = StemDirection(column);
  return now != 0 && now != ReaderStem(column, chord, direction, false) &&
         now == ReaderStem(column, chord, direction, true);
}

// A note of the bar sounds on past the bar's end (the end of its columns'
// steps).
bool PastTheBarEnd(const std::vector<const KChord*>& bar, const KLineTime& time) {
  long long barEnd = 0;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind == KColumnTime::Kind::kNotes || timed.kind == KColumnTime::Kind::kRest)
      barEnd = std::max(barEnd, 1LL * timed.start + timed.Step());
  }
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind != KColumnTime::Kind::kNotes) continue;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      if (IsNoteEntry(column->GetNote(i).code) &&
          timed.start + 1LL * column->GetNoteLength(i) * timed.tupletNum / timed.tupletDen > barEnd)
        return true;
    }
  }
  return false;
}

// The bar holds notes of both stems (up and down): written by their stems,
// neither voice is left without notes.
bool OfBothStems(const std::vector<const KChord*>& bar) {
  bool stems[2] = {false, false};
  for (const KChord* column : bar) {
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const int code = NoteOfHead(column->GetNote(i).code);
      if (code >= 0 && code < KChord::kWholeNote) stems[code % 2] = true;
    }
  }
  return stems[0] && stems[1];
}

// A tuplet of one voice scales some of a column's notes of the bar and not
// others. Split by their lengths, the notes would stand in voices other than
// their own, and the reader, scaling each voice's notes by its own tuplet
// sign, would scale them otherwise ("G3 & (2::1F2 & (2::1d4" reads back as
// it is written only with G in the first voice).
bool ScalesPartOfAColumn(const std::vector<const KChord*>& bar, const KLineTime& time) {
  return std::any_of(bar.begin(), bar.end(), [&](const KChord* column) {
    const KColumnTime* timed = time.At(column->GetPos());
    if (timed == nullptr || timed->tupletVoice < 0) return false;
    std::set<std::pair<int, int>> ratios;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      if (IsNoteEntry(column->GetNote(i).code)) ratios.insert(timed->NoteRatio(*column, i, column->GetNoteLength(i)));
    }
    return ratios.size() > 1;
  });
}

}  // namespace abc_writer

using namespace abc_writer;

std::string AbcKeyName(int key) {
  if (key < 0 || key > 15) key = 0;
  std::string name(g_AbcKeyTable.View().substr(static_cast<std::size_t>(key) * 2, 2));
  if (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::array<int, 7> AbcKeySignatureAccidentals(int key) {
  std::array<int, 7> accidentals{};
  if (key < 0 || key > 15) return accidentals;
  static constexpr std::string_view kSharps = "FCGDAEB";
  static constexpr std::string_view kFlats = "BEADGCF";
  const bool flats = key % 2 == 1;
  const int count = key / 2;
  for (int i = 0; i < count && i < 7; ++i) {
    const char letter = (flats ? kFlats : kSharps)[static_cast<std::size_t>(i)];
    accidentals[static_cast<std::size_t>(letter - 'A')] = flats ? -1 : 1;
  }
  return accidentals;
}

std::optional<CString> KStaffLine::WriteAbc() {
  if (m_objects.IsEmpty() && m_attachments.IsEmpty()) return std::nullopt;
  const int rowOffset = AbcNamingRowOffset(m_type);
  // The line's time: how long a whole rest alone in its bar lasts, and the
  // notes a tuplet spans.
  const KLineTime time(*this);
  Pieces pieces = CollectPieces(m_objects, m_attachments, time, IdleBrackets(*this, m_attachments, time));
  const LineShape shape = ShapeOf(m_objects, rowOffset);
  CollectArcs(*this, m_attachments, shape, time, pieces);
  std::string out;
  bool inGrace = false;
  // Where the open run of grace notes starts in the text (its "{"); npos
  // where the run's first column wrote signs before it.
  std::size_t graceRunAt = std::string::npos;
  auto closeGrace = [&] {
    if (inGrace) out += "}";
    inGrace = false;
  };
  // The note column written last in the current run of notes (none after
  // a bar or a blank), and the way the reader turned the stems of the notes
  // read last (0: none, or a rest since).
  const KChord* previous = nullptr;
  int direction = 0;
  int flaggedRun = 0;  // flagged columns the reader beams as one group up to here
  // The rest of a two-voice bar that is written as chords.
  bool chordsToBar = false;
  // The grace notes being written took the blank that parts their note from
  // the one before.
  bool graceParted = false;
  // A key or meter field stands between the previous note column and the
  // next: the reader beams no notes across it.
  bool fieldSince = false;
  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(m_objects.GetNext(node));
    if (column == nullptr || column->GetNoteCount() == 0) continue;
    const int pos = column->GetPos();
    Flush(pieces.after, pos - 1, out);
    const int first = column->GetNote(0).code;
    // (An inline key or meter field parts no run for the reader.)
    if (first == KChord::kKeySignature) {
      // Only a line that says it has key changes reads them; and the
      // reader makes none of a key field that repeats the key it reads in
      // (the last key field written, else the line's own key): such a field
      // is left out.
      std::string field;
      WriteKeyChange(*column, field);
      if (TestFlags(kFlagKeyChanges) && !field.empty() && field != KeyInForce(out, GetKeySignatureAt(0))) {
        closeGrace();
        out += field;
        fieldSince = true;
      }
      continue;
    }
    if (first == KChord::kTimeSignature) {
      closeGrace();
      WriteMeter(*column, out);
      fieldSince = true;
      continue;
    }
    if (const int denominator = TempoDenominatorOf(*column)) {
      closeGrace();
      WriteTempo(denominator, pos, m_attachments, out);
      // A mark set over notes or a rest: they are written after it.
      const ColumnText under = NoteColumnText(*column, g_abcUnitLength, rowOffset, false);
      if (under.notes.empty() && under.bars.empty()) continue;
    }
    // A bar written in two voices goes out whole, up to its bar line, and
    // so does a bar whose columns hold notes of different lengths. The
    // rest of a bar that is not is written column by column.
    if (const KColumnTime* timed = time.At(pos);
        timed != nullptr && !chordsToBar &&
        (timed->kind == KColumnTime::Kind::kNotes || timed->kind == KColumnTime::Kind::kRest)) {
      chordsToBar = true;
      // Its columns up to the bar line: notes, rests, grace notes, key
      // changes, meter changes of the same unit length and tempo marks. A
      // bar that holds anything else (a meter change to another unit
      // length) is written as chords, as a bar of one voice is.
      std::vector<const KChord*> bar{column};
      POSITION ahead = node;
      bool whole = true;
      bool unequal = HasUnequalNotes(*column);
      bool unison = HasUnisonOfVoices(*column) || TiesOfBothStems(*column, pieces);
      for (; ahead != nullptr; m_objects.GetNext(ahead)) {
        const auto* next = dynamic_cast<const KChord*>(m_objects.GetAt(ahead));
        if (next == nullptr || next->GetNoteCount() == 0) continue;
        const KColumnTime* nextTime = time.At(next->GetPos());
        if (nextTime == nullptr) break;
        const KColumnTime::Kind kind = nextTime->kind;
        // (The thick-thin bar ends the bar too, though the line's time runs on over it.)
        if (kind == KColumnTime::Kind::kBar || next->GetNote(0).code == 10023) break;
        whole = whole && (kind == KColumnTime::Kind::kNotes || kind == KColumnTime::Kind::kRest ||
                          kind == KColumnTime::Kind::kGrace || !InlineField(*next, m_attachments).empty());
        unequal = unequal || HasUnequalNotes(*next);
        unison = unison || HasUnisonOfVoices(*next) || TiesOfBothStems(*next, pieces);
        bar.push_back(next);
      }
      // (A unison of two voices is written in two voices too, and so are
      // ties from notes of both stems, which a chord's one tie sign cannot
      // hold apart.)
      const bool byLength = !timed->twoVoices && !unison;
      // Nothing sounds after the bar: its notes may end as they will. (A bar
      // line after it stands where the bar ends.)
      bool lastBar = true;
      bool barLineAfter = false;
      for (POSITION later = ahead; later != nullptr && lastBar;) {
        const auto* next = dynamic_cast<const KChord*>(m_objects.GetNext(later));
        const KColumnTime* nextTime = next != nullptr ? time.At(next->GetPos()) : nullptr;
        lastBar = nextTime == nullptr ||
                  (nextTime->kind != KColumnTime::Kind::kNotes &&
                   nextTime->kind != KColumnTime::Kind::kRest && nextTime->kind != KColumnTime::Kind::kGrace);
        barLineAfter = barLineAfter || (nextTime != nullptr && nextTime->kind == KColumnTime::Kind::kBar);
      }
      // A bar of one voice that does not split by its notes' lengths (its
      // longer notes overlap, say) and holds notes of both stems is written
      // in its voices, by their stems, as a unison of two voices is, each
      // voice's longer notes in further overlays; so is one whose stems all
      // go down, the upper voice resting through it (as chords, its longer
      // notes would lose their lengths). Others go out as chords, each as
      // long as its shortest note (so does one whose longer note sounds on
      // past the bar line: in voices, the bar would end when that note
      // does), unless a row's two notes of different lengths would then read
      // back as one note.
      const bool splits =
          byLength && unequal && whole && !ScalesPartOfAColumn(bar, time) && SplitsInTwo(bar, time, lastBar, barLineAfter);
      const bool byStems =
          byLength && unequal && whole && !splits &&
          (std::any_of(bar.begin(), bar.end(), [](const KChord* c) { return HasUnisonOfLengths(*c); }) ||
           ((OfBothStems(bar) || OfStemsDownOnly(bar)) && (!barLineAfter || !PastTheBarEnd(bar, time))));
      if ((!byLength && whole) || splits || byStems) {
        node = ahead;
        // Grace notes just before the bar lead to its first notes: no blank
        // parts them (the bar's own grace notes are written so, and a bar
        // read back with its grace notes before it writes them so).
        const bool afterGraces = inGrace;
        closeGrace();
        // Grace notes that lead to notes of the lower voice alone, the upper
        // one resting, go with those notes (as the grace notes of the bar's
        // own first column do): read back, the two are one.
        std::string leading;
        if (afterGraces && graceRunAt != std::string::npos && graceRunAt + 2 <= out.size())
          leading = out.substr(graceRunAt + 1, out.size() - graceRunAt - 2);
        // A blank parts the bar from the notes before it; none is needed
        // after a key or meter field, across which the reader beams no
        // notes (and a bar read back after one writes none).
        if (!out.empty() && !afterGraces && !fieldSince && !EndsLine(out) && out.back() != '|' &&
            out.back() != ' ')
          out += ' ';
        // Left out of a bar written in voices: a text "3" (read back, it
        // stands over the note it was written before, and a "3" over the
        // middle of three notes alike is a triplet's sign to the line's
        // time), and a text at a column where a tuplet starts (the voices
        // write the tuplet's sign after it, the reader before it).
        std::set<int> tupletStarts;
        for (const auto& [column, sign] : pieces.before) {
          if (sign.size() > 1 && sign[0] == '(' && sign[1] >= '1' && sign[1] <= '9')
            tupletStarts.insert(column);
        }
        std::erase_if(pieces.before, [&](const auto& piece) {
          return piece.first <= bar.back()->GetPos() && piece.second.starts_with("\"^") &&
                 (piece.second == "\"^3\"" || tupletStarts.contains(piece.first));
        });
        bool tookGraces = false;
        const std::string voices =
            TwoVoiceBar(*this, bar, time, rowOffset, pieces, m_attachments, byLength && !byStems, leading, tookGraces);
        if (tookGraces) out.erase(graceRunAt);
        // Grace notes of the bar's first column right after those before the
        // bar are one run with them ("{g}{e}e4" reads back as "{ge}e4").
        if (afterGraces && !tookGraces && !out.empty() && out.back() == '}' && voices.starts_with('{')) {
          out.pop_back();
          out += voices.substr(1);
        } else {
          out += voices;
        }
        previous = nullptr;
        direction = 0;
        continue;
      }
    }
    // Grace notes stand between braces before the note they lead to; those
    // in the note's own column end a run of grace columns before it, else
    // stand in braces of their own, as a grace column before it would.
    const bool grace = IsGraceColumn(*column);
    const std::string ownGraces = grace ? std::string() : OwnGraceText(*column, g_abcUnitLength, rowOffset);
    bool ownGracesWritten = false;
    if (!grace && inGrace && !ownGraces.empty()) {
      out += ownGraces;
      ownGracesWritten = true;
    }
    if (!grace) closeGrace();
    const KColumnTime* timed = time.At(pos);
    const ColumnText text =
        NoteColumnText(*column, g_abcUnitLength, rowOffset, grace, timed != nullptr ? timed->barRest : 0);
    const bool bar = text.notes.empty() && !text.bars.empty();
    std::string signs;
    FlushBefore(pieces.before, pos, signs);
    const bool chord = text.notes.find('[') != std::string::npos;
    // A name or text at a bar line, where no note starts, stands over a
    // spacer ("y"), which takes no time: before the bar sign it would go
    // over the note after the bar.
    if (bar && signs.find('"') != std::string::npos) signs += 'y';
    if (bar) {
      previous = nullptr;
      flaggedRun = 0;
      chordsToBar = false;
    } else if (!grace && !graceParted) {
      // A tie before the note, or a slur or tuplet opened at it, parts it
      // from the note before for the reader already.
      const bool parted = EndsWithTie(out) || signs.find('(') != std::string::npos;
      // (Notes beamed across a key or meter field read back apart: they
      // are written so.)
      // (Nor beamed to the note before are notes after grace notes: their
      // own grace notes, written before them, part them so.)
      bool apart = previous != nullptr &&
                   (WrittenApart(*previous, *column, chord, direction) ||
                    ((fieldSince || !ownGraces.empty()) && Flagged(*previous) && Flagged(*column)));
      // The staff beams at most beam::kMaxColumns flagged columns as one
      // group and starts the next group with the one after: read back, a
      // longer run of them parts there, and it is written so.
      const bool flagged = Flagged(*column);
      const bool joinsRun = previous != nullptr && flagged && Flagged(*previous) && flaggedRun > 0;
      if (joinsRun && flaggedRun >= beam::kMaxColumns) apart = true;
      if (apart && !out.empty() && out.back() != ' ' && !parted) out += ' ';
      const bool runStarts = previous == nullptr || parted || out.empty() || out.back() == ' ';
      flaggedRun = !flagged ? 0 : joinsRun && !runStarts ? flaggedRun + 1 : 1;
      direction = ReaderStem(*column, chord, direction, runStarts);
      previous = column;
    } else if (!grace) {
      direction = ReaderStem(*column, chord, direction, true);
      flaggedRun = Flagged(*column) ? 1 : 0;
      previous = column;
    } else if (!inGrace && EndsWithTie(out)) {
      // A tie before the grace notes parts their note from the one before
      // for the reader already ("d-{a}d").
      graceParted = true;
    } else if (!inGrace && previous != nullptr && !out.empty() && out.back() != ' ' && !EndsWithTie(out) &&
               signs.empty()) {
      // A note written apart from the one before takes its blank before its
      // grace notes, where the reader looks for it.
      POSITION ahead = node;
      const KChord* principal = nullptr;
      while (ahead != nullptr && principal == nullptr) {
        const auto* next = dynamic_cast<const KChord*>(m_objects.GetNext(ahead));
        if (next != nullptr && next->GetNoteCount() > 0 && !IsGraceColumn(*next)) principal = next;
      }
      // (A slur or tuplet opened at that note parts it for the reader
      // already, as it does a note with no grace notes: no blank.)
      const auto opens = [&](int at) {
        return std::any_of(pieces.before.upper_bound(pos), pieces.before.upper_bound(at),
                           [](const auto& piece) { return piece.second.find('(') != std::string::npos; });
      };
      if (principal != nullptr && !IsSignature(principal->GetNote(0).code) && !opens(principal->GetPos()) &&
          WrittenApart(*previous, *principal,
                       NoteColumnText(*principal, g_abcUnitLength, rowOffset, false).notes.find('[') !=
                           std::string::npos,
                       direction)) {
        out += ' ';
        graceParted = true;
      }
    }
    if (grace) CountGraceInRun(*column, previous != nullptr && !graceParted && !fieldSince && !out.empty() &&
                                            out.back() != ' ' && signs.find('(') == std::string::npos,
                               flaggedRun);
    if (!grace) {
      graceParted = false;
      fieldSince = false;
    }
    // (Before the column's signs, as they stand before a grace column's
    // note: the reader gives a slur or tuplet opened there to the note.)
    if (!ownGraces.empty() && !ownGracesWritten) out += "{" + ownGraces + "}";
    out += signs;
    if (grace && !inGrace) {
      graceRunAt = signs.empty() ? out.size() : std::string::npos;
      out += "{";
      inGrace = true;
    }
    // Two bars in a row stay two ("| |"): written together they would read
    // as one double bar ("||") or a repeat sign ("|:").
    if (bar && !out.empty() && (out.back() == '|' || out.back() == ':')) out += ' ';
    out += text.notes;
    if (!grace) {
      // A tie and a slur's end follow their note, before its column's bar.
      Flush(pieces.ties, pos, out);
      Flush(pieces.after, pos, out);
    }
    // A bar line in a column of grace notes stands after their braces: ABC
    // reads none inside them.
    if (grace && !text.bars.empty()) closeGrace();
    out += text.bars;
    // A bar after the column's notes (or grace notes) reads back as a
    // column of its own: the notes after it start a run, as after any bar.
    if (!text.bars.empty() && !text.notes.empty()) {
      previous = nullptr;
      graceParted = false;
    }
  }
  closeGrace();
  // An ending or tuplet sign with no music after it opens nothing: left out.
  std::erase_if(pieces.before, [](const auto& piece) {
    const std::string& sign = piece.second;
    return sign.size() == 2 && (sign[0] == '[' || sign[0] == '(') && sign[1] >= '1' && sign[1] <= '9';
  });
  // Names and texts after the line's last note stand over a spacer ("y"),
  // which takes no time: with no note after them some readers would draw
  // them nowhere.
  std::string trailing;
  Flush(pieces.before, std::numeric_limits<int>::max(), trailing);
  if (trailing.find('"') != std::string::npos) trailing += 'y';
  out += trailing;
  Flush(pieces.after, std::numeric_limits<int>::max(), out);
  // A line with no columns that wrote nothing has nothing to write.
  if (out.empty() && m_objects.IsEmpty()) return std::nullopt;
  if (out.empty() || !EndsLine(out)) out += "\r\n";
  WidenTupletsOverOverlays(out);
  KeepMusicFromFields(out);
  WriteAccidentalsCarriedToOctaves(out, GetKeySignatureAt(0));
  return CString(std::string_view(out));
}

int AbcNamingRowOffset(int kind) {
  switch (kind) {
    case 1:
    case 9:
    case 10:
      return KStaffLine::RowOffset(kind);
    default:
      return 0;
  }
}

std::string AbcClefClause(int kind) {
  switch (kind) {
    case 1:
      return " clef=bass";
    case 9:
      return " clef=alto";
    case 10:
      return " clef=tenor";
    case 11:
      return " clef=treble+8";
    case 12:
      return " clef=treble-8";
    case 13:
    case 16:
      return " clef=perc";
    default:
      return {};
  }
}
