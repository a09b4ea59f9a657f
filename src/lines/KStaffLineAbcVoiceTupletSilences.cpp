// The ABC writer's bars in two voices: the tuplet signs of a voice that
// falls silent under its tuplet's bracket.

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "lines/KStaffLineAbcVoiceTupletColumns.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"

namespace abc_writer {

namespace {

// The column of the first bar line after the column (-1: none).
int BarLineAfter(const KLineTime& time, int pos) {
  for (const KColumnTime& c : time.Columns()) {
    if (c.pos > pos && c.kind == KColumnTime::Kind::kBar) return c.pos;
  }
  return -1;
}

// Whether a tuplet of the upper voice silent under it between its runs of
// columns (runs) fills those silences with rests of its time rather than
// writing a sign for each run: where a run is one column that notes of the
// lower voice start with, and no bracket of the lower voice lies over the
// bar's columns. Read back, that run's one-column bracket over notes of
// both voices would scale the lower voice's notes as well.
bool FillsSilencesInTuplet(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                           const CObList& attachments, const std::vector<std::pair<int, int>>& runs, int voice) {
  if (voice != kUpper) return false;
  // (The lower voice's notes that start with it, in its column or one of
  // their own, join its column when read back.)
  const auto lowerStartsWith = [&](int pos) {
    const int start = time.At(pos)->start;
    return std::any_of(written.begin(), written.end(), [&](const auto& column) {
      return column.second.has[kLower] && time.At(column.first)->start == start;
    });
  };
  const bool oneColumnBeside = std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
    return run.second == 1 && lowerStartsWith(run.first);
  });
  return oneColumnBeside && std::none_of(written.begin(), written.end(), [&](const auto& column) {
           return UnderBracketOfVoice(attachments, time, column.first, kLower);
         });
}

// The silences of the voice before each run after the first, where rests
// of the tuplet's time fill every one of them (TupletGapRests): by the
// column after the silence, the tuplet's num and den (its notes sound num /
// den of their written length); and how many rests they take. Nothing where
// one of them is filled so by no rests, or a column of the lower voice
// starts within one of them.
std::map<int, std::pair<int, int>> SilencesInTupletTime(const std::map<int, WrittenColumn>& written,
                                                        const KLineTime& time, const std::set<int>& onsets,
                                                        const std::vector<std::pair<int, int>>& runs, int voice,
                                                        int& rests) {
  std::map<int, std::pair<int, int>> gaps;
  rests = 0;
  for (std::size_t k = 1; k < runs.size(); ++k) {
    const KColumnTime& timed = *time.At(runs[k].first);
    const int from = written.at(runs[k].first).silentFrom[voice];
    std::size_t filling =
        timed.tupletNum == timed.tupletDen
            ? 0
            : TupletGapRests(from, timed.start, onsets, timed.tupletNum, timed.tupletDen).size();
    // (Between more than two runs, only where one rest or rests that start
    // with the bar's columns fill it: rests of columns of their own, one
    // after another, in one of several silences, may read back with the
    // lower voice's notes beside the voice's under the bracket.)
    if (runs.size() > 2 && filling > 1 &&
        GapRests(from, timed.start, onsets, timed.tupletNum, timed.tupletDen).empty())
      filling = 0;
    // (Nor where a column of the lower voice starts within the silence: read
    // back beside the rests, its notes would be the tuplet's too.)
    const bool lowerWithin = std::any_of(written.begin(), written.end(), [&](const auto& column) {
      const int start = time.At(column.first)->start;
      return column.second.has[kLower] && start > from && start < timed.start;
    });
    if (filling == 0 || lowerWithin) return {};
    rests += static_cast<int>(filling);
    gaps[runs[k].first] = {timed.tupletNum, timed.tupletDen};
  }
  return gaps;
}

}  // namespace

void SplitTupletsAtSilences(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                            const CObList& attachments, const std::set<int>& onsets, Pieces& pieces,
                            std::map<int, std::string> voiceTuplets[2],
                            std::map<int, std::pair<int, int>> gapTuplets[2]) {
  for (const auto& [bracket, voice, first, last] : VoiceBracketsOfBar(written, time, attachments)) {
    const std::vector<std::pair<int, int>> runs = VoiceRuns(written, first, last, voice);
    int count = 0;
    for (const auto& run : runs) count += run.second;
    if (runs.size() < 2) continue;
    // (One that goes on past the bar line, its sign counting its notes there
    // too, takes a sign of its own there, as the bar's part of a tuplet of
    // one voice does that has no silence; so it does into a bar of two
    // voices: "DD & (4::1Dz/4(4::1D|(4::1C2 & D", where no rest of the
    // tuplet's time fills the 60 ticks before the second D, a 4:3 tuplet
    // making 45 of z/4.)
    // (Its sign stands before its first note of its own voice.)
    const int signAt = FirstCountedColumn(*bracket, time, bracket->GetPos());
    if (TakeTupletSign(pieces, signAt, TupletSign(bracket->GetText(), count), voice)) {
      int rests = 0;
      const std::map<int, std::pair<int, int>> gaps =
          FillsSilencesInTuplet(written, time, attachments, runs, voice)
              ? SilencesInTupletTime(written, time, onsets, runs, voice, rests)
              : std::map<int, std::pair<int, int>>();
      if (!gaps.empty()) {
        voiceTuplets[voice][runs.front().first] += TupletSign(bracket->GetText(), count + rests);
        gapTuplets[voice].insert(gaps.begin(), gaps.end());
        continue;
      }
    } else {
      const int barLine = BarLineAfter(time, written.rbegin()->first);
      const int after = barLine >= 0 && barLine < last ? TupletSpan(*bracket, time) - count : 0;
      if (after <= 0 ||
          !TakeTupletSign(pieces, signAt, TupletSign(bracket->GetText(), count + after), voice))
        continue;
      pieces.before.emplace(barLine + 1, TupletSign(bracket->GetText(), after));
    }
    for (const auto& [at, notes] : runs) voiceTuplets[voice][at] += TupletSign(bracket->GetText(), notes);
  }
}

}  // namespace abc_writer
