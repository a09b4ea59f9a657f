// A tie whose voice's note ends before the next notes, a rest standing
// between them that no other notes start with, while a further overlay's
// note of the column sounds on into a note of its pitch: its tie sign
// would read back as an arc ending at that rest, which is a slur over the
// note alone. It is written as that slur, and reads back as it is written.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_tie_before_a_rest_beside_an_overlay_test {

struct TieCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const TieCase& tieCase, std::ostream* out) { *out << tieCase.name; }

class TieBeforeARestBesideAnOverlay : public AbcWriterTest, public ::testing::WithParamInterface<TieCase> {};

// The notes a staff plays, without the count of its ties: the slur holds
// nothing, as the tie did not.
std::string PlayedNotes(KStaffLine& staff) {
  const std::string played = stavlin_test::PlayedOnStaff(staff);
  return played.substr(0, played.find(" ties "));
}

TEST_P(TieBeforeARestBesideAnOverlay, IsWrittenAsTheSlurItReadsBackAs) {
  const TieCase& tieCase = GetParam();
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = stavlin_test::ReadAbcStaves(std::string("L:1/8\nK:C\n") + tieCase.abc);
  ASSERT_EQ(staves.size(), 1u);
  const std::string music = Written(*staves[0]);
  EXPECT_EQ(music, std::string(tieCase.written) + "\r\n");
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = stavlin_test::ReadAbcStaves("L:1/8\r\nK:C\r\n" + music);
  ASSERT_EQ(back.size(), 1u) << music;
  EXPECT_EQ(PlayedNotes(*back[0]), PlayedNotes(*staves[0])) << music;
  EXPECT_EQ(Written(*back[0]), music);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, TieBeforeARestBesideAnOverlay,
    ::testing::Values(
        // The lower voice's sixteenth, beside an overlay's quarter of its
        // pitch.
        TieCase{"AfterASixteenthOfTheLowerVoice", "f-B&GB&B2&B<", "(f)B & B/2z/2B & G & B2"},
        // A chord of broken-rhythm notes, beside an overlay's longer note.
        TieCase{"AfterABrokenRhythmChord", "cB<<<B&GB&BD<<<-B2&Be<",
                "c([D/8B/8])z3/8B15/8 & [GB]e/2B15/4 & zB"}),
    [](const ::testing::TestParamInfo<TieCase>& info) { return std::string(info.param.name); });

}  // namespace abc_tie_before_a_rest_beside_an_overlay_test
}  // namespace
