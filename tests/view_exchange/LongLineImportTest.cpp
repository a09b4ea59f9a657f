// An ABC file whose music is one very long line, imported as File | Import
// does it: every note comes in, in order, wrapped onto staves that each fit
// the staff length, and the score stores and reads back the same notes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "TranslateFixture.h"
#include "lines/KStaffLine.h"
#include "platform/CompoundFile.h"
#include "platform/qt/GsfCompoundFile.h"

namespace {
namespace long_line_import_test {

namespace {

// Four bars in G major, with a chord name, a triplet and a slur, and the
// notes each one sounds.
struct Bar {
  const char* abc;
  const char* notes;
};
constexpr Bar kBars[] = {
    {"GABc dBGB|", "G4 A4 B4 C5 D5 B4 G4 B4"},
    {"\"D\"A2 FA dAFA|", "A4 F#4 A4 D5 A4 F#4 A4"},
    {"(3GAB cA BGGF|", "G4 A4 B4 C5 A4 B4 G4 G4 F#4"},
    {"(GA) Bc d2 d2|", "G4 A4 B4 C5 D5 D5"},
};

constexpr std::size_t kBarBytes = 1024;

class LongLineImport : public viewtest::TranslateFixture {
 protected:
  void SetUp() override {
    TranslateFixture::SetUp();
    // A new score: its title line and the text line with the caret.
    AddText("");
    AddText("");
    Layout(1);
    folder_ = std::filesystem::temp_directory_path() / ("stavlin-long-line-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    // Scores are stored in the program's own file container.
    previousContainer_ = SetCurrentCompoundFile(std::make_unique<KGsfCompoundFile>());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    SetCurrentCompoundFile(std::move(previousContainer_));
    TranslateFixture::TearDown();
  }

  // Every staff's notes in score order, one sequence.
  static std::string ScoreNotes(CStavlinDoc& score, int& staves) {
    std::string out;
    staves = 0;
    for (POSITION pos = score.GetFirstLinePosition(); pos != nullptr;) {
      const KLineObj* line = score.GetNextLine(pos);
      if (dynamic_cast<const KStaffLine*>(line) == nullptr || line->GetType() != 0) continue;
      ++staves;
      const std::string notes = Pitches(line);
      if (notes.empty()) continue;
      if (!out.empty()) out += ' ';
      out += notes;
    }
    return out;
  }

  std::filesystem::path folder_;
  std::unique_ptr<KCompoundFile> previousContainer_;
};

TEST_F(LongLineImport, AThreeMegabyteLineComesInWholeAndStoresAndReadsBack) {
  std::string tune = "X:1\nT:One Long Line\nM:4/4\nL:1/8\nK:G\n";
  std::string expected;
  std::size_t bars = 0;
  for (; tune.size() < 3u * 1024 * 1024; ++bars) {
    const Bar& bar = kBars[bars % 4];
    tune += bar.abc;
    // Blanks between the bars make the line long with tens of thousands of
    // notes, not millions, so that the test stays quick in a checked build
    // (a line dense with notes is measured by the import benchmark).
    tune.append(kBarBytes - std::string_view(bar.abc).size(), ' ');
    if (!expected.empty()) expected += ' ';
    expected += bar.notes;
  }
  tune += "\n";
  const std::filesystem::path file = folder_ / "long.abc";
  std::ofstream(file, std::ios::binary) << tune;

  ImportAbc(file);

  int staves = 0;
  const std::string notes = ScoreNotes(doc, staves);
  // Compared whole, without printing megabytes when they differ.
  const auto differ = std::mismatch(notes.begin(), notes.end(), expected.begin(), expected.end());
  EXPECT_TRUE(differ.first == notes.end() && differ.second == expected.end())
      << "the notes differ from character " << (differ.first - notes.begin()) << " of " << expected.size();
  // Wrapped onto staves of a few bars each, not left as one staff.
  EXPECT_GT(staves, static_cast<int>(bars / 8));

  const std::string stored = (folder_ / "long.svd").string();
  ASSERT_TRUE(doc.OnSaveDocument(stored.c_str()))
      << (ui.Messages().empty() ? std::string() : ui.Messages().back().text);
  CStavlinDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(stored.c_str()));
  int reopenedStaves = 0;
  EXPECT_TRUE(ScoreNotes(reopened, reopenedStaves) == expected);
  EXPECT_EQ(reopenedStaves, staves);
}

}  // namespace

}  // namespace long_line_import_test
}  // namespace
