// An ending that starts at the bar line after a bar of three voices, where
// the further overlay's notes start last in the bar (its long note tied on
// into a shorter one): the ending's sign follows those notes. After a voice
// whose last note or rest starts earlier, the reader would start the ending
// at the overlay's next column instead of at the bar line.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_overlay_ending_at_the_bar_line_test {

struct EndingCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const EndingCase& endingCase, std::ostream* out) { *out << endingCase.name; }

class OverlayEndingAtTheBarLine : public AbcWriterTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(OverlayEndingAtTheBarLine, FollowsTheNotesThatStartLastAndReadsBack) {
  const EndingCase& endingCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(endingCase.abc), std::string(endingCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, OverlayEndingAtTheBarLine,
    ::testing::Values(
        EndingCase{"OfTheSecondTime", "f8 & Dz15 & A16-A6[2|e8|", "f8 & Dz15 & A16-A6[2|e8|"},
        EndingCase{"OfAnotherNumber", "c8 & E2z14 & G16-G6[1|c8|", "c8 & E2z14 & G16-G6[1|c8|"}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

}  // namespace abc_overlay_ending_at_the_bar_line_test
}  // namespace
