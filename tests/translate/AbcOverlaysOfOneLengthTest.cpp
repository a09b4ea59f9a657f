// A column's longer notes of both voices that are of one length (a row's dot
// lengthens the unison of the dotted notes beside them): written as further
// overlays of their own, they read back as one chord of the lower voice,
// which writes them as one overlay; so they go out as that chord at once.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_overlays_of_one_length_test {

struct LengthCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const LengthCase& lengthCase, std::ostream* out) { *out << lengthCase.name; }

class FurtherOverlaysOfOneLength : public AbcWriterTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(FurtherOverlaysOfOneLength, GoOutAsOneChordAndReadBack) {
  const LengthCase& lengthCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(lengthCase.abc), std::string(lengthCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, FurtherOverlaysOfOneLength,
    ::testing::Values(
        LengthCase{"OnTheRowsOfTheLowerChord", "[GB,]4&[G,B,]3&G,4", "G4 & [G,3B,3] & [G,6B,6]"},
        LengthCase{"BelowAnUpperNoteOfAnotherRow", "[cE,]4&[C,E,]3&C,4", "c4 & [C,3E,3] & [C,6E,6]"},
        LengthCase{"BeforeABarOfOneVoice", "[GB,]4&[G,B,]3&G,4|G8", "G4 & [G,3B,3] & [G,6B,6]|G8"}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

}  // namespace abc_overlays_of_one_length_test
}  // namespace
