// Ties in bars written in two voices: the tied note holds on into the next
// note of its pitch that starts when it ends, whatever the other voice plays
// in between. Each tune is read as File | Import | ABC File reads it and
// written by File | Export | Full Score As MIDI File; the file's notes, read
// back with midicsv, are the judge. The same holds after the score is
// written as ABC and read back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AbcScoreFixture.h"
#include "support/CaseName.h"

namespace {
namespace two_voice_tie_test {

namespace {

using viewtest::Heard;

using Case = viewtest::HeardCase;

class TwoVoiceTie : public viewtest::AbcScoreFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(TwoVoiceTie, TheTiedNoteSoundsOnceForBothLengths) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  const Case& c = GetParam();
  ImportAbcText(c.abc);
  EXPECT_EQ(Show(viewtest::InEighths(ExportedNotes())), Show(c.heard));
}

// The score's ABC writes the tie in the voice of the note it holds, so that
// it reads back held.
TEST_P(TwoVoiceTie, ReadsBackFromTheScoresAbcWithTheTieHeld) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  const Case& c = GetParam();
  ImportAbcText(c.abc);
  const std::string written = ExportedAbc();
  StartNewScore();
  ImportAbcText(written);
  EXPECT_EQ(Show(viewtest::InEighths(ExportedNotes())), Show(c.heard)) << "the ABC written:\n" << written;
}

// A4 = 69, C5 = 72, D4 = 62, F4 = 65, C4 = 60, E4 = 64, G3 = 55, B3 = 59.
const Case kCases[] = {
    // The other voice's note in the middle of the bar lies between the tied
    // note and the note it holds into.
    {"an upper voice tied over the bar past the lower voice's second note",
     "X:1\nM:4/4\nL:1/8\nK:C\nA8- & D4 F4|A8|]\n",
     {{0, 62, 4}, {0, 69, 16}, {4, 65, 4}}},
    // The tie belongs to the lower voice's D: the upper voice's A that starts
    // when the first A ends is struck again.
    {"a lower voice tied over the bar under repeated notes of the upper voice",
     "X:1\nM:4/4\nL:1/8\nK:C\nA4 A4 & D8-|c8 & D8|]\n",
     {{0, 62, 16}, {0, 69, 4}, {4, 69, 4}, {8, 72, 8}}},
    {"a tie over a bar inside repeats, heard on both passes",
     "X:1\nM:4/4\nL:1/8\nK:C\n|:A8- & D4 F4|A8 & C8:|\n",
     {{0, 62, 4}, {0, 69, 16}, {4, 65, 4}, {8, 60, 8}, {16, 62, 4}, {16, 69, 16}, {20, 65, 4}, {24, 60, 8}}},
    {"a chord tied over the bar past the other voice's notes",
     "X:1\nM:4/4\nL:1/8\nK:C\n[CE]8- & G,4 B,4|[CE]8|]\n",
     {{0, 55, 4}, {0, 60, 16}, {0, 64, 16}, {4, 59, 4}}},
};

INSTANTIATE_TEST_SUITE_P(Tunes, TwoVoiceTie, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

}  // namespace

}  // namespace two_voice_tie_test
}  // namespace
