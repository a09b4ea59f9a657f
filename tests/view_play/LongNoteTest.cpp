// Notes and rests longer than any written value (the breve, the whole rest,
// each with its dots), read from ABC: the score writes them as tied notes of
// written values, rests as rests in a row, and they keep their whole length
// in the exported MIDI file; the score's own ABC reads back to the same
// score and the same text.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AbcScoreFixture.h"
#include "support/CaseName.h"

namespace {
namespace long_note_test {

namespace {

using viewtest::Heard;

using Case = viewtest::HeardCase;

class LongNote : public viewtest::AbcScoreFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(LongNote, SoundsForItsWholeLength) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  ImportAbcText(GetParam().abc);
  EXPECT_EQ(Show(viewtest::InEighths(ExportedNotes())), Show(GetParam().heard));
}

TEST_P(LongNote, ReadsBackFromTheScoresAbcToTheSameScore) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  ImportAbcText(GetParam().abc);
  const std::string written = ExportedAbc();
  StartNewScore();
  ImportAbcText(written);
  EXPECT_EQ(Show(viewtest::InEighths(ExportedNotes())), Show(GetParam().heard)) << "the ABC written:\n"
                                                                                << written;
  EXPECT_EQ(ExportedAbc(), written);
}

// C4 = 60, C#4 = 61, D4 = 62; the second voice's tune from c5 = 72.
const Case kCases[] = {
    // Four whole notes: two breves tied.
    {"four whole notes", "X:1\nM:none\nL:1/2\nK:C\nC8 D2|]\n", {{0, 60, 32}, {32, 62, 8}}},
    // Six whole notes of a sharp: the sharp holds through the tied breves.
    {"six whole notes of a sharp", "X:1\nM:none\nL:1/2\nK:C\n^C12 D2|]\n", {{0, 61, 48}, {48, 62, 8}}},
    // A double-dotted breve is a written value: one note as it was.
    {"a double dotted breve", "X:1\nM:none\nL:1/2\nK:C\nC7 D|]\n", {{0, 60, 28}, {28, 62, 4}}},
    // A rest of four whole notes between two notes.
    {"a rest of four whole notes", "X:1\nM:none\nL:1/8\nK:C\nC8 z32 D8|]\n", {{0, 60, 8}, {40, 62, 8}}},
    // The long note in a bar's second voice, under eight halves of the first
    // (written back as two voices, the breves tied in the lower one).
    {"a long note in the second voice",
     "X:1\nM:none\nL:1/2\nK:C\nc d e f g a b c' & C8|]\n",
     {{0, 60, 32},
      {0, 72, 4},
      {4, 74, 4},
      {8, 76, 4},
      {12, 77, 4},
      {16, 79, 4},
      {20, 81, 4},
      {24, 83, 4},
      {28, 84, 4}}},
    // A whole note alone in its column, where the other voice's breve still
    // sounds, follows the notes of its own voice.
    {"a whole note beside the other voice's breve",
     "X:1\nM:2/1\nL:1/2\nK:C\nc d e2 & C4|]\n",
     {{0, 60, 16}, {0, 72, 4}, {4, 74, 4}, {8, 76, 8}}},
};

INSTANTIATE_TEST_SUITE_P(Tunes, LongNote, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

}  // namespace

}  // namespace long_note_test
}  // namespace
