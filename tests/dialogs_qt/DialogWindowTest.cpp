// Dialog windows built by the binder from the models' control tables: every
// control has its widget, and what the user does in the window reaches the
// model (values, checks with their messages, change handlers, Cancel).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/AutoSaveDialog.h"
#include "dialogs/KDlgExtText.h"
#include "dialogs/KDlgInetLink.h"
#include "dialogs/KDlgPhraseLine.h"
#include "dialogs/KDlgRemoveWhat.h"
#include "dialogs/KDlgSwitchNote.h"
#include "dialogs/KDlgTranslation.h"
#include "dialogs/KDlgTriplet.h"
#include "platform/FakeUiPort.h"
#include "platform/ShellPort.h"
#include "platform/SymbolLoader.h"
#include "platform/qt/KQtDialogBinder.h"
#include "platform/qt/KQtSymbolLoader.h"
#include "platform/qt/KQtUiPort.h"
#include "dialogs_qt/DialogShot.h"
#include "platform_qt/WidgetTestApp.h"

namespace {
namespace dialog_window_test {

namespace {

// One parameter of the smoke test: the name labels the instantiated test and the saved window
// picture, and make builds a fresh model on each call, so every run works on its own dialog.
struct WindowCase {
  const char* name;
  std::function<std::unique_ptr<KModalDialog>()> make;
};

// gtest finds this overload through argument-dependent lookup and prints only the case name in
// failure messages, instead of the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class DialogWindowSmokeTest : public ::testing::TestWithParam<WindowCase> {
 protected:
  // Runs in the body, after the members are built but before any test body creates a widget.
  DialogWindowSmokeTest() { WidgetTestApp(); }
  FakeUiPort ui;
  // Declared after ui, so it is destroyed first and the fake port is never left installed after
  // the object it points to is gone.
  ScopedUiPort installed{ui};
};

// Builds the window, checks that each control of the model has a widget
// showing its caption, and, when STAVLIN_DIALOG_SHOTS names a folder, saves
// a picture of the window there.
TEST_P(DialogWindowSmokeTest, EveryControlOfTheModelHasItsWidget) {
  std::unique_ptr<KModalDialog> dialog = GetParam().make();
  // The dialog model must outlive the binder, since the binder is built on a reference to it.
  KQtDialogBinder binder(*dialog, nullptr);
  binder.Open();
  EXPECT_FALSE(binder.Window().windowTitle().isEmpty());
  for (const DialogControl& control : dialog->Controls().All()) {
    QWidget* widget = binder.WidgetOf(control.id);
    ASSERT_NE(widget, nullptr) << "control " << control.id;
    EXPECT_TRUE(binder.Window().isAncestorOf(widget)) << "control " << control.id;
    // Only buttons whose model control has a caption must show text; edits, pictures and
    // captionless buttons may show none.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !control.caption.empty()) {
      EXPECT_FALSE(button->text().isEmpty()) << "control " << control.id;
    }
  }
  // Lays the window out to its preferred size before the picture is taken, so the saved image
  // shows the final arrangement.
  binder.Window().adjustSize();
  SaveDialogShot(binder.Window(), QString::fromLatin1(GetParam().name));
  // Closes the window through Cancel so each case ends with the window dismissed.
  binder.Press(IDCANCEL);
}

// The last lambda turns each case's name into the test's name suffix; gtest accepts only letters,
// digits and underscores there, so every name must keep to those characters.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogWindowSmokeTest,
    ::testing::Values(WindowCase{"StaffLineText", [] { return std::make_unique<KDlgExtText>(); }},
                      WindowCase{"Translation", [] { return std::make_unique<KDlgTranslation>(); }},
                      WindowCase{"InternetLink", [] { return std::make_unique<KDlgInetLink>(); }},
                      WindowCase{"Triplet", [] { return std::make_unique<KDlgTriplet>(); }},
                      WindowCase{"BracketStyle", [] { return std::make_unique<KDlgPhraseLine>(); }},
                      WindowCase{"Autosave", [] { return std::make_unique<KAutoSaveDialog>(); }},
                      WindowCase{"RemoveWhat", [] { return std::make_unique<KDlgRemoveWhat>(); }},
                      WindowCase{"ChangingNoteType", [] { return std::make_unique<KDlgSwitchNote>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The next widget that Tab reaches from a widget.
QWidget* NextTabStop(QWidget* widget) {
  // Walks the focus chain from the widget after the given one until it wraps back round to it. The
  // first widget whose policy includes the Tab bit is returned, so NoFocus and ClickFocus widgets
  // are skipped. The result is null when no other widget takes Tab.
  for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain()) {
    if ((next->focusPolicy() & Qt::TabFocus) != 0) return next;
  }
  return nullptr;
}

class DialogWindowTest : public ::testing::Test {
 protected:
  DialogWindowTest() { WidgetTestApp(); }
  template <typename T>
  T* Widget(KQtDialogBinder& binder, UINT id) {
    // qobject_cast gives null both when the id has no widget and when the widget is not a T, and
    // both are reported as a failure naming the id.
    auto* widget = qobject_cast<T*>(binder.WidgetOf(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
  }
  FakeUiPort ui;
  ScopedUiPort installed{ui};
};

TEST_F(DialogWindowTest, TypedTextAndClickedRadioReachTheModelOnOk) {
  KDlgTriplet dialog;
  dialog.text = "3";
  dialog.direction = KDlgTriplet::kDown;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  auto* edit = Widget<QLineEdit>(binder, KDlgTriplet::kIdText);
  auto* down = Widget<QRadioButton>(binder, KDlgTriplet::kIdDown);
  auto* up = Widget<QRadioButton>(binder, KDlgTriplet::kIdUp);
  EXPECT_EQ(edit->text(), "3");
  EXPECT_TRUE(down->isChecked());
  // The model's character limit is carried over as the edit's maxLength.
  EXPECT_EQ(edit->maxLength(), KDlgTriplet::kMaxTextChars);
  // Selecting first makes the typed key replace the text: "3" becomes "7" rather than "37".
  edit->selectAll();
  QTest::keyClicks(edit, "7");
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_STREQ(dialog.text, "3");  // nothing is taken before OK
  // Only the click on OK copies the widget values into the model.
  Widget<QPushButton>(binder, IDOK)->click();
  EXPECT_EQ(binder.Window().result(), IDOK);
  EXPECT_STREQ(dialog.text, "7");
  EXPECT_EQ(dialog.direction, KDlgTriplet::kUp);
}

TEST_F(DialogWindowTest, RefusedEntryShowsTheMessageAndTheWindowStaysOpenOnTheField) {
  KAutoSaveDialog dialog;
  dialog.interval = 10;
  dialog.unit = 0;
  dialog.choice = 0;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  // The window is shown because the visibility and focus checks below have no meaning for a hidden
  // window.
  binder.Window().show();
  auto* interval = Widget<QLineEdit>(binder, KAutoSaveDialog::kIdInterval);
  interval->selectAll();
  QTest::keyClicks(interval, "5000");
  // Press returns false when the model refuses the entry; "5000" is outside the allowed range, so
  // OK does not close the window.
  EXPECT_FALSE(binder.Press(IDOK));
  EXPECT_TRUE(binder.Window().isVisible());
  // The fake port records exactly one message, the range error, and no other message.
  EXPECT_EQ(ui.MessageIds(), (std::vector<UINT>{kIdpParseIntRange}));
  EXPECT_EQ(binder.Window().focusWidget(), interval);
  // Focus goes back to the field with the refused text selected, so the next keys replace it:
  // typing "30" leaves "30", not "500030".
  EXPECT_EQ(interval->selectedText(), "5000");
  // A refused OK copies nothing, so the model keeps its 10.
  EXPECT_EQ(dialog.interval, 10);
  QTest::keyClicks(interval, "30");
  EXPECT_TRUE(binder.Press(IDOK));
  EXPECT_EQ(dialog.interval, 30);
}

TEST_F(DialogWindowTest, TypingTheCustomTextChecksItsRadioInTheWindow) {
  KDlgPhraseLine dialog;
  dialog.style = 0;
  dialog.textChoice = KDlgPhraseLine::kTextNone;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  EXPECT_TRUE(Widget<QRadioButton>(binder, KDlgPhraseLine::kIdNone)->isChecked());
  // Typing into the custom text runs the model's change handler, which moves the radio choice from
  // None to Custom without any click on a radio.
  QTest::keyClicks(Widget<QLineEdit>(binder, KDlgPhraseLine::kIdCustomText), "Fine");
  EXPECT_TRUE(Widget<QRadioButton>(binder, KDlgPhraseLine::kIdCustom)->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>(binder, KDlgPhraseLine::kIdNone)->isChecked());
}

TEST_F(DialogWindowTest, EachBracketStyleShowsItsPictureBesideItsChoiceAndAClickOnItChoosesIt) {
  // Loads the symbols from the resource folder and installs them for this test only, so the style
  // pictures can draw their strokes.
  KQtSymbolLoader loader{QString(STAVLIN_RESOURCE_DIR)};
  ScopedSymbolLoader scoped(loader);
  KDlgPhraseLine dialog;
  dialog.style = 0;
  dialog.textChoice = KDlgPhraseLine::kTextNone;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  binder.Window().show();
  for (int s = 0; s < KDlgPhraseLine::kStyleCount; ++s) {
    SCOPED_TRACE(KDlgPhraseLine::StyleCaption(s));
    // Style radios and their pictures have consecutive ids: style s is kIdFirstStyle + s and its
    // picture is kIdFirstStylePicture + s.
    auto* radio = Widget<QRadioButton>(binder, KDlgPhraseLine::kIdFirstStyle + static_cast<UINT>(s));
    QWidget* picture = binder.WidgetOf(KDlgPhraseLine::kIdFirstStylePicture + static_cast<UINT>(s));
    ASSERT_NE(radio, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(KDlgPhraseLine::kPictureWidth, KDlgPhraseLine::kPictureHeight));
    // Beside its choice: on the radio's row, to its right.
    const QRect r(radio->mapTo(&binder.Window(), QPoint(0, 0)), radio->size());
    const QRect p(picture->mapTo(&binder.Window(), QPoint(0, 0)), picture->size());
    EXPECT_GE(p.left(), r.right());
    // The row test: the vertical centres must differ by less than half the picture height. For a
    // picture 20 pixels high, the centres must lie within 9 pixels of each other.
    EXPECT_LT(std::abs(p.center().y() - r.center().y()), p.height() / 2);
    // The picture shows strokes.
    const QImage shown = picture->grab().toImage();
    // Counts pixels whose grey value is below 128; more than 10 such pixels means strokes were
    // drawn and not just a border.
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 10);

    // The click lands at (30, 10) inside the picture. Clicking a picture checks its own style's
    // radio.
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_TRUE(radio->isChecked());
  }
  ASSERT_TRUE(binder.Press(IDOK));
  // The loop clicks every style in order, so the last click leaves the last style chosen,
  // kStyleCount - 1.
  EXPECT_EQ(dialog.style, KDlgPhraseLine::kStyleCount - 1);
}

TEST_F(DialogWindowTest, EscapeCancelsAndPutsBackWhatTestLinkCompleted) {
  FakeShellPort shell;
  // The fake shell records opened links instead of launching a browser. The previous port is kept
  // so it can be put back before the checks run.
  ShellPort* previous = SetShellPort(&shell);
  KDlgInetLink dialog;
  dialog.link = "www.before.org";
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  auto* edit = Widget<QLineEdit>(binder, KDlgInetLink::kIdLink);
  edit->clear();
  QTest::keyClicks(edit, "tabs.org");
  EXPECT_FALSE(binder.Press(KDlgInetLink::kIdTestLink));
  EXPECT_EQ(edit->text(), "www.tabs.org");
  // Escape rejects the window. The completion existed only in the widget, so the model keeps its
  // earlier link.
  QTest::keyClick(&binder.Window(), Qt::Key_Escape);
  SetShellPort(previous);
  EXPECT_EQ(binder.Window().result(), IDCANCEL);
  EXPECT_STREQ(dialog.link, "www.before.org");
  // Exactly one link was opened, and it was the completed one.
  EXPECT_EQ(shell.Links(), (std::vector<std::string>{"www.tabs.org"}));
}

TEST_F(DialogWindowTest, ChoiceButtonClosesTheWindowWithItsId) {
  KDlgRemoveWhat dialog;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  // The choice button ends the window with its own id as the result, not IDOK.
  Widget<QAbstractButton>(binder, KDlgRemoveWhat::kRemoveGroup)->click();
  EXPECT_EQ(binder.Window().result(), KDlgRemoveWhat::kRemoveGroup);
}

TEST_F(DialogWindowTest, ButtonRowHoldsOkCancelAndHelpAndTabOrderFollowsReading) {
  KDlgExtText dialog;
  KQtDialogBinder binder(dialog, nullptr);
  binder.Open();
  auto* row = binder.Window().findChild<QDialogButtonBox*>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->buttonRole(Widget<QPushButton>(binder, IDOK)), QDialogButtonBox::AcceptRole);
  EXPECT_EQ(row->buttonRole(Widget<QPushButton>(binder, IDCANCEL)), QDialogButtonBox::RejectRole);
  EXPECT_EQ(row->buttonRole(Widget<QPushButton>(binder, KDlgExtText::kIdHelp)), QDialogButtonBox::HelpRole);
  // As the default button, OK is the one that Enter triggers.
  EXPECT_TRUE(Widget<QPushButton>(binder, IDOK)->isDefault());
  // Text, the background radios, then the two buttons beside them.
  QWidget* text = binder.WidgetOf(KDlgExtText::kIdText);
  EXPECT_EQ(NextTabStop(text), binder.WidgetOf(KDlgExtText::kIdTransparent));
  EXPECT_EQ(NextTabStop(binder.WidgetOf(KDlgExtText::kIdOpaque)), binder.WidgetOf(KDlgExtText::kIdTextFont));
  // After the last control, Tab goes to the first button of the button row.
  EXPECT_EQ(NextTabStop(binder.WidgetOf(KDlgExtText::kIdInternetLink)), row->buttons().front());
  // The ampersand marks the mnemonic letter, and the dots are kept as written in the caption.
  EXPECT_EQ(Widget<QPushButton>(binder, KDlgExtText::kIdTextFont)->text(), "Text &Font...");
}

TEST_F(DialogWindowTest, QtUiPortShowsTheDialogModally) {
  // The real Qt port is used here, so RunModal runs the window in its own modal event loop.
  KQtUiPort port;
  KDlgTriplet dialog;
  dialog.text = "3";
  dialog.direction = KDlgTriplet::kUp;
  // Both timers are tied to scope. If the test ends before they fire, destroying scope cancels
  // them, so they never act on a later test.
  QObject scope;
  bool seen = false;
  // A zero timer fires only once the modal loop is running. At that point the active modal widget
  // is the dialog, and it is driven through widgets found by the object names "control<id>".
  QTimer::singleShot(0, &scope, [&] {
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // When no modal widget is active, seen stays false, and the check after RunModal reports it.
    if (window == nullptr) return;
    seen = true;
    EXPECT_EQ(window->windowTitle(), "Triplet / \"Tuplet\" Properties...");
    auto* down = window->findChild<QRadioButton*>(QStringLiteral("control%1").arg(KDlgTriplet::kIdDown));
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("control%1").arg(IDOK));
    if (down) down->click();
    if (ok) ok->click();
  });
  // A fallback that rejects a modal window still open after 5 s, so a missed click cannot hang the
  // test. RunModal then returns a result other than IDOK, and the test fails.
  QTimer::singleShot(5000, &scope, [] {
    if (auto* stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget())) stuck->reject();
  });
  EXPECT_EQ(port.RunModal(dialog), IDOK);
  EXPECT_TRUE(seen);
  EXPECT_EQ(dialog.direction, KDlgTriplet::kDown);
}

}  // namespace

}  // namespace dialog_window_test
}  // namespace
