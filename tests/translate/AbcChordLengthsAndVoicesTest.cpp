// A chord in ABC lasts as long as its first note, and every note of it sounds
// that long, as ABC players read it. Notes of one column that differ in
// length are therefore written as two voices of the bar (a voice overlay,
// "&"), never as one chord, so that every staff line reads back as the same
// music: the same notes at the same times for the same lengths, with the
// same ties and slurs, and writes the same text again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "model/KLineTime.h"
#include "model/NoteValues.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"

namespace {
namespace abc_chord_lengths_and_voices_test {

namespace {

using stavlin_test::AbcMusicOnly;
using stavlin_test::PlayedOnStaff;
using stavlin_test::ReadAbcStaves;

// Every note of the staff as "name@start:ticks", in order of start and pitch
// (lowest first); ticks are the note's own length.
std::string NotesOf(const KStaffLine& staff) {
  static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  std::vector<std::tuple<int, int, int>> notes;
  stavlin_test::ForEachSoundedNote(
      staff, false, [&](const KColumnTime& column, const KChord& chord, int i, const NotePair& note) {
        notes.emplace_back(column.start, staff.GetPitchAtRow(note.position, chord.GetPos()) + 20,
                           chord.GetNoteLength(i));
      });
  std::sort(notes.begin(), notes.end());
  std::string out;
  for (const auto& [start, midi, length] : notes) {
    if (!out.empty()) out += ' ';
    out += std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1) + '@' + std::to_string(start) +
           ':' + std::to_string(length);
  }
  return out;
}

std::string Written(KStaffLine& staff) {
  g_abcUnitLength = 240;
  const std::optional<CString> text = staff.WriteAbc();
  return text ? std::string(text->View()) : std::string();
}

class AbcChordLengthsTest : public AbcReaderTest {
 protected:
  void SetUp() override { g_abcUnitLength = 240; }
  void TearDown() override { g_abcUnitLength = 240; }

  static std::vector<std::unique_ptr<KStaffLine>> Staves(const std::string& music) {
    ResetAbcReaderState();
    return ReadAbcStaves("X:1\nM:4/4\nL:1/8\nK:C\n" + music);
  }

  // Writes the staff as the export does (the unit length and key first),
  // reads the text back and checks that it plays and writes as the staff
  // did; returns the text written.
  static std::string ExpectReadsBack(KStaffLine& staff) {
    const std::string music = Written(staff);
    const std::string text = "L:1/8\r\nK:" + AbcKeyName(staff.GetKeySignatureAt(0)) +
                             AbcClefClause(staff.GetType()) + "\r\n" + music;
    ResetAbcReaderState();
    std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves(text);
    EXPECT_EQ(back.size(), 1u) << text;
    if (back.size() != 1) return music;
    EXPECT_EQ(PlayedOnStaff(*back[0], true), PlayedOnStaff(staff, true)) << text;
    EXPECT_EQ(NotesOf(*back[0]), NotesOf(staff)) << text;
    EXPECT_EQ(AbcMusicOnly(Written(*back[0])), AbcMusicOnly(music)) << text;
    return music;
  }
};

// ---- A chord's notes sound as long as its first note ----

struct ChordCase {
  const char* name;
  const char* music;
  const char* notes;  // NotesOf the staff
};

void PrintTo(const ChordCase& c, std::ostream* os) { *os << c.name; }

class AbcChordOfUnequalNotes : public AbcChordLengthsTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(AbcChordOfUnequalNotes, SoundsEveryNoteForItsFirstNotesLength) {
  const std::vector<std::unique_ptr<KStaffLine>> staves = Staves(GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(NotesOf(*staves[0]), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Chords, AbcChordOfUnequalNotes,
    ::testing::Values(ChordCase{"the first note longer", "[C2G]A|", "C4@0:480 G4@0:480 A4@480:240"},
                      ChordCase{"the first note shorter", "[G/e]c|", "G4@0:120 E5@0:120 C5@120:240"},
                      ChordCase{"a length after the chord scales the first note's", "[C2G]2 B|",
                                "C4@0:960 G4@0:960 B4@960:240"},
                      ChordCase{"a dotted first note", "[C3G]A|", "C4@0:720 G4@0:720 A4@720:240"},
                      ChordCase{"a chord left open at the line's end", "A [C2G",
                                "A4@0:240 C4@240:480 G4@240:480"},
                      // (The rest is the other voice's, and keeps its dot off
                      // the note on its row.)
                      ChordCase{"a dotted chord with a rest on the row of a note", "[BzG]3 A|",
                                "G4@0:720 B4@0:720 A4@720:240"}),
    [](const ::testing::TestParamInfo<ChordCase>& info) { return viewtest::CaseName(info.param.name); });

// Voices whose notes start together share a column, where a dot lengthens
// the notes on its row and a row away: a third voice's double-dotted notes
// beside the second voice's dotted ones keep their double dot, as ABC
// players sound "[E7G7]" (seven eighths) whichever voice's dot stands
// nearer.
class AbcDotsOfVoicesInOneColumn : public AbcChordLengthsTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(AbcDotsOfVoicesInOneColumn, LengthenEachVoicesNotesAsWritten) {
  const std::vector<std::unique_ptr<KStaffLine>> staves = Staves(GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(NotesOf(*staves[0]), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Dots, AbcDotsOfVoicesInOneColumn,
    ::testing::Values(ChordCase{"double dots below dots", "B & [A6c6] & [E7G7]|",
                                "E4@0:1680 G4@0:1680 A4@0:1440 B4@0:240 C5@0:1440"},
                      ChordCase{"double dots below dots of chords written from the top", "d & [c6A6] & [G7E7]|",
                                "E4@0:1680 G4@0:1680 A4@0:1440 C5@0:1440 D5@0:240"}),
    [](const ::testing::TestParamInfo<ChordCase>& info) { return viewtest::CaseName(info.param.name); });

// An overlay of a bar whose first voice is empty reads as the voices after
// it: they sound from the bar's start, the bar lasting as its longest, as a
// musician reads "&D2&D|" (the same as "D2 & D|").
TEST_F(AbcChordLengthsTest, AnEmptyFirstVoiceGivesItsPlaceToTheVoicesAfterIt) {
  for (const char* music : {"&D2&D|c|", "D2 & D|c|"}) {
    const std::vector<std::unique_ptr<KStaffLine>> staves = Staves(music);
    ASSERT_EQ(staves.size(), 1u);
    EXPECT_EQ(NotesOf(*staves[0]), "D4@0:240 D4@0:480 C5@480:240") << music;
  }
}

// ---- A tuplet in one voice of a bar places the other voice's notes ----

class AbcOverlayTuplets : public AbcChordLengthsTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(AbcOverlayTuplets, SoundEachVoiceAtItsOwnTimes) {
  ResetAbcReaderState();
  const std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves(std::string("X:1\nM:2/4\nL:1/8\nK:C\n") + GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(NotesOf(*staves[0]), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Tuplets, AbcOverlayTuplets,
    ::testing::Values(ChordCase{"two triplets in the first voice", "(3efg (3gfe & C2 E2|",
                                "C4@0:480 E5@0:240 F5@160:240 G5@320:240 E4@480:480 G5@480:240 F5@640:240 "
                                "E5@800:240"},
                      ChordCase{"a triplet in the second voice", "c4 & (3C2E2G2|",
                                "C4@0:480 C5@0:960 E4@320:480 G4@640:480"},
                      ChordCase{"a triplet in the first voice over a rest alone of the second",
                                "(3CDE F2 & c/z/c3|", "C4@0:240 C5@0:120 D4@160:240 C5@240:720 E4@320:240 F4@480:480"},
                      ChordCase{"triplets of both voices that overlap", "z(3CDE z & (3cde z2|",
                                "C5@0:240 D5@160:240 C4@240:240 E5@320:240 D4@400:240 E4@560:240"},
                      ChordCase{"a triplet of the second voice over the bar line into a bar of one voice",
                                "B6 & G,4(3CD|E F4 G2|",
                                "G3@0:960 B4@0:1440 C4@960:240 D4@1120:240 E4@1440:240 F4@1600:960 G4@2560:480"},
                      ChordCase{"a triplet of the first voice crossing a duplet of the second", "(3FGAg & c(2eee|",
                                "F4@0:240 C5@0:240 G4@160:240 E5@240:240 A4@320:240 G5@480:240 E5@600:240 "
                                "E5@960:240"},
                      ChordCase{"duplets of both voices from one column", "d(2e4C & c(2eeC|",
                                "C5@0:240 D5@0:240 E5@240:240 E5@240:960 E5@600:240 C4@960:240 C4@1680:240"},
                      ChordCase{"a triplet of the second voice beside equal notes of the first", "(3CDE FG A2 & c2 (3def|",
                                "C4@0:240 C5@0:480 D4@160:240 E4@320:240 F4@480:240 D5@480:240 E5@640:240 G4@720:240 "
                                "F5@800:240 A4@960:480"}),
    [](const ::testing::TestParamInfo<ChordCase>& info) { return viewtest::CaseName(info.param.name); });

// ---- Voices that start together with other accidentals on one row ----

// Each voice of ABC keeps its own accidentals (abc2midi sounds "^c2 & =c2"
// as C sharp and C together); a staff column holds one accidental on a row,
// so in a bar the staff holds to be two voices each voice keeps a column of
// its own there, and both pitches sound.
class AbcVoicesOfOneRowWithOtherAccidentals : public AbcChordLengthsTest,
                                              public ::testing::WithParamInterface<ChordCase> {};

TEST_P(AbcVoicesOfOneRowWithOtherAccidentals, SoundEachVoicesOwnPitch) {
  std::vector<std::unique_ptr<KStaffLine>> staves = Staves(GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  EXPECT_EQ(NotesOf(*staves[0]), GetParam().notes);
  ExpectReadsBack(*staves[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Accidentals, AbcVoicesOfOneRowWithOtherAccidentals,
    ::testing::Values(ChordCase{"a sharp over a natural", "^c2 d2 e4 & =c2 B,4 z2|",
                                "C5@0:480 C#5@0:480 B3@480:960 D5@480:480 E5@960:960"},
                      ChordCase{"a flat chord over a natural chord", "[_eg]2 f6 & [=eG]2 A2 z4|",
                                "G4@0:480 D#5@0:480 E5@0:480 G5@0:480 A4@480:480 F5@480:1440"},
                      ChordCase{"a sharp over a natural after the first column, a third voice following",
                                "B2 ^c2 d2 e2 & B,2 =c2 B,4 & G,2 A,6|",
                                "G3@0:480 B3@0:480 B4@0:480 A3@480:1440 C5@480:480 C#5@480:480 B3@960:960 D5@960:480 "
                                "E5@1440:480"},
                      ChordCase{"a natural over a sharp in a bar of four voices",
                                "G2 =f2 e4 & G,2 ^f2 z4 & C2 D6 & E,2 F,6|",
                                "E3@0:480 G3@0:480 C4@0:480 G4@0:480 F3@480:1440 D4@480:1440 F5@480:480 F#5@480:480 "
                                "E5@960:960"}),
    [](const ::testing::TestParamInfo<ChordCase>& info) { return viewtest::CaseName(info.param.name); });

// ---- A tie over a unison of both voices ----

// The staff holds one tie over the two voices' note of one pitch; a tie sign
// holds the notes of its own voice only, so both voices write it (abc2midi
// strikes the second voice's note again where its tie is left out).
struct UnisonTieCase {
  const char* name;
  const char* music;
  const char* voices;  // the bar as written
};

void PrintTo(const UnisonTieCase& c, std::ostream* os) { *os << c.name; }

class AbcUnisonTie : public AbcChordLengthsTest, public ::testing::WithParamInterface<UnisonTieCase> {};

TEST_P(AbcUnisonTie, IsWrittenInBothVoices) {
  std::vector<std::unique_ptr<KStaffLine>> staves = Staves(GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  const std::string written = ExpectReadsBack(*staves[0]);
  EXPECT_NE(written.find(GetParam().voices), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Ties, AbcUnisonTie,
    ::testing::Values(UnisonTieCase{"a note longer than any value in both voices", "E5z3 & E5z3|]", "E4-Ez3 & E4-Ez3|]"},
                      UnisonTieCase{"a tie written in both voices", "E4-E2z2 & E4-E2z2|]", "E4-E2z2 & E4-E2z2|]"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

// ---- Bars of two voices read back as they play ----

struct VoicesCase {
  const char* name;
  const char* music;
};

void PrintTo(const VoicesCase& c, std::ostream* os) { *os << c.name; }

class AbcTwoVoiceBarsReadBack : public AbcChordLengthsTest,
                                public ::testing::WithParamInterface<VoicesCase> {};

TEST_P(AbcTwoVoiceBarsReadBack, AsTheSameMusicWrittenAsAVoiceOverlay) {
  std::vector<std::unique_ptr<KStaffLine>> staves = Staves(GetParam().music);
  ASSERT_EQ(staves.size(), 1u);
  const std::string written = ExpectReadsBack(*staves[0]);
  EXPECT_NE(written.find('&'), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Voices, AbcTwoVoiceBarsReadBack,
    ::testing::Values(VoicesCase{"the first voice overruns the bar", "c2 d2 e4 f2 g2 & C4 D2||c8|]"},
                      VoicesCase{"the second voice overruns the bar", "c2 d2 & C4 E4 G2|c8|]"},
                      VoicesCase{"a key change inside the bar", "F2 A2 c4 [K:D] c2 & G,4 D2|c8|]"},
                      VoicesCase{"a meter of a shorter unit length inside the bar", "c2 [M:2/4] d2 & C4|c4|]"},
                      VoicesCase{"a key change where only the second voice moves on",
                                 "c4 [K:G] f4 & C2 F2 F4|f8|]"},
                      VoicesCase{"a key change before a lower note that starts with an upper one",
                                 "[zc][K:D]e B|c8|]"},
                      VoicesCase{"a grace note before a key change that sharpens the grace note's row",
                                 "d{c}[K:D]c & d|c8|]"},
                      VoicesCase{"a grace note before a key change that sharpens the row of longer notes",
                                 "d{f}[K:D]f2 & d2|f8|]"},
                      VoicesCase{"a sharp grace note of a third voice before a key change and a note on its row",
                                 "e2&Bg{&^g[K:D]|c8|]"},
                      VoicesCase{"a tempo mark inside the bar", "c2 [Q:1/4=90] d2 e4 & C8|c8|]"},
                      VoicesCase{"a tie in the second voice", "c4 d4 & C2 D2 E2- E2|E8|]"},
                      VoicesCase{"a tie and a slur in the second voice", "c4 d4 & (C2 D2) E2- E2|c8|]"},
                      VoicesCase{"a tie over the bar line in the second voice", "c2 d6 & C4 E4-|E8|]"},
                      VoicesCase{"a tie in the second voice into its pitch on another row", "D2 & ^B-c|c8|]"},
                      VoicesCase{"a tie from a note beside a rest into a note alone of the second voice",
                                 "D & z-DE|c8|]"},
                      VoicesCase{"an arc of the second voice between two pitches beside the pitch it ends on",
                                 "B & D4-B|c8|]"},
                      VoicesCase{"a tie from a unison into the second voice", "a & -aaa|c8|]"},
                      VoicesCase{"a slur over both voices' notes", "(c2 d2 e4) & C4- C2 D2|c8|]"},
                      VoicesCase{"a slur from a note of the second voice where the first is silent",
                                 "e-a[ez]|c8|]"},
                      VoicesCase{"a slur from a rest alone that starts with the note before it",
                                 "C(zE[ez])|c8|]"},
                      VoicesCase{"a slur from a note of the second voice to one of the first",
                                 "d-[Ez]z|c8|]"},
                      VoicesCase{"a triplet in the first voice", "(3cde c4 z2 & C4 E4|c8|]"},
                      VoicesCase{"a triplet in the second voice", "c4 d4 & (3CDE G6|c8|]"},
                      VoicesCase{"a triplet of the first voice that starts with its rest", "(3zag fga & b|c8|]"},
                      VoicesCase{"a triplet over a rest alone of the other voice", "(3CDE F2 c4 & c/z/c3 C4|c8|]"},
                      VoicesCase{"triplets of both voices that overlap", "z(3CDE z & (3cde z2|c8|]"},
                      VoicesCase{"a triplet of the second voice over the bar line into a bar of one voice",
                                 "B6 & G,4(3CD|E F4 G2|c8|]"},
                      VoicesCase{"duplets of both voices from one column", "d(2e4C & c(2eeC|c8|]"},
                      VoicesCase{"a triplet of the first voice crossing a duplet of the second",
                                 "(3FGAg & c(2eee|c8|]"},
                      VoicesCase{"a triplet of the second voice beside equal notes of the first",
                                 "(3CDE FG A2 & c2 (3def|c8|]"},
                      VoicesCase{"a triplet in each voice", "(3efg (3gfe & C2 E2|c4 & (3C2E2G2|c8|]"},
                      VoicesCase{"rests in the first voice", "c2 z2 e2 z2 & z4 C4|c8|]"},
                      VoicesCase{"rests in the second voice", "c2 d2 e2 f2 & z2 C2 z2 D2|c8|]"},
                      VoicesCase{"the first voice all rest", "z8 & C2 D2 E4|c8|]"},
                      VoicesCase{"rests alone of both voices of different lengths", "A2Bczf & C2D/E/Fz4|c8|]"},
                      VoicesCase{"an empty first voice", "&D2&D|c8|]"},
                      VoicesCase{"a whole note alone while the first voice still sounds", "c3 d8 & b C c3 d8 z"},
                      VoicesCase{"whole notes of two lengths in one column", "A,12f8e2 & A14|c8|]"},
                      VoicesCase{"breves alone after whole notes of two lengths", "D14g16g16 & g16|c8|]"},
                      VoicesCase{"a rest alone where a longer note of a joined voice ends", "AAz8 & FF & e2|c8|]"},
                      VoicesCase{"a rest alone after a longer note of a joined voice has ended",
                                 "AAAz8 & FFF & e2|c8|]"},
                      VoicesCase{"a rest alone after a longer note of a joined voice that ends within a note",
                                 "A2A2z8 & F2F2 & e3|c8|]"},
                      VoicesCase{"whole notes alone that end the bar after a longer note of a joined voice",
                                 "C2D2E8 & A,2B,2 & c3|c8|]"},
                      VoicesCase{"a chord in each voice", "[ce]4 [df]4 & [CE]2 [DF]6|c8|]"},
                      VoicesCase{"ties of both voices from one column", "B16-B2 & G16-G|c8|]"},
                      VoicesCase{"ties of both voices from one column to notes at different times",
                                 "B8-B4A4 & G4-G12|c8|]"},
                      VoicesCase{"notes of both voices longer than any one value", "B21A & G22|c8|]"},
                      VoicesCase{"a breve alone after a unison tied on into a note of the second voice",
                                 "E & E B20|c8|]"},
                      VoicesCase{"breves alone after a unison tied on into a note of the second voice",
                                 "E & E B36|c8|]"},
                      VoicesCase{"a unison of one stem whose longer note sounds past the bar line",
                                 "d & G & G4|c8|]"},
                      VoicesCase{"a unison of one stem whose longer note sounds past the last bar line",
                                 "B & G & G6|"},
                      VoicesCase{"a third voice of a longer note", "c4 d4 & e & c8|c8|]"},
                      // (The dot of the longer note stands a row above it,
                      // off the upper voice's note beside it.)
                      VoicesCase{"a third voice of a dotted note on a line that ends the line", "d2&c2&e3"},
                      VoicesCase{"a third voice of a dotted note on a line before a rest that ends the line",
                                 "d2&c2&e3 z"},
                      VoicesCase{"a third voice coming in after a rest", "c2 d2 e2 f2 & C2 D2 E4 & z2 G,6|c8|]"},
                      VoicesCase{"a whole note of a third voice on the row of a shorter note of the second",
                                 "c & e8 & e|c8|]"},
                      VoicesCase{"a third voice beside a longer note of the second where the first has ended",
                                 "C & A e2 & A A A z|c8|]"},
                      VoicesCase{"a third and a fourth voice", "c2 d2 e2 f2 & C2 D2 E4 & G,4 A,4 & z2 C,6|c8|]"},
                      // (A chord's note that its row's dot lengthens goes out
                      // as an overlay, which reads back with stems down
                      // beside the lower voice's notes: it is written in
                      // order of length among them, as they write back.)
                      VoicesCase{"a dotted note of a chord beside a longer note of the second voice", "[cB]3&c6"},
                      VoicesCase{"a dotted note of a chord beside notes of two lengths of the voices after it",
                                 "B&[G,]3&[G,]8&G,"},
                      VoicesCase{"a dotted note of a chord between the lengths of the voices after it",
                                 "[G,B]3&G,&G,4|c8|]"},
                      VoicesCase{"a broken rhythm of a chord beside a chord of a third voice", "[BD]>F&[G3DF]>"},
                      // (Shorter than the lower voice's note, which goes on
                      // later in the bar, the dotted note reads back into the
                      // upper voice, and is written after the lower voice.)
                      VoicesCase{"a dotted note of a chord between the voices' notes while the lower voice goes on",
                                 "B&[B]4D&[G3/8D]4D"},
                      // (Read back, the bar is one of one voice whose longer
                      // notes overlap: the second voice cannot hold them.)
                      VoicesCase{"longer notes of a third and a fourth voice that overlap at the line's end",
                                 "cde & GAB & E2 & zF2"},
                      VoicesCase{"longer notes of a third and a fourth voice that overlap before a bar line",
                                 "cdef & GABc & E2 & zF2|c2|]"},
                      VoicesCase{"longer notes of a third voice that overlap one of a fourth on both sides",
                                 "cdef & GABc & E2G2 & zF2z|c2|]"},
                      // (An empty first voice before a key or meter change
                      // gives every voice after it stems down: the bar is one
                      // of one stem, its longer notes overlapping.)
                      VoicesCase{"longer notes of one stem that overlap before a bar line",
                                 "|[K:D]&ffff&GA2&G,4|c8|]"},
                      VoicesCase{"longer notes of one stem that overlap at the line's end", "|[K:D]&ff&GA2&G,6"},
                      VoicesCase{"longer notes of one stem that overlap in a bar of another meter",
                                 "|[M:3/4]&fff&GA2&G,3|c6|]"},
                      VoicesCase{"the fuzz tune of a key change, a tie and an overrun",
                                 "F2 A2 c4-2 B2 [K:D] c2 & G,4 D2||c2 (A2 F4)|(3FGA- A2 z4|]"}),
    [](const ::testing::TestParamInfo<VoicesCase>& info) { return viewtest::CaseName(info.param.name); });

// ABC ties a note only to the next note of its own voice: a tie into a note
// of the other voice that is struck while the tied note still sounds is left
// out, and the rest reads back as it plays, writing the same text again.
// The staff: the lower voice's breve e tied on into a dotted breve e that
// stands alone after the upper voice's eighth d, which the staff sounds in
// the upper voice as soon as the d ends (the reader's "d & e40" without the
// rests that keep the dotted breve in the lower voice).
TEST_F(AbcChordLengthsTest, LeavesOutATieIntoANoteTheOtherVoiceStrikesWhileTheTiedNoteSounds) {
  std::vector<std::unique_ptr<KStaffLine>> staves = Staves("d & e40|");
  ASSERT_EQ(staves.size(), 1u);
  CObList* columns = staves[0]->GetObjList();
  for (POSITION node = columns->GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    auto* column = AsChord(static_cast<KPosObj*>(columns->GetNext(node)));
    if (column == nullptr || column->GetNoteCount() == 0 || !IsRestCode(column->GetNote(0).code)) continue;
    columns->RemoveAt(here);
    delete column;
  }
  staves[0]->UpdateTimeSigCache();
  int overlapping = 0;
  const std::string played = PlayedOnStaff(*staves[0], true, &overlapping);
  ASSERT_EQ(overlapping, 1);
  ASSERT_NE(played.find(" ties 1"), std::string::npos) << played;
  const std::string music = Written(*staves[0]);
  EXPECT_EQ(music.find('-'), std::string::npos) << music;
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves("L:1/8\r\nK:C\r\n" + music);
  ASSERT_EQ(back.size(), 1u);
  std::string untied = played;
  untied.replace(untied.find(" ties 1"), 7, " ties 0");
  EXPECT_EQ(PlayedOnStaff(*back[0], true), untied) << music;
  EXPECT_EQ(AbcMusicOnly(Written(*back[0])), AbcMusicOnly(music));
}

// ---- A column of one voice whose notes differ in length ----

// The staff read from the music with the lowest note of its first chord
// made a half note (a longer note under the others, as one can enter it).
std::unique_ptr<KStaffLine> WithLongerLowNote(const std::string& music) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves("X:1\nM:4/4\nL:1/8\nK:C\n" + music);
  if (staves.size() != 1) return nullptr;
  CObList* objects = staves[0]->GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    KChord* column = AsChord(objects->GetNext(node));
    if (column == nullptr || column->GetNoteCount() < 2 || column->GetNote(0).code > KChord::kWholeNote)
      continue;
    int lowest = 0;
    for (int i = 1; i < column->GetNoteCount(); ++i) {
      if (column->GetNote(i).position > column->GetNote(lowest).position) lowest = i;
    }
    column->SetNoteCode(lowest, 10 + (column->GetNote(lowest).code & 1));
    return std::move(staves[0]);
  }
  return nullptr;
}

TEST_F(AbcChordLengthsTest, ALongerNoteUnderAMelodyIsWrittenAsASecondVoice) {
  std::unique_ptr<KStaffLine> staff = WithLongerLowNote("[CEG]2 A2 B2 c2|d8|]");
  ASSERT_NE(staff, nullptr);
  // The column keeps the melody's time; its low C sounds on under A.
  ASSERT_EQ(NotesOf(*staff), "C4@0:960 E4@0:480 G4@0:480 A4@480:480 B4@960:480 C5@1440:480 D5@1920:1920");
  // Ending within its bar, the longer note is heard whole where the check
  // hears notes past the bar line cut.
  EXPECT_EQ(PlayedOnStaff(*staff, true, nullptr, true), PlayedOnStaff(*staff, true));
  const std::string written = ExpectReadsBack(*staff);
  EXPECT_NE(written.find('&'), std::string::npos) << written;
}

TEST_F(AbcChordLengthsTest, ALongerNotePastTheBarLineTakesTheChordsShortestLength) {
  // No second voice holds a note past its bar's end: the chord is written
  // with every note as long as its shortest, so that what follows keeps
  // its time.
  std::unique_ptr<KStaffLine> staff = WithLongerLowNote("c2 d2 e2 [CEG]2|d8|]");
  ASSERT_NE(staff, nullptr);
  ASSERT_EQ(NotesOf(*staff),
            "C5@0:480 D5@480:480 E5@960:480 C4@1440:960 E4@1440:480 G4@1440:480 D5@1920:1920");
  const std::string written = Written(*staff);
  EXPECT_NE(written.find("[C2E2G2]|"), std::string::npos) << written;
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves("L:1/8\r\nK:C\r\n" + written);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(NotesOf(*back[0]),
            "C5@0:480 D5@480:480 E5@960:480 C4@1440:480 E4@1440:480 G4@1440:480 D5@1920:1920");
  // The check of the written ABC hears the staff so: the chord's notes cut
  // to its step, the rest as it plays.
  EXPECT_NE(PlayedOnStaff(*staff, true, nullptr, true), PlayedOnStaff(*staff, true));
  EXPECT_EQ(PlayedOnStaff(*back[0], true), PlayedOnStaff(*staff, true, nullptr, true));
}

// A bar of one voice whose chord holds a note on past the bar line is heard
// by the check as written, its notes cut to the chord's step, whatever
// follows the bar line: more music, or nothing at the line's end.
struct PastBarCase {
  const char* name;
  const char* music;
};

void PrintTo(const PastBarCase& c, std::ostream* os) { *os << c.name; }

class AbcLongerNotePastTheBarLine : public AbcChordLengthsTest,
                                    public ::testing::WithParamInterface<PastBarCase> {};

TEST_P(AbcLongerNotePastTheBarLine, IsHeardCutToTheChordsStep) {
  std::unique_ptr<KStaffLine> staff = WithLongerLowNote(GetParam().music);
  ASSERT_NE(staff, nullptr);
  const std::string written = Written(*staff);
  EXPECT_NE(written.find("[C2E2G2]|"), std::string::npos) << written;
  EXPECT_NE(PlayedOnStaff(*staff, true, nullptr, true), PlayedOnStaff(*staff, true));
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves("L:1/8\r\nK:C\r\n" + written);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(PlayedOnStaff(*back[0], true), PlayedOnStaff(*staff, true, nullptr, true)) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Bars, AbcLongerNotePastTheBarLine,
    ::testing::Values(PastBarCase{"a bar that music follows", "c2 d2 e2 [CEG]2|d8|]"},
                      PastBarCase{"the last bar of the line", "c2 d2 e2 [CEG]2|"}),
    [](const ::testing::TestParamInfo<PastBarCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_chord_lengths_and_voices_test
}  // namespace
