// The ABC writer's tuplet spans over a voice overlay. A reader counts the
// notes of an open tuplet in the order it reads them: a tuplet a voice of a
// bar leaves open at the "&" counts the next overlay's notes and rests too,
// before those after the bar line. A tuplet of the first voice that runs on
// past such a bar says so in its span ("(6::5" over three notes of the
// first voice and two after the bar, beside an overlay of one note, becomes
// "(6::6"), and so does one of an overlay before a further overlay ("(4::2D
// & (4::1c2|c", D and the c after the bar under it, becomes "(4::3D").

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

#include "lines/KStaffLineAbcParts.h"

namespace abc_writer {

namespace {

// One step through a line of ABC music: what stands at `at`, and where the
// next thing starts.
enum class Token { kColumn, kOverlay, kBar, kTuplet, kOther };

bool IsNoteLetter(char c) {
  return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g') || c == 'z' || c == 'x' || c == 'Z';
}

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
  if (c == '(' && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0)
    return Token::kTuplet;  // the caller reads it
  ++at;
  return IsNoteLetter(c) ? Token::kColumn : Token::kOther;
}

// The tuplet sign at `at` ("(p", "(p:q", "(p:q:r", "(p::r"): its parts as
// text, and where it ends.
struct Sign {
  std::string notes;
  std::string time;  // empty: none given
  int span = 0;      // 0: as many as its notes
  std::size_t end = 0;
};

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
      if (!span.empty()) sign.span = std::stoi(span);
    }
  }
  sign.end = i;
  return sign;
}

// The notes a tuplet sign of a voice at `at` must count to end where the
// staff's bracket ends: its own span, and the later overlays' notes and
// rests read while it is still open. (One of an overlay keeps its span
// where a tuplet sign after the bar line stands among the notes it would
// count: widened, it would take in that tuplet's first notes, whose own
// sign a reader leaves out inside it.)
int SpanOverOverlays(std::string_view music, const Sign& sign, bool ofOverlay) {
  const int span = sign.span > 0 ? sign.span : std::stoi(sign.notes);
  int counted = 0;
  int overlayNotes = 0;
  bool overlay = false;
  bool pastBar = false;
  for (std::size_t at = sign.end; at < music.size() && counted < span;) {
    switch (Next(music, at)) {
      case Token::kColumn:
        if (overlay) {
          ++overlayNotes;
        } else {
          ++counted;
        }
        break;
      case Token::kOverlay:
        overlay = true;
        break;
      case Token::kBar:
        overlay = false;
        pastBar = true;
        break;
      case Token::kTuplet:
        if (ofOverlay && pastBar && overlayNotes > 0) return span;
        at = ReadSign(music, at).end;
        break;
      case Token::kOther:
        break;
    }
  }
  return span + overlayNotes;
}

void WidenLine(std::string& music) {
  bool overlay = false;
  for (std::size_t at = 0; at < music.size();) {
    const std::size_t here = at;
    const Token token = Next(music, at);
    if (token == Token::kOverlay) overlay = true;
    if (token == Token::kBar) overlay = false;
    if (token != Token::kTuplet) continue;
    const Sign sign = ReadSign(music, here);
    at = sign.end;
    if (sign.notes.empty()) continue;
    const int span = SpanOverOverlays(music, sign, overlay);
    if (span == (sign.span > 0 ? sign.span : std::stoi(sign.notes))) continue;
    const std::string widened = "(" + sign.notes + ":" + sign.time + ":" + std::to_string(span);
    music.replace(here, sign.end - here, widened);
    at = here + widened.size();
  }
}

}  // namespace

void WidenTupletsOverOverlays(std::string& out) {
  for (std::size_t start = 0; start < out.size();) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    // (Header lines, "M:6/8", hold no music.)
    const bool field = end - start >= 2 && std::isalpha(static_cast<unsigned char>(out[start])) != 0 &&
                       out[start + 1] == ':';
    if (!field) {
      std::string music = out.substr(start, end - start);
      WidenLine(music);
      out.replace(start, end - start, music);
      end = start + music.size();
    }
    start = end + 1;
  }
}

}  // namespace abc_writer
