// The order the ABC writer writes a bar's two voices in. The reader draws a
// bar's first voice with stems up and its overlay with stems down, unless
// the first voice starts with rests beside whole notes or breves alone of
// the overlay ("z15zA16 & A16-A4"): it holds those to be the upper voice's,
// and the voices change places. Written so, the staff's voices would come
// back swapped. In a bar of no tuplet it turns them so after notes too,
// from that time on ("ea z8 & dz B8-B": B8 and B are drawn with stems up):
// there the writer changes the voices' music over (`eaB8-B & dzz8`).

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "lines/KStaffLineAbcParts.h"
#include "model/KChord.h"

namespace abc_writer {

VoiceItem ItemOf(const KChord& column, const EntryMask& part) {
  bool notes = false;
  bool rests = false;
  bool stems = false;
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < part.size(); ++i) {
    if (!part[static_cast<std::size_t>(i)]) continue;
    const int code = column.GetNote(i).code;
    if (IsNoteEntry(code)) {
      notes = true;
      stems = stems || (code != KChord::kWholeNote && code != KChord::kBreve);
    } else if (RestTicks(code) > 0) {
      rests = true;
    }
  }
  if (!notes) return rests ? VoiceItem::kRests : VoiceItem::kNone;
  return stems || rests ? VoiceItem::kOther : VoiceItem::kWholes;
}

void AddItem(VoiceItems& items, int start, VoiceItem item) {
  if (item == VoiceItem::kNone) return;
  const auto [at, added] = items.emplace(start, item);
  // (Two things of one voice that start together: neither is told apart.)
  if (!added && at->second != item) at->second = VoiceItem::kOther;
}

bool WritesRests(const VoiceItems& items) {
  return std::any_of(items.begin(), items.end(), [](const auto& item) { return item.second == VoiceItem::kRests; });
}

namespace {

// Rests of the first voice beside whole notes or breves alone of the second
// that start with them, at `start`.
bool RestsBesideWholes(const VoiceItems& first, const VoiceItems& second, int start) {
  const auto rests = first.find(start);
  const auto wholes = second.find(start);
  return rests != first.end() && wholes != second.end() && rests->second == VoiceItem::kRests &&
         wholes->second == VoiceItem::kWholes;
}

}  // namespace

bool ReaderTurnsVoicesFirst(const VoiceItems& first, const VoiceItems& second) {
  std::set<int> starts;
  for (const auto* items : {&first, &second}) {
    for (const auto& [start, item] : *items) starts.insert(start);
  }
  for (const int start : starts) {
    if (RestsBesideWholes(first, second, start)) return true;
    // (Where the voices turn after a note, that note keeps its stem and
    // those after it turn: no order of the voices writes that back.)
    for (const auto* items : {&first, &second}) {
      const auto at = items->find(start);
      if (at != items->end() && at->second != VoiceItem::kRests) return false;
    }
  }
  return false;
}

bool ReaderMayTurnVoices(const VoiceItems& first, const VoiceItems& second, int from) {
  for (const auto& [start, item] : first) {
    if (start >= from && RestsBesideWholes(first, second, start)) return true;
  }
  return false;
}

int ReaderTurnsVoicesAt(const VoiceItems& first, const VoiceItems& second) {
  for (const auto& [start, item] : first) {
    if (RestsBesideWholes(first, second, start)) return start;
  }
  return -1;
}

namespace {

// A time in ticks as a fraction, as a voice's text adds up its lengths.
struct TextTime {
  long long num = 0;
  long long den = 1;
  void Add(long long n, long long d) {
    num = num * d + n * den;
    den *= d;
    const long long g = std::gcd(num, den);
    if (g > 1) {
      num /= g;
      den /= g;
    }
  }
  int Compare(long long ticks) const {
    const long long here = num;
    const long long there = ticks * den;
    return here < there ? -1 : here > there ? 1 : 0;
  }
};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsPitchLetter(char c) { return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g'); }

// Reads a length after a note or rest ("3/2", "/", "" for one unit) at i:
// its fraction of the unit.
std::pair<long long, long long> ReadLength(const std::string& text, std::size_t& i) {
  long long num = 0;
  bool digits = false;
  while (i < text.size() && IsDigitChar(text[i]) && num < 100000) {
    num = num * 10 + (text[i++] - '0');
    digits = true;
  }
  if (!digits) num = 1;
  long long den = 1;
  while (i < text.size() && text[i] == '/' && den < 100000) {
    ++i;
    long long d = 0;
    bool denDigits = false;
    while (i < text.size() && IsDigitChar(text[i]) && d < 100000) {
      d = d * 10 + (text[i++] - '0');
      denDigits = true;
    }
    den *= denDigits ? d : 2;
  }
  return {num, den == 0 ? 1 : den};
}

// Reads one pitch with its accidentals, octave signs and length at i.
std::optional<std::pair<long long, long long>> ReadPitch(const std::string& text, std::size_t& i) {
  while (i < text.size() && (text[i] == '^' || text[i] == '_' || text[i] == '=')) ++i;
  if (i >= text.size() || !IsPitchLetter(text[i])) return std::nullopt;
  ++i;
  while (i < text.size() && (text[i] == '\'' || text[i] == ',')) ++i;
  return ReadLength(text, i);
}

// Skips the text from i to the closing `close` (inclusive); false without one.
bool SkipTo(const std::string& text, std::size_t& i, char close) {
  const std::size_t end = text.find(close, i + 1);
  if (end == std::string::npos) return false;
  i = end + 1;
  return true;
}

// Skips the signs before a note or rest from i (slurs, decorations, grace
// notes, chord names, inline fields, endings): false where a tuplet sign
// stands there or the text ends inside one of them.
bool SkipSignsBeforeNote(const std::string& text, std::size_t& i) {
  while (i < text.size()) {
    const char c = text[i];
    if (c == '(' && i + 1 < text.size() && IsDigitChar(text[i + 1])) return false;
    if (c == '(' || c == '.' || c == '~' || c == 'u' || c == 'v' || c == ' ') {
      ++i;
    } else if (c == '{' || c == '"' || c == '!') {
      if (!SkipTo(text, i, c == '{' ? '}' : c)) return false;
    } else if (c == '[' && i + 2 < text.size() && text[i + 2] == ':') {
      if (!SkipTo(text, i, ']')) return false;
    } else if (c == '[' && i + 1 < text.size() && IsDigitChar(text[i + 1])) {
      i += 2;  // an ending's sign, "[1"
    } else {
      break;
    }
  }
  return true;
}

// Reads one note, chord or rest at i with the signs before it and its tie
// and slur ends after it: its length as a fraction of the unit (none where
// the text holds something this does not time there).
std::optional<std::pair<long long, long long>> ReadItem(const std::string& text, std::size_t& i) {
  if (!SkipSignsBeforeNote(text, i) || i >= text.size()) return std::nullopt;
  std::pair<long long, long long> length;
  if (text[i] == 'z' || text[i] == 'x') {
    ++i;
    length = ReadLength(text, i);
  } else if (text[i] == '[') {
    ++i;
    std::optional<std::pair<long long, long long>> first;
    while (i < text.size() && text[i] != ']') {
      const std::optional<std::pair<long long, long long>> pitch = ReadPitch(text, i);
      if (!pitch) return std::nullopt;
      if (!first) first = pitch;
    }
    if (i >= text.size() || !first) return std::nullopt;
    ++i;
    const auto [num, den] = ReadLength(text, i);
    length = {first->first * num, first->second * den};
  } else {
    const std::optional<std::pair<long long, long long>> pitch = ReadPitch(text, i);
    if (!pitch) return std::nullopt;
    length = *pitch;
  }
  // Its tie and the slurs that end on it.
  while (i < text.size() && (text[i] == '-' || text[i] == ')' || text[i] == ' ')) ++i;
  return length;
}

// Where in a voice's text (of a bar starting at `from`) the music that
// starts at `when` begins: after the ties and slur ends of the notes before
// it, before the signs of its own. npos where no note or rest starts then,
// or where the text holds a tuplet or something else this does not time.
std::size_t TextPlaceAt(const std::string& text, int from, int when, int unit) {
  TextTime clock;
  clock.num = from;
  std::size_t i = 0;
  while (i < text.size()) {
    const int order = clock.Compare(when);
    if (order == 0) return i;
    if (order > 0) return std::string::npos;
    const std::optional<std::pair<long long, long long>> length = ReadItem(text, i);
    if (!length) return std::string::npos;
    clock.Add(length->first * unit, length->second);
  }
  return std::string::npos;
}

// When the last note, chord or rest of a voice's text (read from `from`)
// starts, as a fraction of ticks (none for a text this does not time).
std::optional<std::pair<long long, long long>> LastItemStart(const std::string& text, int from, int unit) {
  TextTime clock;
  clock.num = from;
  std::optional<std::pair<long long, long long>> last;
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<std::pair<long long, long long>> length = ReadItem(text, i);
    if (!length) return std::nullopt;
    last = std::make_pair(clock.num, clock.den);
    clock.Add(length->first * unit, length->second);
  }
  return last;
}

// The text without its slur signs, grace notes and chord names, which read
// as the notes they stand at whichever voice comes first.
std::string WithoutSignsOfNotes(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '"') {
      const std::size_t end = text.find(c == '{' ? '}' : '"', i + 1);
      if (end == std::string::npos) return text;
      i = end;
    } else if (c != '(' && c != ')') {
      out += c;
    }
  }
  return out;
}

// The accidentals a voice's text sets by the note they stand before (its
// letter and octave signs, "^c'" sets "c'" sharp), the last one of each.
std::map<std::string, std::string> AccidentalsSet(const std::string& text) {
  std::map<std::string, std::string> set;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '{' || c == '"' || c == '!' || (c == '[' && i + 2 < text.size() && text[i + 2] == ':')) {
      const char close = c == '{' ? '}' : c == '[' ? ']' : c;
      if (!SkipTo(text, i, close)) break;
      continue;
    }
    std::size_t k = i;
    while (k < text.size() && (text[k] == '^' || text[k] == '_' || text[k] == '=')) ++k;
    if (k < text.size() && IsPitchLetter(text[k])) {
      std::size_t end = k + 1;
      while (end < text.size() && (text[end] == '\'' || text[end] == ',')) ++end;
      if (k > i) set[text.substr(k, end - k)] = text.substr(i, k - i);
      i = end;
    } else {
      i = k + 1;
    }
  }
  return set;
}

// Whether i stands inside a grace note group, chord name, decoration or
// inline field of a voice's text (whose letters are no notes of its own).
bool InsideSignOfNotes(const std::string& text, std::size_t i) {
  for (std::size_t k = 0; k < text.size() && k <= i;) {
    const char c = text[k];
    const bool field = c == '[' && k + 2 < text.size() && text[k + 2] == ':';
    if (c != '{' && c != '"' && c != '!' && !field) {
      ++k;
      continue;
    }
    const std::size_t from = k;
    if (!SkipTo(text, k, c == '{' ? '}' : field ? ']' : c)) return true;
    if (from < i && i < k) return true;
  }
  return false;
}

// A tail written after another head: a note of `tail` with no accidental of
// its own before one of its pitch in `tail` sounds alike after `from` (the
// head it was written after) as after `to`, as ABC's accidentals hold in
// their voice to the bar's end; where `from` sets the pitch another
// accidental than `to`, the tail's first note of it is given that one. False
// where it cannot be (`from` sets none, so the key's would be wanted, or
// the pitch first stands in a sign of a note in the tail).
bool WriteTailToSoundAlikeAfter(std::string& tail, const std::string& from, const std::string& to) {
  const std::map<std::string, std::string> before = AccidentalsSet(from);
  const std::map<std::string, std::string> after = AccidentalsSet(to);
  std::map<std::size_t, std::string> given;
  for (const auto* heads : {&before, &after}) {
    for (const auto& [pitch, sign] : *heads) {
      const auto other = (heads == &before ? after : before).find(pitch);
      const std::string otherSign =
          other == (heads == &before ? after : before).end() ? std::string() : other->second;
      if (otherSign == sign) continue;
      // The tail writes the pitch: it must set an accidental of its own
      // before its first note of the pitch.
      for (std::size_t at = tail.find(pitch); at != std::string::npos; at = tail.find(pitch, at + 1)) {
        const std::size_t end = at + pitch.size();
        if (end < tail.size() && (tail[end] == '\'' || tail[end] == ',')) continue;
        if (at > 0 && (tail[at - 1] == '^' || tail[at - 1] == '_' || tail[at - 1] == '=')) break;
        const auto set = before.find(pitch);
        if (set == before.end() || InsideSignOfNotes(tail, at)) return false;
        given[at] = set->second;
        break;
      }
    }
  }
  for (auto it = given.rbegin(); it != given.rend(); ++it) tail.insert(it->first, it->second);
  return true;
}

// The rows (letters with their octave signs) of the notes in a note's or
// chord's text.
std::set<std::string> RowsIn(const std::string& text) {
  std::set<std::string> rows;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsPitchLetter(text[i])) continue;
    std::size_t end = i + 1;
    while (end < text.size() && (text[end] == '\'' || text[end] == ',')) ++end;
    rows.insert(text.substr(i, end - i));
  }
  return rows;
}

// The rows of the note or chord a voice's text ends with (before its tie,
// slur ends and length); none where it ends with a rest or something else.
std::set<std::string> LastNoteRows(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '-' || text[end - 1] == ')' || text[end - 1] == ' ')) --end;
  while (end > 0 && (IsDigitChar(text[end - 1]) || text[end - 1] == '/')) --end;
  std::size_t start = end;
  if (end > 0 && text[end - 1] == ']') {
    start = text.rfind('[', end - 1);
    if (start == std::string::npos) return {};
  } else {
    while (start > 0 && (text[start - 1] == '\'' || text[start - 1] == ',')) --start;
    if (start == 0 || !IsPitchLetter(text[start - 1])) return {};
    --start;
  }
  return RowsIn(text.substr(start, end - start));
}

// The rows of the note or chord a voice's text starts with (after the signs
// before it); none where it starts with a rest or something else.
std::set<std::string> FirstNoteRows(const std::string& text) {
  std::size_t i = 0;
  if (!SkipSignsBeforeNote(text, i)) return {};
  if (i < text.size() && text[i] == '[') {
    const std::size_t end = text.find(']', i);
    return end == std::string::npos ? std::set<std::string>() : RowsIn(text.substr(i, end - i));
  }
  std::size_t end = i;
  if (!ReadPitch(text, end)) return {};
  return RowsIn(text.substr(i, end - i));
}

// The slur ends at the end of the lower voice's tail that close the slurs
// its head leaves open (none where they close others, or where the upper
// voice's tail does not end with a note or rest that starts as the lower
// tail's last one does): changed over, that tail is read first, before the
// slurs open, so they end on the upper tail's last note or rest instead,
// in the lower voice's text, after the head that opens them.
std::string SlurEndsMovedToTheOtherTail(const std::string& lowerHead, const std::string& lowerTail,
                                        const std::string& upperTail, int turn, int unit) {
  std::size_t ends = lowerTail.size();
  while (ends > 0 && lowerTail[ends - 1] == ')') --ends;
  const std::string closes = lowerTail.substr(ends);
  if (closes.empty()) return {};
  int open = 0;
  for (std::size_t i = 0; i < lowerHead.size(); ++i) {
    if (lowerHead[i] == ')' && --open < 0) return {};
    if (lowerHead[i] == '(' && !(i + 1 < lowerHead.size() && IsDigitChar(lowerHead[i + 1]))) ++open;
  }
  const std::string rest = lowerTail.substr(0, ends);
  if (open != static_cast<int>(closes.size()) || rest.find_first_of("()") != std::string::npos) return {};
  const auto lowerLast = LastItemStart(rest, turn, unit);
  if (!lowerLast || lowerLast != LastItemStart(upperTail, turn, unit)) return {};
  return closes;
}

}  // namespace

bool ChangeVoicesOverAt(std::string& upper, std::string& lower, int barStart, int turn, int unit) {
  // (In a bar of a tuplet the reader turns the voices before notes only.)
  for (const std::string* text : {&upper, &lower}) {
    for (std::size_t k = 0; k + 1 < text->size(); ++k) {
      if ((*text)[k] == '(' && IsDigitChar((*text)[k + 1])) return false;
    }
  }
  const std::size_t upperAt = TextPlaceAt(upper, barStart, turn, unit);
  const std::size_t lowerAt = TextPlaceAt(lower, barStart, turn, unit);
  if (upperAt == std::string::npos || lowerAt == std::string::npos || upperAt == 0) return false;
  const std::string upperHead = upper.substr(0, upperAt);
  const std::string lowerHead = lower.substr(0, lowerAt);
  const std::string upperTail = upper.substr(upperAt);
  std::string lowerTail = lower.substr(lowerAt);
  const std::string slurEnds = SlurEndsMovedToTheOtherTail(lowerHead, lowerTail, upperTail, turn, unit);
  lowerTail.resize(lowerTail.size() - slurEnds.size());
  // A tie at the turn holds its notes on into those that start there: the
  // reader ends it at the next column of its voice, a rest's too, and the
  // voices' columns that start together are one. The notes there are the
  // lower voice's whole notes or breves (the upper voice rests), which go on
  // in the upper voice's text: either voice's tie holds them on alike, but
  // one that holds none of them (a tie into the upper voice's rest) would
  // read back as a slur to them.
  const auto tiedAtEnd = [](const std::string& head) {
    for (std::size_t k = head.size(); k > 0 && (head[k - 1] == '-' || head[k - 1] == ')' || head[k - 1] == ' '); --k)
      if (head[k - 1] == '-') return true;
    return false;
  };
  const std::set<std::string> heldRows = FirstNoteRows(lowerTail);
  const auto holdsNothing = [&heldRows](const std::string& head) {
    const std::set<std::string> rows = LastNoteRows(head);
    return std::none_of(rows.begin(), rows.end(), [&heldRows](const std::string& row) { return heldRows.count(row) > 0; });
  };
  if ((tiedAtEnd(upperHead) && holdsNothing(upperHead)) || (tiedAtEnd(lowerHead) && holdsNothing(lowerHead)))
    return false;
  // Read in the new order, the upper voice's music before the turn is still
  // read first and the lower voice's music after it next: what the other
  // two parts hold must read alike wherever it comes.
  // (Slurs the lower head opens and closes itself, with the ends moved to
  // it, are read alike before or after the upper voice's text: the upper
  // tail holds no slur sign.)
  const std::string headRead = WithoutClosedSlurs(lowerHead + slurEnds, upperHead + lowerTail);
  if (!ReadInEitherOrder(upperTail) || !ReadInEitherOrder(headRead) ||
      !ReadInEitherOrder(WithoutSignsOfNotes(lowerTail)))
    return false;
  std::string upperTailMoved = upperTail;
  if (!WriteTailToSoundAlikeAfter(lowerTail, lowerHead, upperHead) ||
      !WriteTailToSoundAlikeAfter(upperTailMoved, upperHead, lowerHead))
    return false;
  upper = upperHead + lowerTail;
  lower = lowerHead + upperTailMoved + slurEnds;
  return true;
}

std::string WithoutClosedSlurs(const std::string& voice, const std::string& other) {
  // A ")" closes the slur opened last of those open: where every slur the
  // voice opens closes in it, and it closes no other, the other voice's
  // slurs are all closed or not yet opened while it is read; where the other
  // voice opens and closes none, the slurs open are the same whichever
  // voice is read first.
  const auto slurSign = [](const std::string& text, std::size_t i) {
    return text[i] == ')' || (text[i] == '(' && !(i + 1 < text.size() && IsDigitChar(text[i + 1])));
  };
  bool otherSlurs = false;
  for (std::size_t i = 0; i < other.size() && !otherSlurs; ++i) otherSlurs = slurSign(other, i);
  std::string out;
  int open = 0;
  for (std::size_t i = 0; i < voice.size(); ++i) {
    if (!slurSign(voice, i)) {
      out += voice[i];
    } else if (voice[i] == '(') {
      ++open;
    } else if (--open < 0 && otherSlurs) {
      return voice;
    }
  }
  return open == 0 || !otherSlurs ? out : voice;
}

bool ReadInEitherOrder(const std::string& voice) {
  for (std::size_t i = 0; i < voice.size(); ++i) {
    const char c = voice[i];
    // Slurs and tuplets are read across the "&" in the order of the text,
    // and so are grace notes before the other voice's notes and chord names;
    // inline fields and endings hold from where they stand.
    if (c == '(' || c == ')' || c == '{' || c == '"' || c == '[') {
      if (c != '[') return false;
      // (A chord, "[CE]", is read alike in either voice.)
      const char next = i + 1 < voice.size() ? voice[i + 1] : '\0';
      if ((next >= '0' && next <= '9') || (i + 2 < voice.size() && voice[i + 2] == ':') || next == '|')
        return false;
    }
  }
  return true;
}

}  // namespace abc_writer
