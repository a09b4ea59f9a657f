// A score saved through the "Save changes?" question as the program exits,
// or as its window closes, joins the recent files as one saved with File |
// Save does; one whose changes are let go does not.

#include <QApplication>
#include <filesystem>
#include <string>

#include "ShellTestSupport.h"
#include "app/RecentFileList.h"
#include "doc/CStavlinDoc.h"
#include "view/commands/CommandIds.h"

namespace {
namespace save_at_exit_recent_test {

namespace {

namespace fs = std::filesystem;

TEST_F(ShellTest, ANewScoreSavedAtTheQuestionOnExitOrCloseJoinsTheRecentFiles) {
  struct Case {
    const char* what;
    bool exit;   // File | Exit, else File | Close
    int answer;  // to "Save changes to ...?"
    bool joins;
  };
  const Case cases[] = {
      {"saved as its window closes", false, IDYES, true},
      {"let go as its window closes", false, IDNO, false},
      {"saved as the program exits", true, IDYES, true},  // last: the program ends
  };
  ASSERT_TRUE(Start());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Trigger(cmd::kFileNew);
    ASSERT_EQ(Frame().ScoreWindows().size(), 1u);
    Frame().ScoreWindows().front()->Document().SetModifiedFlag(TRUE);
    const fs::path path = Dir() / ("kept " + std::to_string(++n) + ".svd");
    App().SetSaveAsPrompt([path](const CString&) { return CString::FromUtf8(path.string()); });
    ui_.Answer(0, c.answer);
    if (c.exit) {
      ASSERT_TRUE(App().OnAppExit());
    } else {
      Trigger(cmd::kFileClose);
    }
    QApplication::processEvents();
    EXPECT_TRUE(Frame().ScoreWindows().empty());
    EXPECT_EQ(fs::exists(path), c.answer == IDYES);
    RecentFileList kept;
    kept.Load();
    const bool listed = !kept.Paths().empty() && kept.Paths()[0].Str() == path.string();
    EXPECT_EQ(listed, c.joins);
  }
}

}  // namespace

}  // namespace save_at_exit_recent_test
}  // namespace
