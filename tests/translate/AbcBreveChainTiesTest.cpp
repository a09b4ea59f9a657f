// A long note the reader splits into a chain of tied breves, beside notes
// of the same pitch in the other voice: the writer ties every breve of the
// chain in the chain's own voice (ABC ties a note only to the next note of
// its voice), and leaves the other voice's notes as struck as they are.
// abc2midi hears the written text as the staff plays: the long note once,
// the other voice's notes each struck.

#include <gtest/gtest.h>

#include <string>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_breve_chain_ties_test {

struct ChainCase {
  const char* name;
  const char* abc;      // one line of music, read under L:1/8 and K:C
  const char* written;  // the music the staff is written as (its line)
};

void PrintTo(const ChainCase& chainCase, std::ostream* out) { *out << chainCase.name; }

class BreveChainBesideOtherVoice : public AbcWriterTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(BreveChainBesideOtherVoice, IsTiedInItsOwnVoiceAndReadsBack) {
  const ChainCase& chainCase = GetParam();
  EXPECT_EQ(ExpectWrittenReadsBack(chainCase.abc), std::string(chainCase.written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Chains, BreveChainBesideOtherVoice,
    ::testing::Values(
        // The arc of the quarters' unison is drawn past them to the next
        // breve: the tie is the breve's, not the quarter's beside it.
        ChainCase{"QuartersBesideTwoBreves", "b2b2b2b2b2b2b2b2b2b2 & b40|",
                  "b2b2b2b2b2b2b2b2b2b2 & b16-b24|"},
        ChainCase{"QuartersBesideThreeBreves", "B2B2B2B2B2B2B2B2B2 & B36|",
                  "B2B2B2B2B2B2B2B2B2 & B16-B16-B4|"},
        ChainCase{"HalvesBesideABreveAndAHalf", "c4c4c4c4c4 & c20|", "c4c4c4c4c4 & c16-c4|"},
        // The two voices start in one breve; the shorter voice goes on in
        // a half and the chain in a breve beside it, one arc tying both.
        ChainCase{"ChainBesideAShorterTiedNote", "f94&f41/|", "f16-f4-f/2z8z7/2 & z15zf16-f16-f16-f30|"}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

}  // namespace abc_breve_chain_ties_test
}  // namespace
