// The reader of one text-tab block: characters, frets, techniques, bars,
// string rows and tunings.

#include <gtest/gtest.h>

#include <random>

#include "TextTabTestSupport.h"
#include "translate/ParseTextTabBlock.h"

namespace {
namespace text_tab_block_test {

namespace {

// Four rows: the first row is string row 3. Rows not given are "-" runs.
std::vector<std::string> FourRows(const std::string& top, const std::string& second = "") {
  // The filler rows copy the top row's length so they never cut the block short; a given second
  // row is used as it is, and one shorter than the top would cut every row down, as the
  // ShortestRowLimitsAll case shows.
  const std::string dashes(top.size(), '-');
  return {top, second.empty() ? dashes : second, dashes, dashes};
}

// The name becomes the test's name through the instantiation's lambda, so it must be a unique
// identifier. The expected text is in DumpTabLine's format: "pos:row/code" per note, and
// "pos:|code" for a bar. The columnOf vector goes to the reader as its second argument. Left
// empty, columns follow the character positions. The two cases that fill it show that columns
// which would collide are pushed up, so that positions still rise.
struct BlockCase {
  const char* name;
  std::vector<std::string> rows;
  std::string expected;
  std::vector<int> columnOf = {};
};

// The TextTabTest fixture resets the reader's options before and after each case, so one case's
// settings never reach the next.
class TextTabBlockTest : public TextTabTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TextTabBlockTest, ReadsColumns) {
  const BlockCase& c = GetParam();
  // The last two arguments are the bass kinds and the banjo flag, as TuningCase names them. These
  // cases compare only columns, not the tuning. With four rows, they take string rows 3 to 6.
  auto line = ReadTextTabBlock(c.rows, c.columnOf, 0, 1);
  // The assertion ends the case before a null line would be dereferenced in the dump below.
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(DumpTabLine(*line), c.expected);
}

// Worked example from the first case: "-0-3-9-" over "---5---" gives columns 1, 3 and 5 on row 3.
// The second row's 5 shares text column 3, so it joins that column as "4/..." after the row-3
// note, giving "3:3/229,4/231".
INSTANTIATE_TEST_SUITE_P(
    Characters, TextTabBlockTest,
    ::testing::Values(
        BlockCase{"SingleDigitFrets", FourRows("-0-3-9-", "---5---"), "1:3/226 3:3/229,4/231 5:3/235"},
        BlockCase{"TwoDigitFretIsOneColumn", FourRows("--12--"), "2:3/238"},
        BlockCase{"TwoDigitsPastTwentyFourAreTwoFrets", FourRows("-24-25-29-"),
                  "1:3/250 4:3/228 5:3/231 7:3/228 8:3/235"},
        BlockCase{"HammerOnAfterFretGivesArc", FourRows("-5h7-"), "1:3/231 3:3/233 ^1/3"},
        BlockCase{"PullOffAndCaretGiveArcs", FourRows("-3p2-3^5-"),
                  "1:3/229 3:3/228 5:3/229 7:3/231 ^1/3 ^5/3"},
        BlockCase{"TechniqueAfterSingleOneOrTwo", FourRows("-1h3-2b-"), "1:3/227 3:3/229 5:3/228,3/78 ^1/3"},
        BlockCase{"TechniqueAfterTwoDigitFret", FourRows("-12h14-"), "1:3/238 4:3/240 ^1/3"},
        BlockCase{"BendReleaseSlidesAndClose", FourRows("-5b-5r-5/-5\\-5)-"),
                  "1:3/231,3/78 4:3/231,3/79 7:3/231,3/48 10:3/231,3/50 13:3/231,3/81"},
        BlockCase{"OpenParenAndVibrato", FourRows("-(5~-"), "1:3/80 2:3/231 3:3/38"},
        BlockCase{"CaretAloneMakesArcOnly", FourRows("-^-"), " ^1/3"},
        BlockCase{"MutedBetweenHyphens", FourRows("--x--", "--3--"), "2:3/226,4/229x"},
        BlockCase{"XNextToLetterOrFirstIsIgnored", FourRows("x-ax-xa-3"), "8:3/229"},
        BlockCase{"PercentEndsColumn", FourRows("-%-", "-3-"), "1:1/26"},
        BlockCase{"RepeatStartAtStart", FourRows("|*-3-", "|----"), "0:|24 3:3/229"},
        BlockCase{"RepeatStartSeenOnLowerRow", {"|--3-", "|----", "|*---", "|*---"}, "0:|24 3:3/229"},
        BlockCase{"RepeatEndAtEnd", FourRows("-3-*|", "----|"), "1:3/229 3:|25"},
        BlockCase{
            "ColonRepeatStartAsTabsOnTheWebWriteIt", {"|--3-", "|----", "|:---", "|:---"}, "0:|24 3:3/229"},
        BlockCase{
            "ColonRepeatEndAsTabsOnTheWebWriteIt", {"-3--|", "----|", "---:|", "---:|"}, "1:3/229 3:|25"},
        BlockCase{"ColonsOnEveryRowMakeOneRepeatEachWay", FourRows("|:-3-:|-5", "|:---:|--"),
                  "0:|24 3:3/229 5:|25 8:3/231"},
        BlockCase{
            "DoubleBarWithColonIsOneRepeatStart", {"||--3-", "||----", "||:---", "||:---"}, "0:|24 4:3/229"},
        BlockCase{"ColonBeforeDoubleBarIsOneRepeatEnd",
                  {"-3--||-5", "----||--", "---:||--", "---:||--"},
                  "1:3/229 3:|25 7:3/231"},
        BlockCase{"DoubleBar", FourRows("-3-||-5", "---||--"), "1:3/229 3:|22 6:3/231"},
        BlockCase{"OuterPlainBarsDropped", FourRows("|-3-|-5-|", "|---|---|"), "2:3/229 4:|21 6:3/231"},
        BlockCase{"LetterIIsABar", FourRows("-3-I-5-", "---I---"), "1:3/229 3:|21 5:3/231"},
        BlockCase{"ShortestRowLimitsAll", {"-3-5-7", "--", "------", "------"}, "1:3/229"},
        BlockCase{"CollidingColumnsAreRaised", FourRows("333-"), "0:3/229 1:3/229 2:3/229", {0, 0, 0, 0}},
        BlockCase{"ColumnsFollowTheMeasuredTextLine",
                  FourRows("3-3-3-"),
                  "0:3/229 1:3/229 4:3/229",
                  {0, 0, 3, 3, 5, 5}},
        BlockCase{"GarbageBytesAreSkipped",
                  FourRows("\x01\xff-\x80"
                           "3\x7f"),
                  "4:3/229"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows, bassKinds and banjo fields feed the reader. The tuning and kind fields are compared
// with the line's own. The lastStringRow field is the string row that the bottom text row lands
// on. In the table, six rows end on row 7 (rows 2 to 7), five rows on 7 (3 to 7), and four rows on
// 6 (3 to 6).
struct TuningCase {
  int rows;
  int bassKinds;
  int banjo;
  const char* tuning;
  int kind;
  int lastStringRow;
};

class TextTabTuningTest : public TextTabTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(TextTabTuningTest, ChoosesTuningAndStringRows) {
  const TuningCase& c = GetParam();
  // Every row is dashes except the bottom one, so the dump holds exactly one note at column 1. Its
  // row number shows where the bottom text row was mapped.
  std::vector<std::string> rows(c.rows, "-----");
  rows.back() = "-0---";
  auto line = ReadTextTabBlock(rows, {}, c.bassKinds, c.banjo);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetTuning(), CString(c.tuning));
  EXPECT_EQ(line->GetType(), c.kind);
  // The note's code is the same in every case, so only the row number varies between cases.
  EXPECT_EQ(DumpTabLine(*line), "1:" + std::to_string(c.lastStringRow) + "/226");
}

INSTANTIATE_TEST_SUITE_P(
    Tunings, TextTabTuningTest,
    ::testing::Values(TuningCase{6, 0, 1, "E A D G B E  323742475156", KTabLine::kKindTab, 7},
                      TuningCase{6, 1, 1, "B E A D G C *152025303540", KTabLine::kKindBassTab, 7},
                      TuningCase{5, 1, 0, "G D G B D    594247515400", KTabLine::kKindTab, 7},
                      TuningCase{5, 0, 1, "D D G B D   5594247515400", KTabLine::kKindTab, 7},
                      TuningCase{5, 2, 1, "B E A D G   *152025303500", KTabLine::kKindBassTab, 7},
                      TuningCase{4, 3, 1, "  G D A E    003542495600", KTabLine::kKindTab, 6},
                      TuningCase{4, 4, 1, "  E A D G   *002025303500", KTabLine::kKindBassTab, 6}));

// Both sizes give null. The random test below asserts that four, five and six rows always give a
// line.
TEST_F(TextTabTest, BlockOfThreeOrSevenRowsIsRefused) {
  EXPECT_EQ(ReadTextTabBlock(std::vector<std::string>(3, "---"), {}, 0, 1), nullptr);
  EXPECT_EQ(ReadTextTabBlock(std::vector<std::string>(7, "---"), {}, 0, 1), nullptr);
}

// Random bytes from the characters that mean something and a few that do
// not: whatever the text, columns rise strictly, frets stay on the fret range
// and every arc lies on a string row.
TEST_F(TextTabTest, RandomTextKeepsLineConsistent) {
  // The alphabet mixes characters the reader acts on with a letter, a space and a high byte, so
  // skipping unknown input is exercised too.
  const std::string alphabet = "-0123456789xX|I*.%^~()hpbr/\\a \xff";
  // The fixed seed makes all 400 trials the same on every run, so a failure reproduces exactly.
  std::mt19937 random(7);
  for (int trial = 0; trial < 400; ++trial) {
    // Only four to six rows are drawn, the sizes the reader accepts, so the non-null assertion
    // below must hold.
    const int rowCount = 4 + static_cast<int>(random() % 3);
    std::vector<std::string> rows(rowCount);
    for (std::string& row : rows) {
      // Lengths run from 0 to 23. An empty row is possible, and since the shortest row limits all,
      // it leaves the line without columns.
      row.resize(random() % 24);
      for (char& ch : row) ch = alphabet[random() % alphabet.size()];
    }
    // Bass kinds from 0 to 7 go past the values in the tuning table, to check that any value still
    // yields a consistent line.
    auto line = ReadTextTabBlock(rows, {}, static_cast<int>(random() % 8), 1);
    ASSERT_NE(line, nullptr);
    // Starting at -1 lets a first column at position 0 pass the strictly-rising check.
    int previous = -1;
    for (POSITION node = line->GetObjList()->GetHeadPosition(); node != nullptr;) {
      // AsChord gives null for anything that is not a column, so this asserts that the line holds
      // only columns. Bar columns count as columns too.
      const KChord* column = AsChord(line->GetObjList()->GetNext(node));
      ASSERT_NE(column, nullptr);
      EXPECT_GT(column->GetPos(), previous);
      previous = column->GetPos();
      for (const RowFret& f : FretsOf(*column)) {
        // Six-row blocks start at string row 2 and smaller ones at row 3, as in the tuning cases.
        // Every block ends at or above row 7.
        EXPECT_GE(f.row, rowCount == 6 ? 2 : 3);
        EXPECT_LE(f.row, 7);
        // The cap of 24 matches the case where "25" and "29" are read as two single-digit frets.
        EXPECT_LE(f.fret, 24);
      }
    }
    CObList* arcs = line->GetAttachments();
    for (POSITION node = arcs->GetHeadPosition(); node != nullptr;) {
      const auto* arc = static_cast<const KExtendedObj*>(arcs->GetNext(node));
      // Arcs are held to rows 2 to 7 for every block size. This is looser than the note check
      // above.
      EXPECT_GE(arc->GetRow(), 2);
      EXPECT_LE(arc->GetRow(), 7);
    }
  }
}

}  // namespace

namespace {

// The text is a single line. The flag says whether IsTextTabRow must take it as a string row.
struct RowCase {
  const char* text;
  bool row;
};

// IsTextTabRow takes only the text, so no text-tab fixture or option reset is used here.
class TextTabRowTest : public ::testing::TestWithParam<RowCase> {};

// Rows as people paste them, dense ones without "---" too; lyrics and chord
// lines are not rows.
TEST_P(TextTabRowTest, TellsRowsFromOtherText) {
  // Streaming the text names the failing line, because the case names below are only indices.
  EXPECT_EQ(IsTextTabRow(GetParam().text), GetParam().row) << GetParam().text;
}

// Names come from each case's index because the texts are not identifiers, so inserting a case
// renames the ones after it.
INSTANTIATE_TEST_SUITE_P(Rows, TextTabRowTest,
                         ::testing::Values(RowCase{"e|--0--3--|", true}, RowCase{"B|--1-----|", true},
                                           RowCase{"G#|--2--|", true}, RowCase{"Eb|--12h14--15p12--|", true},
                                           RowCase{"  |--5/7--7b--|", true}, RowCase{"xyz --- text", true},
                                           RowCase{"A walk in the park -- today", false},
                                           RowCase{"Am  G  C", false}, RowCase{"e|-0-3-|", false},
                                           RowCase{"", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace

}  // namespace text_tab_block_test
}  // namespace
