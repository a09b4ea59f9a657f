// A voice of tied breves (the lower notes of a chord of breves held on)
// beside the other voice's longer breve above them, which starts with one of
// its breves: the staff's time gives the longer breve the upper voice's time
// and the shorter breves the lower voice's. The first voice's notes after its
// breves go on from them, when they end, as abc2midi plays the text (not
// when the longer breve ends), and the staff written again is the same text.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "support/AbcStaffReadBack.h"

namespace {
namespace abc_voice_goes_on_from_breves_test {

struct BrevesCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* played;   // what the staff read plays (PlayedOnStaff, each note's own length)
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const BrevesCase& brevesCase, std::ostream* out) { *out << brevesCase.name; }

class VoiceAfterBrevesBesideLongerBreve : public AbcWriterTest, public ::testing::WithParamInterface<BrevesCase> {};

TEST_P(VoiceAfterBrevesBesideLongerBreve, GoesOnWhenItsBrevesEndAndIsWrittenBackTheSame) {
  const BrevesCase& brevesCase = GetParam();
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      stavlin_test::ReadAbcStaves(std::string("L:1/8\nK:C\n") + brevesCase.abc);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(stavlin_test::PlayedOnStaff(*staves[0], true), brevesCase.played);
  EXPECT_EQ(ExpectWrittenReadsBack(brevesCase.abc), std::string(brevesCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Breves, VoiceAfterBrevesBesideLongerBreve,
    ::testing::Values(
        // D after the third breve (11520), not when D28 ends (10560).
        BrevesCase{"NotesAfterTheBrevesEndLater", "[C16D16]-C16-C16DC7 & z15zD28",
                   "0:40/3840+42/3840 3840:40/3840+42/6720 7680:40/3840 11520:42/240 11760:40/1680 end 13440 ties 2",
                   "[C16D16]-C16-C16DC7 & z15zD28"},
        // g after the fourth breve (15360), not after the second voice's
        // rest that follows g28 (15840).
        BrevesCase{"NotesAfterTheBrevesBesideTheLongerBrevesRest", "[e16g16]-[e16g16]-e16-e16gde16 & z15z15z2g28z6",
                   "0:56/3840+59/3840 3840:56/3840+59/3840 7680:56/3840+59/6720 11520:56/3840 15360:59/240 "
                   "15600:54/240 15840:56/3840 end 19680 ties 3",
                   "[e16g16]-[e16g16]-e16-e16gde16 & z15z15z2g28z6"}),
    [](const ::testing::TestParamInfo<BrevesCase>& info) { return std::string(info.param.name); });

}  // namespace abc_voice_goes_on_from_breves_test
}  // namespace
