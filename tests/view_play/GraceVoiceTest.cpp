// Grace notes in bars written in two voices: a grace takes its time from the
// note it stands before, in that note's voice; the other voice's notes in
// the same column start on the beat and keep their whole length. Each tune
// is read as File | Import | ABC File reads it and written by File | Export |
// Full Score As MIDI File; the file's notes, read back with midicsv, are the
// judge (ticks of 480 to the quarter; a single grace is a 32nd, 60 ticks).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AbcScoreFixture.h"
#include "support/CaseName.h"

namespace {
namespace grace_voice_test {

namespace {

using Case = viewtest::HeardCase;

class GraceVoice : public viewtest::AbcScoreFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(GraceVoice, TheGraceDelaysOnlyTheNoteItStandsBefore) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  const Case& c = GetParam();
  ImportAbcText(c.abc);
  EXPECT_EQ(viewtest::Show(viewtest::InUnits(ExportedNotes(), 1), ""), viewtest::Show(c.heard, ""));
}

// A2 = 45, D4 = 62, F4 = 65, A4 = 69, B4 = 71, C5 = 72, C#5 = 73, E5 = 76,
// G5 = 79, A5 = 81, B3 = 59, B2 = 47.
const Case kCases[] = {
    {"a grace in the upper voice over a whole note of the lower voice",
     "X:1\nM:4/4\nL:1/8\nQ:1/4=90\nK:D\n\"A\" {B}A2 c2 e2 a2 & A,,8 |]\n",
     {{0, 45, 1920}, {0, 71, 60}, {60, 69, 420}, {480, 73, 480}, {960, 76, 480}, {1440, 81, 480}}},
    {"a grace in the lower voice under quarter notes of the upper voice",
     "X:1\nM:4/4\nL:1/8\nK:C\nA2 c2 e2 a2 & {B,}D4 F4|]\n",
     {{0, 59, 60},
      {0, 69, 480},
      {60, 62, 900},
      {480, 72, 480},
      {960, 65, 960},
      {960, 76, 480},
      {1440, 81, 480}}},
    {"a grace before a lower whole note under quarter notes of the upper voice",
     "X:1\nM:4/4\nL:1/8\nK:C\nA2 c2 e2 a2 & {B,,}A,,8|]\n",
     {{0, 47, 60}, {0, 69, 480}, {60, 45, 1860}, {480, 72, 480}, {960, 76, 480}, {1440, 81, 480}}},
    {"a grace before a chord of the upper voice over a lower whole note",
     "X:1\nM:4/4\nL:1/8\nK:C\n{B}[Ac]2 e2 a2 g2 & D8|]\n",
     {{0, 62, 1920},
      {0, 71, 60},
      {60, 69, 420},
      {60, 72, 420},
      {480, 76, 480},
      {960, 81, 480},
      {1440, 79, 480}}},
    // In one voice the grace still delays every note of its column.
    {"a grace before a chord in a bar of one voice",
     "X:1\nM:4/4\nL:1/8\nK:C\n{B}[Ac]2 e2 a2 g2|]\n",
     {{0, 71, 60}, {60, 69, 420}, {60, 72, 420}, {480, 76, 480}, {960, 81, 480}, {1440, 79, 480}}},
};

INSTANTIATE_TEST_SUITE_P(Tunes, GraceVoice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

}  // namespace

}  // namespace grace_voice_test
}  // namespace
