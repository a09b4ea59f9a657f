// What an edit inside a bracketed staff and tablature group asks the window
// to repaint: the group's lines (and what their notes reach above and below
// them) from the column before the edit on, not the music before it nor the
// line below the group; and the ledger lines at the caret, their column's
// cell, not the staff's width. An edit of a staff in no group repaints that
// staff alone the same way, and what follows it only when the edit moves
// it (a bar taken away renumbers the bars below, a new line pushes them
// down); so does an edit in a group over another group.

#include <algorithm>

#include "EntryFixture.h"
#include "common/Globals.h"
#include "lines/KStrLine.h"
#include "model/KChord.h"
#include "model/KListLine.h"

namespace {
namespace edit_repaint_area_test {

namespace {

constexpr int kStaffLine = 1;  // display lines: a title, the staff, the tablature, words
constexpr int kTabLine = 2;
constexpr int kDelete = -1;  // a case's key: the Delete key, not a character

// Beamed eighths, a quarter, a bar, two eighths and quarters, all on the
// staff's lines and spaces (no ledger lines at the caret).
constexpr const char* kMusic = "gtAtCtDtq|atftqq";

// The window's repaint after a key, against the columns of the staff.
class RepaintProbe : public EntryFixture {
 protected:
  // One key: a character typed, or the Delete key.
  void Press(int key) {
    if (key == kDelete) {
      view->OnKeyDown(VK_DELETE, 1, 0);
    } else {
      view->OnChar(static_cast<UINT>(key), 1, 0);
    }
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
  // Whether a repainted rectangle covers the display line from its start on.
  bool CoversFromItsStart(const std::vector<RECT>& rects, int displayLine) const {
    const DisplayLine& band = view->GetDisplayEntry(displayLine);
    return std::any_of(rects.begin(), rects.end(), [&](const RECT& r) {
      return r.top <= band.top && r.bottom >= band.bottom && r.left <= ColumnX(0);
    });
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

class EditRepaintArea : public RepaintProbe {
 protected:
  void SetUp() override {
    RepaintProbe::SetUp();
    AddText("Title");
    const POSITION staff = AddStaff();
    const POSITION tab = AddTab();
    Group(7, staff, tab, 1);
    AddText("words");
    view->m_mutualTranslation = 1;
    CaretAt(kStaffLine, 0, 18);
    Type(kMusic);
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
  Press(c.key);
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

// A score of lines in no group: a title, the staff edited, words under it, a
// second staff of two bars and a last text line.
constexpr int kWordsLine = 2;
constexpr int kNextStaffLine = 3;
// The character of the time-signature command, and the time it enters here.
constexpr int kTimeSignature = 225;
constexpr int kTypedBeats = 3;

class LineAloneRepaintArea : public RepaintProbe {
 protected:
  void SetUp() override {
    RepaintProbe::SetUp();
    view->m_barNumbersShown = 1;
    view->m_timeSigNumerator = 99 + kTypedBeats;  // the signature's codes: 99 + its number
    AddText("Title");
    AddStaff();
    AddText("words");
    AddStaff();
    AddText("end");
    CaretAt(kNextStaffLine, 0, 18);
    Type("qq|qq");
    CaretAt(kStaffLine, 0, 18);
    Type(kMusic);
  }
  // The display line's content as text, whatever its kind.
  std::string Content(int displayLine) const {
    const POSITION position = view->GetDisplayEntry(displayLine).line;
    if (const auto* text = dynamic_cast<const KStrLine*>(LineAt(position))) return text->GetText().Str();
    return Dump(position).text;
  }
};

// What the lines after the edited one do.
enum class Below {
  kStay,        // nothing below moves
  kRenumbered,  // a bar taken away: the bars below are counted again
  kRetimed,     // a time signature typed: the lines below start in its time
  kPushedDown,  // a new line: every line below moves down
};

struct LineAloneEdit {
  const char* name;
  int line;    // the display line edited
  int column;  // the caret's
  int key;     // a character typed, or kDelete
  Below below;
};
void PrintTo(const LineAloneEdit& c, std::ostream* os) { *os << c.name; }

class EditOfALineAlone : public LineAloneRepaintArea, public ::testing::WithParamInterface<LineAloneEdit> {};

TEST_P(EditOfALineAlone, RepaintsThatLineFromTheColumnBeforeItAndTheLinesBelowOnlyWhenTheyMove) {
  const LineAloneEdit& c = GetParam();
  const bool staff = c.line == kStaffLine;
  const int taken = c.key == '\b' ? c.column - 1 : c.column;
  CaretAt(c.line, c.column, staff ? NoteRow(taken) : 0);
  const std::string before = Content(c.line);
  host.invalidated.clear();
  Press(c.key);
  ASSERT_NE(Content(c.line), before) << "the key changed the line";
  ASSERT_FALSE(host.invalidated.empty());

  const std::vector<RECT> repainted = Repainted();
  const RECT all = Bounds(repainted);
  const DisplayLine& edited = view->GetDisplayEntry(c.line);
  const POINT scroll = view->GetVirtualScrollPosition();
  // The edited line from the column before the change to the window's edge.
  EXPECT_LE(all.top, edited.top);
  EXPECT_GE(all.bottom, edited.bottom);
  EXPECT_GE(all.right, scroll.x + host.client.right);
  if (staff) {
    EXPECT_LE(all.left, ColumnX(std::max(taken - 1, 0)));
  }
  const int last = view->GetDisplayLineCount() - 1;
  switch (c.below) {
    case Below::kStay:
      if (staff) {
        EXPECT_GT(all.left, ColumnX(0)) << "the staff from its first column";
      }
      EXPECT_LT(all.bottom, view->GetDisplayEntry(kNextStaffLine).bottom) << "the staff below";
      break;
    case Below::kRenumbered:
      EXPECT_TRUE(CoversFromItsStart(repainted, kNextStaffLine)) << "the staff below, its bar numbers";
      break;
    case Below::kRetimed:
      EXPECT_EQ(ListAt(view->GetDisplayEntry(kNextStaffLine).line)->GetStartBeats(), kTypedBeats);
      EXPECT_TRUE(CoversFromItsStart(repainted, kNextStaffLine)) << "the staff below, in its new time";
      break;
    case Below::kPushedDown:
      EXPECT_TRUE(CoversFromItsStart(repainted, last)) << "the score's last line, moved down";
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditOfALineAlone,
    ::testing::Values(LineAloneEdit{"Delete inside a beamed group", kStaffLine, 2, kDelete, Below::kStay},
                      LineAloneEdit{"Delete of the last note", kStaffLine, 9, kDelete, Below::kStay},
                      LineAloneEdit{"Backspace after a beamed group", kStaffLine, 4, '\b', Below::kStay},
                      LineAloneEdit{"Backspace after the last note", kStaffLine, 10, '\b', Below::kStay},
                      LineAloneEdit{"a note typed inside a beamed group", kStaffLine, 2, 'q', Below::kStay},
                      LineAloneEdit{"a dot typed before a note", kStaffLine, 3, '.', Below::kStay},
                      LineAloneEdit{"a sharp typed before a note", kStaffLine, 6, '#', Below::kStay},
                      LineAloneEdit{"Backspace in the words", kWordsLine, 3, '\b', Below::kStay},
                      LineAloneEdit{"Backspace after a bar line", kStaffLine, 6, '\b', Below::kRenumbered},
                      LineAloneEdit{"Delete on a bar line", kStaffLine, 5, kDelete, Below::kRenumbered},
                      LineAloneEdit{"a bar typed", kStaffLine, 2, '|', Below::kRenumbered},
                      LineAloneEdit{"a time signature typed", kStaffLine, 0, kTimeSignature, Below::kRetimed},
                      LineAloneEdit{"Enter inside the staff", kStaffLine, 3, '\r', Below::kPushedDown}),
    [](const ::testing::TestParamInfo<LineAloneEdit>& info) { return CaseName(info.param.name); });

// A score of two bracketed staff and tablature groups under a title, with
// the bar numbers shown: two bars in the first group, one in the second.
constexpr int kSecondGroupStaff = 3;
constexpr int kTabRow = 4;  // the caret's string on the tablature line

class GroupsRepaintArea : public RepaintProbe {
 protected:
  void SetUp() override {
    RepaintProbe::SetUp();
    view->m_barNumbersShown = 1;
    AddText("Title");
    const POSITION staff = AddStaff();
    const POSITION tab = AddTab();
    Group(7, staff, tab, 1);
    const POSITION nextStaff = AddStaff();
    const POSITION nextTab = AddTab();
    Group(8, nextStaff, nextTab, 1);
    view->m_mutualTranslation = 1;
    CaretAt(kSecondGroupStaff, 0, 18);
    Type("qq");
    CaretAt(kStaffLine, 0, 18);
    Type("qq|qq|");
    view->RebuildDisplayLines(0);
  }
  int SecondGroupsFirstBar() const {
    return view->GetDisplayEntry(kSecondGroupStaff).extra[CStavlinView::kFirstBar];
  }
};

struct GroupBarEdit {
  const char* name;
  int line;           // the display line edited
  int column;         // the caret's
  int key;            // a character typed, or kDelete
  int firstBarBelow;  // the first bar number of the group below after the key
};
void PrintTo(const GroupBarEdit& c, std::ostream* os) { *os << c.name; }

class EditOfAGroupOverAnother : public GroupsRepaintArea,
                                public ::testing::WithParamInterface<GroupBarEdit> {};

TEST_P(EditOfAGroupOverAnother, NumbersTheBarsBelowAgainAndRepaintsThemOnlyWhenTheyMove) {
  const GroupBarEdit& c = GetParam();
  ASSERT_EQ(SecondGroupsFirstBar(), 3) << "two bars above it";
  const int taken = c.key == '\b' ? c.column - 1 : c.column;
  CaretAt(c.line, c.column, c.line == kStaffLine ? NoteRow(taken) : kTabRow);
  const std::string before = Dump(view->GetDisplayEntry(kStaffLine).line).text;
  host.invalidated.clear();
  Press(c.key);
  ASSERT_NE(Dump(view->GetDisplayEntry(kStaffLine).line).text, before) << "the key changed the staff";
  EXPECT_EQ(SecondGroupsFirstBar(), c.firstBarBelow);
  const std::vector<RECT> repainted = Repainted();
  if (c.firstBarBelow != 3) {
    EXPECT_TRUE(CoversFromItsStart(repainted, kSecondGroupStaff)) << "the staff below, its bar number";
  } else {
    EXPECT_FALSE(CoversFromItsStart(repainted, kSecondGroupStaff)) << "the staff below stays";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditOfAGroupOverAnother,
    ::testing::Values(GroupBarEdit{"a bar typed into the staff", kStaffLine, 1, '|', 4},
                      GroupBarEdit{"a bar typed into the tablature", kTabLine, 1, '|', 4},
                      GroupBarEdit{"Delete on a bar line", kStaffLine, 2, kDelete, 2},
                      GroupBarEdit{"Backspace after a bar line", kStaffLine, 3, '\b', 2},
                      GroupBarEdit{"a note typed after the last bar", kStaffLine, 6, 'q', 4},
                      GroupBarEdit{"a note typed inside a bar", kStaffLine, 1, 'q', 3},
                      GroupBarEdit{"Delete on a note", kStaffLine, 0, kDelete, 3},
                      GroupBarEdit{"Backspace after a note", kStaffLine, 1, '\b', 3}),
    [](const ::testing::TestParamInfo<GroupBarEdit>& info) { return CaseName(info.param.name); });

}  // namespace

}  // namespace edit_repaint_area_test
}  // namespace
