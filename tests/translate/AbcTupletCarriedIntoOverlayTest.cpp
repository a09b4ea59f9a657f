// A tuplet the first voice leaves open at the "&" counts the overlay's notes
// next, then the first voice's after the bar line ("(4ab & c|C": a, b, c and
// C are the quadruplet). Where the overlay's notes are fewer than the first
// voice's before the bar line, they are its part under a bracket of their
// own, and they sound scaled as the first voice's do, also where the line
// ends before the tuplet has counted all its notes (the times are
// abc2midi's). Written, such a line reads back as the same notes and text.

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
namespace abc_tuplet_carried_into_overlay_test {

struct CarriedTupletCase {
  const char* name;
  const char* abc;     // the music, a line read under L:1/8 and K:C
  const char* played;  // PlayedOnStaff of the line read, each note's length
};

void PrintTo(const CarriedTupletCase& c, std::ostream* out) { *out << c.name; }

class TupletCarriedIntoTheOverlay : public AbcReaderTest,
                                    public ::testing::WithParamInterface<CarriedTupletCase> {};

TEST_P(TupletCarriedIntoTheOverlay, ScalesTheOverlaysNotesAsWellAsTheFirstVoices) {
  const std::vector<std::unique_ptr<KStaffLine>> staves =
      stavlin_test::ReadAbcStaves(std::string("L:1/8\nK:C\n") + GetParam().abc);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(stavlin_test::PlayedOnStaff(*staves[0], true), GetParam().played) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TupletCarriedIntoTheOverlay,
    ::testing::Values(
        CarriedTupletCase{"two eighths of the first voice beside one of the overlay", "(4ab & c|C|",
                          "0:52/180+61/180 180:63/180 360:40/180+| 540:| end 540 ties 0"},
        CarriedTupletCase{"a quarter of the overlay beside two eighths", "(4aD & c2|C|",
                          "0:52/360+61/180 180:42/180 360:40/180+| 540:| end 540 ties 0"},
        CarriedTupletCase{"a quarter of the overlay beside a rest of the first voice", "(4::5azD & c2|C|",
                          "0:52/360+61/180 360:42/180 540:40/180+| 720:| end 720 ties 0"},
        CarriedTupletCase{"a sextuplet over three eighths, a quarter and two eighths after the bar",
                          "(6::6abc & C2|de|",
                          "0:40/160+61/80 80:63/80 160:52/80 240:54/80+| 320:56/80 400:| end 400 ties 0"},
        CarriedTupletCase{"a quadruplet still counting at the end of the line", "(4::4ab & c",
                          "0:52/180+61/180 180:63/180 end 360 ties 0"},
        CarriedTupletCase{"a sextuplet of eight notes still counting at the end of the line", "(6::8abc & de",
                          "0:54/80+61/80 80:56/80+63/80 160:52/80 end 240 ties 0"},
        CarriedTupletCase{"a quintuplet in the time of four still counting at the end of the line", "(5:4:6ab & cd",
                          "0:52/192+61/192 192:54/192+63/192 end 384 ties 0"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

struct WrittenCase {
  const char* name;
  const char* abc;  // the music, a line read under L:1/8 and K:C
};

void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.name; }

class TupletCarriedIntoTheOverlayWritten : public AbcWriterTest,
                                           public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(TupletCarriedIntoTheOverlayWritten, ReadsBackAsTheSameNotesAndText) {
  ExpectWrittenReadsBack(std::string(GetParam().abc) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TupletCarriedIntoTheOverlayWritten,
    ::testing::Values(WrittenCase{"an overlay eighth beside two eighths, a voice after the bar",
                                  "(8de&C|C&C"},
                      WrittenCase{"an overlay quarter and eighth beside two eighths", "(8de&C2D|f&C2"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace abc_tuplet_carried_into_overlay_test
}  // namespace
