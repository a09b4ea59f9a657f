// The caret keys of the score view: columns, line ends, lines, caret rows,
// the crossing between paired tablature lines, and the refusals that beep.

#include "KeysFixture.h"

namespace {
namespace caret_keys_test {

namespace {

// Checks the score view's caret keys through KeysFixture: CaretAt places the caret, Press sends a
// key with modifiers, and the tests read the caret's line, column and row, the beeps and the
// messages. A table of cases covers column moves, line ends, line moves, caret rows within a staff
// and a tablature, and the crossing between the paired tablature lines TT and TB. These cases are
// switched by the arrowKeysWithinStaff option and the read-only flag. Single tests cover text
// lines, scrolling, paging with and without selection, overwrite mode and a view with no lines. A
// second table checks that any key drops a pending extended-object placement or play range.
struct CaretCase {
  const char* name;
  int line, column, row;  // where the caret starts
  UINT key;
  unsigned mods;
  // Copied into m_options.arrowKeysWithinStaff. With 1, plain up and down move the caret's row and
  // Ctrl with them leaves the line; with 0 the two are swapped.
  int arrowsWithinStaff;
  // Copied into m_readOnly; read-only, Ctrl+Up leaves the line even with the option at 0.
  int readOnly;
  int wantLine, wantColumn, wantRow;
  // Expected beeps; 1 marks a refused move, where the caret stays where it was.
  size_t beeps;
};

void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

class CaretKeys : public KeysFixture, public ::testing::WithParamInterface<CaretCase> {};

// Every move must leave the document unmodified and show no message; a beep is the only sign of a
// refusal.
TEST_P(CaretKeys, PutCaretWhereTheKeySays) {
  const CaretCase& c = GetParam();
  view->m_options.arrowKeysWithinStaff = static_cast<BYTE>(c.arrowsWithinStaff);
  view->m_readOnly = c.readOnly;
  CaretAt(c.line, c.column, c.row);
  Press(c.key, c.mods);
  EXPECT_EQ(view->GetCurrentLine(), c.wantLine);
  EXPECT_EQ(view->GetCaretColumn(), c.wantColumn);
  EXPECT_EQ(view->GetCaretRow(), c.wantRow);
  EXPECT_EQ(ui.Beeps().size(), c.beeps);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_FALSE(doc.IsModified()) << "a caret move is no change to the score";
}

// Short names keep the case rows readable; S is the staff line, and TT and TB are the upper and
// lower lines of the tablature pair.
constexpr int S = KeysFixture::kStaff;
constexpr int TT = KeysFixture::kTabTop;
constexpr int TB = KeysFixture::kTabBottom;

// Rows run from 0 at a tablature's top to 37 as the staff's lowest, and moving past either end
// beeps. Down from staff row 12 enters the tablature at row 4, and up from tablature row 6 enters
// the staff at row 18. Within the pair, row 7 of TT and row 2 of TB step into each other, while
// row 2 of TT goes up to row 1 on its own line.
INSTANTIATE_TEST_SUITE_P(
    Moves, CaretKeys,
    ::testing::Values(
        CaretCase{"right moves one column", S, 0, 18, VK_RIGHT, kNone, 0, 0, S, 1, 18, 0},
        CaretCase{"left at column zero does nothing", S, 0, 18, VK_LEFT, kNone, 0, 0, S, 0, 18, 0},
        CaretCase{"home goes to column zero", S, 2, 18, VK_HOME, kNone, 0, 0, S, 0, 18, 0},
        CaretCase{"end goes to the end of the line", S, 0, 18, VK_END, kNone, 0, 0, S, 3, 18, 0},
        CaretCase{"ctrl end goes to the end of the last line", S, 0, 18, VK_END, kCtrl, 0, 0,
                  KeysFixture::kTextEnd, 3, 18, 0},
        CaretCase{"ctrl home goes to the first line", S, 2, 18, VK_HOME, kCtrl, 0, 0, 0, 0, 18, 0},
        CaretCase{"down from a staff enters the tablature at row four", KeysFixture::kGroupStaff, 0, 12,
                  VK_DOWN, kNone, 0, 0, KeysFixture::kGroupTab, 0, 4, 0},
        CaretCase{"up from a tablature enters the staff at row eighteen", KeysFixture::kGroupTab, 0, 6, VK_UP,
                  kNone, 0, 0, KeysFixture::kGroupStaff, 0, 18, 0},
        CaretCase{"up on the first line beeps", 0, 0, 18, VK_UP, kNone, 0, 0, 0, 0, 18, 1},
        CaretCase{"down within the staff when arrows move within staff", S, 0, 18, VK_DOWN, kNone, 1, 0, S, 0,
                  19, 0},
        CaretCase{"ctrl up leaves the line when arrows move within staff", TT, 0, 4, VK_UP, kCtrl, 1, 0, S, 0,
                  18, 0},
        CaretCase{"ctrl up moves the row when arrows move between lines", S, 0, 18, VK_UP, kCtrl, 0, 0, S, 0,
                  17, 0},
        CaretCase{"read only ctrl up leaves the line whatever the option", TT, 0, 4, VK_UP, kCtrl, 0, 1, S, 0,
                  18, 0},
        CaretCase{"staff row thirty seven is the lowest", S, 0, 37, VK_DOWN, kNone, 1, 0, S, 0, 37, 1},
        CaretCase{"tablature row zero is the highest", TT, 0, 0, VK_UP, kNone, 1, 0, TT, 0, 0, 1},
        CaretCase{"up from the first string of tab b goes to the last string of tab t", TB, 0, 2, VK_UP,
                  kNone, 1, 0, TT, 0, 7, 0},
        CaretCase{"down from the last string of tab t goes to the first string of tab b", TT, 0, 7, VK_DOWN,
                  kNone, 1, 0, TB, 0, 2, 0},
        CaretCase{"up from the first string of tab t stays on its line", TT, 0, 2, VK_UP, kNone, 1, 0, TT, 0,
                  1, 0}),
    [](const ::testing::TestParamInfo<CaretCase>& info) { return CaseName(info.param.name); });

using CaretMoves = KeysFixture;

// Up and down through text lines keep the caret's pixel x and not just the column number; here
// both lines give column 3 at the same x.
TEST_F(CaretMoves, UpAndDownThroughTextLinesKeepTheCaretAtTheSameX) {
  CaretAt(kTextAbc, 3);
  const POINT before = host.caret.GetPos();
  Press(VK_DOWN);
  EXPECT_EQ(view->GetCurrentLine(), kTextXyz);
  EXPECT_EQ(view->GetCaretColumn(), 3);
  EXPECT_EQ(host.caret.GetPos().x, before.x);
}

// Right past the last character appends a blank to the text line instead of stopping, so this move
// does change the text.
TEST_F(CaretMoves, RightAtTheEndOfALineTypesABlank) {
  CaretAt(kTextXyz, 3);
  Press(VK_RIGHT);
  EXPECT_EQ(Text(kTextXyz), "xyz ");
  EXPECT_EQ(view->GetCaretColumn(), 4);
}

// From column 0, Ctrl+Right lands on column 4, the start of the next word on the kTextAbc line.
TEST_F(CaretMoves, CtrlRightStepsToTheNextWord) {
  CaretAt(kTextAbc, 0);
  Press(VK_RIGHT, kCtrl);
  EXPECT_EQ(view->GetCaretColumn(), 4);
}

// With m_autoScroll set and arrows within the staff, down scrolls the window by one line instead
// of changing the row, and it does not beep.
TEST_F(CaretMoves, AutoScrollModeScrollsOneLineInsteadOfMovingTheRow) {
  host.client = RECT{0, 0, 800, 200};
  view->m_options.arrowKeysWithinStaff = 1;
  CaretAt(kGroupStaff, 0, 18);
  view->FindTopLine(0);
  view->m_autoScroll = 1;
  const int firstBefore = view->GetFirstVisible();
  Press(VK_DOWN);
  EXPECT_EQ(view->GetFirstVisible(), firstBefore + 1);
  EXPECT_EQ(view->GetCurrentLine(), kGroupStaff) << "the caret's line is now the first visible one";
  EXPECT_TRUE(ui.Beeps().empty());
}

// The 200-pixel client is shorter than the score. Page Down makes the old last visible line the
// first visible one, puts the caret on it and scrolls the host down.
TEST_F(CaretMoves, PageDownMovesTheCaretAWindowDown) {
  host.client = RECT{0, 0, 800, 200};
  CaretAt(0, 0);
  view->FindTopLine(0);
  const int lastVisible = view->GetLastVisible();
  Press(VK_NEXT);
  EXPECT_EQ(view->GetFirstVisible(), lastVisible);
  EXPECT_EQ(view->GetCurrentLine(), lastVisible);
  EXPECT_GT(host.scroll.y, 0);
}

TEST_F(CaretMoves, PageUpComesBackAWindowUp) {
  host.client = RECT{0, 0, 800, 200};
  CaretAt(0, 0);
  view->FindTopLine(0);
  Press(VK_NEXT);
  const int paged = view->GetCurrentLine();
  ASSERT_GT(paged, 0);
  Press(VK_PRIOR);
  EXPECT_LT(view->GetCurrentLine(), paged);
  EXPECT_EQ(view->GetFirstVisible(), 0);
}

TEST_F(CaretMoves, ShiftPageDownSelectsWholeLinesToTheTarget) {
  host.client = RECT{0, 0, 800, 200};
  CaretAt(0, 0);
  view->FindTopLine(0);
  Press(VK_NEXT, kShift);
  EXPECT_TRUE(view->SelectionRectShown());
  EXPECT_EQ(view->m_selFirstLine, 0);
  EXPECT_EQ(view->m_selLastLine, view->GetCurrentLine());
}

// Each Insert toggles m_entryMode between 0 and 1 and mirrors it in g_viewMirrors.overwrite,
// without marking the document modified.
TEST_F(CaretMoves, InsertTwiceLeavesOverwriteModeAsItWas) {
  CaretAt(kStaff, 0);
  Press(VK_INSERT);
  EXPECT_EQ(view->m_entryMode, 1);
  EXPECT_EQ(g_viewMirrors.overwrite, 1);
  Press(VK_INSERT);
  EXPECT_EQ(view->m_entryMode, 0);
  EXPECT_EQ(g_viewMirrors.overwrite, 0);
  EXPECT_FALSE(doc.IsModified());
}

// With m_lineCount 0 nothing is shown; a key then beeps once and posts message 7041.
TEST_F(CaretMoves, NoLinesShownBeepsAndSaysSo) {
  view->m_lineCount = 0;
  Press(VK_RIGHT);
  EXPECT_EQ(ui.Beeps().size(), 1u);
  EXPECT_EQ(ui.MessageIds(), std::vector<UINT>{7041});
}

// A key lets go of what the mouse was about to mark, and does nothing else:
// the caret stays, and the next key works as usual.
struct PendingMarkCase {
  const char* name;
  int pending;  // 0: a crescendo waiting for its end click, 1: a play range
                // waiting for its start, 2: for its end
  UINT key;
  unsigned mods;
};

void PrintTo(const PendingMarkCase& c, std::ostream* os) { *os << c.name; }

class PendingMark : public KeysFixture, public ::testing::WithParamInterface<PendingMarkCase> {};

// The crescendo is armed through OnInsertExtendedObject, whereas the play-range waits are set up
// by writing the view's flags and first line directly.
TEST_P(PendingMark, IsGivenUpByAnyKey) {
  const PendingMarkCase& c = GetParam();
  CaretAt(kStaff, 1, 18);
  if (c.pending == 0) {
    ASSERT_EQ(view->OnInsertExtendedObject(41091), 1);  // Insert/Extended Object/Crescendo
    ASSERT_EQ(view->m_extClicksWanted, 1);
    ASSERT_EQ(host.cursor, CStavlinView::kCursorCross);
  } else {
    // A range awaiting its end (pending 2) already has a first line, kStaff here; one awaiting its
    // start has none, which is -1.
    view->m_playAwaitStart = c.pending == 1 ? 1 : 0;
    view->m_playAwaitEnd = c.pending == 2 ? 1 : 0;
    view->m_playFirstLine = c.pending == 2 ? kStaff : -1;
  }
  Press(c.key, c.mods);
  EXPECT_EQ(view->GetCurrentLine(), kStaff);
  EXPECT_EQ(view->GetCaretColumn(), 1) << "the key only ends the marking";
  // One key clears the whole placement state: no clicks wanted, no pending command, no markers,
  // the normal cursor, both play-range waits off, and no attachment added to the staff.
  EXPECT_EQ(view->m_extClicksWanted, 0);
  EXPECT_EQ(view->m_pendingExtendedObject, 0U);
  EXPECT_EQ(view->m_extMarkers, 0);
  EXPECT_EQ(host.cursor, 0) << "the arrow is back";
  EXPECT_EQ(view->m_playAwaitStart, 0);
  EXPECT_EQ(view->m_playAwaitEnd, 0);
  EXPECT_EQ(Line(kStaff)->GetAttachmentCount(), 0);
  // For a play range the first line goes back to -1, and the score's settings hold 10000 in
  // word70, which the message treats as no range stored.
  if (c.pending != 0) {
    EXPECT_EQ(view->m_playFirstLine, -1);
    ScoreSettings settings;
    doc.GetSettings(settings);
    EXPECT_EQ(settings.word70, 10000) << "no play range is kept with the score";
  }
  EXPECT_TRUE(ui.Beeps().empty());
  // A second key then moves the caret as usual, so the first key was spent only on ending the
  // marking.
  Press(VK_RIGHT);
  EXPECT_EQ(view->GetCaretColumn(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PendingMark,
    ::testing::Values(PendingMarkCase{"escape ends a crescendo's placement", 0, VK_ESCAPE, kNone},
                      PendingMarkCase{"an arrow ends a crescendo's placement", 0, VK_LEFT, kNone},
                      PendingMarkCase{"end ends a crescendo's placement", 0, VK_END, kNone},
                      PendingMarkCase{"escape ends a play range awaiting its start", 1, VK_ESCAPE, kNone},
                      PendingMarkCase{"shift home ends a play range awaiting its end", 2, VK_HOME, kShift}),
    [](const ::testing::TestParamInfo<PendingMarkCase>& info) { return CaseName(info.param.name); });

}  // namespace

}  // namespace caret_keys_test
}  // namespace
