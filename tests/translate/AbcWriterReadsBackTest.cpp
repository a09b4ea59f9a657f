// The ABC writer's text is always ABC the program's own reader takes back: a
// staff line written as ABC (under the key and clef fields the export writes
// before it) reads back as one staff line that plays the same notes at the
// same times, and that writes the same text again. The staves come from ABC
// tunes and from scores made at random.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "translate/AbcReader.h"
#include "translate/AbcReaderState.h"

namespace {
namespace abc_writer_reads_back_test {

namespace {

using stavlin_test::AbcMusicOnly;
using stavlin_test::PlayedOnStaff;
using stavlin_test::ReadAbcStaves;

std::string Written(KStaffLine& line) {
  const std::optional<CString> text = line.WriteAbc();
  return text ? std::string(text->View()) : std::string();
}

class AbcWriterReadsBack : public AbcReaderTest {
 protected:
  void SetUp() override { g_abcUnitLength = 240; }
  void TearDown() override { g_abcUnitLength = 240; }

  // Writes the staff as the export does (a unit length and a key field with
  // the staff's clef, then its music), reads that back and checks it.
  // eachNoteLength: the notes are heard each as long as it sounds, not as
  // its column's step (where read back, columns of the two voices that
  // start together are one column).
  void ExpectReadsBack(KStaffLine& staff, bool eachNoteLength = false) {
    g_abcUnitLength = 240;
    const std::string music = Written(staff);
    const std::string text = "L:1/8\r\nK:" + AbcKeyName(staff.GetKeySignatureAt(0)) +
                             AbcClefClause(staff.GetType()) + "\r\n" + music;
    ResetAbcReaderState();
    std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves(text);
    ASSERT_EQ(back.size(), 1u) << text;
    EXPECT_EQ(back[0]->GetType(), staff.GetType()) << text;
    EXPECT_EQ(PlayedOnStaff(*back[0], eachNoteLength), PlayedOnStaff(staff, eachNoteLength)) << text;
    g_abcUnitLength = 240;
    EXPECT_EQ(AbcMusicOnly(Written(*back[0])), AbcMusicOnly(music));
  }
};

// Upper-voice notes of two lengths that no further overlay can take (the
// rests of the bar leave no place for one to start) join the lower voice's
// chord, even where that voice held none of the column's notes until then:
// the staff is written without a fault and no note is lost.
TEST_F(AbcWriterReadsBack, UpperNotesOfTwoLengthsThatNoOverlayTakesAreAllWritten) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves("X:1\nL:1/8\nK:C\nC99&f&C999&f414\n");
  ASSERT_EQ(staves.size(), 1u);
  const std::string music = Written(*staves[0]);
  ASSERT_FALSE(music.empty());
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves("L:1/8\r\nK:C\r\n" + music);
  ASSERT_EQ(back.size(), 1u) << music;
  auto rows = [](const KStaffLine& staff) {
    std::multiset<int> sounded;
    stavlin_test::ForEachSoundedNote(staff, true, [&](const KColumnTime&, const KChord&, int, const NotePair& note) {
      sounded.insert(note.position);
    });
    return sounded;
  };
  EXPECT_EQ(rows(*back[0]), rows(*staves[0])) << music;
}

struct Tune {
  const char* name;
  const char* abc;
  bool eachNoteLength = false;
};

class AbcTunesReadBack : public AbcWriterReadsBack, public ::testing::WithParamInterface<Tune> {};

TEST_P(AbcTunesReadBack, EveryStaffOfTheTuneReadsBackAsItPlays) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(GetParam().abc);
  ASSERT_FALSE(staves.empty());
  for (std::size_t i = 0; i < staves.size(); ++i) {
    SCOPED_TRACE("staff " + std::to_string(i + 1));
    ASSERT_FALSE(PlayedOnStaff(*staves[i]).empty());
    ExpectReadsBack(*staves[i], GetParam().eachNoteLength);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, AbcTunesReadBack,
    ::testing::Values(
        Tune{"Rhythms", "X:1\nM:4/4\nL:1/8\nK:G\nG3 A B>c d<e|B3/2c/ d3/2e/ d4|(3def g2 d4|z2 z/ G/ A B4|]"},
        Tune{"TiesAndSlurs", "X:1\nM:4/4\nL:1/8\nK:F\nF2 A2 c4-|c2 (A2 F4)|(3FGA- A2 z4|]"},
        Tune{"ChordsAndAccidentals", "X:1\nM:3/4\nL:1/8\nK:Bb\n[B,DF]2 ^F2 =B2|[_E_G]4 __B2|[^c^^f]6|]"},
        Tune{"GraceNotesAndDecorations", "X:1\nM:6/8\nL:1/8\nK:D\n{ag}f3 ~e2d|{e}d .d .e uf vg a|]"},
        Tune{"GraceNotesOfOtherValues", "X:1\nM:4/4\nL:1/4\nK:C\n{g}A {g/}A {ga}A {g/a/}A|{B2}A4|]"},
        Tune{"RepeatsAndEndings", "X:1\nM:2/4\nL:1/16\nK:C\n|:C4 E4|1 G8:|2 c8||[|c2d2 e4|]"},
        Tune{"MeterAndKeyChanges", "X:1\nM:3/4\nL:1/8\nK:A\nA2 c2 e2|[M:2/4][L:1/8]a4|[K:Eb]e2 B2|]"},
        // A key field read while a continued line holds nothing yet is the
        // key the line starts in, not a change after its meter.
        Tune{"KeyFieldsBeforeTheFirstNoteOfAContinuedLine",
             "X:1\nL:1/8\nK:C\nE2|\n6\\\nM:4/4\nK:F\n6\\\nK:C\nC2|"},
        // A breve of the lower voice beside a whole note of the upper on its
        // row: the upper voice's notes after the whole note come while the
        // breve still sounds, and the lower voice goes on when it ends.
        Tune{"ABreveHeldPastTheOtherVoicesNotes", "X:1\nL:1/8\nK:C\nef49&df9"},
        Tune{"NotesBeyondTheBassStaff", "X:1\nM:2/4\nL:1/8\nK:C bass\nC a|c' C,,,,|]"},
        // The staff's highest row under an octave treble sounds above the
        // piano: its note is written on that row all the same.
        Tune{"NoteAboveThePianoUnderTheOctaveTreble", "X:1\nL:1/8\nK:C clef=treble+8\nE2 C''''2|]"},
        // A key field that starts the line, alone before the bar's first
        // "&", is no voice of its own: the voices after it are the bar's.
        Tune{"KeyChangeBeforeTheOverlaysOfABar", "X:1\nL:1/8\nK:C\n[K:D]&cC&B2&zd2"},
        // A text over the notes that reads as a kept chord name but names
        // no chord is written as the text it is.
        Tune{"TextOverANoteThatNamesNoChord", "X:1\nL:1/8\nK:C\n\"^@@-\"e2 \"^@@@\"f2|]"},
        Tune{"BassClefLowNotes", "X:1\nM:4/4\nL:1/8\nK:C bass\nC,,2 E,,2 G,,2 C,2|E,G, B,C E2 G2|]"},
        Tune{"AltoAndTenorClefs",
             "X:1\nM:4/4\nL:1/4\nK:C clef=alto\nC D E F|G A B c|]\nK:C clef=tenor\nA, B, C D|]"},
        Tune{"OctaveClefAndLongNotes", "X:1\nM:4/4\nL:1/8\nK:Em clef=treble-8\nE8|B,4 E4|e16|]"},
        Tune{"ChordNamesOverOneNote", "X:1\nM:3/4\nL:1/8\nK:G\n\"G\"\"Em\"\"C\"G2 B2 \"D7\"d2|]"},
        Tune{"ChordNamesOverANoteOfATwoVoiceBar", "X:1\nM:4/4\nL:1/8\nK:C\n\"G\"\"Em\"\"C\"d3/2G/2 & C2|]"},
        Tune{"BowingSignsOfBothVoicesOfAChord", "X:1\nM:4/4\nL:1/8\nK:C\nuf & vg z6|]"},
        // A slur from notes of both voices under a triplet to the lower
        // voice's later notes opens in the lower voice, where the reader
        // closes it on them, though its notes were written before the
        // slur's start was found.
        Tune{"SlurFromBothVoicesUnderATripletToLaterNotesOfTheLowerVoice", "(3efc&B22&Cc4(|", true},
        // A third voice's grace notes after its long note beside the last
        // notes of the voices before it sound when that note ends.
        Tune{"ThirdVoicesGraceNotesAfterItsLongNoteBesideShorterNotesOfTheOthers", "D&c&G4{g}"},
        // Tuplets of two ratios of both voices over the same columns.
        Tune{"UpperDupletOverALowerTriplet", "X:1\nM:4/4\nL:1/8\nK:C\n(2bc & (3abc z4|]"},
        // Brackets of both signs over the first column, two of the upper
        // voice's over the same notes: the later of those scales nothing
        // and is left out, though without it the upper voice's next tuplet
        // would be told as of both voices over notes of the upper voice
        // alone.
        Tune{"TwoTupletsOfTheUpperVoiceOverTheNotesOfOneOfTheLowerVoice", "(3de&AB(5ebbb&bb"},
        // A third voice's rest under a tuplet of its own, which brings its
        // next note in late, beside both voices' notes under tuplets.
        Tune{"ThirdVoicesTupletRestBesideTheOtherVoicesNotes", "(3dez&zz&FF&ED2"},
        // A tuplet the second voice opens goes on in the third over the bar
        // line: the third voice's bracket leaves the second voice's part,
        // under a bracket of its own, to it, so that no note is scaled twice.
        Tune{"SecondVoicesTripletGoingOnInTheThirdOverTheBarLine", "X:1\nM:4/4\nL:1/8\nK:C\na & c (3a & D | f|]",
             true},
        Tune{"SecondVoicesQuadrupletGoingOnInTheThirdIntoAnOpenBar", "c&D(4D&D|z&", true},
        Tune{"SecondVoicesTripletGoingOnInTheThirdsRestOverTheBarLine",
             "X:1\nM:4/4\nL:1/8\nK:C\na & c (3a & z | e|]", true},
        // A further overlay's note under the lower voice's tuplet beside the
        // upper voice's of another ratio takes the lower one's sign.
        Tune{"FurtherOverlaysNoteUnderALowerTupletBesideAnUpperOneOfAnotherRatio", "(3de&BAB2&[G/(5|e&"},
        // Rests that both voices take where they are level, under a tuplet
        // of the other voice, which scales them in both: the voice without
        // that tuplet rests as long as the one with it before its next rest
        // or note.
        Tune{"RestsOfBothVoicesUnderALowerTripletBeforeTheLowerVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nB & (3d Z Z e Z|]"},
        Tune{"RestsOfBothVoicesUnderAnUpperSextupletBeforeTheLowerVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\n(6Z Z Z Z & G G z z z b|]"},
        Tune{"StaccatoOnARestThatStartsWithTheOtherVoicesNote", "X:1\nM:4/4\nL:1/8\nK:C\nd & E2 e2 .z4|]"},
        // A rest alone that only the lower voice reaches (the upper voice has
        // ended) keeps the bowing sign over it.
        Tune{"BowingSignOnARestOnlyTheLowerVoiceReaches", "X:1\nM:4/4\nL:1/8\nK:C\nf & fG16-G16-G3vZ|]"},
        Tune{"StaccatoOnARestThatBothVoicesTakeBesideALongerChord",
             "X:1\nM:4/4\nL:1/8\nK:C\n.z[BB,CE'F'<dEagDF"},
        Tune{"StaccatoOfTheLowerVoicesNoteBesideTheUpperVoicesStaccatoNoteThatStartsWithIt",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3B2&BF.F&BF.F"},
        Tune{"GraceNotesOfTheLowerVoiceAfterTheUpperVoiceEnds", "X:1\nM:4/4\nL:1/8\nK:C\ne & B2{g}fz|]"},
        // (The graces take half of the note's time; a key change among
        // them takes none of it.)
        Tune{"GraceNotesOnBothSidesOfAKeyChangeThatShareTheirNotesTime",
             "X:1\nM:4/4\nL:1/8\nK:C\nea{D2}[K:D]{G2}c & G2|]"},
        // (The grace note is written before the key change, and spells the
        // sharp the new key gives it.)
        Tune{"GraceNoteAfterAKeyChangeThatEndsABarOfTwoVoices", "X:1\nM:4/4\nL:1/8\nK:C\nG & G [K:E]{g}|]",
             true},
        // (The lower voice, read in the key the bar ends in, spells its
        // note before the change with a natural, which would hold for the
        // grace note on its row after the change: that one writes its sharp.)
        Tune{"GraceNoteAfterAKeyChangeOnARowTheLowerVoiceSpelledNaturalBeforeIt",
             "X:1\nM:4/4\nL:1/8\nK:C\nG c2 [K:D] & C c2 E2{c}|]"},
        Tune{"TieIntoARestOfTheLowerVoiceIsASlurToItsNote", "X:1\nM:4/4\nL:1/8\nK:C\ne & z g- z a|]"},
        Tune{"SlurOverRestsOfBothVoicesEndsOnTheLastNote", "X:1\nM:4/4\nL:1/8\nK:C\n(x & a e x|]"},
        Tune{"TiePastTheOtherVoicesRestToANoteOfItsPitch", "X:1\nM:4/4\nL:1/8\nK:C\nC- z/ & e3/2 e|]"},
        Tune{"SlurFromARestAloneAtTheEndOfATwoVoiceBar", "X:1\nM:4/4\nL:1/8\nK:C\ne2 & A a g (z|]"},
        Tune{"UnisonOfTwoVoicesWithTwoAccidentalsOnItsRow",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2 =c & E2 ^c|_B & ^B|]"},
        Tune{"OnePitchAsABreveAndAWholeNoteOfOneColumn", "X:1\nM:4/4\nL:1/8\nK:C\nc4 d16 & c4 d8|]"},
        Tune{"OnePitchAsABreveAndAWholeNoteInTheLastBar", "X:1\nM:4/4\nL:1/8\nK:C\nd16 & d8|]"},
        Tune{"BrevesAboveAndBelowTheOtherVoicesWholeNoteThenABreveRest",
             "X:1\nM:4/4\nL:1/8\nK:C\nd8C16C16 & [C16f16]z16|]"},
        Tune{"GraceNotesBeforeAWholeNoteOfTheLowerVoice", "X:1\nM:4/4\nL:1/8\nK:C\nd2 {g}B8 & c|]"},
        Tune{"SlursThatCrossAtATieBetweenDifferentPitches", "X:1\nM:4/4\nL:1/8\nK:C\n(B- (G B|]"},
        Tune{"ThickThinBarInsideAGraceChord", "X:1\nM:4/4\nL:1/8\nK:C\n{[c[|]}d2|]"},
        Tune{"TieThatHoldsTheLowerVoiceWhileItsArcEndsAtAnotherPitch",
             "X:1\nM:4/4\nL:1/8\nK:C\nG- A z4 & G,6 G,2|]"},
        Tune{"SlurOfTheLowerVoiceOverTheUpperVoicesLastNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nd f8 e z & z4 (e2 z|]"},
        Tune{"BowingSignOfTheLowerVoiceBesideAColumnOfTheUpperVoiceThatStartsWithIt",
             "X:1\nM:4/4\nL:1/8\nK:C\nB & G8 ue2 E8|]", true},
        Tune{"SlurFromTheLowerVoiceToANoteTheUpperVoiceHasAlone", "X:1\nM:4/4\nL:1/8\nK:C\ne & z (c B16|]",
             true},
        Tune{"GraceNotesBeforeARestThatStartsWithTheOtherVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nd d f & c4 B{g}z|]", true},
        Tune{"GraceNotesBeforeTheLowerVoicesNoteThatStartsWithTheUpperVoices",
             "X:1\nM:4/4\nL:1/8\nK:C\nd d f4 e & c4 c B2 {g}f & z64|]", true},
        Tune{"RestBesideADottedNoteOfTheOtherVoice", "X:1\nM:4/4\nL:1/8\nK:C\nz z & c3/|]"},
        Tune{"RestsOfTheUpperVoiceBesideADottedRestOfTheLower", "X:1\nM:4/4\nL:1/8\nK:C\nz z z & A z6|]"},
        Tune{"RestAloneAfterABreveWhereTheOtherVoiceIsBehind", "X:1\nM:4/4\nL:1/8\nK:C\nz z g16 x & e|]",
             true},
        Tune{"TieWhoseColumnHoldsAnotherPitchThatEndsEarlier", "X:1\nM:4/4\nL:1/8\nK:C\nc6- A & A A8|]"},
        Tune{"RestAloneWhereNeitherVoiceSounds", "X:1\nM:4/4\nL:1/8\nK:C\neze z & e|]"},
        Tune{"RestAloneOfAThirdVoiceWhereTheUpperVoicesRestsWouldJoinADottedNote",
             "X:1\nM:4/4\nL:1/8\nK:C\ne & eA3e & z15z|]"},
        Tune{"BarLineInsideAnOpenChordOfAThirdVoice", "X:1\nM:3/4\nL:1/8\nK:G\nd2 B2 & z2 B2 & [c2|"},
        Tune{"ThirdVoiceAfterTwoVoicesWhoseColumnsDoNotFollowOneAnother",
             "X:1\nM:4/4\nL:1/8\nK:C\ngf4 & E2gf4 & z6f2|]"},
        Tune{"WholeNoteOfASecondVoiceBesideShorterNotesOfTheFirstAndThird",
             "X:1\nM:4/4\nL:1/8\nK:C\nA & D8 & Fc6E4|]"},
        Tune{"RestAloneWhileALongerNoteOfAJoinedVoiceSounds",
             "X:1\nM:4/4\nL:1/8\nK:C\nC & E8 z4 & B c3|]"},
        Tune{"LongerNoteOfAJoinedVoicePastItsBarsEndBeforeTheLastBarLine",
             "X:1\nM:4/4\nL:1/8\nK:C\nceg & CEG & z2D2|]"},
        Tune{"WholeNoteAloneWhileALongerNoteOfAJoinedVoiceSounds",
             "X:1\nM:4/4\nL:1/8\nK:C\nG & B F8 & c6 D|]"},
        Tune{"DottedLongerNoteAStepFromAShorterNoteOfAJoinedVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\nBD3 & F & c6c2F2B4|]"},
        Tune{"ThirdVoiceAsLongAsTheFirstBesideALongerNoteOfTheSecond",
             "X:1\nM:4/4\nL:1/8\nK:C\neD & B8E & c|]"},
        Tune{"ThirdVoiceAfterTheFirstWhileTheSecondStillSounds",
             "X:1\nM:4/4\nL:1/8\nK:C\nC & E8 & B F2 c3|]"},
        Tune{"LongerNoteOfAThirdVoiceAfterARestThatFillsTheUpperVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\nd2 B2 & G, B2 f & E2e e2|]"},
        // A dotted rest beside a column's notes of two lengths is left out
        // with its dot: the notes split by their lengths all the same.
        Tune{"DottedRestBesideNotesOfTwoLengthsInOneColumn", "X:1\nM:4/4\nL:1/8\nK:C\ne2&z6&c2&G4", true},
        // A tempo of 3 over a mark between notes is no triplet's sign: the
        // notes keep their time when the mark is written inline.
        Tune{"TempoOfThreeBetweenNotesOfTwoVoices", "X:1\nL:1/8\nK:C\n|\\ad\nQ:3\nc&c2", true},
        Tune{"TempoAndContinuedLine", "X:1\nM:4/4\nL:1/8\nQ:1/4=96\nK:C\nCDEF GABc|\\\ncBAG FEDC|]"},
        Tune{"TwoVoicesInABar",
             "X:1\nM:4/4\nL:1/8\nK:D\neeee eeee & E4 E4|d>c B2 A4 & z2 F2 ^G4|{g}f4 e4 & [DF]8|]"},
        Tune{"TwoVoicesOfWhichOneEndsEarly", "X:1\nM:3/4\nL:1/8\nK:C\ncdef & C2 D/E/F z2|c2 d2- d2 & E6|]"},
        Tune{"TupletsOfOtherTimesAndSpans",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3::2c4d2 (3:2:4c2d2ef|(6cdefga (5cdefg z4|(9:6c/d/e/f/g/a/b/c'/d'/ "
             "z5|]"},
        Tune{"TupletOfLongNotesWrittenAsMoreThanNinetyNinePieces", "X:1\nM:4/4\nL:1/8\nK:C\n(3f800z800a|]"},
        Tune{"TupletOverBothVoicesOfABar", "X:1\nM:4/4\nL:1/8\nK:C\nD/2C(2::1C & c(2eeC|]"},
        Tune{"DottedRestFillingAVoiceBesideTheOtherVoicesNote", "X:1\nM:4/4\nL:1/8\nK:C\nc2e[xe"},
        Tune{"BreveBesideRestsOfTheOtherVoiceThatEndWithIt", "X:1\nM:4/4\nL:1/8\nK:C\nG,16 A & z15 z B8|"},
        Tune{"OneNoteTupletOfAVoiceBesideTheOtherVoicesTuplet", "X:1\nM:4/4\nL:1/8\nK:C\nA&(2AAz|"},
        // (A tuplet of one voice over its note and then whole notes beside a
        // rest: the tuplet scales the whole notes, which are its voice's,
        // and the rest beside them is the other voice's.)
        Tune{"DupletOverANoteAndAWholeNoteBesideARest", "X:1\nM:4/4\nL:1/8\nK:C\n(2a[A8z]|"},
        Tune{"DupletOverANoteAndAWholeNoteBesideARestBeforeANote", "X:1\nM:4/4\nL:1/8\nK:C\n(2a[A8z]B|"},
        Tune{"TripletOverTwoNotesAndTiedWholeNotesBesideRests", "X:1\nM:4/4\nL:1/8\nK:C\n(3ed[g52z]|"},
        Tune{"DottedNoteBesideTheOtherVoicesBreveAStepBelow", "X:1\nM:4/4\nL:1/8\nK:C\nACf3e22&e2", true},
        // Notes of the second voice held over many bars after the first voice
        // has ended: tied stemmed notes, which say their voice.
        Tune{"NoteOfTheSecondVoiceHeldOverManyBars", "X:1\nM:4/4\nL:1/8\nK:C\ne&eE84c8"},
        Tune{"NotesOfTheSecondVoiceHeldOverManyBarsAfterAShortFirstVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\nfe&FeA777e7777"},
        Tune{"TupletOfOneVoiceOverAColumnOfTheOtherVoice", "X:1\nM:4/4\nL:1/8\nK:C\n(2ec&eC|(3FGA&FF|"},
        Tune{"DottedChordWithARestOnTheRowOfANote", "X:1\nM:4/4\nL:1/8\nK:C\n[BxG]3", true},
        Tune{"MeterChangeInsideABarOfTwoVoices", "X:1\nM:4/4\nL:1/8\nK:C\nc\\\nM:3/4\nd2&G|", true},
        Tune{"TupletOfTheUpperVoiceLeftOpenOverTheOverlayPastTheBarLine",
             "X:1\nM:4/4\nL:1/8\nK:C\n(6abc & D4|cc|]"},
        // (The first voice's tuplet past the bar line does not scale the two
        // overlays' notes between: read on over them, it would.)
        Tune{"TupletOfTheFirstVoicePastTheBarLineBesideTwoOverlaysOfNotesItDoesNotScale",
             "X:1\nM:4/4\nL:1/8\nK:C\ng5&c2&(4a|g&z"},
        Tune{"TupletOfTheFirstVoicePastTheBarLineOntoARestBesideTwoOverlays",
             "X:1\nM:4/4\nL:1/8\nK:C\nDD&c&(4D2|z&c"},
        Tune{"TupletOfTheFirstVoicePastTheBarLineBesideTwoOverlaysBeforeAWholeRest",
             "X:1\nM:4/4\nL:1/8\nK:C\nB3B&B2&[G(4|d&Z"},
        // (A bar of one voice whose column a tuplet of one voice scales in
        // part is written by its stems: each voice keeps its own tuplet.)
        Tune{"DupletOfTheLowerVoiceBesideAnUpperNoteOfTheSameLengthInAChordOfThreeLengths",
             "X:1\nM:4/4\nL:1/8\nK:C\nG3(2&F2&d4"},
        Tune{"DupletOfTheUpperVoiceOverTwoNotesAroundTheLowerVoicesDottedNoteAndSixteenth",
             "X:1\nM:4/4\nL:1/8\nK:C\n(2DG&cc<_&c"},
        Tune{"DupletOfTheLowerVoiceOverAChordOfTwoLengthsBesideAnUpperDottedEighth",
             "X:1\nM:4/4\nL:1/8\nK:C\nB3/&(2[B,]4&C"},
        Tune{"RestBesideATripletOfTheOtherVoiceShorterThanAThirtySecond",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3bb&A2&zG4|]"},
        Tune{"TupletOpenedAfterTheFirstVoicesLastNoteBeforeTheOverlay",
             "X:1\nM:4/4\nL:1/8\nK:C\nG(4&C|def|]"},
        // (The overlay's notes in the bar are its part of a tuplet the first
        // voice opened after a note of its own; the first voice goes on with
        // it after the bar.)
        Tune{"TupletOpenedAfterAFirstNoteGoneOnWithByTheOverlayAndAfterTheBar",
             "X:1\nM:4/4\nL:1/8\nK:C\nd(3e&d|g(3e&g|e"},
        Tune{"SextupletOpenedAfterALongNoteGoneOnWithByTheOverlayAndAfterTheBar",
             "X:1\nM:4/4\nL:1/8\nK:C\nG7(6DG&fD|BA"},
        Tune{"RestAloneOfAnOverlayAfterAContinuedLine", "X:1\nM:4/4\nL:1/8\nK:C\nC\\\nz&C8|]"},
        Tune{"KeyChangeAfterTheLastNoteOfTheOverlay", "X:1\nM:4/4\nL:1/8\nK:C\nA&B2D[K:E]|]"},
        Tune{"KeyChangeBeforeARestOfTheOverlayThatStartsWithAnEarlierNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nefC2B[K:D]c12&G4|]"},
        Tune{"TiesOfAUnisonOfTwoVoicesOneInEachVoice", "X:1\nM:4/4\nL:1/8\nK:C\ndB-B&GB-"},
        Tune{"EndingOpenedAfterTheFirstVoicesLastNoteBeforeTheOverlay", "X:1\nM:4/4\nL:1/8\nK:C\nAB[4&C8|"},
        Tune{"EndingAtTheBarLineAfterASecondVoiceWhoseLastNoteStartsLater", "X:1\nM:4/4\nL:1/8\nK:C\nd2B2&G,4D2[5|f"},
        Tune{"NotesOfThreeLengthsInOneColumnOfABarOfOneVoice", "X:1\nM:4/4\nL:1/8\nK:C\nA&c&E4&B2"},
        Tune{"TiesFromNotesOfBothStemsInABarOfOneVoice", "X:1\nM:4/4\nL:1/8\nK:C\nd2B-B&D2E-"},
        Tune{"TupletOpenedAfterTheLastNoteOfAVoice", "X:1\nM:4/4\nL:1/8\nK:C\ng6(2&DE|FG|]"},
        Tune{"TieBeforeTheFirstNoteOfALine", "X:1\nM:4/4\nL:1/8\nK:C\ne\n-e34|"},
        Tune{"TupletOfTheOverlayLeftOpenPastTheBarLine", "X:1\nM:4/4\nL:1/8\nK:C\ne2&(2G|A|]"},
        // (A tuplet of the lower voice past the bar line, the upper voice's
        // rest starting under it before the bar line: the reader closes the
        // overlay's part at the bar line, so the writer parts its sign there.)
        Tune{"TripletOfTheLowerVoicePastTheBarLineBesideAnUpperRestInItsChord",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3c[cz]|c|]"},
        Tune{"TupletOfTheLowerVoiceOntoWholeRestsBesideAnUpperRestInItsChord",
             "X:1\nM:4/4\nL:1/8\nK:C\n(8c[cz]|Z6|]"},
        // (So where the upper voice has a tuplet of the same ratio of its own
        // in the bar, or the lower voice's tuplet takes in a third voice.)
        Tune{"TupletOfTheLowerVoicePastTheBarLineBesideAnUpperTupletOfTheSameRatio",
             "X:1\nM:4/4\nL:1/8\nK:C\nG(8DG&cdc&D|cG|]"},
        Tune{"SextupletOfTheLowerVoicePastTheBarLineOverAThirdVoicesNote", "X:1\nM:4/4\nL:1/8\nK:C\n(6cc&ex&G|c|]",
             true},
        Tune{"TupletOfTheLowerVoiceWhoseNoteWaitsForTheUpperVoicesRestBesideIt",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2&(4Dz&Dc|]"},
        Tune{"TripletOfTheLowerVoiceWithARestInItsChordBesideALongerUpperNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nc4&(3D[Dz]D|]"},
        Tune{"TupletOfTheUpperVoicePastTheBarLineBesideALowerNoteItDoesNotScale",
             "X:1\nM:4/4\nL:1/8\nK:C\n[(3dz|ef|]"},
        // (The triplet scales both voices' notes in the column after the bar
        // line: the lower voice's note there takes a sign of its own.)
        Tune{"TupletOfTheUpperVoicePastTheBarLineOverAColumnOfBothVoices", "X:1\nM:4/4\nL:1/8\nK:C\n(3e|bb&bb|]"},
        Tune{"TupletOfTheUpperVoicePastTheBarLineOverANoteOfBothVoicesBeforeWholeRests",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3d|A&AZ|]"},
        Tune{"SextupletOfTheUpperVoicePastTheBarLineOverLowerNotesApart",
             "X:1\nM:4/4\nL:1/8\nK:C\n(6bbb|cB2b&bb|]"},
        // (A bar of one voice split by its notes' lengths: each voice's notes
        // under the bracket take a sign of their own.)
        Tune{"TripletOverAChordOfNotesOfTwoLengthsInAnOpenBar", "X:1\nM:4/4\nL:1/8\nK:C\n(3g&c2&G\n", true},
        Tune{"SextupletOverAChordOfNotesOfTwoLengthsInAnOpenBar", "X:1\nM:4/4\nL:1/8\nK:C\n(6c&G&G6\n", true},
        Tune{"DupletAfterANoteOverAChordOfNotesOfTwoLengthsInAnOpenBar", "X:1\nM:4/4\nL:1/8\nK:C\ng(2&c2&G\n", true},
        Tune{"QuintupletOverChordsOfNotesOfTwoLengthsInAnOpenBar", "X:1\nM:4/4\nL:1/8\nK:C\nC&(5abA&G6D\n", true},
        // (Sextuplets of both voices over the first columns, the lower
        // voice's over a longer note of its own there: the bar is split by
        // its notes' lengths, and that note's sextuplet goes with it in the
        // lower voice.)
        Tune{"SextupletOfTheLowerVoicesLongerNoteBesideTheUpperVoicesSextupletInAnOpenBar",
             "X:1\nL:1/8\nK:C\n(6abfe&&ggD&C6\n", true},
        Tune{"RestsOfTheUpperVoiceBesideTheLowerVoicesBreveThatStartsTheBar", "X:1\nM:4/4\nL:1/8\nK:C\nA32&A23|]"},
        Tune{"TupletOverBothVoicesFromAKeyChangeOfTheOverlayBeforeTheBarsFirstNote",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3ac2 & [K:D] c2|]", true},
        // (The tie moves the overlay's first note into the upper voice, as
        // it does without the key change.)
        Tune{"TupletOverBothVoicesFromAKeyChangeOfTheOverlayWhoseLowerNoteATieOfTheUpperVoiceHoldsInto",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3B-&[K:D]BB"},
        Tune{"GraceNotesAfterATieInAChord", "X:1\nM:4/4\nL:1/8\nK:C\n[d-]{a}d|"},
        // (The tie between different pitches is the slur it is drawn as.)
        Tune{"GraceNotesBeforeANoteASlurOpensAtWhoseStemTheRunBeforeGaveIt",
             "X:1\nM:4/4\nL:1/8\nK:C\nd3{ag}B-G,4|]"},
        // (The lower voice's D starts where the tie ends, in a column of
        // its own: it stays in the lower voice.)
        Tune{"TieOfTheUpperVoiceIntoANoteThatStartsWithALowerNoteOfAnotherPitch",
             "X:1\nM:4/4\nL:1/8\nK:C\ngad12-d & D4D & c2 &"},
        Tune{"TieBetweenDifferentPitchesBesideTheOtherVoicesNoteOfThatPitch",
             "X:1\nM:4/4\nL:1/8\nK:C\nC2-B&B|"},
        Tune{"TupletOpenedAfterTheOverlaysLastNoteBeforeTheBarLine", "X:1\nM:4/4\nL:1/8\nK:C\nze&C(2|GG|]"},
        // (The triplet scales the upper voice's last note and the rest after
        // the bar line, not the notes of the lower voice before it.)
        Tune{"TupletOfEveryVoiceFromAnUpperNoteAfterLowerNotesOnPastTheBarLine",
             "X:1\nM:4/4\nL:1/8\nK:C\nabc & CD(3 & ag|zzz|"},
        Tune{"TupletOpenedAfterTheFirstVoicesLastNoteThatScalesOnlyNotesPastTheBarLine",
             "X:1\nM:4/4\nL:1/8\nK:C\nD(2&D2|c"},
        Tune{"TupletOfTheOverlayPastTheBarLineOverANoteHeldIntoATiedOne",
             "X:1\nM:4/4\nL:1/8\nK:C\nc&(4D5z|zz"},
        Tune{"SlurFromTheUpperVoiceToALowerNoteThatStartsWithAnUpperNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nd>c & G6-B & D|]", true},
        Tune{"SlurFromALowerNoteThatStartsWithAnUpperNote", "X:1\nM:4/4\nL:1/8\nK:C\nB2A & G6(B & B|]"},
        Tune{"LongerNoteOfAThirdVoiceAfterATupletRestWhereNoRestOfTheProgramsValuesLeadsUpToIt",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3aA,z6 & (3:1:1z4G4 & (3:1:1z4c2|]", true},
        Tune{"TupletRestThatFillsAVoiceGivesNoTimeThatABCGivesItself",
             "X:1\nM:4/4\nL:1/8\nK:C\n(6abcga|Dc42Az&G4"},
        Tune{"TieOfTheLowerVoiceOverItsRestToTheUpperVoicesNoteIsASlurOverItsNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2c6B&B&[G]4D2B2-G", true},
        // (So is a tie whose voice goes on in rests alone, the other voice
        // striking its pitch later.)
        Tune{"TieOfTheUpperVoiceIntoItsRestsBesideALaterLowerNoteIsASlurOverItsNote",
             "X:1\nM:4/4\nL:1/8\nK:C\n(6cD&-c4D z8 z8|]", true},
        Tune{"TieOfAVoicesLastWholeNoteIntoItsTupletRestsIsASlurOverItsNote",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3a B[f42z", true},
        Tune{"LongerNoteOfAJoinedVoiceAfterTheRestThatBringsTheUpperVoiceUpToIt",
             "X:1\nM:4/4\nL:1/8\nK:C\nEGe&EB2&z2A2&E2G4"},
        Tune{"WholeNoteAndBreveOfTheUpperVoiceBesideAShorterNoteOfTheLower",
             "X:1\nM:4/4\nL:1/2\nK:C\nB2&B&G4", true},
        Tune{"SlurToABreveOfTheLowerVoiceThatStartsWithANoteOfTheUpper",
             "X:1\nM:4/4\nL:1/8\nK:C\nAdA&zB&G42", true},
        Tune{"BreveThatATieOfTheLowerVoiceHoldsOnIntoWhereNeitherVoiceSounds",
             "X:1\nM:4/4\nL:1/2\nK:C\nA2B2&C8", true},
        Tune{"SlurEndingOnARestOfABarSplitByItsNotesLengths", "X:1\nM:4/4\nL:1/8\nK:C\n(c&f&C2z"},
        // (The tie of the upper voice's rest, under the lower voice's long
        // note, ends on its next rest: an arc between rests holds nothing.)
        Tune{"TieBetweenRestsOfABarSplitByItsNotesLengthsHoldsNothing", "X:1\nM:4/4\nL:1/8\nK:C\ndG&C&G6z-zb"},
        // (The tie over the third voice's rest is a slur, which ends on the
        // lower voice's B, in unison with the upper voice's.)
        Tune{"SlurOfTheLowerVoiceToItsNoteInUnisonWithTheUpperVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nc6B3&E2B2-B2&zzzz"},
        Tune{"LongerNoteOfAJoinedVoiceWhereTheUpperVoiceRestsUpToItsNoteInALaterColumn",
             "X:1\nM:4/4\nL:1/8\nK:C\nG4&Ec4&z2dB8&z2E2|]", true},
        Tune{"MeterAfterABarWhoseUpperVoiceSoundsLongest", "X:1\nM:4/4\nL:1/8\nK:C\ne2[GB]22&G\\\nM:\n\xb5",
             true},
        Tune{"ChordNameOverALowerNoteThatStartsWithAnUpperNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nf4e&z6\"G\"d&B"},
        Tune{"LongerNoteOfTheUpperVoiceAsLongAsTheLowerVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\n[ae15/8] & g15/8|]"},
        Tune{"TiedBrevesOfTwoPitchesOneOfWhichHoldsOnIntoTheLowerVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\nB32A & G48|]"},
        Tune{"SlurEndingOnARestAloneOfABarWithAUnisonOfTwoVoices", "X:1\nM:4/4\nL:1/8\nK:C\n(e & e e z|]"},
        Tune{"SlurFromNotesOfBothVoicesToTheLowerVoicesNoteAloneInsideASlurOfTheUpperVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\n(fA2B & B(DB2)|]"},
        // (The slur from the lower voice's last a ends on the upper voice's
        // later D: it has no ABC form and is left out, and the slur from
        // the first column to the lower voice's b still opens in that voice.)
        Tune{"SlurFromBothVoicesToALowerNoteBesideALaterLowerSlurLeftOut",
             "X:1\nM:4/4\nL:1/8\nK:C\n(G6D & ab)(a|]"},
        // (The slur from the lower D to the upper d is written from the
        // upper voice's next note, over the same notes as the slur D..c: two
        // slurs read back over D..c, which are written twice again.)
        Tune{"SlurFromALowerNoteWrittenOverTheSameNotesAsAnotherSlurIsWrittenTwice",
             "X:1\nM:4/4\nL:1/8\nK:C\nf4((Dc&d)(A"},
        Tune{"NoteOfTheLowerVoiceOnARowWhoseAccidentalTheUpperVoiceSet",
             "X:1\nM:4/4\nL:1/4\nK:C\n^F & z D F ^F4 & C8|]", true},
        Tune{"TieIntoARestOfTheUpperVoiceWhileTheLowerVoiceSoundsIsASlurOverItsNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2B & c6 & B2-G4|]"},
        Tune{"TieOfTheLowerVoicesNoteIntoTheUpperVoicesNoteOfItsPitchStruckWhenItEnds",
             "X:1\nM:4/4\nL:1/8\nK:C\nG,B,BG, & [G,B,]3-"},
        Tune{"TieOfTheVoiceWhoseNoteSoundsUpToTheOtherVoicesNoteOfItsPitch",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2c-B & dc2c & B2B2|]"},
        Tune{"TupletOfTheOverlayInsideATupletOfTheFirstVoiceThatScalesNothing",
             "X:1\nM:4/4\nL:1/8\nK:C\nA(3C & z4 z|]"},
        Tune{"TupletOfTheOverlayInsideATupletOfTheFirstVoiceLeftOpenPastTheBarLine",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3f & C|c|]"},
        Tune{"DupletOfTheUpperStemsInABarSplitByItsNotesLengths", "X:1\nM:4/4\nL:1/8\nK:C\n(2B2c & C3|]"},
        Tune{"TupletsOfBothVoicesOverAThirdVoicesLongerNote",
             "X:1\nM:4/4\nL:1/8\nK:C\n(4e & zc & e2z & f4|]", true},
        Tune{"TupletOverBothVoicesWhoseLowerColumnHoldsNotesOfTwoLengths",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3c4 & G2 & CE2|]"},
        Tune{"TripletOfTheOverlayThatStartsInsideTheFirstVoicesTripletAndRunsPastIt",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3gf & C(3cdC|]"},
        Tune{"WholeNoteOfTheUpperVoiceAfterBothVoicesHaveEnded", "X:1\nM:4/4\nL:1/8\nK:C\nEez c B8 & E|]"},
        Tune{"WholeNoteAloneOfABarOfOneVoiceWhereItsLongerNoteHasJustEnded",
             "X:1\nM:4/4\nL:1/8\nK:C\nC & A E e9 & e2|]", true},
        Tune{"TieToTheNoteItsArcEndsOnPastTheOtherVoicesNoteOfAnotherTiedPitch",
             "X:1\nM:4/4\nL:1/8\nK:C\nB2-&GGB"},
        Tune{"EndingsOfTheFirstVoiceAndTheOverlayAtOneNote", "X:1\nM:4/4\nL:1/8\nK:C\n|4]c&[2"},
        Tune{"WholeRestFillingABarOfFiveQuarters", "X:1\nM:5/4\nL:1/8\nK:C\nc10|(Z)|c10|]"},
        Tune{"NoteThatTheTieOfALongerNoteHoldsOnIntoInABarSplitByItsNotesLengths",
             "X:1\nM:4/4\nL:1/8\nK:C\nB&c&D22", true},
        // (The breve the tie holds on into is written in the tie's voice, the
        // shorter whole note beside it in the other.)
        Tune{"BreveThatATieHoldsOnIntoBesideAShorterWholeNoteAtTheEndOfABarSplitByItsNotesLengths",
             "X:1\nL:1/8\nK:C\nd8B32&B24d8\n", true},
        Tune{"TieOnTheLowerVoicesLastNoteThatStartsWithTheUpperVoicesLastNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nB2A&G6e-&G"},
        Tune{"TieBesideALowerNoteThatRestsBeforeItsNextNoteOfItsPitch",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2-c2 & B & G3 B|]", true},
        // (Read in two voices, the upper voice's first B ends a quarter
        // before its next one, while the lower voice's B, sounds up to its
        // own next note: the column's tie is the lower voice's.)
        Tune{"TieOfAColumnWhoseUpperNoteEndsBeforeItsNextNoteWhileTheLowerOneSoundsUpToIts",
             "X:1\nM:4/4\nL:1/8\nK:C\nB2-B2&B,4&B2B,|]"},
        Tune{"TieOfAColumnWhoseUpperEighthRestsBeforeItsNextNoteBesideALowerQuarterHeldIntoIts",
             "X:1\nM:4/4\nL:1/8\nK:C\nf20/16&zd&d2|]"},
        Tune{"RestAloneOfTheLowerVoiceAfterItsDottedNoteWhileTheUpperVoiceIsSilent",
             "X:1\nM:4/4\nL:1/8\nK:C\ne & e b z/2 e3/2 z|]"},
        // (The upper voice comes up to the rest alone past the lower voice's
        // dotted note and the note after it: its rests start with theirs,
        // the first as long as the dotted note.)
        Tune{"RestAloneOfTheLowerVoiceAfterADottedNoteAndAnotherWhileTheUpperVoiceIsSilent",
             "X:1\nM:4/4\nL:1/8\nK:C\nG, & G, D z2 c6 B z8|]"},
        Tune{"WholeRestOfTheLowerVoiceAfterADottedNoteAndAQuarterWhileTheUpperVoiceIsSilent",
             "X:1\nM:4/4\nL:1/8\nK:C\nG, & G, D z8 c6 B2 z8|]"},
        Tune{"TieOfANoteBesideALongerDottedNoteOfAThirdVoiceOnItsRow",
             "X:1\nM:4/4\nL:1/8\nK:C\nB2-B & B z c & B7|]"},
        Tune{"LongerNoteOfABarOfOneVoiceAfterARestThatNoColumnStartsWith",
             "X:1\nM:4/4\nL:1/8\nK:C\nd f4 & D & z4 B3 & f4 e", true},
        Tune{"ArcsRunningOnPastTheLineFromTwoColumnsThatStartTogether",
             "X:1\nM:4/4\nL:1/8\nK:C\nB2 B( & -B & G4 b", true},
        Tune{"ChordNameOfABlankColumnBeforeARestThatStartsWithTheOtherVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\n\"\"\"G\"\"\"B & z2 b a E2 C8|]"},
        Tune{"NotesBeamedAcrossAKeyChange", "X:1\nL:1/8\nK:G\nc\\\nK:C\n&DB|]"},
        Tune{"ThirdVoiceOpenedByATieBesideALongerNoteOfTheSecondThatGoesOn",
             "X:1\nM:4/4\nL:1/8\nK:C\ncBA2&G6e&-B2|]"},
        Tune{"TieToTheOtherVoicesNoteStruckAfterTheTiedNoteEndedIsASlur",
             "X:1\nM:4/4\nL:1/8\nK:C\nacD&-GG6D|]"},
        Tune{"TupletOfTheLowerVoicesRestUnderTheUpperVoicesTripletOfAnotherRatio",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3d3/2ef & d3/2(3:1:1z/2e/2|]", true},
        Tune{"KeyChangeBeforeALowerNoteThatStartsWithARestOfTheUpperVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\nd2e&z[K:D]c&d2|]"},
        Tune{"TupletGoingOnIntoTheOverlayUnderATupletOfItsRatio", "X:1\nM:4/4\nL:1/8\nK:C\nc(6b&ZZZ3"},
        // (The lower voice's bracket starts over the upper voice's note
        // before it, which it does not scale: its sign goes before its
        // first note, not before that one.)
        Tune{"TripletOfTheLowerVoiceWhoseBracketStartsOverTheUpperVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nG(3c&Z8\n", true},
        Tune{"QuintupletOfTheLowerVoiceWhoseBracketStartsOverTheUpperVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nG(5c&Z8\n", true},
        Tune{"TupletOverBothVoicesWhoseLowerNoteATieOfTheUpperVoiceHoldsInto",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3B-&BB"},
        Tune{"TupletOfTheOverlayInsideALongerOneOfItsRatioFromTheSameNote", "X:1\nM:4/4\nL:1/8\nK:C\n(3de&Z3"},
        Tune{"TupletsOfEachVoiceFromOneColumnThatEndApart", "X:1\nM:4/4\nL:1/8\nK:C\n(3BB&&BB", true},
        Tune{"TupletOverBothVoicesThatStartsAtGraceNotes", "X:1\nM:4/4\nL:1/8\nK:C\n(3{g}a&d2c|]"},
        Tune{"KeyChangeOfTheOverlayAfterItsFirstNoteOnARowTheKeyChanges",
             "X:1\nM:4/4\nL:1/8\nK:C\nCDEF & c[K:D]f2 e|]"},
        Tune{"KeyChangeAfterAUnisonOfBothVoicesOnARowTheKeyChanges",
             "X:1\nM:4/4\nL:1/8\nK:C\ncDEF & c[K:D]f2 e|]"},
        // A grace note's accidental acts on the notes of its row after it
        // in the staff, of every voice: a bar of three voices is written in
        // two, each of which reads its own accidentals, and the other
        // voice's note writes the accidental it sounds.
        Tune{"GraceAccidentalOfTheSecondVoiceBeforeANoteOfTheFirstInABarOfThreeVoices",
             "X:1\nM:4/4\nL:1/8\nK:C\nc4 B4 & G2 {_B}z6 & z8|]"},
        Tune{"GraceAccidentalBeforeTheBarsFirstNotesInABarOfThreeVoices",
             "X:1\nM:4/4\nL:1/8\nK:C\n{^D}cdf & DzE/z & z4|]"},
        Tune{"KeyChangeAfterAnOverlaysNaturalWhoseRowTheFirstVoicePlaysAfterIt",
             "X:1\nM:4/4\nL:1/8\nK:C\nCDEF c4 & c[K:D]f2 e c|]"},
        Tune{"KeyChangeAfterAnOverlaysNoteWhoseRowTheFirstVoicePlaysBeforeIt",
             "X:1\nM:4/4\nL:1/8\nK:C\nCDEc & c[K:D]f2 e|]"},
        // (The chord's rest makes the second c a column of the staff at the
        // first's time, after the key change: C and C# there, neither with
        // a sign, are written each with its own.)
        Tune{"KeyChangeBetweenTwoColumnsOfOneTimeOnOneRow", "X:1\nM:4/4\nL:1/8\nK:C\n[zD]c[K:D] c|]"},
        // (The first voice's text reaches a key change only after its
        // longer note, or at its end before a later column: a third voice's
        // note read back in the key its text leaves keeps its pitch by an
        // accidental of its own.)
        Tune{"KeyChangeOfTheSecondVoiceWhileTheFirstVoicesLongerNoteSoundsBeforeAThirdVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nf4 & D[K:D]c2 & dD|]"},
        Tune{"KeyChangeAtTheBarsEndAfterTheFirstVoiceHasEndedAndAThirdVoicesNote",
             "X:1\nM:4/4\nL:1/8\nK:C\nc & A22D & G22f3[K:D]|]"},
        Tune{"TwoKeyChangesOfTheOverlayAfterItsNotesOnARowTheFirstChanges",
             "X:1\nM:4/4\nL:1/8\nK:C\nB2 z2 & C C[K:D]C C [K:C] C C|]"},
        Tune{"TupletOfARestAloneThatStartsWithTheOtherVoicesNoteStaysWithTheRest",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3def & d3/2(3:1:1z/2e/2|]"},
        Tune{"TupletRestOfTheUpperVoiceBesideTheLowerVoicesTripletKeepsItsOwnTime",
             "X:1\nM:4/4\nL:1/8\nK:C\n(3:4:1z8C & (3a3abbcc4|]"},
        Tune{"TupletRestAloneOfTheUpperVoiceInsideTheLowerVoicesTripletKeepsItsOwnTime",
             "X:1\nM:4/4\nL:1/8\nK:C\nD(3:4:1z8C & (3a3abbcc4|]"},
        Tune{"DupletRestAloneOfTheUpperVoiceAfterARestBesideTheLowerVoicesTriplet",
             "X:1\nM:4/4\nL:1/8\nK:C\nz(2:5:1z7/15C & (3abc|]"},
        Tune{"DupletRestOfTheUpperVoiceAfterAShortRestBesideTheLowerVoicesTriplet",
             "X:1\nM:4/4\nL:1/8\nK:C\nz/4(2:5:1z7/15C & (3abc/8z3/2|]"},
        Tune{"TupletRestAloneOfTheUpperVoiceIsNoNoteOfTheLowerVoicesTupletOfItsRatio",
             "X:1\nM:4/4\nL:1/8\nK:C\n(6::1D(3:1:1z/2(6::2GG & (6::3C3/2dc/2dc/2|]"},
        Tune{"TupletRestAloneOfTheUpperVoiceBeforeItsNextNoteUnderTheLowerVoicesTupletOfItsRatio",
             "X:1\nM:4/4\nL:1/8\nK:C\n(6::1a(3:1:1z7/8b & (6::3f15/8e/8A3/16FeC|]"},
        Tune{"KeyChangeOfTheOverlayBeforeALaterNoteOfTheFirstVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\nd2B z2 c & CC[K:D]CC[K:C]CC|]"},
        Tune{"TwoNotesOnOneRowOfAChord", "X:1\nM:4/4\nL:1/8\nK:C\n[^f=f]2 f2 [D7_Az2c^f=f_gb] z|]"},
        Tune{"BreveOfAChordOfEighthsBeforeThreeBrevesAlone",
             "X:1\nM:4/4\nL:1/8\nK:C\nc & B & g16 a16 b16 a16|]", true},
        // Read back, the reader turns the voices where the upper voice's
        // rests stand beside the lower voice's whole note after notes.
        Tune{"TiedWholeNoteOfTheLowerVoiceWhereTheUpperVoiceIsSilentAfterNotes",
             "X:1\nM:4/4\nL:1/8\nK:C\nea & dzB8-Bz|]"},
        Tune{"TiedWholeNoteOfTheLowerVoiceInTwoBarsWhereTheUpperVoiceIsSilent",
             "X:1\nM:4/4\nL:1/8\nK:C\nea & dzB8-Bz|ea & dzB8-Bz|]"},
        Tune{"TiedBreveOfTheLowerVoiceInASlurWhereTheUpperVoiceIsSilentAfterNotes",
             "X:1\nM:4/4\nL:1/8\nK:C\nea & dz(B16-B)z|]"},
        Tune{"TiedWholeNoteOfTheLowerVoiceWhereTheUpperVoiceIsSilentBesideAThirdVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\nea & dzB8-Bz & C8|]"},
        Tune{"TiedWholeNoteUnderAChordNameWhereTheUpperVoiceIsSilentAfterNotes",
             "X:1\nM:4/4\nL:1/8\nK:C\nea & dz\"Am\"B8-Bz|]"},
        Tune{"TiedWholeNoteAfterAGraceNoteWhereTheUpperVoiceIsSilentAfterNotes",
             "X:1\nM:4/4\nL:1/8\nK:C\nea & dz{g}B8-Bz|]"},
        Tune{"TiedWholeNoteWhereTheUpperVoiceIsSilentAfterASharpOfALaterLowerNote",
             "X:1\nM:4/4\nL:1/8\nK:C\n^ea & dzB8-Bze|]"},
        // (The tied F is a longer note of a voice that joined the lower one:
        // its tie and the shorter F it holds on into go on in its overlay,
        // apart from the longer A beside that F.)
        Tune{"TieOfALongerNoteOfAJoinedVoiceIntoAShorterNoteBesideALongerOne",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2 & F2-F/ & cGA", true},
        Tune{"TieOfALongerNoteOfAJoinedVoiceIntoAShorterNoteBesideALongerOneBeforeARest",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2 & F2-F/z/ & cGA|c8|]", true},
        Tune{"TieOfALongerNoteOfAJoinedVoiceIntoAChordOfTwoShorterNotesBesideALongerOne",
             "X:1\nM:4/4\nL:1/8\nK:C\nc2 & [F2A2]-[F/A/] & cGe", true},
        Tune{"WholeNotesOfTwoLengthsAloneWhileTheLowerVoiceStillSounds",
             "X:1\nM:4/4\nL:1/8\nK:C\nz2c8 & C4 & z2e16|", true},
        // (The lower voice's notes follow the whole note: the breve is the
        // upper voice's, and so is the note after it.)
        Tune{"WholeNoteBesideABreveBeforeTheLowerVoicesNotes",
             "X:1\nM:3/1\nL:1/8\nK:C\nd16 z8 & C8D4F4D8|]"},
        // (Each voice keeps a column of its own where a row's dot would
        // lengthen the other voice's note of that pitch.)
        Tune{"DottedAndPlainNotesOfOnePitchAndValueInEachVoice",
             "X:1\nM:4/4\nL:1/8\nK:C\nG3bb & bbbb>b>|]"},
        // (No row of the column gives the G of each voice its length: the
        // dotted half's dot moves to the G's other side, off the quarter and
        // the breve, where it leaves no note longer than written.)
        Tune{"DotMovedToItsNotesOtherSideWhereItLeavesNoNoteLongerThanWritten",
             "X:1\nL:1/4\nK:C\nG,B,&[G,B,]3B2&[G,Bx]41", true},
        // (A bar sign read inside a chord or among grace notes stands in
        // their column; written after them, it reads back as a bar column
        // of its own, and the notes after it start a run of their own.)
        Tune{"BarSignInsideAChordBeforeTheNoteOfAContinuedLine", "X:1\nL:1/8\nK:C\n[[|E\\\nG\n"},
        Tune{"BarSignInsideAChordOfGraceNotesBeforeAMeterChange", "X:1\nL:1/8\nK:C\nf{[ce[|g]}[M:4/4]C\n"},
        // (A thick-thin bar ends the bar as a plain one does: the bar of
        // one voice before it keeps its stems, the overlay after it is
        // the next bar's. Inside a chord it ends the chord first.)
        Tune{"ThickThinBarAfterAnOverlayThatHoldsNothing", "X:1\nL:1/8\nK:C\nf&[|e&z\n"},
        Tune{"ThickThinBarInsideAChordBeforeTwoOverlays", "X:1\nL:1/8\nK:C\n[EGfce[|BDCG,B,]40&DB2&Ef\n"},
        // (The lower voice is silent while the upper one holds long notes
        // and then rests: its rests start with none of the upper voice's,
        // or are as long as the one they start with.)
        Tune{"RestsOfASilentVoiceBesideTheOtherVoicesRests", "X:1\nM:4/4\nL:1/8\nK:C\ng64z88ez&d|\n"},
        // (A sharp and a natural of two voices start together, each in a
        // column of its own; after them the voice of the sharp writes the
        // natural the staff sounds.)
        Tune{"ASharpAndANaturalOfTwoVoicesThatStartTogether", "X:1\nL:1/8\nK:C\n^c2 d2 c4 & =c2 B,4 c2|\n"},
        // (The staff starts the breve beside the note before it: the note
        // writes its own natural, not the breve's sharp.)
        Tune{"ANoteBesideABreveOfItsSharpThatStartsWithIt", "X:1\nL:1/8\nK:C\n[fz]B ^B16|\n"},
        // Whole notes tied on under the upper voice's rests into a note
        // that closes a slur: read back, the upper voice's rests beside
        // the whole notes draw that note with its stem up, and the tie,
        // not the slur's end, says the voice it is written in again.
        Tune{"ASlurOverTiedWholeNotesEndingOnTheNoteTheTieHolds", "X:1\nM:4/4\nL:1/8\nK:C\nc z7 z8 & (A8-A8-A)|\n"},
        Tune{"ASlurFromTheUpperVoiceEndingOnTheNoteATieOfTheLowerHolds",
             "X:1\nM:4/4\nL:1/8\nK:C\n(cz7z8z8A3) & A8-A8-A8-z3|\n"},
        // A slur that opens and closes in one voice is read alike whichever
        // voice comes first: the voices are written in the order the reader
        // draws them, though the upper one starts with rests beside a breve.
        Tune{"ASlurOfTheLowerVoiceWhereTheUpperVoiceStartsWithRestsBesideABreve",
             "X:1\nM:4/4\nL:1/8\nK:C\nf48 & (f20)|\n"},
        Tune{"ASlurOfTheUpperVoiceWhereItStartsWithRestsBesideABreve", "X:1\nM:4/4\nL:1/8\nK:C\nf16 (f32) & f20|\n"},
        // (So is a slur of one voice from or into another bar where the other
        // voice holds no slur sign.)
        Tune{"ASlurFromTheBarBeforeWhereTheUpperVoiceStartsWithRestsBesideABreve",
             "X:1\nM:4/4\nL:1/8\nK:C\n(c8|f16 f32) & f20|\n"},
        Tune{"ASlurIntoTheNextBarWhereTheUpperVoiceStartsWithRestsBesideABreve",
             "X:1\nM:4/4\nL:1/8\nK:C\nf48 & (f20|c8)|\n"},
        // The lower voice's breve tied on into one of its pitch where the
        // reader turns the voices after notes (the upper voice rests beside
        // it): the tie holds the breve after it on from either voice, so the
        // voices' music is changed over there as the reader draws it.
        Tune{"ABreveTiedOnIntoTheTurnWhereTheUpperVoiceRestsAfterNotes", "X:1\nL:1/8\nK:C\nD7757/240&&C8z77\n"},
        // A slur of the lower voice from before that turn to its last note:
        // changed over, its end goes with the upper voice's last rest that
        // starts with that note, so the slur still opens and closes in one
        // voice's text.
        Tune{"ASlurOfTheLowerVoiceOverItsBrevesPastTheTurnToTheBarsEnd", "X:1\nL:1/8\nK:C\n([zd]d77)z\n"},
        Tune{"ASlurOfTheLowerVoiceOverItsBrevesPastTheTurnInABarOfFourQuarters",
             "X:1\nM:4/4\nL:1/8\nK:C\n([zd] d77) z|\n"},
        // A triplet of one voice of a bar of two whose bracket starts at a
        // column of the other voice's note alone: its sign goes with its own
        // voice's first note, which starts with that note (read back, the
        // other voice's note keeps its length).
        Tune{"ATripletOfOneVoiceStartingBesideTheOtherVoicesNote", "X:1\nL:1/8\nK:C\n(3a B2 [zC] |\n", true},
        Tune{"ATripletOfOneVoiceStartingBesideTheOtherVoicesNoteBeforeItsRest",
             "X:1\nL:1/8\nK:C\n(3a [zC] B2 |\n", true},
        // A bracket of the lower voice's sign in a bar of one voice that
        // starts over a note it leaves unscaled and first scales the rest
        // after it (the reader draws the overlay's tuplet from the bar's
        // start): its sign goes before the rest, where a reader starts
        // counting it, so the note before keeps its length.
        Tune{"ATupletOfTheLowerVoiceWhoseFirstScaledColumnIsARest", "X:1\nL:1/8\nK:C\nBz(8G&Z12\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A bar written in voices right after a key field takes no blank before it:
// the reader beams no notes across the field, and where the bar's grace
// notes read back in a column before its first notes (which the writer
// writes with no blank before them), the text written again has none.
INSTANTIATE_TEST_SUITE_P(
    BarsOfVoicesRightAfterAKeyField, AbcTunesReadBack,
    ::testing::Values(Tune{"WhoseFirstNoteHoldsItsOwnGraceNotesBesideRests", "X:1\nL:1/8\nK:C\nc|[K:D][{g}zza]|\n"},
                      Tune{"WhoseGraceNotesGoBeforeTheNoteTheirRestStartsWith",
                           "X:1\nL:1/8\nK:C\nd{g}A22[zD]&[K:D]|\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole note or breve below notes with stems in one column, written in
// their chord at their value, is the chord's lowest note, by which the
// reader gives the chord its stem: the stem of the next note is reckoned
// after it, and a note whose stem goes the same way takes no blank before
// it.
INSTANTIATE_TEST_SUITE_P(
    ChordOverALongerLowNote, AbcTunesReadBack,
    ::testing::Values(Tune{"AWholeNote", "X:1\nL:1/8\nK:C\nf2D2&c2&G8|\n"},
                      Tune{"ABreve", "X:1\nL:1/8\nK:C\nf2D2&c2&G16|\n"},
                      Tune{"ADottedWholeNote", "X:1\nL:1/4\nK:C\nfD&c&G6|\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie from a column where one voice's note sounds up to the next column
// and holds its pitch on into a note there, and the other voice's shorter
// note ends before it, a rest between it and its own voice's note of its
// pitch there: the tie is the longer note's, and the note it holds goes on
// in that note's voice ("d2-[dg] & DzD", not "d2g & D-z[Dd]").
INSTANTIATE_TEST_SUITE_P(
    TieOfTheNoteThatSoundsUpToTheNextColumn, AbcTunesReadBack,
    ::testing::Values(Tune{"BesideAShorterNoteOfAnotherPitch", "X:1\nL:1/8\nK:C\nd2-g & c2[dD] & D\n"},
                      Tune{"BesideAShorterNoteOfItsPitch", "X:1\nL:1/8\nK:C\nc6&[G5cz\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A third voice's notes that start while the lower voice's notes before them
// still sound (the reader joins them to the lower voice) go out as an overlay
// of their own: written after those notes in the lower voice, they would
// start only when those end.
INSTANTIATE_TEST_SUITE_P(
    NotesStartingWhileTheLowerVoiceSounds, AbcTunesReadBack,
    ::testing::Values(Tune{"AfterTheUpperVoicesShorterNote", "X:1\nL:1/8\nK:C\nB8E4 & c24 & z8E4\n", true},
                      Tune{"OfThePitchTheLowerVoiceHolds", "X:1\nL:1/8\nK:C\nc8B4 & C24 & z8C16\n", true},
                      Tune{"BesideAShorterNoteOfTheirPitch", "X:1\nL:1/8\nK:C\nC8f4f/2 & f16 & z8f24\n", true},
                      Tune{"InUnisonWithTheUpperVoice", "X:1\nL:1/8\nK:C\nB8E4 & c24 & B8E4\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A voice's note tied on into a note of the other voice's stems, where
// that voice also strikes a note of its own just then (both columns start
// together): the tied note goes on in the tie's voice, and the other note
// goes to the voice that is silent by then, not after the tied note in the
// tie's voice. (The fixture reads as a dotted whole g tied into a dotted
// 32nd g of the lower stems, with the upper voice's dotted half c starting
// with it.)
INSTANTIATE_TEST_SUITE_P(
    NoteStartingWithTheOtherVoicesTiedNote, AbcTunesReadBack,
    ::testing::Values(Tune{"AfterTheTieVoicesLongerNote", "X:1\nL:1/8\nK:C\nc22&x&g62/5\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The second voice's whole notes or breves alone beside a rest of the first
// voice just as long (a chord's rest of one voice, a tuplet's whole note):
// the voices are level again when both end, so the second voice keeps its
// stems down, and its notes after them read back in the voice they were
// written in.
INSTANTIATE_TEST_SUITE_P(
    WholesBesideARestJustAsLong, AbcTunesReadBack,
    ::testing::Values(Tune{"ATupletOverATiedWholeNoteBeforeAChordWithARest", "X:1\nL:1/8\nK:C\n(2e8-e[fz]\n"},
                      Tune{"ATupletOverAWholeNoteAndAChordWithARest", "X:1\nL:1/8\nK:C\n(2e9[zf\n"},
                      Tune{"TiedWholeNotesOfAChordWithARestBesideTheOtherVoicesNote",
                           "X:1\nL:1/8\nK:C\nB & [B20z]D\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Grace notes in the column of the note they lead to, in a bar of two voices
// after a key change: they carry the accidental a column of grace notes
// there carries (read back, they are such a column), so that the text
// written again is the same.
INSTANTIATE_TEST_SUITE_P(
    OwnGraceNotesAfterAKeyChangeInABarOfTwoVoices, AbcTunesReadBack,
    ::testing::Values(Tune{"ASharpOfTheNewKey", "X:1\nL:1/8\nK:C\nB[K:D][{C}zzD]\n"},
                      Tune{"AFlatOfTheNewKey", "X:1\nL:1/8\nK:C\nB[K:Bb][{e}zzD]\n"},
                      Tune{"TwoGraceNotesOneOfThemSharp", "X:1\nL:1/8\nK:C\nB[K:D][{g}CzzD]\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tied note alone, then a whole note tied on into a note with its stem
// down beside a rest: read back, the first note is the upper voice's (stem
// up) and the rest beside the whole note the upper voice's too, so the whole
// note goes to the lower voice, where its tie ends, and the text written
// again is the same.
INSTANTIATE_TEST_SUITE_P(
    WholesTiedIntoTheLowerVoiceBesideTheUpperVoicesRest, AbcTunesReadBack,
    ::testing::Values(Tune{"AWholeNoteEach", "X:1\nL:1/8\nK:C\ng9[g9x]\n"},
                      Tune{"TiedBrevesBeforeTiedWholeNotes", "X:1\nL:1/8\nK:C\ng67[g77x\n"},
                      Tune{"TiedBrevesOfOneLength", "X:1\nL:1/8\nK:C\ng77[g77x\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole notes or breves of two lengths that start a bar, where whole notes
// start when the shorter ones end and tie on into a note of the lower voice
// (stem down): the shorter ones are the lower voice's and the longer the
// upper voice's, so that each tie ends in its own voice.
INSTANTIATE_TEST_SUITE_P(
    WholesOfTwoLengthsBeforeWholesTiedIntoTheLowerVoice, AbcTunesReadBack,
    ::testing::Values(Tune{"OneNoteEach", "X:1\nL:1/8\nK:C\nf32&d8C9|\n"},
                      Tune{"AChordOfTheShorterLength", "X:1\nL:1/8\nK:C\na32&[ce]8C9|\n"},
                      Tune{"AChordOfTheLongerLength", "X:1\nL:1/8\nK:C\n[fa]32&d8C9|\n"},
                      Tune{"AChordTiedIntoTheLowerVoice", "X:1\nL:1/8\nK:C\nf32&d8[CE]9|\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole notes or breves of two lengths that start a bar, the longer above,
// with a rest alone next and a note of the upper voice's stems later that
// starts while the lower notes still sound: the line's time holds the longer
// notes in the upper voice, which goes on from them, so they are written in
// the upper voice, and the later note reads back in its own voice.
INSTANTIATE_TEST_SUITE_P(
    LongerWholesHeldByTheUpperVoice, AbcTunesReadBack,
    ::testing::Values(Tune{"BreveAboveAWholeNote", "X:1\nL:1/8\nK:C\nD16D8D & G,8zD16D16\n", true},
                      Tune{"TiedOnIntoLaterBreves", "X:1\nL:1/8\nK:C\nD16-D16-D & G,8zD16-D28\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie on a column of rests alone holds nothing. Where the line's time
// starts the rest with the other voice's last note, the rest reads back
// into that note's column, and a tie sign on either would hold the note on
// past the line's end: the tie is left out.
INSTANTIATE_TEST_SUITE_P(
    TieOnARestStartingWithTheLastNote, AbcTunesReadBack,
    ::testing::Values(Tune{"AfterARestOfEachVoice", "X:1\nL:1/8\nK:C\nz3 e z- & z/5 d\n", true},
                      Tune{"AfterLongRestsOfBothVoices", "X:1\nL:1/8\nK:C\nC<<<e<<ezzz32ez-&f\n", true},
                      Tune{"AfterBarsOfRestUnderATuplet", "X:1\nL:1/8\nK:C\n(6c & ZZZ e z-\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Rests that bring the lower voice up to the bar's last whole notes alone,
// past rests alone of the upper voice: one of them that starts with such a
// rest is as long as it (read back, two rests that start together share a
// column as long as the shorter one, and the longer one goes on after it).
INSTANTIATE_TEST_SUITE_P(
    LowerVoiceCatchingUpPastRestsAlone, AbcTunesReadBack,
    ::testing::Values(Tune{"AfterTheUpperVoicesTiedBreves", "X:1\nL:1/8\nK:C\nG80z88G8 & g\n", true},
                      Tune{"AfterNotesTiedOverTheUpperVoicesShortRests",
                           "X:1\nL:1/8\nK:C\neEE41c4/zzec43 & e\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A chord of dotted whole notes beside one plain whole note, and rests in the
// columns after it: those rests are the voice's of the dotted notes, which
// still sound when the next column starts. The voice rests only from its
// notes' end to where the line's time ends the rest, so that its notes after
// the rests come as early as the staff plays them, and it ends with the line.
INSTANTIATE_TEST_SUITE_P(
    RestsOfAVoiceWhoseDottedNotesStillSound, AbcTunesReadBack,
    ::testing::Values(Tune{"ANoteAfterTheRest", "X:1\nL:1/8\nK:C\nc[g20<ezzzzzzzfzBCG]c\n"},
                      Tune{"RestsBesideTiedWholeNotesToTheEnd", "X:1\nL:1/8\nK:C\nc[g52<ezzzzzzzfzBCG\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A voice silent for less than the shortest rest the reader makes before its
// rest in the next column (broken rhythms that leave a 64th's fraction): it
// rests from its last note in one go to where the column's rest ends, as
// rests of the program's values and a tuplet's rest, and no rest reads back
// longer than written.
INSTANTIATE_TEST_SUITE_P(
    RestsAfterASilenceTooShortForARest, AbcTunesReadBack,
    ::testing::Values(Tune{"BesideADottedEighthThenANote", "X:1\nL:1/8\nK:C\ne<<<<<x<<<[Dx]c\n"},
                      Tune{"BesideADottedSixteenth", "X:1\nL:1/8\nK:C\ne<2<<x<[B<x<\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the reader turns the voices at the lower voice's breves, the voices'
// music from there on changes over, as it is drawn, also where an ending's
// sign stands before the turn among the signs before a note.
INSTANTIATE_TEST_SUITE_P(
    VoicesTurningAfterAnEnding, AbcTunesReadBack,
    ::testing::Values(Tune{"AfterTheUpperVoicesFirstNote", "X:1\nL:1/8\nK:C\nB2[1C33 & C33 & d\n"},
                      Tune{"AfterTheUpperVoicesFirstNoteWithAChordName",
                           "X:1\nL:1/8\nK:C\nB2\"A\"[1C33 & C33 & d\n"},
                      Tune{"OfTheSecondTimeAfterTheUpperVoicesFirstNote", "X:1\nL:1/8\nK:C\nB2[2C33 & C33 & d\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the reader turns the voices at the lower voice's breves, a note of
// the lower voice after the turn that sounds the accidental the lower voice
// set before it goes on in the upper voice's text, where that accidental
// does not hold: it is written with its own.
INSTANTIATE_TEST_SUITE_P(
    VoicesTurningBeforeANoteOfAnAccidentalSetEarlier, AbcTunesReadBack,
    ::testing::Values(Tune{"ASharp", "X:1\nL:1/8\nK:C\nDG & c^f & cG4G,61f & cG4G,68/\n"},
                      Tune{"AFlat", "X:1\nL:1/8\nK:C\nDG & c_B & cG4G,61B & cG4G,68/\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A note of the upper voice on the row of the lower voice's dotted note of
// its value sounds dotted too (the staff holds one dot on the row), so the
// upper voice holds notes of two lengths. At a column no tuplet scales or
// brackets and no written tie holds on, into or over, it goes into the
// lower voice's chord beside its unison, which reads back as a head of each
// voice, the upper one dotted by the row's dot; so too where a third voice
// keeps the voices' columns apart ("DG & G6 & dc/2 & D3/2", also with a tie
// or a triplet at other columns of any voice), where the upper voice's
// chord would read back without the dot. Elsewhere it stays in the upper voice's chord,
// written without the dot the lower voice's note writes, and reads back with
// that dot.
INSTANTIATE_TEST_SUITE_P(
    UpperNoteDottedBesideItsUnison, AbcTunesReadBack,
    ::testing::Values(Tune{"BesideADoubleDottedEighth", "X:1\nL:1/8\nK:C\n[Dc]z/4 & D7/4\n"},
                      Tune{"WithAFlatBesideADottedChord", "X:1\nL:1/8\nK:C\n[G,_c]d/2 & [_G3/2_c3/2]\n"},
                      Tune{"BesideADottedQuarterInTwoBars", "X:1\nL:1/8\nK:C\n[EG]2A2 & E3B|[Bd]2 & B3\n"},
                      Tune{"InAChordBesideADottedChord", "X:1\nL:1/8\nK:C\n[G,B,]2C2 & [B,D]3E\n"},
                      Tune{"BesideALongerThirdVoice", "X:1\nL:1/8\nK:C\nDG & G6 & dc/2 & D3/2\n"},
                      Tune{"BesideAThirdVoiceAndARest", "X:1\nL:1/8\nK:C\nf & G2D & cdc/2 & c3/2\n"},
                      Tune{"InABarWithATie", "X:1\nL:1/8\nK:C\n[Dc]z/4 & D7/4-D\n"},
                      Tune{"BesideALongerThirdVoiceBeforeATieOfTheUpperVoice",
                           "X:1\nL:1/8\nK:C\nDG-G & G6 & dc/2 & D3/2\n"},
                      Tune{"BesideALongerThirdVoiceBeforeATieOfTheLowestVoice",
                           "X:1\nL:1/8\nK:C\nDG & G6 & dc/2 & D3/2A-A\n"},
                      Tune{"BesideAThirdVoiceAndARestBeforeATieOfTheLowerVoice",
                           "X:1\nL:1/8\nK:C\nf & G2D-D & cdc/2 & c3/2\n"},
                      Tune{"BesideALongerThirdVoiceBeforeATripletOfTheUpperVoice",
                           "X:1\nL:1/8\nK:C\nDG(3GAB & G6 & dc/2 & D3/2\n"},
                      Tune{"BesideALongerThirdVoiceBeforeATripletOfTheLowestVoice",
                           "X:1\nL:1/8\nK:C\nDG & G6 & dc/2 & D3/2(3ABc\n"},
                      Tune{"InABarWithATuplet", "X:1\nL:1/8\nK:C\n[Dc]z/4(3ccc & D7/4z/4z\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Notes of one chord of the lower voice of two lengths, late in a long bar
// whose columns leave no place for rests that start with them to reach the
// chord: the longer notes go out as an overlay of their own after plain
// rests all the same, which read back as nothing, the overlay's notes
// joining the chord (in the chord they would sound as long as the shorter).
INSTANTIATE_TEST_SUITE_P(
    ChordOfTwoLengthsNoRestsOfTheColumnsReach, AbcTunesReadBack,
    ::testing::Values(Tune{"ADottedBreveBesideABreveAfterABreve", "X:1\nL:1/8\nK:C\nf40/&f41&C94\n", true},
                      Tune{"ADottedBreveBesideABreveBeforeRestsOfOtherLengths", "X:1\nL:1/8\nK:C\nf40/&f40&C94\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole notes or breves of the upper voice's stemless kind that start
// beside the lower voice's notes while the upper voice's note before them
// still sounds go out as an overlay of their own: written after that note in
// the upper voice, they would start only when it ends.
INSTANTIATE_TEST_SUITE_P(
    WholesStartingWhileTheUpperVoiceSounds, AbcTunesReadBack,
    ::testing::Values(Tune{"AWholeNoteBesideTheLowerVoicesHalves", "X:1\nL:1/8\nK:C\nc16 & E8G4A4 & z8e8\n", true},
                      Tune{"AWholeNoteBelowTheUpperVoicesBreve", "X:1\nL:1/8\nK:C\nG16 & C8E4D4 & z8c8|\n", true},
                      Tune{"ADottedBreveOfThePitchOfTheUpperVoicesBreve",
                           "X:1\nL:1/8\nK:C\nf16 & C8f4-f/2f & z8f24\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Grace notes between columns that start together (a rest of the other
// voice after its note is over, or a note of a third voice beside a
// shorter one): read back, those are one column, and the grace notes lead
// to its notes, shortened where they would take all the shortest one's time.
INSTANTIATE_TEST_SUITE_P(
    GracesBetweenColumnsStartingTogether, AbcTunesReadBack,
    ::testing::Values(Tune{"FourGracesBeforeARestAsLongAsTheNote", "X:1\nL:1/8\nK:C\nG4D{AAAg}f8 & d\n", true},
                      Tune{"OneGraceBeforeARestAfterABrokenRhythm", "X:1\nL:1/8\nK:C\nD>>D{g}z & d\n", true},
                      Tune{"TwoGracesBeforeTheUpperVoicesRest", "X:1\nL:1/8\nK:C\nA2B/{ga}z2 & E\n", true},
                      Tune{"AGraceBeforeANoteStartingWithAShorterOne",
                           "X:1\nL:1/8\nK:C\nd3d & G5 & z>>D{g}\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of the lower voice over one column beside an equal note of the
// upper voice scales the lower voice's notes alone: the upper note keeps its
// length, and the bar is written in two voices. A tie from a lower note the
// tuplet ends early into the upper voice's next note stays in the lower
// voice; a slur that opens and closes on the upper voice's note closes
// there; and where a later bracket of the lower voice overlaps one before
// it, its sign counts the columns the earlier one leaves it.
INSTANTIATE_TEST_SUITE_P(
    OneColumnTupletOfTheLowerVoice, AbcTunesReadBack,
    ::testing::Values(Tune{"WithATieFromTheTupletsNoteIntoTheUpperVoice", "X:1\nL:1/8\nK:C\nF-A & (3::1[GA]|\n", true},
                      Tune{"WithASlurOnTheUpperVoicesNoteBesideTheLowerVoicesSlur",
                           "X:1\nL:1/8\nK:C\nED & g((6GcfGg & e)(z\n", true},
                      Tune{"BeforeOverlappingBracketsOfTheLowerVoice",
                           "X:1\nL:1/8\nK:C\neCD(6 & agabc & aabc(3azb\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of every voice whose bracket starts at grace notes before a
// column of notes of two lengths, which the bar is split by: its sign goes
// after the grace notes, with the column's notes, so that each voice writes
// it (before the grace notes it is the upper voice's alone, and read back
// the lower voice's longer note would keep its written length).
INSTANTIATE_TEST_SUITE_P(
    TupletStartingAtGracesBeforeNotesOfTwoLengths, AbcTunesReadBack,
    ::testing::Values(Tune{"OneGraceBeforeAHalfBesideEighths", "X:1\nL:1/8\nK:C\nD&(3{g}f4&d&\n", true},
                      Tune{"TwoGracesBeforeAHalfBesideEighths", "X:1\nL:1/8\nK:C\nD&(3{ga}f4&d&\n", true},
                      Tune{"OneGraceBeforeAQuarterBesideEighths", "X:1\nL:1/8\nK:C\nD&(3{g}c2&d&\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of the lower voice over the bar line that holds the upper
// voice's whole note or breve (the lower voice has no note of its own
// there), with a tuplet of both voices of its ratio over that column: the
// long note is scaled once, and the bar lasts as long as it sounds.
INSTANTIATE_TEST_SUITE_P(
    LongNoteUnderTupletsOfOneAndOfBothVoices, AbcTunesReadBack,
    ::testing::Values(Tune{"AWholeNoteBesideAnEighthOfEachVoice", "X:1\nL:1/8\nK:C\n(4D&f8&G|d\n", true},
                      Tune{"ABreveBesideAnEighthOfEachVoice", "X:1\nL:1/8\nK:C\n(4D&f16&G|d\n", true},
                      Tune{"AWholeNoteBesideAChordOfTheUpperVoice", "X:1\nL:1/8\nK:C\n(4[DF]&f8&G|d\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A chord of grace notes of two values (as one may enter it) has no ABC
// form: ABC reads a chord of grace notes at its first note's length. It is
// written with every note at its shortest note's value, the one the line's
// time gives the column, and the text reads back to itself.
struct GraceChordCase {
  const char* name;
  int lowerCode;  // the grace notes' codes, the lower one's first
  int upperCode;
};

void PrintTo(const GraceChordCase& c, std::ostream* out) { *out << c.name; }

class GraceChordOfTwoValues : public AbcWriterReadsBack, public ::testing::WithParamInterface<GraceChordCase> {};

TEST_P(GraceChordOfTwoValues, IsWrittenAtItsShortestValueAndReadsBackToItself) {
  KStaffLine staff;
  auto* graces = new KChord(2);
  graces->AddNote(18, GetParam().lowerCode);
  graces->AddNote(16, GetParam().upperCode);
  graces->SetNoteStyle(4, -1);
  staff.GetObjList()->AddTail(graces);
  auto* note = new KChord(4);
  note->AddNote(17, 2);
  staff.GetObjList()->AddTail(note);
  ExpectReadsBack(staff);
}

INSTANTIATE_TEST_SUITE_P(Graces, GraceChordOfTwoValues,
                         ::testing::Values(GraceChordCase{"TheLowerNoteLonger", 4, 6},
                                           GraceChordCase{"TheUpperNoteLonger", 6, 4},
                                           GraceChordCase{"AnEighthBesideAThirtySecond", 2, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tie that holds a note only into one of its pitch that the other voice
// strikes while the tied note still sounds has no ABC form (ABC ties a note
// to the next note of its own voice), nor has one that holds a voice's last
// note into a note the other voice's tie holds as well: it is left out, the
// notes play as they did but for that tie, and the text reads back to
// itself.
struct TieWithNoAbcFormCase {
  const char* name;
  const char* abc;
};

void PrintTo(const TieWithNoAbcFormCase& c, std::ostream* out) { *out << c.name; }

class TieWithNoAbcForm : public AbcWriterReadsBack, public ::testing::WithParamInterface<TieWithNoAbcFormCase> {};

TEST_P(TieWithNoAbcForm, IsLeftOutAndTheTextReadsBackToItself) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(GetParam().abc);
  ASSERT_EQ(staves.size(), 1u);
  int overlapping = 0;
  const std::string played = PlayedOnStaff(*staves[0], true, &overlapping);
  ASSERT_GT(overlapping, 0);
  g_abcUnitLength = 240;
  const std::string music = Written(*staves[0]);
  const std::string text = "L:1/8\r\nK:" + AbcKeyName(staves[0]->GetKeySignatureAt(0)) +
                           AbcClefClause(staves[0]->GetType()) + "\r\n" + music;
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves(text);
  ASSERT_EQ(back.size(), 1u) << text;
  const std::string again = PlayedOnStaff(*back[0], true);
  const std::size_t ties = played.rfind(" ties ");
  const std::size_t tiesAgain = again.rfind(" ties ");
  ASSERT_NE(ties, std::string::npos);
  ASSERT_NE(tiesAgain, std::string::npos);
  EXPECT_EQ(again.substr(0, tiesAgain), played.substr(0, ties)) << text;
  EXPECT_EQ(std::stoi(again.substr(tiesAgain + 6)), std::stoi(played.substr(ties + 6)) - overlapping) << text;
  g_abcUnitLength = 240;
  EXPECT_EQ(AbcMusicOnly(Written(*back[0])), AbcMusicOnly(music));
}

INSTANTIATE_TEST_SUITE_P(
    Ties, TieWithNoAbcForm,
    ::testing::Values(TieWithNoAbcFormCase{"FromAUnisonHoldingOnlyAThirdVoicesBreve",
                                           "X:1\nM:4/4\nL:1/8\nK:C\nB2 & B2 & G42|]"},
                      TieWithNoAbcFormCase{"FromANoteOfAnotherPitchBesideALongerNoteOfAThirdVoice",
                                           "X:1\nM:4/4\nL:1/8\nK:C\nf-B & B/2 & B3 B|]"},
                      TieWithNoAbcFormCase{"FromALowerVoicesLastNoteIntoTheNoteTheUpperVoiceTiesInto",
                                           "X:1\nM:4/4\nL:1/8\nK:C\nD2-c4-c4 & c6|]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tempo mark set in a column of notes (as the palette puts it over the
// first note of a piece) is written with the notes under it, which then read
// back and play as they did: none of the column's notes is lost to the mark.
struct TempoOverNotesCase {
  const char* name;
  const char* music;  // read as a staff; the mark goes over its first column
};

void PrintTo(const TempoOverNotesCase& c, std::ostream* out) { *out << c.name; }

class TempoMarkOverNotes : public AbcWriterReadsBack, public ::testing::WithParamInterface<TempoOverNotesCase> {};

TEST_P(TempoMarkOverNotes, KeepsTheNotesUnderTheMark) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves(std::string("X:1\nM:4/4\nL:1/8\nK:C\n") + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  KStaffLine& staff = *staves[0];
  // The first column of notes or a rest gets the mark: its code on the text
  // row and its number in a text box there.
  KChord* first = nullptr;
  for (POSITION node = staff.GetObjList()->GetHeadPosition(); node != nullptr && first == nullptr;) {
    KChord* column = AsChord(staff.GetObjList()->GetNext(node));
    if (column == nullptr || column->IsBarColumn() || column->IsSignatureColumn()) continue;
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const int code = column->GetNote(i).code;
      if ((code >= 0 && code <= 20) || (code >= 108 && code <= 111)) first = column;
    }
  }
  ASSERT_NE(first, nullptr);
  const std::string before = PlayedOnStaff(staff);
  first->AddNote(9, 10034, 0x1500);
  staff.AddAttachment(new KExtendedObj(first->GetPos(), 9, CString("100"), CString()));
  ASSERT_EQ(PlayedOnStaff(staff), before);
  g_abcUnitLength = 240;
  const std::string written = Written(staff);
  EXPECT_NE(written.find("Q:1/4=100"), std::string::npos) << written;
  ExpectReadsBack(staff);
}

INSTANTIATE_TEST_SUITE_P(Columns, TempoMarkOverNotes,
                         ::testing::Values(TempoOverNotesCase{"ANote", "C2 DE F4|"},
                                           TempoOverNotesCase{"AChord", "[C,G,E]4 G4|"},
                                           TempoOverNotesCase{"ARest", "z2 DE F4|"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns of the two voices of a bar that start together stand as one
// column when read back; the staff may hold them apart, the lower voice's
// first. What the writer puts between or before them goes where the column
// read back puts it.
struct ApartColumnsCase {
  const char* name;
  bool graceBefore;  // grace notes before the lower voice's note
  bool upperRest;    // the upper voice rests where the lower one's note starts
  bool slur = false;  // a slur from the lower voice's note to a later note
  // A slur from the upper chord to a later note of the lower voice alone:
  // it opens in the lower voice, before that voice's note written already.
  bool slurToLowerNote = false;
};

void PrintTo(const ApartColumnsCase& c, std::ostream* out) { *out << c.name; }

class ColumnsThatStartTogether : public AbcWriterReadsBack,
                                 public ::testing::WithParamInterface<ApartColumnsCase> {};

TEST_P(ColumnsThatStartTogether, ReadBackAsTheOneColumnTheyMake) {
  // A sixteenth of the lower voice beside the upper voice's rest, then an
  // eighth of the lower voice and an upper chord of eighths (or an eighth
  // rest alone, the upper voice's), both after it.
  KStaffLine staff;
  auto add = [&staff](int pos, std::initializer_list<std::pair<int, int>> entries) {
    auto* column = new KChord(pos);
    for (const auto& [row, code] : entries) column->AddNote(row, code);
    staff.GetObjList()->AddTail(column);
    return column;
  };
  add(2, {{16, 3}, {17, 3}, {18, 18}});
  if (GetParam().graceBefore) add(4, {{12, 4}})->SetNoteStyle(4, -1);
  add(7, {{16, 1}});
  if (GetParam().upperRest) {
    add(8, {{22, 17}});
  } else {
    add(8, {{16, 0}, {18, 0}});
  }
  if (GetParam().slur) {
    add(10, {{16, 0}});
    staff.AddAttachment(new KExtendedObj(7, 20, KExtendedObj::kSlur, 27, -6, 54, 0));
  }
  if (GetParam().slurToLowerNote) {
    add(10, {{17, 1}});
    staff.AddAttachment(new KExtendedObj(8, 20, KExtendedObj::kSlur, 27, -6, 36, 0));
  }
  ExpectReadsBack(staff);
}

INSTANTIATE_TEST_SUITE_P(Bars, ColumnsThatStartTogether,
                         ::testing::Values(ApartColumnsCase{"Alone", false, false},
                                           ApartColumnsCase{"AfterGraceNotes", true, false},
                                           ApartColumnsCase{"AfterGraceNotesBesideTheUpperRest", true, true},
                                           ApartColumnsCase{"AfterGraceNotesWithASlurFromTheLowerNote", true,
                                                            false, true},
                                           ApartColumnsCase{"WithASlurFromTheUpperChordToALaterLowerNote", false,
                                                            false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ties on columns of a bar of three voices whose notes start together:
// read back, those columns are one, whose tie the writer gives the voice
// that holds on; the staff's own columns write the tie there too.
struct TieBesideVoicesCase {
  const char* name;
  std::vector<std::pair<int, std::vector<std::pair<int, int>>>> columns;  // position: (row, code)s
  std::vector<std::pair<int, int>> ties;                                  // column, columns spanned
};

void PrintTo(const TieBesideVoicesCase& c, std::ostream* out) { *out << c.name; }

class TieBesideOtherVoices : public AbcWriterReadsBack, public ::testing::WithParamInterface<TieBesideVoicesCase> {};

TEST_P(TieBesideOtherVoices, IsWrittenWhereTheColumnReadBackWritesIt) {
  KStaffLine staff;
  for (const auto& [pos, entries] : GetParam().columns) {
    auto* column = new KChord(pos);
    for (const auto& [row, code] : entries) column->AddNote(row, code);
    staff.GetObjList()->AddTail(column);
  }
  for (const auto& [pos, span] : GetParam().ties)
    staff.AddAttachment(new KExtendedObj(pos, 20, KExtendedObj::kTie, span * 9, -6, span * 18, 0));
  ExpectReadsBack(staff, true);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TieBesideOtherVoices,
    ::testing::Values(
        // "cB2A2 & B2ze- & G,6": the lower voice's last eighth, tied on,
        // starts with the upper voice's last quarter, which sounds longer.
        TieBesideVoicesCase{"OnTheLowerVoicesLastNoteBesideALongerOneOfTheUpperVoice",
                            {{2, {{17, 0}, {18, 9}, {27, 11}, {27, 36}}}, {4, {{18, 8}}}, {6, {{19, 8}}},
                             {8, {{15, 1}}}},
                            {{8, 1}}},
        // "d2c2 & gDc2 & c2", two ties from the first column: the third
        // voice's c is held into the next c; the notes of the first two
        // voices hold nothing in their own voices.
        TieBesideVoicesCase{"TwoTiesThatHoldOnlyTheThirdVoicesNote",
                            {{2, {{16, 8}, {13, 1}, {17, 9}}},
                             {4, {{23, 1}}},
                             {5, {{17, 8}, {17, 9}}},
                             {7, {{18, 15}, {22, 15}}}},
                            {{2, 2}, {2, 3}}},
        // "G,-B,z14 & B,2z14G,24 & G,16": the tie's arc ends at the next
        // column, whose B, the lower voice's B,2 still sounds into; the
        // third voice's G,16 is held into the G,24 struck when it ends.
        TieBesideVoicesCase{"OverANoteOfTheNextColumnStruckWhileItsPitchSounds",
                            {{2, {{27, 0}, {25, 9}, {27, KChord::kBreve}}},
                             {4, {{25, 0}}},
                             {5, {{18, 14}, {18, KChord::kDoubleDot}, {22, 14}, {22, KChord::kDoubleDot}}},
                             {7, {{27, KChord::kBreve}, {27, KChord::kDot}}}},
                            {{2, 2}}},
        // "[B4D4]-D & z4D": the upper chord's tie holds its D on into the
        // upper voice's D, which starts with the lower voice's D in a column
        // after that one's; the lower voice keeps its own D.
        TieBesideVoicesCase{"IntoTheUpperVoicesNoteAfterTheLowerVoicesNoteOfItsPitch",
                            {{2, {{18, 10}, {23, 10}, {17, 15}}}, {4, {{23, 1}}}, {5, {{23, 0}}}},
                            {{2, 3}}},
        // "cz/2g- & D/2ED": the line's last notes of the two voices start
        // together in columns of their own, the upper one's tied on into
        // nothing. Read back they are one column, whose tie goes to the
        // lower voice: it is written there.
        TieBesideVoicesCase{"OnTheUpperVoicesLastNoteIntoNothingBesideTheLowerVoicesLastNote",
                            {{2, {{17, 0}, {23, 3}}}, {3, {{22, 1}}}, {4, {{18, 18}}}, {5, {{23, 1}}}, {6, {{13, 0}}}},
                            {{6, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A column of the upper voice's notes of two lengths beside a rest (the
// other voice's, by the voices' stems) whose longer notes are as long as
// the rest: they go to the lower voice in the rest's place. As a further
// overlay beside that rest they would read back into the lower voice with
// it, where a voice's notes leave its rest out, and write other ABC.
struct RestBesideLongerNotesCase {
  const char* name;
  std::vector<std::pair<int, std::vector<std::pair<int, int>>>> columns;  // position: (row, code)s
};

void PrintTo(const RestBesideLongerNotesCase& c, std::ostream* out) { *out << c.name; }

class RestBesideLongerNotes : public AbcWriterReadsBack,
                              public ::testing::WithParamInterface<RestBesideLongerNotesCase> {};

TEST_P(RestBesideLongerNotes, GivesItsPlaceToThemAndReadsBackToTheSameText) {
  KStaffLine staff;
  for (const auto& [pos, entries] : GetParam().columns) {
    auto* column = new KChord(pos);
    for (const auto& [row, code] : entries) column->AddNote(row, code);
    staff.GetObjList()->AddTail(column);
  }
  g_abcUnitLength = 240;
  const std::string music = AbcMusicOnly(Written(staff));
  EXPECT_EQ(std::count(music.begin(), music.end(), '&'), 1) << music;  // two voices, no overlay of the rest alone
  ExpectReadsBack(staff, true);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, RestBesideLongerNotes,
    ::testing::Values(
        // C sixteenth, F and g quarters, a quarter rest: "C/2 & [F2g2]".
        RestBesideLongerNotesCase{"AtTheBarsStart", {{2, {{24, 2}, {21, 8}, {13, 8}, {18, 16}}}}},
        // B eighth, then e eighth, A quarter, a quarter rest: "Be & zA2".
        RestBesideLongerNotesCase{"AfterTheUpperVoicesNote", {{2, {{18, 0}}}, {3, {{15, 0}, {19, 8}, {18, 16}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two columns that start together and sound a row at different pitches,
// the lower voice's natural first, then the upper voice's flat (as the
// staff reads a bar of three voices): the upper voice's next note on the
// row sounds flat by their order, which the reader may turn round, so it
// is written with its accidental.
struct RowByOrderCase {
  const char* name;
  const char* abc;
};

void PrintTo(const RowByOrderCase& c, std::ostream* out) { *out << c.name; }

class RowSoundingByColumnOrder : public AbcWriterReadsBack, public ::testing::WithParamInterface<RowByOrderCase> {};

TEST_P(RowSoundingByColumnOrder, WritesTheAccidentalItsNotesSound) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(GetParam().abc);
  ASSERT_EQ(staves.size(), 1u);
  ExpectReadsBack(*staves[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, RowSoundingByColumnOrder,
    ::testing::Values(RowByOrderCase{"NoteAfterTheLowerVoicesLastNote", "X:1\nL:1/8\nK:C\n[G]4 _e e & E c4 & z2 e |\n"},
                      RowByOrderCase{"NoteBesideTheLowerVoicesNextNote",
                                     "X:1\nL:1/8\nK:C\n[G]4 _e e & E A2 & z2 e e |\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A further overlay's note with an accidental, in a column where the first
// voice holds another note, and a later note of the first voice on that
// row: ABC keeps each voice's accidentals to the voice (abc2midi), so each
// voice of the written bar, read alone, sounds the pitches the staff sounds.
struct OverlayAccidentalCase {
  const char* name;
  const char* abc;
};

void PrintTo(const OverlayAccidentalCase& c, std::ostream* out) { *out << c.name; }

// Each note's onset and the pitch it sounds, from a bar line on.
std::set<std::pair<int, int>> PitchesByOnset(const KStaffLine& line) {
  std::set<std::pair<int, int>> pitches;
  const KLineTime time(line);
  stavlin_test::NotePitchesAlong along(line);
  for (const KColumnTime& column : time.Columns()) {
    if (column.kind != KColumnTime::Kind::kNotes) continue;
    for (int i = 0; i < column.chord->GetNoteCount(); ++i) {
      const NotePair note = column.chord->GetNote(i);
      if (abc_writer::IsNoteEntry(note.code) && !KLineTime::IsGraceCode(note.code))
        pitches.emplace(column.start, along.At(note.position, column.pos));
    }
  }
  return pitches;
}

class FurtherOverlayAccidental : public AbcWriterReadsBack,
                                 public ::testing::WithParamInterface<OverlayAccidentalCase> {};

TEST_P(FurtherOverlayAccidental, StaysInItsOverlayAndTheFirstVoiceWritesItsOwn) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(GetParam().abc);
  ASSERT_EQ(staves.size(), 1u);
  const std::string music = AbcMusicOnly(Written(*staves[0]));
  std::set<std::pair<int, int>> voices;
  for (std::size_t from = 0; from <= music.size();) {
    const std::size_t to = std::min(music.find('&', from), music.size());
    ResetAbcReaderState();
    std::vector<std::unique_ptr<KStaffLine>> alone = ReadAbcStaves("L:1/8\nK:C\n" + music.substr(from, to - from));
    ASSERT_EQ(alone.size(), 1u) << music;
    for (const auto& pitch : PitchesByOnset(*alone[0])) voices.insert(pitch);
    from = to + 1;
  }
  EXPECT_EQ(voices, PitchesByOnset(*staves[0])) << music;
}

INSTANTIATE_TEST_SUITE_P(
    Bars, FurtherOverlayAccidental,
    ::testing::Values(OverlayAccidentalCase{"ANoteAfterTheOverlaysFlat", "X:1\nL:1/8\nK:C\nG8-G7E & z8 & _E16 |\n"},
                      OverlayAccidentalCase{"AChordAfterTheOverlaysFlat",
                                            "X:1\nL:1/8\nK:C\nG8-G7[CE] & z8 & _E16 |\n"},
                      OverlayAccidentalCase{"ANoteAfterTheFlatOfTheOverlaysChord",
                                            "X:1\nL:1/8\nK:C\nB,8-B,7E & z8 & [C16_E16] |\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Key changes of a line that has them, each before a quarter note: the
// reader makes no key change of a key field that repeats the key it reads
// in (the line's own, or the last key field's), so the writer writes none.
struct KeyChangeCase {
  const char* name;
  int lineKey;
  std::vector<int> changes;  // each change's key entry (16 + the old key: back to C)
  const char* fields;        // the key fields written, in their order
};

class KeyChangesOfALine : public AbcWriterReadsBack, public ::testing::WithParamInterface<KeyChangeCase> {};

TEST_P(KeyChangesOfALine, AreWrittenOnlyWhereTheKeyChangesAndReadBack) {
  KStaffLine staff(0, GetParam().lineKey, 0);  // a treble staff
  staff.ModifyFlags(KLineObj::kFlagKeyChanges, 1);
  int pos = 2;
  for (const int change : GetParam().changes) {
    auto* key = new KChord(pos++);
    key->AddNote(1, KChord::kKeySignature);
    key->AddNote(1, change);
    staff.GetObjList()->AddTail(key);
    auto* note = new KChord(pos++);
    note->AddNote(16, 4);
    staff.GetObjList()->AddTail(note);
  }
  const std::string music = AbcMusicOnly(Written(staff));
  std::string fields;
  for (std::size_t at = music.find("[K:"); at != std::string::npos; at = music.find("[K:", at + 1))
    fields += music.substr(at, music.find(']', at) + 1 - at);
  EXPECT_EQ(fields, GetParam().fields) << music;
  ExpectReadsBack(staff);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyChangesOfALine,
    ::testing::Values(KeyChangeCase{"RepeatingTheKeyOfTheLine", 2, {2}, ""},
                      KeyChangeCase{"BackToCOnALineInC", 0, {20}, ""},
                      KeyChangeCase{"RepeatingTheLastKeyChange", 0, {4, 4}, "[K:D]"},
                      KeyChangeCase{"BackToTheKeyOfTheLineAfterAChange", 2, {4, 2}, "[K:D][K:G]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns under a bracket "3" that starts at the first: the columns'
// entries (row and code: 0 eighth, 1 eighth stem down, 8 quarter, 9 quarter
// stem down, 36 a dot) at their positions, and the bracket's width.
struct UnderTripletCase {
  const char* name;
  std::vector<int> positions;
  int bracketPixels;
  std::vector<std::vector<std::pair<int, int>>> columns;
};

void PrintTo(const UnderTripletCase& c, std::ostream* out) { *out << c.name; }

// The case's staff: its columns and the bracket over them.
void BuildUnderTriplet(const UnderTripletCase& c, KStaffLine& staff, KExtendedObj*& bracket) {
  for (std::size_t k = 0; k < c.columns.size(); ++k) {
    auto* column = new KChord(c.positions[k]);
    for (const auto& [row, code] : c.columns[k]) column->AddNote(row, code);
    staff.GetObjList()->AddTail(column);
  }
  bracket = new KExtendedObj(c.positions.front(), 10, KExtendedObj::kNumberedBracket, 0, 0, c.bracketPixels, 0);
  bracket->SetText(CString("3"));
  staff.AddAttachment(bracket);
}

constexpr int kColumnPixels = 18;

// A tuplet over both voices of a bar whose one voice is silent under it
// between two of its columns, where no rests of the tuplet's time that start
// with the bar's columns fill that silence: its note after the silence waits
// for the other voice's column before it (columns follow one another).
class VoiceSilentUnderATupletOfBothVoices : public AbcWriterReadsBack,
                                            public ::testing::WithParamInterface<UnderTripletCase> {};

TEST_P(VoiceSilentUnderATupletOfBothVoices, ReadsBackWithTheVoicesNotesInTheirTime) {
  KStaffLine staff;
  KExtendedObj* bracket = nullptr;
  BuildUnderTriplet(GetParam(), staff, bracket);
  const KLineTime time(staff);
  ASSERT_EQ(time.TupletVoiceOf(bracket), -1);
  ExpectReadsBack(staff, true);
}

INSTANTIATE_TEST_SUITE_P(Voices, VoiceSilentUnderATupletOfBothVoices,
                         ::testing::Values(UnderTripletCase{"Upper",
                                                            {2, 4, 5},
                                                            4 * kColumnPixels - 4,
                                                            {{{12, 0}, {17, 9}}, {{17, 1}}, {{17, 8}}}},
                                           UnderTripletCase{"Lower",
                                                            {2, 4, 5},
                                                            4 * kColumnPixels - 4,
                                                            {{{12, 8}, {17, 1}}, {{12, 0}}, {{17, 9}}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A triplet over a bar of one voice whose second column holds notes of two
// lengths: written in two voices by the notes' lengths, the longer notes'
// voice rests up to them in the triplet's time (a rest of the program's
// values alone lasts no such time).
class ChordOfTwoLengthsUnderATriplet : public AbcWriterReadsBack,
                                       public ::testing::WithParamInterface<UnderTripletCase> {};

TEST_P(ChordOfTwoLengthsUnderATriplet, ReadsBackWithEachNoteAsLongAsItSounds) {
  KStaffLine staff;
  KExtendedObj* bracket = nullptr;
  BuildUnderTriplet(GetParam(), staff, bracket);
  ExpectReadsBack(staff, true);
}

INSTANTIATE_TEST_SUITE_P(
    Chords, ChordOfTwoLengthsUnderATriplet,
    ::testing::Values(UnderTripletCase{"EighthAndQuarter",
                                       {2, 3, 4},
                                       2 * kColumnPixels + 14,
                                       {{{17, 1}}, {{17, 1}, {12, 9}}, {{15, 1}}}},
                      UnderTripletCase{"EighthAndDottedEighth",
                                       {2, 3, 4},
                                       2 * kColumnPixels + 14,
                                       {{{17, 1}}, {{17, 1}, {12, 1}, {12, KChord::kDot}}, {{15, 1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A triplet after a dotted column of two voices, over a rest both voices
// take and then one voice's note and rests: the voice that is behind after
// the first rest leaves the later rests to the voice whose note ends there
// (its own rests up to them would start columns where the staff has none),
// so its sign counts the one rest it writes. Counting the rests it leaves
// to the other voice, its tuplet would stay open and scale that voice's
// notes read after it.
struct RestsLeftToOneVoiceCase {
  const char* name;
  std::vector<int> laterRests;  // the rests' codes after the lower voice's note (17 eighth, 18 sixteenth)
};

void PrintTo(const RestsLeftToOneVoiceCase& c, std::ostream* out) { *out << c.name; }

class RestsLeftToOneVoiceUnderATriplet : public AbcWriterReadsBack,
                                         public ::testing::WithParamInterface<RestsLeftToOneVoiceCase> {};

TEST_P(RestsLeftToOneVoiceUnderATriplet, ReadsBackWithEveryVoiceInItsTime) {
  KStaffLine staff;
  std::vector<std::vector<std::pair<int, int>>> columns = {
      {{12, 0}, {12, 1}, {12, KChord::kDot}}, {{18, 17}}, {{13, 1}}};
  for (const int rest : GetParam().laterRests) columns.push_back({{18, rest}});
  for (std::size_t k = 0; k < columns.size(); ++k) {
    auto* column = new KChord(static_cast<int>(k) + 2);
    for (const auto& [row, code] : columns[k]) column->AddNote(row, code);
    staff.GetObjList()->AddTail(column);
  }
  // (Over the columns after the first.)
  const int width = static_cast<int>(columns.size() - 1) * kColumnPixels - 4;
  auto* bracket = new KExtendedObj(3, 10, KExtendedObj::kNumberedBracket, 0, 0, width, 0);
  bracket->SetText(CString("-3"));
  staff.AddAttachment(bracket);
  ExpectReadsBack(staff, true);
}

INSTANTIATE_TEST_SUITE_P(Voices, RestsLeftToOneVoiceUnderATriplet,
                         ::testing::Values(RestsLeftToOneVoiceCase{"AnEighthAndASixteenth", {17, 18}},
                                           RestsLeftToOneVoiceCase{"TwoEighths", {17, 17}},
                                           RestsLeftToOneVoiceCase{"AQuarter", {16}},
                                           RestsLeftToOneVoiceCase{"ThreeSixteenths", {18, 18, 18}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chord of one voice of more dotted notes than a column holds notes and
// dots of their own: each dot lengthens the notes a step beside it too, so
// the staff holds a dot on every other row. Read back, every note sounds,
// dotted.
struct SharedDotsCase {
  const char* name;
  int code;      // the notes' value
  int lowest;    // the row of the chord's lowest note
  int notes;     // one on each row upwards
  int firstDot;  // the row of the lowest dot, one on every other row from it
};

void PrintTo(const SharedDotsCase& c, std::ostream* out) { *out << c.name; }

class ChordOfDottedNotesSharingDots : public AbcWriterReadsBack,
                                      public ::testing::WithParamInterface<SharedDotsCase> {};

TEST_P(ChordOfDottedNotesSharingDots, ReadsBackWithEveryNoteDotted) {
  const SharedDotsCase& c = GetParam();
  KStaffLine staff;
  auto* chord = new KChord(2);
  for (int k = 0; k < c.notes; ++k) chord->AddNote(c.lowest - k, c.code);
  for (int row = c.firstDot; row > c.lowest - c.notes; row -= 2) chord->AddNote(row, KChord::kDot);
  // (The fixture: every note of the chord is heard dotted.)
  KChord plain(2);
  plain.AddNote(c.lowest, c.code);
  std::set<int> lengths;
  for (int i = 0; i < chord->GetNoteCount(); ++i) {
    if (chord->GetNote(i).code == c.code) lengths.insert(chord->GetNoteLength(i));
  }
  ASSERT_EQ(lengths, std::set<int>{plain.GetNoteLength(0) * 3 / 2});
  staff.GetObjList()->AddTail(chord);
  ExpectReadsBack(staff);
}

INSTANTIATE_TEST_SUITE_P(Chords, ChordOfDottedNotesSharingDots,
                         ::testing::Values(SharedDotsCase{"ElevenEighths", 0, 25, 11, 25},
                                           SharedDotsCase{"ElevenWholeNotes", KChord::kWholeNote, 24, 11, 24},
                                           SharedDotsCase{"ThirteenHalfNotesDottedBetweenThem", 10, 25, 13, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two brackets of one sign over one voice, the later starting under the
// earlier, which runs on over a bar line: a player keeps the earlier one's
// time where both span, so the later one's sign goes after the earlier one's
// last note (a reader leaves out a sign inside an open tuplet).
TEST_F(AbcWriterReadsBack, TupletStartingUnderAnEarlierOneOverABarLineReadsBackWithBoth) {
  KStaffLine staff;
  constexpr int kQuarter = 8;
  constexpr int kBarLine = 21;
  for (int pos = 0; pos < 6; ++pos) {
    auto* column = new KChord(pos);
    column->AddNote(18 - pos, pos == 2 ? kBarLine : kQuarter);
    staff.GetObjList()->AddTail(column);
  }
  const auto bracketOver = [&staff](int first, int last) {
    auto* bracket =
        new KExtendedObj(first, 10, KExtendedObj::kNumberedBracket, 0, 0, (last - first) * kColumnPixels + 14, 0);
    bracket->SetText(CString("6"));
    staff.AddAttachment(bracket);
  };
  bracketOver(0, 3);
  bracketOver(3, 5);
  const std::string played = PlayedOnStaff(staff, true);
  // Each quarter sounds two thirds of its length, the one under both brackets
  // too (not scaled twice).
  EXPECT_NE(played.find(" end 1600 "), std::string::npos) << played;
  ExpectReadsBack(staff, true);
}

// Two brackets of one voice starting on the same column, the one that comes
// first over fewer notes: its time holds over its notes and the other's over
// the rest of its own, so the other's sign goes after the first one's last
// note (a reader leaves out a sign inside an open tuplet; "(3(6::5" lost the
// sextuplet).
TEST_F(AbcWriterReadsBack, TupletStartingWithAnEarlierOneOnTheSameColumnReadsBackWithBoth) {
  for (const char* later : {"+6:2", "6:2"}) {
    SCOPED_TRACE(later);
    KStaffLine staff;
    constexpr int kEighth = 0;
    for (int pos = 0; pos < 5; ++pos) {
      auto* column = new KChord(pos);
      column->AddNote(18 - pos, kEighth);
      staff.GetObjList()->AddTail(column);
    }
    const auto bracketOver = [&staff](int last, const char* text) {
      auto* bracket = new KExtendedObj(0, 10, KExtendedObj::kNumberedBracket, 0, 0, last * kColumnPixels + 4, 0);
      bracket->SetText(CString(text));
      staff.AddAttachment(bracket);
    };
    // (Of two marks on one column, the one added later comes first.)
    bracketOver(4, later);
    bracketOver(2, "3");
    // The triplet's three eighths last two thirds of one, the sextuplet's
    // other two a third.
    ASSERT_EQ(PlayedOnStaff(staff, true), "0:51/160 160:52/160 320:54/160 480:56/80 560:57/80 end 640 ties 0");
    ExpectReadsBack(staff, true);
  }
}

// Two alike brackets over the same notes: either alone scales them, so the
// sign is written once.
TEST_F(AbcWriterReadsBack, TwoAlikeTupletBracketsOverTheSameNotesReadBackAsOneTuplet) {
  KStaffLine staff;
  constexpr int kEighth = 0;
  for (int pos = 0; pos < 3; ++pos) {
    auto* column = new KChord(pos);
    column->AddNote(18 - pos, kEighth);
    staff.GetObjList()->AddTail(column);
  }
  for (int k = 0; k < 2; ++k) {
    auto* bracket = new KExtendedObj(0, 10, KExtendedObj::kNumberedBracket, 0, 0, 2 * kColumnPixels + 14, 0);
    bracket->SetText(CString("3"));
    staff.AddAttachment(bracket);
  }
  ASSERT_EQ(PlayedOnStaff(staff, true), "0:51/160 160:52/160 320:54/160 end 480 ties 0");
  ExpectReadsBack(staff, true);
}

// A staff of random columns: notes of every length with dots, rests, chords,
// accidentals and bars, on any row of the staff, in any clef and key.
std::unique_ptr<KStaffLine> RandomStaff(unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const int kinds[] = {0, 0, 0, 1, 9, 10, 12};
  auto staff = std::make_unique<KStaffLine>();
  staff->SetType(kinds[pick(0, 6)]);
  staff->SetKeySignature(pick(0, 15), 0, 0);
  const int columns = pick(1, 24);
  int pos = 0;
  for (int c = 0; c < columns; ++c, ++pos) {
    auto* column = new KChord(pos);
    // A line starts with music (a line of a lone bar line is no music).
    const int what = c == 0 ? pick(2, 9) : pick(0, 9);
    if (what == 0) {
      column->AddNote(18, 21 + pick(0, 2));
    } else if (what == 1) {
      column->AddNote(18, 14 + pick(0, 6));
    } else {
      const int code = (pick(0, 6) * 2) % 14;  // stem-down codes of whole to 32nd notes
      const int notes = pick(1, 3);
      int row = pick(KStaffLine::kFirstRow + 4, KStaffLine::kLastRow - 12);
      for (int n = 0; n < notes; ++n, row += pick(1, 4)) {
        column->AddNote(row, code);
        if (pick(0, 4) == 0) column->AddNote(row, 27 + pick(0, 4));
      }
      if (code >= 2 && code <= 8 && pick(0, 3) == 0)
        column->AddNote(column->GetNote(0).position, KChord::kDot);
    }
    staff->GetObjList()->AddTail(column);
  }
  return staff;
}

class RandomStavesReadBack : public AbcWriterReadsBack, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomStavesReadBack, AStaffOfRandomColumnsReadsBackAsItPlays) {
  std::unique_ptr<KStaffLine> staff = RandomStaff(GetParam());
  ExpectReadsBack(*staff);
}

// A named line of music and what is expected of it.
struct MusicCase {
  const char* name;
  const char* music;
  const char* expected;
};
void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }

// The check hears each note as long as playback sounds it: a tuplet of one
// voice scales that voice's notes only, the other voice's note beside it
// keeps its length. (The lengths are abc2midi's for the same music, in ticks
// of 480 to the quarter; the pitches are the check's, 20 below MIDI's.)
class TupletOfOneVoiceHeard : public AbcWriterReadsBack, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(TupletOfOneVoiceHeard, EachVoicesNoteSoundsAsPlaybackSoundsIt) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(std::string("L:1/8\r\nK:C\r\n") + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  const std::string played = PlayedOnStaff(*staves[0], true);
  EXPECT_EQ(played.substr(0, played.find(' ')), GetParam().expected) << played;
}

INSTANTIATE_TEST_SUITE_P(
    Voices, TupletOfOneVoiceHeard,
    ::testing::Values(MusicCase{"FirstVoicesTripletBesideTheOverlaysEighth", "(3dzz & B|", "0:51/240+54/160"},
                      MusicCase{"OverlaysTripletBesideTheFirstVoicesQuarter", "B2&(3efg|", "0:51/480+56/160"},
                      MusicCase{"TripletOfTheFirstVoiceOverPlainEighthsOfTheOverlay", "(3AAA&AAA|",
                                "0:49/160+49/240"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of the upper voice that goes on past the bar line, beside notes
// of an overlay that it does not scale (the overlay's notes stand before it,
// or it starts in a later overlay): its sign, left open at the bar's "&",
// would count the overlay's notes and scale them, so the tuplet is written
// as two signs, one for its notes in the bar and one after the bar line, in
// a next bar of one voice or of two.
struct LineCase {
  const char* name;
  const char* music;
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class UpperVoicesTupletPastTheBarBesideAnOverlay : public AbcWriterReadsBack,
                                                   public ::testing::WithParamInterface<LineCase> {};

TEST_P(UpperVoicesTupletPastTheBarBesideAnOverlay, ReadsBackWithTheOverlaysNotesInTheirLength) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(std::string("L:1/8\r\nK:C\r\n") + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  ExpectReadsBack(*staves[0], true);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, UpperVoicesTupletPastTheBarBesideAnOverlay,
    ::testing::Values(LineCase{"OpenedByAThirdVoiceAfterTheSecondVoicesQuarter", "D&c2&c(4D|z&c"},
                      LineCase{"OpenedByAThirdVoiceAfterARestIntoABarOfTwoVoices", "f42z&&(4D|D&c2"},
                      LineCase{"OfTheFirstVoiceBesideAnOverlaysEighthIntoABarOfTwoVoices", "(8cdf&e|Cd8cf&D/E"},
                      LineCase{"OfTheFirstVoiceBesideAnOverlaysLowNoteIntoABarOfTwoVoices", "(4cd&C|c3z&C"}),
    [](const auto& info) { return std::string(info.param.name); });

// A further overlay's longer note beside the lower voice's shorter one, after
// breves the bar's columns start with: no rests of the program's values go
// from column to column there, and the longest that fit run into a column,
// so the overlay's rests are others that start with none; kept in the lower
// voice's chord, the note read back as long as the shorter one.
class FurtherOverlayAfterBreves : public AbcWriterReadsBack, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FurtherOverlayAfterBreves, ReadsBackWithItsNoteInItsLength) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(std::string("L:1/8\r\nK:C\r\n") + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  ExpectReadsBack(*staves[0], true);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, FurtherOverlayAfterBreves,
    ::testing::Values(LineCase{"AfterAnEighth", "G16G16 & C6D16E16Fc2 & z6z15z15z3a3"},
                      LineCase{"AfterADottedSixteenth", "G16G16 & C6D16E16F3/2c6 & z6z15z15z7/2a7"},
                      LineCase{"AfterADottedSixteenthBesideAShortFirstNote", "G16G16 & C2D16E16F3/2c2 & z2z15z15z7/2a3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A beam over more flagged columns than one group of the staff may join
// (thirty-two) is written with a blank before the thirty-third: read back,
// the staff starts a new group there, and writes that blank again.
TEST_F(AbcWriterReadsBack, ABeamOfMoreColumnsThanAGroupJoinsIsWrittenApartWhereTheStaffPartsIt) {
  KStaffLine staff;
  constexpr int kColumns = 40;
  for (int pos = 0; pos < kColumns; ++pos) {
    auto* column = new KChord(pos);
    column->AddNote(21, 0);  // an eighth on F, stem up
    // One beam from the first to the last: it opens, goes on, and closes.
    column->SetVoiceStem(1, pos == 0 ? 7 : pos == kColumns - 1 ? 8 : -1);
    staff.GetObjList()->AddTail(column);
  }
  g_abcUnitLength = 240;
  const std::string music = AbcMusicOnly(Written(staff));
  EXPECT_EQ(music.substr(0, music.find_first_of("\r\n")), std::string(32, 'F') + " " + std::string(8, 'F'));
  ExpectReadsBack(staff);
}

// A beam over notes and grace notes written on from them with no blank:
// the reader counts the grace columns in the group, which parts after
// beam::kMaxColumns columns, and the text is written apart where it does.
struct BeamOverGracesCase {
  const char* name;
  int notesBefore;
  int graces;
  int notesAfter;
  int notesAfterInTheGroup;  // of the notes after the grace notes, those in the grace notes' last group
};

class BeamOverGraceNotes : public AbcWriterReadsBack, public ::testing::WithParamInterface<BeamOverGracesCase> {};

TEST_P(BeamOverGraceNotes, IsWrittenApartWhereTheGroupCountingTheGraceNotesParts) {
  const BeamOverGracesCase& c = GetParam();
  KStaffLine staff;
  const int columns = c.notesBefore + c.graces + c.notesAfter;
  for (int pos = 0; pos < columns; ++pos) {
    auto* column = new KChord(pos);
    column->AddNote(21, 0);  // an eighth on F, stem up
    if (pos >= c.notesBefore && pos < c.notesBefore + c.graces) column->SetNoteStyle(4, -1);  // small: a grace note
    column->SetVoiceStem(1, pos == 0 ? 7 : pos == columns - 1 ? 8 : -1);
    staff.GetObjList()->AddTail(column);
  }
  g_abcUnitLength = 240;
  const std::string music = AbcMusicOnly(Written(staff));
  // Where the blanks stand: the grace notes' own text left out.
  std::string shape = music.substr(0, music.find_first_of("\r\n"));
  const std::size_t open = shape.find('{');
  const std::size_t close = shape.find('}');
  ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << music;
  shape.erase(open + 1, close - open - 1);
  const auto notes = [](int count) { return std::string(static_cast<std::size_t>(count), 'F'); };
  const int rest = c.notesAfter - c.notesAfterInTheGroup;
  EXPECT_EQ(shape, notes(c.notesBefore) + "{}" + notes(c.notesAfterInTheGroup) + (rest > 0 ? " " + notes(rest) : ""))
      << music;
  ExpectReadsBack(staff);
}

INSTANTIATE_TEST_SUITE_P(Beams, BeamOverGraceNotes,
                         ::testing::Values(BeamOverGracesCase{"GroupEndingAfterTheGraceNotes", 1, 20, 20, 11},
                                           BeamOverGracesCase{"GroupEndingAmongTheGraceNotes", 20, 20, 20, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line of music read, written as expected, and read back so.
class WrittenAndReadBack : public AbcWriterReadsBack, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(WrittenAndReadBack, AsExpected) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves(std::string("L:1/8\r\nK:C\r\n") + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  std::string written = AbcMusicOnly(Written(*staves[0]));
  while (!written.empty() && (written.back() == '\n' || written.back() == '\r')) written.pop_back();
  EXPECT_EQ(written, GetParam().expected);
  ExpectReadsBack(*staves[0], true);
}

// Grace notes that lead to notes of the lower voice alone, the upper voice
// resting there, are written with those notes, whether they stand in a
// column of their own before the bar's first notes or in that column: read
// back, the two are one staff, which writes them so again.
INSTANTIATE_TEST_SUITE_P(
    GraceNotesOfTheLowerVoice, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BeforeAChord", "z & {e}[fg]", "z & {e}[fg]"},
                      MusicCase{"ChordOfGraceNotesBeforeAChord", "z & {[Ce]}[fg]|", "z & {[Ce]}[fg]|"},
                      MusicCase{"UnderASlur", "z2 & ({e}f g)|", "z2 & ({e}fg)|"},
                      MusicCase{"BeforeTheUpperVoicesNotesToo", "c2 & {e}fg|", "{e}c2 & fg|"}),
    [](const auto& info) { return std::string(info.param.name); });

// A voice of the overlay that ends before whole notes or breves alone of the
// upper voice: in a bar whose voices keep one time (its notes beside the
// upper voice's, as long as theirs), it ends where its notes do, as rests
// beside the upper voice's notes would make the voices two; where it rests
// beside them already, it rests on up to the breve, as the reader brings it.
INSTANTIATE_TEST_SUITE_P(
    VoiceEndingBeforeABreve, WrittenAndReadBack,
    ::testing::Values(MusicCase{"InABarOfOneTime", "eEEc18z&EE", "eEEc16-c2z & EE"},
                      MusicCase{"ThatRestsBesideTheUpperVoice", "EexEB20&E", "EezEB16-B4 & Ezzz"},
                      MusicCase{"InABarOfTwoVoices", "e2Ec16 & E", "e2Ec16 & Ezz"},
                      MusicCase{"WhereTheUpperVoiceRestsBesideIt", "A2Bc8&A2&zG", "A2zBc8 & A2Gz"}),
    [](const auto& info) { return std::string(info.param.name); });

// A slur the lower voice opens on a tuplet's first note is written after
// the tuplet's sign, whether the upper voice's note shares that column or
// keeps a column of its own (a tuplet of one note of the lower voice scales
// it apart from the upper voice's note): read back, the staff writes it so
// again.
INSTANTIATE_TEST_SUITE_P(
    SlurOfTheLowerVoiceAtATuplet, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BesideTheUpperVoicesNote", "Dcd & ((3ab)c|", "Dcd & (3(ab)c|"},
                      MusicCase{"ThatATupletOfOneNoteScalesApart", "Dd(3zzz & ((3::1ab)c2|",
                                "Dd(3zzz & (3::1(ab)c2|"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie from the upper voice's note under a triplet, where the column's
// note of a further overlay ends as the lower voice's note of its pitch is
// struck: playback holds that note into it (the triplet scales the upper
// voice's notes only), so the tie is written with the lower voice's chord
// that takes the further overlay's note, not as a slur to the next note.
INSTANTIATE_TEST_SUITE_P(
    TieBesideATripletOfTheUpperVoice, WrittenAndReadBack,
    ::testing::Values(MusicCase{"HoldingAFurtherOverlaysNote", "(3a-b2c2 & G,4A4 & A4|", "(3ab2c2 & [G,4A4]-A4|"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie of the lower voice into notes of its pitch that start with a column
// of the lower voice's other notes, the upper voice silent then: the lower
// voice holds the tied notes on (ABC ties a note only to the next note of
// its own voice) and the other column's notes go to the upper voice, a
// stemmed note of the upper voice or a breve alone alike. (So where later
// notes of the tie's pitch start while the tied notes sound, each tied on
// in turn into a note struck when it ends.)
INSTANTIATE_TEST_SUITE_P(
    TieOfTheLowerVoiceBesideItsOtherNotes, WrittenAndReadBack,
    ::testing::Values(MusicCase{"IntoANoteOfTheUpperVoice", "B2A22&G&G4D", "B2z15D & GA16-A6 & G4"},
                      MusicCase{"IntoABreveAlone", "dA>B&d9&cfe40", "([cd]z7A3/2B/2z15d) & d8fe16-e24"},
                      MusicCase{"WhileLaterNotesOfItsPitchTieOnInTurn", "c&Z7c&GD224D",
                                "zz8z8zcD16-D16-D16-D16-D16-D16-D & cGD16-D16-D16-D16-D16-D16-D16-D16"}),
    [](const auto& info) { return std::string(info.param.name); });

// A long note of a further overlay, written as tied notes, whose later
// notes stand in columns of their own after the other voices' notes have
// ended: the tie goes on in the overlay, from note to note (ABC ties a note
// only to the next note of its own voice), and the voices rest to the
// overlay's first later note. (An ending that starts at such a note is
// written before it in the overlay.)
INSTANTIATE_TEST_SUITE_P(
    LongNoteOfAFurtherOverlayTiedOn, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BesideAShorterUpperNote", "B2&f41/&d", "B2 & dz15 & f16-f4-f/2"},
                      MusicCase{"BesideALongerUpperNote", "C8&f41/&d", "C8 & dz15 & f16-f4-f/2"},
                      MusicCase{"IntoAnEnding", "B2[1&f41/&d", "B2 & dz15 & f16-[1f4-f/2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie of a further overlay into a note that starts when the second
// voice's notes before it have ended, the upper voice holding its note
// past the bar's last onset (or silent after its first note): the overlay
// takes that note and the second voice's notes after it, or that note alone
// where it is the bar's last and no other voice's note is tied into it too
// (that tie would end in the overlay) (ABC ties a note only to the next note of its own voice, and
// the second voice, left with its later notes alone, would need a rest
// beside the tied note that reads back as a rest of that column). Their
// accidentals are written in the overlay as the bar has set them, and
// their ties tie on there.
INSTANTIATE_TEST_SUITE_P(
    TieOfAFurtherOverlayIntoTheSecondVoicesLastNotes, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BesideAnUpperNoteHeldToTheBarsEnd", "G4&ef&f2-f/2d", "G4 & ef & f2-f/2d"},
                      MusicCase{"AfterADottedPair", "G4&e3/2f/&f2-f/2d", "G4 & e3/2f/2 & f2-f/2d"},
                      MusicCase{"BesideABreve", "C8&ef&f2-f/2dc4", "C8 & ef & f2-f/2dc4"},
                      MusicCase{"WithAccidentals", "G4&ef&f2-f/2_d/=d/", "G4 & ef & f2-f/2_d/2=d/2"},
                      MusicCase{"EndingAfterTheUpperNote", "G4&ef&f2-f/2[df]c", "G4 & ef & f2-f/2[df]c"},
                      MusicCase{"TiedOnAmongThemselves", "G4&ef&f2-f/2d/-d/-d/",
                                "G4 & ef & f2-f/2d/2-d/2-d/2"},
                      MusicCase{"AfterTheUpperNoteHasEnded", "G3/2 & f & G,16-G,/4f", "G3/2 & fz15 & G,16-G,/4f"},
                      MusicCase{"AfterTheUpperNoteAndTheSecondVoicesRest", "G3/2 & fz15 & G,16-G,/4f",
                                "G3/2 & fz15 & G,16-G,/4f"},
                      MusicCase{"ThatIsTheBarsLastNoteAlone", "d3&A22&c", "d3 & cz15 & A16-A6"},
                      MusicCase{"ThatIsTheBarsLastNoteAfterAThirdVoice", "d3&B&A22", "d3 & Bz15 & A16-A6"},
                      MusicCase{"BesideAFourthVoicesNoteHeldToTheBarsEnd", "c2&B&g15-g/4e&e24",
                                "c2 & Bz14 & g15-g/4e & e24"},
                      MusicCase{"ThatAnotherVoicesTieHoldsIntoToo", "^c&B-[2D2D2B2-B2&[G,7B,7D7G7B7^c7]",
                                "^c & B-[2D2D2B2-B2 & [G,7B,7D7G7B7^c7]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie of a further overlay's note into a column that holds two notes of
// its pitch (a unison of the second voice's note and the overlay's next
// one, of two lengths): the tie goes on in the overlay into the longer of
// them, which the overlay takes there with the rest of the bar, not on the
// upper voice's note of another pitch, where it would hold nothing.
INSTANTIATE_TEST_SUITE_P(
    TieOfAFurtherOverlayIntoAUnison, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BesideALongerNoteOfTheSecondVoice", "G7 & cef/2d & f2-f", "G7 & cef/2 & f2-fd"},
                      MusicCase{"BesideAShorterNoteOfTheSecondVoice", "G7 & cef/2d & f2-f/4d",
                                "G7 & cef/4 & f2-f/2dd"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of the lower voice that goes on past the bar line into a bar of
// two voices goes on there in the upper voice, the one a reader counts on in
// after the bar line: its sign, written in the lower voice before the bar
// line, counts the upper voice's notes under it after the bar line, every
// one of which the tuplet scales.
INSTANTIATE_TEST_SUITE_P(TupletOfTheLowerVoiceGoingOnIntoABarOfTwoVoices, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"OverTwoUpperNotesBesideALongerLowerNote", "c&(4D|gf&G4",
                                                     "c & (4::3D|gf & (4::1G4"},
                                           MusicCase{"OverUpperNotesOfTheLowerNotesPitch", "c&(4D|DD&c2",
                                                     "c & (4::3D|DD & (4::1c2"},
                                           MusicCase{"OpenedInTheUpperVoiceBeforeTheOverlay", "(6D&C|cc&C8",
                                                     "(6::3[CD]|cc & C8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tuplet of both voices over a bar of one voice that goes on past the bar
// line into a bar of two voices, beside a tuplet of the lower voice there,
// goes on in the upper voice: its sign counts the upper voice's notes after
// the bar line only, not the lower voice's notes, which the lower voice's
// own sign counts in its text.
INSTANTIATE_TEST_SUITE_P(
    TupletOfBothVoicesGoingOnIntoABarOfTwoVoices, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BesideTwoLowerNotesOfTheirOwnTuplet", "(6cD|cD&G<g",
                                "(6::4cD|cD & (6::2G/2g3/2"},
                      MusicCase{"OverALongerUpperNote", "(6fG|d7D&dB", "(6::4fG|d7D & (6::2dB"},
                      MusicCase{"OverFourUpperNotes", "(8ga|ABDc&g/d", "(8::6ga|ABDc & (8::2g/2d"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of every voice over a column whose notes go out as more than one
// further overlay, each of one note: the one-note sign of the tuplet stays in
// the last overlay alone. A reader leaves an earlier overlay's sign out (the
// lower voice's tuplet scales that note already), so the text read back
// wrote the earlier overlays' notes without it where the first text had it.
INSTANTIATE_TEST_SUITE_P(
    OneNoteTupletsOfTwoFurtherOverlays, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BesideAnUpperNote", "c16&(4D3Dg&c2&D", "(4::1D & (4::3c2Dg & D3 & (4::1c16"},
                      MusicCase{"BesideUpperNotesUnderASlur", "c22&(4D3Dg&c2&D",
                                "(4::1(Dz3/2c6) & (4::3c2Dg & D3 & (4::1c16"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of both voices over a column that one voice's tuplet of another
// ratio already scales: a player keeps the outer tuplet's time for that
// voice's notes, so the inner one scales the other voice's notes only, and
// its sign is written in that voice's text, before those notes.
INSTANTIATE_TEST_SUITE_P(
    TupletOfBothVoicesUnderOneVoicesTupletOfAnotherRatio, WrittenAndReadBack,
    ::testing::Values(MusicCase{"OverAChordOfTheLowerVoice", "(3faD&(4D&c&", "(3faD & (4::1[Dc]"},
                      MusicCase{"OfSixOverTheLowerVoicesChord", "(3abc&(6D&G&", "(3abc & (6::1[DG]"},
                      MusicCase{"OfThirteenOverALowerNote", "(2DG&(13G&G&", "(2DG & (13:2:1G"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of both voices over columns that one voice's tuplet of its own
// ratio already scales, all of whose columns lie under it: it scales the
// other voice's notes, each note once, and the two are one tuplet of both
// voices from then on, whose sign each voice writes.
INSTANTIATE_TEST_SUITE_P(
    TupletOfBothVoicesOverOneVoicesTupletOfItsRatio, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BeforeABarOfRests", "(6cD&c&Z4", "(6::2cDz8 & (6::1c"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tuplet of the lower voice silent between its notes (a rest of the other
// voice's time holds its next note back) that goes on past the bar line
// into a bar of one voice: each run of its notes takes a sign of its own,
// and so do its notes after the bar line, so that no sign stays open over
// the rests that fill the silence, which a reader would count in it. (The
// lines read hold that silence as a rest of its own: "(6DDc&c<d" plays the d
// right after the c, the tuplet going on from the first voice.)
INSTANTIATE_TEST_SUITE_P(TupletOfTheLowerVoiceSilentBetweenItsNotesGoingOnIntoABarOfOneVoice, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"OverOneNoteAfterTheBarLine",
                                                     "(6::3DDc & (6::1c/2(3:1:1z/2(6::1d3/2|(6::1g",
                                                     "(6::3DDc & (6::1c/2(3:1:1z/2(6::1d3/2|(6::1g"},
                                           MusicCase{"BeforeNotesItDoesNotScale",
                                                     "(6::3DEF & (6::1c/2(3:1:1z/2(6::1d3/2|(6::1gab",
                                                     "(6::3DEF & (6::1c/2(3:1:1z/2(6::1d3/2|(6::1gab"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the upper voice's tuplet counts as many notes in the bar as the
// lower voice's does, both signs reading alike at their first column, the
// lower voice's runs take the place of its own sign, and the upper voice
// keeps its sign.
INSTANTIATE_TEST_SUITE_P(TupletsOfBothVoicesCountingAsManyNotesInTheBar, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"UpperTupletOfTwoNotes",
                                                     "(6::2DE2 & (6::1c/2(3:1:1z/2(6::1d3/2|(6::2ab",
                                                     "(6::2DE2 & (6::1c/2(3:1:1z/2(6::1d3/2|(6::2ab"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tuplets of both voices' signs in a bar that a unison of the voices has
// written in two voices, though the line's time counts it in one: each
// voice's sign counts that voice's notes in its own text, so a bracket of
// the other sign over the same columns neither ends the first sign's count
// early nor leaves out a sign of its own.
INSTANTIATE_TEST_SUITE_P(TupletsOfBothSignsInABarWithAUnisonOfTheVoices, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"LowerTupletStartingUnderTheUpperOne", "(3ab&a(3abc",
                                                     "(3::2ab & (3::1a(3abc"},
                                           MusicCase{"LowerOneNoteTupletUnderTheUpperOne", "(3de&B(3d&d",
                                                     "(3::2de & (3::1[Bd](3::1d"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tuplet of the lower voice still open at a further overlay's "&" that
// goes on past the bar line: a reader counts the further overlay's notes
// too before those after the bar line, so the lower voice's sign counts
// them on top of its own notes and those after the bar line, every one of
// which the tuplet scales.
INSTANTIATE_TEST_SUITE_P(TupletOfTheLowerVoiceOpenAtAFurtherOverlay, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"OverALongerNoteOfTheColumn", "c4&(3C2&C|c",
                                                     "c4 & (3::3C & (3::1C2|c"},
                                           MusicCase{"OpenedInTheThirdVoice", "D&c&(4D2|D&",
                                                     "D & (4::3c & (4::1D2|D"},
                                           MusicCase{"OverThreeNotesAfterTheBarLine", "c2&c2&(4D|ffD",
                                                     "c2 & (4::5D & (4::1c2|ffD"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tuplet of the lower voice that goes on past the bar line over a further
// overlay none of whose notes it scales: counted on over that overlay, its
// sign would scale the overlay's notes too, so it is parted at the bar line,
// its notes after the bar line taking a sign of their own, written before
// the slur that opens on the first of them.
INSTANTIATE_TEST_SUITE_P(TupletOfTheLowerVoicePastAFurtherOverlayItDoesNotScale, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"OverARestAfterTheBarLine", "c2&c2&c(4D|z&",
                                                     "c2 & c(4::1D & c2|(4::1z"},
                                           MusicCase{"OverASlurOpeningAfterTheBarLine", "c2&c2&c(4D|(zf)&",
                                                     "c2 & c(4::1D & c2|(4::2(zf)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole notes or breves alone that the upper voice, behind the lower one's
// tuplet, strikes: they stand in both voices' lengths, but are written in
// the upper voice's text, so the lower voice's sign, which a reader counts
// in its own text, does not count them.
INSTANTIATE_TEST_SUITE_P(WholeNotesOfTheUpperVoiceUnderATupletOfTheLowerVoice, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"ABreveAfterAHalfNote", "B4c16&(3B8D8B8|cc",
                                                     "B4c16 & (3B8D8B8|cc"},
                                           MusicCase{"AWholeNoteAfterAQuarterNote", "B2c8&(3B4D4B4|cc",
                                                     "B2c8 & (3B4D4B4|cc"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rest of the lower voice, after its own tuplet has ended, beside whole
// notes or breves alone that the upper voice's tuplet holds: it is the lower
// voice's and lasts as long as the held notes sound, so the sign written
// before it (of the upper tuplet's ratio or of another) scales it, and a
// reader brings the lower voice's next note in where the held notes end, as
// abc2midi does.
INSTANTIATE_TEST_SUITE_P(RestOfTheLowerVoiceBesideWholeNotesTheUpperVoicesTupletHolds, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"ABreveUnderASignOfAnotherRatio", "(6DGc&Dc2f16e2",
                                                     "(6::4DGcf16 & (6::2Dc2(3::1z8e2"},
                                           MusicCase{"AWholeNoteUnderASignOfTheSameRatio", "(6DGc&Dc2f8e2",
                                                     "(6::4DGcf8 & (6::2Dc2(3:1:1z8e2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lower voice, ended under its own tuplet, brought up in rests to whole
// notes or breves alone of the upper voice after a breve that the upper
// voice's tuplet scales: rests of the program's values do not fill the time
// beside the scaled breve (pieces too short read back longer), so a tuplet
// rest ends them there.
INSTANTIATE_TEST_SUITE_P(LowerVoiceCaughtUpBesideANoteOfTheUpperVoicesTuplet, WrittenAndReadBack,
                         ::testing::Values(MusicCase{"BeforeADottedBreve", "(6DGc&Dc2f16f24e2",
                                                     "(6::4DGcf16f24 & (6::2Dc2(3::1z8z15z8ze2"},
                                           MusicCase{"BeforeAWholeNote", "(6DGc&Dc2f16f8e2",
                                                     "(6::4DGcf16f8 & (6::2Dc2(3::1z8z8e2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A further overlay's rests up to its notes start with the columns the bar
// reads back as, among them those of the rests another voice writes later
// on (in the same column, or after the overlay's notes): read back, those
// rests are columns from the start, and the bar written again splits the
// overlay's rests at them, so the first writing does too.
INSTANTIATE_TEST_SUITE_P(
    RestsOfAFurtherOverlay, WrittenAndReadBack,
    ::testing::Values(MusicCase{"SplitWhereTheUpperVoiceRestsBeforeTheirNote", "f4&zd2D&d2B2&GD2f2z",
                                "f4zz & G[D2d2]B2D & d2 & z4zf2"},
                      MusicCase{"SplitWhereTheUpperVoiceRestsAfterTheirNote", "B2A2&GA2&G/c2&dee",
                                "B2z3/2A2 & G/2c2ee & [Gd] & z2z/2A2"},
                      MusicCase{"SplitWhereTheUpperVoiceRestsBesideALongerNote", "c6B&[G]4D2&[B]4DB&CF8",
                                "c6z4B & CF8DB & [G4B4] & z6z3D2"}),
    [](const auto& info) { return std::string(info.param.name); });

// So a further overlay whose notes come after an earlier one has ended goes
// on in that one, its rests starting with the column a rest of the upper
// voice makes later in the bar: the bar written again from its read-back
// knows that column from the start, and so does the first writing.
INSTANTIATE_TEST_SUITE_P(
    NotesOfAFurtherOverlayAfterItsRest, WrittenAndReadBack,
    ::testing::Values(MusicCase{"BesideTheLowerVoicesLongerNote", "B2B2&[B]4Dc6&G[B]2B2B&[B]4e4",
                                "B2B2z2B & GB2B2Dc6 & B4ze4"},
                      MusicCase{"BesideTheUpperVoicesLongRests", "D&[G]2Dc2c6B2&f4e&z[G]2Dc6BB",
                                "DG2Dz8zB & G2Dc2ec6BB2 & f4zc6"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie of the lower voice held into the longer notes of a column whose
// notes of two lengths the lower voice takes: ABC ties a note only to the
// next note of its own voice, so the lower voice keeps the held notes and
// the shorter ones go to the upper voice where it is silent, else to an
// overlay of their own. Written as before, the held notes went to an overlay
// and the tie read back as a slur. So too where notes of the lower voice
// follow the shorter ones, one after another, while the held notes sound:
// the voice that takes the shorter notes writes them after those (an
// overlay of their own where the upper voice sounds on, also where the
// upper voice ties a note of the held pitch into the column as well).
INSTANTIATE_TEST_SUITE_P(
    TieOfTheLowerVoiceIntoLongerNotesOfTwoLengths, WrittenAndReadBack,
    ::testing::Values(MusicCase{"WhereTheUpperVoiceIsSilent", "B&[B]8D&[B]4D2B2-B2", "Bz7D & B4D2B2-B2 & B8"},
                      MusicCase{"BeforeANoteThatFollowsTheShorterOnes", "B&[B]8DB&[B]4D2B2-B2",
                                "Bz7DB & B4D2B2-B2 & B8"},
                      MusicCase{"BeforeNotesThatFollowAShorterChord", "B&[G]8[DF]/B/B&[B]4D2B2-B2",
                                "Bz7[D/2F/2]B/2B & B4D2B2-B2 & G8"},
                      MusicCase{"WhereTheUpperVoiceStillSounds", "cc6&[G]4D2D2&[B]4B2-b",
                                "cc6 & [G4B4][D2B2]-D2 & z6b"},
                      MusicCase{"BesideAHeldBreveOfTheUpperVoice", "BB22&D2B2-B2&[B]4D", "BB16-B6 & D2B2-B2 & B4D"},
                      MusicCase{"BeforeNotesThatFollowThemWhileTheUpperVoiceSounds",
                                "c10&[B]8DB&[B]4D2B2-B2|", "[B8c8]-c2 & B4D2B2-B2 & z8DB|"},
                      MusicCase{"BeforeAChordThatFollowsThemWhileTheUpperVoiceSounds",
                                "c10&[G]8[DF]/B/B&[B]4D2B2-B2|", "[G8c8]-c2 & B4D2B2-B2 & z8[D/2F/2]B/2B|"},
                      MusicCase{"WhereTheUpperVoiceTiesTheHeldPitchToo", "c2B2-B2 & c2B2-B2 & z4DB|",
                                "c2B2-B2 & c2B2-B2 & z4DB|"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie of the upper voice held into the lower voice's note of its pitch
// beside a note of another pitch and length in the upper voice, the bar's
// last notes: ABC ties a note only to the next note of its own voice, and a
// chord of the two would give them one length, so the voices trade those
// notes and the tie holds its pitch in its own voice.
INSTANTIATE_TEST_SUITE_P(
    TieHeldIntoTheOtherVoicesLastNote, WrittenAndReadBack,
    ::testing::Values(MusicCase{"ShorterThanTheTiesVoicesNote", "g18c & g37/2", "g16-g2-g/2 & z15z3c"},
                      MusicCase{"BeforeARestOfItsVoice", "A18F2 & A37/2z3/2|", "A16-A2-A/2z3/2 & z15z3F2|"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same where notes follow in the bar: the voices trade the notes where
// both end by the bar's next column and the tie's column holds notes of its
// voice only (read as written, its tie between notes of no pitch in common
// would be a slur).
INSTANTIATE_TEST_SUITE_P(
    TieHeldIntoTheOtherVoicesNoteBeforeTheNextColumn, WrittenAndReadBack,
    ::testing::Values(MusicCase{"FromAChordOfItsVoiceAlone", "D&cff6e&z6aD&D5Dg40/30(4",
                                "(Dz8z2D & cff6D)D[ga]-g/4z3/4e & D4"}),
    [](const auto& info) { return std::string(info.param.name); });

// The short side of a broken rhythm, a quarter or half made an eighth or
// shorter, takes flags as a note read as one does: after a key change, which
// parts the beams, it is written apart from the note before, as the text read
// back writes it.
INSTANTIATE_TEST_SUITE_P(
    ShortSideOfABrokenRhythmAfterAKeyChange, WrittenAndReadBack,
    ::testing::Values(MusicCase{"AtTheLinesEnd", "a[K:D]c2<", "a[K:D] c"},
                      MusicCase{"BeforeItsLongSide", "a[K:D]c2<d2", "a[K:D] cd3"},
                      MusicCase{"HalvedTwice", "g[K:D]c2<<d2", "g[K:D] c/2d7/2"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Seeds, RandomStavesReadBack, ::testing::Range(1u, 201u));

}  // namespace

}  // namespace abc_writer_reads_back_test
}  // namespace


