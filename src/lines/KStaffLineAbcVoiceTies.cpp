// The ABC writer's bars in two voices: the voice a tie is written in, and
// the notes it holds on into.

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

// For the part's note entries, true when a note column later by position starts exactly at `when`
// and strikes one of their pitches again. `part` is read at every entry index, so it must be at
// least as long as the column's entries. Each pitch is looked up from its row at its own column's
// position.
bool StruckAgainAt(const KStaffLine& line, const KChord& column, const EntryMask& part, const KLineTime& time,
                   int when) {
  std::vector<int> pitches;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (part[static_cast<std::size_t>(i)] && IsNoteEntry(note.code))
      pitches.push_back(line.GetPitchAtRow(note.position, column.GetPos()));
  }
  // Earlier columns, columns starting at any other time, and rest or other kinds of column never
  // count, so the same pitch struck at another moment gives false.
  for (const KColumnTime& later : time.Columns()) {
    if (later.pos <= column.GetPos() || later.start != when || later.kind != KColumnTime::Kind::kNotes) continue;
    for (int i = 0; i < later.chord->GetNoteCount(); ++i) {
      const NotePair note = later.chord->GetNote(i);
      if (IsNoteEntry(note.code) && std::find(pitches.begin(), pitches.end(),
                                              line.GetPitchAtRow(note.position, later.pos)) != pitches.end())
        return true;
    }
  }
  return false;
}

// Compares every part note's pitch with every note entry of `later`, with no check of time. It is
// true on the first shared pitch and false if the part holds no notes.
bool SoundsAPitchOf(const KStaffLine& line, const KChord& column, const EntryMask& part, const KChord& later) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (!part[static_cast<std::size_t>(i)] || !IsNoteEntry(note.code)) continue;
    const int pitch = line.GetPitchAtRow(note.position, column.GetPos());
    for (int j = 0; j < later.GetNoteCount(); ++j) {
      const NotePair there = later.GetNote(j);
      if (IsNoteEntry(there.code) && line.GetPitchAtRow(there.position, later.GetPos()) == pitch) return true;
    }
  }
  return false;
}

// A null `part` takes every entry. Entries past the end of a shorter mask are left out, so an
// empty mask gives false, and an empty pitch set always gives false.
bool HoldsAPitchOf(const KStaffLine& line, const KChord& column, const EntryMask* part, const std::set<int>& pitches) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    const auto k = static_cast<std::size_t>(i);
    if ((part == nullptr || (k < part->size() && (*part)[k])) && IsNoteEntry(note.code) &&
        pitches.contains(line.GetPitchAtRow(note.position, column.GetPos())))
      return true;
  }
  return false;
}

// Looks only at other note columns that start together with the one at `pos`. Untimed columns and
// the column itself are passed over, and an empty upper mask cannot match.
bool UpperVoiceHoldsAPitchBeside(const KStaffLine& line, const std::vector<const KChord*>& columns,
                                 const KLineTime& time, int pos, int start, const std::set<int>& pitches) {
  return std::any_of(columns.begin(), columns.end(), [&](const KChord* other) {
    const KColumnTime* at = time.At(other->GetPos());
    if (other->GetPos() == pos || at == nullptr || at->start != start || at->kind != KColumnTime::Kind::kNotes)
      return false;
    const EntryMask upper = VoicePart(*other, *at, kUpper);
    return !upper.empty() && HoldsAPitchOf(line, *other, &upper, pitches);
  });
}

bool HoldsATiedPitch(const KStaffLine& line, const KChord& column, const EntryMask& part, const Pieces& pieces) {
  // Pitches recorded under this column's position. With no entry there, or with an empty part, the
  // answer is false before the mask is read.
  const auto tied = pieces.tiedPitches.find(column.GetPos());
  if (tied == pieces.tiedPitches.end() || part.empty()) return false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const NotePair note = column.GetNote(i);
    if (part[static_cast<std::size_t>(i)] && IsNoteEntry(note.code) &&
        std::find(tied->second.begin(), tied->second.end(), line.GetPitchAtRow(note.position, column.GetPos())) !=
            tied->second.end())
      return true;
  }
  return false;
}

// An ABC annotation placed above the note, written in quotes with a leading caret. Other quoted
// text does not match.
bool IsTextSign(const std::string& sign) { return sign.starts_with("\"^"); }

// Exactly two characters, '[' and a digit 1 to 9, as in "[2". Neither "[10" nor a bare "[" is an
// ending.
bool IsEndingSign(const std::string& sign) { return sign.size() == 2 && sign[0] == '[' && sign[1] >= '1' && sign[1] <= '9'; }

// Only note columns starting strictly after the column at `pos` and strictly before `until` count,
// and only if their part for `voice` holds notes. An untimed `pos` gives false.
bool NotesOfVoiceStartBefore(const std::vector<const KChord*>& columns, const KLineTime& time, int pos,
                             long long until, int voice) {
  const KColumnTime* from = time.At(pos);
  if (from == nullptr) return false;
  return std::any_of(columns.begin(), columns.end(), [&](const KChord* later) {
    const KColumnTime* at = time.At(later->GetPos());
    return at != nullptr && at->kind == KColumnTime::Kind::kNotes && at->start > from->start && at->start < until &&
           HoldsNotes(*later, VoicePart(*later, *at, voice));
  });
}

// Both maps are keyed by position, so any sign on either side of the column returns true.
bool SignsAt(const Pieces& pieces, int pos) { return pieces.before.count(pos) != 0 || pieces.after.count(pos) != 0; }

// A '(' followed by a digit, as in "(3". A lone '(' is a slur and does not match.
bool IsTupletSign(const std::string& sign) { return sign.size() >= 2 && sign[0] == '(' && sign[1] >= '1' && sign[1] <= '9'; }

// Counts `sign` outside double-quoted text; when counting '(', one followed by a digit opens a
// tuplet and is skipped. Example: in `"(a"((3` the first '(' is inside quotes, the next is counted
// and the last opens a tuplet, giving 1.
int SlurSigns(const std::string& signs, char sign) {
  int count = 0;
  bool inString = false;
  for (std::size_t i = 0; i < signs.size(); ++i) {
    // The quote toggles the state before the test, so a quote itself is never counted when another
    // sign is asked for.
    if (signs[i] == '"') inString = !inString;
    if (inString || signs[i] != sign) continue;
    if (sign == '(' && i + 1 < signs.size() && signs[i + 1] >= '1' && signs[i + 1] <= '9') continue;
    ++count;
  }
  return count;
}

// Returns a mask of `next`'s entries that the tied `pitches` are held into, or an empty mask when
// the overlay would not read back the same. `alone` lets a column holding nothing but the held
// pitches qualify.
EntryMask HeldIntoAnOverlay(const KStaffLine& line, const KChord& next, const std::set<int>& pitches,
                            const Pieces& pieces, bool alone) {
  const int pos = next.GetPos();
  // (An ending's sign goes before the notes in the overlay: read back, it
  // starts at their column all the same.)
  const auto [signsFrom, signsTo] = pieces.before.equal_range(pos);
  // The overlay is refused by any of these: more than one tie at the column, a sign before it
  // other than an ending, any sign after it, or pitches tied into it from elsewhere.
  if (pieces.ties.count(pos) > 1 ||
      !std::all_of(signsFrom, signsTo, [](const auto& sign) { return IsEndingSign(sign.second); }) ||
      pieces.after.count(pos) != 0 || pieces.tiedPitches.contains(pos))
    return {};
  std::set<int> rows;
  std::set<int> found;
  bool others = false;
  for (int i = 0; i < next.GetNoteCount(); ++i) {
    const NotePair note = next.GetNote(i);
    // A decoration entry refuses the overlay outright, even on an unrelated row.
    if (DecorationText(note.code) != nullptr) return {};
    if (!IsNoteEntry(note.code)) continue;
    const int pitch = line.GetPitchAtRow(note.position, pos);
    if (pitches.contains(pitch)) {
      rows.insert(note.position);
      found.insert(pitch);
    } else {
      others = true;
    }
  }
  // Every held pitch must be struck here: with pitches {p, q} and only p found, `found` differs
  // and the mask is empty. Without other notes, the column is taken only when `alone` allows it.
  if (found != pitches || (!others && !alone)) return {};
  // (A unison, two notes on a tied row, gives the overlay its longest
  // note, the others staying with the voices: the tie holds its pitch
  // into the column either way, and the longest is the note a further
  // overlay takes of such a chord. Not where the row holds a dot, an
  // accidental or a rest, which may be either note's.)
  std::map<int, int> heldOnRow;  // row: the index of the note taken
  std::set<int> unisonRows;
  for (int i = 0; i < next.GetNoteCount(); ++i) {
    const NotePair note = next.GetNote(i);
    if (!IsNoteEntry(note.code) || !rows.contains(note.position)) continue;
    // The first note of a row is taken. A later one on the same row replaces it only when strictly
    // longer, so of two equal unison notes the first stays.
    const auto [taken, first] = heldOnRow.emplace(note.position, i);
    if (first) continue;
    unisonRows.insert(note.position);
    // Example: lengths 8 at index 2 and 16 at index 5 on one row leave index 5 as the note taken.
    if (next.GetNoteLength(i) > next.GetNoteLength(taken->second)) taken->second = i;
  }
  EntryMask held(static_cast<std::size_t>(next.GetNoteCount()), false);
  for (int i = 0; i < next.GetNoteCount(); ++i) {
    const NotePair note = next.GetNote(i);
    if (!rows.contains(note.position)) continue;
    // Accidentals, dots and rests on a held row travel with its note, except on a unison row,
    // where they could belong to either note and refuse the overlay.
    const bool marks = AccidentalText(note.code) != nullptr || DotEighths(note.code) > 0 || RestTicks(note.code) > 0;
    if (unisonRows.contains(note.position)) {
      if (marks) return {};
      held[static_cast<std::size_t>(i)] = IsNoteEntry(note.code) && heldOnRow[note.position] == i;
      continue;
    }
    // Off unison rows, every note and mark on a held row goes to the overlay.
    if (IsNoteEntry(note.code) || marks) held[static_cast<std::size_t>(i)] = true;
  }
  if (HasUnequalNotes(next, &held)) return {};
  return held;
}

// Walks the columns from position `pos` on, in vector order. Any rest column, rest entry or note
// of another pitch refuses. From the second note column on, the previous note column must carry
// exactly one tie. Columns of other kinds are passed over and leave `tied` unchanged.
bool OnlyHeldPitchesFollow(const KStaffLine& line, const std::vector<const KChord*>& columns, const KLineTime& time,
                           int pos, const std::set<int>& pitches, const Pieces& pieces) {
  // (Each column from the one at `pos` on but the last ties on into the
  // next: they are one note held.)
  int tied = pos;
  for (const KChord* later : columns) {
    const KColumnTime* at = time.At(later->GetPos());
    if (later->GetPos() < pos || at == nullptr) continue;
    if (at->kind == KColumnTime::Kind::kRest) return false;
    if (at->kind != KColumnTime::Kind::kNotes) continue;
    // `tied` starts at `pos`, so the column at `pos` needs no check of its own; the next note
    // column is the one that requires a tie at `pos`.
    if (later->GetPos() > pos && pieces.ties.count(tied) != 1) return false;
    for (int i = 0; i < later->GetNoteCount(); ++i) {
      const NotePair note = later->GetNote(i);
      if (RestTicks(note.code) > 0 ||
          (IsNoteEntry(note.code) && !pitches.contains(line.GetPitchAtRow(note.position, later->GetPos()))))
        return false;
    }
    tied = later->GetPos();
  }
  return true;
}

// Stemmed codes lie below KChord::kWholeNote. Even codes are stems up and odd codes stems down, as
// elsewhere in this file.
bool HoldsStemUp(const KChord& column) {
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    if (code >= 0 && code < KChord::kWholeNote && code % 2 == 0) return true;
  }
  return false;
}

// Counts the column at `pos` itself as well as the later ones.
bool StemsUpFrom(const std::vector<const KChord*>& columns, int pos) {
  return std::any_of(columns.begin(), columns.end(),
                     [pos](const KChord* later) { return later->GetPos() >= pos && HoldsStemUp(*later); });
}

// True when no note or rest column after `pos` puts a note or rest into its upper part. Other
// column kinds and untimed columns are ignored.
bool UpperVoiceSilentAfter(const std::vector<const KChord*>& columns, const KLineTime& time, int pos) {
  return std::none_of(columns.begin(), columns.end(), [&](const KChord* later) {
    const KColumnTime* at = time.At(later->GetPos());
    if (later->GetPos() <= pos || at == nullptr ||
        (at->kind != KColumnTime::Kind::kNotes && at->kind != KColumnTime::Kind::kRest))
      return false;
    const EntryMask upper = VoicePart(*later, *at, kUpper);
    for (std::size_t i = 0; i < upper.size(); ++i) {
      const int code = later->GetNote(static_cast<int>(i)).code;
      if (upper[i] && (IsNoteEntry(code) || RestTicks(code) > 0)) return true;
    }
    return false;
  });
}

// True when the column at `pos`, untied and outside a tuplet, is followed by plain note columns.
// Each must start exactly when the one before ends by its shortest note, with no tuplets, signs or
// tied pitches, at most one tie, and none on the bar's last column.
bool PlainChordsFollow(const std::vector<const KChord*>& columns, const KLineTime& time, int pos,
                       const Pieces& pieces) {
  const KColumnTime* from = time.At(pos);
  if (from == nullptr || pieces.ties.contains(pos)) return false;
  // (Each starts when the one before ends, with its shortest note: the
  // overlay writes no rest.)
  const auto endOf = [](const KChord& column, const KColumnTime& timed) {
    // Lengths are used unscaled, which holds because tuplet columns are refused. A column without
    // notes gives 0, so it ends where it starts. Example: notes of lengths 8 and 4 at start 0 end
    // at 4.
    int shortest = 0;
    for (int i = 0; i < column.GetNoteCount(); ++i) {
      if (!IsNoteEntry(column.GetNote(i).code)) continue;
      const int length = column.GetNoteLength(i);
      shortest = shortest == 0 ? length : std::min(shortest, length);
    }
    return timed.start + shortest;
  };
  const auto at =
      std::find_if(columns.begin(), columns.end(), [&](const KChord* c) { return c->GetPos() == pos; });
  if (at == columns.end() || from->tupletNum != from->tupletDen) return false;
  int end = endOf(**at, *from);
  for (const KChord* later : columns) {
    if (later->GetPos() <= pos) continue;
    const KColumnTime* timed = time.At(later->GetPos());
    // The last column may carry no tie (limit 0); every other column may carry one.
    if (timed == nullptr || timed->kind != KColumnTime::Kind::kNotes || timed->start != end ||
        timed->tupletNum != timed->tupletDen || timed->otherNum != timed->otherDen ||
        pieces.ties.count(later->GetPos()) > (later == columns.back() ? 0U : 1U) ||
        pieces.before.contains(later->GetPos()) || pieces.after.contains(later->GetPos()) ||
        pieces.tiedPitches.contains(later->GetPos()) || HasUnequalNotes(*later))
      return false;
    for (int i = 0; i < later->GetNoteCount(); ++i) {
      const int code = later->GetNote(i).code;
      // Every entry must be a note, a dot or an accidental: a rest or decoration entry refuses.
      if (!IsNoteEntry(code) && DotEighths(code) == 0 && AccidentalText(code) == nullptr) return false;
    }
    end = endOf(*later, *timed);
  }
  return true;
}

// Counts note entries of earlier tied columns whose pitch is held and whose scaled end meets the
// start of the column at `pos`. It is true only for exactly one, so two tied notes ending together
// refuse.
bool TiedIntoByOneNote(const KStaffLine& line, const std::vector<const KChord*>& columns, const KLineTime& time,
                       int pos, const std::set<int>& pitches, const Pieces& pieces) {
  const KColumnTime* into = time.At(pos);
  if (into == nullptr) return false;
  int tied = 0;
  for (const KChord* earlier : columns) {
    const KColumnTime* at = time.At(earlier->GetPos());
    if (earlier->GetPos() >= pos || at == nullptr || pieces.ties.count(earlier->GetPos()) == 0) continue;
    for (int i = 0; i < earlier->GetNoteCount(); ++i) {
      const NotePair note = earlier->GetNote(i);
      // Example: start 0, length 12 and a 2-over-3 tuplet give 0 + 24 / 3 = 8, counted if `into`
      // starts at 8. The division truncates, and a zero denominator is taken as 1.
      if (IsNoteEntry(note.code) && pitches.contains(line.GetPitchAtRow(note.position, earlier->GetPos())) &&
          at->start + 1LL * earlier->GetNoteLength(i) * at->tupletNum / std::max(1, at->tupletDen) == into->start)
        ++tied;
    }
  }
  return tied == 1;
}

// Fills `left` with each voice's part minus `held`; `held` must be no longer than each non-empty
// part. Returns false only when notes follow and a voice with notes would lose them all, or change
// its step, by giving up the held entries.
bool PartsWithoutHeld(const KChord& column, const KColumnTime& timed, const EntryMask& held, bool notesFollow,
                      const EntryMask parts[2], EntryMask left[2]) {
  bool keeps = true;
  for (const int voice : {kUpper, kLower}) {
    left[voice].clear();
    if (parts[voice].empty()) continue;
    left[voice] = parts[voice];
    for (std::size_t i = 0; i < held.size(); ++i) left[voice][i] = left[voice][i] && !held[i];
    keeps = keeps && (!HoldsNotes(column, parts[voice]) ||
                      (HoldsNotes(column, left[voice]) &&
                       PartStep(column, left[voice], timed, voice) == PartStep(column, parts[voice], timed, voice)));
    // An all-false mask is cleared, the same as a voice without a part.
    if (std::none_of(left[voice].begin(), left[voice].end(), [](bool taken) { return taken; })) left[voice].clear();
  }
  return keeps || !notesFollow;
}

namespace {

// Whole notes or breves alone in their column, tied on: the rows of those
// whose next note of their row in the bar (past further tied whole notes or
// breves alone) is the lower voice's: a note of a stem down, or a whole note
// or breve beside notes of stems up.
std::set<int> RowsTiedOnIntoTheLowerVoice(const KChord& column, const std::vector<const KChord*>& columns,
                                          const Pieces& pieces) {
  // For each note row, follows ties forward to the next column in the bar with a note on that row.
  // A stemmed note there ends the search, taking the row if its stem is down. A column with stems
  // ends it, taking the row if any stem is up. A column without stems continues only if it is tied
  // on too.
  std::set<int> tied;
  for (int k = 0; k < column.GetNoteCount(); ++k) {
    if (!IsNoteEntry(column.GetNote(k).code)) continue;
    const int row = column.GetNote(k).position;
    const KChord* from = &column;
    auto at = std::find(columns.begin(), columns.end(), from);
    // A column not found in `columns` ends the walk at once, as does a column without a tie.
    while (at != columns.end() && pieces.ties.count(from->GetPos()) > 0) {
      const KChord* next = nullptr;
      int code = -1;
      // The loop's increment runs once more after `next` is found, leaving `at` past it, which is
      // why it is looked up again at the end.
      for (++at; at != columns.end() && next == nullptr; ++at) {
        for (int i = 0; i < (*at)->GetNoteCount(); ++i) {
          const NotePair note = (*at)->GetNote(i);
          if (IsNoteEntry(note.code) && note.position == row) {
            next = *at;
            code = note.code;
            break;
          }
        }
      }
      if (next == nullptr) break;
      // Codes from 0 up to kWholeNote carry a stem: an odd one, a stem down, takes the row.
      if (code >= 0 && code < KChord::kWholeNote) {
        if (code % 2 == 1) tied.insert(row);
        break;
      }
      // Otherwise the note on the row has no stem, and the stems of the rest of its column decide.
      bool upperStems = false;
      bool lowerStems = false;
      for (int i = 0; i < next->GetNoteCount(); ++i) {
        const int stemmed = next->GetNote(i).code;
        if (stemmed >= 0 && stemmed < KChord::kWholeNote) (stemmed % 2 == 0 ? upperStems : lowerStems) = true;
      }
      if (upperStems) tied.insert(row);
      if (upperStems || lowerStems) break;
      from = next;
      at = std::find(columns.begin(), columns.end(), from);
    }
  }
  return tied;
}

// A column of the bar after `pos` holds two notes on one of the rows: a tie
// on that row may hold either of them.
bool UnisonOnARowAfter(const std::vector<const KChord*>& columns, int pos, const std::set<int>& rows) {
  // Each column after `pos` is checked on its own. A second note entry on an already seen row in
  // that column returns true.
  for (const KChord* column : columns) {
    if (column->GetPos() <= pos) continue;
    std::set<int> struck;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair note = column->GetNote(i);
      if (IsNoteEntry(note.code) && rows.contains(note.position) && !struck.insert(note.position).second)
        return true;
    }
  }
  return false;
}

}  // namespace

// True when the tied column's first later note or rest column holds only whole notes or breves,
// starting as its shortest notes end, each on a row tied on into the lower voice. Its longer notes
// must each be struck again when they end. A column without ties, duplicate rows, a rest or
// mismatched timing gives false.
bool WholesTiedIntoTheLowerVoiceNext(const KStaffLine& line, const std::vector<const KChord*>& columns,
                                     const KLineTime& time, const KChord& wholes, const KColumnTime& wholesTimed,
                                     const Pieces& pieces) {
  // (Not where two of the column's notes share a row, nor where the next
  // column holds a note on a row of their longer ones: the ties of a unison
  // may hold either, and a tie of the longer notes may hold on into that
  // note.)
  if (pieces.ties.count(wholes.GetPos()) == 0) return false;
  std::set<int> rows;
  int shorter = 0;
  for (int i = 0; i < wholes.GetNoteCount(); ++i) {
    if (!IsNoteEntry(wholes.GetNote(i).code)) continue;
    // A second note on one row is a unison, which refuses.
    if (!rows.insert(wholes.GetNote(i).position).second) return false;
    // `shorter` is the least length: lengths 32 and 64 give 32, making the 64 note a longer note.
    shorter = shorter == 0 ? wholes.GetNoteLength(i) : std::min(shorter, wholes.GetNoteLength(i));
  }
  std::set<int> longerRows;
  for (int i = 0; i < wholes.GetNoteCount(); ++i) {
    if (!IsNoteEntry(wholes.GetNote(i).code) || wholes.GetNoteLength(i) <= shorter) continue;
    longerRows.insert(wholes.GetNote(i).position);
    // (The tie holds the longer notes on as well: they go on in the upper
    // voice.)
    EntryMask one(static_cast<std::size_t>(wholes.GetNoteCount()), false);
    one[static_cast<std::size_t>(i)] = true;
    // With that column at start 0, the 64 note must be struck again by a later column starting at
    // 64.
    if (!StruckAgainAt(line, wholes, one, time, wholesTimed.start + wholes.GetNoteLength(i))) return false;
  }
  // Only the first later note or rest column is examined, since every path through the body
  // returns.
  for (const KChord* column : columns) {
    const KColumnTime* timed = time.At(column->GetPos());
    if (column->GetPos() <= wholes.GetPos() || timed == nullptr ||
        (timed->kind != KColumnTime::Kind::kNotes && timed->kind != KColumnTime::Kind::kRest))
      continue;
    // Refused by a rest column, stemmed notes, a non-zero `rest`, or a start other than the
    // shorter notes' end. Start 0 with shorter 32 requires a start of 32.
    if (timed->kind == KColumnTime::Kind::kRest || !timed->wholesOnly || timed->rest > 0 ||
        timed->start != wholesTimed.start + shorter)
      return false;
    const std::set<int> tied = RowsTiedOnIntoTheLowerVoice(*column, columns, pieces);
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair note = column->GetNote(i);
      if (IsNoteEntry(note.code) && (!tied.contains(note.position) || longerRows.contains(note.position)))
        return false;
    }
    // At least one row must tie into the lower voice, and no later column may hold a unison on
    // such a row.
    return !tied.empty() && !UnisonOnARowAfter(columns, column->GetPos(), tied);
  }
  return false;
}

// Acts only when StemDirection gives 0 and the lower part is empty, or, with `sharedRestIsUpper`,
// holds only shared non-note entries. It then moves upper notes on rows tied on into the lower
// voice, less rows in `heldInUpper`, into the lower part.
void TieOnIntoTheLowerVoice(const KChord& column, const std::vector<const KChord*>& columns,
                            const Pieces& pieces, EntryMask parts[2], const std::set<int>& heldInUpper,
                            bool sharedRestIsUpper) {
  if (parts[kUpper].empty() || StemDirection(column) != 0) return;
  if (!sharedRestIsUpper && !parts[kLower].empty()) return;
  // (The lower voice holds nothing but that rest there, and the rest
  // stands no lower than the middle line, where the upper voice's rests
  // stand: a rest below it is the lower voice's own.)
  constexpr int kMiddleLine = 18;
  // Every lower entry must also be upper and not a note, and a rest on a row past kMiddleLine
  // leaves the parts unchanged. `parts[kUpper]` is read at every entry index, so it must be as
  // long as the column's entries.
  for (std::size_t k = 0; k < parts[kLower].size(); ++k) {
    if (!parts[kLower][k]) continue;
    const NotePair entry = column.GetNote(static_cast<int>(k));
    if (k >= parts[kUpper].size() || !parts[kUpper][k] || IsNoteEntry(entry.code) ||
        (RestTicks(entry.code) > 0 && entry.position > kMiddleLine))
      return;
  }
  std::set<int> rows = RowsTiedOnIntoTheLowerVoice(column, columns, pieces);
  for (const int row : heldInUpper) rows.erase(row);
  if (rows.empty()) return;
  EntryMask lower(parts[kUpper].size(), false);
  bool othersStay = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!parts[kUpper][k]) continue;
    const NotePair note = column.GetNote(i);
    const bool onRow = rows.contains(note.position);
    if (IsNoteEntry(note.code) && !onRow) othersStay = true;
    // Dots and accidentals on a moved row go with its note; rests stay behind.
    lower[k] = onRow && (IsNoteEntry(note.code) || DotEighths(note.code) > 0 || AccidentalText(note.code) != nullptr);
  }
  // When no upper note stays, the parts swap whole. The lower part then takes everything the upper
  // one had, and the upper part gets what the lower part held, possibly nothing.
  if (!othersStay) {
    std::swap(parts[kUpper], parts[kLower]);
    return;
  }
  // Otherwise the moved entries leave the upper part and the lower part is replaced by them, so a
  // shared rest stays in the upper part alone.
  for (std::size_t k = 0; k < lower.size(); ++k) parts[kUpper][k] = parts[kUpper][k] && !lower[k];
  parts[kLower] = std::move(lower);
}

// With exactly one tie, no pitches tied in, and notes in both parts, moves lower notes into the
// upper part. Only notes whose pitch the next note column holds in its upper part, and not in its
// lower part, move.
void TieOnIntoTheUpperVoice(const KStaffLine& line, const KChord& column, const KColumnTime& timed,
                            const std::vector<const KChord*>& columns, const KLineTime& time,
                            const Pieces& pieces, EntryMask parts[2]) {
  const int pos = column.GetPos();
  if (pieces.ties.count(pos) != 1 || pieces.tiedPitches.contains(pos) || !HoldsNotes(column, parts[kUpper]) ||
      !HoldsNotes(column, parts[kLower]))
    return;
  const KChord* next = nullptr;
  // The next column is the first later one by position that holds notes.
  for (const KChord* later : columns) {
    if (later->GetPos() > pos && time.At(later->GetPos())->kind == KColumnTime::Kind::kNotes) {
      next = later;
      break;
    }
  }
  if (next == nullptr) return;
  const KColumnTime& nextTimed = *time.At(next->GetPos());
  const EntryMask nextParts[2] = {VoicePart(*next, nextTimed, kLower), VoicePart(*next, nextTimed, kUpper)};
  const auto pitchesOf = [&](const KChord& at, const EntryMask& part) {
    std::set<int> pitches;
    for (int i = 0; i < at.GetNoteCount() && !part.empty(); ++i) {
      if (part[static_cast<std::size_t>(i)] && IsNoteEntry(at.GetNote(i).code))
        pitches.insert(line.GetPitchAtRow(at.GetNote(i).position, at.GetPos()));
    }
    return pitches;
  };
  const std::set<int> upperNext = pitchesOf(*next, nextParts[kUpper]);
  const std::set<int> lowerNext = pitchesOf(*next, nextParts[kLower]);
  // Held on in the upper voice already: nothing to move.
  for (const int pitch : pitchesOf(column, parts[kUpper])) {
    // If any upper pitch already goes on in the next column's upper part, nothing moves.
    if (upperNext.contains(pitch)) return;
  }
  std::set<int> rows;
  std::set<int> upperRows;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const NotePair note = column.GetNote(i);
    if (!IsNoteEntry(note.code)) continue;
    // Rows of upper notes are kept, so a lower note sharing a row with an upper note stays where
    // it is.
    if (parts[kUpper][k]) upperRows.insert(note.position);
    const int pitch = line.GetPitchAtRow(note.position, pos);
    if (parts[kLower][k] && upperNext.contains(pitch) && !lowerNext.contains(pitch)) rows.insert(note.position);
  }
  EntryMask upper = parts[kUpper];
  EntryMask lower = parts[kLower];
  EntryMask moved(lower.size(), false);
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const NotePair note = column.GetNote(i);
    if (!lower[k] || !rows.contains(note.position) || upperRows.contains(note.position)) continue;
    // Rests and decorations never move.
    if (RestTicks(note.code) > 0 || DecorationText(note.code) != nullptr) continue;
    upper[k] = true;
    lower[k] = false;
    moved[k] = true;
  }
  // (Only where the tied notes sound until the next notes start: a tuplet
  // of the lower voice alone that ends them sooner leaves them there.)
  if (upper == parts[kUpper] || !HoldsNotes(column, lower) || HasUnequalNotes(column, &upper) ||
      timed.start + PartStep(column, upper, timed, kUpper) != nextTimed.start ||
      timed.start + PartStep(column, moved, timed, kLower) != nextTimed.start)
    return;
  // Reached only when all of these hold: something moved, the lower part keeps notes, and both the
  // new upper part and the moved notes alone step exactly to the next notes' start.
  parts[kUpper] = std::move(upper);
  parts[kLower] = std::move(lower);
}

// Moves notes of the other voice whose pitch is in `held` into `voice`, trading rests or whole
// parts where that reads back the same. `next` is when the following notes start.
void HeldIntoTheTiesVoice(const KStaffLine& line, const KChord& column, const KColumnTime& timed, int voice,
                          const std::set<int>& held, long long next, EntryMask parts[2]) {
  const int other = voice == kUpper ? kLower : kUpper;
  if (parts[other].empty()) return;
  const int pos = column.GetPos();
  const auto count = static_cast<std::size_t>(column.GetNoteCount());
  std::set<int> rows;
  EntryMask rests(count, false);
  bool anyRest = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const NotePair note = column.GetNote(i);
    // (Whole notes and breves, which have no stem to say their voice, and
    // entries both voices take, go as the rules for them have it.)
    if (IsNoteEntry(note.code) && (note.code == KChord::kWholeNote || note.code == KChord::kBreve)) return;
    // An entry in both parts returns at once, as does any whole note or breve above.
    if (!parts[voice].empty() && parts[voice][k] && parts[other][k]) return;
    if (!parts[voice].empty() && parts[voice][k]) {
      // (A note of a held pitch there is held on already.)
      if (IsNoteEntry(note.code) && held.contains(line.GetPitchAtRow(note.position, pos))) return;
      if (RestTicks(note.code) > 0) rests[k] = anyRest = true;
      continue;
    }
    // Only the other voice's notes of held pitches mark rows to move.
    if (parts[other][k] && IsNoteEntry(note.code) && held.contains(line.GetPitchAtRow(note.position, pos)))
      rows.insert(note.position);
  }
  if (rows.empty()) return;
  EntryMask mine = parts[voice].empty() ? EntryMask(count, false) : parts[voice];
  // (A rest beside notes of the voice stays with them: the notes are
  // written, the rest is not.)
  if (anyRest && HoldsNotes(column, mine)) anyRest = false;
  for (std::size_t k = 0; k < count; ++k) mine[k] = mine[k] && (!anyRest || !rests[k]);
  EntryMask rest = parts[other];
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const NotePair note = column.GetNote(i);
    // Decorations stay; dots and accidentals on a moved row go with the note.
    if (!rest[k] || !rows.contains(note.position) || DecorationText(note.code) != nullptr) continue;
    if (!IsNoteEntry(note.code) && DotEighths(note.code) <= 0 && AccidentalText(note.code) == nullptr)
      continue;
    mine[k] = true;
    rest[k] = false;
  }
  // If the moved notes mix lengths, nothing moves. Instead, the parts trade whole, decoration
  // entries aside, when `voice` has notes and both steps are equal or end by `next`. Example:
  // start 0, steps 8 and 16, next 16: 16 <= 16, so they trade.
  if (HasUnequalNotes(column, &mine)) {
    const int mineStep = PartStep(column, parts[voice], timed, voice);
    const int otherStep = PartStep(column, parts[other], timed, other);
    if (HoldsNotes(column, parts[voice]) &&
        (mineStep == otherStep || timed.start + std::max(mineStep, otherStep) <= next)) {
      // (The column's decorations stay with the voice that wrote them.)
      EntryMask traded[2] = {parts[0], parts[1]};
      for (int i = 0; i < column.GetNoteCount(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (DecorationText(column.GetNote(i).code) != nullptr) continue;
        traded[voice][k] = parts[other][k];
        traded[other][k] = parts[voice][k];
      }
      parts[0] = std::move(traded[0]);
      parts[1] = std::move(traded[1]);
    }
    return;
  }
  // Rests leaving the voice must step as far as the notes replacing them, else nothing changes.
  if (anyRest && PartStep(column, rests, timed, voice) != PartStep(column, mine, timed, voice)) return;
  bool left = false;
  for (int i = 0; i < column.GetNoteCount(); ++i) {
    const int code = column.GetNote(i).code;
    left = left || (rest[static_cast<std::size_t>(i)] && (IsNoteEntry(code) || RestTicks(code) > 0));
  }
  // (Decorations go with the notes.)
  if (!left) {
    // With no note or rest left in the other voice, its remaining entries join `mine`. The other
    // voice then takes the voice's rests, or nothing.
    for (std::size_t k = 0; k < count; ++k) mine[k] = mine[k] || (rest[k] && !rests[k]);
    rest = anyRest ? rests : EntryMask();
  }
  parts[voice] = std::move(mine);
  parts[other] = std::move(rest);
}

}  // namespace abc_writer
