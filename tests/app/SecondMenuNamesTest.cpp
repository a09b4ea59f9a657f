// Menu items that are a second name of a command (their own text, the same
// command) are enabled exactly when their command is, before and after a
// score opens.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <vector>

#include "ShellTestSupport.h"

namespace {
namespace second_menu_names_test {

namespace {

// A menu item paired with the different QAction that the frame gives for the same command id.
struct KSecondName {
  QAction* item;
  QAction* command;
};

// Recurses into every submenu. An item counts only when its data holds a nonzero id and the
// frame's action for that id is another QAction, so the command's own item is left out.
void CollectSecondNames(CMainFrame& frame, QMenu* menu, std::vector<KSecondName>& into) {
  for (QAction* action : menu->actions()) {
    if (action->menu() != nullptr) {
      CollectSecondNames(frame, action->menu(), into);
      continue;
    }
    // Data holding no number converts to 0, and such items are skipped.
    const UINT id = action->data().toUInt();
    QAction* command = id != 0 ? frame.ActionFor(id) : nullptr;
    if (command != nullptr && command != action) into.push_back({action, command});
  }
}

std::vector<KSecondName> SecondNames(CMainFrame& frame) {
  std::vector<KSecondName> names;
  for (QAction* top : frame.menuBar()->actions())
    if (top->menu() != nullptr) CollectSecondNames(frame, top->menu(), names);
  return names;
}

TEST_F(ShellTest, SecondNamesOfACommandAreEnabledAsTheirCommandWithAndWithoutAScore) {
  ASSERT_TRUE(Start());
  const std::vector<KSecondName> names = SecondNames(Frame());
  ASSERT_FALSE(names.empty());

  // The enabling is refreshed before it is read, so both actions show the current state.
  Frame().UpdateCommandUi();
  std::vector<bool> withoutScore;
  for (const KSecondName& name : names) {
    EXPECT_EQ(name.item->isEnabled(), name.command->isEnabled()) << name.item->text().toStdString();
    // Stored by index, so each item's state after the score opens can be compared with its state
    // before.
    withoutScore.push_back(name.item->isEnabled());
  }

  KViewWidget* pane = nullptr;
  ASSERT_NE(OpenFocused(WriteScore("second.svd", 4), pane), nullptr);
  Frame().UpdateCommandUi();
  int changed = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].item->isEnabled(), names[i].command->isEnabled()) << names[i].item->text().toStdString();
    // At least one change is required, so matching states alone cannot pass the test.
    if (names[i].item->isEnabled() != withoutScore[i]) ++changed;
  }
  EXPECT_GT(changed, 0) << "opening a score changes the enabling of some second name";
}

}  // namespace

}  // namespace second_menu_names_test
}  // namespace
