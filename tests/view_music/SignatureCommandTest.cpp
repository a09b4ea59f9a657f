// Insert/Key Signature and Insert/Time Signature against the view: which
// lines change, what columns are written, and the undo step each takes.

#include <gtest/gtest.h>

#include "dialogs/KDlgKeySig.h"
#include "dialogs/KDlgTimeSig.h"
#include "platform/FakeSymbolLoader.h"
#include "support/ViewTestSupport.h"
#include "view/commands/CommandHandlers.h"
#include "view/commands/CommandIds.h"

namespace {
namespace signature_command_test {

namespace {

using namespace viewtest;

class KeySignatureTest : public ViewScoreFixture {
 protected:
  // Plays the dialog: a key by list index, the action, naturals.
  void Answer(int index, int action, bool naturals = false) {
    // The lambda runs later, when the command opens the dialog, so it captures by value. Action 0
    // checks Set Key and any other value checks Insert Key.
    ui.AnswerDialog(KDlgKeySig::kTemplateId, [=](KModalDialog& d) {
      d.Controls().Select(KDlgKeySig::kIdKeyName, index);
      if (naturals) d.Controls().SetChecked(KDlgKeySig::kIdNaturals, 1);
      d.Controls().SetChecked(action == 0 ? KDlgKeySig::kIdSetKey : KDlgKeySig::kIdInsertKey, 1);
      return IDOK;
    });
  }
  void Run() { ExecuteViewCommand(*view, cmd::kInsertKeySignature); }

  // The dialog's preview draws the clef and the accidentals.
  FakeSymbolLoader symbols;
  // Members are destroyed in reverse order, so the scoped loader is released before the fake
  // loader it points at.
  ScopedSymbolLoader symbolsInUse{symbols};
};

TEST_F(KeySignatureTest, GOnALineInNoGroupSetsItsOwnAndLayoutKey) {
  Add(MakeStaff({{0, 10}, {1, 12}}));
  Layout(0, 1);
  // List index 1 stores key 2, which becomes the line's key, its layout key and the key at the
  // caret.
  Answer(1, 0);  // "G   / Em"
  Run();
  EXPECT_EQ(List(0)->GetKey(), 2);
  EXPECT_EQ(List(0)->GetLayoutKey(), 2);
  EXPECT_EQ(view->m_keyAtCaret, 2);
  EXPECT_EQ(UndoSteps().front(), (UndoStep{0, 0, 0}));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(KeySignatureTest, ASelectionChangesItsNoteLinesInOneStepAndKeepsTextLines) {
  Add(MakeStaff({{0, 10}}));
  AddText("words");
  Add(MakeTab({0}));
  Layout(0, 0);
  // The selection spans all three lines, yet only the staff and the tab get the key. The text line
  // is left as it was.
  Select(0, 2, 0, 3);
  ASSERT_TRUE(view->SelectionRectShown());
  Answer(2, 0);  // D
  Run();
  EXPECT_EQ(List(0)->GetKey(), 4);
  EXPECT_EQ(List(2)->GetKey(), 4);
  // As the comment says, the step plus the state after it make two undo entries.
  ASSERT_EQ(UndoSteps().size(), 2u);  // the step, then the state after it
  EXPECT_EQ(UndoSteps().front().kind, 3);
}

TEST_F(KeySignatureTest, AKeyChangeGoesIntoEveryStaffOfTheGroupOnly) {
  const POSITION staff = Add(MakeStaff({{0, 10}, {8, 12}}));
  const POSITION tab = Add(MakeTab({0, 8}));
  Group(1, {staff, tab}, true);
  // The caret is at column 4 of the staff, whose notes are at columns 0 and 8.
  Layout(0, 4);
  Answer(8, 1);  // "F   / Dm", code 3, at the caret
  Run();
  // Inserting opens a column at the caret: the key column takes column 4 and the note at column 8
  // moves to 9. Only the staff gets the column and flag 0x800, and the tab keeps its fret at 8.
  EXPECT_EQ(DumpAt(staff), "0:quarter@10 4:key-signature@1,3@1 9:quarter@12");
  EXPECT_TRUE(doc.GetLineAt(staff)->TestFlags(0x800));
  EXPECT_EQ(DumpAt(tab), "0:fret-2@4 8:fret-2@4");
  EXPECT_FALSE(doc.GetLineAt(tab)->TestFlags(0x800));
  EXPECT_EQ(UndoSteps().front(), (UndoStep{1, 1, 0}));
}

struct NaturalsCase {
  const char* name;
  int startKey;  // the key at the caret, which the dialog opens on
  int action;
  const char* dump;  // the staff after the command
  std::vector<UINT> messages;
};

void PrintTo(const NaturalsCase& c, std::ostream* out) { *out << c.name; }

class NaturalsTest : public KeySignatureTest, public ::testing::WithParamInterface<NaturalsCase> {};

TEST_P(NaturalsTest, NaturalsCancelAKeyOnlyWhereOneIsInserted) {
  const NaturalsCase& c = GetParam();
  Add(MakeStaff({{0, 10}, {1, 12}}));
  Layout(0, 1);
  // No key is selected in the dialog, so it uses the one it opens on, which is this key at the
  // caret.
  view->m_keyAtCaret = c.startKey;
  ui.AnswerDialog(KDlgKeySig::kTemplateId, [&c](KModalDialog& d) {
    d.Controls().SetChecked(KDlgKeySig::kIdNaturals, 1);
    d.Controls().SetChecked(c.action == 0 ? KDlgKeySig::kIdSetKey : KDlgKeySig::kIdInsertKey, 1);
    return IDOK;
  });
  Run();
  EXPECT_EQ(Dump(0), c.dump);
  EXPECT_EQ(ui.MessageIds(), c.messages);
  // The line's own key stays 0 in every case, because naturals never set it.
  EXPECT_EQ(List(0)->GetKey(), 0);
}

// Inserting naturals for key 4 writes a code-20 key column at caret column 1 and pushes the second
// quarter to 2. Key 0 has nothing to cancel. Set Key with naturals shows message 7071 and writes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Naturals, NaturalsTest,
    ::testing::Values(NaturalsCase{"naturals of D are inserted as code 20",
                                   4,
                                   1,
                                   "0:quarter@10 1:key-signature@1,20@1 2:quarter@12",
                                   {}},
                      NaturalsCase{"naturals of C insert nothing", 0, 1, "0:quarter@10 1:quarter@12", {}},
                      NaturalsCase{
                          "naturals cannot set a line's key", 4, 0, "0:quarter@10 1:quarter@12", {7071}}),
    [](const auto& info) { return CaseName(info.param.name); });

// ---- Time signature ------------------------------------------------------------------

struct TimeCase {
  const char* name;
  // Index into kChoice: 0 picks common time, 1 cut time and 2 a numeric signature.
  int choice;
  int beats;
  UINT valueRadio;
  const char* column;  // the entries of the column written at the caret
};

void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class TimeSignatureTest : public ViewScoreFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeSignatureTest, TheChosenSignatureIsTheColumnAtTheCaret) {
  const TimeCase& c = GetParam();
  Add(MakeStaff({{0, 10}}));
  Layout(0, 1);
  ui.AnswerDialog(KDlgTimeSig::kTemplateId, [&c](KModalDialog& d) {
    static constexpr UINT kChoice[] = {KDlgTimeSig::kIdCommon, KDlgTimeSig::kIdCut, KDlgTimeSig::kIdNumeric};
    d.Controls().SetText(KDlgTimeSig::kIdBeats, std::to_string(c.beats));
    d.Controls().SetChecked(c.valueRadio, 1);
    d.Controls().SetChecked(kChoice[c.choice], 1);
    return IDOK;
  });
  ExecuteViewCommand(*view, cmd::kInsertTimeSignature);
  // The caret is at column 1, so the signature column follows the quarter at column 0.
  EXPECT_EQ(Dump(0), std::string("0:quarter@10 1:") + c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, TimeSignatureTest,
    ::testing::Values(TimeCase{"common time", 0, 4, KDlgTimeSig::kIdValue4, "time-signature@1,common-time@1"},
                      TimeCase{"cut time", 1, 4, KDlgTimeSig::kIdValue4, "time-signature@1,cut-time@1"},
                      TimeCase{"three eight", 2, 3, KDlgTimeSig::kIdValue8, "time-signature@1,3@1,8@1"},
                      TimeCase{"twelve sixteen", 2, 12, KDlgTimeSig::kIdValue16,
                               "time-signature@1,12@1,16@1"}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(ViewScoreFixture, TimeSignatureCancelledChangesNothing) {
  Add(MakeStaff({{0, 10}}));
  Layout(0, 1);
  const int numerator = view->m_timeSigNumerator;
  // Cancel must leave the line, the view's numerator and the undo list untouched.
  ui.AnswerDialog(KDlgTimeSig::kTemplateId, IDCANCEL);
  ExecuteViewCommand(*view, cmd::kInsertTimeSignature);
  EXPECT_EQ(Dump(0), "0:quarter@10");
  EXPECT_EQ(view->m_timeSigNumerator, numerator);
  EXPECT_TRUE(UndoSteps().empty());
}

}  // namespace

}  // namespace signature_command_test
}  // namespace
