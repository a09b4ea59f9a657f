// KStaffLine::WriteAbc: the staff line as ABC music text, the inverse of the
// ABC reader. Columns are walked in order; a meter column becomes an "M:" line,
// a tempo symbol with its text a "Q:" line, and everything else one music line
// of notes, rests, chords and bars. Slurs, tuplet marks and ending numbers of
// the attachment list become the signs the reader turns back into them.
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
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

int g_abcUnitLength = 240;
int g_abcSlursOpen = 0;
bool g_abcLineFollows = false;

namespace {

// Pixels per column of the attachments the reader makes (an arc or bracket
// over n columns is n x 18 pixels wide).
constexpr int kColumnWidth = 18;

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

// A single grace note, and the small-note style a group of grace notes has.
constexpr int kGraceNote = 13;
constexpr int kSmallNoteStyle = 4;

// A column of grace notes: a single grace note standing alone, or notes in
// small print. (A grace sign beside a full-size note is not written.)
bool IsGraceColumn(const KChord& column) {
  bool notes = false;
  bool graceSign = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    graceSign = graceSign || code == kGraceNote;
    notes = notes || (code >= 0 && code <= 12);
  }
  return notes ? column.GetNoteStyle() == kSmallNoteStyle : graceSign;
}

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

RowGroup& GroupOfRow(std::vector<RowGroup>& groups, int row) {
  for (RowGroup& group : groups) {
    if (group.row == row) return group;
  }
  groups.push_back(RowGroup{});
  groups.back().row = row;
  return groups.back();
}

// The text of one note column: its decorations, its notes (a chord between
// "[" and "]" when there are several), and apart from them its bar signs.
// barRest: the ticks of a whole rest that fills its bar alone (0: none).
struct ColumnText {
  std::string notes;
  std::string bars;
};

// Entries of a column taken apart from the rest (true: taken).
using EntryMask = std::vector<bool>;

// A note entry: a note (not a rest) of some length.
bool IsNoteEntry(int code) { return WrittenNoteTicks(code) > 0 && RestTicks(code) == 0; }

// mask: only these entries are written (null: all). A note is written as
// long as it sounds, its dots as the column places them.
ColumnText NoteColumnText(const KChord& column, int unit, int rowOffset, bool grace, int barRest = 0,
                          const EntryMask* mask = nullptr) {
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
      out.bars += bar;
    } else if (WrittenNoteTicks(code) > 0 || RestTicks(code) > 0 || (grace && code == kGraceNote)) {
      RowGroup& group = GroupOfRow(groups, note.position);
      group.rest = RestTicks(code) > 0;
      // A grace note is written four times its sounding value, as ABC
      // players sound a grace a quarter of its written length.
      const int sounding = grace || group.rest ? 0 : column.GetNoteLength(i);
      group.exact.push_back(sounding > 0);
      group.ticks.push_back(group.rest     ? RestTicks(code)
                            : grace        ? 4 * GraceNoteTicks(code)
                            : sounding > 0 ? sounding
                                           : WrittenNoteTicks(code));
    } else if (const char* accidental = AccidentalText(code)) {
      GroupOfRow(groups, note.position).accidental = accidental;
    } else if (const char* decoration = DecorationText(code)) {
      if (decorations.find(decoration) == std::string::npos) decorations += decoration;
    } else if (DotEighths(code) > 0) {
      GroupOfRow(groups, note.position).dot = code;
    }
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
  // after them keeps its time.
  int shortest = 0;
  bool unequal = false;
  for (const RowGroup& group : groups) {
    if (group.rest || grace) continue;
    for (std::size_t k = 0; k < group.ticks.size(); ++k) {
      const int ticks =
          group.exact[k] ? group.ticks[k] : static_cast<int>(DottedTicks(group.ticks[k], group.dot));
      unequal = unequal || (shortest != 0 && ticks != shortest);
      if (shortest == 0 || ticks < shortest) shortest = ticks;
    }
  }
  std::vector<std::string> written;
  std::sort(groups.begin(), groups.end(), [](const RowGroup& a, const RowGroup& b) { return a.row > b.row; });
  for (const RowGroup& group : groups) {
    if (group.row < KStaffLine::kFirstRow || group.row > KStaffLine::kLastRow) continue;
    const std::string name = group.rest ? std::string("z") : RowName(group.row + rowOffset);
    if (name.empty()) continue;
    // Every note on the row is written, so that none of them goes unplayed.
    for (std::size_t k = 0; k < group.ticks.size(); ++k) {
      const int plain = group.ticks[k];
      int ticks = group.exact[k] ? plain : static_cast<int>(DottedTicks(plain, group.dot));
      if (group.rest && barRest > 0) ticks = barRest;
      if (!group.rest && unequal) ticks = shortest;
      written.push_back((group.rest ? std::string() : group.accidental) + name + LengthText(ticks, unit));
    }
  }
  if (written.empty()) return out;
  out.notes = decorations;
  if (written.size() > 1) out.notes += "[";
  for (const std::string& text : written) out.notes += text;
  if (written.size() > 1) out.notes += "]";
  return out;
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
std::string TupletSign(const CString& text, int span) {
  const std::string_view view = text.View();
  const std::size_t digit = view.find_first_of("123456789");
  if (digit == std::string_view::npos) return {};
  int n = view[digit] - '0';
  std::size_t after = digit + 1;
  if (n == 1 && after < view.size() && view[after] >= '0' && view[after] <= '9')
    n = 10 + (view[after++] - '0');
  int time = DefaultTupletTime(n);
  if (after + 1 < view.size() && view[after] == ':') {
    const int given = std::atoi(std::string(view.substr(after + 1)).c_str());
    if (given > 0) time = given;
  }
  int abcTime = 0;
  if (n == 3 || n == 6) abcTime = 2;
  if (n == 2 || n == 4 || n == 8) abcTime = 3;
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

// The signs the attachments put around columns: before the column they start
// at, and (ties and slur ends) after the notes of the column they end at.
struct Pieces {
  std::multimap<int, std::string> before;
  std::multimap<int, std::string> ties;  // "-" right after the tied note
  std::multimap<int, std::string> after;
  // A tie to a note that is not in the next note column (in a bar of two
  // voices, the other voice's notes stand between): its column and the
  // pitches it holds on, which say the voice it is written in.
  std::map<int, std::vector<int>> tiedPitches;
};

// The columns of notes or rests a tuplet bracket spans, as the line's time
// counts them.
int TupletSpan(const KExtendedObj& bracket, const KLineTime& time) {
  constexpr int kColumnPixels = 18;  // attachment offsets are normal-size pixels
  const int base = bracket.GetPos() * kColumnPixels + bracket.GetOffset().x;
  const int first = base / kColumnPixels;
  const int last = (base + bracket.GetSize().cx) / kColumnPixels;
  int span = 0;
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos >= first && c.pos <= last &&
        (c.kind == KColumnTime::Kind::kNotes || c.kind == KColumnTime::Kind::kRest))
      ++span;
  }
  return span;
}

Pieces CollectPieces(const CObList& attachments, const KLineTime& time) {
  Pieces pieces;
  std::multimap<int, std::string> endings;
  std::multimap<int, std::string> tuplets;
  std::multimap<int, std::string> chords;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* a = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (a == nullptr) continue;
    const int pos = a->GetPos();
    const CString& text = a->GetText();
    if (a->GetKind() == KExtendedObj::kTextBox && text.View().substr(0, 2) == "@@" && text.GetLength() > 2) {
      // A chord name the reader left over the notes.
      chords.emplace(pos, "\"" + std::string(text.View().substr(2)) + "\"");
    } else if (a->GetKind() == KExtendedObj::kNumberedBracket) {
      if (const std::string sign = TupletSign(text, TupletSpan(*a, time)); !sign.empty())
        tuplets.emplace(pos, sign);
    } else if (IsBracketLine(a->GetKind()) ||
               (a->GetKind() == KExtendedObj::kTextBox && text.GetLength() == 2 && text[1] == '.')) {
      // An ending: its bracket, or the "n." text the reader puts beside it.
      const char digit = FirstDigit(text);
      if (digit == 0) continue;
      const std::string sign = std::string("[") + digit;
      bool known = false;
      for (auto [it, end] = endings.equal_range(pos); it != end; ++it) known = known || it->second == sign;
      if (!known) endings.emplace(pos, sign);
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
  for (const std::string& sign : signs) out += sign;
}

bool EndsLine(const std::string& out) {
  return out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0;
}

// True when music text is open on the current line.
bool InMusic(const std::string& out) { return !out.empty() && !EndsLine(out); }

// The meter of a time-signature column and the unit length that goes with
// it, written as a header line at the start of a line of music and as inline
// fields within one. The unit length is always written out: a reader takes a
// meter's default unit only in the header of a tune.
void WriteMeter(const KChord& column, std::string& out) {
  if (column.GetNoteCount() < 3) return;
  const int upper = column.GetNote(1).code;
  const int lower = column.GetNote(2).code;
  std::string meter;
  int unit = 240;
  if (upper == 98) {
    meter = "4/4";
  } else if (upper == 99) {
    meter = "C|";  // cut time, as the reader reads it back
  } else {
    const int numerator = upper - 99;
    const int denominator = lower - 99;
    if (numerator < 1 || numerator > 99 || denominator < 1 || denominator > 99) return;
    meter = std::to_string(numerator) + "/" + std::to_string(denominator);
    unit = 4 * numerator < 3 * denominator ? 120 : 240;
  }
  const std::string length = unit == 120 ? "1/16" : "1/8";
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

int TempoDenominatorOf(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    if (const int denominator = TempoDenominator(column.GetNote(i).code)) return denominator;
  }
  return 0;
}

// The note columns of a line as they are written (grace notes aside), and
// where the line ends.
struct LineShape {
  std::map<int, const KChord*> notes;
  int lastPos = -1;         // the line's last column
  bool closingBar = false;  // that column is a bar
};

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

// The sounding pitches of a column's notes.
std::vector<int> PitchesOf(const KStaffLine& line, const KChord& column) {
  std::vector<int> pitches;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (WrittenNoteTicks(note.code) > 0)
      pitches.push_back(line.GetPitchAtRow(note.position, column.GetPos()));
  }
  return pitches;
}

bool SharePitch(const KStaffLine& line, const KChord& a, const KChord& b) {
  const std::vector<int> first = PitchesOf(line, a);
  for (int pitch : PitchesOf(line, b)) {
    if (pitch >= 0 && std::find(first.begin(), first.end(), pitch) != first.end()) return true;
  }
  return false;
}

// When the notes of a column end, in the line's time: its start and the
// written length of each note (with the dot on its row, and its tuplet).
std::vector<int> NoteEnds(const KChord& column, const KColumnTime& timed) {
  std::vector<int> ends;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    long long ticks = WrittenNoteTicks(note.code);
    if (ticks <= 0) continue;
    for (int k = 0; k < column.GetNoteCount(); ++k) {
      const NotePair dot = column.GetNote(k);
      if (dot.position == note.position && DotEighths(dot.code) > 0) ticks = ticks * DotEighths(dot.code) / 8;
    }
    if (timed.tupletDen > 0) ticks = ticks * timed.tupletNum / timed.tupletDen;
    ends.push_back(timed.start + static_cast<int>(ticks));
  }
  return ends;
}

// The note column a tie from the column holds into when that is not the next
// one: the first later column that sounds one of its pitches again when the
// note of that pitch ends, as playback joins them, and that the arc does not
// run past; -1 for none.
int TimedTieTarget(const KStaffLine& line, const std::map<int, const KChord*>& notes, const KLineTime& time,
                   int start, long long endColumn) {
  const KColumnTime* from = time.At(start);
  if (from == nullptr) return -1;
  const std::vector<int> ends = NoteEnds(*notes.at(start), *from);
  if (ends.empty()) return -1;
  const int last = *std::max_element(ends.begin(), ends.end());
  for (auto it = notes.upper_bound(start); it != notes.end(); ++it) {
    const KColumnTime* at = time.At(it->first);
    if (at == nullptr) continue;
    if (at->start > last || it->first + 1LL < endColumn) {
      if (at->start > last) break;
      continue;
    }
    if (std::find(ends.begin(), ends.end(), at->start) == ends.end()) continue;
    if (SharePitch(line, *notes.at(start), *it->second)) return it->first;
  }
  return -1;
}

// A hammer-on, pull-off or slide from a note to the next one (the signs and
// their arcs, as a tablature line gives them to its staff).
bool LeadsToNextNote(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    const int plain = code >= KChord::kFlaggedBase ? code - KChord::kFlaggedBase : code;
    if (plain >= 42 && plain <= 47) return true;
    if (code == 48 || code == 50) return true;  // a slide out, to the next note
  }
  return false;
}

// The ties and slurs of the line as ABC signs on its note columns. A tie
// ("-") joins a note to the next of the same pitch; an arc between other
// pitches, or over more notes, is a slur: "(" before its first note and
// ")" after its last, before any bar. A slur that runs past the line's end
// goes on into the next line of the tune, which closes it; the slurs the
// line before left open close after this line's first note, or where the
// arcs that continue them at its start end.
void CollectArcs(const KStaffLine& line, const CObList& attachments, const LineShape& shape,
                 const KLineTime& time, Pieces& pieces) {
  int carried = g_abcSlursOpen;
  g_abcSlursOpen = 0;
  const auto& notes = shape.notes;
  if (notes.empty()) {
    if (g_abcLineFollows) g_abcSlursOpen = carried;
    return;
  }
  const int firstNote = notes.begin()->first;
  const int lastNote = notes.rbegin()->first;
  auto firstAtOrAfter = [&](long long column) {
    const auto it = notes.lower_bound(static_cast<int>(std::clamp<long long>(column, INT_MIN, INT_MAX)));
    return it == notes.end() ? -1 : it->first;
  };
  auto lastAtOrBefore = [&](long long column) {
    const auto it = notes.upper_bound(static_cast<int>(std::clamp<long long>(column, INT_MIN, INT_MAX)));
    return it == notes.begin() ? -1 : std::prev(it)->first;
  };
  std::set<std::pair<int, int>> slurs;
  auto slur = [&](int from, int to) {
    if (slurs.insert({from, to}).second) {
      pieces.before.emplace(from, "(");
      pieces.after.emplace(to, ")");
    }
  };
  int runOn = 0;
  std::vector<long long> continuations;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* a = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (a == nullptr || (a->GetKind() != KExtendedObj::kTie && a->GetKind() != KExtendedObj::kSlur)) continue;
    const int pos = a->GetPos();
    // The column the arc's right end stands on, as playback reads it.
    const long long right = 1LL * pos * kColumnWidth + a->GetOffset().x + a->GetSize().cx;
    const long long endColumn = right >= 0 ? right / kColumnWidth : -1;
    const bool pastEnd = endColumn > shape.lastPos || (shape.closingBar && endColumn >= shape.lastPos);
    const bool continues = a->GetKind() == KExtendedObj::kSlur && pos == firstNote &&
                           continuations.size() < static_cast<std::size_t>(std::max(carried, 0));
    if (pos < firstNote || continues) {
      // An arc from before the first note, or a slur from it while the line
      // before left slurs open: the end of one from the line before.
      continuations.push_back(endColumn);
      continue;
    }
    const int start = firstAtOrAfter(pos);
    if (start < 0) continue;  // after the music: it holds no note here
    const int next = firstAtOrAfter(1LL * start + 1);
    const bool toNext = next >= 0 && endColumn <= next;
    // A tie holds the note at its column (or the next, as playback finds it).
    if (a->GetKind() == KExtendedObj::kTie && !a->IsSlurOnly() && start <= pos + 1) {
      if (pastEnd && next < 0) {
        pieces.ties.emplace(start, "-");  // held on into the next line's first note
        continue;
      }
      if (toNext && SharePitch(line, *notes.at(start), *notes.at(next))) {
        pieces.ties.emplace(start, "-");
        continue;
      }
      // To a later note of the same pitch, past the other voice's notes.
      if (const int target = TimedTieTarget(line, notes, time, start, endColumn); target >= 0 && !toNext) {
        pieces.ties.emplace(start, "-");
        const std::vector<int> later = PitchesOf(line, *notes.at(target));
        for (const int pitch : PitchesOf(line, *notes.at(start))) {
          if (std::find(later.begin(), later.end(), pitch) != later.end())
            pieces.tiedPitches[start].push_back(pitch);
        }
        continue;
      }
      // Between different pitches (a hammer-on, a pull-off): a slur.
      if (toNext) {
        slur(start, next);
        continue;
      }
    }
    if (pastEnd) {
      if (slurs.insert({start, INT_MAX - runOn}).second) pieces.before.emplace(start, "(");
      ++runOn;
      continue;
    }
    slur(start, std::max(start, lastAtOrBefore(endColumn)));
  }
  for (const auto& [pos, column] : notes) {
    if (!LeadsToNextNote(*column)) continue;
    if (const int next = firstAtOrAfter(1LL * pos + 1); next >= 0) {
      slur(pos, next);
    } else if (slurs.insert({pos, INT_MAX - runOn}).second) {
      pieces.before.emplace(pos, "(");
      ++runOn;
    }
  }
  std::sort(continuations.begin(), continuations.end());
  for (const long long endColumn : continuations) {
    if (carried == 0) break;
    --carried;
    // One that reaches past this line's end too goes on into the next line.
    if (g_abcLineFollows && (endColumn > shape.lastPos || (shape.closingBar && endColumn >= shape.lastPos))) {
      ++runOn;
      continue;
    }
    pieces.after.emplace(std::max(firstNote, lastAtOrBefore(endColumn)), ")");
  }
  for (; carried > 0; --carried) pieces.after.emplace(firstNote, ")");
  if (g_abcLineFollows) {
    g_abcSlursOpen = runOn;
  } else {
    for (; runOn > 0; --runOn) pieces.after.emplace(lastNote, ")");
  }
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

bool WrittenApart(const KChord& previous, const KChord& column) {
  // Only notes with flags beam: a longer note written next to an eighth
  // stays one run with it (its stem goes the run's way) and beams with
  // nothing.
  if (Flagged(previous) && Flagged(column)) return !BeamedToPrevious(column);
  const int before = StemDirection(previous);
  const int now = StemDirection(column);
  return before != 0 && now != 0 && before != now;
}

// Voices of a bar written in two: the upper voice has its stems up (even
// codes), the lower one down (odd codes).
constexpr int kUpper = 1;
constexpr int kLower = 0;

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
  std::set<int> rows;
  std::set<int> otherRows;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int owner = VoiceOfEntry(column, i, timed);
    if (owner < 0) continue;
    (owner == voice || owner == kBoth ? rows : otherRows).insert(column.GetNote(i).position);
  }
  if (rows.empty()) return {};
  EntryMask mask(static_cast<std::size_t>(column.GetNoteCount()), false);
  // Rests that both voices take (a column of rests alone) are one rest of
  // each voice.
  bool sharedRestTaken = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    const int owner = VoiceOfEntry(column, i, timed);
    if (owner == kBoth) {
      if (sharedRestTaken) continue;
      sharedRestTaken = true;
    }
    bool mine = owner == voice || owner == kBoth;
    if (owner < 0) {
      mine = rows.count(note.position) != 0 || (voice == kUpper && otherRows.count(note.position) == 0);
    }
    mask[static_cast<std::size_t>(i)] = mine;
  }
  return mask;
}

// The notes of the column (of the entries taken) differ in how long they
// sound. ABC gives every note of a chord its first note's length, so such
// notes cannot be one chord.
bool HasUnequalNotes(const KChord& column, const EntryMask* mask = nullptr) {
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

// A column of a bar of one voice split by its notes' lengths: the upper part
// holds its shortest notes (they set the time of the bar's next column) with
// its rests and decorations, the lower part its longer notes, each part
// with the accidentals and dots of its rows. Empty for a part with nothing.
EntryMask LengthPart(const KChord& column, int voice) {
  const int count = column.GetNoteCount();
  int shortest = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsNoteEntry(column.GetNote(i).code)) continue;
    const int ticks = column.GetNoteLength(i);
    if (shortest == 0 || ticks < shortest) shortest = ticks;
  }
  EntryMask mask(static_cast<std::size_t>(count), false);
  std::set<int> rows;
  std::set<int> otherRows;
  for (int i = 0; i < count; ++i) {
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

// The key change or tempo field of a signature column within a bar, inline
// ("[K:D]", "[Q:1/4=96]"); empty for other columns.
std::string InlineField(const KChord& column, const CObList& attachments) {
  if (column.GetNoteCount() == 0) return {};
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
std::string RestsText(int ticks, int unit) {
  std::string out;
  while (ticks > 0) {
    int piece = ticks;  // shorter than any value: as it is
    for (const int length : OneRestLengths()) {
      if (length <= ticks) {
        piece = length;
        break;
      }
    }
    out += "z" + LengthText(piece, unit);
    ticks -= piece;
  }
  return out;
}

// The rests that fill a voice's silence from `from` to `to` with each rest
// starting where a column of the bar starts (so that it joins that column
// and makes none of its own): their lengths, or nothing when no such rests
// fill it.
std::vector<int> GapRests(int from, int to, const std::set<int>& onsets) {
  std::vector<int> rests;
  if (onsets.count(from) == 0) return rests;
  while (from < to) {
    int next = -1;
    const int longest = OneRestLengths().front();
    for (auto it = onsets.upper_bound(from); it != onsets.end() && *it <= to && *it - from <= longest; ++it) {
      if (IsOneRest(*it - from)) next = *it;
    }
    if (IsOneRest(to - from)) next = to;
    if (next < 0) return {};
    rests.push_back(next - from);
    from = next;
  }
  return rests;
}

// The time a voice's part of a column takes in the line: its written step,
// scaled by a tuplet over that voice.
int PartStep(const KChord& column, const EntryMask& part, const KColumnTime& timed, int voice) {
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
  if (step == 0) step = timed.barRest > 0 ? timed.barRest : rest;
  if (timed.tupletVoice >= 0 && timed.tupletVoice != voice) return step;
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

// A bar of one voice splits into two voices by its notes' lengths, and
// reads back so: no part of a column still holds notes of different
// lengths, each longer note starts after the longer note before it has
// ended and ends by the bar's end, and the rests before a longer note start
// with columns of notes of the bar (else they would read back as columns of
// their own, or join a column of rests).
bool SplitsInTwo(const std::vector<const KChord*>& bar, const KLineTime& time) {
  const std::set<int> onsets = NoteOnsets(bar, time);
  if (onsets.empty()) return false;
  for (const KChord* column : bar) {
    if (time.At(column->GetPos())->kind == KColumnTime::Kind::kRest) return false;
    // A whole note counts in both voices: it would wait for the lower one.
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      if (KLineTime::InBothVoices(*column, i)) return false;
    }
  }
  // A longer note may sound on past the bar's end: in two voices it would
  // make the bar longer.
  int barEnd = 0;
  for (const KChord* column : bar) barEnd = std::max(barEnd, time.At(column->GetPos())->end);
  int lowerClock = time.At(bar.front()->GetPos())->start;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind != KColumnTime::Kind::kNotes) continue;
    const EntryMask lower = LengthPart(*column, kLower);
    if (lower.empty()) continue;
    // Kept to what reads back the same: a split column with no dots (a dot
    // may lengthen a note a step away from its own) in a bar with no rest
    // alone (it would be given to the voice that is behind).
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      if (DotEighths(column->GetNote(i).code) > 0) return false;
    }
    if (HasUnequalNotes(*column, &lower) || timed.start < lowerClock) return false;
    if (timed.start > lowerClock && GapRests(lowerClock, timed.start, onsets).empty()) return false;
    lowerClock = timed.start + PartStep(*column, lower, timed, -1);
  }
  return lowerClock <= barEnd;
}

// A bar written in two voices, as ABC's voice overlay: the upper voice, "&",
// the lower one, each with rests where it is silent, so that a player keeps
// each in its own time. The signs of a column go with the upper voice when
// it has a note there, else with the lower. A bar of one voice whose
// columns hold notes of different lengths is written so too (byLength): its
// shortest notes above, the longer ones below. A key change or tempo mark
// in the bar goes right before the next column, in the voice that takes
// that column's signs, so that it reads back in the same place.
std::string TwoVoiceBar(const KStaffLine& line, const std::vector<const KChord*>& columns, const KLineTime& time,
                        int rowOffset, Pieces& pieces, const CObList& attachments, bool byLength) {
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
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind == KColumnTime::Kind::kNotes || (!byLength && timed.kind == KColumnTime::Kind::kRest))
      onsets.insert(timed.start);
  }
  std::string voices[2];
  int clock[2] = {barStart, barStart};
  // Grace notes go before the next note of either voice, after its rest.
  std::string graces;
  std::string fields;  // inline fields waiting for the next column
  for (const KChord* column : columns) {
    const KColumnTime& timed = *time.At(column->GetPos());
    const int pos = column->GetPos();
    // (The first column's tempo mark is written before the bar.)
    if (column != columns.front()) fields += InlineField(*column, attachments);
    if (timed.kind == KColumnTime::Kind::kGrace) {
      graces += NoteColumnText(*column, unit, rowOffset, true).notes;
      continue;
    }
    if (timed.kind != KColumnTime::Kind::kNotes && timed.kind != KColumnTime::Kind::kRest) continue;
    EntryMask parts[2];
    if (!byLength && timed.kind == KColumnTime::Kind::kRest && clock[kUpper] != clock[kLower]) {
      // A rest alone is the rest of the voice that is behind.
      const int behind = clock[kUpper] < clock[kLower] ? kUpper : kLower;
      parts[behind].assign(static_cast<std::size_t>(column->GetNoteCount()), true);
    } else {
      for (const int voice : {kUpper, kLower})
        parts[voice] = byLength ? LengthPart(*column, voice) : VoicePart(*column, timed, voice);
    }
    const int signsVoice = !parts[kUpper].empty() ? kUpper : kLower;
    // A tuplet's sign goes with the voice the tuplet is of.
    int tupletVoice = byLength || timed.tupletVoice < 0 ? signsVoice : timed.tupletVoice;
    if (parts[tupletVoice].empty()) tupletVoice = signsVoice;
    std::string tupletSigns;
    if (tupletVoice != signsVoice) {
      const auto end = pieces.before.upper_bound(pos);
      for (auto it = pieces.before.begin(); it != end;) {
        const std::string& sign = it->second;
        if (sign.size() > 1 && sign[0] == '(' && sign[1] >= '1' && sign[1] <= '9') {
          tupletSigns += sign;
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
    if (pieces.ties.count(pos) != 0) {
      const KChord* next = nullptr;
      for (const KChord* later : columns) {
        if (later->GetPos() > pos && time.At(later->GetPos())->kind == KColumnTime::Kind::kNotes) {
          next = later;
          break;
        }
      }
      bool holds[2] = {false, false};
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
            holds[voice] =
                holds[voice] || (IsNoteEntry(there.code) && there.position == column->GetNote(i).position);
          }
        }
      }
      if (next == nullptr && holds[kUpper] && holds[kLower]) {
        holds[kUpper] = PartStep(*column, parts[kUpper], timed, byLength ? -1 : kUpper) >=
                        PartStep(*column, parts[kLower], timed, byLength ? -1 : kLower);
        holds[kLower] = !holds[kUpper];
      }
      if (holds[kUpper] != holds[kLower]) tieVoice = holds[kUpper] ? kUpper : kLower;
    }
    // A tie to a later note of its pitch, past the other voice's notes,
    // goes with the voice of the note it holds.
    if (const auto tied = pieces.tiedPitches.find(pos); tied != pieces.tiedPitches.end()) {
      for (const int voice : {kUpper, kLower}) {
        if (parts[voice].empty()) continue;
        bool holds = false;
        for (int i = 0; i < column->GetNoteCount() && !holds; ++i) {
          const NotePair note = column->GetNote(i);
          if (!parts[voice][static_cast<std::size_t>(i)] || WrittenNoteTicks(note.code) <= 0) continue;
          const int pitch = line.GetPitchAtRow(note.position, pos);
          holds = std::find(tied->second.begin(), tied->second.end(), pitch) != tied->second.end();
        }
        if (holds) {
          tieVoice = voice;
          break;
        }
      }
    }
    for (const int voice : {kUpper, kLower}) {
      if (parts[voice].empty()) continue;
      std::string& text = voices[voice];
      if (timed.start > clock[voice]) {
        const std::vector<int> rests = GapRests(clock[voice], timed.start, onsets);
        for (const int rest : rests) text += "z" + LengthText(rest, unit);
        if (rests.empty()) text += RestsText(timed.start - clock[voice], unit);
      }
      if (voice == signsVoice) {
        text += fields;
        fields.clear();
      }
      if (voice == signsVoice) FlushBefore(pieces.before, pos, text);
      if (voice == tupletVoice) text += tupletSigns;
      if (voice == signsVoice && !graces.empty()) {
        text += "{" + graces + "}";
        graces.clear();
      }
      text += NoteColumnText(*column, unit, rowOffset, false, 0, &parts[voice]).notes;
      if (voice == tieVoice) Flush(pieces.ties, pos, text);
      if (voice == signsVoice) Flush(pieces.after, pos, text);
      clock[voice] =
          std::max(clock[voice], timed.start + PartStep(*column, parts[voice], timed, byLength ? -1 : voice));
    }
  }
  // A voice that ends before the other is not filled up with a rest: the
  // bar lasts as long as its longer voice, and a rest of its own would stand
  // in a column of its own where the score has none.
  return voices[kUpper] + fields + " & " + voices[kLower];
}

}  // namespace

std::string AbcKeyName(int key) {
  if (key < 0 || key > 15) key = 0;
  std::string name(g_AbcKeyTable.View().substr(static_cast<std::size_t>(key) * 2, 2));
  if (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::optional<CString> KStaffLine::WriteAbc() {
  if (m_objects.IsEmpty()) return std::nullopt;
  const int rowOffset = AbcNamingRowOffset(m_type);
  // The line's time: how long a whole rest alone in its bar lasts, and the
  // notes a tuplet spans.
  const KLineTime time(*this);
  Pieces pieces = CollectPieces(m_attachments, time);
  const LineShape shape = ShapeOf(m_objects, rowOffset);
  CollectArcs(*this, m_attachments, shape, time, pieces);
  std::string out;
  bool inGrace = false;
  auto closeGrace = [&] {
    if (inGrace) out += "}";
    inGrace = false;
  };
  // The note column written last in the current run of notes (none after
  // a bar, a signature or a blank).
  const KChord* previous = nullptr;
  // The rest of a two-voice bar that is written as chords.
  bool chordsToBar = false;
  // The grace notes being written took the blank that parts their note from
  // the one before.
  bool graceParted = false;
  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(m_objects.GetNext(node));
    if (column == nullptr || column->GetNoteCount() == 0) continue;
    const int pos = column->GetPos();
    Flush(pieces.after, pos - 1, out);
    const int first = column->GetNote(0).code;
    if (IsSignature(first)) previous = nullptr;
    if (first == KChord::kKeySignature) {
      // Only a line that says it has key changes reads them.
      if (TestFlags(kFlagKeyChanges)) {
        closeGrace();
        WriteKeyChange(*column, out);
      }
      continue;
    }
    if (first == KChord::kTimeSignature) {
      closeGrace();
      WriteMeter(*column, out);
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
      // changes and tempo marks. A bar that holds anything else (a meter
      // change) is written as chords, as a bar of one voice is.
      std::vector<const KChord*> bar{column};
      POSITION ahead = node;
      bool whole = true;
      bool unequal = HasUnequalNotes(*column);
      for (; ahead != nullptr; m_objects.GetNext(ahead)) {
        const auto* next = dynamic_cast<const KChord*>(m_objects.GetAt(ahead));
        if (next == nullptr || next->GetNoteCount() == 0) continue;
        const KColumnTime* nextTime = time.At(next->GetPos());
        if (nextTime == nullptr) break;
        const KColumnTime::Kind kind = nextTime->kind;
        if (kind == KColumnTime::Kind::kBar) break;
        whole = whole && (kind == KColumnTime::Kind::kNotes || kind == KColumnTime::Kind::kRest ||
                          kind == KColumnTime::Kind::kGrace || !InlineField(*next, m_attachments).empty());
        unequal = unequal || HasUnequalNotes(*next);
        bar.push_back(next);
      }
      const bool byLength = !timed->twoVoices;
      if ((timed->twoVoices || unequal) && whole && (!byLength || SplitsInTwo(bar, time))) {
        node = ahead;
        closeGrace();
        if (!out.empty() && !EndsLine(out) && out.back() != '|' && out.back() != ' ') out += ' ';
        out += TwoVoiceBar(*this, bar, time, rowOffset, pieces, m_attachments, byLength);
        previous = nullptr;
        continue;
      }
    }
    // Grace notes stand between braces before the note they lead to.
    const bool grace = IsGraceColumn(*column);
    if (!grace) closeGrace();
    const KColumnTime* timed = time.At(pos);
    const ColumnText text =
        NoteColumnText(*column, g_abcUnitLength, rowOffset, grace, timed != nullptr ? timed->barRest : 0);
    const bool bar = text.notes.empty() && !text.bars.empty();
    std::string signs;
    FlushBefore(pieces.before, pos, signs);
    if (bar) {
      previous = nullptr;
      chordsToBar = false;
    } else if (!grace && !graceParted) {
      // A tie before the note, or a slur or tuplet opened at it, parts it
      // from the note before for the reader already.
      const bool parted = (!out.empty() && out.back() == '-') || signs.find('(') != std::string::npos;
      if (previous != nullptr && WrittenApart(*previous, *column) && !out.empty() && out.back() != ' ' &&
          !parted)
        out += ' ';
      previous = column;
    } else if (!grace) {
      previous = column;
    } else if (!inGrace && previous != nullptr && !out.empty() && out.back() != ' ' && out.back() != '-' &&
               signs.empty()) {
      // A note written apart from the one before takes its blank before its
      // grace notes, where the reader looks for it.
      POSITION ahead = node;
      const KChord* principal = nullptr;
      while (ahead != nullptr && principal == nullptr) {
        const auto* next = dynamic_cast<const KChord*>(m_objects.GetNext(ahead));
        if (next != nullptr && next->GetNoteCount() > 0 && !IsGraceColumn(*next)) principal = next;
      }
      if (principal != nullptr && !IsSignature(principal->GetNote(0).code) &&
          WrittenApart(*previous, *principal)) {
        out += ' ';
        graceParted = true;
      }
    }
    if (!grace) graceParted = false;
    out += signs;
    if (grace && !inGrace) {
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
    out += text.bars;
  }
  closeGrace();
  // An ending or tuplet sign with no music after it opens nothing: left out.
  std::erase_if(pieces.before, [](const auto& piece) {
    const std::string& sign = piece.second;
    return sign.size() == 2 && (sign[0] == '[' || sign[0] == '(') && sign[1] >= '1' && sign[1] <= '9';
  });
  Flush(pieces.before, std::numeric_limits<int>::max(), out);
  Flush(pieces.after, std::numeric_limits<int>::max(), out);
  if (out.empty() || !EndsLine(out)) out += "\r\n";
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
