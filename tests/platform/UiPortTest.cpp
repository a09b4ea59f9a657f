/*
 * Tests the message-box and dialog layer through a fake port that each fixture test installs. It
 * covers scripted answers, default buttons when nothing is scripted, and recorded messages with
 * their ids and texts. It also covers numbered-placeholder formatting, beeps and modal dialogs
 * driven by a script. The one test without the fixture shows that once the scope ends, boxes take
 * their default button and write their text to stderr.
 */
#include "platform/FakeUiPort.h"
#include "platform/ModalDialog.h"
#include "platform/StringTable.h"
#include "platform/UiPort.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {
namespace ui_port_test {

namespace {

class UiPortTest : public ::testing::Test {
 protected:
  FakeUiPort ui;
  // Refers to ui, so ui must be declared first; its lifetime bounds how long the fake is current.
  ScopedUiPort installed{ui};
};

TEST_F(UiPortTest, ScriptedAnswerIsReturnedAndTheMessageRecordedWithItsText) {
  ui.Answer(7094, IDYES);
  EXPECT_EQ(AfxMessageBox(7094, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2), IDYES);
  // Unscripted, a plain box answers IDOK, and both calls are recorded in order.
  EXPECT_EQ(AfxMessageBox(7089), IDOK);

  ASSERT_EQ(ui.Messages().size(), 2u);
  const FakeUiPort::Message& warning = ui.Messages()[1];
  EXPECT_EQ(warning.id, 7089u);
  // A call given no type is recorded as MB_OK.
  EXPECT_EQ(warning.type, MB_OK);
  EXPECT_EQ(warning.text,
            "Warning!  This file was created with a more recent version\n"
            "of Stavlin (%1) than you are using now (%2).\n"
            "It might have features this version can't handle properly, so there may be problems.\n"
            "Visit the Stavlin website for upgrade information.");
  EXPECT_EQ(ui.Messages()[0].answer, IDYES);
}

TEST_F(UiPortTest, UnscriptedMessagesTakeTheDefaultButtonAndAreStillRecorded) {
  struct Case {
    UINT type;
    int expected;
  };
  // The default is the button named by the MB_DEFBUTTON flag, counting the box's own buttons; with
  // no flag it is the first.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button: the first is the default
  };
  for (const Case& c : cases) EXPECT_EQ(AfxMessageBox(7007, c.type), c.expected) << std::hex << c.type;
  // Every call is recorded, though none was scripted.
  EXPECT_EQ(ui.CountOf(7007), static_cast<int>(std::size(cases)));
}

TEST_F(UiPortTest, QueuedAnswersComeFirstThenTheStandingAnswer) {
  // The autosave timer question: Retry twice, then Cancel for good.
  ui.AnswerNext(7043, {IDRETRY, IDRETRY});
  ui.Answer(7043, IDCANCEL);
  const UINT type = MB_RETRYCANCEL | MB_ICONEXCLAMATION;
  EXPECT_EQ(AfxMessageBox(7043, type), IDRETRY);
  EXPECT_EQ(AfxMessageBox(7043, type), IDRETRY);
  EXPECT_EQ(AfxMessageBox(7043, type), IDCANCEL);
  EXPECT_EQ(AfxMessageBox(7043, type), IDCANCEL);
}

TEST_F(UiPortTest, AnAnswerThatIsNotAButtonOfTheBoxIsATestFault) {
  ui.Answer(7089, IDYES);
  // Answering IDYES to an MB_OK box throws instead of returning a button the box lacks.
  EXPECT_THROW(AfxMessageBox(7089, MB_OK), std::logic_error);
}

TEST_F(UiPortTest, FormattedMessageShownByTextIsKnownByItsId) {
  CString text;
  AfxFormatString1(text, 7008, "Glb-2");
  EXPECT_EQ(text,
            "There is a problem... possibly resources.\n"
            "You should save your work and quit Stavlin,\n"
            "and it would be best to restart your system. (Error Glb-2)");
  ui.Answer(8200, IDNO);
  // A box shown by text is matched back to the string it was formatted from, so the script keyed
  // by 8200 still applies.
  AfxMessageBox(text, MB_OK, 0);
  CString question;
  AfxFormatString1(question, 8200, "50");
  EXPECT_EQ(AfxMessageBox(question, MB_YESNO), IDNO);

  EXPECT_EQ(ui.MessageIds(), (std::vector<UINT>{7008, 8200}));
  EXPECT_EQ(ui.Messages()[0].text, text.Str());
}

TEST_F(UiPortTest, TextThatMatchesNoStringIsRecordedWithIdZero) {
  // No table entry matches this text, so it is recorded with id 0.
  AfxMessageBox("A group won't be created since there was only one line in the group.", MB_OK);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].id, 0u);
}

TEST(AfxFormatStrings, ReplacesNumberedPlaceholders) {
  struct Case {
    const char* format;
    const char* arg1;
    const char* arg2;
    int argCount;
    const char* expected;
  };
  // An argument's trailing hyphen stays; places may repeat or come out of order; a place with no
  // argument stays as written; a null argument inserts nothing; a % without a digit stays; text
  // inserted from an argument is not scanned again.
  const Case cases[] = {
      {"(Error %1)", "Glb-2", nullptr, 1, "(Error Glb-2)"},
      {"(Error %1)", "OC2-6-", nullptr, 1, "(Error OC2-6-)"},  // a trailing hyphen stays
      {"(%1-%2)", " 3S-", "12", 2, "( 3S--12)"},
      {"%2 before %1", "a", "b", 2, "b before a"},
      {"%1 and %1", "x", nullptr, 1, "x and x"},
      {"no %2 given", "a", nullptr, 1, "no %2 given"},
      {"null %1.", nullptr, nullptr, 1, "null ."},
      {"100% sure, %1%", "50", nullptr, 1, "100% sure, 50%"},
      {"arg %1 keeps %2 as text", "%2", "NOT", 2, "arg %2 keeps NOT as text"},
  };
  for (const Case& c : cases) {
    // Only argCount entries are passed, so the unused second slot may be null.
    const LPCTSTR args[] = {c.arg1, c.arg2};
    CString out;
    AfxFormatStrings(out, c.format, args, c.argCount);
    EXPECT_EQ(out, c.expected) << c.format;
  }
}

TEST(AfxFormatStrings, FormatString2FillsBothPlacesOfTheSymbolImageMessage) {
  CString text;
  AfxFormatString2(text, 7070, " 3S-", "12");
  EXPECT_EQ(text,
            "Sorry, but there is a problem loading an image.  \n"
            "You should save your work and quit Stavlin, \n"
            "and it would be best to restart your system. ( 3S--12)");
}

TEST_F(UiPortTest, BeepsAreRecordedInOrder) {
  MessageBeep(MB_ICONASTERISK);
  MessageBeep(MB_OK);
  EXPECT_EQ(ui.Beeps(), (std::vector<UINT>{MB_ICONASTERISK, MB_OK}));
}

TEST(UiPort, WithoutAnInstalledPortBoxesTakeTheirDefaultButton) {
  FakeUiPort ui;
  { ScopedUiPort installed(ui); }
  EXPECT_NE(&CurrentUiPort(), &ui);
  testing::internal::CaptureStderr();
  // With MB_DEFBUTTON2 a yes/no/cancel box defaults to IDNO, and the box's text goes to stderr.
  EXPECT_EQ(AfxMessageBox(7094, MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Read Only"), std::string::npos);
  EXPECT_TRUE(ui.Messages().empty());
}

// A dialog with one value and the check its OK button makes.
class NumberDialog : public KModalDialog {
 public:
  // 5520 is the template id that scripts and records are keyed by.
  NumberDialog() : KModalDialog(5520) {}
  BOOL OnInitDialog() override {
    initialised = true;
    value = 4;
    return TRUE;
  }
  // OK is accepted only for values from 1 to 16, so 17 makes DoModal end cancelled.
  bool OnOK() override { return value >= 1 && value <= 16; }
  void OnCancel() override { cancelled = true; }

  bool initialised = false;
  bool cancelled = false;
  int value = 0;
};

TEST_F(UiPortTest, DialogScriptFillsTheOpenDialogAndClosesIt) {
  // The script runs after OnInitDialog, checks the initialised state, changes the value and
  // presses OK.
  ui.AnswerDialog(5520, [](KModalDialog& d) {
    auto& dialog = static_cast<NumberDialog&>(d);
    EXPECT_TRUE(dialog.initialised);
    dialog.value = 12;
    return IDOK;
  });
  NumberDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.value, 12);
  EXPECT_FALSE(dialog.cancelled);
  ASSERT_EQ(ui.Dialogs().size(), 1u);
  EXPECT_EQ(ui.Dialogs()[0].templateId, 5520u);
  EXPECT_EQ(ui.Dialogs()[0].result, IDOK);
}

TEST_F(UiPortTest, DialogWhoseOkRefusesTheEntryEndsCancelled) {
  ui.AnswerDialog(5520, [](KModalDialog& d) {
    static_cast<NumberDialog&>(d).value = 17;
    return IDOK;
  });
  NumberDialog dialog;
  // A refused OK runs OnCancel, returns IDCANCEL and is recorded with okRefused.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.cancelled);
  EXPECT_TRUE(ui.Dialogs()[0].okRefused);
}

TEST_F(UiPortTest, UnscriptedDialogIsCancelledAndRecorded) {
  NumberDialog dialog;
  // With no script the dialog is still initialised, then cancelled.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.initialised);
  EXPECT_TRUE(dialog.cancelled);
  ASSERT_EQ(ui.Dialogs().size(), 1u);
  EXPECT_EQ(ui.Dialogs()[0].result, IDCANCEL);
}

}  // namespace

}  // namespace ui_port_test
}  // namespace
