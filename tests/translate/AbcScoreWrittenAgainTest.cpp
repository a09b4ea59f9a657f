// A score read from ABC and written as ABC settles: the text written, read
// back and written again, is the same text. The cases are the shapes where a
// second writing once moved something: the tune's meter and tempo fields, a
// slur over a line break.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "AbcScoreTextSupport.h"
#include "support/CaseName.h"
#include "translate/AbcScoreWriter.h"
#include "translate/AbcTextToLines.h"

namespace {
namespace abc_score_written_again_test {

using abcscoretext::ReadScore;
using abcscoretext::WriteScore;

namespace {

struct WrittenCase {
  const char* name;
  const char* abc;      // read into the score
  const char* written;  // the score written as ABC
};

void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.name; }

class AbcScoreWrittenAgain : public AbcReaderTest, public ::testing::WithParamInterface<WrittenCase> {
 protected:
  void TearDown() override { g_abcUnitLength = 240; }

  void ExpectSettles() {
    const std::string written = WriteScore(ReadScore(GetParam().abc));
    EXPECT_EQ(written, GetParam().written);
    EXPECT_EQ(WriteScore(ReadScore(written)), written) << "written first:\n" << written;
  }
};

std::string NameOf(const ::testing::TestParamInfo<WrittenCase>& info) {
  return viewtest::CaseName(info.param.name);
}

// The tune's header gives its meter, unit length and tempo once, before its
// key, however the text it was read from gave them.
class AbcHeaderWrittenAgain : public AbcScoreWrittenAgain {};

TEST_P(AbcHeaderWrittenAgain, GivesTheMeterAndTempoOnceBeforeTheKey) { ExpectSettles(); }

INSTANTIATE_TEST_SUITE_P(
    Fields, AbcHeaderWrittenAgain,
    ::testing::Values(
        // A text over no music is a line of text: the meter and the tempo
        // mark go with the music after it.
        WrittenCase{"text alone before the music", "X:1\nT:Air\nM:3/4\nK:G\n\"^Slowly\"\nGAB|",
                    "X:1\nT:Air\nN:Slowly\nM:3/4\nL:1/8\nQ:1/4=120\nK:G\nGAB|\n"},
        WrittenCase{"text before music that goes on from the line",
                    "X:1\nT:Air\nM:3/4\nK:G\n\"^Slowly\"\\\nGAB|",
                    "X:1\nT:Air\nM:3/4\nL:1/8\nQ:1/4=120\nK:G\nGAB|\n"},
        // An inline meter at the start of the music is the tune's meter.
        WrittenCase{"meter given again at the music", "X:1\nT:Air\nM:none\nL:1/8\nK:G\n[M:3/4]GAB|",
                    "X:1\nT:Air\nM:3/4\nL:1/8\nQ:1/4=120\nK:G\nGAB|\n"},
        // A line of fields alone makes no staff.
        WrittenCase{"a line of fields alone", "X:1\nT:Air\nM:2/4\nL:1/8\nK:C\n[K:D]\nDEFG|",
                    "X:1\nT:Air\nM:2/4\nL:1/16\nQ:1/4=120\nK:D\nD2E2F2G2|\n"},
        // The fields a tune book's headers name the tune by go back as
        // those fields (a player plays a hornpipe by its R: field); a
        // playing order stays a note, as the score plays its lines as they
        // stand.
        WrittenCase{"the composer, origin, rhythm and transcriber",
                    "X:1\nT:Reel\nC:Trad.\nO:Ireland\nR:hornpipe\nZ:a fiddler\nP:AABB\nM:4/4\nL:1/8\nK:G\nGABc|",
                    "X:1\nT:Reel\nC:Trad.\nO:Ireland\nR:hornpipe\nZ:a fiddler\nN:Playing order: AABB\nM:4/4\nL:1/"
                    "8\nQ:1/4=120\nK:G\nGABc|\n"},
        // A title within the music starts a tune that goes on in the tempo
        // in force.
        WrittenCase{"a second title within the music",
                    "X:1\nT:One\nM:2/4\nL:1/8\nQ:1/4=90\nK:C\nCDEF|\nT:Two\nGABc|",
                    "X:1\nT:One\nM:2/4\nL:1/16\nQ:1/4=90\nK:C\nC2D2E2F2|\n\nX:2\nT:Two\nM:2/4\nL:1/16\nQ:1/"
                    "4=90\nK:C\nG2A2B2c2|\n"}),
    NameOf);

// A slur over a line break keeps every note it holds, the last of the line it
// starts on too, and closes where it closed.
class AbcSlurWrittenAgain : public AbcScoreWrittenAgain {};

TEST_P(AbcSlurWrittenAgain, KeepsTheSlurOverTheLineBreak) { ExpectSettles(); }

INSTANTIATE_TEST_SUITE_P(
    Slurs, AbcSlurWrittenAgain,
    ::testing::Values(WrittenCase{"closing after the next line's second note",
                                  "X:1\nM:4/4\nL:1/8\nK:C\nA (B c\nd e) f",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nA(B c\nd e) f\n"},
                      WrittenCase{"opened on the line's last note", "X:1\nM:4/4\nL:1/8\nK:C\nA B (c\nd e) f",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nA B(c\nd e) f\n"},
                      WrittenCase{"opened on the last note before a bar",
                                  "X:1\nM:4/4\nL:1/8\nK:C\nC4 (b4|\nb2) a2 c4|",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nC4(b4|\nb2)a2c4|\n"},
                      WrittenCase{"over three lines", "X:1\nM:4/4\nL:1/8\nK:C\nC D (E\nF G A\nB) c",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nC D(E\nF G A\nB) c\n"}),
    NameOf);

// Grace notes before the first notes of a bar of two voices lead to them
// with no blank between, whether they were read before the bar's first
// column or among its columns.
class AbcGracesWrittenAgain : public AbcScoreWrittenAgain {};

TEST_P(AbcGracesWrittenAgain, LeadToTheBarsFirstNotesWithNoBlank) { ExpectSettles(); }

INSTANTIATE_TEST_SUITE_P(
    Graces, AbcGracesWrittenAgain,
    ::testing::Values(WrittenCase{"before the upper voice", "X:1\nM:4/4\nL:1/8\nK:C\n{ag}B2 & d3|]",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n{ag}B2 & d3|]\n"},
                      WrittenCase{"before the upper voice's rest and notes",
                                  "X:1\nM:4/4\nL:1/8\nK:C\n{ag}Bz2D & d3z8",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n{ag}Bz2D & d3z8\n"}),
    NameOf);

// Grace notes the reader put in the column of the note they lead to (read
// from grace notes inside a chord's brackets) are written as grace notes
// before it are: one run with the grace notes just before them, and with
// the blank that parts a note after grace notes from the note before it.
class AbcOwnGracesWrittenAgain : public AbcScoreWrittenAgain {};

TEST_P(AbcOwnGracesWrittenAgain, AreWrittenAsTheGraceNotesBeforeTheirNote) { ExpectSettles(); }

INSTANTIATE_TEST_SUITE_P(
    Graces, AbcOwnGracesWrittenAgain,
    ::testing::Values(WrittenCase{"after an eighth note", "X:1\nM:4/4\nL:1/8\nK:C\nf[bx{g}]",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\nf {b}g\n"},
                      WrittenCase{"after grace notes before a bar of two voices",
                                  "X:1\nM:4/4\nL:1/8\nK:C\n{g}c4&[cx{e}]",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n{gc}c4 & e\n"},
                      WrittenCase{"before a slur over a bar of two voices", "X:1\nM:4/4\nL:1/8\nK:C\n[GzC({c}z",
                                  "X:1\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n{G}([Cc]) & z\n"}),
    NameOf);

}  // namespace

}  // namespace abc_score_written_again_test
}  // namespace
