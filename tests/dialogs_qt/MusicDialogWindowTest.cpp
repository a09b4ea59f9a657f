// The windows of the music commands' dialogs: every control has its widget,
// F1 opens the dialog's help page, and a text a handler changes is shown.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/KDlgAboutCurrentScore.h"
#include "dialogs/KDlgGoTo.h"
#include "dialogs/KDlgHelpWindows.h"
#include "dialogs/KDlgKeySig.h"
#include "dialogs/KDlgScrollData.h"
#include "dialogs/KDlgSetLineLength.h"
#include "dialogs/KDlgTimeSig.h"
#include "dialogs/KDlgTranspose.h"
#include "platform/CDC.h"
#include "platform/FakeUiPort.h"
#include "platform/HelpPort.h"
#include "platform/SymbolLoader.h"
#include "platform/qt/KQtDialogBinder.h"
#include "platform/qt/KQtSymbolLoader.h"
#include "platform/qt/KQtUiPort.h"
#include "dialogs_qt/PictureTestSupport.h"
#include "platform_qt/WidgetTestApp.h"

namespace {
namespace music_dialog_window_test {

namespace {

struct MusicWindowCase {
  const char* name;
  std::function<std::unique_ptr<KModalDialog>()> make;
  // When this is set, exactly one help request with this topic is expected for F1.
  const char* helpTopic;  // null: the dialog has no help page
};

void PrintTo(const MusicWindowCase& c, std::ostream* out) { *out << c.name; }

class MusicDialogWindowTest : public ::testing::TestWithParam<MusicWindowCase> {
 protected:
  MusicDialogWindowTest() { WidgetTestApp(); }
  FakeUiPort ui;
  ScopedUiPort installed{ui};
  // Installed only while F1 is sent, and replaced by the previous port right after.
  FakeHelpPort help;
};

TEST_P(MusicDialogWindowTest, EveryControlHasItsWidgetAndF1OpensTheHelpPage) {
  std::unique_ptr<KModalDialog> dialog = GetParam().make();
  KQtDialogBinder binder(*dialog, nullptr);
  binder.Open();
  binder.Window().show();
  binder.Window().activateWindow();
  // The window must become active before F1 is sent; if it never does, the test fails here.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&binder.Window()));
  EXPECT_FALSE(binder.Window().windowTitle().isEmpty());
  for (const DialogControl& control : dialog->Controls().All())
    EXPECT_NE(binder.WidgetOf(control.id), nullptr) << control.id;
  HelpPort* previous = SetHelpPort(&help);
  QTest::keyClick(&binder.Window(), Qt::Key_F1);
  SetHelpPort(previous);
  if (GetParam().helpTopic == nullptr) {
    EXPECT_TRUE(help.Topics().empty());
  } else {
    // A single F1 must open exactly one help page.
    ASSERT_EQ(help.Topics().size(), 1u);
    EXPECT_EQ(help.Topics()[0], GetParam().helpTopic);
  }
  // The window is hidden rather than closed through a button, so no handler of the model runs.
  binder.Window().hide();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MusicDialogWindowTest,
    ::testing::Values(
        MusicWindowCase{"KeySignature", [] { return std::make_unique<KDlgKeySig>(); }, "HIDD_KEY_SIG"},
        MusicWindowCase{"TimeSignature", [] { return std::make_unique<KDlgTimeSig>(); }, "HIDD_TIME_SIG"},
        MusicWindowCase{"Transpose", [] { return std::make_unique<KDlgTranspose>(); }, "HIDD_TRANSPOSE"},
        MusicWindowCase{"GoTo", [] { return std::make_unique<KDlgGoTo>(); }, "HIDD_GOTO"},
        MusicWindowCase{"StaffLength", [] { return std::make_unique<KDlgSetLineLength>(); },
                        "HIDD_SET_LINE_LENGTH"},
        MusicWindowCase{"Scrolling", [] { return std::make_unique<KDlgScrollData>(); },
                        "HIDD_SET_SCROLL_DATA"},
        MusicWindowCase{"AboutCurrentScore", [] { return std::make_unique<KDlgAboutCurrentScore>(); },
                        nullptr},
        MusicWindowCase{"HelpMoving", [] { return std::make_unique<KDlgHelpMoving>(); }, nullptr},
        MusicWindowCase{"StaffNoteNames", [] { return std::make_unique<KDlgHelpStaffNoteNames>(); },
                        nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicDialogWindow, TheKeyLabelFollowsTheNaturalsChoice) {
  WidgetTestApp();
  FakeUiPort ui;
  ScopedUiPort installed{ui};
  KDlgKeySig dialog;
  dialog.keyCode = 4;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  auto* label = qobject_cast<QLabel*>(binder.WidgetOf(KDlgKeySig::kIdKeyLabel));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Key:");
  // Clicking the naturals choice runs a handler that changes the label's text in the open window.
  QTest::mouseClick(binder.WidgetOf(KDlgKeySig::kIdNaturals), Qt::LeftButton);
  EXPECT_EQ(label->text(), "Key to Cancel:");
  qobject_cast<QPushButton*>(binder.WidgetOf(KDlgKeySig::kIdFifthDown))->click();
  // One click on FifthDown takes keyCode from 4 to 2.
  EXPECT_EQ(dialog.keyCode, 4 - 2);
}

// ---- The previews ------------------------------------------------------------------------

class MusicPreviewWindow : public ::testing::Test {
 protected:
  MusicPreviewWindow() { WidgetTestApp(); }
  // This port's pictures have pixels, so InkIn can count the drawn strokes.
  PicturePort ui;
  ScopedUiPort installed{ui};
  KQtSymbolLoader symbols{QStringLiteral(STAVLIN_RESOURCE_DIR)};
  ScopedSymbolLoader symbolScope{symbols};
};

// The key signature's preview: a treble staff whose accidentals follow the
// key chosen, round the circle of fifths and back.
TEST_F(MusicPreviewWindow, KeyPreviewShowsMoreInkForEachAccidental) {
  KDlgKeySig dialog;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  QWidget* preview = binder.WidgetOf(KDlgKeySig::kIdPreview);
  ASSERT_NE(preview, nullptr);
  const int c = InkIn(preview);
  EXPECT_GT(c, 0) << "the staff and its clef";
  dialog.OnFifthUp();
  dialog.OnFifthUp();  // D: two sharps
  // The handlers were called on the model directly, not through widgets, so Refresh is needed to
  // redraw the preview before it is measured.
  binder.Refresh();
  const int d = InkIn(preview);
  for (int i = 0; i < 5; ++i) dialog.OnFifthUp();  // C#: seven sharps
  binder.Refresh();
  const int cSharp = InkIn(preview);
  EXPECT_LT(c, d);
  EXPECT_LT(d, cSharp);
  for (int i = 0; i < 5; ++i) dialog.OnFifthDown();
  binder.Refresh();
  // Five steps down from C# come back to D, which must draw exactly the ink it drew before.
  EXPECT_EQ(InkIn(preview), d);
  // A failed symbol load would show up as a message on the port, so none may be recorded.
  EXPECT_TRUE(ui.Messages().empty()) << "every symbol loads";
}

// The time signature's preview: the figures of the beats over the beat value.
TEST_F(MusicPreviewWindow, TimePreviewDrawsBothFigures) {
  KDlgTimeSig dialog;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  EXPECT_GT(InkIn(binder.WidgetOf(KDlgTimeSig::kIdBeatsPicture)), 0);
  EXPECT_GT(InkIn(binder.WidgetOf(KDlgTimeSig::kIdValuePicture)), 0);
  // All three pictures must draw something, each using symbols from the loader.
  EXPECT_GT(InkIn(binder.WidgetOf(KDlgTimeSig::kIdCommonPicture)), 0);
  EXPECT_TRUE(ui.Messages().empty()) << "every symbol loads";
}

}  // namespace

}  // namespace music_dialog_window_test
}  // namespace
