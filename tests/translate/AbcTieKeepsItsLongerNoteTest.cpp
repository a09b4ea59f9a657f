// Notes of two lengths, all of the lower voice's stems, that an upper
// voice's tie holds on into where the lower voice is silent: the upper voice
// keeps the longer note of the tie's pitch and the shorter note of another
// pitch goes to the lower voice. Kept as the shorter notes' chord, the tie
// would stand before a note of another pitch and hold nothing, and abc2midi
// would strike the held note again.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_tie_keeps_its_longer_note_test {

struct HeldCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const HeldCase& heldCase, std::ostream* out) { *out << heldCase.name; }

class TieIntoNotesOfTwoLengths : public AbcWriterTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(TieIntoNotesOfTwoLengths, KeepsTheLongerNoteOfItsPitchInItsVoiceAndReadsBack) {
  const HeldCase& heldCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(heldCase.abc), std::string(heldCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ties, TieIntoNotesOfTwoLengths,
    ::testing::Values(
        // The tied note starts beside a note of another pitch.
        HeldCase{"AfterAnotherPitch", "G2B2 & B4D & z2B2-B2", "G2B2-B2 & B4D"},
        // It starts in unison with the upper voice's note, with a chord before.
        HeldCase{"AfterAUnison", "B2B2 & B4D & D2B2-B2", "[D2B2]B2-B2 & B4D"},
        // The upper voice's own tie holds on into that unison.
        HeldCase{"AfterATiedUnison", "B2-B2 & B4D & D2B2-B2", "[D2B2]-B2-B2 & B4D"}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

}  // namespace abc_tie_keeps_its_longer_note_test
}  // namespace
