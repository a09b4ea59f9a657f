// The staves of an imported score share their bars: when the tracks of a
// file give a change of time signature at different ticks (a player that
// writes a track's meta events when that track reaches them), every staff
// still changes at the same bar line, and every note sounds at the tick the
// file plays it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "SmfBytes.h"
#include "support/CaseName.h"

namespace {
namespace track_signatures_test {

namespace {

using namespace smftest;

// A track from events at absolute ticks: (tick, item with its delta unset).
Track AtTicks(std::vector<std::pair<std::uint32_t, Item>> events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  Track track;
  std::uint32_t now = 0;
  for (auto& [tick, item] : events) {
    item.delta = tick - now;
    now = tick;
    track.push_back(item);
  }
  return track;
}

// Notes of one key every `step` ticks from 0 to before `end`, on a channel.
void AddNotes(std::vector<std::pair<std::uint32_t, Item>>& events, int channel, int key, std::uint32_t step,
              std::uint32_t end, std::string& expected) {
  for (std::uint32_t t = 0; t < end; t += step) {
    events.push_back({t, On(0, channel, key)});
    events.push_back({t + step, Off(0, channel, key)});
    expected += std::to_string(t) + ":" + std::to_string(key) + " ";
  }
}

struct SignatureCase {
  const char* name;
  // Where each of the two note tracks changes from 4/4 to 3/4.
  std::uint32_t firstChange;
  std::uint32_t secondChange;
};

void PrintTo(const SignatureCase& c, std::ostream* out) { *out << c.name; }

const SignatureCase kCases[] = {
    {"one track changes a bar before the other", 1920, 3840},
    {"one track changes inside a bar, the other on its bar line", 3000, 3840},
};

class TrackSignatures : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(TrackSignatures, EveryNoteSoundsWhereTheFilePlaysIt) {
  const SignatureCase& c = GetParam();
  // Two bars of 4/4 and 24 of 3/4 after them: several systems.
  constexpr std::uint32_t kEnd = 2 * 1920 + 24 * 1440;
  std::string expected;
  std::vector<std::pair<std::uint32_t, Item>> first = {{0, Name(0, "Flute")}};
  std::vector<std::pair<std::uint32_t, Item>> second = {{0, Name(0, "Violin")}};
  first.push_back({c.firstChange, Time(0, 3, 2)});
  second.push_back({c.secondChange, Time(0, 3, 2)});
  AddNotes(first, 0, 72, 480, kEnd, expected);
  AddNotes(second, 1, 67, 960, kEnd, expected);
  importtest::ImportFixture importer;
  const MidiFileImportResult result =
      importer.Import(Smf(1, 480, {{Time(0, 4, 2)}, AtTicks(first), AtTicks(second)}));
  ASSERT_NE(result.document, nullptr);
  ASSERT_EQ(importer.shownRows.size(), 2u);

  // The notes key by key (the higher part first), each key's in time order.
  std::vector<std::pair<long, int>> sorted;
  for (const importtest::SequencedNote& n : importtest::PlayDocument(*result.document))
    sorted.push_back({n.tick, n.key});
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::string played;
  for (const auto& [tick, key] : sorted) played += std::to_string(tick) + ":" + std::to_string(key) + " ";
  EXPECT_EQ(played, expected) << importtest::Dump(*result.document);
}

INSTANTIATE_TEST_SUITE_P(Import, TrackSignatures, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SignatureCase>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

}  // namespace

}  // namespace track_signatures_test
}  // namespace
