// Three voices whose notes start together: the upper voice's note and a
// unison of it in another voice, of the same value, only one of them dotted,
// and a note of a third voice beside them. Read, the two unisons stand in
// columns of their own (one dot on the row would lengthen both heads) and
// the third voice's note joins the lower voice's column. Written, the
// dotted unison goes out in the lower voice's chord and the shorter note as
// the further overlay, so that reading it back gives the same columns: as
// the overlay, the dotted note would join the column the two voices share,
// and its dot there would lengthen the upper voice's head too.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_writer_dotted_unison_test {

struct UnisonCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const UnisonCase& unisonCase, std::ostream* out) { *out << unisonCase.name; }

class DottedUnisonBesideAThirdVoice : public AbcWriterTest, public ::testing::WithParamInterface<UnisonCase> {};

TEST_P(DottedUnisonBesideAThirdVoice, GoesOutInTheLowerVoiceAndReadsBack) {
  const UnisonCase& unisonCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(unisonCase.abc), std::string(unisonCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Unisons, DottedUnisonBesideAThirdVoice,
    ::testing::Values(
        // Broken rhythm dots the lower voice's b; the third voice's C is
        // shorter.
        UnisonCase{"AfterABrokenRhythm", "C>bb & bbb>b & baC", "C3/2b/2bz/2 & b[ab]b3/2b/2 & z2C"},
        UnisonCase{"AfterARest", "xb & bb>b & bC", "zbz/2 & bb3/2b/2 & zC"},
        UnisonCase{"BesideAChordOfTheLowerVoice", "C>bb & bbb>b & [Ga]aC",
                   "C3/2b/2bz/2 & [Gab][ab]b3/2b/2 & z2C"}),
    [](const ::testing::TestParamInfo<UnisonCase>& info) { return std::string(info.param.name); });

}  // namespace abc_writer_dotted_unison_test
}  // namespace
