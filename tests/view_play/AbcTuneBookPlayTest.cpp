// A tune book read as one score and exported as one MIDI file: each tune
// must sound as abc2midi plays it alone. A repeat sign in one tune never
// takes play back into the tune before it, whatever the earlier tune ended
// with (a repeat of its own, a final bar, nothing).

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AbcCorpus.h"
#include "AbcScoreFixture.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"

namespace {
namespace abc_tune_book_play_test {

namespace {

namespace fs = std::filesystem;

struct Book {
  const char* name;
  int tunes;
  const char* abc;
};

void PrintTo(const Book& book, std::ostream* out) { *out << book.name; }

// The notes moved so that the first one starts at 0.
std::vector<midicsv::PlayedNote> FromZero(std::vector<midicsv::PlayedNote> notes) {
  if (notes.empty()) return notes;
  const long first = notes.front().onset;
  for (midicsv::PlayedNote& note : notes) note.onset -= first;
  return notes;
}

class AbcTuneBook : public viewtest::AbcScoreFixture, public ::testing::WithParamInterface<Book> {
 protected:
  // abc2midi's notes of tune `number` of the book, played alone.
  std::vector<midicsv::PlayedNote> Abc2midiTune(const fs::path& abc, int number) {
    const fs::path theirs = folder.Path() / ("theirs" + std::to_string(number) + ".mid");
    int status = 0;
    stavlin_test::RunTool("abc2midi " + abc.string() + " " + std::to_string(number) + " -o " + theirs.string(),
                          status);
    return abccorpus::Unstrummed(midicsv::PlayedNotes(midicsv::Run(theirs)));
  }
};

TEST_P(AbcTuneBook, EachTuneOfTheBookPlaysAsAbc2midiPlaysItAlone) {
  if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed())
    GTEST_SKIP() << "abc2midi or midicsv is not installed";
  const Book& book = GetParam();
  const fs::path abc = folder.Path() / "book.abc";
  std::ofstream(abc, std::ios::binary) << book.abc;
  ImportAbc(abc);
  const std::vector<midicsv::PlayedNote> played = ExportedNotes();
  std::size_t at = 0;
  for (int number = 1; number <= book.tunes; ++number) {
    const std::vector<midicsv::PlayedNote> expected = Abc2midiTune(abc, number);
    ASSERT_FALSE(expected.empty()) << "abc2midi played nothing of tune " << number;
    ASSERT_LE(at + expected.size(), played.size()) << "the program played fewer notes than abc2midi by tune "
                                                    << number << ":\n"
                                                    << midicsv::Show(played);
    const std::vector<midicsv::PlayedNote> tune(played.begin() + static_cast<std::ptrdiff_t>(at),
                                                played.begin() + static_cast<std::ptrdiff_t>(at + expected.size()));
    EXPECT_TRUE(midicsv::SameNotes(FromZero(tune), FromZero(expected), 10))
        << "tune " << number << ", the program:\n"
        << midicsv::Show(FromZero(tune)) << "abc2midi:\n"
        << midicsv::Show(FromZero(expected));
    at += expected.size();
  }
  EXPECT_EQ(at, played.size()) << "the program played more notes than the tunes hold";
}

const Book kBooks[] = {
    // The middle tune has no repeat: the last tune's repeat to its own start
    // must not reach back into it (nor into the first tune's repeat).
    {"ARepeatFromTheStartAfterATuneWithoutRepeats", 3,
     "X:1\nT:One\nM:4/4\nL:1/8\nK:C\nC2D2 E2F2:|\n\n"
     "X:2\nT:Two\nM:4/4\nL:1/8\nK:C\nG2A2 B2c2|d8|]\n\n"
     "X:3\nT:Three\nM:4/4\nL:1/8\nK:C\nc2B2 A2G2:|\n"},
    // Parts written A :| B :| in each tune, the second tune straight after
    // the first one's last repeat.
    {"PartsRepeatedWithoutStartSignsInTwoTunes", 2,
     "X:1\nT:One\nM:6/8\nL:1/8\nK:G\nGAG GAB:|\ngfg ege:|\n\n"
     "X:2\nT:Two\nM:6/8\nL:1/8\nK:G\nBAG AGE:|\nDED G3:|\n"},
    // A tune ending on a final bar, then one opening with a pickup and
    // repeating from the start.
    {"APickupTuneRepeatedFromItsStartAfterAFinalBar", 2,
     "X:1\nT:One\nM:3/4\nL:1/8\nK:Am\nA6|c6|]\n\n"
     "X:2\nT:Two\nM:4/4\nL:1/8\nK:F\n(3CDE|F2A2 c2A2|G8:|\n"},
};

INSTANTIATE_TEST_SUITE_P(Books, AbcTuneBook, ::testing::ValuesIn(kBooks),
                         [](const ::testing::TestParamInfo<Book>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace abc_tune_book_play_test
}  // namespace
