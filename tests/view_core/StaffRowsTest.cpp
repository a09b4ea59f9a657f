// One staff row means one place on every side of the view: a treble staff
// with a quarter note on each of its five lines is painted into an image, and
// for each line as drawn the row that the pitch, the note head, the caret and
// a click give it are the same.

#include <QImage>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ViewTestFixture.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "platform/qt/KQtImageDC.h"
#include "platform/qt/KQtSymbolLoader.h"
#include "platform_qt/WidgetTestApp.h"
#include "support/ImageTestSupport.h"
#include "view/input/ViewMouseCodes.h"

namespace {
namespace staff_rows_test {

namespace {

constexpr int kQuarterUp = 8;
constexpr int kFinalBar = 23;
// The notes stand in columns 1..5; the staff runs on empty to column 8.
constexpr int kFirstNoteColumn = 1;
constexpr int kEmptyColumn = 7;

struct StaffLineCase {
  const char* name;
  int line;  // 0 the top line .. 4 the bottom line, as drawn
  int row;
  int midi;  // the note's pitch under the treble clef
};
void PrintTo(const StaffLineCase& c, std::ostream* os) { *os << c.name; }

class StaffRows : public ViewTest, public ::testing::WithParamInterface<StaffLineCase> {
 protected:
  StaffRows() { WidgetTestApp(); }

  // Paints a treble staff with a quarter note (stem up) on each of rows 14,
  // 16, 18, 20 and 22, one a column.
  void Paint() {
    SelectSymbolSize(0, 0);
    staff_ = new KStaffLine(0, 0, 0);
    for (int i = 0; i < 5; ++i)
      staff_->GetObjList()->AddTail(new KChord(kFirstNoteColumn + i, 14 + 2 * i, kQuarterUp, 0));
    staff_->GetObjList()->AddTail(new KChord(9, 1, kFinalBar, 0));
    staff_->MarkChanged();
    line_ = AddLine(staff_, staff_->GetSpaceAbove(0) + 24 + staff_->GetSpaceBelow(0));
    view.m_currentLine = line_;
    view.PlaceCaret();  // sets the content origin of the staff's columns
    image_ = stavlin_test::WhiteImage(400, Entry(line_).bottom + 20);
    KQtImageDC dc(image_);
    dc.IntersectClipRect(0, 0, image_.width(), image_.height());
    view.OnDraw(&dc);
  }

  bool Ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < image_.width() && y < image_.height() &&
           image_.pixel(x, y) != stavlin_test::kWhite;
  }
  // The page x of the left edge of a column of the staff.
  int ColumnLeft(int column) const { return view.m_contentOrigin + g_NoteColumnWidth[0] * column; }

  // The y of each staff line as drawn: the inked pixel rows of an empty
  // column of the staff.
  std::vector<int> DrawnLines() const {
    std::vector<int> lines;
    const int x = ColumnLeft(kEmptyColumn) + g_NoteColumnWidth[0] / 2;
    for (int y = Entry(line_).top; y <= Entry(line_).bottom; ++y)
      if (Ink(x, y)) lines.push_back(y);
    return lines;
  }

  KQtSymbolLoader loader{QStringLiteral(STAVLIN_RESOURCE_DIR)};
  ScopedSymbolLoader loaderScope{loader};
  KStaffLine* staff_ = nullptr;
  int line_ = 0;
  QImage image_;
};

TEST_P(StaffRows, ALineAsDrawnIsOneRowForThePitchTheHeadTheCaretAndAClick) {
  const StaffLineCase& c = GetParam();
  Paint();
  stavlin_test::SaveForLook(image_, "stavlin-staff-rows");
  const std::vector<int> lines = DrawnLines();
  ASSERT_EQ(lines.size(), 5u) << "five one-pixel staff lines in an empty column";
  const int lineY = lines[static_cast<size_t>(c.line)];

  // The pitch the staff gives the row.
  EXPECT_EQ(staff_->GetPitchAtRow(c.row, kFirstNoteColumn) + KStaffLine::kPitchToMidi, c.midi);

  // The note of the row has its head on the line: the head's ink under the
  // line (clear of the stem, which rises) is found in the note's column, and
  // the head reaches as far above the line as below it.
  const int column = kFirstNoteColumn + (c.row - 14) / 2;
  int left = -1;
  int right = -1;
  for (int x = ColumnLeft(column) - 4; x < ColumnLeft(column + 1); ++x) {
    if (!Ink(x, lineY + 2)) continue;
    if (left < 0) left = x;
    right = x;
  }
  ASSERT_GE(left, 0) << "no head under the line at y " << lineY;
  const int middle = (left + right) / 2;
  int up = 0;
  int down = 0;
  while (Ink(middle, lineY - up - 1)) ++up;
  while (Ink(middle, lineY + down + 1)) ++down;
  EXPECT_GE(up + down, 4) << "a head, not the line alone";
  EXPECT_LE(std::abs(up - down), 1) << "the head reaches " << up << " above the line and " << down
                                    << " below";

  // The caret on the row straddles the line.
  view.m_caretRow = c.row;
  const POINT caret = view.PlaceCaret();
  const int height = host.caret.GetSize().cy;
  EXPECT_LT(caret.y, lineY);
  EXPECT_GT(caret.y + height, lineY);
  EXPECT_LE(std::abs(2 * (lineY - caret.y) - height), 1) << "the caret is centred on the line";

  // A click on the line puts the caret on the row.
  view.m_caretRow = 11;
  view.m_mouseArmed = 1;
  const POINT at{ColumnLeft(kEmptyColumn) + 2, lineY};
  view.OnLButtonDown(MK_LBUTTON, at);
  view.OnLButtonUp(0, at);
  EXPECT_EQ(view.GetCurrentLine(), line_);
  EXPECT_EQ(view.GetCaretRow(), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    TrebleLines, StaffRows,
    ::testing::Values(StaffLineCase{"TopLineIsF5", 0, 14, 77}, StaffLineCase{"SecondLineIsD5", 1, 16, 74},
                      StaffLineCase{"MiddleLineIsB4", 2, 18, 71}, StaffLineCase{"FourthLineIsG4", 3, 20, 67},
                      StaffLineCase{"BottomLineIsE4", 4, 22, 64}),
    [](const ::testing::TestParamInfo<StaffLineCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace staff_rows_test
}  // namespace
