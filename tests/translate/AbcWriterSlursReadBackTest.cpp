// Slurs as the ABC writer writes them and the reader takes them back: ABC
// closes the slur opened last, and the reader knows no more of a slur than
// the note its "(" stands before and the note its ")" follows. A staff of
// two voices with the arcs a score drawn by hand holds is written, read back
// and written again: the second text is the first, and the staff read back
// plays the same notes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "support/AbcStaffReadBack.h"
#include "translate/AbcReaderState.h"

namespace {
namespace abc_writer_slurs_read_back_test {

namespace {

using stavlin_test::AbcMusicOnly;
using stavlin_test::PlayedOnStaff;
using stavlin_test::ReadAbcStaves;

// Pixels per column of an arc (an arc over n columns is n x 18 wide).
constexpr int kColumn = 18;
// Symbol codes of the columns' entries.
constexpr int kEighth = 0;
constexpr int kEighthStemDown = 1;
constexpr int kSixteenth = 2;
constexpr int kQuarter = 8;
constexpr int kQuarterStemDown = 9;
constexpr int kHalfStemDown = 11;
constexpr int kHalfRest = 15;
constexpr int kQuarterRest = 16;
constexpr int kEighthRest = 17;
constexpr int kTripleDot = KChord::kFlaggedBase + 36;

// A column of the staff: its position and its entries (row, symbol code).
struct Column {
  int pos;
  std::vector<std::pair<int, int>> entries;
};

// An arc of the staff from one column to another (a slur joins no notes).
struct Arc {
  int kind;
  int from;
  int to;
};

struct SlurCase {
  const char* name;
  std::vector<Column> columns;
  std::vector<Arc> arcs;
};

void PrintTo(const SlurCase& slurCase, std::ostream* out) { *out << slurCase.name; }

class SlursReadBack : public AbcWriterTest, public ::testing::WithParamInterface<SlurCase> {};

TEST_P(SlursReadBack, TheWrittenSlursReadBackAsTheSameText) {
  const SlurCase& slurCase = GetParam();
  KStaffLine staff;
  for (const Column& column : slurCase.columns) {
    auto* chord = new KChord(column.pos);
    for (const auto& [row, code] : column.entries) chord->AddNote(row, code);
    staff.GetObjList()->AddTail(chord);
  }
  for (const Arc& arc : slurCase.arcs) {
    const int width = (arc.to - arc.from) * kColumn;
    auto* added = new KExtendedObj(arc.from, 20, arc.kind, width / 2, -6, width, 0);
    added->SetSlurOnly(arc.kind == KExtendedObj::kSlur);
    staff.AddAttachment(added);
  }
  const std::string music = Written(staff);
  ASSERT_NE(music.find('('), std::string::npos) << music;
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves("L:1/8\r\nK:C\r\n" + music);
  ASSERT_EQ(back.size(), 1u) << music;
  EXPECT_EQ(PlayedOnStaff(*back[0], true), PlayedOnStaff(staff, true)) << music;
  EXPECT_EQ(Written(*back[0]), music);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlursReadBack,
    ::testing::Values(
        // d A2 z2 G,16 over G,4 b c G,30 (and a third voice's G,16 from the
        // start): a slur from d to the c that starts with the upper G,16,
        // and slurs that run on past the line's end from d and from that
        // G,16. Written, the run-on slur opens on the note where the other
        // ends; read back, that ")" would close it, not the slur from d.
        SlurCase{"ASlurRunningOnFromTheNoteWhereAnotherOfTheOtherVoiceEnds",
                 {{0, {{16, kEighth}, {27, kHalfStemDown}, {27, KChord::kBreve}}},
                  {2, {{19, kQuarter}}},
                  {4, {{11, kEighthStemDown}}},
                  {5, {{17, kEighthStemDown}}},
                  {6, {{27, KChord::kBreve}}},
                  {8, {{27, KChord::kBreve}, {27, kTripleDot}}}},
                 {{KExtendedObj::kTie, 0, 6},
                  {KExtendedObj::kSlur, 0, 10},
                  {KExtendedObj::kSlur, 6, 10}}},
        // [c d] over the whole notes [C A] tied on into the dotted quarters
        // [C A] after the upper voice's rests, a slur from the first column
        // running on past the line's end. The tie holds the quarters in the
        // lower voice (beside the eighths, the whole notes are the longer
        // notes, written below), where the slur ends: it opens there too.
        SlurCase{"ASlurToNotesATieHoldsInTheLowerVoiceOpensInThatVoice",
                 {{5, {{16, kEighth}, {17, kEighthStemDown}, {19, KChord::kWholeNote}, {24, KChord::kWholeNote}}},
                  {7, {{13, kSixteenth}}},
                  {8, {{17, kEighth}}},
                  {9, {{22, kHalfRest}}},
                  {10, {{22, kEighthRest}, {22, KChord::kDot}}},
                  {11, {{19, kQuarterStemDown}, {24, kQuarterStemDown}, {19, KChord::kDot}, {24, KChord::kDot}}}},
                 {{KExtendedObj::kSlur, 5, 13}, {KExtendedObj::kTie, 5, 7}}},
        // d E2 G over c2 f: a slur from the first column running on past the
        // line's end, and one from E to the lower voice's f. Closed at the
        // last note G, the first slur's ")" would be read (upper voice first)
        // while the slur from E is open, and would close that one: it stays
        // open, "(d(E2G & c2f)".
        SlurCase{"ASlurRunningOnOverOneThatClosesInTheLowerVoiceIsLeftOpen",
                 {{2, {{16, kEighth}, {17, kQuarterStemDown}}},
                  {4, {{22, kQuarter}}},
                  {6, {{14, kEighthStemDown}}},
                  {7, {{20, kEighth}}}},
                 {{KExtendedObj::kSlur, 2, 8}, {KExtendedObj::kSlur, 4, 6}}},
        // c A z g over c2 G: the slur within ends on the lower voice's G,
        // beside the upper voice's rest.
        SlurCase{"ASlurRunningOnOverOneThatClosesBesideARestIsLeftOpen",
                 {{2, {{17, kEighth}, {17, kQuarterStemDown}}},
                  {4, {{19, kEighth}}},
                  {5, {{20, kEighthStemDown}, {18, kEighthRest}}},
                  {6, {{13, kEighth}}}},
                 {{KExtendedObj::kSlur, 2, 7}, {KExtendedObj::kSlur, 4, 5}}},
        // b z2 d over A2 E: the slur within opens on the upper voice's rest
        // alone, read with the upper voice, and ends on the lower voice's E.
        SlurCase{"ASlurRunningOnOverOneFromARestAloneIsLeftOpen",
                 {{2, {{11, kEighth}, {19, kQuarterStemDown}}},
                  {4, {{18, kQuarterRest}}},
                  {6, {{22, kEighthStemDown}}},
                  {7, {{16, kEighth}}}},
                 {{KExtendedObj::kSlur, 2, 8}, {KExtendedObj::kSlur, 4, 6}}},
        // Nine eighths under five nested slurs: the reader keeps four open
        // at once, so a fifth "(" would open nothing and its ")" would
        // close the slur around it.
        SlurCase{"FiveNestedSlursAreWrittenAsTheFourTheReaderKeepsOpen",
                 {{0, {{20, kEighth}}},
                  {1, {{19, kEighth}}},
                  {2, {{18, kEighth}}},
                  {3, {{17, kEighth}}},
                  {4, {{16, kEighth}}},
                  {5, {{17, kEighth}}},
                  {6, {{18, kEighth}}},
                  {7, {{19, kEighth}}},
                  {8, {{20, kEighth}}}},
                 {{KExtendedObj::kSlur, 0, 8},
                  {KExtendedObj::kSlur, 1, 7},
                  {KExtendedObj::kSlur, 2, 6},
                  {KExtendedObj::kSlur, 3, 5},
                  {KExtendedObj::kSlur, 4, 5}}},
        // A tie between the two c's inside four nested slurs: its sign
        // would be the fifth open, and the reader would tie nothing.
        SlurCase{"ATieInsideFourNestedSlursStillHoldsItsNote",
                 {{0, {{20, kEighth}}},
                  {1, {{19, kEighth}}},
                  {2, {{18, kEighth}}},
                  {3, {{17, kEighth}}},
                  {4, {{17, kEighth}}},
                  {5, {{18, kEighth}}},
                  {6, {{19, kEighth}}}},
                 {{KExtendedObj::kSlur, 0, 6},
                  {KExtendedObj::kSlur, 1, 6},
                  {KExtendedObj::kSlur, 2, 5},
                  {KExtendedObj::kSlur, 3, 5},
                  {KExtendedObj::kTie, 3, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace abc_writer_slurs_read_back_test
}  // namespace
