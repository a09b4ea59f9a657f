// The octave treble clefs ("treble-8", "treble+8") sound their letters an
// octave away from where they are written, as ABC players play them, also
// when the clef changes within a line of music, whose staff keeps the clef it
// started with. The bass clef's low ledger notes keep their pitch down to A0.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_clef_octave_test {

namespace {

struct ClefCase {
  const char* name;
  const char* tune;
  const char* sounding;
};

class AbcClefOctave : public AbcReaderTest, public ::testing::WithParamInterface<ClefCase> {};

TEST_P(AbcClefOctave, TheLettersSoundWhereTheClefInForcePutsThem) {
  ClearPending();
  EXPECT_EQ(SoundingNotes(ReadAbcText(GetParam().tune)), GetParam().sounding) << GetParam().tune;
}

INSTANTIATE_TEST_SUITE_P(
    Clefs, AbcClefOctave,
    ::testing::Values(
        ClefCase{"WholeLineUnderTrebleMinus8", "L:1/4\nK:C clef=treble-8\nG c|", "G3:480 C4:480"},
        ClefCase{"TrebleMinus8WithinATrebleLine", "L:1/4\nK:C\nG [K:treble-8] G c|", "G4:480 G3:480 C4:480"},
        ClefCase{"TreblePlus8WithinATrebleLine", "L:1/4\nK:C\nG [K:treble+8] G|", "G4:480 G5:480"},
        ClefCase{"BackToTrebleWithinATrebleMinus8Line", "L:1/4\nK:C clef=treble-8\nG [K:treble] G|",
                 "G3:480 G4:480"},
        ClefCase{"TrebleMinus8WithinABassLine", "L:1/4\nK:C bass\nG,, [K:treble-8] G|", "G2:480 G3:480"},
        ClefCase{"LedgerNotesUnderTheBassStaff", "L:1/4\nK:C bass\nD,,, C,,, B,,,, A,,,,|",
                 "D1:480 C1:480 B0:480 A0:480"},
        ClefCase{"TheNextLineTakesTheOctaveClef", "L:1/4\nK:C\nG [K:treble-8] G|\nG|",
                 "G4:480 G3:480 G3:480"}),
    [](const ::testing::TestParamInfo<ClefCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace abc_clef_octave_test
}  // namespace
