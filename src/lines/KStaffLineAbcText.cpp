// Reading the ABC writer's own music text again, step by step.

#include "lines/KStaffLineAbcText.h"

#include <cctype>

#include "lines/KStaffLineAbcParts.h"

namespace abc_writer::abc_text {

// Pitches A to G in either octave start a column, and so do the rests z and x and the bar's rest
// Z.
bool IsNoteLetter(char c) {
  return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g') || c == 'z' || c == 'x' || c == 'Z';
}

// Searching from the character after `at` lets `close` equal the opening character: for "\"Am\"C"
// at 0 it finds the second quote at 3 and returns 4. A sign left unclosed takes in the rest of the
// text.
std::size_t Closing(std::string_view text, std::size_t at, char close) {
  const std::size_t end = text.find(close, at + 1);
  return end == std::string_view::npos ? text.size() : end + 1;
}

Token Next(std::string_view text, std::size_t& at) {
  const char c = text[at];
  if (c == '"') {
    at = Closing(text, at, '"');
    return Token::kOther;
  }
  if (c == '{') {  // grace notes are no notes of a tuplet
    at = Closing(text, at, '}');
    return Token::kOther;
  }
  if (c == '&') {
    ++at;
    return Token::kOverlay;
  }
  if (c == '|' || c == ':') {
    ++at;
    return Token::kBar;
  }
  // "[|" is a bar line, "[1" an ending that moves past two characters only, and "[K:" an inline
  // field; any other "[" is read as a chord up to its "]".
  if (c == '[') {
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (next == '|') {
      at += 2;
      return Token::kBar;
    }
    if (std::isdigit(static_cast<unsigned char>(next)) != 0) {  // an ending
      at += 2;
      return Token::kOther;
    }
    const bool field =
        std::isalpha(static_cast<unsigned char>(next)) != 0 && at + 2 < text.size() && text[at + 2] == ':';
    at = Closing(text, at, ']');
    return field ? Token::kOther : Token::kColumn;
  }
  // `at` stays on the "(", so a caller that loops on Next must move to ReadSign's `end` itself, or
  // it meets the same sign again.
  if (c == '(' && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0)
    return Token::kTuplet;  // the caller reads it
  ++at;
  return IsNoteLetter(c) ? Token::kColumn : Token::kOther;
}

// For "(3::2" at 0, notes is "3", time is empty, span is 2 and end is 5.
Sign ReadSign(std::string_view text, std::size_t at) {
  Sign sign;
  std::size_t i = at + 1;
  const auto digits = [&] {
    std::string out;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) out += text[i++];
    return out;
  };
  sign.notes = digits();
  if (i < text.size() && text[i] == ':') {
    ++i;
    sign.time = digits();
    if (i < text.size() && text[i] == ':') {
      ++i;
      const std::string span = digits();
      // An empty third part, as in "(3::", leaves span at 0.
      if (!span.empty()) sign.span = std::stoi(span);
    }
  }
  sign.end = i;
  return sign;
}

namespace {

// The length of the note, rest or chord at `at`, in the line's units, and
// where it ends (a chord lasts as long as its first note).
double NoteLength(std::string_view text, std::size_t& at) {
  double inner = 1;
  // A chord takes its first note's length, scaled by the length after "]": "[C2E]3" gives 2 from
  // C2, times 3, so 6.
  if (text[at] == '[') {
    const std::size_t close = Closing(text, at, ']');
    std::size_t i = at + 1;
    while (i < close && std::string_view("^_=").find(text[i]) != std::string_view::npos) ++i;
    if (i < close && IsNoteLetter(text[i])) inner = NoteLength(text, i);
    at = close;
  } else {
    ++at;
  }
  while (at < text.size() && (text[at] == ',' || text[at] == '\'')) ++at;
  const auto number = [&](int none) {
    if (at >= text.size() || std::isdigit(static_cast<unsigned char>(text[at])) == 0) return none;
    int value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0)
      value = value * 10 + (text[at++] - '0');
    return value;
  };
  // One slash divides by the number after it, or by 2 where none follows ("C3/2" gives 1.5). Each
  // further slash halves again ("C//" gives 0.25).
  double length = number(1);
  int halvings = 0;
  while (at < text.size() && text[at] == '/') {
    ++at;
    ++halvings;
  }
  if (halvings == 1) {
    length /= number(2);
  } else {
    for (int k = 0; k < halvings; ++k) length /= 2;
  }
  return inner * length;
}

}  // namespace

std::optional<VoiceTime> TimeOfVoice(std::string_view text) {
  VoiceTime time;
  int tupletLeft = 0;  // notes the open tuplet still scales
  double tupletScale = 1;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == 'Z') return std::nullopt;
    // A tuplet scales the next `span` columns by time/notes: "(3:2ABC" gives each column 2/3 and
    // ends at 2.
    if (c == '(' && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0) {
      const Sign sign = ReadSign(text, at);
      const int notes = std::stoi(sign.notes);
      const int inTime = sign.time.empty() ? AbcTupletTime(notes) : std::stoi(sign.time);
      // A sign inside an open tuplet gives no time, nor does a zero count.
      if (tupletLeft > 0 || inTime <= 0 || notes <= 0) return std::nullopt;
      tupletLeft = sign.span > 0 ? sign.span : notes;
      tupletScale = static_cast<double>(inTime) / notes;
      at = sign.end;
      continue;
    }
    // These checks keep "[|", endings and inline fields, which Next treats differently, from being
    // read as chords.
    const bool chord = c == '[' && at + 1 < text.size() && text[at + 1] != '|' &&
                       std::isdigit(static_cast<unsigned char>(text[at + 1])) == 0 &&
                       !(at + 2 < text.size() && text[at + 2] == ':');
    if (IsNoteLetter(c) || chord) {
      time.onsets.push_back(time.end);
      time.end += NoteLength(text, at) * (tupletLeft > 0 ? tupletScale : 1);
      if (tupletLeft > 0) --tupletLeft;
      continue;
    }
    Next(text, at);
  }
  // A tuplet still open at the text's end leaves its time unknown.
  if (tupletLeft > 0) return std::nullopt;
  return time;
}

}  // namespace abc_writer::abc_text
