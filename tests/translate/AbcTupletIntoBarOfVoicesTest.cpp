// A tuplet of every voice from a bar of one voice that goes on past the bar
// line into a bar of several voices, where the upper voice falls silent
// between its notes under it ("(4a|fge & zd & d2": the e sounds a scaled
// eighth after the g ends). Left open over the bar line, its sign would count
// the rest that fills that silence, and scale it. It is written as one sign
// for its notes before the bar line and, after it, one in each voice that
// counts that voice's notes and rests. Read back, the staff plays the same
// notes and writes the same text again.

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
namespace abc_tuplet_into_bar_of_voices_test {

struct TupletIntoBarOfVoicesCase {
  const char* name;
  const char* abc;  // the music, a line read under L:1/8 and K:C
};

void PrintTo(const TupletIntoBarOfVoicesCase& c, std::ostream* out) { *out << c.name; }

class TupletGoingOnIntoABarOfVoices : public AbcWriterTest,
                                      public ::testing::WithParamInterface<TupletIntoBarOfVoicesCase> {};

TEST_P(TupletGoingOnIntoABarOfVoices, ReadsBackAsTheSameNotesAndText) {
  ExpectWrittenReadsBack(std::string(GetParam().abc) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TupletGoingOnIntoABarOfVoices,
    ::testing::Values(TupletIntoBarOfVoicesCase{"a triplet over three voices", "(3a|fe&zd&d2"},
                      TupletIntoBarOfVoicesCase{"a quadruplet of two notes before the bar line",
                                                "(4ab|fe&zd&d2"},
                      TupletIntoBarOfVoicesCase{"a quadruplet of three notes after the bar line",
                                                "(4a|fge&zd&d2"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace abc_tuplet_into_bar_of_voices_test
}  // namespace
