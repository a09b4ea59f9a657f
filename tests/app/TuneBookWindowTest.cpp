// A tune book opened in the real window (File | Open of an ABC file of three
// tunes) and written by File | Export | Full Score As MIDI File: a tune
// whose repeat has no start sign goes back to its own first note, never into
// the tune before it, whatever that tune ended with.

#include <QAction>
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "support/CaseName.h"
#include "support/MidiCsvTable.h"
#include "view/commands/CommandIds.h"

namespace {
namespace tune_book_window_test {

namespace {

namespace fs = std::filesystem;

struct BookCase {
  const char* name;
  const char* book;
  std::vector<int> keys;
};

void PrintTo(const BookCase& c, std::ostream* out) { *out << c.name; }

class TuneBookWindow : public ShellTest, public ::testing::WithParamInterface<BookCase> {};

TEST_P(TuneBookWindow, EachTuneRepeatsOnlyItsOwnNotes) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  const BookCase& c = GetParam();
  ASSERT_TRUE(Start());
  const std::string source = (Dir() / "book.abc").string();
  std::ofstream(source, std::ios::binary) << c.book;
  App().SetOpenPrompt([source](const CString&, const QStringList&) { return CString(source.c_str()); });
  Trigger(cmd::kFileOpen);
  ASSERT_EQ(Frame().ScoreWindows().size(), 1u) << "the book opened as one score";

  const fs::path path = Dir() / "book.mid";
  AnswerSaveWith(path);
  Trigger(cmd::kExportMidi);
  std::string error;
  const std::string table = midicsv::Table(path, &error);
  ASSERT_FALSE(table.empty()) << error;
  EXPECT_EQ(midicsv::KeysStarted(table), c.keys) << table;
}

INSTANTIATE_TEST_SUITE_P(
    InTheWindow, TuneBookWindow,
    ::testing::Values(
        BookCase{"a repeat from the start after a tune that ends on a final bar",
                 "X:1\nT:One\nM:4/4\nL:1/8\nK:C\nC2D2 E2F2:|\n\n"
                 "X:2\nT:Two\nM:4/4\nL:1/8\nK:C\nG2A2 B2c2|d8|]\n\n"
                 "X:3\nT:Three\nM:4/4\nL:1/8\nK:C\nc2B2 A2G2:|\n",
                 {60, 62, 64, 65, 60, 62, 64, 65, 67, 69, 71, 72, 74, 72, 71, 69, 67, 72, 71, 69, 67}},
        BookCase{"parts repeated as A :| B :| in two tunes",
                 "X:1\nT:One\nM:4/4\nL:1/4\nK:C\nCD:|\nEF:|\n\n"
                 "X:2\nT:Two\nM:4/4\nL:1/4\nK:C\nGA:|\nBc:|\n",
                 {60, 62, 60, 62, 64, 65, 64, 65, 67, 69, 67, 69, 71, 72, 71, 72}}),
    [](const ::testing::TestParamInfo<BookCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace tune_book_window_test
}  // namespace
