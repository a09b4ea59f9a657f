// The ABC writer judged by an outside player. The abc_write fuzz target
// checks that what the writer makes of a staff line reads back, in our own
// reader, as the same music; a rule the writer and reader share would pass
// it unseen. Here abc2midi is the judge: each staff line of a reproducer is
// written as the target writes it, and abc2midi must play that text as the
// program plays it (File | Import | ABC File, then File | Export | Full Score
// As MIDI File): every note starting, sounding and ending alike within 1/48
// of a quarter note, at the same pitch.
//
// fuzz/abc_write/abc2midi_agrees.txt lists the reproducers whose every staff
// line abc2midi plays so; the normal run takes a sample of that list (every
// 40th name) and fails where one no longer agrees. With
// STAVLIN_ABC_WRITE_JUDGE_REPORT=<file> set, a second test judges every
// reproducer instead (or the K-th share of N with
// STAVLIN_ABC_WRITE_JUDGE_SHARE=K/N) and appends "<name>\tsame" or
// "<name>\t<first difference>" to the file: the list is made from that
// report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AbcCorpus.h"
#include "AbcScoreFixture.h"
#include "common/Globals.h"
#include "lines/KStaffLine.h"
#include "support/AbcStaffReadBack.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"
#include "translate/AbcReader.h"
#include "translate/AbcReaderState.h"

namespace {
namespace abc_writer_judged_test {

namespace fs = std::filesystem;

const fs::path kTarget = fs::path(STAVLIN_TEST_DIR) / ".." / ".." / "fuzz" / "abc_write";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The music without its grace notes ("{g}"; quoted texts kept whole): the
// two players give a grace note its time by rules of their own, which the
// corpus of tunes judges.
std::string WithoutGraceNotes(const std::string& text) {
  return abccorpus::EditMusic(text, [](const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"' || line[i] == '{') {
        const std::size_t end = line.find(line[i] == '"' ? '"' : '}', i + 1);
        const std::size_t stop = end == std::string::npos ? line.size() : end + 1;
        if (line[i] == '"') out += line.substr(i, stop - i);
        i = stop - 1;
        continue;
      }
      out += line[i];
    }
    return out;
  });
}

// The tunes abc2midi and the program are given for an input: each staff
// line it makes, written as ABC under the unit length, key and clef the fuzz
// target reads it with, without the grace notes and the decorations abc2midi
// performs by a rule of its own (ornaments, fermatas, arpeggios).
std::vector<std::string> WrittenTunes(const std::string& input) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = stavlin_test::ReadAbcStaves(input);
  std::vector<std::string> tunes;
  for (std::unique_ptr<KStaffLine>& staff : staves) {
    g_abcUnitLength = 240;
    const std::optional<CString> written = staff->WriteAbc();
    if (!written) continue;
    tunes.push_back(WithoutGraceNotes(abccorpus::WithoutPerformedDecorations(
        "X:1\nT:judged\nL:1/8\nK:" + AbcKeyName(staff->GetKeySignatureAt(0)) + AbcClefClause(staff->GetType()) +
        "\n" + std::string(written->View()) + "\n")));
  }
  ResetAbcReaderState();
  g_abcUnitLength = 240;
  return tunes;
}

// The notes as one channel sounds them: abc2midi gives each voice a channel
// of its own, where a unison of two voices sounds twice and a note struck
// again while another voice holds it overlaps it; on one channel, as the
// program plays a staff, a key is struck once at a time and a held key ends
// where it is struck again.
std::vector<midicsv::PlayedNote> OnOneChannel(std::vector<midicsv::PlayedNote> notes) {
  std::sort(notes.begin(), notes.end(), [](const midicsv::PlayedNote& a, const midicsv::PlayedNote& b) {
    return std::tie(a.pitch, a.onset, b.length) < std::tie(b.pitch, b.onset, a.length);
  });
  std::vector<midicsv::PlayedNote> heard;
  for (const midicsv::PlayedNote& note : notes) {
    if (!heard.empty() && heard.back().pitch == note.pitch) {
      midicsv::PlayedNote& before = heard.back();
      if (before.onset == note.onset) continue;  // (the longer of a unison is kept: it sorts first)
      before.length = std::min(before.length, note.onset - before.onset);
    }
    heard.push_back(note);
    heard.back().channel = 0;
  }
  std::sort(heard.begin(), heard.end(), [](const midicsv::PlayedNote& a, const midicsv::PlayedNote& b) {
    return std::tie(a.onset, a.pitch) < std::tie(b.onset, b.pitch);
  });
  return heard;
}

class AbcWriterJudged : public viewtest::AbcScoreFixture {
 protected:
  static std::string Missing() {
    if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed()) return "abc2midi or midicsv is not installed";
    return {};
  }

  // Empty when abc2midi plays every written tune of the input as the
  // program does; else the first difference, with the tune.
  std::string Judge(const std::string& input) {
    for (const std::string& tune : WrittenTunes(input)) {
      const fs::path abc = folder.Path() / "judged.abc";
      const fs::path theirs = folder.Path() / "theirs.mid";
      fs::remove(theirs);
      std::ofstream(abc, std::ios::binary) << tune;
      int status = 0;
      const std::string said =
          stavlin_test::RunTool("abc2midi '" + abc.string() + "' -NGUI -quiet -o '" + theirs.string() + "'", status);
      // (abc2midi ends on an assertion with some texts, leaving a broken
      // file that midicsv would read without end.)
      if (status != 0 || !fs::exists(theirs))
        return "abc2midi did not play it (status " + std::to_string(status) + "): " + said + "\nthe tune:\n" + tune;
      const std::vector<midicsv::PlayedNote> expected =
          abccorpus::Heard(OnOneChannel(abccorpus::Unstrummed(midicsv::PlayedNotes(midicsv::Run(theirs)))));
      StartNewScore();
      ImportAbcText(tune);
      const std::vector<midicsv::PlayedNote> played = abccorpus::Heard(OnOneChannel(ExportedNotes()));
      const std::string difference = abccorpus::FirstDifference(played, expected, 10, {4, 4});
      if (!difference.empty()) {
        const std::size_t at = abccorpus::FirstDifferentIndex(played, expected, 10);
        return difference + "\nthe program:\n" + abccorpus::Around(played, at) + "abc2midi:\n" +
               abccorpus::Around(expected, at) + "the tune:\n" + tune;
      }
    }
    return {};
  }
};

TEST_F(AbcWriterJudged, TheListedReproducersWrittenAsAbcPlayInAbc2midiAsInTheProgram) {
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::ifstream list(kTarget / "abc2midi_agrees.txt");
  ASSERT_TRUE(list) << "the list of reproducers abc2midi agrees on is missing";
  std::string name;
  int judged = 0;
  for (int n = 0; std::getline(list, name); ++n) {
    if (name.empty() || n % 40 != 0) continue;
    const fs::path input = kTarget / "repro" / name;
    ASSERT_TRUE(fs::exists(input)) << name << " is listed but is not a reproducer";
    EXPECT_EQ(Judge(ReadFile(input)), "") << name;
    ++judged;
  }
  EXPECT_GT(judged, 0) << "no reproducer was judged";
}

TEST_F(AbcWriterJudged, EveryReproducerIsJudgedWhenAReportIsAskedFor) {
  const char* report = std::getenv("STAVLIN_ABC_WRITE_JUDGE_REPORT");
  if (report == nullptr || *report == '\0')
    GTEST_SKIP() << "judges all reproducers only when STAVLIN_ABC_WRITE_JUDGE_REPORT names a report file";
  const std::string missing = Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  unsigned share = 1;
  unsigned shares = 1;
  if (const char* text = std::getenv("STAVLIN_ABC_WRITE_JUDGE_SHARE"); text != nullptr && *text != '\0') {
    ASSERT_TRUE(std::sscanf(text, "%u/%u", &share, &shares) == 2 && share >= 1 && share <= shares)
        << "STAVLIN_ABC_WRITE_JUDGE_SHARE wants K/N, not " << text;
  }
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(kTarget / "repro")) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  std::ofstream out(report, std::ios::app);
  for (std::size_t i = share - 1; i < inputs.size(); i += shares) {
    std::string difference = Judge(ReadFile(inputs[i]));
    difference = difference.substr(0, difference.find('\n'));
    out << inputs[i].filename().string() << "\t" << (difference.empty() ? "same" : difference) << "\n";
  }
}

}  // namespace abc_writer_judged_test
}  // namespace
