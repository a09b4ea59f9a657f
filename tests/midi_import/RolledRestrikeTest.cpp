// A chord rolled faster than the import's grid, one key struck again inside
// the roll (as abc2midi strums a long chord, ten ticks a note): every strike
// reaches the score as a note of its own, by either method, each a little
// after the one before and near the tick it was struck, and the music after
// the roll keeps its time.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "SmfBytes.h"

namespace {
namespace rolled_restrike_test {

namespace {

using namespace smftest;

// The strikes of the roll, ten ticks apart from tick 1, all released at 286.
const std::vector<int> kRoll = {69, 71, 72, 60, 67, 60, 60, 62, 64, 65, 67,
                                69, 71, 72, 60, 62, 64, 65, 60, 62, 64, 65};
constexpr long kAfter = 480;  // the quarter note after the roll
constexpr int kAfterKey = 74;
// How far from its strike a note of the roll may be written: two steps of
// the grid (a 32nd note).
constexpr long kNear = 120;

TEST(RolledRestrike, EveryStrikeOfTheRollIsANoteNearItsTime) {
  Track track;
  std::map<int, std::vector<long>> struck;
  long now = 0;
  for (size_t i = 0; i < kRoll.size(); ++i) {
    const long tick = 1 + 10 * static_cast<long>(i);
    track.push_back(On(static_cast<std::uint32_t>(tick - now), 0, kRoll[i]));
    now = tick;
    struck[kRoll[i]].push_back(tick);
  }
  for (size_t i = 0; i < kRoll.size(); ++i) {
    track.push_back(Off(static_cast<std::uint32_t>(i == 0 ? 286 - now : 0), 0, kRoll[i]));
  }
  track.push_back(On(static_cast<std::uint32_t>(kAfter - 286), 0, kAfterKey));
  track.push_back(Off(480, 0, kAfterKey));
  struck[kAfterKey].push_back(kAfter);

  for (const int method : {1, 2}) {
    SCOPED_TRACE("method " + std::to_string(method));
    const int saved = g_midiImportMethod;
    g_midiImportMethod = method == 1 ? 1 : 0;
    importtest::ImportFixture importer;
    importer.settingsScript = [method](KDlgMidiImpSettings& dialog) {
      dialog.methodIndex = method == 1 ? 0 : 1;
      dialog.SelectRows({0});
      dialog.OnResolution(2);  // 1/32
      dialog.OnStaffType(KDlgMidiImpSettings::kTreble);
      return IDOK;
    };
    const MidiFileImportResult result = importer.Import(Smf(0, 480, {track}));
    g_midiImportMethod = saved;
    ASSERT_NE(result.document, nullptr);

    std::map<int, std::vector<long>> heard;
    for (const importtest::SequencedNote& n : importtest::PlayDocument(*result.document))
      heard[n.key].push_back(n.tick);
    std::string far;
    for (const auto& [key, ticks] : struck) {
      const std::vector<long>& got = heard[key];
      if (got.size() != ticks.size()) {
        far += "key " + std::to_string(key) + ": " + std::to_string(got.size()) + " notes for " +
               std::to_string(ticks.size()) + " strikes\n";
        continue;
      }
      for (size_t i = 0; i < ticks.size(); ++i) {
        if (got[i] < ticks[i] - kNear || got[i] > ticks[i] + kNear)
          far += "key " + std::to_string(key) + " struck at " + std::to_string(ticks[i]) + " sounds at " +
                 std::to_string(got[i]) + "\n";
      }
    }
    EXPECT_EQ(far, "") << importtest::Dump(*result.document);
  }
}

}  // namespace

}  // namespace rolled_restrike_test
}  // namespace
