// File | Import | ABC File with chord names over a line too long for the
// staff: the wrap gives the line's last bars to the next system, and the
// chord diagrams made from the names then stand over the bars they were
// written over, on every system, whether or not the bars hold two voices.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TranslateFixture.h"
#include "lines/KChordPicLine.h"
#include "model/KChord.h"
#include "model/KChordPic.h"
#include "view/core/ViewLineGeometry.h"

namespace {
namespace abc_wrapped_chord_diagrams_test {

namespace {

struct WrapCase {
  const char* name;
  const char* abc;
};

// Six bars on the first line, more than a staff holds, each named; the
// wrap puts the last two before the second line's own two.
const WrapCase kCases[] = {
    {"OneVoice",
     "X:1\nT:Wrap\nM:4/4\nL:1/8\nK:D\n"
     "\"D\" d2 f2 a2 f2 | \"G\" g2 (3gfe d2 B2 | \"A\" {B}A2 c2 e2 a2 | \"D\" a4 f4 | "
     "\"E\" e2 (3efg a2 b2- | \"F\" b2 a2 f4 |\n"
     "\"Bm\" f2 d2 B2 d2 | \"G\" g8 |]\n"},
    {"TwoVoices",
     "X:1\nT:Wrap\nM:4/4\nL:1/8\nK:D\n"
     "\"D\" d2 f2 a2 f2 & D,8 | \"G\" g2 (3gfe d2 B2 & G,,8 | \"A\" {B}A2 c2 e2 a2- & A,,8 | \"D\" a4 f4 & D,8 | "
     "\"E\" e2 (3efg a2 b2- & E,8 | \"F\" b2 a2 f4 & F,8 |\n"
     "\"Bm\" f2 d2 B2 d2 | \"G\" g8 |]\n"},
};

class WrappedChordDiagrams : public viewtest::TranslateFixture, public ::testing::WithParamInterface<WrapCase> {
 protected:
  void SetUp() override {
    TranslateFixture::SetUp();
    AddText("");
    AddText("");
    Layout(1);
    file_ = std::filesystem::temp_directory_path() / ("stavlin-wrapped-chords-" + std::to_string(::getpid()) + ".abc");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    TranslateFixture::TearDown();
  }
  std::filesystem::path file_;
};

// The note column that opens each bar of a staff.
std::vector<int> BarStarts(const KListLine& staff) {
  std::vector<int> starts;
  bool open = true;
  for (POSITION node = staff.GetObjList()->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(staff.GetObjList()->GetNext(node));
    if (column == nullptr || column->IsSignatureColumn()) continue;
    if (column->IsBarColumn()) {
      open = true;
      continue;
    }
    if (open) starts.push_back(column->GetPos());
    open = false;
  }
  return starts;
}

TEST_P(WrappedChordDiagrams, StandOverTheBarsTheirNamesWereWrittenOverOnEverySystem) {
  std::ofstream(file_, std::ios::binary) << GetParam().abc;
  ImportAbc(file_);

  const int noteColumn = viewgeom::ColumnWidth(*view, 0);
  const int diagramColumn = KListLine::kChordColumnWidth[0];
  std::vector<std::string> names;
  const KChordPicLine* diagrams = nullptr;
  int systems = 0;
  for (POSITION pos = doc.GetFirstLinePosition(); pos != nullptr;) {
    KLineObj* line = doc.GetNextLine(pos);
    if (auto* chords = dynamic_cast<KChordPicLine*>(line)) {
      diagrams = chords;
      continue;
    }
    if (line->GetFamily() != KLineObj::kFamilyStaff || diagrams == nullptr) continue;
    ++systems;
    const std::vector<int> starts = BarStarts(*line->AsListLine());
    std::vector<int> xs;
    for (POSITION node = diagrams->GetObjList()->GetHeadPosition(); node != nullptr;) {
      const KChordPic* diagram = AsChordPic(diagrams->GetObjList()->GetNext(node));
      if (diagram == nullptr) continue;
      names.push_back(diagram->GetName().Str());
      xs.push_back(diagram->GetPos() * diagramColumn);
    }
    ASSERT_EQ(xs.size(), starts.size()) << "system " << systems;
    // Each diagram stands as far from the first as its bar's first note
    // stands from the first bar's, to within two note columns (a signature
    // column is wider than a note's; a bar here is five columns or more).
    for (size_t i = 1; i < xs.size(); ++i) {
      EXPECT_NEAR(xs[i] - xs[0], (starts[i] - starts[0]) * noteColumn, 2 * noteColumn)
          << "system " << systems << ", diagram " << names[names.size() - xs.size() + i];
    }
    diagrams = nullptr;
  }
  // The first line's last bars went to the start of the second.
  EXPECT_EQ(systems, 2);
  std::string order;
  for (const std::string& name : names) order += name + " ";
  EXPECT_EQ(order, "D G A D E F Bm G ");
}

INSTANTIATE_TEST_SUITE_P(AbcImport, WrappedChordDiagrams, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace abc_wrapped_chord_diagrams_test
}  // namespace
