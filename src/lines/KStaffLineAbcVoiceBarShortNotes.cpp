// The shorter notes of a column of the lower voice that a tie holds on
// into its longer notes, and the notes that follow them while those sound:
// whether one voice can write them all.
// (Methods of TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

#include <algorithm>
#include <map>
#include <set>

#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/NoteValues.h"

namespace abc_writer {

bool TwoVoiceBarWriter::ShortNotesChainUntil(const KColumnTime& timed, const EntryMask& shortest,
                                             const std::set<int>& held, long long end) const {
  if (!BarHoldsNoTuplet()) return false;
  std::set<int> pitches;
  for (int i = 0; i < timed.chord->GetNoteCount(); ++i) {
    const NotePair note = timed.chord->GetNote(i);
    if (shortest[static_cast<std::size_t>(i)] && IsNoteEntry(note.code))
      pitches.insert(line.GetPitchAtRow(note.position, timed.pos));
  }
  // The notes that end as the shortest start, by when they start and of
  // which pitches, and when the columns of the ties that hold notes on
  // into the column start.
  std::map<int, std::set<int>> ending;
  std::set<int> tieStarts;
  // (A tie from the column at `pos` whose arc reaches the shortest's column.)
  const auto tiedOn = [&](int pos) {
    for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
      const auto* mark = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
      if (mark != nullptr && mark->GetKind() == KExtendedObj::kTie && !mark->IsSlurOnly() &&
          mark->GetPos() == pos && KLineTime::BracketColumns(*mark).second >= timed.pos)
        return true;
    }
    return false;
  };
  for (const KChord* before : columns) {
    const KColumnTime* at = time.At(before->GetPos());
    if (at == nullptr || at->kind != KColumnTime::Kind::kNotes || at->start >= timed.start) continue;
    for (int i = 0; i < before->GetNoteCount(); ++i) {
      const NotePair note = before->GetNote(i);
      if (!IsNoteEntry(note.code) || at->start + at->NoteTicks(*before, i) != timed.start) continue;
      const int pitch = line.GetPitchAtRow(note.position, before->GetPos());
      ending[at->start].insert(pitch);
      if (held.contains(pitch) && tiedOn(before->GetPos())) tieStarts.insert(at->start);
    }
  }
  // (Read back, the tie's column is one with every column that starts with
  // it, and holds each of its notes on: one of a shortest note's pitch there
  // would be held on into that note.)
  for (const int start : tieStarts) {
    if (std::any_of(pitches.begin(), pitches.end(), [&](int pitch) { return ending[start].contains(pitch); }))
      return false;
  }
  long long at = timed.start + PartStep(*timed.chord, shortest, timed, kLower);
  for (const KChord* later : columns) {
    const KColumnTime* next = time.At(later->GetPos());
    if (next == nullptr || next->start <= timed.start || next->start >= end ||
        next->kind == KColumnTime::Kind::kSignature || next->kind == KColumnTime::Kind::kNone)
      continue;
    if (next->kind != KColumnTime::Kind::kNotes || next->start != at || next->wholesOnly ||
        HoldsNotes(*later, VoicePart(*later, *next, kUpper)) || HasUnequalNotes(*later))
      return false;
    for (int i = 0; i < later->GetNoteCount(); ++i) {
      if (RestTicks(later->GetNote(i).code) > 0) return false;
    }
    at += next->Step();
  }
  return at == end;
}

bool TwoVoiceBarWriter::WholesSoundAt(long long at) const {
  for (const KChord* column : columns) {
    const KColumnTime* timed = time.At(column->GetPos());
    if (timed == nullptr || timed->kind != KColumnTime::Kind::kNotes || timed->start > at) continue;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const int code = column->GetNote(i).code;
      if ((code == KChord::kWholeNote || code == KChord::kBreve) &&
          timed->start + timed->NoteTicks(*column, i) > at)
        return true;
    }
  }
  return false;
}

}  // namespace abc_writer
