// The ABC writer's tuplet signs over a voice overlay: a first voice's sign
// left open at the "&" is counted on over the overlay's notes by a reader.
// Where the bar's one overlay holds plain notes (no rest, none a whole note
// or longer) that no sign of its own puts under the tuplet, the sign ends at
// the "&" and opens again at the first note after the bar line, before that
// note's accidental; where the overlay holds a rest or a long note the sign
// is widened over it as before. An overlay's own sign that goes on past the
// bar line is parted there where the first voice strikes its last note or
// rest of the bar after the sign's first note, in the first voice's time
// (its own tuplets scaling its notes): a reader closes the overlay's part
// at the bar line there. A sign that stands where an earlier sign still
// counts the notes is left out, as a reader skips it, but for one that
// opens an overlay. A first voice's sign over an overlay that opens with a
// sign of the same ratio is parted at the bar line, the overlay's notes
// left to that sign.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "lines/KStaffLineAbcParts.h"
#include "support/CaseName.h"

namespace {
namespace staff_abc_tuplet_signs_over_overlays_test {

struct SignsCase {
  const char* name;
  const char* music;    // as the voices write it, each sign counting its own voice's notes
  const char* written;  // after the signs are fitted to the overlays
};

void PrintTo(const SignsCase& c, std::ostream* out) { *out << c.name; }

class TupletSignsOverOverlays : public ::testing::TestWithParam<SignsCase> {};

TEST_P(TupletSignsOverOverlays, CountTheNotesTheStaffScales) {
  std::string music = GetParam().music;
  abc_writer::WidenTupletsOverOverlays(music);
  EXPECT_EQ(music, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TupletSignsOverOverlays,
    ::testing::Values(
        SignsCase{"an overlay eighth is parted from the sign", "(4::3ab & c|C|", "(4::2ab & c|(4::1C|"},
        SignsCase{"an overlay quarter and eighth are parted from the sign", "(4::3ab & c2d|C|",
                  "(4::2ab & c2d|(4::1C|"},
        SignsCase{"the sign after the bar stands before a sharp", "(4::3ab & c|^C|", "(4::2ab & c|(4::1^C|"},
        SignsCase{"the sign after two overlays stands before a flat", "(4::3ab & c & d|_C|",
                  "(4::2ab & c & d|(4::1_C|"},
        SignsCase{"an overlay rest is counted", "(4::3ab & z|C|", "(4::4ab & z|C|"},
        SignsCase{"an overlay whole note is counted", "(4::3ab & c8|C|", "(4::4ab & c8|C|"},
        SignsCase{"an overlay after an earlier sign of the bar is counted", "(3::1a(4::3ab & c|C|",
                  "(3::1a(4::4ab & c|C|"},
        SignsCase{"an overlay's sign is parted where the first voice strikes after its first note",
                  "Bz8z15/2z8d15 & (3::5d16-d16z8e|B|", "Bz8z15/2z8d15 & (3::4d16-d16z8e|(3::1B|"},
        SignsCase{"an overlay's sign is parted where the first voice's triplet ends after its first note",
                  "(3::3c2c2c2d2 & z3(3::3ee|c|", "(3::3c2c2c2d2 & z3(3::2ee|(3::1c|"},
        SignsCase{"an overlay's sign goes on where the first voice strikes last with its first note",
                  "c8 & (3::3e4e4|c|", "c8 & (3::3e4e4|c|"},
        SignsCase{"an overlay's sign goes on where the first voice's triplet strikes last before it",
                  "(3::3c2c2c2d & z5(3::3ee|c|", "(3::3c2c2c2d & z5(3::3ee|c|"},
        SignsCase{"a sign after the bar line where the earlier sign still counts is left out",
                  "(4::2D|(4::1z & (4::1g|", "(4::2D|z & (4::1g|"},
        SignsCase{"a sign among a voice's notes the earlier sign still counts is left out",
                  "(6::4abc(3:1:1zd|", "(6::4abczd|"},
        SignsCase{"a sign past an overlay that opens with a sign of its ratio is parted at the bar line",
                  "(4::4[eg]D & (4::1c2|DE|", "(4::2[eg]D & (4::1c2|(4::2DE|"},
        SignsCase{"a sign past an overlay that opens with a sign of another ratio is widened",
                  "(4::4[eg]D & (3::1c2|DE|", "(4::5[eg]D & (3::1c2|DE|"},
        SignsCase{"a sign that opens an overlay the earlier sign still counts is kept",
                  "c4 & (3::2C & (3::1C2|c|", "c4 & (3::3C & (3::1C2|c|"},
        SignsCase{"the same sign again just after one that opens an overlay is left out",
                  "D & (4::1D2|c3 & (4::1(4::1c3|(4::1d8|", "D & (4::1D2|c3 & (4::1c3|(4::1d8|"},
        SignsCase{"the same sign again after an overlay's ending mark is left out",
                  "D8|[2e2z6 & (4::1(4::1g2a2b2|", "D8|[2e2z6 & (4::1g2a2b2|"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace staff_abc_tuplet_signs_over_overlays_test
}  // namespace
