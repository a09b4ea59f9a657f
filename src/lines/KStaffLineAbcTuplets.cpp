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
// A first voice's sign over an overlay that opens with a sign of the same
// ratio is parted at the bar line too, the overlay's notes left to that sign
// ("(4::4[eg]D & (4::1c2|DE" becomes "(4::2[eg]D & (4::1c2|(4::2DE").
// Last, a sign that stands where an earlier one still counts the notes is
// left out, as a reader skips it ("(4::2D|(4::1z & (4::1g" becomes
// "(4::2D|z & (4::1g"), but for one that opens an overlay.

#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcText.h"

namespace abc_writer {

namespace {

using abc_text::IsNoteLetter;
using abc_text::Next;
using abc_text::ReadSign;
using abc_text::Sign;
using abc_text::TimeOfVoice;
using abc_text::Token;
using abc_text::VoiceTime;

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

// Two tuplet signs of the same notes in the same time.
bool SameRatio(const Sign& one, const Sign& other) {
  return one.notes == other.notes && one.time == other.time;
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
  bool overlayStart = false;  // no note yet since the overlay's "&"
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
        overlayStart = false;
        break;
      case Token::kOverlay:
        if (!pastBar) ++reach.overlays;
        overlay = true;
        overlayStart = true;
        break;
      case Token::kBar:
        overlay = false;
        pastBar = true;
        break;
      case Token::kTuplet:
        // (For a first voice's sign, a sign of the same ratio that opens an
        // overlay before the bar line puts that overlay's notes under a
        // tuplet of its own: parted at the bar line, this one leaves them to
        // it.)
        if (!(!ofOverlay && overlay && !pastBar && overlayStart && SameRatio(sign, ReadSign(music, at))))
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

// Just past the `columns` columns of notes from `at` (with their lengths,
// ties and octave marks), none of them past a bar line, an overlay's "&" or
// another tuplet sign; npos where the text does not hold them so.
std::size_t PastColumns(std::string_view music, std::size_t at, int columns) {
  while (columns > 0 && at < music.size()) {
    const Token token = Next(music, at);
    if (token == Token::kBar || token == Token::kOverlay || token == Token::kTuplet) return std::string::npos;
    if (token == Token::kColumn) --columns;
  }
  if (columns > 0) return std::string::npos;
  while (at < music.size() && std::string_view("0123456789/-<>,')").find(music[at]) != std::string_view::npos) ++at;
  return at;
}

// Leaves out each tuplet sign that stands where an earlier sign still counts
// the notes, in the order a reader reads them: the reader keeps the earlier
// tuplet's time and skips the later sign, so the staff read back holds no
// bracket that starts there. (Not one that opens an overlay: there the
// staff read back gives the overlay's part of the earlier tuplet a bracket
// of its own, which writes that sign again.) A sign that counts more notes
// than the earlier one still does, as two brackets of one voice that share
// a column do, stands again where the earlier tuplet ends, counting the rest.
void DropSignsInsideTuplets(std::string& music) {
  if (music.find('Z') != std::string::npos) return;
  int left = 0;  // notes the open tuplet still counts
  bool overlayStart = false;  // no note since the overlay's "&"
  std::size_t previousStart = 0;  // the last sign read, where it starts and ends
  std::size_t previousEnd = 0;
  for (std::size_t at = 0; at < music.size();) {
    const std::size_t here = at;
    const Token token = Next(music, at);
    if (token == Token::kOverlay) overlayStart = true;
    if (token == Token::kColumn || token == Token::kBar) overlayStart = false;
    if (token == Token::kColumn && left > 0) --left;
    if (token != Token::kTuplet) continue;
    const Sign sign = ReadSign(music, here);
    at = sign.end;
    const int notes = sign.notes.empty() ? 0 : std::stoi(sign.notes);
    if (notes < 2 || notes > 19) continue;
    // (The same sign again just after one that opens an overlay, as two
    // brackets of one voice that share the overlay's first column write it,
    // counts the same notes: a reader reads it inside the first.)
    const bool again = previousEnd > 0 && here == previousEnd &&
                       music.compare(previousStart, previousEnd - previousStart, music, here, sign.end - here) == 0;
    previousStart = here;
    previousEnd = sign.end;
    if (left > 0) {
      if (!overlayStart || again) {
        const int span = sign.span > 0 ? sign.span : notes;
        music.erase(here, sign.end - here);
        at = here;
        previousEnd = 0;
        // (A later sign that counts more notes than the earlier one still
        // does scales the rest of them after that one ends: its sign stands
        // there again, counting those.)
        if (span > left) {
          const std::size_t after = PastColumns(music, here, left);
          if (after != std::string::npos) music.insert(after, SignText(sign, span - left));
        }
      }
      continue;
    }
    left = sign.span > 0 ? sign.span : notes;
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
      DropSignsInsideTuplets(music);
      out.replace(start, end - start, music);
      end = start + music.size();
    }
    start = end + 1;
  }
}

}  // namespace abc_writer
