// A tuplet bracket in the line's time: the columns under it last their share
// of the span. Over two voices the bracket is the tuplet of the voice that
// has a note or a rest of its own in each of its columns, whatever its sign;
// a note of the other voice held through it (a whole note counts in both
// voices) keeps its length, and so does a rest alone under it where the other
// voice is behind (the rest is that voice's).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NoteLineTestSupport.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"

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
// half, 11 half stem down, 12 whole, 17 eighth rest.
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
                      TupletCase{"ARestOfTheLowerVoiceUnderAnUpperTriplet", "0=0@18+3@24 1=17@22 2=0@16 3=9@23",
                                 "-3", "0 120 160 360", "120 160", 840}),
    [](const ::testing::TestParamInfo<TupletCase>& info) { return std::string(info.param.name); });

}  // namespace
