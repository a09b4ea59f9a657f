// A chord whose notes lie beyond the staff's rows: each such note is moved
// by octaves onto the staff as a single note is, and one that lands on the
// row of another note of the chord goes on by octaves the same way to a row
// of its own, so that the chord keeps every note.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_chord_beyond_the_staff_test {

namespace {

struct BeyondCase {
  const char* name;
  const char* tune;
  const char* sounding;
};

void PrintTo(const BeyondCase& c, std::ostream* out) { *out << c.name; }

class AbcChordBeyondTheStaff : public AbcReaderTest, public ::testing::WithParamInterface<BeyondCase> {};

TEST_P(AbcChordBeyondTheStaff, KeepsEveryNoteOfTheChord) {
  ClearPending();
  EXPECT_EQ(SoundingNotes(ReadAbcText(GetParam().tune)), GetParam().sounding) << GetParam().tune;
}

INSTANTIATE_TEST_SUITE_P(
    Chords, AbcChordBeyondTheStaff,
    ::testing::Values(
        // The treble staff's rows reach down to E2: C2 comes up an octave
        // onto C3, which the chord holds, and on to C4.
        BeyondCase{"BelowTheTrebleStaffOntoANoteOfTheChord", "L:1/4\nK:C\n[C,,E,,G,,C,]|",
                   "[C4 C3 G2 E2]:480"},
        // The rows reach up to E7: C8 comes down onto C7, and on to C6.
        BeyondCase{"AboveTheTrebleStaffOntoANoteOfTheChord", "L:1/4\nK:C\n[c''''c''']|", "[C7 C6]:480"},
        // A moved note on a free row stays there.
        BeyondCase{"BelowTheTrebleStaffOntoAFreeRow", "L:1/4\nK:C\n[C,,G,]|", "[G3 C3]:480"},
        // A unison written twice is one note head.
        BeyondCase{"AUnisonWrittenTwice", "L:1/4\nK:C\n[CC]|", "C4:480"}),
    [](const ::testing::TestParamInfo<BeyondCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace abc_chord_beyond_the_staff_test
}  // namespace
