// DeleteSelectedRegion: the selected columns of each line go and the lines
// close up; a Cut of full-width lines takes the lines themselves.

#include <gtest/gtest.h>

#include "support/ViewTestSupport.h"

namespace {
namespace delete_region_test {

namespace {

using namespace viewtest;

// The first argument of DeleteSelectedRegion: a cut takes full-width lines out of the score, while
// a remove only empties them.
constexpr int kCut = 1;
constexpr int kRemove = 2;
// The second argument of DeleteSelectedRegion. The undo test below passes 2 here instead, and then
// independent editing is not switched on.
constexpr int kFromEdit = 1;

// Selects the pixel range [left, right) over the display lines.
void SelectPixels(CStavlinView& view, int firstLine, int lastLine, int left, int right) {
  // The pixel bounds are set before UpdateSelection.
  view.m_selPixelLeft = left;
  view.m_selPixelRight = right;
  view.UpdateSelection(0, 0, firstLine, lastLine, 14);
}

class DeleteRegionTest : public ViewScoreFixture {};

TEST_F(DeleteRegionTest, EmptySelectionDeletesNothing) {
  Add(MakeStaff({{0, 12}, {1, 14}}));
  Layout(0);
  // With nothing selected, the call returns 0 and the staff keeps both chords.
  EXPECT_EQ(view->DeleteSelectedRegion(kRemove, kFromEdit, 1), 0);
  EXPECT_EQ(Dump(0), "0:quarter@12 1:quarter@14");
}

TEST_F(DeleteRegionTest, RemovingColumnsOfOneStaffClosesTheGap) {
  Add(MakeStaff({{0, 12}, {1, 14}, {2, 16}, {3, 18}, {5, 20}}));
  AddText("words");
  Layout(0);
  // Columns 1 and 2 go. Column 3 moves to 1 and column 5 moves to 3, because the two removed
  // columns close up.
  Select(0, 0, 1, 3);
  EXPECT_EQ(view->DeleteSelectedRegion(kRemove, kFromEdit, 1), 1);
  EXPECT_EQ(Dump(0), "0:quarter@12 1:quarter@18 3:quarter@20");
  EXPECT_FALSE(view->HasSelection());
  // The caret stays at the start of the closed gap.
  EXPECT_EQ(view->GetCaretColumn(), 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DeleteRegionTest, AnEmptyColumnInTheRangeClosesUpToo) {
  Add(MakeStaff({{0, 12}, {2, 16}, {3, 18}}));
  Layout(0);
  // Columns 0 and 1 go, even though column 1 is empty, so column 2 becomes 0 and column 3 becomes
  // 1.
  Select(0, 0, 0, 2);
  view->DeleteSelectedRegion(kRemove, kFromEdit, 1);
  EXPECT_EQ(Dump(0), "0:quarter@16 1:quarter@18");
}

TEST_F(DeleteRegionTest, DeletingAcrossAWholeGroupMovesEachLineOnce) {
  const POSITION staff = Add(MakeStaff({{0, 12}, {1, 14}, {2, 16}, {3, 18}}));
  const POSITION tab = Add(MakeTab({0, 1, 2, 3}));
  Group(4, {staff, tab}, true);
  Layout(0);
  // Column 1 goes from both grouped lines. Each line shifts by one column; a line moved twice
  // would lose two.
  Select(0, 1, 1, 2);
  view->DeleteSelectedRegion(kRemove, kFromEdit, 1);
  EXPECT_EQ(DumpAt(staff), "0:quarter@12 1:quarter@16 2:quarter@18");
  EXPECT_EQ(DumpAt(tab), "0:fret-2@4 1:fret-2@4 2:fret-2@4");
  // After the delete, g_alignOptions[0] must be 0.
  EXPECT_EQ(g_alignOptions[0], 0);
}

TEST_F(DeleteRegionTest, CuttingBarsFromPartOfAGroupMakesGroupLinesIndependent) {
  const POSITION staff = Add(MakeStaff({{0, 12}, {2, 16}}, {1, 3}));
  const POSITION tab = Add(MakeTab({0, 2}));
  Group(4, {staff, tab}, true);
  Layout(0);
  view->m_independentEditing = 0;
  view->m_mutualTranslation = 1;
  // Columns 0..2 of the staff alone, across its bar at 1, while the tablature in its group is not
  // selected.
  Select(0, 0, 0, 2);
  view->DeleteSelectedRegion(kCut, kFromEdit, 1);
  // The cut switches independent editing on and mutual translation off, keeps a restore flag, and
  // shows message 8231 once.
  EXPECT_EQ(view->m_independentEditing, 1);
  EXPECT_EQ(view->m_mutualTranslation, 0);
  EXPECT_EQ(view->m_translationRestore, 1);
  EXPECT_EQ(ui.CountOf(8231), 1);
}

TEST_F(DeleteRegionTest, UndoDeletionAcrossBarsOfPartOfAGroupLeavesIndependenceAlone) {
  const POSITION staff = Add(MakeStaff({{0, 12}, {2, 16}}, {1, 3}));
  const POSITION tab = Add(MakeTab({0, 2}));
  Group(4, {staff, tab}, true);
  Layout(0);
  view->m_independentEditing = 0;
  Select(0, 0, 0, 2);
  // With 2 as the second argument, none of that happens: independent editing stays 0 and no
  // message is shown.
  view->DeleteSelectedRegion(kCut, 2, 1);
  EXPECT_EQ(view->m_independentEditing, 0);
  EXPECT_EQ(ui.CountOf(8231), 0);
}

TEST_F(DeleteRegionTest, CutOfFullWidthLinesRemovesThem) {
  AddText("one");
  Add(MakeStaff({{0, 12}}));
  AddText("two");
  AddText("three");
  Layout(0);
  SelectPixels(*view, 1, 2, 0, 500);
  view->DeleteSelectedRegion(kCut, kFromEdit, 1);
  ASSERT_EQ(doc.GetLineCount(), 2);
  ASSERT_EQ(view->GetDisplayLineCount(), 2);
  EXPECT_EQ(Text(0), "one");
  EXPECT_EQ(Text(1), "three");
  // The caret lands on "three", the line after the gap, at column 0.
  EXPECT_EQ(view->GetCurrentLine(), 1);
  EXPECT_EQ(view->GetCaretColumn(), 0);
}

TEST_F(DeleteRegionTest, RemoveOfFullWidthLinesEmptiesButKeepsThem) {
  Add(MakeStaff({{0, 12}, {1, 14}}));
  AddText("words");
  Layout(0);
  // A remove over the full width empties both lines but keeps them in place.
  SelectPixels(*view, 0, 1, 0, 2000);
  view->DeleteSelectedRegion(kRemove, kFromEdit, 1);
  ASSERT_EQ(view->GetDisplayLineCount(), 2);
  EXPECT_EQ(Dump(0), "");
  EXPECT_EQ(Text(1), "");
}

TEST_F(DeleteRegionTest, CutOfEveryLineLeavesOneTextLineAndShowsAllTypes) {
  Add(MakeStaff({{0, 12}}));
  AddText("words");
  Layout(0);
  // Font 3 is the current text font with a use count of 0. The replacement line must use it and
  // raise that count to 1.
  view->m_currentTextFont = 3;
  view->m_fontUseCounts[3] = 0;
  view->m_show[8] = 0;
  SelectPixels(*view, 0, 1, 0, 2000);
  view->DeleteSelectedRegion(kCut, kFromEdit, 1);
  ASSERT_EQ(doc.GetLineCount(), 1);
  auto* text = dynamic_cast<KStrLine*>(doc.GetLineAt(doc.GetFirstLinePosition()));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(static_cast<LPCTSTR>(text->GetText())), "");
  EXPECT_EQ(text->GetFontIndex(), 3);
  EXPECT_EQ(view->m_fontUseCounts[3], 1);
  EXPECT_EQ(doc.fontUseCounts[2], 1);
  // With every line gone, the cut turns m_show[8] and the kShowAll setting on.
  EXPECT_EQ(view->m_show[8], 1);
  ScoreSettings settings;
  doc.GetSettings(settings);
  EXPECT_EQ(settings.showLineType[ScoreSettings::kShowAll], 1);
  EXPECT_EQ(view->GetCurrentLine(), 0);
}

TEST_F(DeleteRegionTest, CuttingOneLineOfATwoLineGroupDissolvesTheGroup) {
  const POSITION staff = Add(MakeStaff({{0, 12}}));
  const POSITION tab = Add(MakeTab({0}));
  AddText("after");
  Group(4, {staff, tab}, true);
  Layout(0);
  SelectPixels(*view, 1, 1, 0, 2000);
  view->DeleteSelectedRegion(kCut, kFromEdit, 1);
  // Once the tablature is cut, the staff is the only line left in group 4, so the group is
  // dissolved and the staff loses its group id and pointer.
  EXPECT_EQ(doc.GetLineGroupCount(), 0);
  ASSERT_EQ(doc.GetLineCount(), 2);
  EXPECT_EQ(doc.GetLineAt(staff)->GetGroupId(), KLineObj::kNoGroup);
  EXPECT_EQ(doc.GetLineAt(staff)->GetGroup(), nullptr);
}

TEST_F(DeleteRegionTest, TextCharactersInsideTheSelectionAreCut) {
  AddText("abcdef");
  Layout(0);
  CDC* dc = host.GetMeasureDC();
  auto* text = dynamic_cast<KStrLine*>(Line(0));
  // Both bounds are the x of a column plus the same 11. Columns 2 and 3, "cd", fall between them
  // and are cut.
  const int left = 11 + text->GetXOfColumn(dc, view->m_textFonts, 2);
  const int right = 11 + text->GetXOfColumn(dc, view->m_textFonts, 4);
  SelectPixels(*view, 0, 0, left, right);
  view->DeleteSelectedRegion(kRemove, kFromEdit, 1);
  EXPECT_EQ(Text(0), "abef");
}

}  // namespace

}  // namespace delete_region_test
}  // namespace
