// Delete in a bracketed staff and tablature group with music after it, in
// the real window: the key, its Undo and its Redo each leave the window as a
// full repaint shows it, and the lines after the group keep their music.

#include <QApplication>
#include <QImage>
#include <QTest>
#include <string>

#include "ScoreWindow.h"
#include "ViewOnScreen.h"
#include "doc/CStavlinDoc.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KLineGroup.h"
#include "model/KListLine.h"
#include "support/MusicNames.h"
#include "view/CStavlinView.h"

namespace {
namespace group_delete_undo_window_test {

namespace {

using scorewindow::kGroupId;
using scorewindow::kGuitar;

class GroupDeleteUndoWindow : public ShellTest {
 protected:
  // Pixels of the window's view that a full repaint changes.
  static int Stale(KViewWidget* pane) { return viewscreen::StaleAfterFullRepaint(pane); }
  static std::string Text(CStavlinView& view, int line) {
    return musicnames::DumpColumns(static_cast<KListLine*>(view.GetDisplayLineObj(line)), true).text;
  }
};

TEST_F(GroupDeleteUndoWindow, DeleteInAGroupAndItsUndoAndRedoLeaveNothingStale) {
  const std::string path = (Dir() / "group-then-staff.svd").string();
  {
    CStavlinDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const POSITION staff = doc.AddTailLine(new KStaffLine(0, 0, 0));
    const POSITION tab = doc.AddTailLine(new KTabLine(0, kGuitar, 0));
    auto* group = new KLineGroup(kGroupId, staff, doc.GetLineAt(staff)->GetType(), 0, tab,
                                 doc.GetLineAt(tab)->GetType(), 0, 1);
    doc.AddLineGroup(group);
    doc.GetLineAt(staff)->SetGroup(kGroupId, group);
    doc.GetLineAt(tab)->SetGroup(kGroupId, group);
    group->BindLines(doc);
    doc.AddTailLine(new KStaffLine(0, 0, 0));
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
  }
  ASSERT_TRUE(Start());
  KViewWidget* pane = nullptr;
  ASSERT_NE(OpenFocused(path, pane), nullptr);
  CStavlinView& view = pane->View();
  const Qt::KeyboardModifiers lineStep =
      view.Options().arrowKeysWithinStaff == 1 ? Qt::ControlModifier : Qt::NoModifier;
  int groupStaff = -1;
  int lastStaff = -1;
  for (int i = 0; i < view.GetDisplayLineCount(); ++i) {
    if (dynamic_cast<KStaffLine*>(view.GetDisplayLineObj(i)) == nullptr) continue;
    if (groupStaff < 0) groupStaff = i;
    lastStaff = i;
  }
  ASSERT_GE(groupStaff, 0);
  ASSERT_GT(lastStaff, groupStaff) << "a staff after the group";
  const auto toLine = [&](int line) {
    while (view.GetCurrentLine() < line) QTest::keyClick(pane, Qt::Key_Down, lineStep);
    while (view.GetCurrentLine() > line) QTest::keyClick(pane, Qt::Key_Up, lineStep);
  };

  toLine(lastStaff);
  QTest::keyClicks(pane, "qq|qq");
  toLine(groupStaff);
  QTest::keyClicks(pane, "qCq|q");
  // On the second note, whose row the caret keeps from the C typed last.
  QTest::keyClick(pane, Qt::Key_Home);
  QTest::keyClick(pane, Qt::Key_Right);
  QApplication::processEvents();
  const std::string groupBefore = Text(view, groupStaff);
  const std::string after = Text(view, lastStaff);

  QTest::keyClick(pane, Qt::Key_Delete);
  QApplication::processEvents();
  const std::string groupDeleted = Text(view, groupStaff);
  ASSERT_NE(groupDeleted, groupBefore) << "Delete took the second note";
  EXPECT_EQ(Stale(pane), 0) << "after Delete";

  QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Text(view, groupStaff), groupBefore);
  EXPECT_EQ(Text(view, lastStaff), after);
  EXPECT_EQ(Stale(pane), 0) << "after Undo";

  QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(Text(view, groupStaff), groupDeleted);
  EXPECT_EQ(Text(view, lastStaff), after);
  EXPECT_EQ(Stale(pane), 0) << "after Redo";
}

}  // namespace

}  // namespace group_delete_undo_window_test
}  // namespace
