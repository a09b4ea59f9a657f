// A bar of two voices where the first voice ends before the bar line: the
// writer fills it up with rests to the bar line. A player runs each voice on
// by its own notes and rests, so without them the voice's next bar would
// start early (abc2midi plays `d & da|A` with the A at 240 ticks, where the
// staff has it at 480). Where the voice ends at the bar line already, or
// the other voice is the one that ends early, nothing is added.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "support/AbcStaffReadBack.h"

namespace {
namespace abc_short_voice_filled_test {

struct ShortVoiceCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* played;   // what the staff read plays (PlayedOnStaff, each note's own length)
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const ShortVoiceCase& shortCase, std::ostream* out) { *out << shortCase.name; }

class FirstVoiceEndingBeforeTheBarLine : public AbcWriterTest, public ::testing::WithParamInterface<ShortVoiceCase> {};

TEST_P(FirstVoiceEndingBeforeTheBarLine, IsFilledWithRestsToTheBarLineAndWrittenBackTheSame) {
  const ShortVoiceCase& shortCase = GetParam();
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      stavlin_test::ReadAbcStaves(std::string("L:1/8\nK:C\n") + shortCase.abc);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(stavlin_test::PlayedOnStaff(*staves[0], true), shortCase.played);
  EXPECT_EQ(ExpectWrittenReadsBack(shortCase.abc), std::string(shortCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, FirstVoiceEndingBeforeTheBarLine,
    ::testing::Values(
        // The A of the next bar comes after the second voice's two eighths.
        ShortVoiceCase{"OneEighthShortOfTheBar", "d & da|A", "0:54/240+54/240 240:61/240 480:49/240+| end 720 ties 0", "dz & da|A"},
        // A chord beside a rest and a half note: four eighths of rest.
        ShortVoiceCase{"ChordBesideLongerNotes", "[B,DF] & zd4|B", "0:39/240+42/240+45/240 240:54/960 1200:51/240+| end 1440 ties 0",
                       "[B,DF]z4 & zd4|B"},
        // Rests that each start with a column of the other voice (the
        // dotted eighth's end, its rest, its quarter).
        ShortVoiceCase{"RestsStartWithTheOtherVoicesColumns", "c & e3/2zd2|c",
                       "0:52/240+56/360 600:54/480 1080:52/240+| end 1320 ties 0", "cz/2zz2 & e3/2zd2|c"},
        // The first voice lasts as long as the bar: nothing to fill.
        ShortVoiceCase{"FirstVoiceAsLongAsTheBar", "c2d2 & e4|c", "0:52/480+56/960 480:54/480 960:52/240+| end 1200 ties 0", "c2d2 & e4|c"},
        // The second voice is the shorter one: it is left as written.
        ShortVoiceCase{"SecondVoiceShorter", "c4 & e2|c", "0:52/960+56/480 960:52/240+| end 1200 ties 0", "c4 & e2|c"}),
    [](const ::testing::TestParamInfo<ShortVoiceCase>& info) { return std::string(info.param.name); });

}  // namespace abc_short_voice_filled_test
}  // namespace
