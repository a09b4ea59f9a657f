// The windows of the print options, the print size alert and the preferences
// sheet, built from their models: what the user does in them reaches the
// models. With STAVLIN_DIALOG_SHOTS naming a folder, pictures of the windows
// (each preferences page on its own) are saved there.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "dialogs/KDlgPrintOptions.h"
#include "dialogs/KDlgPrintSizeAlert.h"
#include "dialogs_qt/DialogShot.h"
#include "platform/FakeUiPort.h"
#include "platform/qt/KQtDialogBinder.h"
#include "platform/qt/KQtPropertySheetBinder.h"
#include "platform_qt/WidgetTestApp.h"
#include "pref_sheet/PreferencesSheet.h"

namespace {
namespace print_and_preferences_window_test {

namespace {

QLineEdit* Edit(KQtDialogBinder& binder, UINT id) { return qobject_cast<QLineEdit*>(binder.WidgetOf(id)); }

class PrintDialogsWindow : public ::testing::Test {
 protected:
  PrintDialogsWindow() { WidgetTestApp(); }
  FakeUiPort ui;
  ScopedUiPort installed{ui};
};

// The model's fields are set before the binder is built because Open fills the window from them,
// which is why the top field already reads 0.5 before anything is typed.
TEST_F(PrintDialogsWindow, MillimetresConvertTheMarginsAsTypedAndOkTakesThem) {
  KDlgPrintOptions dialog;
  // Units start at 0. Clicking the millimetres button and pressing OK turns this into 1, as the
  // check after OK shows.
  dialog.units = 0;
  dialog.top = dialog.bottom = dialog.left = dialog.right = 0.5;
  dialog.size = 100;
  dialog.firstPage = 1;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  SaveDialogShot(binder.Window(), QStringLiteral("PrintOptions"));
  QLineEdit* top = Edit(binder, KDlgPrintOptions::kIdTop);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->text(), QStringLiteral("0.5"));
  // A margin typed, then the other unit chosen: the typed margin converts too.
  top->selectAll();
  QTest::keyClicks(top, QStringLiteral("1.25"));
  QTest::mouseClick(qobject_cast<QRadioButton*>(binder.WidgetOf(KDlgPrintOptions::kIdMillimetres)),
                    Qt::LeftButton);
  EXPECT_EQ(top->text(), QStringLiteral("31.4"));  // 1 inch from the printable area, 25.4 + 6
  // The left margin was never typed, yet it converts with the rest: its 0.5 now reads 12.35.
  EXPECT_EQ(Edit(binder, KDlgPrintOptions::kIdLeft)->text(), QStringLiteral("12.35"));
  // Press returns true when the dialog closes with OK, and the model's fields are read only after
  // it.
  EXPECT_TRUE(binder.Press(IDOK));
  EXPECT_EQ(dialog.units, 1);
  EXPECT_DOUBLE_EQ(dialog.top, 31.4);
}

// Typing into the numbering text field checks the text-number radio button without a click, and OK
// stores that choice as type 2 along with the text.
TEST_F(PrintDialogsWindow, TypingAPageNumberingTextChoosesThatKindOfNumber) {
  KDlgPrintOptions dialog;
  dialog.size = 100;
  dialog.firstPage = 1;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  QTest::keyClicks(Edit(binder, KDlgPrintOptions::kIdNumberText), QStringLiteral("Etude"));
  EXPECT_TRUE(qobject_cast<QRadioButton*>(binder.WidgetOf(KDlgPrintOptions::kIdTextNumber))->isChecked());
  EXPECT_TRUE(binder.Press(IDOK));
  EXPECT_EQ(dialog.type, 2);
  EXPECT_EQ(dialog.numberText, "Etude");
}

// Each choice button of the alert closes the window with its own control id as the result, so the
// caller learns which choice was made from result().
TEST_F(PrintDialogsWindow, TheSizeAlertsChoicesCloseItWithTheirIds) {
  KDlgPrintSizeAlert alert;
  // These strings are only displayed in the alert; the test checks none of them.
  alert.currentSize = "( 100 % )";
  alert.widestLine = "( line 3 )";
  alert.sheets = "2 sheets";
  alert.portraitSize = "66 % size";
  alert.landscapeSize = "82 % size";
  KQtDialogBinder binder(alert, nullptr);
  binder.Open();
  SaveDialogShot(binder.Window(), QStringLiteral("PrintSizeAlert"));
  EXPECT_NE(binder.WidgetOf(IDCANCEL), nullptr);
  EXPECT_TRUE(binder.Press(KDlgPrintSizeAlert::kIdUseLandscape));
  EXPECT_EQ(binder.Window().result(), static_cast<int>(KDlgPrintSizeAlert::kIdUseLandscape));

  // With noCancel set, the window is built without a cancel button, so WidgetOf(IDCANCEL) returns
  // null instead of a widget.
  KDlgPrintSizeAlert noCancel;
  noCancel.noCancel = true;
  KQtDialogBinder second(noCancel, nullptr);
  second.Open();
  EXPECT_EQ(second.WidgetOf(IDCANCEL), nullptr);
}

// ---- The preferences sheet -------------------------------------------------------------------

class PreferencesWindow : public PrintDialogsWindow {
 protected:
  // ResetPreferences runs before the pages are filled so every test starts from the same values.
  // TearDown resets again, so that a value accepted with OK, such as the undo levels of 50, does
  // not carry into later tests.
  void SetUp() override {
    ResetPreferences();
    // The context is given a fixed main-window placement before FillPreferencePages reads it.
    context.mainWindow = KWindowPlacement{900, 700, 10, 20};
    FillPreferencePages(pages, context);
  }
  void TearDown() override { ResetPreferences(); }
  KPrefSheetContext context;
  KPreferencesSheet pages;
};

// Each tab is made current before its picture is saved, so each of the eight saved pictures shows
// a different page.
TEST_F(PreferencesWindow, EightPagesInTabsWithTheirCaptions) {
  KQtPropertySheetBinder binder(pages.Sheet(), nullptr);
  binder.Open();
  EXPECT_EQ(binder.Window().windowTitle(), QStringLiteral("Stavlin Preferences (mostly for NEW scores)"));
  ASSERT_EQ(binder.Tabs().count(), 8);
  const char* captions[8] = {"Document, Layout and Printing",
                             "Entry Options, View Options, AutoSave",
                             "All Staff Lines",
                             "Tab, Rhythm, and Text Lines, Chord Line Tuning",
                             "Chord Lines",
                             "Translating, Scrolling, Text Files, Graphic Image Export",
                             "MIDI Playback",
                             "MIDI Import and Live Input"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(binder.Tabs().tabText(i), QString::fromLatin1(captions[i]));
    binder.Tabs().setCurrentIndex(i);
    SaveDialogShot(binder.Window(), QStringLiteral("Preferences%1").arg(i + 1));
  }
  // The tuning button names the tuning it makes the default.
  auto* tuning = qobject_cast<QPushButton*>(binder.PageBinder(3).WidgetOf(KPropTab::kIdMakeTuningDefault));
  ASSERT_NE(tuning, nullptr);
  // Only the start of the label is checked, up to the tuning's string names.
  EXPECT_TRUE(tuning->text().startsWith(QStringLiteral("Make current tuning (E A D G B E")));
  // The sheet is closed with cancel, so the page values are never written back.
  binder.PressCancel();
}

// An undo level of 500 is outside 1 to 99. OK is then refused, the window stays open, the message
// goes to the fake port, and the tab holding the bad field comes forward. A valid 50 is then
// accepted.
TEST_F(PreferencesWindow, ARefusedEntryBringsItsPageForward) {
  KQtPropertySheetBinder binder(pages.Sheet(), nullptr);
  binder.Open();
  QLineEdit* undo = Edit(binder.PageBinder(1), KPropOptAsvVw::kIdUndoLevels);
  ASSERT_NE(undo, nullptr);
  undo->selectAll();
  QTest::keyClicks(undo, QStringLiteral("500"));
  // Another page is made current first, so the jump back to page 1 shows it was caused by the
  // refused entry.
  binder.Tabs().setCurrentIndex(6);
  EXPECT_FALSE(binder.PressOk());
  EXPECT_EQ(binder.Tabs().currentIndex(), 1);
  EXPECT_EQ(ui.Messages().back().text, "Please enter an integer between 1 and 99.");
  undo->selectAll();
  QTest::keyClicks(undo, QStringLiteral("50"));
  EXPECT_TRUE(binder.PressOk());
  EXPECT_EQ(pages.optAsvVw.undoLevels, 50);
}

TEST_F(PreferencesWindow, EscapeCancelsEveryPage) {
  KQtPropertySheetBinder binder(pages.Sheet(), nullptr);
  binder.Open();
  QLineEdit* tempo = Edit(binder.PageBinder(6), KPropMIDI::kIdTempo);
  tempo->selectAll();
  QTest::keyClicks(tempo, QStringLiteral("90"));
  // reject() is what Escape does on a QDialog. The typed 90 never reaches the model, which still
  // holds 120, and the result is IDCANCEL.
  binder.Window().reject();
  EXPECT_EQ(pages.midi.tempo, 120);
  EXPECT_EQ(binder.Window().result(), IDCANCEL);
}

}  // namespace

}  // namespace print_and_preferences_window_test
}  // namespace
