/*
 * These tests cover MemoryClipboard, an in-memory ClipboardPort, and the Win32-style free
 * functions that forward calls to whichever port SetClipboardPort installs. Registered format
 * numbers are shared across instances and looked up by name without regard to case. Data can be
 * set or read only between Open and Close, while checking whether a format is available works
 * either way. Failures are reported through return values.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace {
namespace clipboard_test {

namespace {

// Narrows each int to a BYTE so that test data can be written as a list of numbers.
std::vector<BYTE> Bytes(std::initializer_list<int> values) {
  std::vector<BYTE> out;
  for (int v : values) out.push_back(static_cast<BYTE>(v));
  return out;
}

TEST(Clipboard, PrivateFormatsAreNumberedByNameForTheWholeProcess) {
  MemoryClipboard a;
  MemoryClipboard b;
  const UINT stavlin = a.RegisterFormat("Stavlin");
  // Registered numbers start at 0xC000. Names match without regard to case across instances and
  // the free function, a different name gets a different number, and an empty name gives 0.
  EXPECT_GE(stavlin, 0xC000u);
  EXPECT_EQ(b.RegisterFormat("STAVLIN"), stavlin);
  EXPECT_EQ(RegisterClipboardFormat("stavlin"), stavlin);
  EXPECT_NE(a.RegisterFormat("Stavlin Chords"), stavlin);
  EXPECT_EQ(ClipboardPort::FormatName(stavlin), "Stavlin");
  EXPECT_EQ(a.RegisterFormat(""), 0u);
}

TEST(Clipboard, PrivateBytesRoundTripWhileOpen) {
  MemoryClipboard clip;
  const UINT format = clip.RegisterFormat("Stavlin");
  const std::vector<BYTE> words = Bytes({0xC1, 0x7F, 0x00, 0x00, 0xFF, 0x01});  // NULs are data here

  ASSERT_TRUE(clip.Open());
  // A second Open fails while the clipboard is already open.
  EXPECT_FALSE(clip.Open());  // only one user at a time
  ASSERT_TRUE(clip.Empty());
  ASSERT_TRUE(clip.SetData(format, words));
  ASSERT_TRUE(clip.SetData(CF_TEXT, Bytes({'a', '\r', '\n', 0, 'x'})));
  ASSERT_TRUE(clip.Close());

  EXPECT_TRUE(clip.IsFormatAvailable(format));
  // Availability can be checked while the clipboard is closed, but reading data needs it open.
  EXPECT_FALSE(clip.GetData(format).has_value());  // closed
  ASSERT_TRUE(clip.Open());
  EXPECT_EQ(clip.GetData(format), words);
  // Text read back stops at its first NUL, so the x is dropped, while private format bytes keep
  // their NULs.
  EXPECT_EQ(clip.GetData(CF_TEXT), Bytes({'a', '\r', '\n'}));
  clip.Empty();
  EXPECT_FALSE(clip.IsFormatAvailable(format));
  EXPECT_FALSE(clip.GetData(CF_TEXT).has_value());
  clip.Close();
}

TEST(Clipboard, RefusesDataWhenClosedForUnknownFormatsOrWhenStoringFails) {
  MemoryClipboard clip;
  EXPECT_FALSE(clip.SetData(CF_TEXT, Bytes({'a'})));
  // Empty and Close both fail when the clipboard was never opened.
  EXPECT_FALSE(clip.Empty());
  EXPECT_FALSE(clip.Close());
  ASSERT_TRUE(clip.Open());
  // Both formats are refused: 0xBFFF and 0xFFFF are used here without having been registered.
  EXPECT_FALSE(clip.SetData(0xBFFF, Bytes({1})));
  EXPECT_FALSE(clip.SetData(0xFFFF, Bytes({1})));  // never registered
  // When storing fails, SetData reports false and the format does not become available.
  clip.SetStoreFails(true);
  EXPECT_FALSE(clip.SetData(CF_TEXT, Bytes({'a'})));
  EXPECT_FALSE(clip.IsFormatAvailable(CF_TEXT));
  clip.Close();
}

TEST(Clipboard, WindowsCallsGoToTheInstalledClipboard) {
  MemoryClipboard clip;
  // The previous port is kept and put back afterwards, so later code goes to the process clipboard
  // again.
  ClipboardPort* previous = SetClipboardPort(&clip);
  const UINT format = RegisterClipboardFormat("Stavlin");
  ASSERT_TRUE(OpenClipboard());
  EmptyClipboard();
  SetClipboardData(format, Bytes({1, 2, 3}));
  CloseClipboard();
  SetClipboardPort(previous);

  EXPECT_FALSE(IsClipboardFormatAvailable(format));  // the process clipboard is untouched
  ASSERT_TRUE(clip.Open());
  EXPECT_EQ(clip.GetData(format), Bytes({1, 2, 3}));
  clip.Close();
}

}  // namespace

}  // namespace clipboard_test
}  // namespace
