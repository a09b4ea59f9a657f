// A release puts the caret on the clicked display line, at the column and
// row under the pointer, by the rules of each line family.

#include <functional>

#include "MouseFixture.h"
#include "model/DocServices.h"

namespace {
namespace click_row_test {

using namespace ::mousetest;

namespace {

using viewtest::CaseName;

// Where to click, page coordinates, computed from the laid-out score.
using PointOf = std::function<POINT(const MouseFixture&)>;

// Checks where a left-button release puts the caret in a laid-out score holding staff, tablature,
// percussion, chord, text and rhythm lines, using MouseFixture for page coordinates and clicks.
// Each RowCase computes its point from the fixture through StaffRowY and TabRowY, so the expected
// line, column and row follow the layout rather than fixed pixels. Further tests cover columns on
// the measured text and rhythm lines and clicks in a short, scrolled window. They also cover press
// and release states: the first release after opening, selection anchors, label clicks, right
// clicks, a view with no lines and play-range marking.
struct RowCase {
  std::string name;
  // A function of the fixture, because the layout exists only after SetUp has run.
  PointOf at;
  int line;
  int column;
  int row;  // -1: the row the caret had before the click
};

// Prints the name only; a std::function has no useful printed form.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// The page y of a staff row's line or space, where a click gives the row: each
// row is half a staff space (3 pixels) down from row 14, the top staff line.
int StaffRowY(const MouseFixture& f, int line, int row) {
  // For example, row 22 is 8 rows, or 24 pixels, below the top line, and row 9 is 15 pixels above
  // it.
  return f.Top(line) + f.SpaceAbove(line) + (row - 14) * 3;
}
// ... and on a tablature line, whose strings are rows 2.5 and on, 10 pixels apart.
int TabRowY(const MouseFixture& f, int line, int row) {
  // Row r lies (r - 2) string spacings below row 2, then 2 pixels higher; for example, row 7 is
  // five spacings below row 2's y.
  return f.Top(line) + f.SpaceAbove(line) + (row - 2) * TabStringSpacing(0) - 2;
}

const RowCase kRowCases[] = {
    {"staff top line at column 0",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(0), StaffRowY(f, kStaff, 14)};
     },
     kStaff, 0, 14},
    {"staff bottom line at column 3",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(3), StaffRowY(f, kStaff, 22)};
     },
     kStaff, 3, 22},
    {"staff above its top line",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(1), StaffRowY(f, kStaff, 9)};
     },
     kStaff, 1, 9},
    {"staff below its bottom line",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(2), StaffRowY(f, kStaff, 30)};
     },
     kStaff, 2, 30},
    {"staff half a column rounds to the next",
     [](const MouseFixture& f) {
       // Nine pixels past column 4 rounds up to column 5 while eight stays on column 4, so the
       // rounding point falls between 8 and 9 pixels.
       return POINT{MouseFixture::NoteColumnX(4) + 9, StaffRowY(f, kStaff, 18)};
     },
     kStaff, 5, 18},
    {"staff just short of half a column stays",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(4) + 8, StaffRowY(f, kStaff, 18)};
     },
     kStaff, 4, 18},
    {"staff left of its clef takes column 0",
     [](const MouseFixture& f) {
       // An x of 20 lies left of the clef and still gives column 0.
       return POINT{20, StaffRowY(f, kStaff, 18)};
     },
     kStaff, 0, 18},
    {"staff top of its band takes the highest row it reaches",
     [](const MouseFixture& f) {
       // The band's top edge lies above row 14 but yields only row 6 in this layout.
       return POINT{MouseFixture::NoteColumnX(0), f.Top(kStaff)};
     },
     kStaff, 0, 6},
    {"tablature first string",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(2), TabRowY(f, kTab, 2)};
     },
     kTab, 2, 2},
    {"tablature sixth string",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(0), TabRowY(f, kTab, 7)};
     },
     kTab, 0, 7},
    {"tablature bottom of its band stops at row 9",
     [](const MouseFixture& f) {
       // Even at the band's bottom edge the tablature row stops at 9.
       return POINT{MouseFixture::NoteColumnX(1), f.Bottom(kTab)};
     },
     kTab, 1, 9},
    {"tablature top of its band",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(1), f.Top(kTab)};
     },
     kTab, 1, 1},
    {"percussion staff always row 18 high",
     [](const MouseFixture& f) {
       // The percussion line gives row 18 anywhere in its band; it is checked near the top and
       // near the bottom.
       return POINT{MouseFixture::NoteColumnX(2), f.Top(kDrums) + 2};
     },
     kDrums, 2, 18},
    {"percussion staff always row 18 low",
     [](const MouseFixture& f) {
       return POINT{MouseFixture::NoteColumnX(2), f.Bottom(kDrums) - 2};
     },
     kDrums, 2, 18},
    {"chord line keeps the row",
     [](const MouseFixture& f) {
       // By this case's arithmetic, 11 + 8 * 3 = 35 is column 3 on the chord line, which takes the
       // column but leaves the caret's row at the 11 set beforehand.
       return POINT{11 + 8 * 3, f.Top(kChords) + 5};
     },
     kChords, 3, -1},
    {"far right of the staff's music lands just after it",
     [](const MouseFixture& f) {
       // Twenty columns past kLastBar still lands on kLastBar + 1, one column after the staff's
       // music.
       return POINT{MouseFixture::NoteColumnX(kLastBar + 20), StaffRowY(f, kStaff, 18)};
     },
     kStaff, kLastBar + 1, 18},
    {"far right of the tablature's music lands just after it",
     [](const MouseFixture& f) {
       // Column 9 lies beyond the tablature's music, so the caret goes to column 3, just after it.
       return POINT{MouseFixture::NoteColumnX(9), TabRowY(f, kTab, 4)};
     },
     kTab, 3, 4},
    {"below the score lands on the last line above its lower space",
     [](const MouseFixture& f) {
       // Even 200 pixels below the last line's band the click lands on kDrums.
       return POINT{MouseFixture::NoteColumnX(1), f.Bottom(kDrums) + 200};
     },
     kDrums, 1, 18},
};

class ClickRow : public MouseFixture, public ::testing::WithParamInterface<RowCase> {};

// The caret row is set to 11 first, so a case expecting -1 can tell a kept row from a new one.
// Every click must also make the current type that of the clicked line, beep nothing and record no
// edit.
TEST_P(ClickRow, PutsTheCaretOnTheLineColumnAndRow) {
  const RowCase& c = GetParam();
  view->m_caretRow = 11;
  const POINT at = c.at(*this);
  Click(at.x, at.y);
  EXPECT_EQ(view->GetCurrentLine(), c.line);
  EXPECT_EQ(view->GetCurrentType(), Entry(c.line).type);
  EXPECT_EQ(view->GetCaretColumn(), c.column);
  EXPECT_EQ(view->GetCaretRow(), c.row < 0 ? 11 : c.row);
  EXPECT_TRUE(ui.Beeps().empty());
  EXPECT_EQ(EditSteps(), 0) << "a click without a toolbox symbol edits nothing";
}

INSTANTIATE_TEST_SUITE_P(Families, ClickRow, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Measured lines: a click at a column's own x gives that column back.
class ClickMeasured : public MouseFixture {};

// The click's x is column 6's own x, measured on the text line with the host's measuring DC, plus
// m_contentLeft and 1 pixel. It gives column 6, and the row stays at 20 as set before.
TEST_F(ClickMeasured, TextLineColumnIsTheCharacterUnderThePointer) {
  auto* text = dynamic_cast<KStrLine*>(Line(kText));
  ASSERT_NE(text, nullptr);
  const int x = text->GetXOfColumn(host.GetMeasureDC(), view->m_textFonts, 6) + view->m_contentLeft + 1;
  view->m_currentLine = kStaff;
  view->m_caretRow = 20;
  Click(x, Top(kText) + 4);
  EXPECT_EQ(view->GetCurrentLine(), kText);
  EXPECT_EQ(view->GetCaretColumn(), 6);
  EXPECT_EQ(view->GetCaretRow(), 20);
}

TEST_F(ClickMeasured, RhythmLineColumnIsTheColumnUnderThePointer) {
  auto* rhythm = dynamic_cast<KRhythmLine*>(Line(kRhythm));
  ASSERT_NE(rhythm, nullptr);
  // GetColumnX for column 5, offset by m_contentLeft, maps back to column 5.
  const int x = rhythm->GetColumnX(host.GetMeasureDC(), 5, 0) + view->m_contentLeft;
  Click(x, Top(kRhythm) + 4);
  EXPECT_EQ(view->GetCurrentLine(), kRhythm);
  EXPECT_EQ(view->GetCaretColumn(), 5);
}

// The window shows only part of the score.
// A window whose bottom edge cuts through the rhythm line.
constexpr int kShortWindow = 227;

class ClickScrolled : public MouseFixture {
 protected:
  void SetUp() override {
    MouseFixture::SetUp();
    host.client = RECT{0, 0, 800, kShortWindow};
    view->FindTopLine(0);
  }
};

// Releasing on the rhythm line's shown part makes it current and scrolls until its bottom is in
// the window, with the window's top on the first visible line's top.
TEST_F(ClickScrolled, ReleaseOnAPartlyShownLineMovesThereAndScrollsItIn) {
  ASSERT_LT(view->GetLastVisible(), kRhythm)
      << "the rhythm line must start inside the window and end below it";
  ASSERT_LT(Top(kRhythm), kShortWindow);
  Click(40, Top(kRhythm) + 2);
  EXPECT_EQ(view->GetCurrentLine(), kRhythm);
  EXPECT_GT(host.scroll.y, 0);
  EXPECT_LE(Bottom(kRhythm), host.scroll.y + kShortWindow) << "the line's bottom is in the window";
  EXPECT_EQ(host.scroll.y, Top(view->GetFirstVisible())) << "the window starts on a line's top";
}

// A press 50 pixels below the last band anchors the selection's first and last line on the last
// line, kLineCount - 1.
TEST_F(ClickScrolled, PressOutsideEveryLineAnchorsOnTheLastLine) {
  view->OnLButtonDown(MK_LBUTTON, POINT{MouseFixture::NoteColumnX(1), Bottom(kDrums) + 50});
  EXPECT_EQ(view->m_selFirstLine, kLineCount - 1);
  EXPECT_EQ(view->m_selLastLine, kLineCount - 1);
}

// Setting host.scroll.y directly stands for a scroll-bar move; the click must still hit kDrums by
// going from the current scroll rather than the visible lines the view had laid out before.
TEST_F(ClickScrolled, ClickAfterTheBarMovedTheWindowHitsTheLineUnderThePointer) {
  // The scroll bar moved the window without the view laying out its
  // visible lines again.
  host.scroll.y = Top(kRhythm);
  Click(MouseFixture::NoteColumnX(1), Top(kDrums) + 30);
  EXPECT_EQ(view->GetCurrentLine(), kDrums);
}

class ClickStates : public MouseFixture {};

// With m_mouseArmed at 0, the first release only sets it to 1 and leaves the button not held. The
// caret stays on kText, and only the second identical click moves it to the staff.
TEST_F(ClickStates, FirstReleaseAfterOpeningOnlyArmsTheView) {
  view->m_mouseArmed = 0;
  Click(MouseFixture::NoteColumnX(2), Top(kStaff) + 40);
  EXPECT_EQ(view->GetCurrentLine(), kText);
  EXPECT_EQ(view->m_mouseArmed, 1);
  EXPECT_EQ(view->m_leftButtonHeld, 0);
  Click(MouseFixture::NoteColumnX(2), Top(kStaff) + 40);
  EXPECT_EQ(view->GetCurrentLine(), kStaff);
}

// The press anchors all three selection columns at 3 and sets the pixel left to column 3's own x
// rather than the pressed x, 2 pixels further right. The button is held, but nothing is
// highlighted until a drag.
TEST_F(ClickStates, PressAnchorsTheSelectionOnTheClickedColumn) {
  view->OnLButtonDown(MK_LBUTTON, Client(MouseFixture::NoteColumnX(3) + 2, Top(kTab) + 30));
  EXPECT_EQ(view->m_selFirstLine, kTab);
  EXPECT_EQ(view->m_selAnchorColumn, 3);
  EXPECT_EQ(view->m_selFirstColumn, 3);
  EXPECT_EQ(view->m_selLastColumn, 3);
  EXPECT_EQ(view->m_selPixelLeft, MouseFixture::NoteColumnX(3));
  EXPECT_EQ(view->m_leftButtonHeld, 1);
  EXPECT_FALSE(view->SelectionRectShown()) << "a press alone shows no highlight";
}

TEST_F(ClickStates, LabelClickSelectsTheWholeLine) {
  // An x of 3 lies in the line's label area; a press there selects the whole line from pixel 0 at
  // once.
  view->OnLButtonDown(MK_LBUTTON, Client(3, Top(kStaff) + 20));
  EXPECT_EQ(view->m_selFirstLine, kStaff);
  EXPECT_EQ(view->m_selLastLine, kStaff);
  EXPECT_EQ(view->m_selPixelLeft, 0);
  EXPECT_TRUE(view->SelectionRectShown());
}

// While a selection is shown, the first label press only clears it and does not hold the button;
// after the release, the next label press selects the line.
TEST_F(ClickStates, LabelClickAfterASelectionOnlyClearsIt) {
  Select(kStaff, kTab, 0, 2);
  ASSERT_TRUE(view->SelectionRectShown());
  view->OnLButtonDown(MK_LBUTTON, Client(3, Top(kStaff) + 20));
  EXPECT_FALSE(view->SelectionRectShown());
  EXPECT_EQ(view->m_leftButtonHeld, 0);
  view->OnLButtonUp(0, Client(3, Top(kStaff) + 20));
  view->OnLButtonDown(MK_LBUTTON, Client(3, Top(kStaff) + 20));
  EXPECT_TRUE(view->SelectionRectShown()) << "the next label click selects the line";
}

// A right click on the label selects from m_contentLeft plus 34 pixels, where the clef ends in
// this layout, and leaves m_rightButton at 0 afterwards.
TEST_F(ClickStates, RightClickOnALabelSelectsFromTheClefOn) {
  RightClick(3, Top(kStaff) + 20);
  EXPECT_EQ(view->m_selFirstLine, kStaff);
  EXPECT_EQ(view->m_selPixelLeft, 34 + view->m_contentLeft);
  EXPECT_EQ(view->m_rightButton, 0);
}

// An earlier selection on the staff does not stop a right click on the tablature's label from
// selecting that line.
TEST_F(ClickStates, RightClickWithALineSelectedStillSelectsTheLine) {
  Select(kStaff, kStaff, 0, 2);
  RightClick(3, Top(kTab) + 20);
  EXPECT_EQ(view->m_selFirstLine, kTab);
  EXPECT_TRUE(view->SelectionRectShown());
}

// As with keys, a view with no lines beeps once and posts message 7041 once.
TEST_F(ClickStates, ScoreWithoutShownLinesBeepsAndSaysSo) {
  view->m_lineCount = 0;
  Click(40, 40);
  EXPECT_EQ(ui.Beeps().size(), 1u);
  EXPECT_EQ(ui.CountOf(7041), 1);
}

// While m_playAwaitStart is set, two clicks mark the range's first and last line and column
// without moving the caret. The range is written into the document settings: word70 and word72
// hold the two lines, and word75 - word74 equals the pixel width from m_playStartX to m_playEndX.
// This also marks the document modified.
TEST_F(ClickStates, PlayRangeClicksMarkStartAndEndWithoutMovingTheCaret) {
  view->m_playAwaitStart = 1;
  Click(MouseFixture::NoteColumnX(1), Top(kStaff) + 40);
  EXPECT_EQ(view->m_playFirstLine, kStaff);
  EXPECT_EQ(view->m_playFirstColumn, 1);
  EXPECT_EQ(view->m_playAwaitEnd, 1);
  EXPECT_EQ(view->GetCurrentLine(), kText) << "the caret stays";
  Click(MouseFixture::NoteColumnX(2), Top(kTab) + 40);
  EXPECT_EQ(view->m_playLastLine, kTab);
  EXPECT_EQ(view->m_playLastColumn, 2);
  EXPECT_EQ(view->m_playAwaitEnd, 0);
  EXPECT_EQ(view->GetCurrentLine(), kText);
  EXPECT_EQ(doc.settings.word70, kStaff);
  EXPECT_EQ(doc.settings.word72, kTab);
  EXPECT_EQ(doc.settings.word75 - doc.settings.word74, view->m_playEndX - view->m_playStartX);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ClickStates, LeavingANoteLineMarksItForItsFinalLayout) {
  view->m_currentLine = kStaff;
  view->m_currentType = Entry(kStaff).type;
  // The changed flag is cleared first, so a flag seen afterwards can only come from the click that
  // leaves the staff.
  List(kStaff)->ClearChanged();
  Click(40, Top(kText) + 4);
  EXPECT_NE(List(kStaff)->IsChanged(), 0);
}

}  // namespace

}  // namespace click_row_test
}  // namespace
