// The rhythm letters, the text and ABC writers, and the tempo and swing that
// playback reads from a rhythm line.

#include <gtest/gtest.h>

#include "RhythmLineTestSupport.h"

namespace {
namespace k_rhythm_line_text_test {

namespace {

using namespace rhythm;

// Each of the 32 letters must come back as itself from its code in every one of the four styles.
// The table then pins exact codes, e.g. 'w' is 205 in style 0 and 214 in style 3, so a change to
// the letter order or to the offsets shows up as a wrong number.
TEST(RhythmLetters, EveryLetterEntersItsCodeAndIsWrittenBack) {
  for (int i = 0; i < 32; ++i) {
    const int letter = static_cast<unsigned char>(kRhythmLetters[i]);
    for (int style = 0; style < 4; ++style) {
      const int code = RhythmCodeOfOffset(RhythmLetterOffset(i), style);
      EXPECT_EQ(RhythmLetterOfCode(code), letter) << i << "/" << style;
    }
  }
  struct Case {
    char letter;
    int style;
    int code;
  } cases[] = {{'w', 0, 205}, {'w', 3, 214}, {'q', 1, 210}, {'t', 0, 223}, {'x', 3, 238},
               {'.', 2, 222}, {'|', 1, 200}, {'F', 0, 249}, {'S', 0, 253}};
  for (const Case& c : cases)
    EXPECT_EQ(RhythmCodeOfOffset(RhythmLetterOffset(RhythmLetterIndex(c.letter)), c.style), c.code)
        << c.letter;
  // A letter outside the table and the zero character have no index (-1); codes with no letter,
  // such as 254 or 247, give 0.
  EXPECT_EQ(RhythmLetterIndex('a'), -1);
  EXPECT_EQ(RhythmLetterIndex(0), -1);
  EXPECT_EQ(RhythmLetterOfCode(254), 0);
  EXPECT_EQ(RhythmLetterOfCode(47 + 200), 0);
}

TEST(RhythmLetters, NoteCodesOfTheSymbols) {
  struct Case {
    int code;
    int note;
  } cases[] = {{200, 21}, {204, 25}, {205, 12}, {215, 10}, {216, 8},  {217, 16}, {221, 20},
               {222, 36}, {223, 0},  {238, 6},  {233, 4},  {239, 14}, {240, 15}, {241, 34},
               {242, 26}, {243, 89}, {244, 90}, {245, -1}, {199, -1}};
  // 199 and 245 lie just outside the codes mapped here and give -1.
  for (const Case& c : cases) EXPECT_EQ(NoteCodeOfRhythmCode(c.code), c.note) << c.code;
}

TEST_F(RhythmLineTest, WriterModes) {
  Type(line, "ab^q^|  ^j^.");
  // Mode 0 writes a blank for every symbol, mode 1 the letters of note values and the dot.
  EXPECT_EQ(line.WriteText(0, 32000, 0).value().Str(), "ab      ");
  EXPECT_EQ(line.WriteText(0, 32000, 1).value().Str(), "abq    .");
  // Mode 2 also writes the symbols that mode 1 leaves blank, such as the bar and the j.
  EXPECT_EQ(line.WriteText(0, 32000, 2).value().Str(), "abq|  j.");
  // Items outside the columns are left out; the blanks count from the first column.
  EXPECT_EQ(line.WriteText(2, 5, 2).value().Str(), "q|  ");
}

TEST_F(RhythmLineTest, AbcWriterWritesNoteValuesOnly) {
  Type(line, "Swing ^q^|");
  // The text item becomes an N: field and only the note value follows it; the bar is dropped, and
  // the line ends with CR LF.
  EXPECT_EQ(line.WriteAbc().value().Str(), "N:Swing q \r\n");
}

TEST_F(RhythmLineTest, TempoFromAMetronomeMark) {
  struct Case {
    const char* keys;
    int bpm;
  } cases[] = {
      {"^q=120", 120}, {"^q^.=80", 120}, {"^h=60", 120}, {"^t=480", 240}, {"^q=600", -1},      {"^w=30", 120},
      {"^q=", -1},     {"^q =abc", -1},  {"^q a5", -1},  {"^q^|=90", -1}, {"^q=x^.=100", 150},
  };
  // Each case types into a fresh line, so no earlier mark carries over. Another note value is
  // scaled to the quarter beat: h=60 and w=30 both give 120, and ^q^.=80 gives 120. -1 marks a
  // mark out of range, a missing or non-numeric number, or a bar before the '='.
  for (const Case& c : cases) {
    KRhythmLine tempo;
    Type(tempo, c.keys);
    EXPECT_EQ(tempo.GetTempoBpm(), c.bpm) << c.keys;
  }
}

TEST_F(RhythmLineTest, TempoFromWords) {
  struct Case {
    const char* text;
    int bpm;
  } cases[] = {{"Allegro moderato", 120}, {"andantino", 105}, {"Allegretto", 110}, {"Prestissimo", 200},
               {"Presto", 160},           {"slowly", -1},     {"Largo", 50}};
  for (const Case& c : cases) {
    KRhythmLine tempo;
    Type(tempo, c.text);
    // "slowly" is not among the recognised words and gives -1.
    EXPECT_EQ(tempo.GetTempoBpm(), c.bpm) << c.text;
  }
  // The attachments' texts are read after the items.
  KRhythmLine attached;
  Type(attached, "swing");
  attached.AddAttachment(new KExtendedObj(0, 3, "Vivace", ""));
  // "swing" alone gives no tempo, so the 140 can only come from the attachment's "Vivace".
  EXPECT_EQ(attached.GetTempoBpm(), 140);
}

TEST_F(RhythmLineTest, SwingRatio) {
  struct Case {
    const char* keys;
    float ratio;
  } cases[] = {
      {"^M^L2:1", 2.0f / 3}, {"^M^L3 : 1", 0.75f}, {"^M^Lswing", 0.666f}, {"^M^L2:0", 0.0f},
      {"^M^M^L2:1", 0.0f},   {"^L^M2:1", -1.0f},   {"2:1", -1.0f},        {"^M^Lx 1:1^q 3:1", 0.5f},
  };
  for (const Case& c : cases) {
    KRhythmLine swing;
    Type(swing, c.keys);
    // 2:1 gives 2/3 and 3:1 gives 0.75, i.e. the first number over the sum. A line without ^M^L in
    // that order gives -1. Only the first ratio counts: 1:1 gives 0.5 despite the 3:1 after it.
    EXPECT_FLOAT_EQ(swing.GetSwingRatio(), c.ratio) << c.keys;
  }
}

TEST_F(RhythmLineTest, SwingRatioFromTextAttachments) {
  Type(line, "^M^Lswing");
  line.AddAttachment(new KExtendedObj(0, 3, "no digits", ""));
  // With an attachment that has no digits, the ratio is -1 even though the items say swing; a
  // second attachment reading 3/1 then gives 0.75.
  EXPECT_FLOAT_EQ(line.GetSwingRatio(), -1.0f);
  line.AddAttachment(new KExtendedObj(1, 3, "ratio 3/1", ""));
  EXPECT_FLOAT_EQ(line.GetSwingRatio(), 0.75f);
}

}  // namespace

}  // namespace k_rhythm_line_text_test
}  // namespace
