// A note column's entries, kept in the column record up to a few and in a
// block of their own past that: whatever their number, they keep their
// order through the stream, copies and moves, and compare by content.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "support/CaseName.h"
#include "view/edit/ClipStream.h"

namespace {
namespace clip_entries_test {

namespace {

struct EntriesCase {
  const char* name;
  int count;       // entries in the column
  int otherCount;  // entries of the record a copy or a move overwrites
};

void PrintTo(const EntriesCase& c, std::ostream* os) { *os << c.name; }

// Entries that differ from one another, as a note column's words could be.
std::vector<std::pair<int, int>> Words(int count) {
  std::vector<std::pair<int, int>> words;
  for (int i = 0; i < count; ++i) words.emplace_back(14 + 256 * (i % 9) + i, (i * 37) & 0xFFFF);
  return words;
}

ClipEntries Entries(int count) {
  ClipEntries entries;
  for (const auto& [first, second] : Words(count)) entries.emplace_back(first, second);
  return entries;
}

std::vector<std::pair<int, int>> AsVector(const ClipEntries& entries) {
  return std::vector<std::pair<int, int>>(entries.begin(), entries.end());
}

class ClipEntriesTest : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(ClipEntriesTest, KeepTheirOrderThroughCopiesAndMoves) {
  const EntriesCase& c = GetParam();
  const ClipEntries entries = Entries(c.count);
  ASSERT_EQ(entries.size(), static_cast<size_t>(c.count));
  EXPECT_EQ(AsVector(entries), Words(c.count));
  for (int i = 0; i < c.count; ++i) EXPECT_EQ(entries[static_cast<size_t>(i)], Words(c.count)[static_cast<size_t>(i)]);

  ClipEntries copied = Entries(c.otherCount);
  copied = entries;
  EXPECT_EQ(AsVector(copied), Words(c.count)) << "copied over " << c.otherCount;
  const ClipEntries constructed(entries);
  EXPECT_EQ(AsVector(constructed), Words(c.count));

  ClipEntries moved = Entries(c.otherCount);
  moved = ClipEntries(entries);
  EXPECT_EQ(AsVector(moved), Words(c.count)) << "moved over " << c.otherCount;
  ClipEntries source(entries);
  const ClipEntries taken(std::move(source));
  EXPECT_EQ(AsVector(taken), Words(c.count));

  // A record filled again after a move keeps only what it is given.
  moved = ClipEntries();
  moved.emplace_back(1, 2);
  EXPECT_EQ(AsVector(moved), (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST_P(ClipEntriesTest, CompareByContent) {
  const EntriesCase& c = GetParam();
  const ClipEntries entries = Entries(c.count);
  ClipEntries same;
  same.reserve(static_cast<size_t>(c.otherCount));
  for (const auto& [first, second] : Words(c.count)) same.emplace_back(first, second);
  EXPECT_TRUE(entries == same);
  EXPECT_FALSE(entries == Entries(c.count + 1)) << "one entry more";
  if (c.count > 0) {
    EXPECT_FALSE(entries == Entries(c.count - 1)) << "one entry less";
    ClipEntries changed;
    std::vector<std::pair<int, int>> words = Words(c.count);
    words.back().second += 1;
    for (const auto& [first, second] : words) changed.emplace_back(first, second);
    EXPECT_FALSE(entries == changed) << "the last entry differs";
  }
}

TEST_P(ClipEntriesTest, TravelThroughTheStreamInOrder) {
  const EntriesCase& c = GetParam();
  KClipData data;
  data.rightX = 32000;
  data.lastColumn = 32000;
  ClipLine staff;
  staff.family = ClipFamily::kStaff;
  staff.columns.push_back({2, 8, 0, 0, Entries(c.count)});
  staff.columns.push_back({3, 8, 0, 0, Entries(c.otherCount)});
  data.lines.push_back(staff);
  const std::optional<KClipData> read = ReadClipStream(WriteClipStream(data));
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->lines.size(), 1u);
  ASSERT_EQ(read->lines[0].columns.size(), 2u);
  EXPECT_EQ(AsVector(read->lines[0].columns[0].entries), Words(c.count));
  EXPECT_EQ(AsVector(read->lines[0].columns[1].entries), Words(c.otherCount));
  EXPECT_TRUE(*read == data);
}

const EntriesCase kCases[] = {
    {"no entry", 0, 3},
    {"one entry", 1, 0},
    {"two entries, as many as a record keeps in place", 2, 5},
    {"three entries, one past what a record keeps in place", 3, 1},
    {"five entries over five", 5, 5},
    {"twenty entries, the most a column has", 20, 2},
};

INSTANTIATE_TEST_SUITE_P(Counts, ClipEntriesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace clip_entries_test
}  // namespace
