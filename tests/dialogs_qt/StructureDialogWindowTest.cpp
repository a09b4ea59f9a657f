// The windows of the dialogs that build a score's structure: each model gets
// a widget for every control, and what the user does in the window reaches
// the model: the tuning dialog's spin arrows, its string columns shown and
// hidden, its list of tunings; the grouping dialog's rows and pages.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/KDlgCPLineProps.h"
#include "dialogs/KDlgLineGroup.h"
#include "dialogs/KDlgSetBarNum.h"
#include "dialogs/KDlgSetFretPos.h"
#include "dialogs/KDlgSetLineLabel.h"
#include "dialogs/KDlgStaffLineProps.h"
#include "dialogs/KDlgTabTuning.h"
#include "dialogs/KDlgViewLblLines.h"
#include "platform/FakeUiPort.h"
#include "platform/SettingsStore.h"
#include "platform/qt/KQtDialogBinder.h"
#include "dialogs_qt/DialogShot.h"
#include "platform_qt/WidgetTestApp.h"

namespace {
namespace structure_dialog_window_test {

namespace {

// The tuning's string names come first, followed by two-digit groups. Stepping column 1 changes
// the last name and the last group, as the expected text after OK shows.
constexpr const char* kGuitar = "E A D G B E  323742475156";

// A new dialog is built for each call and returned to the caller, who owns it. This keeps
// parameter cases and tests from sharing one model.
std::unique_ptr<KDlgTabTuning> GuitarTuning() {
  auto dialog = std::make_unique<KDlgTabTuning>();
  dialog->tuning = kGuitar;
  dialog->stringChoice = 4;
  dialog->scope = 0;
  dialog->placement = 0;
  return dialog;
}

// The name labels the case three ways: in gtest output, in the test name, and as the picture's
// file name. make builds a fresh model each time the case runs, so the copies gtest keeps of the
// parameters hold no dialog state.
struct WindowCase {
  const char* name;
  std::function<std::unique_ptr<KModalDialog>()> make;
};
// Without this, gtest would print the case as raw bytes instead of its name.
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// Each test gets a fake UI port and an in-memory settings store. Both stay installed for the
// test's lifetime, so settings a dialog reads or writes never touch a real store.
class StructureDialogWindow : public ::testing::TestWithParam<WindowCase> {
 protected:
  StructureDialogWindow() { WidgetTestApp(); }
  FakeUiPort ui;
  ScopedUiPort installed{ui};
  KSettingsStoreScope store{std::make_unique<KMemorySettingsStore>()};
};

// For every control the model lists, four things are checked: a widget exists, it lies inside the
// window, and its visibility and enabled state match the model's flags. isVisibleTo asks whether
// the widget would show once the window shows, so the window need not be on screen.
TEST_P(StructureDialogWindow, EveryControlOfTheModelHasItsWidget) {
  std::unique_ptr<KModalDialog> dialog = GetParam().make();
  KQtDialogBinder binder(*dialog, nullptr);
  binder.Open();
  EXPECT_FALSE(binder.Window().windowTitle().isEmpty());
  for (const DialogControl& control : dialog->Controls().All()) {
    QWidget* widget = binder.WidgetOf(control.id);
    ASSERT_NE(widget, nullptr) << "control " << control.id;
    EXPECT_TRUE(binder.Window().isAncestorOf(widget)) << "control " << control.id;
    EXPECT_EQ(widget->isVisibleTo(&binder.Window()), control.visible) << "control " << control.id;
    EXPECT_EQ(widget->isEnabled(), control.enabled) << "control " << control.id;
  }
  // adjustSize lays the window out to fit its controls before the picture is taken.
  binder.Window().adjustSize();
  SaveDialogShot(binder.Window(), QString::fromLatin1(GetParam().name));
  binder.Press(IDCANCEL);
}

// The last lambda turns each case's name into the test name's suffix, so the names must stay valid
// gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, StructureDialogWindow,
    ::testing::Values(
        WindowCase{"TabTuning", [] { return GuitarTuning(); }},
        WindowCase{"LineGrouping",
                   [] {
                     auto dialog = std::make_unique<KDlgLineGroup>();
                     // This is the same defaults text used by the grouping test below, so both
                     // open the dialog in the same state.
                     dialog->defaultsText = "1,0,530,0,1,,2,1,,";
                     return dialog;
                   }},
        WindowCase{"FretPosition", [] { return std::make_unique<KDlgSetFretPos>(); }},
        WindowCase{"BarNumber", [] { return std::make_unique<KDlgSetBarNum>(); }},
        WindowCase{"LineLabel", [] { return std::make_unique<KDlgSetLineLabel>(); }},
        WindowCase{"LabeledLines",
                   [] {
                     auto dialog = std::make_unique<KDlgViewLblLines>();
                     // labels and visible run in parallel: the first label is shown and the second
                     // is hidden.
                     dialog->labels = {"  - unlabeled -", "Piano"};
                     dialog->visible = {1, 0};
                     return dialog;
                   }},
        WindowCase{"StaffLineAppearance", [] { return std::make_unique<KDlgStaffLineProps>(); }},
        WindowCase{"ChordAndTabLineAppearance", [] { return std::make_unique<KDlgCPLineProps>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

class TuningWindow : public ::testing::Test {
 protected:
  TuningWindow() { WidgetTestApp(); }
  // The cast failure is recorded with EXPECT, not ASSERT, because gtest's ASSERT macros cannot be
  // used in a function that returns a value. A wrong type therefore fails the test and yields
  // null.
  template <typename T>
  T* Widget(KQtDialogBinder& binder, UINT id) {
    auto* widget = qobject_cast<T*>(binder.WidgetOf(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
  }
  FakeUiPort ui;
  ScopedUiPort installed{ui};
  KSettingsStoreScope store{std::make_unique<KMemorySettingsStore>()};
};

TEST_F(TuningWindow, TheSpinArrowsStepAStringAndTheListTurnsUnnamed) {
  std::unique_ptr<KDlgTabTuning> dialog = GuitarTuning();
  KQtDialogBinder binder(*dialog, nullptr);
  binder.Open();
  auto* list = Widget<QComboBox>(binder, KDlgTabTuning::kIdList);
  // The guitar tuning starts on entry 0 of the 73-entry list. After one string is changed, it
  // matches no named tuning, so the list moves to its last entry, 72.
  EXPECT_EQ(list->count(), 73);
  EXPECT_EQ(list->currentIndex(), 0);
  // Column 1 is the high E string.
  Widget<QAbstractSpinBox>(binder, KDlgTabTuning::kIdSpinFirst + 1)->stepUp();
  // The name is trimmed before comparing because the label may carry padding.
  EXPECT_EQ(Widget<QLabel>(binder, KDlgTabTuning::kIdNameFirst + 1)->text().trimmed(), "F");
  EXPECT_EQ(Widget<QLabel>(binder, KDlgTabTuning::kIdPitchFirst + 1)->text(), "F5");
  EXPECT_EQ(list->currentIndex(), 72) << "the unnamed custom tuning";
  EXPECT_TRUE(binder.Press(IDOK));
  // OK writes the edit back: the last name E becomes F and the last group goes from 56 to 57.
  EXPECT_EQ(std::string(dialog->tuning.View()), "E A D G B F  323742475157");
}

TEST_F(TuningWindow, BassShowsFourStringColumnsAndTheBanjoBoxOnlyForFive) {
  std::unique_ptr<KDlgTabTuning> dialog = GuitarTuning();
  KQtDialogBinder binder(*dialog, nullptr);
  binder.Open();
  // Choosing bass leaves the spin columns from 1 to 4 visible and hides column 0 and every column
  // above 4. The banjo box stays hidden until the count button at offset 3 is clicked, and it then
  // shows already checked.
  EXPECT_TRUE(binder.WidgetOf(KDlgTabTuning::kIdBanjo)->isHidden());
  Widget<QRadioButton>(binder, KDlgTabTuning::kIdBass)->click();
  for (int column = 0; column < KDlgTabTuning::kColumns; ++column) {
    EXPECT_EQ(binder.WidgetOf(KDlgTabTuning::kIdSpinFirst + static_cast<UINT>(column))->isHidden(),
              column < 1 || column > 4)
        << "column " << column;
  }
  Widget<QRadioButton>(binder, KDlgTabTuning::kIdGuitar)->click();
  Widget<QRadioButton>(binder, KDlgTabTuning::kIdCountFirst + 3)->click();
  EXPECT_FALSE(binder.WidgetOf(KDlgTabTuning::kIdBanjo)->isHidden());
  EXPECT_TRUE(Widget<QCheckBox>(binder, KDlgTabTuning::kIdBanjo)->isChecked());
  binder.Press(IDCANCEL);
  // The radio clicks changed the window only: after cancel the tuning text still equals kGuitar.
  EXPECT_EQ(std::string(dialog->tuning.View()), kGuitar) << "cancel changes nothing";
}

// Row 1 reads TAB, and one step up turns it into BassTAB. After moving to the second page, the row
// widgets show row 11 and its unchecked group box. OK still keeps the step made on the first page
// as type 15 for row 1.
TEST_F(TuningWindow, TheGroupingDialogsRowsFollowItsPages) {
  KDlgLineGroup dialog;
  dialog.defaultsText = "1,0,530,0,1,,2,1,,";
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  EXPECT_TRUE(qobject_cast<QCheckBox*>(binder.WidgetOf(KDlgLineGroup::kIdInGroup))->isChecked());
  EXPECT_EQ(qobject_cast<QLabel*>(binder.WidgetOf(KDlgLineGroup::kIdTypeText + 1))->text(), "TAB");
  qobject_cast<QAbstractSpinBox*>(binder.WidgetOf(KDlgLineGroup::kIdTypeSpin + 1))->stepUp();
  EXPECT_EQ(qobject_cast<QLabel*>(binder.WidgetOf(KDlgLineGroup::kIdTypeText + 1))->text(), "BassTAB");
  binder.Press(KDlgLineGroup::kIdSecondPage);
  EXPECT_EQ(qobject_cast<QLabel*>(binder.WidgetOf(KDlgLineGroup::kIdRowNumber))->text(), "11");
  EXPECT_FALSE(qobject_cast<QCheckBox*>(binder.WidgetOf(KDlgLineGroup::kIdInGroup))->isChecked());
  EXPECT_TRUE(binder.Press(IDOK));
  EXPECT_EQ(dialog.types[1], 15);
}

}  // namespace

}  // namespace structure_dialog_window_test
}  // namespace
