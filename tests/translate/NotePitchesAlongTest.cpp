// The read-back checks hear a staff's notes at the pitches the staff gives
// them: the walk that keeps each bar's accidentals row by row along the
// columns agrees with the staff's own search back from the line's end, note
// for note.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"

namespace {
namespace note_pitches_along_test {

namespace {

using stavlin_test::NotePitchesAlong;
using stavlin_test::ReadAbcStaves;

// One parameterised case: its name labels the test run, and its ABC text is read into one or more
// staves.
struct PitchCase {
  const char* name;
  std::string abc;
};

// Lets googletest print a failing case by its name rather than dumping the bytes of its ABC
// string.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class NotePitches : public AbcReaderTest, public ::testing::WithParamInterface<PitchCase> {};

// For each staff, a NotePitchesAlong walk and a KLineTime are built from the same staff. The walk
// is then asked, column by column, for the pitch of every note row of every chord. Each answer
// must match the one that GetPitchAtRow finds for that row and column.
TEST_P(NotePitches, AreThoseTheStaffGivesItsNotes) {
  const std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(GetParam().abc);
  ASSERT_FALSE(staves.empty());
  int notes = 0;
  for (const std::unique_ptr<KStaffLine>& staff : staves) {
    NotePitchesAlong along(*staff);
    const KLineTime time(*staff);
    for (const KColumnTime& column : time.Columns()) {
      // Columns that hold no chord have no notes to compare, so they are skipped.
      if (column.chord == nullptr) continue;
      for (int i = 0; i < column.chord->GetNoteCount(); ++i) {
        const int row = column.chord->GetNote(i).position;
        EXPECT_EQ(along.At(row, column.pos), staff->GetPitchAtRow(row, column.pos))
            << "row " << row << " of column " << column.pos;
        ++notes;
      }
    }
  }
  // Without this check, a case whose ABC yielded no chords would pass without comparing anything.
  EXPECT_GT(notes, 0);
}

// Plain concatenation; a count of zero or less gives an empty string. The cases below use it to
// build long lines of 40 repeats.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const PitchCase kPitchCases[] = {
    {"a sign holds to the bar's end and no further", "L:1/8\nK:C\n^A B A c | A _B B =B B | B A\n"},
    {"the key's signs where none is written", "L:1/8\nK:D\nF c f ^G | =F F =c c | G g\n"},
    {"double signs and a natural after them", "L:1/8\nK:Bb\n^^C C __D D =D D B =B | B\n"},
    {"a chord's signs stand for the notes after it", "L:1/8\nK:C\n[^CE_G] C E G [=C^E] C E | C\n"},
    {"a line of many bars", "L:1/8\nK:G\n" + Repeated("^A B _c d =f F c2 | ", 40) + "\n"},
    {"a line without bars", "L:1/8\nK:F\n" + Repeated("^A B _c d =B b ", 40) + "\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NotePitches, ::testing::ValuesIn(kPitchCases),
                         [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace note_pitches_along_test
}  // namespace
