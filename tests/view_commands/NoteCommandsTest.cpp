// The note commands over a selection and at the caret: note-head styles,
// note values, ties and joined tails.

#include <gtest/gtest.h>

#include "dialogs/KDlgSwitchNote.h"
#include "model/KExtendedObj.h"
#include "support/ViewTestSupport.h"
#include "view/commands/CommandIds.h"

namespace {
namespace note_commands_test {

namespace {

using namespace viewtest;

// The style command two ids past the first note style; the tests expect it to set style 2 on the
// selected columns, or entry style 2 when there is nothing to mark.
constexpr UINT kStyleMuted = cmd::kNoteStyleFirst + 2;
// Passed to OnOptionsNoteStyle in place of a style command id. The tests expect it to mark style 8
// on the note at the caret row, never to become the entry style, and to do nothing over a
// selection.
constexpr UINT kF1 = 112;

// Gives the chord that AsChord makes of the object at row 0 of the given column, or null when the
// line itself is null.
const KChord* ColumnAt(const KListLine* line, int column) {
  return line != nullptr ? AsChord(line->GetObjAt(column, 0)) : nullptr;
}

// The score, by display line: 0 staff (quarters at 0..3), 1 tablature
// (frets at 0..3), grouped with bracket 1; 2 text; 3 staff (quarter at 0).
class NoteCommandsTest : public ViewScoreFixture {
 protected:
  // Group id 6 joins the staff and the tab. It shows up again as the second field of the grouped
  // undo step {1, 6, 0}. Tests that work on another display line call Layout again with that line
  // first.
  void SetUp() override {
    ViewScoreFixture::SetUp();
    staff = Add(MakeStaff({{0, 12}, {1, 14}, {2, 16}, {3, 12}}));
    tab = Add(MakeTab({0, 1, 2, 3}));
    AddText("words");
    Add(MakeStaff({{0, 12}}));
    Group(6, {staff, tab}, true);
    Layout(0);
  }
  // Handles of the staff and tab lines, kept only so that SetUp can group them; null until SetUp
  // runs.
  POSITION staff = nullptr;
  POSITION tab = nullptr;
};

// Select(0, 0, 1, 3) changes columns 1 and 2 but not 3, so the selection's end column is
// exclusive. Unlike a note value change, the selection survives the command.
TEST_F(NoteCommandsTest, StyleOverASelectionSetsTheColumnStylesInRange) {
  Select(0, 0, 1, 3);
  view->OnOptionsNoteStyle(kStyleMuted);
  EXPECT_EQ(ColumnAt(List(0), 0)->GetNoteStyle(), 0);
  EXPECT_EQ(ColumnAt(List(0), 1)->GetNoteStyle(), 2);
  EXPECT_EQ(ColumnAt(List(0), 2)->GetNoteStyle(), 2);
  EXPECT_EQ(ColumnAt(List(0), 3)->GetNoteStyle(), 0);
  ASSERT_FALSE(UndoSteps().empty());
  EXPECT_EQ(UndoSteps()[0].kind, 0);
  EXPECT_TRUE(view->HasSelection());
  EXPECT_EQ(view->m_noteStyle, 0);  // the entry style stays
}

TEST_F(NoteCommandsTest, StyleOverSeveralLinesRecordsFromTheFirstLineToTheEnd) {
  Select(1, 0, 0, 2);
  view->OnOptionsNoteStyle(kStyleMuted);
  EXPECT_EQ(ColumnAt(List(0), 1)->GetNoteStyle(), 2);
  ASSERT_FALSE(UndoSteps().empty());
  EXPECT_EQ(UndoSteps()[0], (UndoStep{4, 0, 0}));
}

// With no selection, the caret row 14 picks the note of pitch 14 in column 1. That note's slot 0
// gets style 8, while the column's entry style stays untouched.
TEST_F(NoteCommandsTest, FunctionKeyStyleWithoutSelectionMarksTheNoteAtTheCaretRow) {
  Layout(0, 1);
  view->m_caretRow = 14;
  view->OnOptionsNoteStyle(kF1);
  EXPECT_EQ(ColumnAt(List(0), 1)->GetNoteStyleAt(0), 8);
  EXPECT_EQ(view->m_noteStyle, 0);  // styles past 7 are not entry styles
  EXPECT_FALSE(UndoSteps().empty());
  EXPECT_TRUE(doc.IsModified());
}

// Over a four-column selection the same value leaves both the column style and the per-note style
// at 0 everywhere.
TEST_F(NoteCommandsTest, FunctionKeyStyleOverASelectionChangesNothing) {
  Select(0, 0, 0, 4);
  view->OnOptionsNoteStyle(kF1);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(ColumnAt(List(0), c)->GetNoteStyle(), 0);
    EXPECT_EQ(ColumnAt(List(0), c)->GetNoteStyleAt(0), 0);
  }
}

TEST_F(NoteCommandsTest, StyleWithoutSelectionOnATextLineOnlySetsTheEntryStyle) {
  Layout(2);
  view->OnOptionsNoteStyle(kStyleMuted);
  EXPECT_EQ(view->m_noteStyle, 2);
  EXPECT_EQ(g_viewMirrors.noteStyle, 2);
  EXPECT_EQ(frame.toolboxRefreshes, 1);
  EXPECT_TRUE(UndoSteps().empty());
  EXPECT_FALSE(doc.IsModified());
}

// The alternate-symbol id goes through the same handler but flips m_alternateSymbols, 0 to 1 and
// back, instead of setting a style.
TEST_F(NoteCommandsTest, AlternateSymbolCommandTogglesTheMode) {
  view->OnOptionsNoteStyle(cmd::kInsertAlternateSymbol);
  EXPECT_EQ(view->m_alternateSymbols, 1);
  EXPECT_EQ(g_viewMirrors.alternateSymbols, 1);
  view->OnOptionsNoteStyle(cmd::kInsertAlternateSymbol);
  EXPECT_EQ(view->m_alternateSymbols, 0);
}

TEST_F(NoteCommandsTest, NoteValueOverAStaffSelectionChangesTheSelectedNotes) {
  Layout(3);
  Select(3, 3, 0, 1);
  view->SetSelectedNoteValue(10);
  EXPECT_EQ(Dump(3), "0:half@12");
  EXPECT_FALSE(view->HasSelection());
  ASSERT_FALSE(UndoSteps().empty());
  EXPECT_EQ(UndoSteps()[0], (UndoStep{0, 3, 0}));
}

// On the grouped line, columns 0 and 1 become halves. The undo step records group 6 rather than
// the line.
TEST_F(NoteCommandsTest, NoteValueOnAGroupedLineRecordsTheGroup) {
  Select(0, 0, 0, 2);
  view->SetSelectedNoteValue(10);
  EXPECT_EQ(Dump(0), "0:half@12 1:half@14 2:quarter@16 3:quarter@12");
  ASSERT_FALSE(UndoSteps().empty());
  EXPECT_EQ(UndoSteps()[0], (UndoStep{1, 6, 0}));
}

TEST_F(NoteCommandsTest, DollarOverAStaffOnlySelectionChangesNothing) {
  Layout(3);
  Select(3, 3, 0, 1);
  view->SetSelectedNoteValue(13);
  EXPECT_EQ(Dump(3), "0:quarter@12");
}

// With mutual translation on, changing staff column 0 also changes the rhythm code of tab column 0
// but not of tab column 1. The step is kind 1, as for the group.
TEST_F(NoteCommandsTest, MutualTranslationCarriesTheValueToThePartnerTab) {
  view->m_mutualTranslation = 1;
  const int tabBefore = ColumnAt(List(1), 0)->GetRhythmCode();
  const int tabNext = ColumnAt(List(1), 1)->GetRhythmCode();
  Select(0, 0, 0, 1);
  view->SetSelectedNoteValue(10);
  EXPECT_EQ(Dump(0), "0:half@12 1:quarter@14 2:quarter@16 3:quarter@12");
  EXPECT_NE(ColumnAt(List(1), 0)->GetRhythmCode(), tabBefore);
  EXPECT_EQ(ColumnAt(List(1), 1)->GetRhythmCode(), tabNext);
  ASSERT_FALSE(UndoSteps().empty());
  EXPECT_EQ(UndoSteps()[0].kind, 1);
}

// Each parameter pairs the answer given to the switch-note dialog with the dump expected after it.
class NoteValueDialogTest : public ViewScoreFixture,
                            public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// The second note is down-stemmed, so the selection holds both voices and the value change asks
// once, through template 5523. Cancel leaves the line as it was; change-both makes every note a
// half.
TEST_P(NoteValueDialogTest, BothVoicesAskHowToChange) {
  auto* line = MakeStaff({{0, 12}, {1, 14}});
  AsChord(line->GetObjAt(1, 0))->SetNoteCode(0, 9);  // the second column's note is down-stemmed
  Add(line);
  Layout(0);
  ui.AnswerDialog(KDlgSwitchNote::kTemplateId, GetParam().first);
  Select(0, 0, 0, 2);
  view->SetSelectedNoteValue(10);
  ASSERT_EQ(ui.Dialogs().size(), 1u);
  EXPECT_EQ(ui.Dialogs()[0].templateId, 5523u);
  EXPECT_EQ(Dump(0), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NoteValueDialogTest,
    ::testing::Values(std::pair<int, const char*>{IDCANCEL, "0:quarter@12 1:quarter-stem-down@14"},
                      std::pair<int, const char*>{KDlgSwitchNote::kChangeBoth, "0:half@12 1:half@14"}),
    [](const auto& info) {
      // Instance names depend only on whether the answer is IDCANCEL.
      return info.param.first == IDCANCEL ? std::string("CancelLeavesTheLine")
                                          : std::string("ChangeBothGivesEveryNoteTheValue");
    });

TEST_F(NoteCommandsTest, TieLetterTiesRepeatedNotesOfTheSelection) {
  Layout(3);
  Add(MakeStaff({{0, 12}, {1, 12}}));
  Layout(4);
  Select(4, 4, 0, 2);
  view->ApplyLetterToSelection('n');
  ASSERT_EQ(Line(4)->GetAttachmentCount(), 1);
  const auto* tie = static_cast<const KExtendedObj*>(Line(4)->GetAttachments()->GetHead());
  EXPECT_EQ(tie->GetPos(), 0);
  EXPECT_FALSE(view->HasSelection());
}

class TailsTest : public ViewScoreFixture {
 protected:
  // Passing 1 as the last argument to MakeStaff gives eighth notes of the first voice, the only
  // notes whose tails can join.
  void SetUp() override {
    ViewScoreFixture::SetUp();
    // Eighth notes of the first voice (odd codes).
    Add(MakeStaff({{0, 12}, {1, 14}, {2, 16}, {3, 12}}, {}, 1));
    AddText("words");
    Layout(0);
  }
  int Stem(int column) const { return ColumnAt(List(0), column)->GetVoiceStem(0); }
};

// Without a selection the command only flips the view's join-while-entering flag; nothing is
// recorded and the document stays unmodified.
TEST_F(TailsTest, JoinWithoutSelectionTogglesJoiningWhileEntering) {
  view->OnActionsJoinTails();
  EXPECT_EQ(view->m_joinTails, 1);
  view->OnActionsJoinTails();
  EXPECT_EQ(view->m_joinTails, 0);
  EXPECT_TRUE(UndoSteps().empty());
  EXPECT_FALSE(doc.IsModified());
}

// The end column is exclusive, so columns 0 to 2 are joined. Unjoining them brings all three back
// to free codes, with column 0 not negative.
TEST_F(TailsTest, JoinThenUnjoinBeamsAndFreesTheSelectedNotes) {
  Select(0, 0, 0, 3);
  view->OnActionsJoinTails();
  EXPECT_FALSE(UndoSteps().empty());
  EXPECT_GT(Stem(0), KChord::kStemPlain);  // opens the group
  EXPECT_LT(Stem(1), 0);                   // inside it
  EXPECT_GT(Stem(2), KChord::kStemPlain);  // closes it
  EXPECT_EQ(Stem(2) % 2, 0);
  EXPECT_LE(Stem(3), KChord::kStemPlain);  // outside the selection
  EXPECT_TRUE(view->HasSelection());

  view->OnActionsUnjoinTails();
  for (int c = 0; c < 3; ++c) EXPECT_LE(Stem(c), KChord::kStemPlain) << c;
  EXPECT_GE(Stem(0), 0);
}

// Joining columns 0 to 3 and then unjoining 2 and 3 leaves column 0 opening (odd) and makes column
// 1 the closing stem (even).
TEST_F(TailsTest, UnjoiningTheMiddleOfAGroupKeepsTheRestBeamed) {
  Select(0, 0, 0, 4);
  view->OnActionsJoinTails();
  Select(0, 0, 2, 4);
  view->OnActionsUnjoinTails();
  EXPECT_GT(Stem(0), KChord::kStemPlain);
  EXPECT_EQ(Stem(0) % 2, 1);
  EXPECT_GT(Stem(1), KChord::kStemPlain);
  EXPECT_EQ(Stem(1) % 2, 0);
  for (int c : {2, 3}) {
    EXPECT_LE(Stem(c), KChord::kStemPlain) << c;
    EXPECT_GE(Stem(c), 0) << c;
  }
}

// In read-only mode, joining asks through message 7094. Answering IDNO stops the command before
// any stem changes or undo step.
TEST_F(TailsTest, JoinInReadOnlyModeAsksAndStopsOnNo) {
  view->m_readOnly = 1;
  ui.Answer(7094, IDNO);
  Select(0, 0, 0, 3);
  view->OnActionsJoinTails();
  EXPECT_EQ(ui.CountOf(7094), 1);
  EXPECT_LE(Stem(0), KChord::kStemPlain);
  EXPECT_TRUE(UndoSteps().empty());
}

}  // namespace

}  // namespace note_commands_test
}  // namespace
