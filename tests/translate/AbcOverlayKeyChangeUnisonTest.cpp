// A key change in a bar of three voices, where a further overlay's note
// after it writes its accidental (the reader may set the key change's
// column at another time than the staff has it), beside a note of the
// upper voice on that row in the same column: read back, the column's row
// holds the accidental for both, so the upper voice's note writes it too,
// and the bar writes the same again.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_overlay_key_change_unison_test {

struct UnisonCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const UnisonCase& unisonCase, std::ostream* out) { *out << unisonCase.name; }

class OverlayKeyChangeUnison : public AbcWriterTest, public ::testing::WithParamInterface<UnisonCase> {};

TEST_P(OverlayKeyChangeUnison, WritesTheAccidentalInBothVoicesAndReadsBack) {
  const UnisonCase& unisonCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(unisonCase.abc), std::string(unisonCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    KeyChanges, OverlayKeyChangeUnison,
    ::testing::Values(
        UnisonCase{"ToASharpKey", "B2c2&d2[K:D]c2&dDg", "B2[K:D]^c2 & dDg & d2^c2"},
        UnisonCase{"ToAFlatKey", "B2B2&d2[K:F]B2&dDg", "B2[K:F]_B2 & dDg & d2_B2"},
        // The middle voice writes a natural before the key change as well.
        UnisonCase{"AfterANaturalOfTheMiddleVoice", "B2c2&d2[K:D]c2&dCg", "B2[K:D]^c2 & d=Cg & d2^c2"}),
    [](const ::testing::TestParamInfo<UnisonCase>& info) { return std::string(info.param.name); });

}  // namespace abc_overlay_key_change_unison_test
}  // namespace
