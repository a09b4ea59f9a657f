// Line labels: labelling lines (with the instrument a labelled note line
// takes), the label column, a line's own label indent, and hiding and
// showing lines by label.

#include <string>

#include "StructureTestSupport.h"
#include "dialogs/KDlgSetLineLabel.h"
#include "dialogs/KDlgViewLblLines.h"
#include "view/commands/CommandHandlers.h"
#include "view/commands/CommandIds.h"

namespace {
namespace line_labels_test {

namespace {

using namespace structtest;

// Adds two helpers to the structure fixture: one scripts the label dialog and the other reads back
// a displayed line's label.
class LineLabels : public StructureFixture {
 protected:
  // Queues the answer for the next label dialog, so call it before the command that opens that
  // dialog. It types the text, ticks kIdSelected when scope is 0 and kIdAll for any other value,
  // then closes with IDOK.
  void Label(const char* text, int scope) {
    ui.AnswerDialog(KDlgSetLineLabel::kTemplateId, [text, scope](KModalDialog& d) {
      d.Controls().SetText(KDlgSetLineLabel::kIdNewLabel, text);
      d.Controls().SetChecked(scope == 0 ? KDlgSetLineLabel::kIdSelected : KDlgSetLineLabel::kIdAll, 1);
      return IDOK;
    });
  }
  std::string LabelOf(int displayLine) const { return std::string(Line(displayLine)->GetLabelName().View()); }
};

TEST_F(LineLabels, LabellingANoteLineShowsTheColumnAndGivesItAnInstrument) {
  AddText("title");
  Add(new KStaffLine(0, 0, 0));
  Open(1, 0);
  // The column is switched off first so the test can see that labelling switches it back on.
  view->m_labelsShown = 0;
  // Holds the instrument count before labelling, which is also the index where the new "Flute"
  // entry is expected to land in m_labels.
  const int instruments = view->m_labelCount;
  Label("Flute", 0);
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewLabelLines));
  EXPECT_EQ(LabelOf(1), "Flute");
  EXPECT_EQ(view->m_labelsShown, 1) << "a label that goes into the label column shows it";
  EXPECT_GT(view->m_labelWidth, 0);
  EXPECT_EQ(view->m_labelCount, instruments + 1);
  EXPECT_EQ(std::string(view->m_labels[static_cast<size_t>(instruments)].name.View()), "Flute");
}

// Scope 1 relabels every staff line that carried the old label "Gtr". The tablature line also
// carries "Gtr" but is a different kind of line, so it keeps its label.
TEST_F(LineLabels, AllLinesOfTheKindWithTheOldLabelAreRelabelled) {
  AddText("title");
  auto* first = new KStaffLine(0, 0, 0);
  first->SetLabel("Gtr");
  Add(first);
  auto* second = new KStaffLine(0, 0, 0);
  second->SetLabel("Gtr");
  Add(second);
  auto* tab = viewtest::MakeTab({});
  tab->SetLabel("Gtr");
  Add(tab);
  Open(1, 0);
  Label("Guitar", 1);
  view->OnViewLabelSelectedLines();
  EXPECT_EQ(LabelOf(1), "Guitar");
  EXPECT_EQ(LabelOf(2), "Guitar");
  EXPECT_EQ(LabelOf(3), "Gtr") << "another kind of line keeps its label";
}

TEST_F(LineLabels, ShowOnAllLinesTogglesTheColumnAndKeepsItWithTheScore) {
  AddText("title");
  auto* staff = new KStaffLine(0, 0, 0);
  staff->SetLabel("Violin");
  Add(staff);
  Open(1, 0);
  // Starting with the column hidden makes the first toggle show it, which is what the asserts
  // after it rely on.
  view->m_labelsShown = 0;
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewLabelsAll));
  EXPECT_EQ(view->m_labelsShown, 1);
  EXPECT_EQ(doc.settings.lineLabelMode, 1);
  // While the column shows, content starts 11 pixels right of the label width. The second toggle
  // hides the column, so content starts at 11 alone.
  EXPECT_EQ(view->GetContentLeft(), view->m_labelWidth + 11);
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewLabelsAll));
  EXPECT_EQ(view->GetContentLeft(), 11);
}

TEST_F(LineLabels, TheLabelIndentIsAddedAndTakenAwayAgain) {
  AddText("title");
  auto* staff = new KStaffLine(0, 0, 0);
  staff->SetLabel("Oboe");
  Add(staff);
  Add(new KStaffLine(0, 0, 0));
  Open(1, 0);
  // The indent command works only on the caret's line: it sets flag 16 and raises the indent above
  // 6. The no-menu command clears the flag and puts the indent back to exactly 0.
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewLabelIndent));
  EXPECT_EQ(Line(1)->TestFlags(16), 1);
  EXPECT_GT(Line(1)->GetIndent(), 6);
  EXPECT_EQ(Line(2)->TestFlags(16), 0) << "only the current line";
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kLabelIndentNoMenu));
  EXPECT_EQ(Line(1)->TestFlags(16), 0);
  EXPECT_EQ(Line(1)->GetIndent(), 0);
}

// Each test starts with a title, a staff labelled "Piano" and a tablature line labelled "Guitar".
// showLineType[8] is cleared before any test opens the view.
class LabeledLines : public LineLabels {
 protected:
  void SetUp() override {
    LineLabels::SetUp();
    AddText("title");
    auto* staff = new KStaffLine(0, 0, 0);
    staff->SetLabel("Piano");
    Add(staff);
    auto* tab = viewtest::MakeTab({});
    tab->SetLabel("Guitar");
    Add(tab);
    doc.settings.showLineType[8] = 0;
  }
};

TEST_F(LabeledLines, TheDialogListsEveryLabelAndHidingOneHidesItsLines) {
  Open(1, 0);
  std::vector<std::string> listed;
  ui.AnswerDialog(KDlgViewLblLines::kTemplateId, [&listed](KModalDialog& d) {
    auto& dlg = static_cast<KDlgViewLblLines&>(d);
    listed = dlg.VisibleTexts();
    // Visible entry 2 is "Guitar", given the listed order "- unlabeled -", "Piano", "Guitar". It
    // is selected and then hidden while the dialog is still open.
    dlg.Controls().Select(KDlgViewLblLines::kIdVisible, 2);
    dlg.OnHide();
    return IDOK;
  });
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewLabeledLines));
  EXPECT_EQ(listed, (std::vector<std::string>{"  - unlabeled -", "Piano", "Guitar"}));
  // With the Guitar line hidden, only the title and the staff remain on display. The tablature
  // line's document entry carries flag 2.
  EXPECT_EQ(view->GetDisplayLineCount(), 2);
  EXPECT_EQ(DocLine(2)->TestFlags(2), 1);
}

// Make All Visible followed by Invert leaves no visible label. The command then reports once under
// id 7044 and hides nothing: all three lines stay displayed and none has flag 2.
TEST_F(LabeledLines, HidingEveryLineIsRefused) {
  Open(1, 0);
  ui.AnswerDialog(KDlgViewLblLines::kTemplateId, [](KModalDialog& d) {
    auto& dlg = static_cast<KDlgViewLblLines&>(d);
    dlg.OnMakeAllVisible();
    dlg.OnInvert();
    EXPECT_TRUE(dlg.VisibleTexts().empty());
    return IDOK;
  });
  view->OnViewLabeledLines();
  EXPECT_EQ(ui.CountOf(7044), 1);
  EXPECT_EQ(view->GetDisplayLineCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(DocLine(i)->TestFlags(2), 0);
}

}  // namespace

}  // namespace line_labels_test
}  // namespace
