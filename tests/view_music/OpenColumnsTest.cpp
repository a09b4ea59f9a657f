// Columns opened at several places of a line at once (the blanks of an evenly
// spaced system) move the line's objects and attachments exactly as opening
// them one at a time, from the last place back to the first, does: on staves
// in order and out of order, on chord-diagram lines (whose positions are not
// note columns) and on rhythm lines (whose positions are pixels).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lines/KChordPicLine.h"
#include "lines/KRhythmLine.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KChordPic.h"
#include "model/KExtendedObj.h"
#include "model/KRhythmObj.h"
#include "support/CaseName.h"
#include "view/music/ViewWrapColumns.h"

namespace {
namespace open_columns_test {

namespace {

constexpr int kQuarter = 8;

// A tie from a position, so that the attachments move too.
KExtendedObj* TieAt(int pos) { return new KExtendedObj(pos, 14, 0, 4, 5, 30, 0); }

std::unique_ptr<KListLine> Staff(const std::vector<int>& positions) {
  auto line = std::make_unique<KStaffLine>(0, 0, 0);
  for (const int pos : positions) line->GetObjList()->AddTail(new KChord(pos, 10, kQuarter, 0));
  for (const int pos : positions) line->AddAttachment(TieAt(pos));
  line->UpdateTimeSigCache();
  return line;
}

std::unique_ptr<KListLine> ChordLine(const std::vector<int>& positions) {
  auto line = std::make_unique<KChordPicLine>(0, "", "16,0,0,0,700,0,0,0,0,3,2,1,34,Arial", 100, 90);
  for (const int pos : positions) line->GetObjList()->AddTail(new KChordPic(pos, "A", "0222000          000", 1));
  return line;
}

std::unique_ptr<KListLine> RhythmLine(const std::vector<int>& positions) {
  auto line = std::make_unique<KRhythmLine>(0, "19,0,0,0,700,255,0,0,0,3,2,1,18,Times New Roman");
  for (const int pos : positions) line->GetObjList()->AddTail(new KRhythmObj(pos, 224));
  return line;
}

// Positions of the objects in list order, then of the attachments.
std::string Dump(KListLine& line) {
  std::string out;
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;)
    out += std::to_string(static_cast<const KPosObj*>(objects->GetNext(node))->GetPos()) + " ";
  out += "|";
  if (const CObList* attachments = line.GetAttachments()) {
    for (POSITION node = attachments->GetHeadPosition(); node != nullptr;)
      out += " " + std::to_string(static_cast<const KPosObj*>(attachments->GetNext(node))->GetPos());
  }
  return out;
}

struct OpenCase {
  const char* name;
  std::function<std::unique_ptr<KListLine>(const std::vector<int>&)> make;
  std::vector<int> positions;
  std::vector<ColumnOpening> openings;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenColumnsTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenColumnsTest, MovesEverythingAsOpeningOneColumnAtATimeDoes) {
  const OpenCase& c = GetParam();
  std::unique_ptr<KListLine> atOnce = c.make(c.positions);
  std::unique_ptr<KListLine> oneByOne = c.make(c.positions);
  OpenColumns(*atOnce, c.openings);
  for (auto opening = c.openings.rbegin(); opening != c.openings.rend(); ++opening)
    InsertColumns(*oneByOne, opening->at, opening->width, KColumnBlock());
  EXPECT_EQ(Dump(*atOnce), Dump(*oneByOne));
  EXPECT_NE(Dump(*atOnce), Dump(*c.make(c.positions))) << "the case opens nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OpenColumnsTest,
    ::testing::Values(
        OpenCase{"a staff opened before its first column and between the others",
                 Staff,
                 {0, 1, 2, 4, 5},
                 {{0, 2}, {1, 1}, {4, 3}, {5, 1}}},
        OpenCase{"a staff opened twice at one column and past its end", Staff, {0, 2, 3}, {{2, 1}, {2, 2}, {9, 4}}},
        OpenCase{"a staff out of order is put in order", Staff, {3, 1, 6, 0}, {{1, 1}, {4, 2}}},
        OpenCase{"openings given out of order", Staff, {0, 1, 2, 3}, {{3, 1}, {1, 2}}},
        OpenCase{"a chord-diagram line counts in note columns", ChordLine, {0, 2, 5, 9, 13}, {{1, 1}, {3, 2}, {5, 1}}},
        OpenCase{"a rhythm line counts in pixels", RhythmLine, {0, 20, 45, 63, 100}, {{1, 1}, {2, 2}, {5, 1}}},
        OpenCase{"a rhythm line with an item left of its start", RhythmLine, {-50, 10, 40}, {{0, 1}, {0, 2}, {2, 1}}}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace open_columns_test
}  // namespace
