// Even spacing against the view: the classes of note lengths, where the
// free columns go, and groups kept aligned.

#include <gtest/gtest.h>

#include "model/KExtendedObj.h"
#include "support/ViewTestSupport.h"
#include "view/commands/CommandHandlers.h"
#include "view/commands/CommandIds.h"
#include "view/music/ViewMusic.h"

namespace {
namespace even_spacing_test {

namespace {

using namespace viewtest;

// One row of the class table: a note length in ticks and whether the column is a bar line, with
// the class SpacingClass must return for that pair.
struct ClassCase {
  int ticks;
  bool bar;
  int spacingClass;
};

class SpacingClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(SpacingClassTest, LengthsFallIntoTheirClass) {
  EXPECT_EQ(SpacingClass(GetParam().ticks, GetParam().bar), GetParam().spacingClass);
}

// The cases sit on both sides of each boundary: 1441 ticks is still class 12 while 1440 drops to
// 10, and 560 is 10 while 559 drops to 8. Shorter lengths give 0, 2 and 4, a zero-length bar gives
// 21, and a zero-length non-bar gives 90.
INSTANTIATE_TEST_SUITE_P(Classes, SpacingClassTest,
                         ::testing::Values(ClassCase{1920, false, 12}, ClassCase{1441, false, 12},
                                           ClassCase{1440, false, 10}, ClassCase{560, false, 10},
                                           ClassCase{559, false, 8}, ClassCase{320, false, 8},
                                           ClassCase{240, false, 0}, ClassCase{120, false, 2},
                                           ClassCase{60, false, 4}, ClassCase{0, true, 21},
                                           ClassCase{0, false, 90}),
                         [](const auto& info) {
                           // gtest needs each generated name to be unique, so the bar flag is
                           // added to the name. That is what tells "Ticks0Bar" from "Ticks0".
                           return "Ticks" + std::to_string(info.param.ticks) + (info.param.bar ? "Bar" : "");
                         });

class EvenSpacingTest : public ViewScoreFixture {
 protected:
  // A staff of the columns (code, column), staff length giving `free` columns.
  KStaffLine* Staff(std::initializer_list<std::pair<int, int>> columns, int free) {
    // Bar lines go in at row 1 with code kBar, and every other column goes in at row 10 with its
    // own code.
    auto* staff = new KStaffLine(0, 0, 0);
    int last = 0;
    for (const auto& [code, pos] : columns) {
      staff->GetObjList()->AddTail(code == kBar ? new KChord(pos, 1, kBar, 0) : new KChord(pos, 10, code, 0));
      last = pos;
    }
    staff->UpdateTimeSigCache();
    // `last` is the position of the last pair given, so columns must be listed in position order
    // for `free` to hold. With last 4 and free 2 the length is 34 + 18 * 7 = 160.
    staff->SetStaffLength(34 + 18 * (last + 1 + free));
    return staff;
  }
  void SpaceCurrent() { ExecuteViewCommand(*view, cmd::kActionsEvenSpace); }
};

struct SpreadCase {
  const char* name;
  int free;
  const char* after;
};

void PrintTo(const SpreadCase& c, std::ostream* out) { *out << c.name; }

class EvenSpreadTest : public EvenSpacingTest, public ::testing::WithParamInterface<SpreadCase> {};

// A half note, an eighth, a whole note and a quarter, then a bar.
TEST_P(EvenSpreadTest, FreeColumnsGoToTheLongestNotesFirst) {
  // Codes 10, 0, 12 and 8 are the half, eighth, whole and quarter. The bar at column 4 closes the
  // line.
  Add(Staff({{10, 0}, {0, 1}, {12, 2}, {8, 3}, {kBar, 4}}, GetParam().free));
  Layout(0, 0);
  SpaceCurrent();
  EXPECT_EQ(Dump(0), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Spread, EvenSpreadTest,
    ::testing::Values(SpreadCase{"no free column leaves the line", 0,
                                 "0:half@10 1:eighth@10 2:whole@10 3:quarter@10 4:bar-line@1"},
                      SpreadCase{"one goes after the whole note", 1,
                                 "0:half@10 1:eighth@10 2:whole@10 4:quarter@10 5:bar-line@1"},
                      SpreadCase{"two also go before it", 2,
                                 "0:half@10 1:eighth@10 3:whole@10 5:quarter@10 6:bar-line@1"},
                      SpreadCase{"three then give the half note one", 3,
                                 "0:half@10 2:eighth@10 4:whole@10 6:quarter@10 7:bar-line@1"}),
    [](const auto& info) { return CaseName(info.param.name); });

// Staff sizes this for last column 9, but the length is then cut to eight columns. With the five
// objects closed up to columns 0 to 4, three free columns remain, so the result must match the
// three-free spread case.
TEST_F(EvenSpacingTest, SpacingAgainGivesTheSameLine) {
  // Columns already spread by hand are closed up first, then spread anew.
  KStaffLine* staff = Staff({{10, 0}, {0, 3}, {12, 4}, {8, 8}, {kBar, 9}}, 0);
  staff->SetStaffLength(34 + 18 * 8);
  Add(staff);
  Layout(0, 0);
  SpaceCurrent();
  const std::string once = Dump(0);
  EXPECT_EQ(once, "0:half@10 2:eighth@10 4:whole@10 6:quarter@10 7:bar-line@1");
  // A second run must not move anything, so the spreading has to start from the closed-up line
  // each time.
  SpaceCurrent();
  EXPECT_EQ(Dump(0), once);
}

TEST_F(EvenSpacingTest, ALineOfBarsAndEmptyColumnsFillsTheBarsFirst) {
  auto* staff = new KStaffLine(0, 0, 0);
  staff->GetObjList()->AddTail(new KChord(0, 1, kBar, 0));
  staff->GetObjList()->AddTail(new KChord(1, 1, kBar, 0));
  staff->GetObjList()->AddTail(new KChord(2, 1, kBar, 0));
  staff->UpdateTimeSigCache();
  // Three bars at columns 0 to 2 in a five-column staff leave two free columns, and each one goes
  // in front of a later bar.
  staff->SetStaffLength(34 + 18 * 5);
  Add(staff);
  Layout(0, 0);
  SpaceCurrent();
  EXPECT_EQ(Dump(0), "0:bar-line@1 2:bar-line@1 4:bar-line@1");
}

TEST_F(EvenSpacingTest, TheLinesOfAGroupGetTheSameBlanksAndStayAligned) {
  // The staff ends at column 2 with three free columns, so its length is 34 + 18 * 6 = 142. The
  // tab is given the same length so both lines have the same room.
  const POSITION staff = Add(Staff({{12, 0}, {8, 1}, {8, 2}}, 3));
  const POSITION tab = Add(MakeTab({0, 1, 2}));
  doc.GetLineAt(tab)->SetStaffLength(doc.GetLineAt(staff)->GetStaffLength());
  Group(1, {staff, tab}, true);
  Layout(0, 0);
  SpaceCurrent();
  std::vector<int> staffColumns;
  std::vector<int> tabColumns;
  for (POSITION n = List(0)->GetObjList()->GetHeadPosition(); n != nullptr;)
    staffColumns.push_back(static_cast<KPosObj*>(List(0)->GetObjList()->GetNext(n))->GetPos());
  for (POSITION n = List(1)->GetObjList()->GetHeadPosition(); n != nullptr;)
    tabColumns.push_back(static_cast<KPosObj*>(List(1)->GetObjList()->GetNext(n))->GetPos());
  // Positions are read in list order from both lines. Equal vectors mean every blank opened in one
  // line was opened at the same place in the other.
  EXPECT_EQ(staffColumns, tabColumns);
  // The last column must have moved past its start at column 2, so spacing opened at least one
  // blank.
  EXPECT_GT(staffColumns.back(), 2);
  ASSERT_FALSE(UndoSteps().empty());
  EXPECT_EQ(UndoSteps().front().kind, 3);
}

TEST_F(EvenSpacingTest, AttachmentsMoveWithTheirColumns) {
  KStaffLine* staff = Staff({{12, 0}, {8, 1}, {8, 2}}, 2);
  staff->AddAttachment(new KExtendedObj(1, 10, 0, 9, 0, 18, 4));  // a tie from column 1
  Add(staff);
  Layout(0, 0);
  SpaceCurrent();
  // The lambda returns the second node: GetNext moves `n` past the head and returns the head
  // object.
  const KPosObj* second = static_cast<KPosObj*>(List(0)->GetObjList()->GetAt([&] {
    POSITION n = List(0)->GetObjList()->GetHeadPosition();
    List(0)->GetObjList()->GetNext(n);
    return n;
  }()));
  const auto* tie = static_cast<const KExtendedObj*>(List(0)->GetAttachments()->GetHead());
  // The tie started at column 1 with the second chord, so it must now stand wherever that chord
  // moved.
  EXPECT_EQ(tie->GetPos(), second->GetPos());
  EXPECT_GT(second->GetPos(), 1);
}

}  // namespace

}  // namespace even_spacing_test
}  // namespace
