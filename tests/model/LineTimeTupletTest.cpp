// A tuplet bracket in the line's time: the columns under it last their share
// of the span. Over two voices the bracket is the tuplet of the voice that
// has a note or a rest of its own in each of its columns, whatever its sign;
// a note of the other voice held through it (a whole note counts in both
// voices) keeps its length, and so does a rest alone under it where the other
// voice is behind (the rest is that voice's). Tuplets of both voices may
// overlap: each scales its own voice's columns, once.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "LineTimeTestSupport.h"
#include "NoteLineTestSupport.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"

namespace {
namespace line_time_tuplet_test {

namespace {

constexpr int kTreble = 0;
constexpr int kColumnPixels = 18;

struct TupletCase {
  const char* name;
  const char* notes;   // a 4/4 bar (see NoteLineTestSupport.h)
  const char* sign;    // the bracket's text, over columns 0..2
  const char* starts;  // when each column sounds
  const char* first;   // where each voice's time stands after the first column
  int end;             // when the bar's music has ended
};

void PrintTo(const TupletCase& c, std::ostream* out) { *out << c.name; }

class LineTimeTuplet : public ::testing::TestWithParam<TupletCase> {};

TEST_P(LineTimeTuplet, ShortensOnlyTheVoiceOfTheTuplet) {
  const TupletCase& c = GetParam();
  std::unique_ptr<EditLine> line = MakeNoteLine(kTreble, c.notes);
  line->SetTimeSignature(4, 480, 0);
  // As Ctrl+Shift+P makes it over three columns.
  auto* bracket = new KExtendedObj(0, 10, KExtendedObj::kNumberedBracket, 0, 0, 3 * kColumnPixels - 4, 0);
  bracket->SetText(CString(c.sign));
  line->AddAttachment(bracket);
  const KLineTime time(*line);
  std::string starts;
  for (const KColumnTime& column : time.Columns())
    starts += (starts.empty() ? "" : " ") + std::to_string(column.start);
  EXPECT_EQ(starts, c.starts) << c.notes;
  ASSERT_FALSE(time.Columns().empty());
  const KColumnTime& first = time.Columns().front();
  EXPECT_EQ(std::to_string(first.voiceEnd[0]) + " " + std::to_string(first.voiceEnd[1]), c.first) << c.notes;
  EXPECT_EQ(time.End(), c.end) << c.notes;
}

// Codes: 0 eighth, 1 eighth stem down, 3 sixteenth stem down, 8 quarter, 9 quarter stem down, 10
// half, 11 half stem down, 12 whole, 17 eighth rest, 26 bar line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTimeTuplet,
    ::testing::Values(TupletCase{"EighthsOfOneVoice", "0=0@18 1=0@17 2=0@16 3=8@15 4=10@14", "-3",
                                 "0 160 320 480 960", "160 160", 1920},
                      TupletCase{"ARestInOneVoice", "0=17@18 1=0@17 2=0@16 3=8@15 4=10@14", "-3",
                                 "0 160 320 480 960", "160 160", 1920},
                      TupletCase{"AWholeNoteUnderAnUpperTriplet", "0=0@21+12@23 1=0@19 2=0@16 3=8@13 4=10@12",
                                 "-3", "0 160 320 480 960", "1920 160", 1920},
                      TupletCase{"AWholeNoteOverALowerTripletUnderAnUpperSign",
                                 "0=1@13+12@11 1=1@15 2=1@17 3=9@25 4=11@26", "-3", "0 160 320 480 960",
                                 "160 1920", 1920},
                      TupletCase{"AHalfNoteOverALowerTripletThatARestOpens",
                                 "0=10@12+17@20 1=1@22 2=1@23 3=9@22 4=10@12+11@24", "-3",
                                 "0 160 320 480 960", "160 960", 1920},
                      TupletCase{"AHalfNoteUnderAnUpperTripletUnderALowerSign",
                                 "0=0@14+11@24 1=0@15 2=0@16 3=8@14 4=10@12+11@24", "+3", "0 160 320 480 960",
                                 "960 160", 1920},
                      TupletCase{"EighthsOfBothVoicesTogetherUnderALowerSign",
                                 "0=0@18+1@24 1=0@17+1@23 2=0@16+1@22 3=8@15+9@21", "+3", "0 160 320 480",
                                 "160 160", 960},
                      TupletCase{"EighthsOfBothVoicesTogetherUnderAnUpperSign",
                                 "0=0@18+1@24 1=0@17+1@23 2=0@16+1@22 3=8@15+9@21", "-3", "0 160 320 480",
                                 "160 160", 960},
                      TupletCase{"ARestOfTheLowerVoiceUnderAnUpperTriplet", "0=0@18+3@24 1=17@22 2=0@16 3=9@23",
                                 "-3", "0 120 160 360", "120 160", 840}),
    [](const ::testing::TestParamInfo<TupletCase>& info) { return std::string(info.param.name); });

// ---- Tuplets of both voices of a bar, each over its own voice ----

struct VoiceTupletsCase {
  const char* name;
  const char* notes;     // a 4/4 bar (see NoteLineTestSupport.h)
  const char* brackets;  // "first-last sign" per bracket: its columns and text
  const char* columns;   // "start:lower/upper" per column: when it sounds, and
                         // where each voice's time stands after it
};

void PrintTo(const VoiceTupletsCase& c, std::ostream* out) { *out << c.name; }

class LineTimeVoiceTuplets : public ::testing::TestWithParam<VoiceTupletsCase> {};

TEST_P(LineTimeVoiceTuplets, ScaleEachVoiceByItsOwnTupletOnce) {
  const VoiceTupletsCase& c = GetParam();
  std::unique_ptr<EditLine> line = MakeNoteLine(kTreble, c.notes);
  line->SetTimeSignature(4, 480, 0);
  std::istringstream brackets(c.brackets);
  int first = 0;
  char dash = 0;
  int last = 0;
  std::string sign;
  while (brackets >> first >> dash >> last >> sign) {
    auto* bracket =
        new KExtendedObj(first, 10, KExtendedObj::kNumberedBracket, 0, 0, (last - first + 1) * kColumnPixels - 4, 0);
    bracket->SetText(CString(sign.c_str()));
    line->AddAttachment(bracket);
  }
  EXPECT_EQ(VoiceClocksText(KLineTime(*line)), c.columns) << c.notes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTimeVoiceTuplets,
    ::testing::Values(
        // The lower triplet starts with the upper voice's rest; the upper one
        // starts while the lower still plays.
        VoiceTupletsCase{"TripletsOfBothVoicesThatOverlap", "0=17@22+1@17 1=1@16 2=0@24 3=1@15 4=0@23 5=0@22",
                         "0-3 +3 2-5 -3",
                         "0:160/240 160:320/240 240:320/400 320:480/400 400:480/560 560:480/720"},
        // Under the bracket the voices' first notes are equal, but the bar
        // is written in two voices and the other columns hold one voice each.
        VoiceTupletsCase{"ALowerTripletBesideEqualNotesOfTheUpperVoice",
                         "0=8@24+11@17 1=8@23 2=0@21+1@16 3=1@15 4=0@20 5=1@14 6=8@19", "2-5 +3",
                         "0:960/480 480:960/960 960:1120/1200 1120:1280/1200 1200:1280/1440 1280:1440/1440 "
                         "1440:1440/1920"},
        // An upper triplet and a lower duplet that cross: though the voices'
        // notes under them are equal, each voice keeps its own tuplet, and a
        // column of the lower voice alone under both takes the duplet.
        VoiceTupletsCase{"TupletsOfTwoRatiosOfTheTwoVoicesThatCross",
                         "0=0@21+1@17 1=0@20 2=1@15 3=0@19 4=0@13 5=1@15 6=1@15", "0-3 -3 2-5 +2",
                         "0:240/160 160:240/320 240:600/320 320:600/480 480:600/720 600:960/720 960:1200/720"},
        // Notes of both voices of one length in the bracket's first column,
        // of one voice alone in the others: the bracket is one voice's (its
        // sign says which), the other voice's notes keep their length, and
        // the bar is written in two voices once the lengths differ.
        VoiceTupletsCase{"AnUpperTripletFromAColumnOfEqualNotesOfBothVoices",
                         "0=0@21+1@16 1=0@19 2=1@16 3=0@19 4=1@16", "0-3 -3",
                         "0:240/160 160:240/320 240:480/320 320:480/480 480:720/480"},
        VoiceTupletsCase{"ALowerTripletFromAColumnOfEqualNotesOfBothVoices",
                         "0=0@21+1@16 1=1@16 2=0@19 3=1@16 4=0@19", "0-3 +3",
                         "0:160/240 160:320/240 240:320/480 320:480/480 480:480/720"},
        // Notes of both voices of one length in the bracket's first column,
        // rests alone in the others: those are the rests of the bracket's
        // voice (as "(3dzz & B" writes them), and the lower voice's note
        // keeps its length.
        VoiceTupletsCase{"AnUpperTripletOfANoteAndTwoRestsBesideALowerNote",
                         "0=0@16+1@18 1=17@18 2=17@18", "0-2 -3", "0:240/160 160:240/320 240:480/320"},
        // Brackets of both voices over a column of an upper note beside the
        // lower voice's rest: the rest is the lower voice's, and its triplet
        // scales it, so that the next column of both voices starts when the
        // two scaled eighths end (the upper voice's bracket counted first, as
        // the ABC reader adds them).
        VoiceTupletsCase{"TripletsOfBothVoicesOverAnUpperNoteBesideALowerRest", "0=0@21+17@24 1=0@20+1@25",
                         "0-0 +3 0-1 -3", "0:160/160 160:400/320"},
        // A bracket over a column of equal notes of both voices alone is one
        // voice's (its sign says which) where a bracket of the other sign
        // stands in the bar: the upper voice's note there keeps its length.
        VoiceTupletsCase{"ALowerTripletsLastNoteBesideAnUpperNoteBeforeAnUpperTriplet",
                         "0=0@16+1@18 1=1@20 2=0@16 3=0@15+1@17", "0-0 +3 2-3 -3",
                         "0:160/240 160:400/240 240:400/400 400:640/560"},
        // Triplets of both voices from one column, where the upper voice has
        // a note in every column of the lower triplet (which holds a quarter
        // through one of them): the signs say whose each is.
        VoiceTupletsCase{"TripletsOfBothVoicesWhereTheUpperVoiceHasNotesUnderBoth",
                         "0=0@16+1@20 1=0@15+9@18 2=0@14 3=0@16+1@19", "0-2 -3 0-3 +3",
                         "0:160/160 160:480/320 320:480/480 480:640/720"},
        // Tuplets of two ratios over one column, one over the upper voice's
        // rest, the other over the lower voice's note beside it: each voice
        // keeps its own tuplet's time, whichever bracket comes first.
        VoiceTupletsCase{"AnUpperTupletRestBesideALowerTripletOfAnotherRatio", "0=1@16+17@18 1=1@12 2=1@16",
                         "0-0 -3:1 0-2 +3", "0:160/80 160:320/80 320:480/80"},
        VoiceTupletsCase{"ALowerTripletBesideAnUpperTupletRestOfAnotherRatio", "0=1@16+17@18 1=1@12 2=1@16",
                         "0-2 +3 0-0 -3:1", "0:160/80 160:320/80 320:480/80"},
        // Tuplets of two ratios over notes of both voices in the same
        // columns ("(2bc & (3abc"): each voice's notes take their own
        // voice's tuplet, whichever bracket comes first (the times are
        // abc2midi's).
        VoiceTupletsCase{"AnUpperDupletOverALowerTripletFromOneColumn", "0=0@15+1@17 1=1@16 2=1@15 3=0@14",
                         "0-3 -2 0-2 +3", "0:160/360 160:320/360 320:480/360 360:480/720"},
        VoiceTupletsCase{"ALowerTripletUnderAnUpperDupletFromOneColumn", "0=0@15+1@17 1=1@16 2=1@15 3=0@14",
                         "0-2 +3 0-3 -2", "0:160/360 160:320/360 320:480/360 360:480/720"},
        // A rest alone of the upper voice under its own tuplet and under a
        // lower tuplet of another ratio whose columns stand around it ("B
        // (3:1:1z8 z & (2Be (3efg"): the rest is the upper voice's, behind
        // there, and its own tuplet scales it.
        // A whole note beside a rest where the voices are level, under a
        // lower duplet that goes on over the lower voice's eighth ("(2[A8z]a"):
        // the duplet holds the whole note, which is the lower voice's and
        // lasts a whole and a half; the rest is the upper voice's and keeps
        // its length, and the eighth follows the whole note.
        VoiceTupletsCase{"ALowerDupletOverAWholeNoteBesideARestWhereTheVoicesAreLevel", "0=12@19+14@18 1=1@15",
                         "0-1 -2", "0:2880/1920 2880:3240/1920"},
        VoiceTupletsCase{"AnUpperTupletRestUnderALowerDupletOfAnotherRatio",
                         "0=0@18+1@18 1=14@18 2=1@15 3=1@15 4=1@14+17@18 5=1@13", "0-2 +2 1-1 -3:1 3-5 +3",
                         "0:360/240 240:360/880 360:720/880 720:880/880 880:1040/1120 1040:1200/1120"},
        // The lower voice's triplet goes on over the bar line into a bar of
        // one voice (a bar column's voices stand at 0).
        VoiceTupletsCase{"ALowerTripletOverTheBarLineIntoABarOfOneVoice",
                         "0=10@18+9@27 1=1@24 2=1@23 3=26@1 4=0@22 5=10@21", "1-4 -3",
                         "0:480/960 480:640/960 640:800/960 960:0/0 960:1120/1120 1120:2080/2080"},
        // The same from a column of equal notes of both voices, then a lower
        // note alone ("d & (3da | A"): in the first bar the triplet is the
        // lower voice's, and the upper d keeps its length.
        VoiceTupletsCase{"ALowerTripletOverTheBarLineFromAColumnOfEqualNotesOfBothVoices",
                         "0=0@16+1@18 1=1@12 2=26@1 3=0@19", "0-3 -3", "0:160/240 160:320/240 320:0/0 320:480/480"},
        // A bracket of every voice of the same ratio over a column of the
        // lower voice's notes alone, under that voice's tuplet already
        // ("D & (4::2[Dc](4::1D|z" as the reader draws it): the column takes
        // the tuplet once, its step as long as the note sounds.
        VoiceTupletsCase{"ATupletOfEveryVoiceOverALowerNoteUnderTheLowerVoicesOwnTuplet",
                         "0=0@23+1@17+1@23 1=1@23 2=26@1 3=17@18", "0-3 +4 1-1 +4",
                         "0:180/240 180:360/240 360:0/0 360:540/540"}),
    [](const ::testing::TestParamInfo<VoiceTupletsCase>& info) { return std::string(info.param.name); });

// Timed from a column on (a bar alone), the line leaves out the columns
// before it and the tuplets over them; a tuplet from there on still scales
// its columns, and the time starts at that column.
TEST(LineTimeFrom, TimesTheColumnsFromThereOnAlone) {
  std::unique_ptr<EditLine> line =
      MakeNoteLine(kTreble, "0=0@18 1=0@17 2=0@16 3=26@1 4=0@18 5=0@17 6=0@16 7=8@15");
  line->SetTimeSignature(4, 480, 0);
  for (const int first : {0, 4}) {
    auto* bracket =
        new KExtendedObj(first, 10, KExtendedObj::kNumberedBracket, 0, 0, 3 * kColumnPixels - 4, 0);
    bracket->SetText(CString("-3"));
    line->AddAttachment(bracket);
  }
  KLineTimeOptions options;
  options.from = 4;
  const KLineTime time(*line, options);
  std::string columns;
  for (const KColumnTime& column : time.Columns())
    columns += (columns.empty() ? "" : " ") + std::to_string(column.pos) + "@" + std::to_string(column.start);
  EXPECT_EQ(columns, "4@0 5@160 6@320 7@480");
  EXPECT_EQ(time.End(), 960);
}

}  // namespace

}  // namespace line_time_tuplet_test
}  // namespace
