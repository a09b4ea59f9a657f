// A tuplet of both voices whose bracket starts at grace notes, before a
// column that holds a unison of two voices: the bar is written in two
// voices, and each voice writes the tuplet's sign before its own notes,
// after the grace notes. With the sign left at the grace notes, the upper
// voice alone wrote it and the lower voice's notes read back at their
// written lengths.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_grace_led_tuplet_over_a_unison_test {

struct GraceCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const GraceCase& graceCase, std::ostream* out) { *out << graceCase.name; }

class GraceLedTupletOverAUnison : public AbcWriterTest, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(GraceLedTupletOverAUnison, SignsTheTupletInBothVoicesAndReadsBack) {
  const GraceCase& graceCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(graceCase.abc), std::string(graceCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Graces, GraceLedTupletOverAUnison,
    ::testing::Values(
        // A duplet of one unison note, each voice going on alone after it.
        GraceCase{"BeforeADupletWithABreveAfter", "(2{g}d & dB16e", "{g}(2::1dB16 & (2::1dz15ze"},
        GraceCase{"BeforeADupletWithAWholeNoteAfter", "(2{g}d & dA8", "{g}(2::1dA8 & (2::1d"},
        // A triplet of one unison note: the lower voice's rests under it
        // are the triplet's too.
        GraceCase{"BeforeATripletOfOneNote", "(3{g}c & cB16e", "{g}(3::2cB16 & (3::1c(3:4:1z8e"}),
    [](const ::testing::TestParamInfo<GraceCase>& info) { return std::string(info.param.name); });

}  // namespace abc_grace_led_tuplet_over_a_unison_test
}  // namespace
