// The rests of one voice's part of a column in a bar of two voices: those
// that bring the voice up to the column, and the column's rests alone that
// go on from the voice's own time. (Methods of TwoVoiceBarWriter, see
// KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

#include <string>
#include <utility>
#include <vector>

#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/KChord.h"
#include "model/KLineTime.h"

namespace abc_writer {

// The voice's part of the column is rests alone that go on from the voice's
// time rather than the column's start: where the voice's notes before them
// still sound, or where it is silent for less than the shortest rest the
// reader makes and no tuplet's rest fills that silence.
bool TwoVoiceBarWriter::RestsGoOnFromTheVoicesTime(const KChord* column, const KColumnTime& timed,
                                                   int voice) const {
  const bool sounding = clock[voice] > timed.start;
  // (A silence that a tuplet's rest fills is written so.)
  std::vector<int> starts;
  const bool shortGap =
      clock[voice] < timed.start && timed.start - clock[voice] < kShortestRest &&
      RestsText(clock[voice], timed.start - clock[voice], unit, starts, restLengths).find('(') == std::string::npos;
  return (sounding || shortGap) && timed.tupletNum == timed.tupletDen && timed.otherNum == timed.otherDen &&
         HoldsRestsAlone(*column, parts[voice]) &&
         (byLength || SharedRestTupletSign(parts[voice], attachments, time, timed, voice).empty());
}

// The rests that bring the voice up to the column.
void TwoVoiceBarWriter::WriteRestsUpTo(const KChord* column, const KColumnTime& timed, int voice) {
  const int pos = column->GetPos();
  std::string& text = voices[voice];
  if (timed.start > clock[voice] && !RestsGoOnFromTheVoicesTime(column, timed, voice)) {
    // (Under a tuplet written in this voice, rests of its time.)
    const auto tuplet = gapTuplets[voice].find(pos);
    const auto [num, den] = tuplet != gapTuplets[voice].end() ? tuplet->second : std::pair<int, int>(1, 1);
    const std::vector<int> rests = num == den ? GapRestsClearOfDots(clock[voice], timed.start, onsets, dotted)
                                              : TupletGapRests(clock[voice], timed.start, onsets, num, den);
    const auto fieldsBeforeRestAt = [&](int start) {
      const auto waiting = fieldsBeforeUpperRest.find(start);
      if (voice != kUpper || waiting == fieldsBeforeUpperRest.end()) return;
      text += NewKeys(waiting->second.first);
      fieldsBeforeUpperRest.erase(waiting);
    };
    int restStart = clock[voice];
    for (const int rest : rests) {
      fieldsBeforeRestAt(restStart);
      AddItem(items[voice], restStart, VoiceItem::kRests);
      // (One of a tuplet's time that starts with no column stands in a
      // column of its own.)
      if (num != den) readOnsets.insert(restStart);
      restStart += rest;
      text += "z" + LengthText(static_cast<int>(1LL * rest * den / num), unit);
    }
    if (rests.empty()) {
      fieldsBeforeRestAt(clock[voice]);
      WriteRestsText(voice, clock[voice], timed.start);
    }
  }
}

void TwoVoiceBarWriter::WriteRestsText(int voice, int from, int to) {
  std::vector<int> starts;
  voices[voice] += RestsText(from, to - from, unit, starts, restLengths);
  readOnsets.insert(starts.begin(), starts.end());
  for (const int start : starts) AddItem(items[voice], start, VoiceItem::kRests);
}

}  // namespace abc_writer
