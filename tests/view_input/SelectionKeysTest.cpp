// Shift extends the selection; the selection filter decides which keys keep
// it, clear it or leave it to typed entry; Ctrl+arrows nudge its highlight.

#include "KeysFixture.h"

namespace {
namespace selection_keys_test {

namespace {

using SelectionKeys = KeysFixture;

// With no selection, Shift+Right from column 1 selects columns 1 to 2 on the caret's line and
// carries the caret to column 2.
TEST_F(SelectionKeys, ShiftRightWithoutASelectionSelectsTheNextColumn) {
  CaretAt(kStaff, 1);
  Press(VK_RIGHT, kShift);
  EXPECT_TRUE(view->SelectionRectShown());
  EXPECT_EQ(view->m_selFirstColumn, 1);
  EXPECT_EQ(view->m_selLastColumn, 2);
  EXPECT_EQ(view->m_selFirstLine, kStaff);
  EXPECT_EQ(view->GetCaretColumn(), 2);
}

// The first Shift+Down selects only the caret's own line. Neither the current line nor the caret
// column moves.
TEST_F(SelectionKeys, ShiftDownWithoutASelectionSelectsTheWholeLineAndLeavesTheCaret) {
  CaretAt(kStaff, 1);
  Press(VK_DOWN, kShift);
  EXPECT_TRUE(view->SelectionRectShown());
  EXPECT_EQ(view->m_selFirstLine, kStaff);
  EXPECT_EQ(view->m_selLastLine, kStaff);
  EXPECT_EQ(view->GetCurrentLine(), kStaff);
  EXPECT_EQ(view->GetCaretColumn(), 1);
}

// The second Shift+Down extends the selection and moves the current line to kTabTop. The first
// one, as shown above, leaves the current line where it was.
TEST_F(SelectionKeys, ShiftDownWithASelectionExtendsItByALine) {
  CaretAt(kStaff, 1);
  Press(VK_DOWN, kShift);
  Press(VK_DOWN, kShift);
  EXPECT_EQ(view->m_selFirstLine, kStaff);
  EXPECT_EQ(view->m_selLastLine, kTabTop);
  EXPECT_EQ(view->GetCurrentLine(), kTabTop);
}

TEST_F(SelectionKeys, HomeClearsTheSelectionThenGoesToColumnZero) {
  CaretAt(kStaff, 2);
  Select(kStaff, kStaff, 0, 2);
  // Home first removes the highlight and then moves the caret to column 0. Escape, below, removes
  // it but leaves the caret at column 2.
  Press(VK_HOME);
  EXPECT_FALSE(view->SelectionRectShown());
  EXPECT_EQ(view->GetCaretColumn(), 0);
}

TEST_F(SelectionKeys, EscapeClearsTheSelectionAndLeavesTheCaret) {
  CaretAt(kStaff, 2);
  Select(kStaff, kStaff, 0, 2);
  Press(VK_ESCAPE);
  EXPECT_FALSE(view->SelectionRectShown());
  EXPECT_EQ(view->GetCaretColumn(), 2);
}

struct KeptCase {
  const char* name;
  UINT key;
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeysThatKeepTheSelection : public KeysFixture, public ::testing::WithParamInterface<KeptCase> {};

// These keys pass through the selection filter to typed entry. The highlight's left and right
// edges and the caret's line and column must stay exactly as they were.
TEST_P(KeysThatKeepTheSelection, LeaveSelectionAndCaretAlone) {
  CaretAt(kStaff, 1);
  Select(kStaff, kStaff, 0, 2);
  // The rectangle is copied before the key press so that its edges can be compared afterward.
  const RECT before = view->m_selRect;
  Press(GetParam().key);
  EXPECT_TRUE(view->SelectionRectShown());
  EXPECT_EQ(view->m_selRect.left, before.left);
  EXPECT_EQ(view->m_selRect.right, before.right);
  EXPECT_EQ(view->GetCaretColumn(), 1);
  EXPECT_EQ(view->GetCurrentLine(), kStaff);
}

INSTANTIATE_TEST_SUITE_P(Filter, KeysThatKeepTheSelection,
                         ::testing::Values(KeptCase{"a digit", '5'}, KeptCase{"a note value letter", 'Q'},
                                           KeptCase{"the w key", 'W'}, KeptCase{"a letter that types", 'B'}),
                         [](const ::testing::TestParamInfo<KeptCase>& info) {
                           return CaseName(info.param.name);
                         });

struct NudgeCase {
  const char* name;
  UINT key;
  unsigned mods;
  // The expected change of each highlight edge, in pixels.
  int dLeft, dTop, dRight, dBottom;
};
void PrintTo(const NudgeCase& c, std::ostream* os) { *os << c.name; }

class SelectionNudge : public KeysFixture, public ::testing::WithParamInterface<NudgeCase> {};

// Ctrl+arrow moves only the highlight, one pixel per press. The column range, the caret and the
// document's modified flag are untouched.
TEST_P(SelectionNudge, MovesOneEdgeOnePixelAndKeepsTheColumns) {
  const NudgeCase& c = GetParam();
  CaretAt(kStaff, 1);
  Select(kStaff, kStaff, 0, 2);
  const RECT before = view->m_selRect;
  Press(c.key, c.mods);
  EXPECT_EQ(view->m_selRect.left - before.left, c.dLeft);
  EXPECT_EQ(view->m_selRect.top - before.top, c.dTop);
  EXPECT_EQ(view->m_selRect.right - before.right, c.dRight);
  EXPECT_EQ(view->m_selRect.bottom - before.bottom, c.dBottom);
  EXPECT_EQ(view->m_selFirstColumn, 0);
  EXPECT_EQ(view->m_selLastColumn, 2);
  EXPECT_EQ(view->GetCaretColumn(), 1);
  EXPECT_FALSE(doc.IsModified());
}

// Ctrl alone widens or grows an edge outward, and adding Shift pulls the same edge inward. For
// example, Ctrl+Right adds 1 to the right edge and Ctrl+Shift+Right takes 1 from it. Up and down
// are tried with Ctrl alone.
INSTANTIATE_TEST_SUITE_P(
    Edges, SelectionNudge,
    ::testing::Values(NudgeCase{"ctrl right widens to the right", VK_RIGHT, kCtrl, 0, 0, 1, 0},
                      NudgeCase{"ctrl shift right narrows from the right", VK_RIGHT, kCtrl | kShift, 0, 0, -1,
                                0},
                      NudgeCase{"ctrl left widens to the left", VK_LEFT, kCtrl, -1, 0, 0, 0},
                      NudgeCase{"ctrl shift left narrows from the left", VK_LEFT, kCtrl | kShift, 1, 0, 0, 0},
                      NudgeCase{"ctrl up grows upward", VK_UP, kCtrl, 0, -1, 0, 0},
                      NudgeCase{"ctrl down grows downward", VK_DOWN, kCtrl, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<NudgeCase>& info) { return CaseName(info.param.name); });

TEST_F(SelectionKeys, CtrlPageDownGoesToTheEndOfTheLastVisibleLineWithoutSelecting) {
  // A larger client area is set before FindTopLine, so GetLastVisible is measured for this window.
  host.client = RECT{0, 0, 800, 200};
  CaretAt(0, 0);
  view->FindTopLine(0);
  const int last = view->GetLastVisible();
  // Shift is held too, yet no selection appears. The caret goes to the last visible line and
  // stands just past its last column, at the line's length.
  Press(VK_NEXT, kCtrl | kShift);
  EXPECT_EQ(view->GetCurrentLine(), last);
  EXPECT_EQ(view->GetCaretColumn(), Line(last)->GetLength());
  EXPECT_FALSE(view->SelectionRectShown());
}

}  // namespace

}  // namespace selection_keys_test
}  // namespace
