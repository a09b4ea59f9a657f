// The ABC writer's ties and slurs: each tie and slur of a staff line as the
// signs ABC writes around its notes, as playback hears them.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/Globals.h"
#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

namespace abc_writer {

// Pixels per column of the attachments the reader makes (an arc or bracket
// over n columns is n x 18 pixels wide).
constexpr int kColumnWidth = 18;
// The ties and slurs the reader keeps open at once.
constexpr long long kMostOpenArcs = 4;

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

// The stems of a column's stemmed notes: 1 for each note of an even code,
// 2 for one of an odd code, both or none.
int StemsOf(const KChord& column) {
  int stems = 0;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (IsNoteEntry(code) && code >= 0 && code < KChord::kWholeNote) stems |= code % 2 == 0 ? 1 : 2;
  }
  return stems;
}

bool SharePitch(const KStaffLine& line, const KChord& a, const KChord& b) {
  const std::vector<int> first = PitchesOf(line, a);
  for (int pitch : PitchesOf(line, b)) {
    if (pitch >= 0 && std::find(first.begin(), first.end(), pitch) != first.end()) return true;
  }
  return false;
}

// The notes of a column as pitches and when each ends, in the line's time:
// its start and the written length of each note (with the dot that
// lengthens it: not one on its row that belongs to a longer note there,
// and its tuplet). eachVoice: the tuplet scales only the notes it scales in
// the line's time (one of one voice leaves the other voice's as written).
std::vector<std::pair<int, int>> NoteEnds(const KStaffLine& line, const KChord& column, const KColumnTime& timed,
                                          bool eachVoice = false) {
  std::vector<std::pair<int, int>> ends;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (WrittenNoteTicks(note.code) <= 0) continue;
    long long ticks = column.GetNoteLength(i);
    if (ticks <= 0) continue;
    if (eachVoice) {
      ticks = timed.NoteTicks(column, i);
    } else if (timed.tupletDen > 0) {
      ticks = ticks * timed.tupletNum / timed.tupletDen;
    }
    ends.emplace_back(line.GetPitchAtRow(note.position, column.GetPos()),
                      timed.start + static_cast<int>(ticks));
  }
  return ends;
}

// The note column a tie from the column holds into when that is not the next
// one: the first later column that sounds one of its pitches again when the
// note of that pitch ends, as playback joins them, and that the arc does not
// run past; -1 for none. held: the pitches it holds there. eachVoice: each
// note as long as the line's time makes it (a tuplet of one voice leaves
// the other voice's notes as written, a further overlay's breve beside a
// triplet too), as playback holds it.
int TimedTieTarget(const KStaffLine& line, const std::map<int, const KChord*>& notes, const KLineTime& time,
                   int start, long long endColumn, std::vector<int>& held, bool eachVoice = false) {
  held.clear();
  const KColumnTime* from = time.At(start);
  if (from == nullptr) return -1;
  const std::vector<std::pair<int, int>> ends = NoteEnds(line, *notes.at(start), *from, eachVoice);
  if (ends.empty()) return -1;
  int last = ends.front().second;
  for (const auto& [pitch, end] : ends) last = std::max(last, end);
  // The pitches of the column's notes that end when the column at `pos`
  // starts and that it sounds again.
  const auto heldAt = [&](int pos, const KColumnTime& at) {
    std::vector<int> pitches;
    const std::vector<int> there = PitchesOf(line, *notes.at(pos));
    for (const auto& [pitch, end] : ends) {
      if (end == at.start && pitch >= 0 && std::find(there.begin(), there.end(), pitch) != there.end() &&
          std::find(pitches.begin(), pitches.end(), pitch) == pitches.end())
        pitches.push_back(pitch);
    }
    return pitches;
  };
  // The column the arc ends on holds first: the one before it may sound
  // another of the pitches again (the other voice's note, "B2-B & GG").
  if (endColumn > start && endColumn <= INT_MAX && notes.contains(static_cast<int>(endColumn))) {
    const int pos = static_cast<int>(endColumn);
    if (const KColumnTime* at = time.At(pos); at != nullptr && at->start <= last) {
      held = heldAt(pos, *at);
      if (!held.empty()) return pos;
    }
  }
  for (auto it = notes.upper_bound(start); it != notes.end(); ++it) {
    const KColumnTime* at = time.At(it->first);
    if (at == nullptr) continue;
    if (at->start > last || it->first + 1LL < endColumn) {
      if (at->start > last) break;
      continue;
    }
    held = heldAt(it->first, *at);
    if (!held.empty()) return it->first;
  }
  return -1;
}

// Every note of the column at `start` that shares a pitch with the column at
// `next` (there is one) is as `each` wants it: given both columns' times,
// the column and the note's index, it says kHolds or kFails, or kPassed for
// a note it takes no account of. Without the line's time for both columns,
// nothing is known.
enum class SharedNote { kHolds, kFails, kPassed };
template <typename Each>
bool EverySharedNote(const KStaffLine& line, const std::map<int, const KChord*>& notes, const KLineTime& time,
                     int start, int next, Each each) {
  const KColumnTime* from = time.At(start);
  const KColumnTime* to = time.At(next);
  if (from == nullptr || to == nullptr) return false;
  const KChord& column = *notes.at(start);
  const std::vector<int> there = PitchesOf(line, *notes.at(next));
  bool shared = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (WrittenNoteTicks(note.code) <= 0) continue;
    const int pitch = line.GetPitchAtRow(note.position, column.GetPos());
    if (pitch < 0 || std::find(there.begin(), there.end(), pitch) == there.end()) continue;
    const SharedNote said = each(*from, *to, column, i);
    if (said == SharedNote::kFails) return false;
    shared = shared || said == SharedNote::kHolds;
  }
  return shared;
}

// Every note of the column that shares a pitch with the next column has
// ended before that column starts: in a bar of two voices, the next column
// may be the other voice's, struck after a longer note of the other voice
// ("D- & G G6 D"). Such a tie holds nothing: its arc is the slur it is
// drawn as. (A column's tuplet may scale one voice only: each note is
// taken as long as the longer of its written and its scaled length.)
bool EndsBeforeNext(const KStaffLine& line, const std::map<int, const KChord*>& notes, const KLineTime& time,
                    int start, int next) {
  return EverySharedNote(line, notes, time, start, next,
                         [](const KColumnTime& from, const KColumnTime& to, const KChord& column, int i) {
                           long long ticks = column.GetNoteLength(i);
                           if (from.tupletDen > 0) ticks = std::max(ticks, ticks * from.tupletNum / from.tupletDen);
                           return from.start + ticks >= to.start ? SharedNote::kFails : SharedNote::kHolds;
                         });
}

// Every note of the column that shares a pitch with the next column still
// sounds when that column strikes it (the other voice's note, struck while
// the tied note sounds): a tie has no ABC form into it, and playback holds
// the tie's note of a pitch struck again when it ends, past the next
// column, if there is one ("G,16 B,2 & B, ... G,").
bool OnlyOverlapsNext(const KStaffLine& line, const std::map<int, const KChord*>& notes, const KLineTime& time,
                      int start, int next) {
  return EverySharedNote(line, notes, time, start, next,
                         [](const KColumnTime& from, const KColumnTime& to, const KChord& column, int i) {
                           if (column.GetNoteLength(i) <= 0) return SharedNote::kPassed;
                           return 1LL * from.start + from.NoteTicks(column, i) <= to.start ? SharedNote::kFails
                                                                                            : SharedNote::kHolds;
                         });
}

// Of the line's last columns of notes that start with the column (the other
// voices' notes, which read back as one column with it), the one whose
// notes sound longest, where that is longer than the column's own: read
// back, the tie on their one column goes with the voice that sounds
// longest there. (A tie on a column of rests alone holds nothing, and
// stays with the rests.)
int LongestOfTheLastNotes(const KStaffLine& line, const std::map<int, const KChord*>& notes, const KLineTime& time,
                          int start) {
  const KColumnTime* from = time.At(start);
  if (from == nullptr || from->kind != KColumnTime::Kind::kNotes) return start;
  const auto lastEnd = [&](int pos, const KColumnTime& timed) {
    int last = timed.start;
    for (const auto& [pitch, end] : NoteEnds(line, *notes.at(pos), timed, true)) last = std::max(last, end);
    return last;
  };
  int best = start;
  int bestEnd = lastEnd(start, *from);
  for (const auto& [pos, column] : notes) {
    const KColumnTime* at = time.At(pos);
    if (pos == start || at == nullptr || at->start != from->start) continue;
    // (Not one before a column of the group that sounds one of its pitches:
    // its tie would hold its note into that one, struck while it sounds.)
    const bool strikesAgain = std::any_of(notes.upper_bound(pos), notes.end(), [&](const auto& later) {
      const KColumnTime* then = time.At(later.first);
      return then != nullptr && then->start == from->start && SharePitch(line, *column, *later.second);
    });
    if (strikesAgain) continue;
    if (const int end = lastEnd(pos, *at); end > bestEnd) {
      best = pos;
      bestEnd = end;
    }
  }
  return best;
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

// The column's notes are all of one voice: stems of one way, and no whole
// note or breve beside notes with stems (which stands in the other voice).
bool NotesOfOneVoice(const KChord& column) {
  bool stems[2] = {false, false};
  bool unstemmed = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (code >= 0 && code < KChord::kWholeNote) stems[code % 2] = true;
    if (code == KChord::kWholeNote || code == KChord::kBreve) unstemmed = true;
  }
  return !(stems[0] && stems[1]) && !(unstemmed && (stems[0] || stems[1]));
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
  // A slur that ends on a column of rests alone in a bar of two voices ends
  // on the last note before it: read back, such a rest joins a column of
  // the other voice's notes, or the voice that ends the slur stands silent
  // there, and the slur's end would move. (null: the slur ends nowhere
  // after its start, or starts on such a rest itself, and is left out.)
  // (A bar with a unison of two voices is written in two voices too, and
  // so may be one whose columns hold notes of different lengths: its
  // rests under a longer note are the upper voice's there.)
  std::set<int> twoVoiceRests;
  std::set<int> twoVoiceColumns;  // the columns of bars written in two voices
  for (std::size_t first = 0; first < time.Columns().size();) {
    std::size_t stop = first;
    bool twoVoices = false;
    for (; stop < time.Columns().size() && time.Columns()[stop].kind != KColumnTime::Kind::kBar; ++stop) {
      const KColumnTime& c = time.Columns()[stop];
      twoVoices = twoVoices || c.twoVoices ||
                  (c.kind == KColumnTime::Kind::kNotes && c.chord != nullptr &&
                   (HasUnisonOfVoices(*c.chord) || HasUnequalNotes(*c.chord)));
    }
    for (std::size_t k = first; k < stop && twoVoices; ++k) {
      if (time.Columns()[k].kind == KColumnTime::Kind::kRest) twoVoiceRests.insert(time.Columns()[k].pos);
      twoVoiceColumns.insert(time.Columns()[k].pos);
    }
    first = stop + 1;
  }
  auto slurEnd = [&](int from, int to) -> std::optional<int> {
    for (auto it = notes.upper_bound(to); it != notes.begin();) {
      --it;
      if (it->first < from) break;
      if (!twoVoiceRests.contains(it->first)) return it->first;
      if (it->first == from) break;
    }
    return std::nullopt;
  };
  // Columns that start together (the two voices' of a bar) read back as
  // one column: a slur sign on any of them stands on the first.
  std::map<int, int> together;
  {
    std::map<int, int> firstAt;  // start -> the first column of notes starting then
    for (const auto& [pos, column] : notes) {
      const KColumnTime* at = time.At(pos);
      if (at == nullptr) continue;
      const auto [first, added] = firstAt.emplace(at->start, pos);
      if (!added) together[pos] = first->second;
    }
  }
  const auto joined = [&together](int pos) {
    const auto it = together.find(pos);
    return it == together.end() ? pos : it->second;
  };
  std::set<std::pair<int, int>> slurs;
  // The slurs between notes of the line, written once all are known. Two
  // over the same notes are written twice: the reader makes two slurs of
  // "((AB))", and so a staff that holds two writes "((" again.
  std::multiset<std::pair<int, int>> spans;
  auto slur = [&](int from, int to) {
    const std::optional<int> end = slurEnd(from, to);
    if (!end) return;
    // (Not a note in unison with the first column's, of the stem of the
    // slur's first notes where the first column's notes have the other:
    // the reader keeps the two voices' notes of one pitch in columns of
    // their own, and the slur ends on its own voice's.)
    const int last = joined(*end);
    const int stem = StemsOf(*notes.at(*end));
    const bool unison = last != *end && SharePitch(line, *notes.at(last), *notes.at(*end)) &&
                        (stem == 1 || stem == 2) && stem == StemsOf(*notes.at(from)) &&
                        StemsOf(*notes.at(last)) != stem;
    from = joined(from);
    to = std::max(from, unison ? *end : last);
    slurs.insert({from, to});
    spans.insert({from, to});
  };
  int runOn = 0;
  // The notes the slurs that run on past the line's end start at.
  std::vector<int> runOnStarts;
  auto runOnFrom = [&](int start) {
    if (slurs.insert({start, INT_MAX - runOn}).second) {
      pieces.before.emplace(start, "(");
      runOnStarts.push_back(start);
    }
    ++runOn;
  };
  std::vector<long long> continuations;
  // A tie sign after the column's notes. Two arcs over the notes of one
  // voice are one tie: ABC has one sign for it ("--" is no tie). (Ties
  // from notes of both voices are a sign for each voice.)
  auto tie = [&](int start) {
    if (pieces.ties.count(start) == 0 || !NotesOfOneVoice(*notes.at(start))) pieces.ties.emplace(start, "-");
  };
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* a = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (a == nullptr || (a->GetKind() != KExtendedObj::kTie && a->GetKind() != KExtendedObj::kSlur)) continue;
    const int pos = a->GetPos();
    // The column the arc's right end stands on, as playback reads it.
    const long long right = 1LL * pos * kColumnWidth + a->GetOffset().x + a->GetSize().cx;
    const long long endColumn = right >= 0 ? right / kColumnWidth : -1;
    const bool pastEnd = endColumn > shape.lastPos || (shape.closingBar && endColumn >= shape.lastPos);
    // (A slur from grace notes before the line's first note is that note's,
    // as the reader makes one of "({ag}B".)
    const KColumnTime* lead = time.At(pos);
    const bool fromGraces = a->GetKind() == KExtendedObj::kSlur && pos < firstNote && lead != nullptr &&
                            lead->kind == KColumnTime::Kind::kGrace;
    const bool continues = a->GetKind() == KExtendedObj::kSlur && (pos == firstNote || fromGraces) &&
                           continuations.size() < static_cast<std::size_t>(std::max(carried, 0));
    // A tie on the column right before the first note holds that note, as
    // playback finds it (when no column stands at the tie's own).
    const bool holdsFirst = a->GetKind() == KExtendedObj::kTie && !a->IsSlurOnly() && pos + 1 == firstNote &&
                            time.At(pos) == nullptr && endColumn > firstNote;
    if ((pos < firstNote && !holdsFirst && !fromGraces) || continues) {
      // An arc from before the first note, or a slur from it while the line
      // before left slurs open: the end of one from the line before.
      continuations.push_back(endColumn);
      continue;
    }
    const int start = firstAtOrAfter(pos);
    if (start < 0) continue;  // after the music: it holds no note here
    const int next = firstAtOrAfter(1LL * start + 1);
    const bool toNext = next >= 0 && endColumn <= next;
    // A tie holds the note at its column (or the next, as playback finds it,
    // when no column stands at its own), if its arc reaches past that note.
    if (a->GetKind() == KExtendedObj::kTie && !a->IsSlurOnly() && start <= pos + 1 &&
        (start == pos || time.At(pos) == nullptr) && endColumn > start) {
      // The next column that sounds a note (past rests).
      const auto sounding = std::find_if(notes.upper_bound(start), notes.end(), [](const auto& later) {
        for (int i = 0; i < later.second->GetNoteCount(); ++i) {
          if (IsNoteEntry(later.second->GetNote(i).code)) return true;
        }
        return false;
      });
      if (sounding == notes.end()) {
        // On the line's last note (rests may follow): held on into the next
        // line's first note, as playback holds it however short its arc.
        tie(LongestOfTheLastNotes(line, notes, time, start));
        continue;
      }
      // (One over rests to a note of its pitch holds nothing: the note has
      // ended when the rest begins, and the next is struck again. ABC has no
      // tie over a rest; the arc is written as the slur it is drawn as.)
      if (toNext && SharePitch(line, *notes.at(start), *notes.at(next)) &&
          !EndsBeforeNext(line, notes, time, start, next)) {
        // (Where its notes of the next column's pitches all still sound
        // there, one of another pitch struck again when it ends, later on,
        // is the note it holds; each note as long as written and scaled by
        // the column's tuplet, or as playback makes it, where that tuplet
        // scales one voice only.)
        std::vector<int> held;
        if (int into = -1; OnlyOverlapsNext(line, notes, time, start, next) &&
                           ((into = TimedTieTarget(line, notes, time, start, endColumn, held)) >= 0 ||
                            (into = TimedTieTarget(line, notes, time, start, endColumn, held, true)) >= 0)) {
          for (const int pitch : held) pieces.tiedPitches[start].push_back(pitch);
          pieces.tiedPastStruckNotes.insert(start);
          pieces.tiedInto[start] = time.At(into)->start;
        }
        tie(start);
        continue;
      }
      // To a later note of the same pitch, past the other voice's notes or
      // its rest alone (even where the arc ends at the other voice's note of
      // another pitch, playback holds the note into the one struck when it
      // ends; each note as long as playback makes it, where the column's
      // tuplet scales one voice only).
      std::vector<int> held;
      if (int into = TimedTieTarget(line, notes, time, start, endColumn, held);
          into >= 0 || (into = TimedTieTarget(line, notes, time, start, endColumn, held, true)) >= 0) {
        tie(start);
        for (const int pitch : held) pieces.tiedPitches[start].push_back(pitch);
        pieces.tiedInto[start] = time.At(into)->start;
        continue;
      }
      // Between different pitches (a hammer-on, a pull-off): a slur.
      if (toNext) {
        slur(start, next);
        continue;
      }
    }
    if (pastEnd) {
      runOnFrom(start);
      continue;
    }
    slur(start, std::max(start, lastAtOrBefore(endColumn)));
  }
  for (const auto& [pos, column] : notes) {
    if (!LeadsToNextNote(*column)) continue;
    if (const int next = firstAtOrAfter(1LL * pos + 1); next >= 0) {
      slur(pos, next);
    } else {
      runOnFrom(pos);
    }
  }
  // ABC closes the slur opened last: slurs that cross (one starts within
  // another, at its last note or before, and ends after it) cannot both be
  // written in one voice. From the first and longest on, a slur that crosses
  // one kept is left out, unless the two are of the two voices of bars
  // written in two and read back apart; the kept ones nest, the longer of
  // two that start together opened first.
  // (The slurs that run on past the line's end are kept: they close at its
  // last note, or in the next line. One crosses a slur that crosses it from
  // its own column, or from the first of the columns that read back as one
  // with it: one that starts on the other voice's note where a slur ends
  // crosses that slur.)
  std::vector<std::pair<int, int>> kept;
  for (const int start : runOnStarts) {
    const int end = g_abcLineFollows ? INT_MAX : lastNote;
    kept.emplace_back(start, end);
    if (joined(start) != start) kept.emplace_back(joined(start), end);
  }
  std::vector<std::pair<int, int>> ordered(spans.begin(), spans.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  const auto crossesInTime = [](std::pair<int, int> a, std::pair<int, int> b) {
    return (a.first < b.first && b.first <= a.second && a.second < b.second) ||
           (b.first < a.first && a.first <= b.second && b.second < a.second);
  };
  const SlurVoices voices(time);
  const auto cross = [&](std::pair<int, int> a, std::pair<int, int> b) {
    return crossesInTime(a, b) && !voices.ReadApart(a, b);
  };
  // The reader keeps at most four ties and slurs open at once: a "(" read
  // while four are open opens nothing, and its ")" then closes another; a
  // tie sign read so ties nothing. A slur whose "(" would be the fifth open
  // sign, or that would leave a tie inside it no room, is left out too.
  // (Counted by columns: the slurs open over a column, those the line
  // before left open from its first note on, and the ties into the note.
  // A bar written in two voices writes the lower voice's signs after the
  // upper voice's: which tie is still open there, the columns do not say,
  // and its ties are not counted.)
  std::vector<std::pair<int, int>> open;
  for (const int start : runOnStarts) open.emplace_back(start, INT_MAX);
  {
    std::vector<long long> ends = continuations;
    std::sort(ends.begin(), ends.end());
    const std::size_t carriedOpen = std::min(ends.size(), static_cast<std::size_t>(std::max(carried, 0)));
    for (std::size_t i = 0; i < carriedOpen; ++i)
      open.emplace_back(firstNote, std::max(firstNote, lastAtOrBefore(ends[i])));
    for (int i = static_cast<int>(carriedOpen); i < carried; ++i) open.emplace_back(firstNote, firstNote);
  }
  const auto openOver = [&open](int column) {
    return std::count_if(open.begin(), open.end(), [column](const auto& span) {
      return span.first <= column && column <= span.second;
    });
  };
  const auto tiesInto = [&](int column) {
    long long count = 0;
    for (const auto& [start, sign] : pieces.ties) {
      if (start < column && firstAtOrAfter(1LL * start + 1) == column && !twoVoiceColumns.contains(start) &&
          !twoVoiceColumns.contains(column))
        ++count;
    }
    return count;
  };
  // (A second slur over the same notes as one kept is left out where a tie
  // of such a bar opens inside it, before its last note: whether the tie
  // still has room, the columns do not say, and the first slur keeps the
  // notes slurred.)
  const auto roomFor = [&](int from, int to, bool again) {
    if (openOver(from) + tiesInto(from) >= kMostOpenArcs) return false;
    for (auto it = pieces.ties.lower_bound(from); it != pieces.ties.end() && it->first <= to; ++it) {
      if (twoVoiceColumns.contains(it->first) ? again && it->first < to
                                              : openOver(it->first) + 1 >= kMostOpenArcs)
        return false;
    }
    return true;
  };
  // The kept slurs that cross one another, one in each voice.
  std::set<std::pair<int, int>> apart;
  for (const auto& [from, to] : ordered) {
    const bool crosses = std::any_of(kept.begin(), kept.end(), [&, from = from, to = to](const auto& k) {
      return cross(k, {from, to});
    });
    const bool again = std::find(kept.begin(), kept.end(), std::pair{from, to}) != kept.end();
    if (crosses || !roomFor(from, to, again)) {
      if (!again) slurs.erase({from, to});
      continue;
    }
    for (const auto& k : kept) {
      if (crossesInTime(k, {from, to})) {
        apart.insert(k);
        apart.insert({from, to});
      }
    }
    kept.emplace_back(from, to);
    open.emplace_back(from, to);
    pieces.before.emplace(from, "(");
    pieces.after.emplace(to, ")");
    pieces.slurEnds.emplace(from, to);
  }
  // (Their ")" signs go with their own voices: the bar writer would close
  // a slur the lower voice opened first, as slurs of one voice nest.)
  // (Each ")" once: two slurs over the same notes write two.)
  for (const auto& slur : kept) {
    if (!apart.contains(slur)) continue;
    if (const std::optional<bool> below = voices.ClosesBelow(slur)) pieces.voicedSlurEnds.emplace(slur.second, *below);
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
    // With no line after it, each closes at the line's last note; one that
    // would span the same notes as another is the same slur, written once
    // (the reader makes one slur of "((A))"). One whose ")" would be read
    // while a slur written within it is open (that one closes in the lower
    // voice of the last bar, read after the upper voice's last note) is
    // left open instead: the reader closes that slur with the ")" read
    // first, and runs a slur still open at the end of the tune on past its
    // last note, as the line has it ("(d(E2G & c2f)").
    std::set<std::pair<int, int>> ownRunOns;
    for (const int start : runOnStarts) {
      ownRunOns.insert({start, lastNote});
      ownRunOns.insert({joined(start), lastNote});
    }
    const auto closesAnother = [&](int start, int end) {
      return std::any_of(kept.begin(), kept.end(), [&](const std::pair<int, int>& other) {
        return other.first >= start && !ownRunOns.contains(other) && voices.ClosesWhileOpen({start, end}, other);
      });
    };
    for (const int start : runOnStarts) {
      const std::optional<int> end = slurEnd(start, lastNote);
      if (end && slurs.insert({joined(start), std::max(joined(start), joined(*end))}).second) {
        if (closesAnother(start, *end)) continue;
        pieces.after.emplace(*end, ")");
        pieces.slurEnds.emplace(start, *end);
        continue;
      }
      for (auto [it, end] = pieces.before.equal_range(start); it != end; ++it) {
        if (it->second == "(") {
          pieces.before.erase(it);
          break;
        }
      }
    }
  }
}

}  // namespace abc_writer
