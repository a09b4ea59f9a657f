// Columns the wrap carries down: a run cut from a line goes in front of what
// the carry already holds, in the line's order, and comes out again at the
// columns it took in the line; the line's columns after the run close up.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "lines/KStaffLine.h"
#include "ColumnLines.h"
#include "model/KChord.h"
#include "support/CaseName.h"
#include "view/music/ViewWrapColumns.h"

namespace {
namespace column_carry_test {

namespace {

// The row of the column already carried when the run is cut.
constexpr int kCarriedRow = 9;

using column_lines::Columns;
using column_lines::Dump;
using column_lines::LineOf;

struct CarryCase {
  const char* name;
  Columns line;
  int from;
  int to;
  const char* lineAfter;
  const char* carried;  // the carry's columns put into an empty line at 0
};

void PrintTo(const CarryCase& c, std::ostream* out) { *out << c.name; }

class ColumnCarryTest : public ::testing::TestWithParam<CarryCase> {};

TEST_P(ColumnCarryTest, ARunCutToTheFrontComesOutInOrderBeforeWhatWasCarried) {
  const CarryCase& c = GetParam();
  std::unique_ptr<KStaffLine> line = LineOf(c.line);
  KColumnCarry carry(*line);
  // One column already on its way down.
  std::unique_ptr<KStaffLine> before = LineOf({{kCarriedRow, 0}});
  carry.PutAt(CutColumns(*before, 0, 1), 0);

  carry.CutFront(*line, c.from, c.to);
  EXPECT_EQ(Dump(*line), c.lineAfter);
  const int width = c.to - c.from + 1;
  EXPECT_EQ(carry.Length(), width);

  std::unique_ptr<KStaffLine> target = LineOf({});
  InsertColumns(*target, 0, width, carry.TakeFront(width));
  EXPECT_EQ(Dump(*target), c.carried);
  EXPECT_TRUE(carry.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ColumnCarryTest,
    ::testing::Values(
        CarryCase{"the rest of a line", {{1, 0}, {2, 1}, {3, 2}, {4, 3}}, 2, 4, "1@0 2@1", "3@0 4@1 9@2"},
        CarryCase{"a run from the middle of a line",
                  {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 5}},
                  1,
                  3,
                  "1@0 4@1 5@3",
                  "2@0 3@1 9@2"},
        CarryCase{"a run with a blank column in it", {{1, 0}, {2, 2}, {3, 4}}, 1, 4, "1@0 3@1", "2@1 9@3"},
        CarryCase{"a line out of order", {{3, 2}, {1, 0}, {4, 3}, {2, 1}}, 1, 4, "1@0", "2@0 3@1 4@2 9@3"}),
    [](const ::testing::TestParamInfo<CarryCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace column_carry_test
}  // namespace
