// Columns put into a staff line by the wrap's InsertColumns: the columns from
// the insertion on move right by the width opened, and a block of cut columns
// goes in among the line's own columns, after those of its position, with the
// line kept in order of position.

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
namespace wrap_columns_test {

namespace {

using column_lines::Columns;
using column_lines::Dump;
using column_lines::LineOf;

// The columns as a block cut from a line of their own, in the order given.
KColumnBlock BlockOf(const Columns& columns) {
  if (columns.empty()) return {};
  std::unique_ptr<KStaffLine> scratch = LineOf(columns);
  return CutColumns(*scratch, 0, 1000);
}

struct InsertCase {
  const char* name;
  Columns line;
  Columns block;
  int at;
  int width;
  const char* expected;
};

void PrintTo(const InsertCase& c, std::ostream* out) { *out << c.name; }

class InsertColumnsTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertColumnsTest, PutsTheBlockAmongTheLinesColumnsInOrderOfPosition) {
  const InsertCase& c = GetParam();
  std::unique_ptr<KStaffLine> line = LineOf(c.line);
  InsertColumns(*line, c.at, c.width, BlockOf(c.block));
  EXPECT_EQ(Dump(*line), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, InsertColumnsTest,
    ::testing::Values(
        InsertCase{"an empty block opens columns from the insertion on",
                   {{1, 0}, {2, 1}, {3, 2}, {4, 3}},
                   {},
                   2,
                   3,
                   "1@0 2@1 3@5 4@6"},
        InsertCase{"a block goes in between",
                   {{1, 0}, {2, 1}, {3, 2}},
                   {{7, 0}, {8, 1}},
                   1,
                   2,
                   "1@0 7@1 8@2 2@3 3@4"},
        InsertCase{"a block wider than its opening stands after the columns of its positions",
                   {{1, 0}, {2, 1}, {3, 2}},
                   {{7, 0}, {8, 1}, {9, 2}},
                   1,
                   1,
                   "1@0 7@1 2@2 8@2 3@3 9@3"},
        InsertCase{"a block at the end follows the line",
                   {{1, 0}, {2, 1}},
                   {{7, 0}, {8, 2}},
                   2,
                   3,
                   "1@0 2@1 7@2 8@4"},
        InsertCase{"a block fills an empty line", {}, {{7, 0}, {8, 2}}, 0, 3, "7@0 8@2"},
        InsertCase{"a line out of order is put in order", {{1, 3}, {2, 1}, {3, 5}}, {}, 4, 1, "2@1 1@3 3@6"},
        InsertCase{"a block out of order is put in order",
                   {{1, 0}, {2, 1}},
                   {{8, 1}, {7, 0}},
                   1,
                   2,
                   "1@0 7@1 8@2 2@3"}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace wrap_columns_test
}  // namespace
