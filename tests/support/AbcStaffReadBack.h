// Reading staff lines from ABC and saying what they play, for the checks that
// the ABC writer's text always reads back as the same music (the table tests
// and the abc_write fuzz target share them).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "translate/AbcReader.h"
#include "translate/AbcReaderState.h"

namespace stavlin_test {

// The staff lines the reader makes of the text, read line by line.
inline std::vector<std::unique_ptr<KStaffLine>> ReadAbcStaves(std::string_view text) {
  std::vector<std::unique_ptr<KStaffLine>> staves;
  auto keep = [&staves](std::unique_ptr<KLineObj> line) {
    if (auto* staff = dynamic_cast<KStaffLine*>(line.get())) {
      line.release();
      staves.emplace_back(staff);
    }
  };
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!row.empty()) keep(ReadAbcLine(CString(row.data(), static_cast<int>(row.size())), 1));
  }
  if (std::unique_ptr<KStaffLine> open = TakeContinuedAbcLine()) keep(std::move(open));
  return staves;
}

// Calls visit(column, chord, index, note) for each note a staff line sounds,
// column after column in the line's time: notes of the common values, and
// breves where asked; rests, bars and signs are left out.
template <typename Visit>
void ForEachSoundedNote(const KStaffLine& staff, bool withBreves, Visit&& visit) {
  const KLineTime time(staff);
  for (const KColumnTime& column : time.Columns()) {
    if (column.chord == nullptr || column.kind != KColumnTime::Kind::kNotes) continue;
    const KChord& chord = *column.chord;
    for (int i = 0; i < chord.GetNoteCount(); ++i) {
      const NotePair note = chord.GetNote(i);
      const bool common = note.code >= 0 && note.code <= KChord::kWholeNote;
      if (!common && !(withBreves && note.code == KChord::kBreve)) continue;
      visit(column, chord, i, note);
    }
  }
}

// The pitches a line's notes sound (KStaffLine::GetPitchAtRow), asked for
// column after column along the line. A note takes the accidental written
// last on its row earlier in the bar (the first on the row of its own
// column), which GetPitchAtRow searches for backwards from the line's end
// for every note: a long line would cost its length for each of its notes.
// Where the line's objects are in column order (as the reader makes them),
// the accidentals are kept row by row while walking along with the columns
// instead.
class NotePitchesAlong {
 public:
  explicit NotePitchesAlong(const KStaffLine& line)
      : m_line(line), m_objects(*line.GetObjList()), m_ahead(m_objects.GetHeadPosition()) {
    for (POSITION node = m_objects.GetHeadPosition(), previous = nullptr; node != nullptr && m_ordered;) {
      m_ordered = previous == nullptr || PosOf(previous) <= PosOf(node);
      previous = node;
      m_objects.GetNext(node);
    }
  }
  // The columns are asked for in the order of the line's columns.
  int At(int row, int column) {
    if (!m_ordered) return m_line.GetPitchAtRow(row, column);
    while (m_ahead != nullptr && PosOf(m_ahead) <= column) Take(AsChord(m_objects.GetNext(m_ahead)));
    const auto written = m_bar.find(row);
    return m_line.PitchAtRowWithBar(row, column, column >= 0 && written != m_bar.end() ? written->second : 0);
  }

 private:
  int PosOf(POSITION node) const { return static_cast<const KPosObj*>(m_objects.GetAt(node))->GetPos(); }
  // A bar column ends the bar's accidentals; a column's own accidentals
  // stand for the rest of the bar, the first on each row.
  void Take(const KChord* column) {
    if (column == nullptr) return;
    if (column->IsBarColumn()) {
      m_bar.clear();
      return;
    }
    std::map<int, int> own;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair entry = column->GetNote(i);
      if (const int accidental = KStaffLine::BarAccidentalOfCode(entry.code); accidental != 0)
        own.emplace(entry.position, accidental);
    }
    for (const auto& [row, accidental] : own) m_bar[row] = accidental;
  }

  const KStaffLine& m_line;
  const CObList& m_objects;
  bool m_ordered = true;
  POSITION m_ahead = nullptr;
  std::map<int, int> m_bar;  // row: the accidental written on it in the bar so far
};

// What a line plays, in the line's own time: at each time a note, a grace
// note or a bar starts, "start:" and what starts there, each note as
// "pitch/ticks" ("g" before a grace note), a bar as "|"; then when the line
// ends (or its last note does, if later) and the number of ties that hold a
// note, two ties that hold the same notes counted once (two arcs drawn over
// the same notes are heard as one tie). A note sounds its column's step, or
// with eachNoteLength its own length as the line's time and playback give
// it (KColumnTime::NoteTicks: a tuplet of one voice scales only that
// voice's notes).
//
// Rests are heard only as the time they leave: the notes' starts and the
// line's end say it. Which column a note or rest is drawn in is no part of
// the sound either: ABC's voice overlay puts the notes and rests of both
// voices that start together in one column, where the staff may have held
// them in two (a rest alone that is the other voice's).
//
// overlapping (when given) counts the ties among them that hold a note into
// one of its pitch that is struck while it still sounds (in the other voice
// of the bar): ABC ties a note only to the next note of its own voice, so
// such a tie has no ABC form.
//
// cutPastBar: a bar of one voice, closed by a bar line, where a note of a
// column sounds on past the bar's end is heard as ABC can write it: every
// note of its columns as long as its column's step (ABC's voice overlay
// would make the bar longer, and a chord gives all its notes one length).
// The line's last bar line is no different from one that music follows:
// the overfull bar is the staff's own, and no ABC form keeps both the
// note's length and the bar line's place. The writer may write any such bar
// so or not: cutBars says which of them are cut (bit k: the k-th such bar
// of the line, the 64th and later all by bit 63), and qualifying (when
// given) counts them.
inline std::string PlayedOnStaff(KStaffLine& line, bool eachNoteLength = false, int* overlapping = nullptr,
                                 bool cutPastBar = false, std::uint64_t cutBars = ~0ULL,
                                 int* qualifying = nullptr) {
  // A note of a note value (the grace note's too), or a breve.
  const auto sounds = [](int code) {
    return code <= 13 || (code >= 108 && code <= 111) || code == KChord::kBreve;
  };
  const KLineTime time(line);
  // The columns whose notes are heard cut to their column's step.
  std::vector<bool> cut(time.Columns().size(), false);
  int qualifyingBars = 0;
  for (std::size_t first = 0; cutPastBar && first < time.Columns().size();) {
    std::size_t stop = first;
    while (stop < time.Columns().size() && time.Columns()[stop].kind != KColumnTime::Kind::kBar) ++stop;
    bool past = false;
    bool twoVoices = false;
    long long barEnd = 0;
    for (std::size_t k = first; k < stop; ++k) {
      const KColumnTime& column = time.Columns()[k];
      twoVoices = twoVoices || column.twoVoices;
      if (column.kind == KColumnTime::Kind::kNotes || column.kind == KColumnTime::Kind::kRest)
        barEnd = std::max(barEnd, 1LL * column.start + column.Step());
    }
    for (std::size_t k = first; k < stop; ++k) {
      const KColumnTime& column = time.Columns()[k];
      if (column.kind != KColumnTime::Kind::kNotes) continue;
      for (int i = 0; i < column.chord->GetNoteCount(); ++i) {
        if (sounds(column.chord->GetNote(i).code) && column.chord->GetNote(i).code != 13 &&
            column.start + 1LL * column.chord->GetNoteLength(i) * column.tupletNum / column.tupletDen > barEnd)
          past = true;
      }
    }
    const bool closed = stop < time.Columns().size();
    if (past && !twoVoices && closed) {
      const int bar = qualifyingBars++;
      if ((cutBars >> std::min(bar, 63) & 1) != 0) std::fill(cut.begin() + first, cut.begin() + stop, true);
    }
    first = stop + 1;
  }
  if (qualifying != nullptr) *qualifying = qualifyingBars;
  const auto isCut = [&time, &cut](const KColumnTime& column) {
    return cut[static_cast<std::size_t>(&column - time.Columns().data())];
  };
  std::map<int, std::vector<std::string>> starting;
  NotePitchesAlong startingPitches(line);
  for (const KColumnTime& column : time.Columns()) {
    using Kind = KColumnTime::Kind;
    if (column.kind == Kind::kBar) starting[column.start].push_back("|");
    if (column.kind != Kind::kNotes && column.kind != Kind::kGrace) continue;
    std::vector<std::pair<int, int>> pitches;
    for (int i = 0; i < column.chord->GetNoteCount(); ++i) {
      const NotePair note = column.chord->GetNote(i);
      if (column.kind == Kind::kNotes && KLineTime::IsGraceCode(note.code)) {
        // A grace note in the column of the note it leads to sounds before
        // it, as a grace column there would.
        if (column.ownGrace > 0)
          starting[column.ownGraceAt].push_back("g" + std::to_string(startingPitches.At(note.position, column.pos)) +
                                                "/" + std::to_string(column.ownGrace));
      } else if (sounds(note.code)) {
        pitches.emplace_back(startingPitches.At(note.position, column.pos), column.NoteTicks(*column.chord, i));
      }
    }
    // Each note as long as the line's time makes it (a tuplet of one voice
    // scales only that voice's notes), where the column's notes are heard
    // apart.
    const bool apart = eachNoteLength && !isCut(column) && column.kind == Kind::kNotes;
    const int ticks = column.kind == Kind::kGrace ? column.graceLength : column.Step();
    for (const auto& [pitch, length] : pitches) {
      starting[column.start].push_back((column.kind == Kind::kGrace ? "g" : "") + std::to_string(pitch) +
                                       "/" + std::to_string(apart ? length : ticks));
    }
  }
  // The line ends when its time does, or later when a note sounds on past
  // it. (Without eachNoteLength, where every note sounds its column's step,
  // when the last column's step ends.)
  long long end = eachNoteLength ? time.End() : 0;
  for (const KColumnTime& column : time.Columns()) {
    if (!eachNoteLength) end = std::max(end, 1LL * column.start + column.Step());
    if (column.kind != KColumnTime::Kind::kNotes || !eachNoteLength) continue;
    if (isCut(column)) {
      end = std::max(end, 1LL * column.start + column.Step());
      continue;
    }
    for (int i = 0; i < column.chord->GetNoteCount(); ++i) {
      if (sounds(column.chord->GetNote(i).code) && column.chord->GetNote(i).code != 13)
        end = std::max(end, column.start + 1LL * column.NoteTicks(*column.chord, i));
    }
  }
  std::string out;
  for (auto& [start, what] : starting) {
    std::sort(what.begin(), what.end());
    out += std::to_string(start) + ":";
    for (std::size_t i = 0; i < what.size(); ++i) out += (i > 0 ? "+" : "") + what[i];
    out += " ";
  }
  // The ties that hold a note, as playback joins them: those whose arc ends
  // at the next note column, to a note of the same pitch there that starts
  // by the time the tied note ends (over a rest playback strikes the note
  // again), or on past the line's last note (a tie between different
  // pitches holds nothing). A tie is known by the notes it holds: each by
  // its pitch, when it starts and when the note it is held into starts.
  struct Struck {
    int pos;
    int start;
    std::vector<std::pair<int, int>> notes;  // pitch, when it ends
  };
  std::vector<Struck> notes;
  NotePitchesAlong struckPitches(line);
  for (const KColumnTime& column : time.Columns()) {
    if (column.kind != KColumnTime::Kind::kNotes) continue;
    Struck struck{column.pos, column.start, {}};
    for (int i = 0; i < column.chord->GetNoteCount(); ++i) {
      const NotePair note = column.chord->GetNote(i);
      if (sounds(note.code) && note.code != 13) {
        const long long ticks = isCut(column) ? column.Step() : column.NoteTicks(*column.chord, i);
        struck.notes.emplace_back(struckPitches.At(note.position, column.pos),
                                  static_cast<int>(std::min<long long>(column.start + ticks, INT_MAX)));
      }
    }
    notes.push_back(std::move(struck));
  }
  auto atOrAfter = [&notes](long long pos) {
    return std::find_if(notes.begin(), notes.end(), [pos](const Struck& n) { return n.pos >= pos; });
  };
  int ties = 0;
  std::set<std::vector<std::tuple<int, int, int>>> heard;
  // The notes (pitch, when struck) that a tie counted so far holds a note
  // into when it ends.
  std::set<std::pair<int, int>> heldInto;
  CObList* attachments = line.GetAttachments();
  for (POSITION node = attachments->GetHeadPosition(); node != nullptr;) {
    const auto* a = dynamic_cast<const KExtendedObj*>(attachments->GetNext(node));
    if (a == nullptr || a->GetKind() != KExtendedObj::kTie) continue;
    // Its note stands at its column (or the next, as playback finds it): a
    // tie from a column of no notes (a bar) holds nothing, nor one whose arc
    // ends at its note (playback takes it for the end of one from the line
    // before).
    const KColumnTime* first = time.At(a->GetPos());
    if (first == nullptr) first = time.At(a->GetPos() + 1);
    if (first == nullptr || first->kind != KColumnTime::Kind::kNotes) continue;
    const long long right = 18LL * a->GetPos() + a->GetOffset().x + a->GetSize().cx;
    if (right < 0 || right / 18 <= first->pos) continue;
    const auto start = atOrAfter(first->pos);
    if (start == notes.end() || start->pos != first->pos) continue;
    const auto next = atOrAfter(static_cast<long long>(start->pos) + 1);
    if (next == notes.end()) {
      // Held on past the line's last note: its column, whatever the pitches.
      if (heard.insert({{INT_MIN, start->start, INT_MIN}}).second) ++ties;
      continue;
    }
    // The note of its pitch that starts when the tied note ends (past the
    // other voice's notes), its arc reaching no further than that note; else
    // the next note column's, when the arc ends there and that note starts
    // before the tied one has ended.
    const long long arcEnd = right / 18;
    // How a tied note holds: 0 not at all, 1 into a note struck when it
    // ends, 2 into one struck while it still sounds; and when the note it
    // is held into starts.
    const auto holds = [&](const std::pair<int, int>& tied) -> std::pair<int, int> {
      const auto samePitch = [&](const Struck& at) {
        return std::any_of(at.notes.begin(), at.notes.end(), [&](const auto& n) { return n.first == tied.first; });
      };
      for (auto later = next; later != notes.end(); ++later) {
        if (later->start == tied.second && arcEnd <= later->pos + 1LL && samePitch(*later)) return {1, later->start};
      }
      if (arcEnd > next->pos + 1LL || tied.second < next->start || !samePitch(*next)) return {0, 0};
      return {tied.second == next->start ? 1 : 2, next->start};
    };
    bool whenItEnds = false;
    bool whileItSounds = false;
    // Whether each note it holds into when it ends is one a tie before it
    // holds another note into.
    bool intoHeldOnly = true;
    std::vector<std::tuple<int, int, int>> held;
    std::vector<std::pair<int, int>> into;
    for (const auto& tied : start->notes) {
      const auto [how, at] = holds(tied);
      whenItEnds = whenItEnds || how == 1;
      whileItSounds = whileItSounds || how == 2;
      if (how == 1) {
        intoHeldOnly = intoHeldOnly && heldInto.contains({tied.first, at});
        into.emplace_back(tied.first, at);
      }
      if (how != 0) held.emplace_back(tied.first, start->start, at);
    }
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    // A tie that holds what one before it holds is heard as that one.
    if (held.empty() || !heard.insert(std::move(held)).second) continue;
    ++ties;
    if (!whenItEnds && whileItSounds && overlapping != nullptr) ++*overlapping;
    // Two notes of one pitch (one of each voice) that end together, each
    // tied into the note struck then: that note is held either way, so the
    // second tie is heard as none, and ABC, which ties a note only to the
    // next note of its own voice, has no form for both.
    if (whenItEnds && intoHeldOnly && overlapping != nullptr) ++*overlapping;
    heldInto.insert(into.begin(), into.end());
  }
  return out + "end " + std::to_string(end) + " ties " + std::to_string(ties);
}

// The text without the header lines (meter, unit length, tempo) that a line
// read on its own starts with.
inline std::string AbcMusicOnly(std::string text) {
  while (text.size() > 2 && text[1] == ':' && std::string_view("MLQ").find(text[0]) != std::string_view::npos)
    text.erase(0, text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1);
  return text;
}

}  // namespace stavlin_test
