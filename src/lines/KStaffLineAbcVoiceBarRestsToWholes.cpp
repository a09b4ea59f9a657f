// Rests alone in a bar of two voices that the lower voice takes on its way
// to whole notes or breves it goes on with, where the upper voice's text
// ended at earlier whole notes that the lower voice's text took.
// (Methods of TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/KChord.h"
#include "model/KLineTime.h"

namespace abc_writer {

// The upper voice's text ends at whole notes or breves alone of this bar,
// before column k of the line's time, that the line's time counts in both
// voices (the lower voice's text took them).
bool TwoVoiceBarWriter::UpperTextEndsAtWholesOfBoth(std::size_t k) const {
  const std::vector<KColumnTime>& timedColumns = time.Columns();
  return std::any_of(timedColumns.begin(), timedColumns.begin() + static_cast<std::ptrdiff_t>(k),
                     [&](const KColumnTime& c) {
                       return c.pos >= columns.front()->GetPos() && c.kind == KColumnTime::Kind::kNotes &&
                              c.start == clock[kUpper] && c.wholesOnly && c.rest == 0 && c.length[kUpper] > 0 &&
                              c.length[kLower] > 0;
                     });
}

// A rest alone that both voices took, where the upper voice's text ends at
// such whole notes and the lower voice is there after notes of its own (or
// after rests like this one), and the next columns are rests alone like it
// and then whole notes or breves alone, starting when they end, that the
// line's time does not give to the upper voice as the voice behind. The
// lower voice takes the rest and goes on with those whole notes
// (GiveNotesToTheSilentVoice): in the upper voice the rest would follow
// rests up to it, which the reader puts beside the lower voice's whole
// note ("B & BE8-EzE12", not "BE8-Ez & Bz8zzE12").
bool TwoVoiceBarWriter::LowerVoiceRestsUpToItsWholes(const KColumnTime& timed) const {
  if (byLength || !overlays.extraVoices.empty() || timed.kind != KColumnTime::Kind::kRest) return false;
  if (timed.tupletNum != timed.tupletDen || timed.otherNum != timed.otherDen || timed.rest <= 0) return false;
  if (clock[kUpper] >= timed.start || clock[kLower] != timed.start) return false;
  if (!partHeldNotes[kLower] && lowerRestsUpToWholes != timed.start) return false;
  const std::vector<KColumnTime>& timedColumns = time.Columns();
  const std::size_t k = static_cast<std::size_t>(&timed - timedColumns.data());
  if (!UpperTextEndsAtWholesOfBoth(k)) return false;
  int at = timed.start + timed.rest;
  for (std::size_t next = k + 1; next < timedColumns.size(); ++next) {
    const KColumnTime& c = timedColumns[next];
    if (c.start != at || c.tupletNum != c.tupletDen || c.otherNum != c.otherDen) return false;
    if (c.kind == KColumnTime::Kind::kRest && c.rest > 0) {
      at += c.rest;
      continue;
    }
    return c.kind == KColumnTime::Kind::kNotes && c.wholesOnly && c.rest == 0 &&
           WholesVoiceBehind(timedColumns, next) != kUpper;
  }
  return false;
}

}  // namespace abc_writer
