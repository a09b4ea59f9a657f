// A tuplet the overlay opens before a bar line and that goes on into the
// next bar, where the line's time scales the notes of both voices of the
// bar's first column. The overlay's sign before the bar line counts its
// notes there and closes at the bar line, so a reader carries nothing into
// the upper voice after it: the upper voice's note takes a sign of its own,
// beside the overlay's, or it would read back at its full length.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_overlay_tuplet_closed_at_the_bar_line_test {

struct ClosedCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const ClosedCase& closedCase, std::ostream* out) { *out << closedCase.name; }

class OverlayTupletClosedAtTheBarLine : public AbcWriterTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(OverlayTupletClosedAtTheBarLine, SignsTheUpperVoiceAfterTheBarLineAndReadsBack) {
  const ClosedCase& closedCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(closedCase.abc), std::string(closedCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Tuplets, OverlayTupletClosedAtTheBarLine,
    ::testing::Values(
        ClosedCase{"ATriplet", "D&(3D2|c2&c3", "D & (3::1D2|(3::1c3 & (3::1c3"},
        ClosedCase{"BeforeALaterBar", "D&(3D2|c2&c3|d8", "D & (3::1D2|(3::1c3 & (3::1c3|d8"},
        ClosedCase{"BeforeAnUnscaledNote", "D&(3D2|c2&c3c", "D & (3::1D2|(3::1c3 & (3::1c3c"}),
    [](const ::testing::TestParamInfo<ClosedCase>& info) { return std::string(info.param.name); });

}  // namespace abc_overlay_tuplet_closed_at_the_bar_line_test
}  // namespace
