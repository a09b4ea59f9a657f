// A line's indent is held to the largest indent the program gives new lines,
// wherever it comes from: a score file may hold any number there, and the
// indent dialog takes any number. An indent within that range reads back as
// it was stored, sign and all.

#include <climits>
#include <cstdlib>

#include "LineTestSupport.h"
#include "model/LineIndent.h"

namespace {
namespace line_indent_bound_test {

namespace {

class LineIndentBound : public LineTest {};

// A treble staff's base part with one extension word: the indent.
RecordBytes StaffWithIndent(int indent) {
  RecordBytes r;
  r.Byte(0).Int(0).Int(-1).Int(0).Int(100).String("").Int(indent);
  return r;
}

TEST_F(LineIndentBound, AStoredIndentReadsWithinTheLargestIndent) {
  struct Case {
    int stored;
    int read;
  };
  const Case cases[] = {
      {0, 0},         {120, 120},      {-12, -12},       {1000, 1000},     {-1000, -1000},
      {1001, 1000},   {-1001, -1000},  {0x50204C55, 1000}, {INT_MAX, 1000}, {INT_MIN, -1000},
  };
  for (const Case& c : cases) {
    KLineObj line;
    LoadFields(line, StaffWithIndent(c.stored));
    EXPECT_EQ(line.GetStoredIndent(), c.read) << c.stored;
    EXPECT_EQ(line.GetIndent(), std::abs(c.read)) << c.stored;
  }
}

TEST_F(LineIndentBound, AnIndentSetOnALineIsHeldToTheLargestIndentAndSoIsItsWidth) {
  // An empty staff is as wide as its clef area, its indent (as stored) and
  // the room after the music, and never narrower than nothing.
  struct Case {
    int set;
    int stored;
    int width;
  };
  const Case cases[] = {
      {700, 700, 754}, {-700, -700, 0}, {5000, 1000, 1054}, {INT_MAX, 1000, 1054}, {INT_MIN, -1000, 0},
  };
  for (const Case& c : cases) {
    KLineObj text(kText, 0, -1, 0, 0);
    text.SetIndent(c.set);
    EXPECT_EQ(text.GetStoredIndent(), c.stored) << c.set;
    KListLine staff(0, kTreble, 0, -1, 0);
    staff.SetIndent(c.set);
    EXPECT_EQ(staff.GetStoredIndent(), c.stored) << c.set;
    EXPECT_EQ(staff.GetWidth(0, 0, nullptr, 0), c.width) << c.set;
  }
}

}  // namespace

}  // namespace line_indent_bound_test
}  // namespace
