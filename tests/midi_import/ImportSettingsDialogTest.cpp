// The import settings dialog: the 20-line limit while editing and on OK, the
// staff-type rules of drum rows, double clicks and the shown labels.

#include <gtest/gtest.h>

#include "dialogs/KDlgMidiImpSettings.h"
#include "platform/FakeUiPort.h"
#include "platform/UiPort.h"

namespace {
namespace import_settings_dialog_test {

namespace {

using Row = KDlgMidiImpSettings::Row;

// Every row gets the same kind, its own index as track and the label "Part", so a test changes
// only the rows it needs.
std::vector<Row> Rows(int count, int kind = KDlgMidiImpSettings::kTreble) {
  std::vector<Row> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    rows[static_cast<size_t>(i)].kind = kind;
    rows[static_cast<size_t>(i)].track = i;
    rows[static_cast<size_t>(i)].label = CString("Part");
  }
  return rows;
}

// Each row's mark picks a character from "Y *": 0 gives 'Y' (imported), 1 a space (left out), 2 a
// star (past the line limit). For example, marks 0,1,2 read "Y *".
std::string Marks(const KDlgMidiImpSettings& dialog) {
  std::string marks;
  for (const Row& row : dialog.Rows()) marks += "Y *"[row.mark];
  return marks;
}

// Member order matters: ui exists before scope takes it, and dialog is built after scope and
// destroyed before it, so the dialog lives only while the fake port is in place.
class ImportSettingsDialog : public ::testing::Test {
 protected:
  FakeUiPort ui;
  ScopedUiPort scope{ui};
  KDlgMidiImpSettings dialog;
};

TEST_F(ImportSettingsDialog, RowsBeyondTwentyLinesAreStarredUntilOthersAreLeftOut) {
  dialog.SetRows(Rows(25));
  dialog.OnInitDialog();
  // With 25 one-line rows, the first 20 fill the limit and the last five are starred.
  EXPECT_EQ(Marks(dialog), std::string(20, 'Y') + "*****");
  EXPECT_TRUE(dialog.WarningShown());
  EXPECT_TRUE(dialog.Controls().IsShown(KDlgMidiImpSettings::kIdWarning));
  dialog.SelectRows({0, 1, 2, 3, 4});
  // Leaving out the five selected rows frees five lines, so the starred rows become imported and
  // the warning goes.
  dialog.OnImport(false);
  EXPECT_EQ(Marks(dialog), "     " + std::string(20, 'Y'));
  EXPECT_FALSE(dialog.WarningShown());
  EXPECT_EQ(dialog.LineCount(), 20);
}

TEST_F(ImportSettingsDialog, KeyboardRowAsTheTwentiethLineIsStarred) {
  std::vector<Row> rows = Rows(20);
  rows[19].kind = KDlgMidiImpSettings::kKeyboard;
  dialog.SetRows(rows);
  // SetRows marks rows without OnInitDialog. The keyboard row counts two lines here: 19 rows plus
  // 2 is 21, which is over 20, so it is starred and only 19 lines count.
  EXPECT_EQ(Marks(dialog), std::string(19, 'Y') + "*");
  EXPECT_EQ(dialog.LineCount(), 19);
}

TEST_F(ImportSettingsDialog, DrumRowKeepsItsStaffType) {
  std::vector<Row> rows = Rows(2);
  rows[1].kind = KDlgMidiImpSettings::kDrum;
  dialog.SetRows(rows);
  dialog.OnInitDialog();
  dialog.SelectRows({0, 1});
  for (int kind : {KDlgMidiImpSettings::kBass, KDlgMidiImpSettings::kKeyboard, KDlgMidiImpSettings::kTab}) {
    // Each staff-type choice reaches only the non-drum row, so the drum row stays Drum and row 0
    // ends on the last choice, Tab.
    dialog.OnStaffType(kind);
    EXPECT_EQ(dialog.Rows()[1].kind, KDlgMidiImpSettings::kDrum);
  }
  EXPECT_EQ(dialog.Rows()[0].kind, KDlgMidiImpSettings::kTab);
  // The drum row as the caret row: only Drum can be pressed.
  dialog.SelectRows({1});
  EXPECT_FALSE(dialog.Controls().IsEnabled(KDlgMidiImpSettings::kIdTreble));
  EXPECT_TRUE(dialog.Controls().IsEnabled(KDlgMidiImpSettings::kIdDrum));
}

TEST_F(ImportSettingsDialog, TabOnABassRowMakesBassTablature) {
  std::vector<Row> rows = Rows(1, KDlgMidiImpSettings::kBass);
  dialog.SetRows(rows);
  dialog.SelectRows({0});
  dialog.OnStaffType(KDlgMidiImpSettings::kTab);
  // On a bass row, Tab gives bass tablature rather than plain tablature.
  EXPECT_EQ(dialog.Rows()[0].kind, KDlgMidiImpSettings::kBassTab);
}

// Tab follows the instrument where the program names one: a guitar gets
// guitar tablature and a bass bass tablature, whichever staff was proposed;
// any other program follows its staff.
TEST_F(ImportSettingsDialog, TabFollowsAGuitarOrBassProgramBeforeTheProposedStaff) {
  using D = KDlgMidiImpSettings;
  struct Case {
    int program;
    int proposed;
    int tab;
  };
  // Each case gives a program, the proposed staff and the expected tab kind. Program 1 follows its
  // staff: on a bass row it gets bass tab, on a keyboard row plain tab.
  const Case cases[] = {
      {26, D::kBass, D::kTab},        {25, D::kTreble, D::kTab},   {32, D::kKeyboard, D::kTab},
      {34, D::kTreble, D::kBassTab},  {40, D::kBass, D::kBassTab}, {1, D::kBass, D::kBassTab},
      {1, D::kKeyboard, D::kTab},     {41, D::kBass, D::kBassTab}, {24, D::kTreble, D::kTab},
  };
  for (const Case& c : cases) {
    std::vector<Row> rows = Rows(1, c.proposed);
    rows[0].program = c.program;
    // The one dialog is reused, and SetRows replaces the previous case's rows.
    dialog.SetRows(rows);
    dialog.SelectRows({0});
    dialog.OnStaffType(D::kTab);
    EXPECT_EQ(dialog.Rows()[0].kind, c.tab) << "program " << c.program << " on " << c.proposed;
  }
}

TEST_F(ImportSettingsDialog, DoubleClickOnAKeyboardRowImportsItAlone) {
  std::vector<Row> rows = Rows(3);
  rows[1].kind = KDlgMidiImpSettings::kKeyboard;
  dialog.SetRows(rows);
  dialog.OnInitDialog();
  dialog.OnDoubleClickRow(1);
  EXPECT_EQ(Marks(dialog), " Y ");
  // Importing the keyboard row alone counts 2 lines, and the line-count control shows the same
  // "2".
  EXPECT_EQ(dialog.LineCount(), 2);
  EXPECT_FALSE(dialog.SpaceOutShown());
  EXPECT_EQ(dialog.Controls().Find(KDlgMidiImpSettings::kIdLineCount)->caption, "2");
}

TEST_F(ImportSettingsDialog, LongLabelIsShownCut) {
  EXPECT_EQ(KDlgMidiImpSettings::ShownLabel(CString("Acoustic Grand P.")), "Acoustic Grand P.");
  // A 17-character label is shown whole. The 18-character label keeps its first 15 characters and
  // ends in "...".
  EXPECT_EQ(KDlgMidiImpSettings::ShownLabel(CString("Acoustic Grand Pno")), "Acoustic Grand ...");
  std::vector<Row> rows = Rows(1);
  rows[0].label = CString("Acoustic Grand Pno");
  rows[0].noteCount = 12;
  rows[0].program = 1;
  dialog.SetRows(rows);
  // The row text is tab-separated and carries the cut label, the note count and the program,
  // padded.
  EXPECT_EQ(dialog.RowText(0), "\t 1\t(0:0)\tY\tAcoustic Grand ...\t   12\t  1\tAc. Piano\tTreble\t\t1/32");
}

TEST_F(ImportSettingsDialog, OkWithNothingSelectedAsksFirst) {
  dialog.SetRows(Rows(2));
  dialog.OnInitDialog();
  dialog.SelectRows({0, 1});
  dialog.OnImport(false);
  // The first answer, No, keeps the dialog open; the second, Yes, closes it with no rows to
  // import.
  ui.AnswerNext(8212, {IDNO, IDYES});
  EXPECT_FALSE(dialog.OnOK());
  EXPECT_TRUE(dialog.OnOK());
  EXPECT_EQ(dialog.ImportCount(), 0);
}

TEST_F(ImportSettingsDialog, ChoicesApplyToEverySelectedRow) {
  dialog.SetRows(Rows(3));
  dialog.OnInitDialog();
  dialog.SelectRows({0, 2});
  dialog.OnResolution(0);
  dialog.OnOctave(2);
  dialog.Controls().SetText(KDlgMidiImpSettings::kIdLabel, "Violins");
  EXPECT_EQ(dialog.Rows()[0].resolution, 0);
  EXPECT_EQ(dialog.Rows()[2].resolution, 0);
  // Row 1 was not selected, so it keeps its default resolution 2 and its label "Part".
  EXPECT_EQ(dialog.Rows()[1].resolution, 2);
  EXPECT_EQ(dialog.Rows()[2].octave, 2);
  EXPECT_EQ(dialog.Rows()[2].label, "Violins");
  EXPECT_EQ(dialog.Rows()[1].label, "Part");
}

}  // namespace

namespace {

// The list's own choice (several rows and a caret row) reaches the rows; the
// caret row's settings are shown, and what was typed into the title is kept.
TEST_F(ImportSettingsDialog, RowsChosenInTheListAreTheOnesChangedAndTheTitleTypedStays) {
  std::vector<Row> rows = Rows(4);
  rows[3].label = CString("Tuba");
  rows[3].kind = KDlgMidiImpSettings::kBass;
  dialog.SetRows(rows);
  dialog.title = CString("Old");
  dialog.OnInitDialog();
  DialogControls& c = dialog.Controls();
  c.SetText(KDlgMidiImpSettings::kIdTitle, "New title");
  // Row 3 is the caret row, so the label and staff radio show its values (Tuba, bass), while the
  // typed title stays.
  c.SelectRows(KDlgMidiImpSettings::kIdList, {1, 3}, 3);
  EXPECT_EQ(c.Text(KDlgMidiImpSettings::kIdLabel), "Tuba");
  EXPECT_EQ(c.RadioValue(KDlgMidiImpSettings::kIdTreble), KDlgMidiImpSettings::kBass);
  EXPECT_EQ(c.Text(KDlgMidiImpSettings::kIdTitle), "New title");
  c.SetChecked(KDlgMidiImpSettings::kIdRes64, 1);
  EXPECT_EQ(Marks(dialog), "YYYY");
  std::string resolutions;
  for (const Row& row : dialog.Rows()) resolutions += std::to_string(row.resolution);
  // Checking the 64th control sets resolution 3 only on the selected rows 1 and 3.
  EXPECT_EQ(resolutions, "2323");
  EXPECT_EQ(c.SelectedRows(KDlgMidiImpSettings::kIdList), (std::vector<int>{1, 3}));
  // A double click in the list imports that row alone.
  c.DoubleClick(KDlgMidiImpSettings::kIdList, 2);
  // The double-clicked row alone is imported, and the list's selection narrows to it.
  EXPECT_EQ(Marks(dialog), "  Y ");
  EXPECT_EQ(c.SelectedRows(KDlgMidiImpSettings::kIdList), (std::vector<int>{2}));
  ASSERT_TRUE(dialog.OnOK());
  // OnOK takes the typed title in place of "Old".
  EXPECT_EQ(dialog.title, "New title");
}

}  // namespace

}  // namespace import_settings_dialog_test
}  // namespace
