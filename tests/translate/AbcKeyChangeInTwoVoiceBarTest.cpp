// A key change of a staff inside a bar of two voices holds for both voices
// from where it stands, and on after the bar. ABC players read a key field
// after the "&" as that voice's alone, ending at the bar line, and read the
// voice after the "&" in the key the first voice ends in: abc2midi must play
// the written bar, and the bars after it, as the staff sounds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "AbcStaffAndAbc2midiNotes.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

namespace {
namespace abc_key_change_in_two_voice_bar_test {

namespace {

using stavlin_test::ReadAbcStaves;

using abc_staff_notes::Abc2midiNotes;
using abc_staff_notes::StaffNotes;

struct KeyCase {
  const char* name;
  const char* music;  // one staff line, read under K:C and L:1/8
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class AbcKeyChangeInTwoVoiceBar : public AbcReaderTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void SetUp() override { g_abcUnitLength = 240; }
  void TearDown() override { g_abcUnitLength = 240; }
};

TEST_P(AbcKeyChangeInTwoVoiceBar, PlaysInAbc2midiAsTheStaffSoundsIt) {
  if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed())
    GTEST_SKIP() << "abc2midi or midicsv is not installed";
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves(std::string("X:1\nM:4/4\nL:1/8\nK:C\n") + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  const std::optional<CString> music = staves[0]->WriteAbc();
  ASSERT_TRUE(music.has_value());
  const std::string written(music->View());
  ASSERT_NE(written.find('&'), std::string::npos) << written;
  const std::string tune = "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n" + written + "\n";
  const std::vector<midicsv::PlayedNote> staff = StaffNotes(*staves[0]);
  const std::vector<midicsv::PlayedNote> played = Abc2midiNotes(tune);
  ASSERT_FALSE(played.empty()) << tune;
  EXPECT_TRUE(midicsv::SameNotes(played, staff, 0)) << tune << "abc2midi:\n"
                                                    << midicsv::Show(played) << "staff:\n"
                                                    << midicsv::Show(staff);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AbcKeyChangeInTwoVoiceBar,
    ::testing::Values(
        KeyCase{"a key change before a lower note that starts with an upper one", "[zc][K:D]e B|c8|]"},
        KeyCase{"a key change where only the second voice moves on", "c4 [K:G] f4 & C2 F2 F4|f8|]"},
        KeyCase{"a key change after the last notes of both voices", "c4 [K:D] & C2 D2|f8|]"},
        KeyCase{"a key change in the second voice while the first holds a note", "c8 & C2 [K:D] F6|f8|]"},
        KeyCase{"a key change before a note of the second voice beside a rest of the first",
                "c2 [K:D] z2 z4 & C2 F2 A4|f8|]"},
        KeyCase{"two key changes beside rests of the first voice",
                "c2 [K:D] z2 [K:Bb] z4 & C2 F2 B4|f2 B6|]"},
        KeyCase{"a key change beside a third voice", "c2 [K:D] z6 & e8 & C2 F6|f8|]"},
        KeyCase{"a key change inside the bar", "F2 A2 c4 [K:D] c2 & G,4 D2|c8|]"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_key_change_in_two_voice_bar_test
}  // namespace
