// Chains of tied breves (a long note the reader split) in a bar of two
// voices, beside the other voice's notes: the voice that holds each link on.
// (Methods of TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/NoteValues.h"

namespace abc_writer {

// The column the arc of the column's tie ends on, as playback reads it (a
// tie just before a column with none of its own is that column's); -1
// where it has none.
long long TwoVoiceBarWriter::TieArcEnd(int pos) const {
  constexpr int kColumnWidth = 18;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* arc = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (arc == nullptr || arc->GetKind() != KExtendedObj::kTie || arc->IsSlurOnly() ||
        (arc->GetPos() != pos && (arc->GetPos() + 1 != pos || time.At(arc->GetPos()) != nullptr)))
      continue;
    const long long right = 1LL * arc->GetPos() * kColumnWidth + arc->GetOffset().x + arc->GetSize().cx;
    return right >= 0 ? right / kColumnWidth : -1;
  }
  return -1;
}

// The bar's column after `pos` that starts at `when` and sounds the pitch;
// -1 where none does.
int TwoVoiceBarWriter::StruckAgainIn(int pos, int pitch, int when) const {
  for (const KChord* later : columns) {
    const KColumnTime* at = time.At(later->GetPos());
    if (later->GetPos() <= pos || at == nullptr || at->kind != KColumnTime::Kind::kNotes || at->start != when)
      continue;
    for (int j = 0; j < later->GetNoteCount(); ++j) {
      const NotePair note = later->GetNote(j);
      if (IsNoteEntry(note.code) && line.GetPitchAtRow(note.position, later->GetPos()) == pitch)
        return later->GetPos();
    }
  }
  return -1;
}

// A breve that a tie held on into and that sounds on past the next column
// (the other voice's shorter notes start there) is a link of a chain of
// tied breves. Where the column's tie holds it on into the note of its
// pitch struck when it ends as well as a note into the next column
// (playback holds each note of the column into the note of its pitch that
// starts when it ends, the arc reaching no further than that note), its
// voice holds it on into its own next note too: the tie is written in both
// voices ("f16-f4-f/2 & z16f16-f16"); in one alone it would leave the
// other's chain untied, and abc2midi would strike the breve after it again.
void TwoVoiceBarWriter::HoldChainLinksInTheirVoice(const KChord* column, const KColumnTime& timed,
                                                   TieHolds& tie) {
  const int pos = column->GetPos();
  if (tie.next == nullptr) return;
  const long long arcEnd = TieArcEnd(pos);
  if (arcEnd < 0 || arcEnd > tie.next->GetPos() + 1LL) return;
  const int nextStart = time.At(tie.next->GetPos())->start;
  for (const int voice : {kUpper, kLower}) {
    for (int i = 0; i < column->GetNoteCount() && !parts[voice].empty(); ++i) {
      const int code = column->GetNote(i).code;
      if (!parts[voice][static_cast<std::size_t>(i)] ||
          (code != KChord::kWholeNote && code != KChord::kBreve))
        continue;
      const long long end = timed.start + 1LL * timed.NoteTicks(*column, i);
      const int pitch = line.GetPitchAtRow(column->GetNote(i).position, pos);
      const auto heldOnBy = [&](int by) {
        const auto held = ties.heldPitches[by].find(timed.start);
        return held != ties.heldPitches[by].end() && held->second.contains(pitch);
      };
      if (end <= nextStart || end > INT_MAX || tie.heldInVoice[voice].contains(pitch) ||
          !(heldOnBy(kUpper) || heldOnBy(kLower)))
        continue;
      if (const int into = StruckAgainIn(pos, pitch, static_cast<int>(end));
          into >= 0 && arcEnd <= into + 1LL) {
        tie.holds[voice] = true;
        tie.holdsInVoice[voice] = true;
        tie.heldInVoice[voice].insert(pitch);
      }
    }
  }
}

// A tie past the other voice's notes (to the pitches given) from a breve
// that one voice writes and that ends just when the notes the tie holds on
// into start, in a column of the bar that sounds its pitch where that voice
// goes on: a link of a chain of tied breves. The tie is that breve's; a
// note of its pitch of the other voice that ends sooner, struck again
// then, is one the tie's arc, drawn past it, does not hold. When the breve
// ends; -1 where the column holds no such breve.
long long TwoVoiceBarWriter::ChainLinkEnd(const KChord* column, const KColumnTime& timed,
                                          const std::vector<int>& pitches) const {
  const int pos = column->GetPos();
  const auto into = pieces.tiedInto.find(pos);
  if (into == pieces.tiedInto.end()) return -1;
  for (const int voice : {kUpper, kLower}) {
    for (int i = 0; i < column->GetNoteCount() && !parts[voice].empty(); ++i) {
      const NotePair note = column->GetNote(i);
      const int pitch = line.GetPitchAtRow(note.position, pos);
      const long long end =
          timed.start + 1LL * column->GetNoteLength(i) * timed.tupletNum / std::max(1, timed.tupletDen);
      if (!parts[voice][static_cast<std::size_t>(i)] || note.code != KChord::kBreve || end != into->second ||
          std::find(pitches.begin(), pitches.end(), pitch) == pitches.end())
        continue;
      const bool inItsVoice = std::any_of(columns.begin(), columns.end(), [&](const KChord* later) {
        const KColumnTime* at = time.At(later->GetPos());
        if (later->GetPos() <= pos || at == nullptr || at->kind != KColumnTime::Kind::kNotes ||
            at->start != end)
          return false;
        // (The chain goes on in a breve of its pitch, or beside notes whose
        // stems say the voices; whole notes alone there say no voice, and
        // go with the upper one: a breve of the lower voice would be tied
        // on into a note of the other.)
        bool stems = false;
        bool breve = false;
        for (int j = 0; j < later->GetNoteCount(); ++j) {
          const NotePair there = later->GetNote(j);
          stems = stems || (there.code >= 0 && there.code < KChord::kWholeNote);
          breve = breve || (there.code == KChord::kBreve &&
                            line.GetPitchAtRow(there.position, later->GetPos()) == pitch);
        }
        return HoldsAPitchOf(line, *later, nullptr, std::set<int>{pitch}) &&
               (breve || stems || voice == kUpper);
      });
      if (inItsVoice) return end;
    }
  }
  return -1;
}

}  // namespace abc_writer
