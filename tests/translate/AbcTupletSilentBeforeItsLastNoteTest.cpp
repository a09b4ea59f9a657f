// A tuplet of the upper voice that falls silent under its bracket while the
// lower voice's note goes on, its next note starting with a note of the
// lower voice ("(3def & c/b & bb": the lower b ends 40 ticks after the e, so
// the f starts with the lower voice's next b). Parted into a sign for each run
// of its notes, the run of the f alone would read back as a one-column
// bracket over the f and the lower b, scaling the b too. The upper voice
// writes the rests that fill the silence in its tuplet instead. Read back,
// the staff plays the same notes, each as long, and writes the same text
// again.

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
namespace abc_tuplet_silent_before_its_last_note_test {

struct SilentTupletCase {
  const char* name;
  const char* abc;  // the music, a line read under L:1/8 and K:C
};

void PrintTo(const SilentTupletCase& c, std::ostream* out) { *out << c.name; }

class UpperTupletSilentBesideTheLowerVoice : public AbcWriterTest,
                                             public ::testing::WithParamInterface<SilentTupletCase> {};

TEST_P(UpperTupletSilentBesideTheLowerVoice, ReadsBackAsTheSameNotesOfTheSameLengthsAndText) {
  ExpectWrittenReadsBack(GetParam().abc, true);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, UpperTupletSilentBesideTheLowerVoice,
    ::testing::Values(SilentTupletCase{"a triplet beside a sixteenth and an eighth", "(3def&c/b&bb"},
                      SilentTupletCase{"a triplet beside a quarter and eighths", "(3dee&zFF&E2D2"},
                      SilentTupletCase{"a triplet with a dotted quarter after it", "(3efcd3&B2E2&bbb"},
                      SilentTupletCase{"a triplet beside a rest, eighths and a half note",
                                       "(3def&zGBDc&f4e2"},
                      SilentTupletCase{"a triplet silent for longer than one rest", "(3def&c3/4b2&bb"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace abc_tuplet_silent_before_its_last_note_test
}  // namespace
