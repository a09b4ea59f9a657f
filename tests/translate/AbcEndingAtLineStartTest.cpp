// A numbered ending that opens a staff line, after a staff line that ended
// with a bar, is written after a bar sign of its own ("|[1"): abc2midi reads
// an ending at a line's start apart from the bar line before it and, after a
// repeat, sounds the voice overlays of the later bars one bar late. The
// written tune reads back to the same staff lines, and abc2midi plays it as
// it plays the same tune with the ending beside its bar line on one line.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "AbcScoreTextSupport.h"
#include "support/CaseName.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "translate/AbcScoreWriter.h"
#include "translate/AbcTextToLines.h"

namespace {
namespace abc_ending_at_line_start_test {

using abcscoretext::ReadScore;
using abcscoretext::WriteScore;

namespace {

// Each staff line's columns and attachments, a line of text each.
std::string DumpStaves(const std::vector<std::unique_ptr<KLineObj>>& lines) {
  std::string out;
  for (const auto& line : lines) {
    const auto* staff = dynamic_cast<const KStaffLine*>(line.get());
    if (staff == nullptr) continue;
    out += DumpColumns(*staff).text + "  {" + DumpAttachmentTexts(*line) + "}\n";
  }
  return out;
}

// The notes abc2midi plays of a tune, one "onset pitch length channel" a
// line; empty where it made no file midicsv reads.
std::string NotesPlayed(const std::string& tune) {
  stavlin_test::TempFolder folder("abcending");
  const std::string file = (folder.Path() / "tune.abc").string();
  const std::filesystem::path midi = folder.Path() / "tune.mid";
  std::ofstream(file, std::ios::binary) << tune;
  int status = 0;
  stavlin_test::RunTool("abc2midi " + file + " -o " + midi.string(), status);
  return midicsv::Show(midicsv::PlayedNotes(midicsv::Run(midi)));
}

struct EndingCase {
  const char* name;
  const char* abc;      // read into the score
  const char* written;  // the score written as ABC
  const char* heard;    // the same music as abc2midi reads it right
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class AbcEndingAtLineStart : public AbcReaderTest, public ::testing::WithParamInterface<EndingCase> {
 protected:
  void TearDown() override { g_abcUnitLength = 240; }
};

std::string NameOf(const ::testing::TestParamInfo<EndingCase>& info) {
  return viewtest::CaseName(info.param.name);
}

void ExpectWrittenAndReadBack(const EndingCase& c) {
  const std::vector<std::unique_ptr<KLineObj>> score = ReadScore(c.abc);
  const std::string written = WriteScore(score);
  EXPECT_EQ(written, c.written);
  ResetAbcReaderState();
  EXPECT_EQ(DumpStaves(ReadScore(written)), DumpStaves(score)) << written;
}

TEST_P(AbcEndingAtLineStart, IsWrittenAfterABarSignAndReadsBackTheSame) {
  ExpectWrittenAndReadBack(GetParam());
}

TEST_P(AbcEndingAtLineStart, PlaysInAbc2midiAsTheEndingBesideItsBarLine) {
  if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed())
    GTEST_SKIP() << "abc2midi or midicsv is not installed";
  const std::string written = WriteScore(ReadScore(GetParam().abc));
  const std::string heard = NotesPlayed(GetParam().heard);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(NotesPlayed(written), heard) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AbcEndingAtLineStart,
    ::testing::Values(
        // The overlay of the bar after the endings sounds with the bar.
        EndingCase{"first ending after a plain bar",
                   "X:1\nM:4/4\nL:1/8\nK:C\n|:CDEF GABc|\n[1d8:|[2e8||\nc2d2e4 & C8|",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc|\n|[1d8:|[2e8||\nc2d2e4 & C8|\n",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc|[1d8:|[2e8||\nc2d2e4 & C8|\n"},
        // After a double bar too, and with the overlay bars later.
        EndingCase{"first ending after a double bar",
                   "X:1\nM:4/4\nL:1/8\nK:C\n|:CDEF GABc||\n[1d8:|[2e8||\nc8|c2d2e4 & C8|",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc||\n|[1d8:|[2e8||\nc8|c2d2e4 & C8|\n",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc|[1d8:|[2e8||\nc8|c2d2e4 & C8|\n"},
        // Each ending opening a line of its own.
        EndingCase{"every ending on a line of its own",
                   "X:1\nM:4/4\nL:1/8\nK:C\n|:CDEF GABc|\n[1d8:|\n[2e8||\nc2d2e4 & C8|",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc|\n|[1d8:|\n[2e8||\nc2d2e4 & C8|\n",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc|[1d8:|[2e8||\nc2d2e4 & C8|\n"},
        // A key field between the lines: the bar sign goes after it.
        EndingCase{"first ending after a key change between the lines",
                   "X:1\nM:4/4\nL:1/8\nK:C\n|:CDEF GABc|\nK:D\n[1d8:|[2e8||\nc2d2e4 & C8|",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc|\nK:D\n|[1d8:|[2e8||\nc2d2e4 & C8|\n",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc|[1[K:D]d8:|[2e8||\nc2d2e4 & C8|\n"}),
    NameOf);

// An ending at a line's start gets no bar sign where one would read back as
// a bar more: after a line that ends inside a bar, and after a meter change
// between the lines, which the reader sets in a column of its own that the
// bar sign would follow. (abc2midi still plays the overlays after such an
// ending a bar late.)
class AbcEndingAtLineStartWithoutBar : public AbcEndingAtLineStart {};

TEST_P(AbcEndingAtLineStartWithoutBar, IsWrittenAsItStandsAndReadsBackTheSame) {
  ExpectWrittenAndReadBack(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AbcEndingAtLineStartWithoutBar,
    ::testing::Values(
        EndingCase{"after a line that ends inside a bar", "X:1\nM:4/4\nL:1/8\nK:C\n|:CDEF\n[1GABc:|[2gabc'||",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF\n[1GABc:|[2gabc'||\n", ""},
        EndingCase{"after a meter change between the lines",
                   "X:1\nM:4/4\nL:1/8\nK:C\n|:CDEF GABc|\nM:3/4\n[1d6:|[2e6||",
                   "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n|:CDEF GABc|\nM:3/4\nL:1/8\n[1d6:|[2e6||\n", ""}),
    NameOf);

}  // namespace

}  // namespace abc_ending_at_line_start_test
}  // namespace
