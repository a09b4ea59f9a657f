// Which voice of a bar written in two voices a slur is written in, and
// whether two slurs that cross in time, one in each voice, read back as
// they are: ABC closes the slur opened last, but the two voices of a bar
// are read one after the other; and whether a slur's ")" would be read
// while another slur is open, and so close that one.

#include <map>
#include <optional>
#include <utility>

#include "lines/KStaffLineAbcParts.h"
#include "model/KChord.h"
#include "model/KLineTime.h"

namespace abc_writer {

namespace {

constexpr int kUpperStems = 1;
constexpr int kLowerStems = 2;
constexpr int kRests = 4;
constexpr int kWholes = 8;

// The stems of a column's notes, as StemsOf in the arcs' writer counts them
// (1: stems up, the upper voice; 2: stems down, the lower voice), 4 where
// it holds a rest, and 8 (with both voices) where it holds a whole note or
// a breve.
int VoicesOfColumn(const KChord& column) {
  int voices = 0;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (RestTicks(code) > 0) voices |= kRests;
    if (IsNoteEntry(code) && code >= 0 && code < KChord::kWholeNote)
      voices |= code % 2 == 0 ? kUpperStems : kLowerStems;
    // (A whole note or a breve stands in either voice.)
    if (IsNoteEntry(code) && (code == KChord::kWholeNote || code == KChord::kBreve))
      voices |= kUpperStems | kLowerStems | kWholes;
  }
  return voices;
}

}  // namespace

SlurVoices::SlurVoices(const KLineTime& time) {
  int bar = 0;
  for (const KColumnTime& c : time.Columns()) {
    if (c.kind == KColumnTime::Kind::kBar) {
      ++bar;
      continue;
    }
    if (c.kind != KColumnTime::Kind::kNotes && c.kind != KColumnTime::Kind::kRest) continue;
    if (!c.twoVoices || c.chord == nullptr) {
      m_columns.emplace(c.pos, Place{bar, c.start, false, 0});
      continue;
    }
    const int voices = VoicesOfColumn(*c.chord);
    m_columns.emplace(c.pos, Place{bar, c.start, true, voices & ~kRests});
    m_voicesAt[{bar, c.start}] |= voices;
  }
}

std::optional<SlurVoices::Signs> SlurVoices::SignsOf(std::pair<int, int> slur) const {
  const auto from = m_columns.find(slur.first);
  const auto to = m_columns.find(slur.second);
  if (from == m_columns.end() || to == m_columns.end()) return std::nullopt;
  const Place& first = from->second;
  const Place& last = to->second;
  // The voice the slur's signs are written in, in a bar written in two
  // voices. Its ")" goes after the notes it ends on where those are of one
  // voice (an upper voice's with no rest beside them: that rest is the lower
  // voice's, which takes the sign while a slur it opened is open); where
  // notes of both voices stand in the column it ends on, with the voice whose
  // notes alone start it (the ")" of such a slur is written in its voice, see
  // Pieces::voicedSlurEnds). Its "(" goes before the upper voice's notes
  // where they start it, else before the lower voice's; a slur that ends in
  // the lower voice of that bar starts where that voice alone has notes (the
  // "(" of a slur from notes of both voices may go to either).
  const int starting = first.twoVoices ? m_voicesAt.at({first.bar, first.start}) & ~kRests : 0;
  const int ending = last.twoVoices ? m_voicesAt.at({last.bar, last.start}) : 0;
  if (first.twoVoices && starting == 0) return std::nullopt;
  int endVoice = kUpperStems;
  if (last.twoVoices) {
    if (ending == kUpperStems || (ending & ~kRests) == kLowerStems) {
      endVoice = ending & ~kRests;
    } else if ((ending & ~kRests) == (kUpperStems | kLowerStems) &&
               last.voices == (kUpperStems | kLowerStems) && first.twoVoices &&
               (starting == kUpperStems || starting == kLowerStems)) {
      endVoice = starting;
    } else {
      return std::nullopt;
    }
  }
  const bool closesBelow = last.twoVoices && endVoice == kLowerStems;
  const bool opensAbove = (starting & kUpperStems) != 0;
  if (first.twoVoices && last.twoVoices && (starting & endVoice) == 0) return std::nullopt;
  if (first.twoVoices && last.twoVoices && closesBelow && opensAbove) return std::nullopt;
  // (The upper voice of a bar is read first; a bar of one voice is read as
  // an upper voice.)
  const int opens = first.twoVoices && !opensAbove ? 1 : 0;
  const int closes = closesBelow ? 1 : 0;
  return Signs{{first.bar, opens, first.start, 0}, {last.bar, closes, last.start, 1}};
}

std::optional<bool> SlurVoices::ClosesBelow(std::pair<int, int> slur) const {
  const std::optional<Signs> signs = SignsOf(slur);
  if (!signs) return std::nullopt;
  return signs->close[1] == 1;
}

bool SlurVoices::ReadApart(std::pair<int, int> a, std::pair<int, int> b) const {
  // (first: the slur that starts first, and so ends first.)
  const auto& [first, second] = a.first < b.first ? std::pair(a, b) : std::pair(b, a);
  const std::optional<Signs> one = SignsOf(first);
  const std::optional<Signs> other = SignsOf(second);
  if (!one || !other) return false;
  // The ")" of the first closes the slur that starts last of those open: the
  // second must not be open when it is read (its "(" read, its ")" not yet).
  // (Two slurs of one voice are read in the order of time, and cross there.)
  return !(other->open < one->close && one->close < other->close);
}

std::optional<SlurVoices::ReadAt> SlurVoices::SignAt(int column, int sign) const {
  const auto at = m_columns.find(column);
  if (at == m_columns.end()) return std::nullopt;
  const Place& place = at->second;
  // (A rest alone in its column is the upper voice's while a longer note of
  // the lower voice sounds, else both voices': the upper voice's sign is
  // read first either way.)
  if (!place.twoVoices || place.voices == 0) return ReadAt{place.bar, 0, place.start, sign};
  if (place.voices != kUpperStems && place.voices != kLowerStems) return std::nullopt;
  return ReadAt{place.bar, place.voices == kLowerStems ? 1 : 0, place.start, sign};
}

std::optional<SlurVoices::Signs> SlurVoices::SignsOrNotesOf(std::pair<int, int> slur) const {
  if (std::optional<Signs> signs = SignsOf(slur)) return signs;
  const std::optional<ReadAt> open = SignAt(slur.first, 0);
  const std::optional<ReadAt> close = SignAt(slur.second, 1);
  if (!open || !close) return std::nullopt;
  return Signs{*open, *close};
}

bool SlurVoices::ClosesWhileOpen(std::pair<int, int> slur, std::pair<int, int> later) const {
  const std::optional<Signs> one = SignsOrNotesOf(slur);
  const std::optional<Signs> other = SignsOrNotesOf(later);
  return one && other && other->open < one->close && one->close < other->close;
}

}  // namespace abc_writer
