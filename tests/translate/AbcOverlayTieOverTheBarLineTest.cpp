// A further overlay's long note tied on over the bar line into the next
// bar's note of its pitch, beside voices whose notes of the column are of
// other pitches (or of its pitch, ending before it does): the tie sign
// stays after the overlay's note. After a note of another voice it would
// join notes of different pitches, which holds nothing, and abc2midi would
// strike the held note again.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_overlay_tie_over_the_bar_line_test {

struct HeldCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const HeldCase& heldCase, std::ostream* out) { *out << heldCase.name; }

class OverlayTieOverTheBarLine : public AbcWriterTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(OverlayTieOverTheBarLine, StaysAfterTheOverlaysNoteAndReadsBack) {
  const HeldCase& heldCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(heldCase.abc), std::string(heldCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ties, OverlayTieOverTheBarLine,
    ::testing::Values(
        // The two voices sound the held pitch in unison as the bar ends.
        HeldCase{"BesideAUnisonAtTheBarsEnd", "d2c2A4 & c4A4 & A8-|A4z4 & d8",
                 "d2c2A4 & c4A4 & A8-|A4z4 & d8"},
        HeldCase{"BesideOtherPitchesOnly", "d2c2B4 & c4B4 & A8-|A4z4 & d8", "d2c2B4 & c4B4 & A8-|A4z4 & d8"},
        // The voices' notes of its pitch start with it and end before it.
        HeldCase{"BesideShorterNotesOfItsPitch", "A2c2d4 & A4c4 & A8-|A4z4 & d8",
                 "A2c2d4 & A4c4 & A8-|A4z4 & d8"},
        HeldCase{"OfAChord", "d2c2A4 & c4A4 & [F8A8]-|[F4A4]z4 & d8", "d2c2A4 & c4A4 & [F8A8]-|[F4A4]z4 & d8"},
        HeldCase{"InALaterBar", "d8|d2c2A4 & c4A4 & A8-|A4z4 & d8", "d8|d2c2A4 & c4A4 & A8-|A4z4 & d8"},
        HeldCase{"BesideHalfNotesOfBothVoices", "d4A4 & c4A4 & A8-|A4z4 & d8", "d4A4 & c4A4 & A8-|A4z4 & d8"}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

}  // namespace abc_overlay_tie_over_the_bar_line_test
}  // namespace
