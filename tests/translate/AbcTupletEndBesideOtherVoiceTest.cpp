// A tuplet of one voice whose last note starts together with a note of the
// other voice, while that voice moves on under the tuplet's long note
// ("(2D3/2G & cdz/4c/2": D and G are the duplet's, c and d keep their
// length). In one column with the other voice's note, the tuplet's bracket
// would end over notes of both voices, and the staff would scale the other
// voice's notes instead: the tuplet's last note keeps a column of its own.
// The times are abc2midi's.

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
namespace abc_tuplet_end_beside_other_voice_test {

struct TupletEndCase {
  const char* name;
  const char* abc;     // the music, a line read under L:1/8 and K:C
  const char* played;  // PlayedOnStaff of the line read, each note's length
};

void PrintTo(const TupletEndCase& c, std::ostream* out) { *out << c.name; }

class TupletEndingBesideTheOtherVoice : public AbcReaderTest,
                                        public ::testing::WithParamInterface<TupletEndCase> {};

TEST_P(TupletEndingBesideTheOtherVoice, ScalesOnlyTheTupletsOwnVoice) {
  ResetAbcReaderState();
  const std::vector<std::unique_ptr<KStaffLine>> staves =
      stavlin_test::ReadAbcStaves(std::string("L:1/8\nK:C\n") + GetParam().abc);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(stavlin_test::PlayedOnStaff(*staves[0], true), GetParam().played) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TupletEndingBesideTheOtherVoice,
    ::testing::Values(
        TupletEndCase{"a duplet of the first voice over eighths and a rest", "(2D3/2G & cdz/4c/2",
                      "0:42/540+52/240 240:54/240 540:47/360+52/120 end 900 ties 0"},
        TupletEndCase{"a duplet of a quarter over two eighths and a rest", "(2c2d & GAzB",
                      "0:47/240+52/720 240:49/240 720:51/240+54/360 end 1080 ties 0"},
        TupletEndCase{"a duplet beside a third voice", "(2D3/2G & cdz/4c/2 & D3/2",
                      "0:42/360+42/540+52/240 240:54/240 540:47/360+52/120 end 900 ties 0"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace abc_tuplet_end_beside_other_voice_test
}  // namespace
