// Header fields: the key, meter, unit length and tempo fields change the
// reader's state; the information fields become text lines.
#include <gtest/gtest.h>

#include <vector>

#include "AbcReaderTestSupport.h"

namespace {
namespace abc_header_fields_test {

namespace {

// One key field and the key index the reader's state should hold after reading it; the cases
// expecting 9 are the fields that must leave the key as it was.
struct KeyCase {
  const char* field;
  int key;
};

class AbcKeyFieldTest : public AbcReaderTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AbcKeyFieldTest, SetsTheKeyIndex) {
  // Set to 9 before each read, so a case expecting 9 shows that the field did not touch the key at
  // all.
  GetAbcReaderState().key = 9;
  // A key field only changes the reader's state, so reading it gives back no line.
  EXPECT_EQ(Read(GetParam().field), nullptr);
  EXPECT_EQ(GetAbcReaderState().key, GetParam().key) << GetParam().field;
}

// The cases cover written modes, their abbreviations and whole names, clauses after the key,
// clef-only fields, and explicit accidentals.
INSTANTIATE_TEST_SUITE_P(
    Keys, AbcKeyFieldTest,
    ::testing::Values(KeyCase{"K:Am", 0}, KeyCase{"K:A minor", 0}, KeyCase{"K:Aaeo", 0}, KeyCase{"K:Amaj", 6},
                      KeyCase{"K:Cb", 15}, KeyCase{"K:H", 0}, KeyCase{"K:G", 2}, KeyCase{"K:Em", 2},
                      KeyCase{"K:F#", 12}, KeyCase{"K:Ddor", 0}, KeyCase{"K:Bbmix", 7},
                      KeyCase{"K:Gb lydian", 14}, KeyCase{"K:D ^c_b", 4}, KeyCase{"K: G", 2},
                      // Modes by their abbreviations and whole names.
                      KeyCase{"K:D mixolydian", 2}, KeyCase{"K:D Mixolydian", 2}, KeyCase{"K:Dmix", 2},
                      KeyCase{"K:Dphr", 5}, KeyCase{"K:D Phrygian", 5}, KeyCase{"K:E dorian", 4},
                      KeyCase{"K:ADor", 2}, KeyCase{"K:Glyd", 4}, KeyCase{"K:F Lydian", 0},
                      KeyCase{"K:Bloc", 0}, KeyCase{"K:F#m", 6}, KeyCase{"K:Bbmaj", 5}, KeyCase{"K:Cion", 0},
                      KeyCase{"K:Cbmajor", 15},
                      // Clauses are not modes.
                      KeyCase{"K:C middle=d", 0}, KeyCase{"K:G clef=bass", 2}, KeyCase{"K:Am clef=treble", 0},
                      // A clef set on another staff line names no key: the key stays.
                      KeyCase{"K:alto4", 9}, KeyCase{"K:alto1", 9}, KeyCase{"K:bass4", 9},
                      KeyCase{"K:treble2", 9},
                      // Explicit accidentals choose the key that holds the most of them.
                      KeyCase{"K:D =c", 2}, KeyCase{"K:G ^c", 4}, KeyCase{"K:D exp _b _e ^f", 5},
                      KeyCase{"K:C^f^c^a", 4}, KeyCase{"K:HP", 0}, KeyCase{"K:Hp", 4}, KeyCase{"K:none", 0}));

// Fields read in order, then the meter code and unit length they leave. Lengths are in ticks, a
// quarter being 480: L:1/16 gives 120 and L:1/2 gives 960. The meter code of a plain fraction is
// its top times 100 plus its bottom, so 6/8 gives 608.
struct MeterCase {
  std::vector<const char*> fields;
  int meterCode;
  int unitLength;
};

class AbcMeterFieldTest : public AbcReaderTest, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(AbcMeterFieldTest, SetsMeterAndUnitLength) {
  // Each field is read in turn against the state the earlier ones left, so a case's order matters:
  // M:2/4 before K:G sets a sixteenth unit, while after K:G it leaves 240.
  for (const char* field : GetParam().fields) EXPECT_EQ(Read(field), nullptr);
  EXPECT_EQ(GetAbcReaderState().meterCode, GetParam().meterCode);
  EXPECT_EQ(GetAbcReaderState().unitLength, GetParam().unitLength);
}

// M:2/4 alone gives a unit of 120 and M:3/4 gives 240, which matches ABC's default of a sixteenth
// under meters below 3/4. An unreadable L:3/5 leaves the 240 that the state held.
INSTANTIATE_TEST_SUITE_P(
    Meters, AbcMeterFieldTest,
    ::testing::Values(MeterCase{{"M:6/8"}, 608, 240}, MeterCase{{"M:2/4"}, 204, 120},
                      MeterCase{{"M:3/4"}, 304, 240}, MeterCase{{"M:6/8", "L:1/16"}, 608, 120},
                      // A given unit length stays; so does the header's once the key ends it.
                      MeterCase{{"L:1/16", "M:6/8"}, 608, 120}, MeterCase{{"L:1/16", "M:C"}, -404, 120},
                      MeterCase{{"M:2/4", "K:G", "M:3/4"}, 304, 120}, MeterCase{{"K:G", "M:2/4"}, 204, 240},
                      MeterCase{{"L:1/8", "X:2", "M:2/4"}, 204, 120}, MeterCase{{"M:12/8"}, 1208, 240},
                      MeterCase{{"M:C"}, -404, 240}, MeterCase{{"M:C|"}, -202, 240},
                      MeterCase{{"M:10/8"}, 404, 240}, MeterCase{{"L:1/4", "M:waltz"}, 404, 480},
                      MeterCase{{"M:waltz"}, 404, 240}, MeterCase{{"M:/4"}, 404, 240},
                      MeterCase{{"L:1/2"}, 404, 960}, MeterCase{{"L:1/64"}, 404, 30},
                      MeterCase{{"L:3/5"}, 404, 240}));

// Fields read in order, then the tempo and the tick length of its beat; a rejected tempo leaves
// 120 and 480.
struct TempoCase {
  std::vector<const char*> fields;
  int tempo;
  int tempoUnit;
};

class AbcTempoFieldTest : public AbcReaderTest, public ::testing::WithParamInterface<TempoCase> {};

TEST_P(AbcTempoFieldTest, SetsTempoAndBeat) {
  // Cleared first, so the check at the end sees only what reading the fields set.
  GetAbcReaderState().tempoPending = false;
  for (const char* field : GetParam().fields) EXPECT_EQ(Read(field), nullptr);
  EXPECT_EQ(GetAbcReaderState().tempo, GetParam().tempo);
  EXPECT_EQ(GetAbcReaderState().tempoUnit, GetParam().tempoUnit);
  EXPECT_TRUE(GetAbcReaderState().tempoPending);
}

// A beat's length is its fraction of 1920 ticks, so 3/8 gives 720. C3 under the default unit of
// 240 ticks is also 720, and after M:2/4 a bare C is 120.
INSTANTIATE_TEST_SUITE_P(
    Tempos, AbcTempoFieldTest,
    ::testing::Values(TempoCase{{"Q:1/4=100"}, 100, 480},
                      // The beat keeps its length: a dotted quarter.
                      TempoCase{{"Q:3/8=60"}, 60, 720}, TempoCase{{"Q:3/8 = 100"}, 100, 720},
                      // A number alone counts quarters, whatever the unit length.
                      TempoCase{{"Q:180"}, 180, 480}, TempoCase{{"L:1/16", "Q:100"}, 100, 480},
                      // A tempo out of range leaves the field unread.
                      TempoCase{{"Q:1/8=600"}, 120, 480}, TempoCase{{"Q:0"}, 120, 480},
                      // "C" is the unit length, "C3" three of them.
                      TempoCase{{"Q:C3=90"}, 90, 720}, TempoCase{{"M:2/4", "Q:C=100"}, 100, 120},
                      // Words in quotes name the tempo; the numbers are read around them.
                      TempoCase{{"Q:\"Lento\" 3/8=40"}, 40, 720}, TempoCase{{"Q:1/4 1/8=40"}, 40, 720},
                      TempoCase{{"L:1/16", "Q:x=99999999999"}, 120, 480},
                      TempoCase{{"Q:1/2=499"}, 499, 960}));

// One field and the text of the line it should become.
struct TextFieldCase {
  const char* field;
  const char* text;  // null: nothing is returned
};

class AbcTextFieldTest : public AbcReaderTest, public ::testing::WithParamInterface<TextFieldCase> {};

TEST_P(AbcTextFieldTest, BecomesATextLineOrNothing) {
  std::unique_ptr<KLineObj> line = Read(GetParam().field);
  // A null expectation means the field must give no line at all, neither an empty text line nor
  // any other kind.
  if (GetParam().text == nullptr) {
    EXPECT_EQ(line, nullptr) << GetParam().field;
    return;
  }
  // Every information field becomes a text line in font 0; a failed cast means the read made some
  // other kind of line.
  auto* text = dynamic_cast<KStrLine*>(line.get());
  ASSERT_NE(text, nullptr) << GetParam().field;
  EXPECT_EQ(std::string(text->GetText().View()), GetParam().text);
  EXPECT_EQ(text->GetFontIndex(), 0);
}

// Each text comes prefixed by a label for its field, except N: and H:. The blank after "S:" is
// kept, giving two spaces, while the comment after "%" and the blank before it are dropped. The
// reference number, lyrics, comments, escaped fields and blank lines give nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, AbcTextFieldTest,
    ::testing::Values(TextFieldCase{"A:Kerry", "From: Kerry"},
                      TextFieldCase{"B:Tunes", "From the book: Tunes"},
                      TextFieldCase{"C:Trad.", "Written by: Trad."},
                      TextFieldCase{"O:Irish", "Origin: Irish"}, TextFieldCase{"P:A", "Part: A"},
                      TextFieldCase{"P:AABB", "Playing order: AABB"}, TextFieldCase{"R:reel", "Rhythm: reel"},
                      TextFieldCase{"S: Joe", "Source:  Joe"}, TextFieldCase{"Z:me", "Transcription: me"},
                      TextFieldCase{"N:a note", "a note"}, TextFieldCase{"H:x % comment", "x"},
                      TextFieldCase{"X:1", nullptr}, TextFieldCase{"w:la la", nullptr},
                      TextFieldCase{"% T:comment", nullptr}, TextFieldCase{"\\T:x", nullptr},
                      TextFieldCase{"   ", nullptr}, TextFieldCase{"", nullptr}));

// A title that fits gets leading blanks: "Song", of four letters, gets 72 of them. Reading it also
// sets titlePending, which the test clears first so the check sees the read's effect.
TEST_F(AbcReaderTest, TitleIsCentredAndMakesTheMeterDue) {
  GetAbcReaderState().titlePending = false;
  std::unique_ptr<KLineObj> line = Read("T:Song");
  auto* text = dynamic_cast<KStrLine*>(line.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text->GetText().View()), std::string(72, ' ') + "Song");
  EXPECT_TRUE(GetAbcReaderState().titlePending);

  // A title too long to centre gets no blanks.
  const std::string longTitle(90, 'x');
  // The same line variable takes the second result, so the first line is released before the long
  // title is checked.
  line = Read(("T:" + longTitle).c_str());
  EXPECT_EQ(std::string(static_cast<KStrLine*>(line.get())->GetText().View()), longTitle);
}

}  // namespace

namespace {

// A whole text, and whether it should count as an ABC tune.
struct TuneHeaderCase {
  const char* name;
  const char* text;
  bool tune;
};

// gtest prints the case by its name in failure messages instead of dumping its bytes.
void PrintTo(const TuneHeaderCase& c, std::ostream* out) { *out << c.name; }

// A plain parameterised fixture, so nothing of the reader's state is set up or reset around these
// cases.
class AbcTuneHeader : public ::testing::TestWithParam<TuneHeaderCase> {};

TEST_P(AbcTuneHeader, IsFoundOnlyWhereALineStartsWithAReferenceOrAKey) {
  EXPECT_EQ(HasAbcTuneHeader(GetParam().text), GetParam().tune) << GetParam().text;
}

// An X: or K: field counts at the start of any line, after leading blanks, a comment line or a
// CRLF end, and also on a last line without an end. A K: inside prose, a title alone or an empty
// text does not count.
INSTANTIATE_TEST_SUITE_P(
    Texts, AbcTuneHeader,
    ::testing::Values(TuneHeaderCase{"ReferenceNumber", "X:1\nT:Tune\nK:G\nGAB|", true},
                      TuneHeaderCase{"KeyAloneAfterBlanks", "%comment\r\n  K:D\r\nDEF|", true},
                      TuneHeaderCase{"KeyOnTheLastLineWithoutAnEnd", "abc\nK:G", true},
                      TuneHeaderCase{"ProseMentioningAKey", "Play this in K:G please\nabc def", false},
                      TuneHeaderCase{"OnlyATitle", "T:Tune\nGAB|", false},
                      TuneHeaderCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace abc_header_fields_test
}  // namespace
