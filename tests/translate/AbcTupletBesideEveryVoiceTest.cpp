// A tuplet of one voice whose first column also lies under a bracket of the
// same ratio over every voice there ("Dg & (4D & zDg": the bracket over the
// first column scales both voices' D, the longer one the second voice's
// notes): the upper voice writes the one-column bracket's sign, the lower
// voice a sign of its own tuplet counting from that first column. One that
// runs on past the bar line is parted there, as a tuplet of the upper voice
// alone is: left open at the "&", its sign would count the lower voice's
// notes. Read back, the staff plays the same notes and writes the same text
// again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"
#include "translate/AbcReaderState.h"

namespace {
namespace abc_tuplet_beside_every_voice_test {

namespace {

struct TupletBesideEveryVoiceCase {
  const char* name;
  const char* abc;  // the music, read under L:1/8 and K:C
};

void PrintTo(const TupletBesideEveryVoiceCase& c, std::ostream* out) { *out << c.name; }

class TupletOfOneVoiceFromABracketOfEveryVoice
    : public AbcWriterTest,
      public ::testing::WithParamInterface<TupletBesideEveryVoiceCase> {};

TEST_P(TupletOfOneVoiceFromABracketOfEveryVoice, ReadsBackAsTheSameNotesAndText) {
  ExpectWrittenReadsBack(GetParam().abc);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TupletOfOneVoiceFromABracketOfEveryVoice,
    ::testing::Values(TupletBesideEveryVoiceCase{"eighths of a quadruplet", "Dg&(4D&zDg"},
                      TupletBesideEveryVoiceCase{"quarters of a quadruplet", "D2g2&(4D2&z2D2g2"},
                      TupletBesideEveryVoiceCase{"a quadruplet with a longer note", "Dg&(4D&zD2g"},
                      TupletBesideEveryVoiceCase{"a quadruplet of four notes", "Dga&(4D&zDga"},
                      TupletBesideEveryVoiceCase{"a quadruplet running on past the bar line", "Dg&(4D&z|Dg"},
                      TupletBesideEveryVoiceCase{"a quadruplet of the upper voice beside a third voice",
                                                 "D(4D&c&D|A"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_tuplet_beside_every_voice_test
}  // namespace
