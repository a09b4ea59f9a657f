// Whole notes and breves alone in their column, where the voices are level in
// a bar of two voices, under a tuplet of one voice that holds them ("(2e40[zg":
// the tied e of five whole notes is the duplet's first note, the g beside a
// rest the lower voice's). They sound as long as the tuplet makes them, and
// the other voice waits with them: the tied piece after a breve starts when
// the breve ends, not while it still sounds, and the line reads back from
// the text written for it as the same notes, each as long, and writes the
// same text again.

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
namespace abc_tuplet_over_wholes_alone_test {

struct WholesCase {
  const char* name;
  const char* abc;  // the music, a line read under L:1/8 and K:C
};

void PrintTo(const WholesCase& c, std::ostream* out) { *out << c.name; }

class TupletHoldingWholesAlone : public AbcWriterTest, public ::testing::WithParamInterface<WholesCase> {};

TEST_P(TupletHoldingWholesAlone, TiesNoNoteIntoOneStruckWhileItSounds) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      stavlin_test::ReadAbcStaves("L:1/8\nK:C\n" + std::string(GetParam().abc) + "\n");
  ASSERT_EQ(staves.size(), 1u);
  int overlapping = 0;
  stavlin_test::PlayedOnStaff(*staves[0], true, &overlapping);
  EXPECT_EQ(overlapping, 0);
}

TEST_P(TupletHoldingWholesAlone, ReadsBackAsTheSameNotesOfTheSameLengthsAndText) {
  ExpectWrittenReadsBack(GetParam().abc, true);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TupletHoldingWholesAlone,
    ::testing::Values(WholesCase{"a duplet over a tied breve and a chord with a rest", "(2e40[zg"},
                      WholesCase{"a triplet over eighths and tied breves", "(3ed444&gc"},
                      WholesCase{"a triplet over tied breves beside a note", "(3d2212&g"},
                      WholesCase{"a quadruplet over a chord and a tied breve", "(4Fg40&D&c5"},
                      WholesCase{"a sextuplet over tied breves of two lengths", "(6Dg60g61/&G"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace abc_tuplet_over_wholes_alone_test
}  // namespace
