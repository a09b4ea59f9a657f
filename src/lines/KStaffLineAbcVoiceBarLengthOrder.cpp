// The ABC writer's bars in two voices: the order of the lower voice's chord
// and the further overlays that a column's notes of different lengths go
// out in, so that the reader, which joins those overlays to the lower
// voice again, gives the column back in the order it was written. (Methods
// of TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/KChord.h"
#include "model/KLineTime.h"

namespace abc_writer {

namespace {

// The length of the notes the mask takes (all of one length), 0 where it
// takes none.
int NotesLength(const KChord& column, const EntryMask& mask) {
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < mask.size(); ++i) {
    if (mask[static_cast<std::size_t>(i)] && IsNoteEntry(column.GetNote(i).code))
      return column.GetNoteLength(i);
  }
  return 0;
}

// The rows of the notes the mask takes.
std::vector<int> NoteRows(const KChord& column, const EntryMask& mask) {
  std::vector<int> rows;
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < mask.size(); ++i) {
    if (mask[static_cast<std::size_t>(i)] && IsNoteEntry(column.GetNote(i).code))
      rows.push_back(column.GetNote(i).position);
  }
  return rows;
}

bool HoldsWholeOrBreve(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (code == KChord::kWholeNote || code == KChord::kBreve) return true;
  }
  return false;
}

// A head of the upper voice: its row, the ticks of its value, its length.
struct UpperHead {
  int row;
  int value;
  int length;
};

// A note drawn with its stem up (the upper voice's).
bool StemUp(int code) { return IsNoteEntry(code) && code >= 0 && code < KChord::kWholeNote && code % 2 == 0; }

// Whether the mask takes a note on a row where the upper voice has a head of
// the same value starting with it but of another length (one of the two
// dotted), in this column or in one before it that starts at the same time.
// (`upperPart`: the column's notes the upper voice takes.)
bool DottedUnisonOfUpper(const std::vector<const KChord*>& columns, const KLineTime& time, const KChord& column,
                         const EntryMask& upperPart, const EntryMask& mask) {
  const KColumnTime* timed = time.At(column.GetPos());
  if (timed == nullptr) return false;
  std::vector<UpperHead> upper;
  for (const KChord* other : columns) {
    const KColumnTime* at = time.At(other->GetPos());
    if (at == nullptr || at->start != timed->start || at->kind != KColumnTime::Kind::kNotes ||
        other->GetPos() > column.GetPos())
      continue;
    for (int k = 0; k < other->GetNoteCount(); ++k) {
      const int code = other->GetNote(k).code;
      const bool own = other == &column && static_cast<std::size_t>(k) < upperPart.size() &&
                       upperPart[static_cast<std::size_t>(k)];
      if (own || (other != &column && StemUp(code)))
        upper.push_back({other->GetNote(k).position, NoteCodeTicks(code), other->GetNoteLength(k)});
    }
  }
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < mask.size(); ++i) {
    if (!mask[static_cast<std::size_t>(i)] || !IsNoteEntry(column.GetNote(i).code)) continue;
    const NotePair note = column.GetNote(i);
    const int length = column.GetNoteLength(i);
    if (std::any_of(upper.begin(), upper.end(), [&](const UpperHead& head) {
          return head.row == note.position && head.value == NoteCodeTicks(note.code) && head.length != length;
        }))
      return true;
  }
  return false;
}

}  // namespace

// A column of the bar that starts after `start` holds notes drawn with
// stems down, or whole notes or breves: notes the lower voice may take.
bool TwoVoiceBarWriter::LowerNotesLater(int start) const {
  return std::any_of(columns.begin(), columns.end(), [&](const KChord* later) {
    const KColumnTime* at = time.At(later->GetPos());
    if (at == nullptr || at->start <= start || at->kind != KColumnTime::Kind::kNotes) return false;
    for (int i = 0; i < later->GetNoteCount(); ++i) {
      const int code = later->GetNote(i).code;
      if (IsNoteEntry(code) && (code < 0 || code >= KChord::kWholeNote || code % 2 != 0)) return true;
    }
    return false;
  });
}

// The reader joins a further overlay's notes to the upper voice, not the
// lower one, where they fall between the two voices' notes of the column
// (longer than the upper voice's, shorter than the lower voice's) while the
// lower voice has notes later in the bar, beside no whole note or breve and
// on no row of the other voices' notes: "cBA2 & G6e & B2". Written where
// they stand (the upper voice's longer notes after the lower voice's), such
// overlays read back as they were; `firstOfUpper`: the first of `longer`
// that the upper voice's notes went to.
bool TwoVoiceBarWriter::UpperNotesReadBackAbove(const KChord& column, const KColumnTime& timed,
                                                std::size_t firstOfUpper) const {
  const int lowerLength = NotesLength(column, parts[kLower]);
  if (lowerLength == 0 || HoldsWholeOrBreve(column) || !LowerNotesLater(timed.start)) return false;
  std::vector<int> otherRows = NoteRows(column, parts[kUpper]);
  for (const int row : NoteRows(column, parts[kLower])) otherRows.push_back(row);
  for (std::size_t k = firstOfUpper; k < longer.size(); ++k) {
    if (NotesLength(column, longer[k]) >= lowerLength) continue;
    const std::vector<int> rows = NoteRows(column, longer[k]);
    const bool sharesRow = std::any_of(rows.begin(), rows.end(), [&](int row) {
      return std::find(otherRows.begin(), otherRows.end(), row) != otherRows.end();
    });
    if (!sharesRow) return true;
  }
  return false;
}

// Read back, a column's further overlays are drawn with stems down beside
// the lower voice's notes, whose chord then keeps the shortest of them all
// and writes the longer ones after it, shortest first: "[cB]3 & c6" writes
// B2 above, c3 below and c6 as the overlay (c6 below and c3 after it would
// read back as c3 below and c6 after it). So the lower voice's chord and the
// overlays (`longer`) go out ordered by their notes' length. (Only where
// the lower voice has notes in the column: where it has none, the overlays
// follow on from the voices' notes before them, and keep their order.)
void TwoVoiceBarWriter::OrderLowerChordsByLength(const KChord& column) {
  if (!HoldsNotes(column, parts[kLower])) return;
  std::vector<EntryMask> chords;
  chords.push_back(std::move(parts[kLower]));
  for (EntryMask& overlay : longer) chords.push_back(std::move(overlay));
  std::stable_sort(chords.begin(), chords.end(), [&](const EntryMask& a, const EntryMask& b) {
    return NotesLength(column, a) < NotesLength(column, b);
  });
  // Overlays of one length (the upper voice's longer notes and the lower
  // voice's) read back as one chord of the lower voice: they go out as
  // that chord ("G4 & [G,3B,3] & [G,6B,6]", not "... & G,6 & B,6"). (Not
  // notes on one row, which would stand twice in the chord.)
  for (std::size_t k = 1; k + 1 < chords.size();) {
    const int length = NotesLength(column, chords[k]);
    const std::vector<int> rows = NoteRows(column, chords[k]);
    const std::vector<int> nextRows = NoteRows(column, chords[k + 1]);
    const bool sharesRow = std::any_of(rows.begin(), rows.end(), [&](int row) {
      return std::find(nextRows.begin(), nextRows.end(), row) != nextRows.end();
    });
    if (length == 0 || length != NotesLength(column, chords[k + 1]) || sharesRow) {
      ++k;
      continue;
    }
    for (std::size_t i = 0; i < chords[k].size() && i < chords[k + 1].size(); ++i)
      chords[k][i] = chords[k][i] || chords[k + 1][i];
    chords.erase(chords.begin() + static_cast<std::ptrdiff_t>(k + 1));
  }
  longer.clear();
  parts[kLower] = std::move(chords.front());
  longer.assign(std::make_move_iterator(chords.begin() + 1), std::make_move_iterator(chords.end()));
}

// A chord of the lower voice's notes with a unison of the upper voice's note
// that starts with it, of the same value, where only one of the two has a
// dot, is the lower voice's chord whatever its length, the shorter ones
// going out as overlays: read back, the two voices then stand in columns of
// their own (one dot on the row would lengthen both heads) and the overlays
// join the lower voice's column. As an overlay, it would join the column
// the two voices share, and its dot there would lengthen the upper voice's
// head too ("C>bb & bbb>b & baC").
void TwoVoiceBarWriter::LowerTakesDottedUnison(const KChord& column) {
  if (!HoldsNotes(column, parts[kLower]) || DottedUnisonOfUpper(columns, time, column, parts[kUpper], parts[kLower]))
    return;
  const auto dotted = std::find_if(longer.begin(), longer.end(), [&](const EntryMask& chord) {
    return DottedUnisonOfUpper(columns, time, column, parts[kUpper], chord);
  });
  if (dotted == longer.end()) return;
  std::swap(parts[kLower], *dotted);
  // The overlays keep their order, the shortest first.
  std::stable_sort(longer.begin(), longer.end(), [&](const EntryMask& a, const EntryMask& b) {
    return NotesLength(column, a) < NotesLength(column, b);
  });
}

}  // namespace abc_writer
