// The ABC writer's bars in two voices: whether a bar of one voice is
// written in two by its notes' lengths.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

namespace abc_writer {

std::set<int> StartsOf(const std::vector<const KChord*>& bar, const KLineTime& time, KColumnTime::Kind kind) {
  std::set<int> starts;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind == kind) starts.insert(timed.start);
  }
  return starts;
}

bool SplitReadsBackInOneVoice(const std::vector<const KChord*>& bar, const KLineTime& time) {
  int lowerClock = time.At(bar.front()->GetPos())->start;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    if (timed.kind != KColumnTime::Kind::kNotes) continue;
    const EntryMask lower = LengthPart(*column, kLower);
    if (lower.empty()) continue;
    if (!timed.wholesOnly || timed.start != lowerClock) return false;
    lowerClock = timed.start + PartStep(*column, lower, timed, -1);
  }
  return true;
}

const KChord* LastNotesOf(const std::vector<const KChord*>& bar, const KLineTime& time) {
  const KChord* lastNotes = nullptr;
  for (const KChord* column : bar) {
    if (time.At(column->GetPos())->kind == KColumnTime::Kind::kNotes) lastNotes = column;
  }
  return lastNotes;
}

bool OfStemsDownOnly(const std::vector<const KChord*>& bar) {
  bool down = false;
  for (const KChord* column : bar) {
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const int code = NoteOfHead(column->GetNote(i).code);
      if (code < 0 || code >= KChord::kWholeNote) continue;
      if (code % 2 == 0) return false;
      down = true;
    }
  }
  return down;
}

bool SplitsInTwo(const std::vector<const KChord*>& bar, const KLineTime& time, bool lastBar,
                 bool barLineAfter) {
  const std::set<int> onsets = StartsOf(bar, time, KColumnTime::Kind::kNotes);
  if (onsets.empty()) return false;
  const KChord* lastNotes = LastNotesOf(bar, time);
  // A longer note may sound on past the bar's end: in two voices it would
  // make the bar longer.
  int barEnd = 0;
  for (const KChord* column : bar) barEnd = std::max(barEnd, time.At(column->GetPos())->end);
  // (In a bar that reads back in one voice, every column follows the one
  // before.)
  const bool oneVoice = SplitReadsBackInOneVoice(bar, time);
  const std::set<int> restStarts = StartsOf(bar, time, KColumnTime::Kind::kRest);
  int lowerClock = time.At(bar.front()->GetPos())->start;
  // When the longest of the longer notes ends (in a further overlay).
  long long longerEnd = lowerClock;
  // The lower voice has taken longer notes so far.
  bool lowerNotes = false;
  for (const KChord* column : bar) {
    const KColumnTime& timed = *time.At(column->GetPos());
    // A rest alone, and whole notes or breves alone (they count in both
    // voices), read back in a bar of two voices as the voice's that is
    // behind: the upper one's while a longer note of the lower one still
    // sounds. After that, the lower voice catches up to a rest alone in
    // rests, and both voices take it; whole notes alone would go to the
    // lower voice, but for the bar's last notes, which nothing after them
    // waits for: the lower voice catches up to them too.
    const bool wholes =
        timed.kind == KColumnTime::Kind::kNotes && timed.wholesOnly && LengthPart(*column, kLower).empty();
    // (Where the lower voice's longer note ends as they start, the voices
    // are level there: read back, both take them, and the lower voice goes
    // on when they end.)
    if (!oneVoice && lowerClock == timed.start && wholes && column != lastNotes) {
      lowerClock = timed.start + timed.Step();
      continue;
    }
    // (So do whole notes alone after the lower voice's longer notes have
    // ended: it catches up to them in rests.)
    if (!oneVoice && lowerClock <= timed.start && wholes) {
      if (column != lastNotes && !lowerNotes) return false;
      bool ok = true;
      CatchUpRests(lowerClock, timed.start, onsets, restStarts, ok);
      if (!ok) return false;
      if (column != lastNotes) {
        lowerClock = timed.start + timed.Step();
        continue;
      }
    }
    if (!oneVoice && lowerClock <= timed.start && timed.kind == KColumnTime::Kind::kRest) {
      bool ok = true;
      CatchUpRests(lowerClock, timed.start, onsets, restStarts, ok);
      if (!ok) return false;
      lowerClock = timed.start + timed.Step();
    }
    if (timed.kind != KColumnTime::Kind::kNotes) continue;
    // (Whole notes of different lengths in one column split as other notes
    // do: read back, the two voices' wholes meet in one column again.)
    const EntryMask lower = LengthPart(*column, kLower);
    // A whole note beside shorter notes goes with the longer notes, to the
    // lower voice, where it reads back beside the upper voice's stems.
    const EntryMask upper = LengthPart(*column, kUpper);
    for (int i = 0; i < column->GetNoteCount() && !timed.wholesOnly; ++i) {
      if (KLineTime::InBothVoices(*column, i) && (upper.empty() || upper[static_cast<std::size_t>(i)]))
        return false;
    }
    if (lower.empty()) continue;
    // Kept to what reads back the same: a split column whose dots stand on
    // rows of its notes, as the reader places them, or on a row of its own
    // beside notes of the lower part alone (as the reader moves the dot of
    // a note beside another voice's note off that note: "d2 & e3" dots e on
    // the row above it). A dot on a row of its own lengthens the notes a
    // step away: beside a note of the upper part, it would lengthen that too.
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair dot = column->GetNote(i);
      if (DotEighths(dot.code) == 0) continue;
      bool onNote = false;
      bool besideLower = false;
      bool besideUpper = false;
      for (int k = 0; k < column->GetNoteCount(); ++k) {
        const NotePair note = column->GetNote(k);
        // (A dot on a rest's row is the rest's, which is left out beside
        // the notes.)
        if (RestTicks(note.code) > 0 && note.position == dot.position) onNote = true;
        if (!IsNoteEntry(note.code)) continue;
        onNote = onNote || note.position == dot.position;
        if (std::abs(note.position - dot.position) != 1) continue;
        (lower[static_cast<std::size_t>(k)] ? besideLower : besideUpper) = true;
      }
      if (!onNote && (!besideLower || besideUpper)) return false;
    }
    // Read back, each dotted note of the lower part has its dot where the
    // column has it (on its row or a row away), which would lengthen a note
    // of the upper part a step away from the dot (unless the dotted note's
    // own value is the longer).
    for (int j = 0; j < column->GetNoteCount(); ++j) {
      const NotePair low = column->GetNote(j);
      if (!lower[static_cast<std::size_t>(j)] || !IsNoteEntry(low.code)) continue;
      std::vector<int> dots;
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        const NotePair dot = column->GetNote(i);
        if (DotEighths(dot.code) > 0 && std::abs(dot.position - low.position) <= 1)
          dots.push_back(dot.position);
      }
      for (int k = 0; k < column->GetNoteCount() && !dots.empty(); ++k) {
        const NotePair high = column->GetNote(k);
        const bool besideDot = std::any_of(dots.begin(), dots.end(),
                                           [&](int row) { return std::abs(high.position - row) <= 1; });
        if (!lower[static_cast<std::size_t>(k)] && IsNoteEntry(high.code) && besideDot &&
            std::abs(high.position - low.position) <= 1 &&
            SoundingTicks(low.code) <= SoundingTicks(high.code))
          return false;
      }
    }
    if (timed.start < lowerClock) return false;
    // (Rests of the tuplet's time that start with the bar's columns bring
    // it up to notes under a tuplet too.)
    if (timed.start > lowerClock && GapRests(lowerClock, timed.start, onsets).empty() &&
        GapRests(lowerClock, timed.start, onsets, timed.tupletNum, timed.tupletDen).empty()) {
      bool ok = true;
      CatchUpRests(lowerClock, timed.start, onsets, restStarts, ok);
      if (!ok) return false;
    }
    lowerClock = timed.start + PartStep(*column, lower, timed, -1);
    lowerNotes = true;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      if (lower[static_cast<std::size_t>(i)] && IsNoteEntry(column->GetNote(i).code))
        longerEnd = std::max(
            longerEnd, timed.start + 1LL * column->GetNoteLength(i) * timed.tupletNum / timed.tupletDen);
    }
  }
  return std::max<long long>(lowerClock, longerEnd) <= barEnd || (lastBar && (oneVoice || !barLineAfter));
}

}  // namespace abc_writer
