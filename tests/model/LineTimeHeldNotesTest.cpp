// Whole notes and breves of two lengths in one column, where the voices are
// level: the longer ones (all above the shorter, or all below) hold their
// voice, and the next rest alone is the other voice's while they sound. The bar is then written in two voices, and each
// voice goes on when its own notes end.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LineTimeTestSupport.h"
#include "NoteLineTestSupport.h"
#include "model/KLineTime.h"

namespace {
namespace line_time_held_notes_test {

namespace {

constexpr int kTreble = 0;

struct HeldCase {
  const char* name;
  const char* notes;    // a 4/4 bar (see NoteLineTestSupport.h)
  const char* columns;  // "start:lower/upper" per column: when it sounds, and
                        // where each voice's time stands after it
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

// The columns the line's time gives the case's 4/4 bar.
void ExpectVoiceClocks(const HeldCase& c) {
  std::unique_ptr<EditLine> line = MakeNoteLine(kTreble, c.notes);
  line->SetTimeSignature(4, 480, 0);
  EXPECT_EQ(VoiceClocksText(KLineTime(*line)), c.columns) << c.notes;
}

class LineTimeHeldNotes : public ::testing::TestWithParam<HeldCase> {};

TEST_P(LineTimeHeldNotes, LeaveTheNextRestToTheOtherVoice) { ExpectVoiceClocks(GetParam()); }

// Codes: 10 half, 11 half stem down, 12 whole, 10012 breve, 14 whole rest,
// 15 half rest, 0 eighth. Rows grow downwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTimeHeldNotes,
    ::testing::Values(
        // "c16 A4 & G,8 z4": the half of the upper voice waits for the breve.
        HeldCase{"ABreveAboveAWholeThenAHalfRest", "0=10012@17+12@27 1=15@22 2=10@19",
                 "0:1920/1920 1920:2880/3840 3840:2880/4800"},
        // "c8 z4 d & G,16 B,4": the breve is the lower voice's.
        HeldCase{"ABreveBelowAWholeThenAHalfRest", "0=12@17+10012@27 1=15@18 2=11@27",
                 "0:1920/1920 1920:3840/2880 3840:4800/2880"},
        // "E8 z4 d & E16 B,4": a unison of a whole note and a breve; the
        // breve is the lower voice's, as the longer notes of one stem are.
        HeldCase{"ABreveAndAWholeOnOneRowThenAHalfRest", "0=12@22+10012@22 1=15@18 2=11@27",
                 "0:1920/1920 1920:3840/2880 3840:4800/2880"},
        // "[c8E8] z4 d & [E16G,16] B,4": the same with a whole note above the
        // unison and a breve below it.
        HeldCase{"BrevesBelowAndOnTheRowOfWholesThenAHalfRest", "0=12@17+12@22+10012@22+10012@27 1=15@18 2=11@27",
                 "0:1920/1920 1920:3840/2880 3840:4800/2880"},
        // Longer notes above and below the shorter ones say no voice: the
        // bar stays one voice.
        HeldCase{"BrevesAboveAndBelowAWhole", "0=10012@14+12@20+10012@27 1=15@22 2=10@19",
                 "0:1920/1920 1920:2880/2880 2880:3840/3840"}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// Whole notes or breves alone, of one length, while the longer notes still
// sound, cannot be the holding voice's: they are the other voice's, and the
// next rest alone rests the holding voice once its notes end.
class LineTimeNotesBesideHeldNotes : public ::testing::TestWithParam<HeldCase> {};

TEST_P(LineTimeNotesBesideHeldNotes, GiveTheNextBreveAloneToTheOtherVoice) { ExpectVoiceClocks(GetParam()); }

// Codes as above; 37 a double dot (it lengthens the notes a row from it),
// 1 an eighth stem down.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTimeNotesBesideHeldNotes,
    ::testing::Values(
        // "D16D16D16 & C28z4C": C and D strike together again after the rest.
        HeldCase{"ADoubleDottedBreveBelowThenABreveRestAndEighth",
                 "0=10012@23+10012@24+37@25 1=10012@23 2=15@22 3=1@24+10012@23",
                 "0:3840/3840 3840:6720/7680 6720:7680/7680 7680:7920/11520"},
        // "c28z4c & B16B16B16": the same with the longer notes above.
        HeldCase{"ADoubleDottedBreveAboveThenABreveRestAndEighth",
                 "0=10012@17+37@16+10012@18 1=10012@18 2=15@22 3=0@17+10012@18",
                 "0:3840/3840 3840:7680/6720 6720:7680/7680 7680:11520/7920"},
        // "G16G16g & G,24z4": the rest after the second G is the dotted
        // breve's voice, and rests it once that ends; g comes when the
        // second G ends.
        HeldCase{"ADottedBreveBelowThenABreveRestAndEighthAlone",
                 "0=10012@20+10012@27+36@27 1=10012@20 2=15@22 3=0@13",
                 "0:3840/3840 3840:5760/7680 5760:6720/7680 7680:6720/7920"},
        // "G16G16g & g24z4" (the voices crossed): the same with the longer
        // note above, and g in the lower voice.
        HeldCase{"ADottedBreveAboveThenABreveRestAndEighthAlone",
                 "0=10012@20+10012@13+36@13 1=10012@20 2=15@22 3=1@13",
                 "0:3840/3840 3840:7680/5760 5760:7680/6720 7680:7920/6720"},
        // "d8C16C16 & C16z8": a breve on the held breve's row, followed by a
        // rest alone, is the other voice's all the same; the rest rests the
        // holding voice once its breve ends, and the last breve comes when
        // the second ends.
        HeldCase{"ABreveOnTheHeldBreveRowThenAWholeRestAndABreve",
                 "0=12@16+10012@24 1=10012@24 2=14@22 3=10012@24",
                 "0:1920/1920 1920:3840/5760 3840:5760/5760 5760:9600/9600"},
        // "d8C16C16 & [C16f16]z16": breves above and below the whole note,
        // in a bar that a breve beside a rest makes two voices, hold the
        // lower voice all the same; the second C comes when the first ends,
        // the rest after it is the held voice's, and the last C comes with
        // the rest beside it.
        HeldCase{"BrevesAboveAndBelowAWholeInABarOfTwoVoicesThenAWholeRestAndABreveBesideARest",
                 "0=12@16+10012@24+10012@14 1=10012@24 2=14@22 3=10012@24+14@22",
                 "0:1920/1920 1920:3840/5760 3840:5760/5760 5760:7680/9600"}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// Notes of the other voice alone (no rest) while the longer notes still
// sound, in a bar of two voices: the holding voice goes on when its longer
// notes end, and a breve alone after those notes is the other voice's, which
// is behind.
class LineTimeOtherVoiceBesideHeldNotes : public ::testing::TestWithParam<HeldCase> {};

TEST_P(LineTimeOtherVoiceBesideHeldNotes, LetTheHoldingVoiceGoOnWhenItsNotesEnd) {
  ExpectVoiceClocks(GetParam());
}

// Codes as above; 17 an eighth rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineTimeOtherVoiceBesideHeldNotes,
    ::testing::Values(
        // A rest beside an eighth makes the bar two voices; a unison of a
        // whole note and a breve, the breve the lower voice's; the eighth
        // and the last breve are the upper voice's.
        HeldCase{"ABreveOnTheRowOfAWholeThenAnEighthAboveAndABreve",
                 "0=0@15+17@22 1=12@14+10012@14 2=0@14 3=10012@14",
                 "0:240/240 240:2160/2160 2160:4080/2400 2400:4080/6240"},
        // The same with the breve above the whole note, held by the upper
        // voice, and the eighth and the last breve the lower voice's.
        HeldCase{"ABreveAboveAWholeThenAnEighthBelowAndABreve",
                 "0=1@15+17@22 1=10012@14+12@20 2=1@22 3=10012@20",
                 "0:240/240 240:2160/2160 2160:2400/4080 2400:6240/4080"}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// Notes of the holding voice alone (no rest) while the longer notes still
// sound: that voice goes on with them after its shorter notes, so the longer
// notes are the other voice's after all, which goes on when they end; a
// breve alone after them is the voice's that struck them, which is behind.
class LineTimeHoldingVoiceBesideHeldNotes : public ::testing::TestWithParam<HeldCase> {};

TEST_P(LineTimeHoldingVoiceBesideHeldNotes, GiveTheLongerNotesToTheOtherVoice) { ExpectVoiceClocks(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTimeHoldingVoiceBesideHeldNotes,
    ::testing::Values(
        // "cg28 & zg8g/2g28": a unison of a whole note and a breve, whose
        // breve would be the lower voice's; the eighth below is that voice's,
        // so the breve is the upper voice's, and the last breve the lower's.
        HeldCase{"ABreveOnTheRowOfAWholeThenAnEighthBelowAndABreve",
                 "0=0@15+17@22 1=12@14+10012@14 2=1@14 3=10012@14",
                 "0:240/240 240:2160/2160 2160:2400/4080 2400:6240/4080"},
        // The same with the breve above the whole note, which the upper
        // voice would hold, and the eighth above: the breve is the lower
        // voice's.
        HeldCase{"ABreveAboveAWholeThenAnEighthAboveAndABreve",
                 "0=1@15+17@22 1=10012@14+12@20 2=0@14 3=10012@14",
                 "0:240/240 240:2160/2160 2160:4080/2400 2400:4080/6240"}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace line_time_held_notes_test
}  // namespace
