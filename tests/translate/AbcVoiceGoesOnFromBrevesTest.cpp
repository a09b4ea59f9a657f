// A voice of tied breves (the lower notes of a chord of breves held on)
// beside the other voice's longer breve above them, which starts with one of
// its breves: the staff's time gives the longer breve the upper voice's time
// and the shorter breves the lower voice's. The first voice's notes after its
// breves go on from them, when they end, as abc2midi plays the text (not
// when the longer breve ends), and the staff written again is the same text.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "support/AbcStaffReadBack.h"

namespace {
namespace abc_voice_goes_on_from_breves_test {

struct BrevesCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* played;   // what the staff read plays (PlayedOnStaff, each note's own length)
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const BrevesCase& brevesCase, std::ostream* out) { *out << brevesCase.name; }

// The tables below: the staff read plays as the case says, is written as
// its text, and that text reads back the same and writes the same again.
class BrevesTable : public AbcWriterTest, public ::testing::WithParamInterface<BrevesCase> {
 protected:
  static void ExpectPlayedAndWritten(const BrevesCase& brevesCase) {
    ResetAbcReaderState();
    std::vector<std::unique_ptr<KStaffLine>> staves =
        stavlin_test::ReadAbcStaves(std::string("L:1/8\nK:C\n") + brevesCase.abc);
    ASSERT_EQ(staves.size(), 1u);
    EXPECT_EQ(stavlin_test::PlayedOnStaff(*staves[0], true), brevesCase.played);
    EXPECT_EQ(ExpectWrittenReadsBack(brevesCase.abc), std::string(brevesCase.written) + "\r\n");
  }
};

class VoiceAfterBrevesBesideLongerBreve : public BrevesTable {};

TEST_P(VoiceAfterBrevesBesideLongerBreve, GoesOnWhenItsBrevesEndAndIsWrittenBackTheSame) {
  ExpectPlayedAndWritten(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Breves, VoiceAfterBrevesBesideLongerBreve,
    ::testing::Values(
        // D after the third breve (11520), not when D28 ends (10560).
        BrevesCase{"NotesAfterTheBrevesEndLater", "[C16D16]-C16-C16DC7 & z15zD28",
                   "0:40/3840+42/3840 3840:40/3840+42/6720 7680:40/3840 11520:42/240 11760:40/1680 end 13440 ties 2",
                   "[C16D16]-C16-C16DC7 & z15zD28"},
        // g after the fourth breve (15360), not after the second voice's
        // rest that follows g28 (15840).
        BrevesCase{"NotesAfterTheBrevesBesideTheLongerBrevesRest", "[e16g16]-[e16g16]-e16-e16gde16 & z15z15z2g28z6",
                   "0:56/3840+59/3840 3840:56/3840+59/3840 7680:56/3840+59/6720 11520:56/3840 15360:59/240 "
                   "15600:54/240 15840:56/3840 end 19680 ties 3",
                   "[e16g16]-[e16g16]-e16-e16gde16 & z15z15z2g28z6"}),
    [](const ::testing::TestParamInfo<BrevesCase>& info) { return std::string(info.param.name); });

// A breve above a whole note alone in their column, then a rest: the staff's
// time gives the breve the upper voice and the whole note and rest the lower
// one, and the upper voice's notes after the breve start when it ends (as
// abc2midi plays "c16A4 & G,8z12": A at 3840). Written after the rest in the
// whole note's voice they would start when the rest ends.
class VoiceAfterBreveAboveAWholeAndARest : public BrevesTable {};

TEST_P(VoiceAfterBreveAboveAWholeAndARest, GoesOnWhenTheBreveEndsAndIsWrittenInTheBrevesVoice) {
  ExpectPlayedAndWritten(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Breves, VoiceAfterBreveAboveAWholeAndARest,
    ::testing::Values(
        BrevesCase{"OneNoteAfterTheBreve", "c16 A4 & G,8 z12", "0:35/1920+52/3840 3840:49/960 end 4800 ties 0",
                   "c16A4 & G,8z12"},
        BrevesCase{"OtherPitches", "e16 c4 & C8 z12", "0:40/1920+56/3840 3840:52/960 end 4800 ties 0",
                   "e16c4 & C8z12"},
        BrevesCase{"TwoNotesAfterTheBreve", "c16 A2B2 & G,8 z12",
                   "0:35/1920+52/3840 3840:49/480 4320:51/480 end 4800 ties 0", "c16A2B2 & G,8z12"}),
    [](const ::testing::TestParamInfo<BrevesCase>& info) { return std::string(info.param.name); });

// A voice of tied breves beside the other voice's tied note, both ties
// holding on into one column (a short note of the one voice, a breve or a
// shorter note of the other): each tie stays in its own voice, as abc2midi
// holds each pitch on ("B16-B24-B2 & c24E16-E": B sounds 10080 ticks, E
// 4080 from 5760), and the staff written again is the same text.
class TiesOfBothVoicesIntoOneColumn : public BrevesTable {};

TEST_P(TiesOfBothVoicesIntoOneColumn, HoldOnInTheirOwnVoicesAndAreWrittenBackTheSame) {
  ExpectPlayedAndWritten(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Breves, TiesOfBothVoicesIntoOneColumn,
    ::testing::Values(
        BrevesCase{"LowerNoteBelowTheBreves", "c24E17 & B42",
                   "0:51/3840+52/5760 3840:51/5760 5760:44/3840 9600:44/240+51/480 end 10080 ties 3",
                   "B16-B24-B2 & c24E16-E"},
        BrevesCase{"OtherPitches", "c24G17 & d42",
                   "0:52/5760+54/3840 3840:54/5760 5760:47/3840 9600:47/240+54/480 end 10080 ties 3",
                   "d16-d24-d2 & c24G16-G"},
        BrevesCase{"LongerNotesInBothVoices", "c24E41 & B66",
                   "0:51/3840+52/5760 3840:51/3840 5760:44/3840 7680:51/3840 9600:44/5760 11520:51/3840 "
                   "15360:44/240+51/480 end 15840 ties 6",
                   "B16-B16-B16-B16-B2 & c24E16-E24-E"}),
    [](const ::testing::TestParamInfo<BrevesCase>& info) { return std::string(info.param.name); });

// Whole notes of one voice beside the other voice's tied breves, then a
// short note with its stem down when the breves end: the lower voice goes on
// with it, as abc2midi plays "A8B8 & C16-C16B4" (B at 7680). Written after a
// rest in the upper voice, it would read back with that rest beside the
// breves, and be written again otherwise.
class NoteAfterTheLowerVoicesBreves : public BrevesTable {};

TEST_P(NoteAfterTheLowerVoicesBreves, GoesOnInTheLowerVoiceAndIsWrittenBackTheSame) {
  ExpectPlayedAndWritten(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Breves, NoteAfterTheLowerVoicesBreves,
    ::testing::Values(
        BrevesCase{"OfAPitchOfTheUpperVoice", "A8B8 & C32B4",
                   "0:40/3840+49/1920 1920:51/1920 3840:40/3840 7680:51/960 end 8640 ties 1", "A8B8 & C16-C16B4"},
        BrevesCase{"OfAPitchOfItsOwn", "A8B8 & C32D4",
                   "0:40/3840+49/1920 1920:51/1920 3840:40/3840 7680:42/960 end 8640 ties 1", "A8B8 & C16-C16D4"}),
    [](const ::testing::TestParamInfo<BrevesCase>& info) { return std::string(info.param.name); });

// A whole note that a stem-down note is tied on from in one voice, beside
// the other voice's short note, then whole notes or breves alone when the
// tied note ends: the voice of the tied note goes on with them, as abc2midi
// plays "B & BE8-EE12" (the second E at 2400). Written after rests in the
// other voice, they would read back with those rests beside the tied whole
// note, and be written again otherwise. So do rests alone before them
// ("B & BE8-EzE12": abc2midi plays the second E at 2640).
class WholesAfterTheLowerVoicesTiedNote : public BrevesTable {};

TEST_P(WholesAfterTheLowerVoicesTiedNote, GoOnInThatVoiceAndAreWrittenBackTheSame) {
  ExpectPlayedAndWritten(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Breves, WholesAfterTheLowerVoicesTiedNote,
    ::testing::Values(
        BrevesCase{"DottedWholeOfTheTiedPitch", "B&BE9E12",
                   "0:51/240+51/240 240:44/1920 2160:44/240 2400:44/2880 end 5280 ties 1", "B & BE8-EE12"},
        BrevesCase{"BreveOfTheTiedPitch", "B&BE9E16",
                   "0:51/240+51/240 240:44/1920 2160:44/240 2400:44/3840 end 6240 ties 1", "B & BE8-EE16"},
        BrevesCase{"WholeOfAnotherPitch", "B&BE9c8",
                   "0:51/240+51/240 240:44/1920 2160:44/240 2400:52/1920 end 4320 ties 1", "B & BE8-Ec8"},
        BrevesCase{"ChordOfDottedWholes", "B&BE9[Ec]12",
                   "0:51/240+51/240 240:44/1920 2160:44/240 2400:44/2880+52/2880 end 5280 ties 1",
                   "B & BE8-E[E12c12]"},
        BrevesCase{"AfterLongerNotesOfBothVoices", "B2&B2E9E12",
                   "0:51/480+51/480 480:44/1920 2400:44/240 2640:44/2880 end 5520 ties 1", "B2 & B2E8-EE12"},
        BrevesCase{"DottedWholeAfterARest", "B&BE9zE12",
                   "0:51/240+51/240 240:44/1920 2160:44/240 2640:44/2880 end 5520 ties 1", "B & BE8-EzE12"},
        BrevesCase{"BreveAfterALongerRest", "B&BE9z2E16",
                   "0:51/240+51/240 240:44/1920 2160:44/240 2880:44/3840 end 6720 ties 1", "B & BE8-Ez2E16"},
        BrevesCase{"WholeOfAnotherPitchAfterTwoRests", "B&BE9zzc8",
                   "0:51/240+51/240 240:44/1920 2160:44/240 2880:52/1920 end 4800 ties 1", "B & BE8-Ezzc8"},
        BrevesCase{"ChordOfDottedWholesAfterARest", "B&BE9z[Ec]12",
                   "0:51/240+51/240 240:44/1920 2160:44/240 2640:44/2880+52/2880 end 5520 ties 1",
                   "B & BE8-Ez[E12c12]"}),
    [](const ::testing::TestParamInfo<BrevesCase>& info) { return std::string(info.param.name); });

}  // namespace abc_voice_goes_on_from_breves_test
}  // namespace
