// A further overlay's long note tied on into notes that sound its pitch
// alone after the other voices have ended (the line's last notes, or plain
// notes of stems down follow them): the tie and the notes it holds on into,
// with those after them, stay in the overlay (ABC ties a note only to the
// next note of its voice). Written in another voice, the tie would stand
// after a note of another pitch and hold nothing, and abc2midi would strike
// the held note again.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_overlay_tie_into_last_notes_test {

struct HeldCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const HeldCase& heldCase, std::ostream* out) { *out << heldCase.name; }

class OverlayTieIntoLastNotes : public AbcWriterTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(OverlayTieIntoLastNotes, GoesOnInTheOverlayAndReadsBack) {
  const HeldCase& heldCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(heldCase.abc), std::string(heldCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ties, OverlayTieIntoLastNotes,
    ::testing::Values(
        HeldCase{"BelowTwoVoicesOfQuarters", "d2c2 & c4 & A8-A4", "d2c2z4 & c4z4 & A8-A4"},
        HeldCase{"BelowEighthsAndAHalf", "cdef & C4 & G,8-G,4", "cdefz4 & C4z4 & G,8-G,4"},
        // The second voice sounds the held pitch too, before the tie ends.
        HeldCase{"InUnisonWithTheSecondVoice", "G2E2 & C2z2 & C8-C4", "G2E2z4 & C2z2z4 & C8-C4"},
        HeldCase{"AfterRestsOfBothVoices", "cc z6 & A z7 & A8-A4", "ccz6 & Az7 & A8-A4"},
        // Notes of stems down follow the held ones: the overlay goes on
        // with them to the line's end.
        HeldCase{"BeforeAQuarter", "d2c2 & c4 & A8-A4G2", "d2c2z4 & c4z4 & A8-A4G2"},
        HeldCase{"BeforeAQuarterOfAnotherOctave", "cdef & C4 & G,8-G,4A,2", "cdefz4 & C4z4 & G,8-G,4A,2"},
        HeldCase{"BeforeTwoQuartersAfterAUnison", "G2E2 & C2z2 & C8-C4D2E2", "G2E2z4 & C2z2z4 & C8-C4D2E2"}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// The held notes stand beside a longer note of the second voice: the
// overlay leaves them to the voices, and the writing reads back as itself.
class OverlayTieBesideAnotherNote : public AbcWriterTest {};

TEST_F(OverlayTieBesideAnotherNote, StaysWithTheVoicesAndReadsBackTheSame) {
  EXPECT_FALSE(ExpectWrittenReadsBack("d2c2 & c4 & A8-A4G2 & z8E6").empty());
}

}  // namespace abc_overlay_tie_into_last_notes_test
}  // namespace
