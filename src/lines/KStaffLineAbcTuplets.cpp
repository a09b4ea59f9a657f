// The ABC writer's tuplet spans over a voice overlay. A reader counts the
// notes of an open tuplet in the order it reads them: a tuplet a voice of a
// bar leaves open at the "&" counts the next overlay's notes and rests too,
// before those after the bar line. A tuplet of the first voice that runs on
// past such a bar says so in its span ("(6::5" over three notes of the
// first voice and two after the bar, beside an overlay of one note, becomes
// "(6::6"), and so does one of an overlay before a further overlay ("(4::2D
// & (4::1c2|c", D and the c after the bar under it, becomes "(4::3D").
// A first voice's tuplet that goes on past a bar of two overlays or more is
// parted at the bar line instead ("(4::3g4-g & a & c2|g", g4, g and the g
// after the bar under it, becomes "(4::2g4-g & a & c2|(4::1g"): the staff's
// bracket there scales the first voice alone, and counted on over the
// overlays it would scale their notes too. So is an overlay's tuplet that
// goes on past the bar over a further overlay whose notes no tuplet sign
// scales ("c(4::3D & c2|z" becomes "c(4::1D & c2|(4::1z").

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

// Whether the note or chord from `at` (its letter or "[") to `end` (just
// past it) lasts a whole note or longer: a length after it, or inside the
// chord, of eight units or more (the writer's unit is an eighth).
bool WholeOrLonger(std::string_view text, std::size_t at, std::size_t end) {
  std::size_t i = end;
  while (i < text.size() && (text[i] == ',' || text[i] == '\'')) ++i;
  int length = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0)
    length = length * 10 + (text[i++] - '0');
  if (length >= 8) return true;
  if (text[at] != '[') return false;
  for (std::size_t k = at; k < end; ++k) {
    const bool divisor = k > at && text[k - 1] == '/';
    int inner = 0;
    while (k < end && std::isdigit(static_cast<unsigned char>(text[k])) != 0)
      inner = inner * 10 + (text[k++] - '0');
    if (inner >= 8 && !divisor) return true;
  }
  return false;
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

// What a tuplet sign of a voice at `at` reaches over: the notes it must
// count to end where the staff's bracket ends (its own span, and the later
// overlays' notes and rests read while it is still open), and, for one that
// goes on past the bar line, its own notes before the bar's first "&", the
// bar's overlays and where its first note after the bar line stands.
struct Reach {
  int span = 0;
  int ownBefore = 0;
  int overlays = 0;
  int overlayNotes = 0;
  // The overlays before the bar line hold notes only, none a whole note or
  // longer (a reader gives such notes and rests either voice's time).
  bool plainOverlay = true;
  std::size_t afterBar = std::string_view::npos;
  // A further tuplet sign stands among the notes it reaches over.
  bool signWithin = false;
};

// (One of an overlay keeps its span where a tuplet sign after the bar line
// stands among the notes it would count: widened, it would take in that
// tuplet's first notes, whose own sign a reader leaves out inside it.)
Reach ReachOverOverlays(std::string_view music, const Sign& sign, bool ofOverlay) {
  const int span = sign.span > 0 ? sign.span : std::stoi(sign.notes);
  Reach reach;
  bool overlaySounds = false;
  int counted = 0;
  bool overlay = false;
  bool pastBar = false;
  // Where the slurs and accidentals of the next note start: a tuplet's sign
  // stands before them.
  std::size_t slursAt = std::string_view::npos;
  for (std::size_t at = sign.end; at < music.size() && counted < span;) {
    const std::size_t here = at;
    const Token token = Next(music, at);
    if (token == Token::kOther && std::string_view("(^_=").find(music[here]) != std::string_view::npos) {
      if (slursAt == std::string_view::npos) slursAt = here;
    } else if (token != Token::kColumn) {
      slursAt = std::string_view::npos;
    }
    switch (token) {
      case Token::kColumn:
        if (overlay) {
          ++reach.overlayNotes;
          if (!pastBar) {
            const bool rest = std::string_view("zxZ").find(music[here]) != std::string_view::npos;
            overlaySounds = overlaySounds || !rest;
            reach.plainOverlay = reach.plainOverlay && !rest && !WholeOrLonger(music, here, at);
          }
        } else {
          if (!pastBar) ++reach.ownBefore;
          if (pastBar && reach.afterBar == std::string_view::npos)
            reach.afterBar = slursAt != std::string_view::npos ? slursAt : here;
          ++counted;
        }
        slursAt = std::string_view::npos;
        break;
      case Token::kOverlay:
        if (!pastBar) ++reach.overlays;
        overlay = true;
        break;
      case Token::kBar:
        overlay = false;
        pastBar = true;
        break;
      case Token::kTuplet:
        reach.signWithin = true;
        if (ofOverlay && pastBar && reach.overlayNotes > 0) {
          reach.span = span;
          return reach;
        }
        at = ReadSign(music, at).end;
        break;
      case Token::kOther:
        break;
    }
  }
  reach.span = span + reach.overlayNotes;
  reach.plainOverlay = reach.plainOverlay && overlaySounds;
  return reach;
}

// Whether a tuplet sign that reaches over the bar's later overlays into the
// next bar is parted at the bar line rather than widened over them: its own
// notes before the bar line and after it are the staff bracket's, and the
// overlays it passes hold no tuplet sign that puts their notes under it.
// So is a first voice's sign, the bar's first, over one overlay of plain
// notes: a reader counts that overlay's notes into it and scales them,
// where the staff's bracket leaves them their length.
bool PartsAtTheBarLine(const Reach& reach, bool ofOverlay, bool firstOfBar) {
  const int passed = ofOverlay || (firstOfBar && reach.overlays == 1 && reach.plainOverlay) ? 1 : 2;
  return reach.overlays >= passed && reach.afterBar != std::string_view::npos && !reach.signWithin &&
         reach.ownBefore > 0;
}

std::string SignText(const Sign& sign, int span) {
  return "(" + sign.notes + ":" + sign.time + ":" + std::to_string(span);
}

void WidenLine(std::string& music) {
  bool overlay = false;
  // No tuplet sign stood before in the bar.
  bool firstOfBar = true;
  for (std::size_t at = 0; at < music.size();) {
    const std::size_t here = at;
    const Token token = Next(music, at);
    if (token == Token::kOverlay) overlay = true;
    if (token == Token::kBar) {
      overlay = false;
      firstOfBar = true;
    }
    if (token != Token::kTuplet) continue;
    const Sign sign = ReadSign(music, here);
    at = sign.end;
    const bool firstSign = firstOfBar;
    firstOfBar = false;
    if (sign.notes.empty()) continue;
    const int own = sign.span > 0 ? sign.span : std::stoi(sign.notes);
    const Reach reach = ReachOverOverlays(music, sign, overlay);
    if (reach.span == own) continue;
    // A first voice's tuplet that goes on past the bar line over two
    // overlays or more is the first voice's alone: counted on over them, it
    // would scale their notes too. It ends at the bar's first "&" and starts
    // again at the first voice's first note after the bar line. So does an
    // overlay's tuplet over a further overlay none of whose notes a tuplet
    // sign scales: it ends at that overlay's "&".
    if (PartsAtTheBarLine(reach, overlay, firstSign)) {
      const std::string after = SignText(sign, own - reach.ownBefore);
      music.insert(reach.afterBar, after);
      const std::string before = SignText(sign, reach.ownBefore);
      music.replace(here, sign.end - here, before);
      at = here + before.size();
      continue;
    }
    const std::string widened = SignText(sign, reach.span);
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
