// Ties, slurs and the signs that join two notes (hammer-ons, pull-offs,
// slides, bowings) as the ABC writer writes them. Each staff is read from a
// line of ABC and then given what a score drawn by hand or made from
// tablature holds; its ABC must say what the score does, and abcm2ps and
// abc2midi must read it without complaint.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "support/AbcStaffReadBack.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

namespace {
namespace abc_writer_arcs_test {

namespace {

using stavlin_test::AbcMusicOnly;
using stavlin_test::ReadAbcStaves;

constexpr int kColumn = 18;

// The positions of the staff's columns that hold notes, in order.
std::vector<int> NotePositions(KStaffLine& staff) {
  std::vector<int> positions;
  for (POSITION node = staff.GetObjList()->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(staff.GetObjList()->GetNext(node));
    if (column == nullptr || column->IsBarColumn() || column->GetNoteCount() == 0) continue;
    if (column->GetNote(0).code >= 0 && column->GetNote(0).code <= 12) positions.push_back(column->GetPos());
  }
  return positions;
}

// The position of the staff's n-th bar column.
int BarPosition(KStaffLine& staff, int n) {
  for (POSITION node = staff.GetObjList()->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(staff.GetObjList()->GetNext(node));
    if (column != nullptr && column->IsBarColumn() && n-- == 0) return column->GetPos();
  }
  return -1;
}

KChord* ColumnAt(KStaffLine& staff, int pos) {
  for (POSITION node = staff.GetObjList()->GetHeadPosition(); node != nullptr;) {
    KChord* column = AsChord(staff.GetObjList()->GetNext(node));
    if (column != nullptr && column->GetPos() == pos) return column;
  }
  return nullptr;
}

KExtendedObj* FirstArc(KStaffLine& staff) {
  for (POSITION node = staff.GetAttachments()->GetHeadPosition(); node != nullptr;) {
    auto* a = static_cast<KExtendedObj*>(staff.GetAttachments()->GetNext(node));
    if (a->GetKind() == KExtendedObj::kTie || a->GetKind() == KExtendedObj::kSlur) return a;
  }
  return nullptr;
}

// An arc from one column to another, of the kind given (drawn below or above).
void AddArc(KStaffLine& staff, int kind, int from, int to) {
  const int width = (to - from) * kColumn;
  staff.AddAttachment(new KExtendedObj(from, 20, kind, width / 2, -6, width, 0));
}

// A tie arc from the staff's first note to its second (the notes' own arcs
// stay).
void TieFirstTwoNotes(KStaffLine& staff) {
  const std::vector<int> notes = NotePositions(staff);
  AddArc(staff, KExtendedObj::kTie, notes.at(0), notes.at(1));
}

// The staff's first arc made to reach the column.
void StretchFirstArcTo(KStaffLine& staff, int to) {
  KExtendedObj* arc = FirstArc(staff);
  ASSERT_NE(arc, nullptr);
  arc->SetSize((to - arc->GetPos()) * kColumn, arc->GetSize().cy);
}

// A sign beside the first note, on its row.
void MarkFirstNote(KStaffLine& staff, int code) {
  KChord* column = ColumnAt(staff, NotePositions(staff).at(0));
  ASSERT_NE(column, nullptr);
  column->AddNote(column->GetNote(0).position, code);
}

// What abcm2ps and abc2midi say of a tune, less the notes that they write
// their files (and abcm2ps's remarks on how full a line is set).
std::string Complaints(const std::string& music) {
  stavlin_test::TempFolder folder("abcarcs");
  const std::string file = (folder.Path() / "tune.abc").string();
  std::ofstream(file, std::ios::binary) << "X:1\r\nT:Arcs\r\nM:4/4\r\nL:1/8\r\nK:C\r\n" << music;
  std::string complaints;
  int status = 0;
  const std::string ps = stavlin_test::RunTool("(abcm2ps -q -O " + (folder.Path() / "tune.ps").string() +
                                                   " " + file + " 2>&1) | grep -v 'Line underfull'",
                                               status);
  if (ps.find("rror") != std::string::npos || ps.find("arning") != std::string::npos) complaints += ps;
  const std::string said =
      stavlin_test::RunTool("abc2midi " + file + " -o " + (folder.Path() / "tune.mid").string(), status);
  if (status != 0 || said.find("rror") != std::string::npos || said.find("arning") != std::string::npos)
    complaints += said;
  return complaints;
}

struct ArcCase {
  const char* name;
  const char* abc;  // one line of music
  void (*edit)(KStaffLine&);
  const char* written;  // what the music must hold
};

void PrintTo(const ArcCase& arcCase, std::ostream* out) { *out << arcCase.name; }

class AbcWriterArcs : public AbcWriterTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(AbcWriterArcs, TheSignsSayWhatTheScoreDoesAndTheToolsTakeThem) {
  const ArcCase& arcCase = GetParam();
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves(std::string("L:1/8\r\nK:C\r\n") + arcCase.abc + "\r\n");
  ASSERT_EQ(staves.size(), 1u);
  if (arcCase.edit != nullptr) arcCase.edit(*staves[0]);
  const std::string music = Written(*staves[0]);
  EXPECT_NE(music.find(arcCase.written), std::string::npos) << music;
  if (!stavlin_test::HaveTool("abcm2ps") || !stavlin_test::HaveTool("abc2midi"))
    GTEST_SKIP() << "abcm2ps or abc2midi is not installed";
  EXPECT_EQ(Complaints(music), "") << music;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbcWriterArcs,
    ::testing::Values(
        ArcCase{"ASlurDrawnToABarEndsOnTheNoteBeforeIt", "(B2c2) d4|e8|]",
                [](KStaffLine& staff) { StretchFirstArcTo(staff, BarPosition(staff, 0)); }, "(B2c2 d4)|"},
        ArcCase{"ASlurDrawnToTheClosingBarEndsOnTheLastNote", "e4 (b4)|]",
                [](KStaffLine& staff) { StretchFirstArcTo(staff, BarPosition(staff, 0)); }, "(b4)|]"},
        ArcCase{"ATieDrawnBetweenDifferentPitchesIsASlur", "G2 A2 c4|]", TieFirstTwoNotes, "(G2A2)"},
        ArcCase{"AnArcOverThreeNotesIsASlurWhicheverWayItIsDrawn", "G2 A2 c4|]",
                [](KStaffLine& staff) {
                  const std::vector<int> notes = NotePositions(staff);
                  AddArc(staff, KExtendedObj::kTie, notes.at(0), notes.at(2));
                },
                "(G2A2 c4)|"},
        ArcCase{"AHammerOnSignJoinsItsNoteToTheNext", "G2 A2 c4|]",
                [](KStaffLine& staff) { MarkFirstNote(staff, 42); }, "(G2A2)"},
        ArcCase{"APullOffArcJoinsItsNoteToTheNext", "A2 G2 c4|]",
                [](KStaffLine& staff) { MarkFirstNote(staff, KChord::kFlaggedBase + 44); }, "(A2G2)"},
        ArcCase{"ASlideJoinsItsNoteToTheNext", "G2 B2 c4|]",
                [](KStaffLine& staff) { MarkFirstNote(staff, 46); }, "(G2B2)"},
        ArcCase{"ASlideWithItsArcJoinsItsNoteToTheNext", "B2 G2 c4|]",
                [](KStaffLine& staff) { MarkFirstNote(staff, KChord::kFlaggedBase + 47); }, "(B2G2)"},
        ArcCase{"ADownBowOnAChordStandsBeforeIt", "v[Ec]2 u[DB]2 [EGc]4|]", nullptr, "v[E2c2]"},
        ArcCase{"AnUpBowOnAChordStandsBeforeIt", "v[Ec]2 u[DB]2 [EGc]4|]", nullptr, "u[D2B2]"},
        // A tie over a rest holds nothing (the note is struck again after
        // the rest): its arc is a slur, which both tools take.
        ArcCase{"ATieOverARestToANoteOfItsPitchIsASlur", "A2-z2 A4|]", nullptr, "(A2z2)A4"},
        // Two tie arcs drawn over the same two notes hold one note on: one
        // tie sign ("--" is a fault to both tools).
        ArcCase{"TwoTiesOverTheSameNotesAreOneTieSign", "A8-A4 c4|]", TieFirstTwoNotes, "A8-A4"},
        ArcCase{"TwoTiesOverTheSameChordsAreOneTieSign", "[FA]8-[FA]4 c4|]", TieFirstTwoNotes,
                "[F8A8]-[F4A4]"},
        // Two ties from a column of both voices, where one voice's note is
        // followed by a rest: that voice's tie holds nothing, and a sign of
        // it would tie the note into the rest.
        // A slur from grace notes before the line's first note is that
        // note's slur, not one the line before left open.
        ArcCase{"ASlurFromGraceNotesThatStartTheLineIsKept", "({ag}B4A4) c8|]", nullptr, "{ag}(B4A4)"},
        ArcCase{"ASlurFromGraceNotesThatStartATwoVoiceLineIsKept", "({ag}B4A4) & d8|]", nullptr,
                "{ag}(B4A4) & d8"},
        ArcCase{"ASecondTieGivesNoSignToAVoiceWhoseNoteARestFollows", "d2z2z4 & c2-c2z4|]", TieFirstTwoNotes,
                "d2z2z4 & c2-c2z4"},
        ArcCase{"ASecondTieGivesNoSignToAVoiceWhoseNoteAnotherPitchFollows", "d2e2z4 & c2-c2z4|]",
                TieFirstTwoNotes, "d2e2z4 & c2-c2z4"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie the staff holds is one the written ABC holds: read back, the line
// plays the same notes for as long, with as many ties that hold a note.
struct TieCase {
  const char* name;
  const char* abc;      // one line of music
  const char* written;  // what the music must hold
};

void PrintTo(const TieCase& tieCase, std::ostream* out) { *out << tieCase.name; }

class AbcWriterTies : public AbcWriterTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(AbcWriterTies, TheWrittenTiesHoldWhatTheStaffHolds) {
  const TieCase& tieCase = GetParam();
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves(std::string("L:1/8\r\nK:C\r\n") + tieCase.abc + "\r\n");
  ASSERT_EQ(staves.size(), 1u);
  const std::string played = stavlin_test::PlayedOnStaff(*staves[0], true);
  ASSERT_EQ(played.find(" ties 0"), std::string::npos) << played;
  const std::string music = Written(*staves[0]);
  EXPECT_NE(music.find(tieCase.written), std::string::npos) << music;
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves("L:1/8\r\nK:C\r\n" + music);
  ASSERT_EQ(back.size(), 1u) << music;
  EXPECT_EQ(stavlin_test::PlayedOnStaff(*back[0], true), played) << music;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbcWriterTies,
    ::testing::Values(
        // The other voice's tuplet leaves the tied note as long as written:
        // it ends when the next note of its pitch starts.
        TieCase{"ATieBesideTheOtherVoicesTupletHoldsItsNote", "g3/2-g/2 & (3:2:2e2z|]", "g3/2-g/2"},
        // So it does past the other voice's note of its pitch, struck while
        // it sounds, where the column's tuplet scales the other voice only:
        // the tie holds the dotted g into the g struck when it ends.
        TieCase{"ATieBesideTheOtherVoicesTupletHoldsItsNotePastANoteOfItsPitch", "g3/2(3::1g/2&(3::2e-g|]",
                "g3/2-"},
        // Of a unison, the tie holds the note that sounds up to the next one
        // of its pitch: that note's voice writes it, with the note it holds.
        TieCase{"ATiedUnisonsLongerNoteKeepsItsTie", "B & [B8z8]-[B8z8]|]", "B8-B8"},
        // A note of the lower voice tied into the upper voice's next note
        // goes into the upper voice's chord, with its accidental and dot:
        // ABC ties a note only to the next note of its own voice.
        TieCase{"ALowerNoteTiedIntoTheUpperVoiceJoinsItsChord", "e-B2 & [Be]-|]", "[Be]-B2"},
        TieCase{"ALowerNoteTiedIntoTheUpperVoiceKeepsItsAccidental", "e-^A2 & [^Ae]-|]", "[^Ae]-^A2"},
        TieCase{"ALowerNoteTiedIntoTheUpperVoiceKeepsItsDot", "e3/2-B/2 & [Be]3/2-|]", "[B3/2e3/2]-B/2"},
        // A note of the other voice that a tie holds on into goes into the
        // tie's voice, where that voice is silent by then: into its chord,
        // or in place of its rest as long (which goes to the other voice
        // where that voice had nothing else then, else is left out).
        TieCase{"AnUpperNoteHeldIntoTheLowerVoiceJoinsTheUpperChord", "[G4g4]-a & z4g|]", "[G4g4]-[ga]"},
        TieCase{"ALowerNoteHeldIntoTheUpperVoiceJoinsTheLowerChord", "z4 [B,c]2 & B,4- D2|]", "B,4-[B,2D2]"},
        TieCase{"AHeldNoteStruckWithTheTiesVoiceJoinsItsChord", "c3zg2 & g4-A2|]", "g4-[A2g2]"},
        TieCase{"AHeldNoteTakesThePlaceOfTheTiesVoicesRest", "z4 g2 & g4- z2|]", "z4z2 & g4-g2"},
        TieCase{"AHeldNoteLeavesTheTiesVoicesRestOutBesideTheOtherVoice", "c4 [Ag]2 & g4- z2|]",
                "c4A2 & g4-g2"},
        // Breves tied on from a breve of the upper voice (one that stands
        // beside the lower voice's note) stay in the upper voice, and so
        // does the note of a stem down they tie on into: ABC ties a note
        // only to the next note of its own voice.
        TieCase{"BrevesTiedOnFromTheUpperVoiceStayInItUpToAnEighth", "z & d & C33|]", "C16-C16-C & d"},
        TieCase{"BrevesTiedOnFromTheUpperVoiceStayInItUpToAQuarter", "z2 & d & C34|]", "C16-C16-C2 & d"},
        TieCase{"BrevesTiedOnFromTheUpperVoiceStayInItAfterGraceNotes", "{g} & d & C35|]",
                "{g}C16-C16-C3 & d"},
        // A tie of the upper voice into a note of a stem down that starts
        // with the upper voice's next note keeps that voice for the note
        // it holds: the upper voice's next note goes down to the lower one.
        TieCase{"AnUpperTieIntoALowerNoteBesideTheUpperVoicesNextNoteHoldsItInTheUpperVoice",
                "cdef & E/C2B32 & z2E2|]", "eB16-B16 & E/2C2E2z15f"}),
    [](const auto& info) { return std::string(info.param.name); });

// A tie that holds notes of one voice beside notes of others: its sign
// stands after those notes, in their own voice, which goes on with the notes
// they are held into (a player ties a note only to the next note of its
// voice), and the text reads back as a staff that writes it again.
using VoiceTieCase = TieCase;

class AbcWriterVoiceTies : public AbcWriterTest, public ::testing::WithParamInterface<VoiceTieCase> {};

TEST_P(AbcWriterVoiceTies, TheTieSignStandsInTheVoiceOfTheNotesItHolds) {
  const VoiceTieCase& tieCase = GetParam();
  const std::string music = ExpectWrittenReadsBack(tieCase.abc);
  EXPECT_NE(music.find(tieCase.written), std::string::npos) << music;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbcWriterVoiceTies,
    ::testing::Values(
        // A breve of a further overlay tied on past the other voices' notes,
        // one of which is struck again when it ends: the overlay goes on with
        // the breves it is held into (in the upper voice, the sign would
        // follow a note of another pitch and tie nothing).
        VoiceTieCase{"ABreveOfAFurtherOverlayGoesOnInItPastANoteStruckAgain", "g35 & DD & c<g|]",
                     "DDz14 & g16-g16-g3"},
        // A tie of the lower voice from beside the upper voice's unison,
        // which that voice strikes again when it ends: read back, the tie
        // holds the lower voice's note alone.
        VoiceTieCase{"ATieBesideTheUpperVoicesUnisonLeavesItsNoteUntied", "d3ff & c/2f3/2Df4-f|]",
                     "d3ff & c/2f3/2Df4-f"},
        VoiceTieCase{"ATieBesideTheUpperVoicesShorterUnisonLeavesItsNoteUntied", "eeB2B & D2B4-B|]",
                     "eeB2B & D2B4-B"},
        VoiceTieCase{"ATieAfterTheLowerVoicesShorterNotesLeavesTheUpperUnisonUntied", "e2B2B & DDB4-B|]",
                     "e2B2B & DDB4-B"}),
    [](const auto& info) { return std::string(info.param.name); });

// The read-back check hears a tie by the notes it holds, not by its arcs:
// two arcs over the same notes hold what one does, and
// the staff plays as the ABC written for it reads back; a lost tie, or a
// second tie that holds other notes, is still heard.
struct HeardTieCase {
  const char* name;
  const char* abc;  // one line of music
  void (*edit)(KStaffLine&);
  const char* other;  // one line of music heard against it
  bool alike;         // whether the two play the same
};

void PrintTo(const HeardTieCase& heardCase, std::ostream* out) { *out << heardCase.name; }

class AbcWriterHeardTies : public AbcWriterTest, public ::testing::WithParamInterface<HeardTieCase> {};

TEST_P(AbcWriterHeardTies, TheCheckHearsTheNotesATieHoldsNotItsArcs) {
  const HeardTieCase& heardCase = GetParam();
  const auto read = [](const std::string& music) {
    ResetAbcReaderState();
    return ReadAbcStaves("L:1/8\r\nK:C\r\n" + music + "\r\n");
  };
  std::vector<std::unique_ptr<KStaffLine>> staves = read(heardCase.abc);
  std::vector<std::unique_ptr<KStaffLine>> others = read(heardCase.other);
  ASSERT_EQ(staves.size(), 1u);
  ASSERT_EQ(others.size(), 1u);
  if (heardCase.edit != nullptr) heardCase.edit(*staves[0]);
  const std::string played = stavlin_test::PlayedOnStaff(*staves[0], true);
  EXPECT_EQ(played == stavlin_test::PlayedOnStaff(*others[0], true), heardCase.alike)
      << played << "\n" << stavlin_test::PlayedOnStaff(*others[0], true);
  if (!heardCase.alike) return;
  const std::string music = Written(*staves[0]);
  std::vector<std::unique_ptr<KStaffLine>> back = read(music);
  ASSERT_EQ(back.size(), 1u) << music;
  EXPECT_EQ(stavlin_test::PlayedOnStaff(*back[0], true), played) << music;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbcWriterHeardTies,
    ::testing::Values(
        HeardTieCase{"TwoArcsOverTheSameNotesAreOneTie", "A8-A4 c4|]", TieFirstTwoNotes, "A8-A4 c4|]",
                     true},
        HeardTieCase{"TwoArcsOverTheSameChordsAreOneTie", "[FA]8-[FA]4 c4|]", TieFirstTwoNotes,
                     "[FA]8-[FA]4 c4|]", true},
        HeardTieCase{"ALostTieIsHeard", "A8-A4 c4|]", nullptr, "A8 A4 c4|]", false},
        HeardTieCase{"ASecondTieOfOtherNotesIsHeard", "A4-A2 c2-c8|]", nullptr, "A4-A2 c2 c8|]", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A slur over a line's end: "(" on the line, ")" after the next line's first
// note, so that the tune holds both halves.
TEST_F(AbcWriterArcs, ASlurOverTheLineEndClosesOnTheNextLine) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves("L:1/8\r\nK:C\r\nA2 B2 (c2 d2)|\r\ne2 f2 g4|]\r\n");
  ASSERT_EQ(staves.size(), 2u);
  // The arc reaches past the first line's last column, into the next line.
  StretchFirstArcTo(*staves[0], BarPosition(*staves[0], 0) + 2);
  g_abcLineFollows = true;
  const std::string first = Written(*staves[0]);
  g_abcLineFollows = false;
  const std::string second = Written(*staves[1]);
  EXPECT_NE(first.find("(c2d2|"), std::string::npos) << first;
  EXPECT_EQ(first.find(')'), std::string::npos) << first;
  EXPECT_EQ(second.rfind("e2)", 0), 0u) << second;
  EXPECT_EQ(g_abcSlursOpen, 0);
  if (!stavlin_test::HaveTool("abcm2ps") || !stavlin_test::HaveTool("abc2midi"))
    GTEST_SKIP() << "abcm2ps or abc2midi is not installed";
  EXPECT_EQ(Complaints(first + second), "") << first << second;
}

// The last line of a tune closes a slur that runs past its end itself.
TEST_F(AbcWriterArcs, ASlurOverTheEndOfTheLastLineClosesOnItsLastNote) {
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> staves = ReadAbcStaves("L:1/8\r\nK:C\r\nA2 B2 (c2 d2)|\r\n");
  ASSERT_EQ(staves.size(), 1u);
  StretchFirstArcTo(*staves[0], BarPosition(*staves[0], 0) + 2);
  const std::string music = Written(*staves[0]);
  EXPECT_NE(music.find("(c2d2)|"), std::string::npos) << music;
  EXPECT_EQ(g_abcSlursOpen, 0);
}

}  // namespace

}  // namespace abc_writer_arcs_test
}  // namespace
