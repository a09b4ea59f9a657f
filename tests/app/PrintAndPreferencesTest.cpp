// Printing, print preview, image export and the preferences sheet from the
// real main window: the commands are there with a score open, the preview and
// the sheet open as windows of their own (driven here as a user would), and a
// preference changed in the sheet is there again at the next start.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellTestSupport.h"
#include "doc/pref_values/Preferences.h"
#include "platform/PrintJob.h"
#include "platform/qt/KQtPrinting.h"
#include "platform/qt/KQtUiPort.h"
#include "pref_sheet/PreferencesSheet.h"
#include "pref_sheet/pages/KPropMIDI.h"
#include "view/CStavlinView.h"
#include "view/commands/CommandIds.h"

namespace {
namespace print_and_preferences_test {

namespace {

// Runs check on the modal window that the command opens, then closes it.
void WhenAWindowOpens(std::function<void(QWidget&)> check) {
  // The zero-delay timer runs only once the event loop turns, which is inside the modal loop of
  // the window the command opens, so this is called before the trigger(). Each check here closes
  // the window itself, and that lets the blocked trigger() return.
  QTimer::singleShot(0, [check] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) {
      ADD_FAILURE() << "no window opened";
      return;
    }
    // If no modal window is up when the timer fires, only a failure is recorded and check never
    // runs.
    check(*window);
  });
}

class PrintAndPreferences : public ShellTest {
 protected:
  // Restarts the program on the same settings.
  void Restart() {
    // Score windows close without the save question, so no prompt waits for an answer during exit.
    for (CChildFrame* child : Frame().ScoreWindows()) child->CloseWithoutAsking();
    QApplication::processEvents();
    app_->ExitInstance();
    app_.reset();
    QApplication::processEvents();
    // The preferences are reset between the old instance's exit and the new one's start, so a
    // value seen after Start has to come from what the first instance stored.
    ResetPreferences();
    app_ = std::make_unique<CStavlinApp>();
    // Both file prompts answer at once with an empty name, so the new instance never waits on a
    // file dialog.
    app_->SetSaveAsPrompt([](const CString&) { return CString(); });
    app_->SetOpenPrompt([](const CString&, const QStringList&) { return CString(); });
    ASSERT_TRUE(Start());
  }
};

TEST_F(PrintAndPreferences, PrintAndExportCommandsAreThereWithAScore) {
  ASSERT_TRUE(Start());
  // isEnabled reflects the command state only after UpdateCommandUi has run.
  Frame().UpdateCommandUi();
  for (UINT id : {cmd::kFilePrint, cmd::kFilePrintPreview, cmd::kFilePrintOptions, cmd::kExportImage,
                  cmd::kExportImageHighRes, cmd::kViewPageBreaks}) {
    EXPECT_FALSE(Frame().ActionFor(id)->isEnabled()) << id << " without a score";
  }
  for (UINT id : {cmd::kFilePrintSetup, cmd::kFilePreferences}) {
    Frame().UpdateCommandUi();
    EXPECT_TRUE(Frame().ActionFor(id)->isEnabled()) << id;
  }
  KViewWidget* pane = nullptr;
  ASSERT_NE(OpenFocused(WriteScore("print.svd", 3), pane), nullptr);
  Frame().UpdateCommandUi();
  for (UINT id : {cmd::kFilePrint, cmd::kFilePrintPreview, cmd::kFilePrintOptions, cmd::kExportImage,
                  cmd::kExportImageHighRes, cmd::kViewPageBreaks}) {
    EXPECT_TRUE(Frame().ActionFor(id)->isEnabled()) << id;
  }
}

TEST_F(PrintAndPreferences, FilePrintFromTheMenuPrintsTheScoreToPdf) {
  ASSERT_TRUE(Start());
  KViewWidget* pane = nullptr;
  ASSERT_NE(OpenFocused(WriteScore("pdf.svd", 80), pane), nullptr);
  const int sheets = pane->View().m_pageCount;
  ASSERT_GE(sheets, 2);
  const std::string pdf = (Dir() / "score.pdf").string();
  int painted = 0;
  // The print dialog is replaced by this answer. PrintToPdf returns the number of pages painted,
  // and a positive count is reported back as success.
  ui_.AnswerPrint([&](KPrintJob& job, KPrintKind kind) {
    EXPECT_EQ(kind, KPrintKind::kPrint);
    painted = qt_printing::PrintToPdf(job, QString::fromStdString(pdf));
    return painted > 0;
  });
  Frame().ActionFor(cmd::kFilePrint)->trigger();
  // One painted page per sheet is expected. For example, five sheets give painted == 5.
  EXPECT_EQ(painted, sheets);
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

// A print that fails after the print dialog is told through the menu as
// well: here the PDF file chosen is read-only, and stays as it was.
TEST_F(PrintAndPreferences, FilePrintOverAReadOnlyPdfSaysWhyAndKeepsTheFile) {
  ASSERT_TRUE(Start());
  KViewWidget* pane = nullptr;
  ASSERT_NE(OpenFocused(WriteScore("kept.svd", 3), pane), nullptr);
  const std::string pdf = (Dir() / "kept.pdf").string();
  std::ofstream(pdf) << "the user's own file";
  // Owner-read only, so PrintToPdf cannot write the file and returns -1.
  std::filesystem::permissions(pdf, std::filesystem::perms::owner_read);
  int painted = 0;
  ui_.AnswerPrint([&](KPrintJob& job, KPrintKind) {
    painted = qt_printing::PrintToPdf(job, QString::fromStdString(pdf));
    return painted > 0;
  });
  ui_.ClearRecords();
  Trigger(cmd::kFilePrint);
  // Write permission comes back before any ASSERT can end the test, so the file can still be
  // removed afterwards.
  std::filesystem::permissions(pdf, std::filesystem::perms::owner_all);
  EXPECT_EQ(painted, -1);
  EXPECT_EQ(std::filesystem::file_size(pdf), 19u);
  // Exactly one message is allowed, and it has to name the file and give the read-only reason.
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_NE(ui_.Messages()[0].text.find(pdf), std::string::npos) << ui_.Messages()[0].text;
  EXPECT_NE(ui_.Messages()[0].text.find("The file is read-only."), std::string::npos)
      << ui_.Messages()[0].text;
}

TEST_F(PrintAndPreferences, PrintPreviewShowsEverySheet) {
  ASSERT_TRUE(Start());
  KViewWidget* pane = nullptr;
  ASSERT_NE(OpenFocused(WriteScore("preview.svd", 80), pane), nullptr);
  const int sheets = pane->View().m_pageCount;
  KQtUiPort qtUi;
  // The scope swaps in the real Qt port, so a real QPrintPreviewDialog opens rather than a
  // recorded answer.
  ScopedUiPort real(qtUi);
  int shown = -1;
  WhenAWindowOpens([&](QWidget& window) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(&window);
    if (preview == nullptr) {
      ADD_FAILURE() << "not the print preview";
      window.close();
      return;
    }
    // If the preview widget is missing, shown stays -1 and the check at 148 fails.
    if (auto* pages = preview->findChild<QPrintPreviewWidget*>()) shown = pages->pageCount();
    preview->reject();
  });
  Frame().ActionFor(cmd::kFilePrintPreview)->trigger();
  EXPECT_EQ(shown, sheets);
}

TEST_F(PrintAndPreferences, ThePreferencesSheetOpensAndAChangeSurvivesARestart) {
  ASSERT_TRUE(Start());
  KQtUiPort qtUi;
  {
    ScopedUiPort real(qtUi);
    int tabs = 0;
    WhenAWindowOpens([&](QWidget& window) {
      auto* pages = window.findChild<QTabWidget*>();
      if (pages == nullptr) {
        ADD_FAILURE() << "no pages";
        window.close();
        return;
      }
      tabs = pages->count();
      // Index 6 is the seventh of the eight pages counted at 176.
      pages->setCurrentIndex(6);
      // The tempo of page 7, typed, then OK.
      auto* tempo =
          pages->widget(6)->findChild<QLineEdit*>(QStringLiteral("control%1").arg(KPropMIDI::kIdTempo));
      // A missing tempo box still clicks OK, and the check at 178 then fails.
      if (tempo != nullptr) {
        tempo->selectAll();
        QTest::keyClicks(tempo, QStringLiteral("96"));
      }
      window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Frame().ActionFor(cmd::kFilePreferences)->trigger();
    EXPECT_EQ(tabs, 8);
  }
  EXPECT_EQ(g_prefMidi.tempo, 96);
  Restart();
  EXPECT_EQ(g_prefMidi.tempo, 96);
}

TEST_F(PrintAndPreferences, HidingTheStatusBarInTheSheetHidesIt) {
  ASSERT_TRUE(Start());
  // The frame is shown first, so the status bar starts visible and a hidden bar afterwards comes
  // from the sheet.
  Frame().show();
  // The sheet is answered without a window: the status bar box on page 1 is unchecked, and IDOK
  // applies the change.
  ui_.AnswerPropertySheet(KPreferencesSheet::kSheetId, [](KPropertySheet& sheet) {
    sheet.Page(1).Controls().SetChecked(KPropOptAsvVw::kIdStatusBar, 0);
    return IDOK;
  });
  Frame().ActionFor(cmd::kFilePreferences)->trigger();
  EXPECT_TRUE(Frame().statusBar()->isHidden());
  EXPECT_EQ(g_prefToolViewOptions.showStatusBar, 0);
}

}  // namespace

}  // namespace print_and_preferences_test
}  // namespace
