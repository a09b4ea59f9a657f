// What the files of the ABC writer's tuplet signs in bars of two voices
// share (KStaffLineAbcVoiceTuplet*.cpp): the bar's columns as each voice
// writes them, and the signs the brackets over them leave.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"

namespace abc_writer {

// Which voices write a column of a bar of two voices, and from when a voice
// catches up in rests before it (gap: it is silent before the column).
struct WrittenColumn {
  bool has[2] = {false, false};
  bool gap[2] = {false, false};
  int silentFrom[2] = {0, 0};
  bool unequal = false;  // the lower voice's notes there differ in length
  // The column and each voice's part of its entries.
  const KChord* chord = nullptr;
  EntryMask part[2];
};

// The sign a bracket of one voice (the line's time's voice it scales) left
// before its column, by its text: erased from the signs there (with the
// voice a tuplet of one voice records for it); false where no such sign
// stands there, or where the one there of that text is the other voice's
// (a bracket of the other voice of as many notes there).
bool TakeTupletSign(Pieces& pieces, int pos, const std::string& sign, int voice);

// The runs of the voice's columns of the bar from `first` to `last` that
// follow one another (a column after a silence of the voice starts one):
// where each starts, and how many columns it holds.
std::vector<std::pair<int, int>> VoiceRuns(const std::map<int, WrittenColumn>& written, int first, int last,
                                           int voice);

// A bracket of one voice over columns of a bar: the line's time's voice it
// scales (0 the lower one) and the columns it spans.
struct VoiceBracket {
  const KExtendedObj* bracket;
  int voice;
  int first;
  int last;
};

// The brackets of one voice that start in the bar or before it, in the
// order of the line's attachments. (One that starts before the bar's first
// column, at a key or meter change, has its sign there still; one of an
// earlier bar has written its sign already, and none is found for it.)
std::vector<VoiceBracket> VoiceBracketsOfBar(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                                             const CObList& attachments);

// A column the other voice's bracket (of voice `other`) spans.
bool UnderBracketOfVoice(const CObList& attachments, const KLineTime& time, int pos, int other);

// A tuplet of one voice of the bar whose voice is silent between two of its
// columns under the bracket (the other voice's rest beside the voice's notes
// holds them back until the other voice's note ends, "c4 & (3D[Dz]D"): a
// reader would count the rests that fill that silence in its sign, and scale
// them. Where a tuplet of the upper voice would so leave a run of one column
// beside the lower voice's notes (FillsSilencesInTuplet), and rests of the
// tuplet's time fill each silence, the voice writes those rests in the
// tuplet, its sign counting them ("(3::4dez/4f & c/2bb": e ends 40 ticks
// before f starts); read back, the voice's notes stay under one bracket of
// that voice. Else it is written as one sign for each run of
// the voice's columns that follow one another, each counting that run
// ("(3::1D z3(3::1z/2 (3::2DD"), at the run's first column (voiceTuplets).
// Left where it is when its sign counts other than the voice's columns of the
// bar under it.
void SplitTupletsAtSilences(const std::map<int, WrittenColumn>& written, const KLineTime& time,
                            const CObList& attachments, const std::set<int>& onsets, Pieces& pieces,
                            std::map<int, std::string> voiceTuplets[2],
                            std::map<int, std::pair<int, int>> gapTuplets[2]);

}  // namespace abc_writer
