// Two tuplets of one voice and one ratio whose brackets share a column: a
// third voice's notes that a tuplet left open before its "&" goes on to
// scale, beside the second voice's own tuplet that starts at the last of
// them ("e&c(6Bb&bbbb": the third voice's four b and the second voice's B
// and b are all sextuplet eighths). Written, the later tuplet's sign counts
// the notes past the earlier one's, so that they stay scaled when read back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AbcReaderTestSupport.h"
#include "support/CaseName.h"

namespace {
namespace abc_overlay_tuplets_sharing_a_column_test {

struct SharedColumnCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const SharedColumnCase& c, std::ostream* out) { *out << c.name; }

class OverlayTupletsSharingAColumn : public AbcWriterTest, public ::testing::WithParamInterface<SharedColumnCase> {};

TEST_P(OverlayTupletsSharingAColumn, KeepTheLaterTupletsNotesScaledWhenReadBack) {
  EXPECT_EQ(ExpectWrittenReadsBack(std::string(GetParam().abc) + "\n"), std::string(GetParam().written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Bars, OverlayTupletsSharingAColumn,
    ::testing::Values(SharedColumnCase{"a sextuplet going on past the shared column by one note", "e&c(6Bb&bbbb",
                                       "e & (6::4[cb]bb[Bb](6::1b"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace abc_overlay_tuplets_sharing_a_column_test
}  // namespace
