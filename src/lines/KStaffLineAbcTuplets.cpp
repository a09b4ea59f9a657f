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
// scales ("c(4::3D & c2|z" becomes "c(4::1D & c2|(4::1z"), and an overlay's
// tuplet, in the bar's only overlay, that goes on past the bar where the
// first voice strikes its last note or rest after the tuplet's first note:
// a reader closes the overlay's part at the bar line, so it takes a sign of
// its own after it ("c2z6 & (3::3e8e|c" becomes "c2z6 & (3::2e8e|(3::1c").

#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The length of the note, rest or chord at `at`, in the line's units, and
// where it ends (a chord lasts as long as its first note).
double NoteLength(std::string_view text, std::size_t& at) {
  double inner = 1;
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

// The onsets of the columns of notes and rests of one voice's text in a bar,
// from the bar's start, and when the text ends; none where it holds a bar's
// rest, or a tuplet sign whose time hangs on the meter or that it leaves
// open, whose time the text alone does not tell.
struct VoiceTime {
  std::vector<double> onsets;
  double end = 0;
};

std::optional<VoiceTime> TimeOfVoice(std::string_view text) {
  VoiceTime time;
  int tupletLeft = 0;  // notes the open tuplet still scales
  double tupletScale = 1;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == 'Z') return std::nullopt;
    if (c == '(' && at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0) {
      const Sign sign = ReadSign(text, at);
      const int notes = std::stoi(sign.notes);
      const int inTime = sign.time.empty() ? AbcTupletTime(notes) : std::stoi(sign.time);
      if (tupletLeft > 0 || inTime <= 0 || notes <= 0) return std::nullopt;
      tupletLeft = sign.span > 0 ? sign.span : notes;
      tupletScale = static_cast<double>(inTime) / notes;
      at = sign.end;
      continue;
    }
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
  if (tupletLeft > 0) return std::nullopt;
  return time;
}

// Whether an overlay's tuplet sign at `sign`, in the bar's only overlay
// (from `overlayAt`, just past its "&"; the first voice from `barStart`),
// has its part closed at the bar line by a reader: the first voice's last
// note or rest starts after the tuplet's first note.
bool FirstVoiceGoesOnPastPart(std::string_view music, std::size_t barStart, std::size_t overlayAt,
                              std::size_t sign) {
  const std::optional<VoiceTime> first = TimeOfVoice(music.substr(barStart, overlayAt - 1 - barStart));
  const std::optional<VoiceTime> overlay = TimeOfVoice(music.substr(overlayAt, sign - overlayAt));
  if (!first || !overlay || first->onsets.empty()) return false;
  return first->onsets.back() > overlay->end + 1e-9;
}

std::string SignText(const Sign& sign, int span) {
  return "(" + sign.notes + ":" + sign.time + ":" + std::to_string(span);
}

void WidenLine(std::string& music) {
  bool overlay = false;
  // No tuplet sign stood before in the bar.
  bool firstOfBar = true;
  // Where the bar starts, its overlays so far and where the first starts.
  std::size_t barStart = 0;
  int overlays = 0;
  std::size_t overlayAt = 0;
  for (std::size_t at = 0; at < music.size();) {
    const std::size_t here = at;
    const Token token = Next(music, at);
    if (token == Token::kOverlay) {
      overlay = true;
      if (overlays++ == 0) overlayAt = at;
    }
    if (token == Token::kBar) {
      overlay = false;
      firstOfBar = true;
      barStart = at;
      overlays = 0;
    }
    if (token != Token::kTuplet) continue;
    const Sign sign = ReadSign(music, here);
    at = sign.end;
    const bool firstSign = firstOfBar;
    firstOfBar = false;
    if (sign.notes.empty()) continue;
    const int own = sign.span > 0 ? sign.span : std::stoi(sign.notes);
    const Reach reach = ReachOverOverlays(music, sign, overlay);
    // (An overlay's tuplet in the bar's only overlay that goes on past the
    // bar line: parted there where a reader closes its part.)
    const bool partClosed = overlay && overlays == 1 && reach.overlays == 0 &&
                            reach.afterBar != std::string_view::npos && !reach.signWithin && reach.ownBefore > 0 &&
                            FirstVoiceGoesOnPastPart(music, barStart, overlayAt, here);
    if (reach.span == own && !partClosed) continue;
    // A first voice's tuplet that goes on past the bar line over two
    // overlays or more is the first voice's alone: counted on over them, it
    // would scale their notes too. It ends at the bar's first "&" and starts
    // again at the first voice's first note after the bar line. So does an
    // overlay's tuplet over a further overlay none of whose notes a tuplet
    // sign scales: it ends at that overlay's "&".
    if (partClosed || PartsAtTheBarLine(reach, overlay, firstSign)) {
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
