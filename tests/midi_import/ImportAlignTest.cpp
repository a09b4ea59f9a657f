// Aligning the staves of an import: the columns that stand at one time and
// of one kind take one position on every staff, in time order, however the
// staves' columns came; a single staff spaced out leaves room after its
// longer notes and around its bar lines.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "midi/MidiImportAlign.h"
#include "model/KChord.h"
#include "support/CaseName.h"

namespace {
namespace import_align_test {

namespace {

using midiimport::AlignColumns;
using midiimport::BuiltColumn;
using midiimport::ColumnKind;
using midiimport::SpaceOut;

constexpr ColumnKind kBar = ColumnKind::kBar;
constexpr ColumnKind kGrace = ColumnKind::kGrace;
constexpr ColumnKind kMusic = ColumnKind::kMusic;

struct Column {
  int tick;
  ColumnKind kind;
  int length;
};

struct AlignCase {
  const char* name;
  std::vector<std::vector<Column>> staves;
  bool spacedOut;
  std::vector<std::vector<int>> positions;  // of each staff's columns, in the order given
};

void PrintTo(const AlignCase& c, std::ostream* out) { *out << c.name; }

class ImportAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(ImportAlign, ColumnsOfOneTimeAndKindShareAPositionInTimeOrder) {
  const AlignCase& c = GetParam();
  std::vector<std::unique_ptr<KChord>> chords;
  std::vector<std::vector<BuiltColumn>> staves;
  for (const std::vector<Column>& staff : c.staves) {
    std::vector<BuiltColumn>& built = staves.emplace_back();
    for (const Column& column : staff) {
      chords.push_back(std::make_unique<KChord>(0));
      built.push_back({column.tick, column.kind, column.length, chords.back().get()});
    }
  }
  std::vector<std::vector<BuiltColumn>*> lines;
  for (std::vector<BuiltColumn>& staff : staves) lines.push_back(&staff);
  SpaceOut spaceOut;
  spaceOut.on = c.spacedOut;
  ASSERT_TRUE(AlignColumns(lines, 2, spaceOut, nullptr));
  for (size_t s = 0; s < staves.size(); ++s) {
    std::vector<int> positions;
    for (const BuiltColumn& column : staves[s]) positions.push_back(column.column->GetPos());
    EXPECT_EQ(positions, c.positions[s]) << "staff " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Staves, ImportAlign,
    ::testing::Values(
        AlignCase{"two staves in time order",
                  {{{0, kMusic, 480}, {480, kMusic, 480}, {960, kBar, 0}, {960, kMusic, 960}},
                   {{0, kMusic, 960}, {960, kBar, 0}, {960, kMusic, 960}}},
                  false,
                  {{2, 3, 4, 5}, {2, 4, 5}}},
        AlignCase{"a staff whose columns come out of time order",
                  {{{0, kMusic, 480}, {480, kMusic, 480}, {960, kBar, 0}, {960, kMusic, 960}},
                   {{960, kBar, 0}, {0, kMusic, 960}, {960, kMusic, 960}}},
                  false,
                  {{2, 3, 4, 5}, {4, 2, 5}}},
        AlignCase{"columns of one time and kind on one staff keep their order",
                  {{{0, kGrace, 0}, {0, kGrace, 0}, {0, kMusic, 480}}, {{0, kGrace, 0}, {0, kMusic, 480}}},
                  false,
                  {{2, 3, 4}, {2, 4}}},
        AlignCase{
            "a later staff that starts earlier",
            {{{480, kMusic, 480}, {960, kBar, 0}}, {{0, kMusic, 480}, {240, kMusic, 240}, {960, kBar, 0}}},
            false,
            {{4, 5}, {2, 3, 5}}},
        // One after a quarter, two after a half, one before and one after a bar.
        AlignCase{"one staff spaced out",
                  {{{0, kMusic, 480}, {480, kMusic, 960}, {1440, kBar, 0}, {1440, kMusic, 120}}},
                  true,
                  {{2, 4, 8, 10}}}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace import_align_test
}  // namespace
