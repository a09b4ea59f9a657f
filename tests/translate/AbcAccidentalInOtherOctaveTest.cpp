// An accidental holds to the end of its bar for its own octave only on the
// staff: "^Dd" is a d sharp and then a d natural. abc2midi carries it to the
// letter in every octave, so the writer writes the accidental each such note
// sounds ("^D=d"): abc2midi must play the written line as the staff sounds
// it, and the line read back must write the same text again.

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
namespace abc_accidental_in_other_octave_test {

namespace {

using stavlin_test::ReadAbcStaves;

using abc_staff_notes::Abc2midiNotes;
using abc_staff_notes::StaffNotes;

struct OctaveCase {
  const char* name;
  const char* key;    // the tune's key
  const char* music;  // one staff line, read under L:1/8
  const char* written;
};

void PrintTo(const OctaveCase& c, std::ostream* os) { *os << c.name; }

class AbcAccidentalInOtherOctave : public AbcReaderTest, public ::testing::WithParamInterface<OctaveCase> {
 protected:
  void SetUp() override { g_abcUnitLength = 240; }
  void TearDown() override { g_abcUnitLength = 240; }

  std::string Header() const { return std::string("X:1\nM:4/4\nL:1/8\nK:") + GetParam().key + "\n"; }
};

TEST_P(AbcAccidentalInOtherOctave, WritesTheAccidentalEachNoteSoundsAndReadsBackToTheSameText) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(Header() + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  const std::optional<CString> music = staves[0]->WriteAbc();
  ASSERT_TRUE(music.has_value());
  const std::string written(music->View());
  // (The header lines the writer puts first are not what is asked here.)
  EXPECT_EQ(written.substr(written.find_last_of('\n', written.size() - 3) + 1),
            std::string(GetParam().written) + "\r\n");
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> again = ReadAbcStaves(Header() + written);
  ASSERT_EQ(again.size(), 1u);
  const std::optional<CString> rewritten = again[0]->WriteAbc();
  ASSERT_TRUE(rewritten.has_value());
  EXPECT_EQ(std::string(rewritten->View()), written);
}

TEST_P(AbcAccidentalInOtherOctave, PlaysInAbc2midiAsTheStaffSoundsIt) {
  if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed())
    GTEST_SKIP() << "abc2midi or midicsv is not installed";
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(Header() + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  const std::optional<CString> music = staves[0]->WriteAbc();
  ASSERT_TRUE(music.has_value());
  const std::string tune = Header() + std::string(music->View()) + "\n";
  const std::vector<midicsv::PlayedNote> staff = StaffNotes(*staves[0]);
  const std::vector<midicsv::PlayedNote> played = Abc2midiNotes(tune);
  ASSERT_FALSE(played.empty()) << tune;
  EXPECT_TRUE(midicsv::SameNotes(played, staff, 0)) << tune << "abc2midi:\n"
                                                    << midicsv::Show(played) << "staff:\n"
                                                    << midicsv::Show(staff);
}

INSTANTIATE_TEST_SUITE_P(
    Octaves, AbcAccidentalInOtherOctave,
    ::testing::Values(
        OctaveCase{"a sharp below a plain note an octave up", "C", "^Dd", "^D=d"},
        OctaveCase{"a flat above a plain note an octave down", "C", "_aa,", "_a=A"},
        OctaveCase{"a natural of another octave before the row's own sharp", "C", "^D=dD", "^D=d^D"},
        OctaveCase{"the key's sharp after a natural of another octave", "D", "=Ff", "=F^f"},
        OctaveCase{"a chord of two octaves of a letter", "C", "[^Dd]2", "[^D2=d2]"},
        OctaveCase{"the accidental ends at the bar line", "C", "^Dd|dD", "^D=d|dD"},
        OctaveCase{"a plain note of the same octave keeps the accidental", "C", "^DD", "^DD"}),
    [](const ::testing::TestParamInfo<OctaveCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_accidental_in_other_octave_test
}  // namespace
