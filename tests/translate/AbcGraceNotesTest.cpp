// Grace notes read from ABC sound as ABC players sound them: each a quarter
// of its written length, taken from the start of the note it leads to, and
// squeezed into half of that note when written too long to leave it any time.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"

namespace {
namespace abc_grace_notes_test {

namespace {

struct GraceCase {
  const char* name;
  const char* abc;
  // Each grace "g<ticks>", each note "<start>+<ticks it sounds>", as the
  // line's time places them.
  const char* heard;
};

void PrintTo(const GraceCase& c, std::ostream* out) { *out << c.name; }

std::string Heard(KStaffLine& line) {
  std::string out;
  const KLineTime time(line);
  for (const KColumnTime& column : time.Columns()) {
    if (column.kind == KColumnTime::Kind::kGrace) {
      out += "g" + std::to_string(column.graceLength) + " ";
    } else if (column.kind == KColumnTime::Kind::kNotes) {
      out += std::to_string(column.start + column.graceDelay) + "+" +
             std::to_string(column.Step() - column.graceDelay) + " ";
    }
  }
  if (!out.empty()) out.pop_back();
  return out;
}

class AbcGraceNotes : public AbcReaderTest, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(AbcGraceNotes, SoundAQuarterOfTheirWrittenLengthBeforeTheirNote) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = stavlin_test::ReadAbcStaves(GetParam().abc);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(Heard(*staves[0]), GetParam().heard) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Values, AbcGraceNotes,
    ::testing::Values(
        GraceCase{"an eighth grace at L:1/8 is a 32nd", "L:1/8\nK:C\n{g}A2", "g60 60+420"},
        GraceCase{"a half-unit grace is a 64th", "L:1/8\nK:C\n{g/}A2", "g30 30+450"},
        GraceCase{"a quarter grace at L:1/4 is a sixteenth", "L:1/4\nK:C\n{g}A", "g120 120+360"},
        GraceCase{"a group takes its written time while the note keeps some", "L:1/8\nK:C\n{gag}A B",
                  "g60 g60 g60 180+60 240+240"},
        GraceCase{"a group as long as its note shares half of it", "L:1/8\nK:C\n{gg}A/ B",
                  "g30 g30 60+60 120+240"},
        GraceCase{"graces of mixed values keep their proportion", "L:1/8\nK:C\n{g2a}A4", "g120 g60 180+780"},
        // The shortening a broken rhythm asks is the note's, not its grace's.
        GraceCase{"a broken rhythm passes over the graces to its note", "L:1/8\nK:C\nc<{e}G",
                  "0+120 g60 180+300"},
        // ABC players sound no rest among grace notes, and it takes no time.
        GraceCase{"a rest among graces is left out", "L:1/8\nK:C\n{z}A2 {zg}B2 {[zg]}c2",
                  "0+480 g60 540+420 g60 1020+420"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

// Grace notes of a voice after the second one of a bar sound when the notes
// before them in their voice end (as abc2midi plays them), not where the
// line's time ends the shorter notes of the voice they join: each grace as
// "g@<start>", each note column as "<start>", as the line's time places them.
struct LaterVoiceGraceCase {
  const char* name;
  const char* music;
  const char* heard;
};

void PrintTo(const LaterVoiceGraceCase& c, std::ostream* out) { *out << c.name; }

std::string Starts(KStaffLine& line) {
  std::string out;
  const KLineTime time(line);
  for (const KColumnTime& column : time.Columns()) {
    if (column.kind == KColumnTime::Kind::kGrace) out += "g@" + std::to_string(column.start) + " ";
    if (column.kind == KColumnTime::Kind::kNotes) out += std::to_string(column.start) + " ";
  }
  if (!out.empty()) out.pop_back();
  return out;
}

class AbcGracesOfALaterVoice : public AbcReaderTest, public ::testing::WithParamInterface<LaterVoiceGraceCase> {};

TEST_P(AbcGracesOfALaterVoice, SoundWhenTheNotesBeforeThemInTheirVoiceEnd) {
  ResetAbcReaderState();
  const std::string abc = std::string("L:1/8\nK:C\n") + GetParam().music;
  std::vector<std::unique_ptr<KStaffLine>> staves = stavlin_test::ReadAbcStaves(abc);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(Starts(*staves[0]), GetParam().heard) << GetParam().music;
}

INSTANTIATE_TEST_SUITE_P(
    Values, AbcGracesOfALaterVoice,
    ::testing::Values(
        LaterVoiceGraceCase{"after a third voice's dotted half note", "D&ef&d6{a}", "0 240 g@1440"},
        LaterVoiceGraceCase{"after a third voice's half note, left open at the line's end", "D&ef&d4{f", "0 240 g@960"},
        LaterVoiceGraceCase{"after a third voice's half note beside two notes of the first", "BD&b&c4{D}",
                            "0 240 g@960"},
        LaterVoiceGraceCase{"before a third voice's note after its dotted half note", "D&ef&d6{a}c",
                            "0 240 g@1440 1440"},
        LaterVoiceGraceCase{"after the second voice's dotted half note", "ef&d6{a}", "0 240 g@1440"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_grace_notes_test
}  // namespace
