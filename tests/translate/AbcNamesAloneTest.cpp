// Chord names and texts that stand over no note of their staff line: a line
// of the tune that holds a chord name alone, names after a line's last note,
// a text above an empty staff. The score written as ABC keeps every one of
// them where it was heard, and engravers draw them.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "AbcScoreTextSupport.h"
#include "lines/KChordPicLine.h"
#include "lines/KStaffLine.h"
#include "model/KChordPic.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "support/CaseName.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "translate/AbcScoreWriter.h"
#include "translate/AbcTextToLines.h"

namespace {
namespace abc_names_alone_test {

using abcscoretext::Engraved;
using abcscoretext::NamesHeard;
using abcscoretext::ReadScore;
using abcscoretext::WriteScoreText;

namespace {

struct AloneCase {
  const char* name;
  const char* abc;    // the tune read into the score
  const char* heard;  // a name or text the score holds over no note
};

void PrintTo(const AloneCase& c, std::ostream* out) { *out << c.name; }

class AbcNamesAlone : public AbcReaderTest, public ::testing::WithParamInterface<AloneCase> {
 protected:
  void TearDown() override { g_abcUnitLength = 240; }
};

TEST_P(AbcNamesAlone, ReadBackAtTheSameTimes) {
  const std::vector<std::unique_ptr<KLineObj>> score = ReadScore(GetParam().abc);
  const std::string heard = NamesHeard(score);
  ASSERT_NE(heard.find(GetParam().heard), std::string::npos) << heard;
  const std::string written = WriteScoreText(score);
  EXPECT_EQ(NamesHeard(ReadScore(written)), heard) << written;
}

// An engraver draws every name and text written (the name's text between
// parentheses in its PostScript), with no warning of an annotation it
// could not place.
TEST_P(AbcNamesAlone, AreDrawnByAnEngraver) {
  if (!stavlin_test::HaveTool("abcm2ps")) GTEST_SKIP() << "abcm2ps is not installed";
  const std::string written = WriteScoreText(ReadScore(GetParam().abc));
  std::string word = GetParam().heard;
  word = word.substr(word[0] == '^' ? 1 : 0, word.find('@') - (word[0] == '^' ? 1 : 0));
  EXPECT_NE(Engraved(written).find("(" + word + ")"), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AbcNamesAlone,
    ::testing::Values(AloneCase{"a line of one chord name between music lines",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|\n\"Am\"\ncdef gabc|", "Am@1920"},
                      AloneCase{"a line of one chord name at the tune's end",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|\n\"Am\"", "Am@1920"},
                      AloneCase{"a line of two chord names",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|\n\"Am\"\"D7\"\ncdef|", "D7@1920"},
                      AloneCase{"a chord name after the line's last note",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|\"Am\"\ncdef|", "Am@1920"},
                      AloneCase{"a chord name after the tune's last note",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|\"Am\"", "Am@1920"},
                      AloneCase{"a line of one chord name that opens the tune's music",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\n\"Am\"\nCDEF GABc|", "Am@0"},
                      AloneCase{"a line of two chord names that opens the tune's music",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\n\"Am\"\"D7\"\nCDEF GABc|", "D7@0"},
                      AloneCase{"a line of one chord name that is the tune's only music",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\n\"Am\"", "Am@0"},
                      AloneCase{"a line of text between music lines",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|\n\"^Slower\"\ncdef|",
                                "^Slower@1920"},
                      AloneCase{"a line of a text and a chord name",
                                "X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|\n\"^Slower\"\"Am\"\ncdef|",
                                "^Slower@1920"}),
    [](const ::testing::TestParamInfo<AloneCase>& info) { return viewtest::CaseName(info.param.name); });

// A line of chord diagrams over no notes, as a user sets it: after the
// tune's last staff line, over a staff line with nothing on it yet.
struct DiagramsCase {
  const char* name;
  bool emptyStaffBelow;  // a staff line with no columns under the diagrams
  bool musicAfter;       // another line of music after them
};

void PrintTo(const DiagramsCase& c, std::ostream* out) { *out << c.name; }

class AbcDiagramsOverNoNotes : public AbcReaderTest, public ::testing::WithParamInterface<DiagramsCase> {
 protected:
  void TearDown() override { g_abcUnitLength = 240; }
};

// The names read back in their order, as names, and an engraver draws them.
TEST_P(AbcDiagramsOverNoNotes, KeepEveryNameAndAreDrawn) {
  std::vector<std::unique_ptr<KLineObj>> lines = ReadScore("X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|");
  auto chords = std::make_unique<KChordPicLine>(3, KChordPicLine::kStandardTuning,
                                                "16,0,0,0,700,0,0,0,0,3,2,1,34,Arial", 100, 90);
  chords->GetObjList()->AddTail(new KChordPic(0, "Am", "x02210           000", 1));
  chords->GetObjList()->AddTail(new KChordPic(6, "D7", "xx0212           000", 1));
  lines.push_back(std::move(chords));
  if (GetParam().emptyStaffBelow) lines.push_back(std::make_unique<KStaffLine>(0, 0, 0));
  if (GetParam().musicAfter) {
    std::vector<std::unique_ptr<KLineObj>> more = ReadScore("X:1\nM:4/4\nL:1/8\nK:C\ncdef gabc|");
    for (auto& line : more) lines.push_back(std::move(line));
  }
  const std::string written = WriteScoreText(lines);
  std::string names;
  for (const auto& line : ReadScore(written)) {
    for (POSITION node = line->GetAttachments()->GetHeadPosition(); node != nullptr;) {
      const auto* a = dynamic_cast<const KExtendedObj*>(line->GetAttachments()->GetNext(node));
      if (a != nullptr && a->GetText().View().substr(0, 2) == "@@")
        names += std::string(a->GetText().View()) + " ";
    }
  }
  EXPECT_EQ(names, "@@Am @@D7 ") << written;
  if (!stavlin_test::HaveTool("abcm2ps")) GTEST_SKIP() << "abcm2ps is not installed";
  const std::string postscript = Engraved(written);
  for (const char* name : {"(Am)", "(D7)"}) EXPECT_NE(postscript.find(name), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Diagrams, AbcDiagramsOverNoNotes,
    ::testing::Values(DiagramsCase{"after the tune's last staff line", false, false},
                      DiagramsCase{"over an empty staff line at the tune's end", true, false},
                      DiagramsCase{"over an empty staff line between two of music", true, true}),
    [](const ::testing::TestParamInfo<DiagramsCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_names_alone_test
}  // namespace
