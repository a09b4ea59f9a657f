// A tuplet of one voice that falls silent between two of its notes under
// its bracket and goes on past the bar line into a bar of two voices
// ("DD&DD&(4D|C2&D": the lower D's sound 180 ticks each, 240 apart, and the
// 4:3 tuplet goes on over the C2 after the bar line). No rest of the
// tuplet's time fills the 60 ticks of silence (z/4 would sound 45), so the
// voice writes a sign for each run of its notes, and one for its notes
// after the bar line. Read back, the staff plays the same notes, each as
// long, and writes the same text again.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"
#include "translate/AbcReaderState.h"

namespace {
namespace abc_tuplet_silent_into_bar_of_two_voices_test {

struct SilentTupletCase {
  const char* name;
  const char* abc;  // the music, a line read under L:1/8 and K:C
};

void PrintTo(const SilentTupletCase& c, std::ostream* out) { *out << c.name; }

class TupletSilentUnderItsBracketGoingOnIntoTwoVoices : public AbcWriterTest,
                                                        public ::testing::WithParamInterface<SilentTupletCase> {};

TEST_P(TupletSilentUnderItsBracketGoingOnIntoTwoVoices, ReadsBackAsTheSameNotesOfTheSameLengthsAndText) {
  ExpectWrittenReadsBack(GetParam().abc, true);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TupletSilentUnderItsBracketGoingOnIntoTwoVoices,
    ::testing::Values(
        SilentTupletCase{"a quadruplet going on over a quarter", "DD&DD&(4D|C2&D"},
        SilentTupletCase{"a quadruplet beside other notes going on over a quarter", "EF&DD&(4D|C2&D"},
        SilentTupletCase{"a quadruplet going on over a quarter and an eighth", "DD&DD&(4D|C2D&DD"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace abc_tuplet_silent_into_bar_of_two_voices_test
}  // namespace
