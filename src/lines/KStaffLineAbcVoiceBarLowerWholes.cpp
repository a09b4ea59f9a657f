// The upper voice's text going on with notes of the lower voice after whole
// notes or breves it wrote that the staff's time gives to the lower voice.
// (Methods of TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

#include <utility>

#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/KChord.h"
#include "model/KLineTime.h"

namespace abc_writer {

// Notes alone of the lower voice (stems down), in a column that no other
// column starts with, that start just when the upper voice's text has ended,
// the lower voice's text ending at another time: where the notes the upper
// voice's text wrote last are whole notes or breves alone that the staff's
// time holds to be the lower voice's (beside longer ones of the other voice
// above them, which hold the upper voice's time), and which end just then,
// the notes go on from them in the upper voice's text. Read back, the reader
// gives the upper voice's notes after such whole notes the lower voice's
// stems, on from its time ("[C16D16]-C16-C16DC7 & z15zD28"); in the lower
// voice's text they would wait for a rest up to them, or for its rests. So
// do the lower voice's notes after notes that went on so. (Not in a bar of
// further overlays, whose voices the reader times otherwise.)
void TwoVoiceBarWriter::GoOnFromTheLowerVoicesWholes(const KChord* column, const KColumnTime& timed) {
  const KColumnTime* last = upperLastNotes;
  const bool goesOn = std::exchange(upperGoesOnAsLower, false);
  if (byLength || last == nullptr || !overlays.extraVoices.empty() || timed.kind != KColumnTime::Kind::kNotes ||
      timed.wholesOnly || timed.rest > 0 || timed.tupletNum != timed.tupletDen || timed.otherNum != timed.otherDen)
    return;
  if (!parts[kUpper].empty() || !HoldsNotes(*column, parts[kLower]) || StemDirection(*column) != -1 ||
      clock[kUpper] != timed.start || clock[kLower] == timed.start || columnStarts.count(timed.start) != 1)
    return;
  const bool afterWholes = last->wholesOnly && last->rest == 0 && last->voiceEnd[kLower] == timed.start &&
                           last->voiceEnd[kUpper] < timed.start;
  if (!afterWholes && !(goesOn && last->voiceEnd[kLower] == timed.start)) return;
  std::swap(parts[kUpper], parts[kLower]);
  upperGoesOnAsLower = true;
}

}  // namespace abc_writer
