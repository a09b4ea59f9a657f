// After every key the frame's menu items, toolbar buttons and status panes
// show the state of the moment, even where the refresh keeps what it worked
// out before: a text set behind its back, a command given a handler after
// the menus were built, a pane text coming back after another.

#include <QAction>
#include <QApplication>
#include <QString>
#include <optional>
#include <vector>

#include "ScoreWindow.h"
#include "app/CMainFrame.h"
#include "view/commands/CommandIds.h"
#include "view/commands/CommandTable.h"

namespace {
namespace frame_refresh_window_test {

namespace {

class FrameRefresh : public ScoreWindowTest {
 protected:
  // A command with a menu item or button but no handler, which its rule
  // would enable on this score.
  std::optional<UINT> CommandWithoutHandler() {
    for (const KCommandInfo& info : CommandTable()) {
      if (Frame().ActionFor(info.id) == nullptr || Frame().IsAvailable(info.id)) continue;
      if (QueryCommand(info.id, &View(), KAppCommandState()).enabled) return info.id;
    }
    return std::nullopt;
  }
  // The clock may turn a minute between two keys.
  std::vector<QString> PanesButTheClock() {
    std::vector<QString> texts = Frame().StatusPaneTexts();
    if (!texts.empty()) texts.pop_back();
    return texts;
  }
};

TEST_F(FrameRefresh, AMenuTextSetBehindTheRefreshIsGivenTheRulesTextAgainAfterAKey) {
  ASSERT_NO_FATAL_FAILURE(OpenScore("texts.svd", ScoreLines::kStaff));
  struct Case {
    const char* what;
    UINT id;
  };
  for (const Case& c : {Case{"undo switch", cmd::kEditUndoSwitch}, Case{"label indent", cmd::kViewLabelIndent}}) {
    SCOPED_TRACE(c.what);
    QAction* action = Frame().ActionFor(c.id);
    ASSERT_NE(action, nullptr);
    const QString rules = action->text();
    Frame().SetMenuItemText(c.id, "Stale text");
    ASSERT_EQ(action->text(), QStringLiteral("Stale text"));
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control}) {
      Key(key);
      EXPECT_EQ(action->text(), rules);
      Frame().SetMenuItemText(c.id, "Stale text");
    }
    Key(Qt::Key_Right);
    EXPECT_EQ(action->text(), rules);
  }
}

TEST_F(FrameRefresh, AnEnablingOrCheckSetBehindTheRefreshIsGivenTheRulesStateAgainAfterAKey) {
  ASSERT_NO_FATAL_FAILURE(OpenScore("states.svd", ScoreLines::kStaff));
  // A refresh first: the rules' states are set, and the refresh knows them.
  Key(Qt::Key_Shift);
  struct Case {
    const char* what;
    UINT id;
  };
  std::vector<Case> cases{{"an enabled command", cmd::kViewRefresh}, {"a disabled command", cmd::kEditRedo}};
  for (const KCommandInfo& info : CommandTable()) {
    QAction* action = Frame().ActionFor(info.id);
    if (action != nullptr && action->isCheckable() && Frame().IsAvailable(info.id) &&
        QueryCommand(info.id, &View(), KAppCommandState()).check >= 0) {
      cases.push_back({"a command with a check", info.id});
      break;
    }
  }
  ASSERT_EQ(cases.size(), 3u) << "the table has a command with a check";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QAction* action = Frame().ActionFor(c.id);
    ASSERT_NE(action, nullptr);
    const bool enabled = action->isEnabled();
    const bool checked = action->isChecked();
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Right}) {
      action->setEnabled(!enabled);
      if (action->isCheckable()) action->setChecked(!checked);
      Key(key);
      EXPECT_EQ(action->isEnabled(), enabled);
      EXPECT_EQ(action->isChecked(), checked);
    }
  }
}

TEST_F(FrameRefresh, ACommandGivenAHandlerAfterTheMenusWereBuiltIsEnabled) {
  ASSERT_NO_FATAL_FAILURE(OpenScore("handler.svd", ScoreLines::kStaff));
  const std::optional<UINT> id = CommandWithoutHandler();
  ASSERT_TRUE(id.has_value()) << "the table has an item no handler runs yet";
  QAction* action = Frame().ActionFor(*id);
  Key(Qt::Key_Shift);
  ASSERT_FALSE(action->isEnabled());
  int runs = 0;
  Frame().AddCommands({{*id, *id, [&runs](UINT) { ++runs; }}});
  EXPECT_TRUE(action->isEnabled());
  Key(Qt::Key_Shift);
  EXPECT_TRUE(action->isEnabled());
  action->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(FrameRefresh, EveryPaneShowsItsTextAgainWhenTheStateComesBack) {
  ASSERT_NO_FATAL_FAILURE(OpenScore("panes.svd", ScoreLines::kStaff));
  // With the score window gone every pane but the clock is empty; a score
  // opened again fills them.
  const std::vector<QString> open = Frame().StatusPaneTexts();
  Frame().OnCommand(cmd::kFileClose);
  QApplication::processEvents();  // the frame follows once the window is gone
  ASSERT_EQ(Frame().ActiveChild(), nullptr);
  const std::vector<QString> closed = Frame().StatusPaneTexts();
  ASSERT_EQ(closed.size(), open.size());
  for (size_t i = 0; i + 1 < closed.size(); ++i) EXPECT_TRUE(closed[i].isEmpty()) << i;
  child_ = OpenFocused(path_, pane_);
  ASSERT_NE(child_, nullptr);
  QApplication::processEvents();
  const std::vector<QString> reopened = Frame().StatusPaneTexts();
  EXPECT_EQ(reopened[0], open[0]) << "the note style";
  EXPECT_FALSE(reopened[2].isEmpty()) << "the caret's place";
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  Type("eqfqgq");
  struct Step {
    const char* what;
    Qt::Key key;
    int sameAsStep;  // the step whose panes this one's equal; -1: new texts
  };
  const Step steps[] = {
      {"left", Qt::Key_Left, -1},
      {"left again", Qt::Key_Left, -1},
      {"back right", Qt::Key_Right, 0},
      {"shift alone", Qt::Key_Shift, 2},
      {"overwrite on", Qt::Key_Insert, -1},
      {"right with overwrite", Qt::Key_Right, -1},
      {"overwrite off", Qt::Key_Insert, -1},
      {"left once more", Qt::Key_Left, 2},
  };
  std::vector<std::vector<QString>> shown;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::vector<QString> before = PanesButTheClock();
    Key(step.key);
    shown.push_back(PanesButTheClock());
    if (step.sameAsStep >= 0) {
      EXPECT_EQ(shown.back(), shown[static_cast<size_t>(step.sameAsStep)]);
    } else {
      EXPECT_NE(shown.back(), before);
    }
  }
}

}  // namespace

}  // namespace frame_refresh_window_test
}  // namespace
