/*
 * Tests the desktop link opener and the help window. The link tests register UrlCatcher as the
 * handler for http, https and file, so QDesktopServices hands each address to it rather than to a
 * browser. They then check how typed text becomes an address, and which targets
 * KQtShell::IsSafeLink refuses. The help tests either write a topic page into a temporary folder
 * or use the default location, then check the window's text, title, owner, position and lifetime.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QMainWindow>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "WidgetTestApp.h"
#include "platform/qt/KQtHelp.h"
#include "platform/qt/KQtShell.h"
#include "platform/qt/QtText.h"

namespace {
namespace qt_shell_help_test {

namespace {

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
  Q_OBJECT

 public slots:
  // The handler is looked up by the slot name "open" given to setUrlHandler, so the two names must
  // match. Addresses are kept in arrival order, which the index checks below rely on.
  void open(const QUrl& url) { urls.append(url); }

 public:
  QList<QUrl> urls;
};

TEST(QtShell, LinksOpenThroughTheDesktopAsTypedAddresses) {
  WidgetTestApp();
  UrlCatcher catcher;
  for (const char* scheme : {"http", "https", "file"}) {
    // While a handler is set, an opened address of that scheme reaches the catcher and nothing is
    // launched.
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
  }
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile document(folder.filePath(QStringLiteral("notes.txt")));
  ASSERT_TRUE(document.open(QIODevice::WriteOnly));
  document.close();

  KQtShell shell;
  // An address typed without a scheme is expected to come out as http, as checked below.
  EXPECT_TRUE(shell.OpenLink("www.example.com/tabs"));
  EXPECT_TRUE(shell.OpenLink("  https://example.com/a b  "));
  EXPECT_TRUE(shell.OpenLink(FromQString(document.fileName())));
  // A blank link returns false and delivers nothing, so exactly three addresses are expected.
  EXPECT_FALSE(shell.OpenLink("   "));
  // The handlers are unset before any ASSERT can return early, so none of them is left pointing at
  // the local catcher after it is destroyed.
  for (const char* scheme : {"http", "https", "file"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

  ASSERT_EQ(catcher.urls.size(), 3);
  EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("http://www.example.com/tabs")));
  // Only the host is checked for the padded address with a space in its path, so the test does not
  // depend on how the path is escaped.
  EXPECT_EQ(catcher.urls[1].host(), QStringLiteral("example.com"));
  EXPECT_EQ(catcher.urls[2], QUrl::fromLocalFile(document.fileName()));
}

TEST(QtShell, LinksThatWouldRunSomethingAreRefused) {
  WidgetTestApp();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile program(folder.filePath(QStringLiteral("tool.sh")));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write("#!/bin/sh\n");
  program.close();
  // The shebang line and the owner-execute bit make this file a runnable program.
  program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QFile launcher(folder.filePath(QStringLiteral("app.desktop")));
  ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
  launcher.close();

  // Five targets are refused: a runnable script, a .desktop launcher, a file that does not exist,
  // a javascript address and a custom scheme.
  for (const QString& target :
       {program.fileName(), launcher.fileName(), folder.filePath(QStringLiteral("gone.txt")),
        QStringLiteral("javascript:alert(1)"), QStringLiteral("steam://run/1")}) {
    EXPECT_FALSE(KQtShell::IsSafeLink(QUrl::fromUserInput(target))) << target.toStdString();
  }
  EXPECT_TRUE(KQtShell::IsSafeLink(QUrl(QStringLiteral("mailto:someone@example.com"))));
  // An existing folder and a mailto address pass.
  EXPECT_TRUE(KQtShell::IsSafeLink(QUrl::fromLocalFile(folder.path())));
}

TEST(QtHelp, ShowsTheTopicPageInAWindowOfItsOwn) {
  WidgetTestApp();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The page is named after the topic plus ".html", so ShowTopic("HIDD_GOTO") finds it in the
  // folder passed to KQtHelp.
  QFile page(folder.filePath(QStringLiteral("HIDD_GOTO.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<html><head><title>Go To</title></head><body><p>Moving the caret to a bar.</p></body></html>");
  page.close();

  KQtHelp help(folder.path());
  help.ShowTopic("HIDD_GOTO");
  ASSERT_NE(help.Window(), nullptr);
  EXPECT_TRUE(help.Window()->isVisible());
  EXPECT_TRUE(help.Window()->isWindow());
  EXPECT_EQ(help.Window()->parentWidget(), nullptr) << "no main window to belong to";
  EXPECT_TRUE(help.Window()->toPlainText().contains(QStringLiteral("Moving the caret to a bar.")));
  // The title comes from the page's own title element.
  EXPECT_EQ(help.Window()->windowTitle(), QStringLiteral("Go To"));

  // A missing page, or a name that is not a topic, says so in the same window.
  for (const char* topic : {"HIDD_KEY_SIG", "../HIDD_GOTO"}) {
    // The first name has no page in the folder, and the second reaches outside it; both must
    // report the lack in the window already open.
    help.ShowTopic(topic);
    EXPECT_TRUE(help.Window()->toPlainText().contains(QStringLiteral("no help page"))) << topic;
  }
}

TEST(QtHelp, TheWindowBelongsToTheMainWindowOpensOverItAndClosesWithEscape) {
  WidgetTestApp();
  // The main window is created with new and deleted by hand at the end, so the test can see the
  // help window go with it.
  auto* main = new QMainWindow;
  main->setGeometry(100, 80, 900, 700);
  main->show();
  KQtHelp help;
  help.ShowTopic("main_index");
  QTextBrowser* window = help.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), main) << "the visible main window is its owner";
  EXPECT_TRUE(window->isWindow());
  EXPECT_LE((window->frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 2)
      << "centred on the main window";

  // Escape is sent only once the window is active, so the key reaches it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_Escape);
  // Closing only posts the window's deletion; delivering deferred deletes now lets Window() report
  // nullptr.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(help.Window(), nullptr) << "Escape closes it";

  // Opened again, it goes with the main window.
  help.ShowTopic("main_index");
  ASSERT_NE(help.Window(), nullptr);
  delete main;
  // Deleting the owner destroys its child help window, and Window() then returns nullptr.
  EXPECT_EQ(help.Window(), nullptr);
}

}  // namespace

}  // namespace qt_shell_help_test
}  // namespace

#include "QtShellHelpTest.moc"
