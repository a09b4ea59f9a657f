// A tablature line bracketed with its staff, translated To Text in the real
// window: the rows of text tablature go above the staff or below the
// tablature line, never between the two, and the pair stays one group.

#include <string>
#include <vector>

#include "GroupedSongWindow.h"
#include "doc/pref_values/Preferences.h"
#include "lines/KStrLine.h"
#include "translate/ParseTextTabBlock.h"
#include "view/commands/CommandIds.h"

namespace {
namespace text_tab_of_a_group_window_test {

namespace {

class TextTabOfAGroup : public GroupedSongWindow {
 protected:
  void TearDown() override {
    g_prefTranslation = saved_;
    GroupedSongWindow::TearDown();
  }
  // "staff", "tab" or "row" (a text-tab row) for each display line after the title.
  std::vector<std::string> Shape() {
    std::vector<std::string> out;
    for (int d = 1; d < View().GetDisplayLineCount(); ++d) {
      KLineObj* line = View().GetDisplayLineObj(d);
      if (dynamic_cast<const KStaffLine*>(line) != nullptr) {
        out.push_back("staff");
      } else if (dynamic_cast<const KTabLine*>(line) != nullptr) {
        out.push_back("tab");
      } else if (const auto* text = dynamic_cast<const KStrLine*>(line)) {
        out.push_back(IsTextTabRow(text->GetText().View()) ? "row" : "text");
      } else {
        out.push_back("other");
      }
    }
    return out;
  }
  std::string Show() {
    std::string out;
    for (const std::string& s : Shape()) out += s + " ";
    return out;
  }
  KPrefTranslation saved_ = g_prefTranslation;
};

TEST_F(TextTabOfAGroup, RowsGoAboveTheStaffOrBelowTheTablatureAndThePairStaysGrouped) {
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  Type("eqgq");
  ASSERT_GE(tab_->GetLength(), 2) << ColumnsText(*tab_);
  const std::vector<std::string> six(6, "row");
  struct Case {
    const char* action;
    int option;
    std::vector<std::string> shape;
  };
  std::vector<std::string> above = six;
  above.insert(above.end(), {"staff", "tab"});
  std::vector<std::string> below = {"staff", "tab"};
  below.insert(below.end(), six.begin(), six.end());
  for (const Case& c : {Case{"go above", 0, above}, Case{"go below", 1, below}}) {
    SCOPED_TRACE(c.action);
    g_prefTranslation.options[1] = c.option;
    g_prefTranslation.options[2] = 1;  // group with the source
    ASSERT_NO_FATAL_FAILURE(ToLine(kTabLine));
    ASSERT_NE(dynamic_cast<const KTabLine*>(View().GetDisplayLineObj(kTabLine)), nullptr);
    Trigger(cmd::kTranslateFirst);
    std::vector<std::string> shape = Shape();
    // A row of note values may stand over the strings.
    std::erase(shape, "text");
    EXPECT_EQ(shape, c.shape) << Show();
    const KLineGroup* group = View().GetDocument()->FindLineGroup(kGroupId);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetSlotCount(), 2);
    for (int d = 1; d < View().GetDisplayLineCount(); ++d) {
      const KLineObj* line = View().GetDisplayLineObj(d);
      const bool notes = dynamic_cast<const KListLine*>(line) != nullptr;
      EXPECT_EQ(line->GetGroupId(), notes ? kGroupId : KLineObj::kNoGroup) << "display line " << d;
    }
    Trigger(cmd::kEditUndo);
    ASSERT_EQ(Shape(), (std::vector<std::string>{"staff", "tab"})) << Show();
  }
}

}  // namespace

}  // namespace text_tab_of_a_group_window_test
}  // namespace
