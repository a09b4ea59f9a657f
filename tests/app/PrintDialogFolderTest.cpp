// The print dialog of the real main window proposes a PDF of the score under
// the score's name in the score's own folder, wherever the program runs; a
// score not yet saved is proposed in the folder the last PDF went to, else in
// the documents folder.

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <string>

#include "ShellTestSupport.h"
#include "platform/PrintJob.h"
#include "platform/qt/KQtPrinting.h"
#include "view/commands/CommandIds.h"

namespace {
namespace print_dialog_folder_test {

namespace {

class PrintDialogFolder : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    previousLast_ = qt_printing::GetLastPdfFolder();
    qt_printing::SetLastPdfFolder(QString());
    // The program's one printer keeps what its dialog chose (a PDF file, its
    // page): put back for the tests that run after these.
    const QPrinter& printer = qt_printing::SharedPrinter();
    previousFormat_ = printer.outputFormat();
    previousFile_ = printer.outputFileName();
    previousLayout_ = printer.pageLayout();
    // The program runs in a folder of its own (as from its samples), not
    // the score's.
    previousDir_ = QDir::currentPath();
    std::filesystem::create_directories(Dir() / "samples");
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString((Dir() / "samples").string())));
  }
  void TearDown() override {
    QDir::setCurrent(previousDir_);
    qt_printing::SetLastPdfFolder(previousLast_);
    QPrinter& printer = qt_printing::SharedPrinter();
    printer.setOutputFormat(previousFormat_);
    printer.setOutputFileName(previousFile_);
    printer.setPageLayout(previousLayout_);
    ShellTest::TearDown();
  }

  // File | Print through the real print dialog; the file the dialog's box
  // proposes. With `chosen` set, that file is typed into the box and the
  // dialog accepted (the score prints to it); else the dialog is cancelled.
  QString ProposedFile(const QString& chosen = {}) {
    QString proposed;
    ui_.AnswerPrint([&](KPrintJob& job, KPrintKind) {
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
          ADD_FAILURE() << "no print dialog";
          return;
        }
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (box == nullptr) {
          ADD_FAILURE() << "the dialog has no file box";
          dialog->reject();
          return;
        }
        proposed = box->text();
        if (chosen.isEmpty()) {
          dialog->reject();
        } else {
          box->setText(chosen);
          dialog->accept();
        }
      });
      return qt_printing::PrintWithDialog(job, QApplication::activeWindow());
    });
    Trigger(cmd::kFilePrint);
    return proposed;
  }

 private:
  QString previousLast_;
  QString previousDir_;
  QPrinter::OutputFormat previousFormat_ = QPrinter::NativeFormat;
  QString previousFile_;
  QPageLayout previousLayout_;
};

TEST_F(PrintDialogFolder, ASavedScoreIsProposedInItsOwnFolderUnderItsName) {
  ASSERT_TRUE(Start());
  std::filesystem::create_directories(Dir() / "scores");
  const std::string path = WriteScore("scores/waltz.svd", 3);
  KViewWidget* pane = nullptr;
  ASSERT_NE(OpenFocused(path, pane), nullptr);
  EXPECT_EQ(ProposedFile().toStdString(), (Dir() / "scores" / "waltz.pdf").string());
}

TEST_F(PrintDialogFolder, ANewScoreIsProposedInTheDocumentsFolderThenWhereTheLastPdfWent) {
  ASSERT_TRUE(Start());
  Trigger(cmd::kFileNew);
  ASSERT_EQ(Frame().ScoreWindows().size(), 1u);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_FALSE(documents.isEmpty());
  const QString first = ProposedFile();
  EXPECT_EQ(QFileInfo(first).absolutePath().toStdString(), documents.toStdString());

  // A PDF printed to a folder of the user's choice: the next new score is
  // proposed there.
  std::filesystem::create_directories(Dir() / "printouts");
  const QString chosen = QString::fromStdString((Dir() / "printouts" / "first.pdf").string());
  ProposedFile(chosen);
  EXPECT_TRUE(std::filesystem::exists(chosen.toStdString()));
  Trigger(cmd::kFileNew);
  EXPECT_EQ(QFileInfo(ProposedFile()).absolutePath().toStdString(),
            QFileInfo(chosen).absolutePath().toStdString());
}

}  // namespace

}  // namespace print_dialog_folder_test
}  // namespace
