// Marks on a staff and its tablature bracketed in one set of a line group,
// in the real window: a let-ring direction from the Other Symbols toolbox
// stands once, on the line it was put on, not over the same notes on both
// lines (and the let-ring mark is the mark, not "l.r."); a crescendo over
// tablature notes stands under the strings, not through the frets, and its
// copy under the staff.

#include <QApplication>
#include <QTest>
#include <string>

#include "ScoreWindow.h"
#include "app/KToolBoxWindow.h"
#include "dialogs/KDlgLineGroup.h"
#include "dialogs/toolbox/ToolBoxCells.h"
#include "doc/CStavlinDoc.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KListLine.h"
#include "platform/Registry.h"
#include "support/MusicNames.h"
#include "view/CStavlinView.h"
#include "view/commands/CommandIds.h"

namespace {
namespace guitar_marks_in_a_group_test {

namespace {
constexpr int kOtherSymbols = 14;
constexpr int kLetRing = 10072;      // "l.r."
constexpr int kLetRingMark = 10073;  // the let-ring mark

class GuitarMarksInAGroup : public ScoreWindowTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseArrowCursor();
    ASSERT_NO_FATAL_FAILURE(OpenScore("n.svd", ScoreLines::kStaffOverTab));
    ASSERT_NO_FATAL_FAILURE(Group());
    QTest::keyClicks(pane_, "gqqqq");
    QApplication::processEvents();
    ASSERT_EQ(Dump(kStaffLine), "0:quarter@20 1:quarter@20 2:quarter@20 3:quarter@20 4:bar-line@20");
    ASSERT_EQ(Dump(kTabLine), "0:fret-0@4 1:fret-0@4 2:fret-0@4 3:fret-0@4 4:bar-line@1");
  }
  // A line's columns as "column:symbol@row,symbol@row ..." and its
  // attachments as " [kind column/row]" ("0:quarter@20 [crescendo 0/9]").
  std::string Dump(int line) {
    auto* l = View().GetDisplayLineObj(line)->AsListLine();
    std::string out = musicnames::DumpColumns(l, false).text;
    CObList* att = l->GetAttachments();
    for (POSITION node = att ? att->GetHeadPosition() : nullptr; node != nullptr;) {
      const auto* a = static_cast<const KExtendedObj*>(att->GetNext(node));
      out += " [" + musicnames::ExtendedObjectWord(a->GetKind()) + " " + std::to_string(a->GetPos()) + "/" +
             std::to_string(a->GetRow()) + "]";
    }
    return out;
  }
  // Both lines selected and grouped with Set 1 ticked on both rows: linked.
  void Group() {
    while (View().GetCurrentLine() > 1) Key(Qt::Key_Up, Qt::ControlModifier);
    while (View().GetCurrentLine() < 1) Key(Qt::Key_Down, Qt::ControlModifier);
    Key(Qt::Key_PageDown, Qt::ShiftModifier);
    ui_.AnswerDialog(KDlgLineGroup::kTemplateId, [](KModalDialog& d) {
      d.Controls().SetChecked(KDlgLineGroup::kIdSet1 + 0, 1);
      d.Controls().SetChecked(KDlgLineGroup::kIdSet1 + 1, 1);
      return IDOK;
    });
    Key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    while (View().GetCurrentLine() > 1) Key(Qt::Key_Up, Qt::ControlModifier);
    while (View().GetCurrentLine() < 1) Key(Qt::Key_Down, Qt::ControlModifier);
    ASSERT_NE(View().GetDisplayLineObj(kStaffLine)->GetGroupId(), KLineObj::kNoGroup);
    ASSERT_NE(View().m_mutualTranslation, 0);
  }
  void GoTo(int line) {
    while (View().GetCurrentLine() > line) Key(Qt::Key_Up, Qt::ControlModifier);
    while (View().GetCurrentLine() < line) Key(Qt::Key_Down, Qt::ControlModifier);
    Key(Qt::Key_Home);
  }
  // Clicks a cell of the Other Symbols toolbox, opening it first.
  void Pick(int cell) {
    if (Frame().ToolBox(kOtherSymbols) == nullptr || !Frame().ToolBox(kOtherSymbols)->isVisible()) {
      Frame().ActionFor(toolbox::CommandOfKind(kOtherSymbols))->trigger();
      QApplication::processEvents();
    }
    KToolBoxWindow* box = Frame().ToolBox(kOtherSymbols);
    ASSERT_NE(box, nullptr);
    const RECT r = toolbox::CellRect(kOtherSymbols, cell);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2 - 2));
    QApplication::processEvents();
  }
};
struct LetRingCase {
  const char* name;
  int line;  // where the caret stands
  int cell;  // the Other Symbols cell clicked
  int code;  // what it enters
};
void PrintTo(const LetRingCase& c, std::ostream* out) { *out << c.name; }

class LetRingInAGroup : public GuitarMarksInAGroup, public ::testing::WithParamInterface<LetRingCase> {};

TEST_P(LetRingInAGroup, StandsOnceOnTheLineItWasPutOn) {
  const LetRingCase& c = GetParam();
  GoTo(c.line);
  const int partner = c.line == kStaffLine ? kTabLine : kStaffLine;
  const std::string partnerBefore = Dump(partner);
  Pick(c.cell);
  const std::string lineAfter = Dump(c.line);
  EXPECT_EQ(lineAfter.rfind("0:", 0), 0U) << lineAfter;
  const int other = c.code == kLetRing ? kLetRingMark : kLetRing;
  EXPECT_NE(lineAfter.find("," + musicnames::SymbolWord(c.code) + "@"), std::string::npos) << lineAfter;
  EXPECT_EQ(lineAfter.find("," + musicnames::SymbolWord(other) + "@"), std::string::npos) << lineAfter;
  EXPECT_EQ(Dump(partner), partnerBefore) << "the partner line is left as it was";
  EXPECT_TRUE(ui_.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Marks, LetRingInAGroup,
    ::testing::Values(LetRingCase{"LrOnTheStaff", ScoreWindowTest::kStaffLine, 22, kLetRing},
                      LetRingCase{"LetRingMarkOnTheStaff", ScoreWindowTest::kStaffLine, 21, kLetRingMark},
                      LetRingCase{"LetRingMarkOnTheTablature", ScoreWindowTest::kTabLine, 21, kLetRingMark}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuitarMarksInAGroup, ACrescendoOverTablatureNotesStandsUnderTheStrings) {
  GoTo(kTabLine);
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_TRUE(View().HasSelection());
  Key(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
  // Six strings stand on rows 2 to 7; the staff's copy goes under the staff.
  EXPECT_NE(Dump(kTabLine).find("[crescendo 0/9]"), std::string::npos) << Dump(kTabLine);
  EXPECT_NE(Dump(kStaffLine).find("[crescendo 0/"), std::string::npos) << Dump(kStaffLine);
  EXPECT_TRUE(ui_.Messages().empty());
}
}  // namespace

}  // namespace guitar_marks_in_a_group_test
}  // namespace
