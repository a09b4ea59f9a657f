// View/Line Types To Show: hiding and showing kinds of lines, and the
// refusal to hide the last kind still on screen.

#include <string>

#include "ViewLifeTestSupport.h"
#include "common/Globals.h"
#include "lines/KStrLine.h"
#include "lines/KTabLine.h"
#include "model/KLineObj.h"

namespace {
namespace line_types_test {

namespace {

// Indexes into m_show and showLineType for the kinds these tests use.
constexpr int kTrebleStaff = 0;
constexpr int kTrebleTab = 2;
constexpr int kText = 5;
constexpr int kShowAll = 8;
constexpr int kBassTab = 15;

class LineTypesTest : public ViewLifeTest {
 protected:
  // A score of text lines and one treble staff, every type shown one by one.
  CStavlinView& TextAndStaffView() {
    AddTextLines({"title", "words"});
    AddStaffLine(kTrebleStaff);
    // Every flag is set, then the one at kShowAll is cleared. This happens before UpdatedView, so
    // the first update goes by the per-type flags.
    for (BYTE& flag : Settings().showLineType) flag = 1;
    Settings().showLineType[kShowAll] = 0;
    return UpdatedView();
  }
};

TEST_F(LineTypesTest, HidingAShownTypeTakesItsLinesOut) {
  CStavlinView& view = TextAndStaffView();
  // Three display lines: the two text lines and the staff.
  ASSERT_EQ(view.GetDisplayLineCount(), 3);

  view.ToggleLineTypeShown(kTrebleStaff);

  EXPECT_EQ(view.m_show[kTrebleStaff], 0);
  EXPECT_EQ(view.GetDisplayLineCount(), 2);
  EXPECT_EQ(view.m_allShown, 0);
  // The toggle is written back into the document's settings and marks the document modified.
  EXPECT_EQ(doc_->settings.showLineType[kTrebleStaff], 0);
  EXPECT_TRUE(doc_->IsModified());
}

TEST_F(LineTypesTest, ShowingItAgainBringsTheLinesBack) {
  CStavlinView& view = TextAndStaffView();
  view.ToggleLineTypeShown(kTrebleStaff);
  view.ToggleLineTypeShown(kTrebleStaff);
  EXPECT_EQ(view.GetDisplayLineCount(), 3);
  EXPECT_EQ(view.m_allShown, 1);
}

// With the staff hidden only text lines remain, so hiding text would empty the screen.
TEST_F(LineTypesTest, HidingTheLastShownKindIsRefused) {
  CStavlinView& view = TextAndStaffView();
  view.ToggleLineTypeShown(kTrebleStaff);
  // Clears the records so the counts below see only the refused toggle.
  ui_.ClearRecords();

  view.ToggleLineTypeShown(kText);

  // Refusal shows message 7044 once, beeps once with MB_ICONASTERISK, and leaves the text flag,
  // the line count and the settings unchanged.
  EXPECT_EQ(ui_.CountOf(7044), 1);
  ASSERT_EQ(ui_.Beeps().size(), 1u);
  EXPECT_EQ(ui_.Beeps().front(), MB_ICONASTERISK);
  EXPECT_EQ(view.m_show[kText], 1);
  EXPECT_EQ(view.GetDisplayLineCount(), 2);
  EXPECT_EQ(doc_->settings.showLineType[kText], 1);
}

// Treble tab has no lines here, so hiding it empties nothing and raises no message.
TEST_F(LineTypesTest, HidingATypeWithoutLinesIsAllowed) {
  CStavlinView& view = TextAndStaffView();
  view.ToggleLineTypeShown(kTrebleStaff);
  view.ToggleLineTypeShown(kTrebleTab);
  EXPECT_EQ(view.m_show[kTrebleTab], 0);
  EXPECT_EQ(ui_.CountOf(7044), 0);
}

// Each call flips the treble and bass tab flags together; two calls bring both back to 1.
TEST_F(LineTypesTest, AllTablatureHidesAndShowsBothKinds) {
  AddTextLines({"x"});
  CStavlinView& view = UpdatedView();
  view.OnViewShowAllTablature();
  EXPECT_EQ(view.m_show[kTrebleTab], 0);
  EXPECT_EQ(view.m_show[kBassTab], 0);
  view.OnViewShowAllTablature();
  EXPECT_EQ(view.m_show[kTrebleTab], 1);
  EXPECT_EQ(view.m_show[kBassTab], 1);
}

TEST_F(LineTypesTest, BassTablatureOnlyScoreKeepsItsBassTablature) {
  // Flag 0x20 with the bass tuning makes this line show as type 15, as the ASSERT below checks.
  doc_->AddTailLine(new KTabLine(0, g_DefaultBassTuning, 0x20));
  for (BYTE& flag : Settings().showLineType) flag = 1;
  Settings().showLineType[kShowAll] = 0;
  CStavlinView& view = UpdatedView();
  ASSERT_EQ(view.GetDisplayEntry(0).type, kBassTab);

  view.RunLineTypeCommand(41123);
  EXPECT_EQ(ui_.CountOf(7044), 1);
  EXPECT_EQ(view.m_show[kBassTab], 1);

  // All Tablature hides treble tablature, then refuses bass tablature.
  view.RunLineTypeCommand(41121);
  EXPECT_EQ(view.m_show[kTrebleTab], 0);
  EXPECT_EQ(view.m_show[kBassTab], 1);
  EXPECT_EQ(ui_.CountOf(7044), 2);
  EXPECT_EQ(view.GetDisplayLineCount(), 1);
}

// Show-all is in force while the staff's own flag is clear, so leaving show-all with command 41124
// takes the staff out and leaves one line.
TEST_F(LineTypesTest, LeavingShowAllWithTheTypesOwnFlagClearHidesNothingElse) {
  AddTextLines({"a"});
  AddStaffLine(kTrebleStaff);
  for (BYTE& flag : Settings().showLineType) flag = 1;
  Settings().showLineType[kTrebleStaff] = 0;
  CStavlinView& view = UpdatedView();
  ASSERT_EQ(view.GetDisplayLineCount(), 2);

  view.RunLineTypeCommand(41124);

  EXPECT_EQ(view.m_show[kShowAll], 0);
  EXPECT_EQ(view.m_show[kTrebleStaff], 0);
  EXPECT_EQ(view.GetDisplayLineCount(), 1);
  EXPECT_EQ(doc_->settings.showLineType[kShowAll], 0);
}

// The only line is a staff whose own flag is clear. Leaving show-all would show nothing, so
// command 41119 is refused.
TEST_F(LineTypesTest, ShowAllCannotBeLeftWhenEveryLineIsOfAHiddenType) {
  AddStaffLine(kTrebleStaff);
  for (BYTE& flag : Settings().showLineType) flag = 1;
  Settings().showLineType[kTrebleStaff] = 0;
  CStavlinView& view = UpdatedView();

  view.RunLineTypeCommand(41119);

  EXPECT_EQ(ui_.CountOf(7044), 1);
  EXPECT_EQ(view.m_show[kShowAll], 1);
  EXPECT_EQ(view.GetDisplayLineCount(), 1);
}

// Expected scale: high byte 4, low byte 90, the same as m_diagramHeight; flags48 gains bits 1 and
// 2.
TEST_F(LineTypesTest, ChordDiagramsShowChordLinesAndKeepTheScaleBits) {
  CStavlinView& view = TextAndStaffView();
  view.m_show[4] = 0;
  view.m_chordDiagramsShown = 0;
  view.m_diagramWidth = 260;
  view.m_diagramHeight = 90;

  view.RunLineTypeCommand(41133);

  EXPECT_EQ(view.m_chordDiagramsShown, 1);
  EXPECT_EQ(view.m_show[4], 1);
  EXPECT_EQ(doc_->settings.flags48, 1 | 2);
  EXPECT_EQ(doc_->settings.diagramScale, (4 << 8) | 90);
  EXPECT_EQ(doc_->settings.showLineType[4], 1);
}

// RunLineTypeCommand returns false for ids it does not handle, so the caller can pass them on.
TEST_F(LineTypesTest, OtherCommandIdsAreNotLineTypeCommands) {
  CStavlinView& view = TextAndStaffView();
  EXPECT_FALSE(view.RunLineTypeCommand(41136));
  EXPECT_FALSE(view.RunLineTypeCommand(41118));
  EXPECT_TRUE(view.RunLineTypeCommand(41120));
}

}  // namespace

}  // namespace line_types_test
}  // namespace
