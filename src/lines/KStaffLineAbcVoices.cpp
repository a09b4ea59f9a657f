// The ABC writer's bars in two voices: a bar whose voices (or whose notes of
// different lengths) ABC cannot hold as chords, written as a voice overlay.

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
#include "lines/KStaffLineAbcVoiceBar.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

namespace abc_writer {

namespace {

// The bar as TwoVoiceBar writes it: a TwoVoiceBarWriter of these inputs
// writes it.
std::string TwoVoiceBarText(const KStaffLine& line, const std::vector<const KChord*>& columns,
                            const KLineTime& time, int rowOffset, Pieces& pieces, const CObList& attachments,
                            bool byLength, bool lowerSlurs, bool& placed, const std::string& leadingGraces,
                            bool& tookGraces, const SettledParts* settled, SettledParts* record,
                            const SettledParts* writtenParts = nullptr, std::set<int>* readBack = nullptr) {
  return TwoVoiceBarWriter(line, columns, time, rowOffset, pieces, attachments, byLength, lowerSlurs, placed,
                           leadingGraces, tookGraces, settled, record, writtenParts, readBack)
      .Write();
}

// Whether the bar holds a tuplet bracket of both voices that SplitTuplets
// parts between them.
bool HoldsTupletOfBothVoices(const std::vector<const KChord*>& columns, const KLineTime& time,
                             const CObList& attachments) {
  // The bar's first and last columns of notes or rests.
  int first = -1;
  int last = -1;
  for (const KChord* column : columns) {
    const KColumnTime* timed = time.At(column->GetPos());
    if (timed == nullptr ||
        (timed->kind != KColumnTime::Kind::kNotes && timed->kind != KColumnTime::Kind::kRest))
      continue;
    if (first < 0) first = column->GetPos();
    last = column->GetPos();
  }
  if (first < 0) return false;
  for (POSITION node = attachments.GetHeadPosition(); node != nullptr;) {
    const auto* bracket = dynamic_cast<const KExtendedObj*>(attachments.GetNext(node));
    if (bracket != nullptr && PartedTupletOfBothVoices(*bracket, time, attachments, first, last)) return true;
  }
  return false;
}

}  // namespace

std::string TwoVoiceBar(const KStaffLine& line, const std::vector<const KChord*>& columns,
                        const KLineTime& time, int rowOffset, Pieces& pieces, const CObList& attachments,
                        bool byLength, const std::string& leadingGraces, bool& tookGraces) {
  // (Not in a bar of whole notes or breves, whose voices the reader may
  // swap by what each writes first, nor one that changes the key, which
  // the lower voice is read in.)
  const bool stemless = std::any_of(columns.begin(), columns.end(), [](const KChord* column) {
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const int code = column->GetNote(i).code;
      if (code == KChord::kWholeNote || code == KChord::kBreve || code == KChord::kKeySignature) return true;
    }
    return false;
  });
  const std::string graces = stemless ? std::string() : leadingGraces;
  // (Where a slur found no note of the lower voice to open at, the bar is
  // written again with its slurs opened as the columns' other signs are.)
  const Pieces given = pieces;
  bool placed = true;
  // A tuplet over both voices counts each voice's notes under it: first the
  // voice each column's notes go to (ties move some across) is found, by a
  // writing of the bar that is thrown away; a bar without such a tuplet is
  // written once.
  SettledParts settled;
  if (!byLength && HoldsTupletOfBothVoices(columns, time, attachments)) {
    Pieces trial = pieces;
    TwoVoiceBarText(line, columns, time, rowOffset, trial, attachments, byLength, true, placed, graces,
                    tookGraces, nullptr, &settled);
    placed = true;
  }
  // A slur from the bar's notes ends on notes of the voice they are written
  // in: a tie may move them across (into the voice of the note it holds
  // on). A bar where a slur starts is first written to find those voices.
  SettledParts writtenParts;
  const bool slurStarts = std::any_of(columns.begin(), columns.end(), [&pieces](const KChord* column) {
    return pieces.slurEnds.contains(column->GetPos());
  });
  if (slurStarts) {
    Pieces trial = pieces;
    bool trialPlaced = true;
    TwoVoiceBarText(line, columns, time, rowOffset, trial, attachments, byLength, true, trialPlaced, graces,
                    tookGraces, &settled,
                    &writtenParts);
  }
  const SettledParts* parts = slurStarts ? &writtenParts : nullptr;
  // Further overlays' rests start with columns the bar reads back as, and
  // which the rests the voices write later in the bar make, a writing of
  // the whole bar finds: a bar that writes further overlays is written
  // again knowing them from its start (where an overlay's notes may go, as
  // the bar written again from its read-back knows them).
  std::set<int> readBack;
  Pieces first = pieces;
  bool firstPlaced = placed;
  std::string written = TwoVoiceBarText(line, columns, time, rowOffset, first, attachments, byLength, true,
                                        firstPlaced, graces, tookGraces, &settled, nullptr, parts, &readBack);
  if (readBack.empty()) {
    pieces = std::move(first);
    placed = firstPlaced;
  } else {
    written = TwoVoiceBarText(line, columns, time, rowOffset, pieces, attachments, byLength, true, placed, graces,
                              tookGraces, &settled, nullptr, parts, &readBack);
  }
  if (placed) return written;
  pieces = given;
  return TwoVoiceBarText(line, columns, time, rowOffset, pieces, attachments, byLength, false, placed, graces,
                         tookGraces, &settled, nullptr, parts, &readBack);
}
}  // namespace abc_writer
