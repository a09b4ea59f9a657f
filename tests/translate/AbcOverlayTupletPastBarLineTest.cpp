// A tuplet the overlay opens that goes on past the bar line into the first
// voice's notes after it. Where the first voice strikes its last note or
// rest of the bar after the tuplet's first note (here once its long notes
// are written out in pieces beside the overlay's), a reader closes the
// overlay's part at the bar line, and the writer gives the notes after it a
// sign of their own. That sign stands before the first notes after the bar
// line, past any bar lines of empty bars there. A tuplet of an earlier bar
// still counting the first voice's notes after the bar line writes no
// further sign there, which a reader would skip. One written in the first
// voice beside an overlay of its own sign of that ratio is parted at the bar
// line, as a reader reads it. Written, each line reads back as the same
// notes and text.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AbcReaderTestSupport.h"
#include "support/CaseName.h"

namespace {
namespace abc_overlay_tuplet_past_bar_line_test {

struct OverlayTupletCase {
  const char* name;
  const char* abc;  // the music, a line read under L:1/8 and K:C
};

void PrintTo(const OverlayTupletCase& c, std::ostream* out) { *out << c.name; }

class OverlayTupletPastTheBarLine : public AbcWriterTest, public ::testing::WithParamInterface<OverlayTupletCase> {};

TEST_P(OverlayTupletPastTheBarLine, ReadsBackAsTheSameNotesAndText) {
  ExpectWrittenReadsBack(std::string(GetParam().abc) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Bars, OverlayTupletPastTheBarLine,
    ::testing::Values(
        OverlayTupletCase{"a triplet of a long tied note beside the first voice's rests", "B&(3d47e|B"},
        OverlayTupletCase{"an octuplet of a long note held over the bar's rests", "(8g&e44|g&g8"},
        OverlayTupletCase{"a triplet going on after an empty bar", "B&(3da|[2|g|"},
        OverlayTupletCase{"a triplet going on after a double bar line and an empty bar", "B2&BF(3d|||zz"},
        OverlayTupletCase{"a triplet going on after a closing bar line", "B&(3d4|]|de"},
        OverlayTupletCase{"a quadruplet going on over a rest and two overlays", "(4D|z&g&z&"},
        OverlayTupletCase{"a quadruplet going on over a dotted quarter and two overlays", "(4D|c3&B&B&"},
        OverlayTupletCase{"a quadruplet of an overlay going on over a chord and a rest", "c&(4D|c2&D2|z"},
        OverlayTupletCase{"a quadruplet of the third voice going on past the bar line", "gD&c2&(4e&z|DE"},
        OverlayTupletCase{"a quintuplet of the third voice going on past the bar line", "gD&c2&(5e&z|Cad"},
        OverlayTupletCase{"a quadruplet beside a longer note going on past the bar line", "f4(4D&c2&D2|D"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace abc_overlay_tuplet_past_bar_line_test
}  // namespace
