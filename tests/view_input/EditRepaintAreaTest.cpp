// What an edit inside a bracketed staff and tablature group asks the window
// to repaint: the group's lines (and what their notes reach above and below
// them) from the column before the edit on, not the music before it nor the
// line below the group; and the ledger lines at the caret, their column's
// cell, not the staff's width.

#include <algorithm>

#include "EntryFixture.h"
#include "common/Globals.h"
#include "model/KChord.h"
#include "model/KListLine.h"

namespace {

constexpr int kStaffLine = 1;  // display lines: a title, the staff, the tablature, words
constexpr int kTabLine = 2;
constexpr int kDelete = -1;  // a case's key: the Delete key, not a character

class EditRepaintArea : public EntryFixture {
 protected:
  void SetUp() override {
    EntryFixture::SetUp();
    AddText("Title");
    const POSITION staff = AddStaff();
    const POSITION tab = AddTab();
    Group(7, staff, tab, 1);
    AddText("words");
    view->m_mutualTranslation = 1;
    CaretAt(kStaffLine, 0, 18);
    // Beamed eighths, a quarter, a bar, two eighths and quarters, all on
    // the staff's lines and spaces (no ledger lines at the caret).
    Type("gtAtCtDtq|atftqq");
  }

  // The row of the first note of the staff's column (the caret's row for
  // a key that takes that note).
  int NoteRow(int column) const {
    const KChord* cell = AsChord(ListAt(view->GetDisplayEntry(kStaffLine).line)->GetObjAt(column, 0));
    return cell != nullptr && cell->GetNoteCount() > 0 ? cell->GetNote(0).position : 18;
  }

  // The page x of the staff's column, where its cell starts.
  int ColumnX(int column) const {
    const int size = view->GetSizeIndex() != 0 ? 1 : 0;
    const int width = view->m_typeColumnWidth[0] > 0 ? view->m_typeColumnWidth[0] : g_NoteColumnWidth[size];
    return view->m_contentOrigin + width * column;
  }
  int ColumnWidth() const { return ColumnX(1) - ColumnX(0); }
  // The invalidated rectangles in page coordinates, and what they cover.
  std::vector<RECT> Repainted() const {
    std::vector<RECT> page;
    const POINT scroll = view->GetVirtualScrollPosition();
    for (RECT r : host.invalidated) {
      r.left += scroll.x;
      r.right += scroll.x;
      r.top += scroll.y;
      r.bottom += scroll.y;
      page.push_back(r);
    }
    return page;
  }
  static RECT Bounds(const std::vector<RECT>& rects) {
    RECT all{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const RECT& r : rects) {
      all.left = std::min(all.left, r.left);
      all.top = std::min(all.top, r.top);
      all.right = std::max(all.right, r.right);
      all.bottom = std::max(all.bottom, r.bottom);
    }
    return all;
  }
};

struct GroupEdit {
  const char* name;
  int column;  // the caret's
  int key;     // a character typed, or kDelete
};
void PrintTo(const GroupEdit& c, std::ostream* os) { *os << c.name; }

class EditInAGroup : public EditRepaintArea, public ::testing::WithParamInterface<GroupEdit> {};

TEST_P(EditInAGroup, RepaintsTheGroupsLinesFromTheColumnBeforeItOn) {
  const GroupEdit& c = GetParam();
  const int taken = c.key == '\b' ? c.column - 1 : c.column;
  CaretAt(kStaffLine, c.column, NoteRow(taken));
  const std::string before = Dump(view->GetDisplayEntry(kStaffLine).line).text;
  host.invalidated.clear();
  if (c.key == kDelete) {
    view->OnKeyDown(VK_DELETE, 1, 0);
  } else {
    view->OnChar(static_cast<UINT>(c.key), 1, 0);
  }
  ASSERT_NE(Dump(view->GetDisplayEntry(kStaffLine).line).text, before) << "the key changed the staff";
  ASSERT_FALSE(host.invalidated.empty());

  const std::vector<RECT> repainted = Repainted();
  const RECT all = Bounds(repainted);
  const DisplayLine& staff = view->GetDisplayEntry(kStaffLine);
  const DisplayLine& tab = view->GetDisplayEntry(kTabLine);
  const POINT scroll = view->GetVirtualScrollPosition();
  // Everything the edit may have changed: both lines, from the column
  // before the one it changed (a beam or the line's end drawn there) to the
  // window's right edge.
  EXPECT_LE(all.left, ColumnX(std::max(taken - 1, 0)));
  EXPECT_GE(all.right, scroll.x + host.client.right);
  EXPECT_LE(all.top, staff.top);
  EXPECT_GE(all.bottom, tab.bottom);
  // And not the music before it, nor the line below the group.
  EXPECT_GT(all.left, ColumnX(0)) << "the staff from its first column";
  const DisplayLine& words = view->GetDisplayEntry(kTabLine + 1);
  EXPECT_LT(all.bottom, words.bottom) << "the words below the group";
}

INSTANTIATE_TEST_SUITE_P(Keys, EditInAGroup,
                         ::testing::Values(GroupEdit{"Delete inside a beamed group", 2, kDelete},
                                           GroupEdit{"Delete on a bar line", 5, kDelete},
                                           GroupEdit{"Backspace after a beamed group", 4, '\b'},
                                           GroupEdit{"Backspace after a bar line", 6, '\b'},
                                           GroupEdit{"a note typed inside a beamed group", 2, 'q'},
                                           GroupEdit{"a dot typed before a note", 3, '.'}),
                         [](const ::testing::TestParamInfo<GroupEdit>& info) {
                           return CaseName(info.param.name);
                         });

// A caret moved onto a ledger row and back into the staff by pitch letters:
// the hint's lines come and go in the caret's column cell only.
TEST_F(EditRepaintArea, LedgerLinesAtTheCaretRepaintTheirColumnsCellAlone) {
  constexpr int kColumn = 4;
  CaretAt(kStaffLine, kColumn, 18);
  const struct {
    const char* letters;
    bool shown;
  } steps[] = {{"CC", true}, {"bb", false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.letters);
    host.invalidated.clear();
    Type(step.letters);
    ASSERT_EQ(view->m_ledger.shown != 0, step.shown);
    const std::vector<RECT> repainted = Repainted();
    ASSERT_FALSE(repainted.empty()) << "the hint's lines are painted, or painted over";
    const RECT all = Bounds(repainted);
    EXPECT_LE(all.left, ColumnX(kColumn));
    EXPECT_GE(all.right, ColumnX(kColumn + 1));
    EXPECT_LT(ColumnX(kColumn) - all.left, ColumnWidth()) << "no further left than the next column";
    EXPECT_LT(all.right - ColumnX(kColumn + 1), ColumnWidth()) << "no further right than the next column";
    const DisplayLine& staff = view->GetDisplayEntry(kStaffLine);
    EXPECT_LE(all.top, staff.top);
  }
}

}  // namespace
