/*
 * Checks a clipboard port that offers a Windows-style interface (Open, Empty, SetData, Close and
 * registered formats) on top of the Qt desktop clipboard. Every write follows the order Open,
 * Empty, SetData, Close. The checks read the result in two ways: as MIME data on QGuiApplication's
 * clipboard, and through a second KQtClipboard. So a value that lives only inside one port object
 * would not pass. The last test makes a series of desktop changes and queries both ports after
 * each one.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <functional>

#include "WidgetTestApp.h"
#include "platform/qt/KQtClipboard.h"

namespace {
namespace qt_clipboard_test {

namespace {

class QtClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // WidgetTestApp runs before any clipboard access. The desktop clipboard is then cleared, so no
    // test sees data left by an earlier one.
    WidgetTestApp();
    QGuiApplication::clipboard()->clear();
  }

  // Each test gets a fresh port from the fixture.
  KQtClipboard clip;
};

TEST_F(QtClipboardTest, PrivateFormatBytesRoundTripThroughTheDesktopClipboard) {
  const UINT format = clip.RegisterFormat("Stavlin");
  // The bytes include zeros and a CR LF pair, so a text conversion or a stop at the first zero
  // byte would show up as a mismatch.
  const std::vector<BYTE> words = {0xC1, 0x7F, 0x00, 0x00, 0x80, 0xFF, 0x0D, 0x0A};
  ASSERT_TRUE(clip.Open());
  ASSERT_TRUE(clip.Empty());
  ASSERT_TRUE(clip.SetData(format, words));
  // The text goes in during the same session, so the checks below show the private format and
  // CF_TEXT sitting side by side.
  ASSERT_TRUE(clip.SetData(CF_TEXT, {'T', 'A', 'B'}));
  ASSERT_TRUE(clip.Close());

  // On the desktop clipboard under its own MIME type, beside the text.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // The registered name is wrapped in this MIME type, and MimeTypeOf must give the same string for
  // the format number.
  const QString type = QStringLiteral("application/x-qt-windows-mime;value=\"Stavlin\"");
  EXPECT_EQ(KQtClipboard::MimeTypeOf(format), type);
  EXPECT_EQ(data->data(type), QByteArray("\xC1\x7F\x00\x00\x80\xFF\x0D\x0A", 8));
  EXPECT_EQ(data->text(), QStringLiteral("TAB"));

  // Read back by a fresh port, as another window of the program would.
  KQtClipboard other;
  // IsFormatAvailable is called before Open, so it must work without opening the clipboard.
  EXPECT_TRUE(other.IsFormatAvailable(format));
  ASSERT_TRUE(other.Open());
  EXPECT_EQ(other.GetData(format), words);
  other.Close();
}

TEST_F(QtClipboardTest, TextIsWindows1252WithCrLfInTheCoreAndUnicodeWithLfOnTheDesktop) {
  ASSERT_TRUE(clip.Open());
  clip.Empty();
  const std::string core = "Fl\xFCgel\r\n\x80 5\r\n";
  ASSERT_TRUE(clip.SetData(CF_TEXT, std::vector<BYTE>(core.begin(), core.end())));
  clip.Close();
  // On the way to the desktop, each CR LF pair becomes a single LF and each byte is read as
  // Windows-1252.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Fl\xC3\xBCgel\n\xE2\x82\xAC 5\n"));

  QGuiApplication::clipboard()->setText(QString::fromUtf8("e|--0--\nB|--1--"));
  ASSERT_TRUE(clip.Open());
  const auto text = clip.GetData(CF_TEXT);
  clip.Close();
  ASSERT_TRUE(text.has_value());
  // The reverse direction: an LF set on the desktop comes back as CR LF in the core bytes.
  EXPECT_EQ(std::string(text->begin(), text->end()), "e|--0--\r\nB|--1--");
}

TEST_F(QtClipboardTest, TextFromAnotherProgramHoldsNoPrivateFormat) {
  const UINT format = clip.RegisterFormat("Stavlin");
  QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
  // Text that Qt sets carries no private MIME type, so only CF_TEXT is reported.
  EXPECT_FALSE(clip.IsFormatAvailable(format));
  EXPECT_TRUE(clip.IsFormatAvailable(CF_TEXT));
  ASSERT_TRUE(clip.Open());
  EXPECT_FALSE(clip.GetData(format).has_value());
  clip.Empty();
  clip.Close();
  // Empty inside an Open session also removes text placed by another program. The check runs after
  // Close.
  EXPECT_FALSE(clip.IsFormatAvailable(CF_TEXT));
}

TEST_F(QtClipboardTest, WhatItHoldsIsAskedAgainOnlyAfterTheClipboardChanged) {
  const UINT format = clip.RegisterFormat("Stavlin");
  KQtClipboard scoreWindow;  // a second port, as a second score window has
  QClipboard& desktop = *QGuiApplication::clipboard();
  struct Step {
    const char* what;
    std::function<void()> change;
    bool text, score;
  };
  // The expectations must hold for both ports after every step. The fourth step writes through
  // clip only, yet scoreWindow must report the score format too.
  const Step steps[] = {
      {"empty at start", [] {}, false, false},
      {"another program puts text", [&] { desktop.setText(QStringLiteral("hello")); }, true, false},
      {"asked again, nothing changed", [] {}, true, false},
      {"this program puts a score",
       [&] {
         clip.Open();
         clip.Empty();
         clip.SetData(format, {1, 0});
         clip.Close();
       },
       false, true},
      {"another program takes it with its own data",
       [&] {
         // Qt's clipboard takes ownership of the QMimeData given to setMimeData, so it is not
         // deleted here.
         auto* data = new QMimeData;
         data->setData(QStringLiteral("image/png"), QByteArray("png"));
         desktop.setMimeData(data);
       },
       false, false},
      {"another program clears it", [&] { desktop.clear(); }, false, false},
  };
  for (const Step& step : steps) {
    step.change();
    for (KQtClipboard* port : {&clip, &scoreWindow}) {
      EXPECT_EQ(port->IsFormatAvailable(CF_TEXT), step.text) << step.what;
      EXPECT_EQ(port->IsFormatAvailable(format), step.score) << step.what;
    }
  }
}

}  // namespace

}  // namespace qt_clipboard_test
}  // namespace
