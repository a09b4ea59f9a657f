// A tuplet the overlay opens before the bar line whose count runs on into a
// bar of two voices, where the line's time scales the notes of both voices
// after the bar line: the overlay's part before the bar line closes there,
// and after it each voice writes a sign of its own over its notes, so that
// the upper voice's notes read back in the tuplet's time too.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace tuplet_of_the_overlay_going_on_past_the_bar_line_test {

struct GoingOnCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const GoingOnCase& goingOn, std::ostream* out) { *out << goingOn.name; }

class TupletOfTheOverlayGoingOnPastTheBarLine : public AbcWriterTest,
                                                public ::testing::WithParamInterface<GoingOnCase> {};

TEST_P(TupletOfTheOverlayGoingOnPastTheBarLine, IsSignedInBothVoicesAfterTheBarLineAndReadsBack) {
  const GoingOnCase& goingOn = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(goingOn.abc), std::string(goingOn.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Tuplets, TupletOfTheOverlayGoingOnPastTheBarLine,
    ::testing::Values(
        // The overlay's tuplet starts with the bar's first column.
        GoingOnCase{"FromTheBarsFirstColumn", "D&(4D2|c2&c3", "D & (4::1D2|(4::1c3 & (4::1c3"},
        // It starts after notes of both voices.
        GoingOnCase{"AfterNotesOfBothVoices", "E2D&E2(4D2|c2&c3", "E2D & E2(4::1D2|(4::1c3 & (4::1c3"},
        // The overlay's note after the bar line is a chord.
        GoingOnCase{"OverAChordOfTheOverlay", "D&(4D2|c2&[Ac]3", "D & (4::1D2|(4::1c3 & (4::1[A3c3]"}),
    [](const ::testing::TestParamInfo<GoingOnCase>& info) { return std::string(info.param.name); });

}  // namespace tuplet_of_the_overlay_going_on_past_the_bar_line_test
}  // namespace
