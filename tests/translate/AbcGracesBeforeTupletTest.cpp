// Grace notes that lead into a tuplet are written before the tuplet's sign,
// in a bar of one voice and in either voice of a bar of two: after the sign
// an ABC player counts them among the tuplet's notes and shortens them by
// its ratio. A slur that starts at the tuplet's first note follows the sign.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"
#include "translate/AbcReaderState.h"

namespace {
namespace abc_graces_before_tuplet_test {

namespace {

struct GracesBeforeTupletCase {
  const char* name;
  const char* abc;      // the music, read under L:1/8 and K:C
  const char* written;  // the music the staff read from it writes
};

void PrintTo(const GracesBeforeTupletCase& c, std::ostream* out) { *out << c.name; }

class GracesBeforeATuplet : public AbcWriterTest, public ::testing::WithParamInterface<GracesBeforeTupletCase> {};

TEST_P(GracesBeforeATuplet, AreWrittenBeforeItsSign) {
  EXPECT_EQ(ExpectWrittenReadsBack(GetParam().abc), std::string(GetParam().written) + "\r\n") << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Bars, GracesBeforeATuplet,
    ::testing::Values(
        GracesBeforeTupletCase{"in a bar of one voice", "c2 {a}(3gfe c2", "c2{a}(3gfec2"},
        GracesBeforeTupletCase{"in the upper voice of two", "c2 {a}(3gfe & C2 C2", "c2{a}(3gfe & C2C2"},
        GracesBeforeTupletCase{"in the lower voice of two", "c4 & C2 {a}(3gfe", "c4 & C2{a}(3gfe"},
        GracesBeforeTupletCase{"with a slur from the first note of the tuplet in the upper voice",
                               "c2 ({a}(3gfe) & C2 C2", "c2{a}(3(gfe) & C2C2"},
        GracesBeforeTupletCase{"with a slur from the first note of the tuplet in the lower voice",
                               "c4 & C2 ({a}(3gfe)", "c4 & C2{a}(3(gfe)"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_graces_before_tuplet_test
}  // namespace
