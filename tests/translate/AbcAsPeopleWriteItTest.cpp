// ABC as people write it: the constructs of real tunes (key modes and
// explicit accidentals, inline fields, decorations, chord lengths, endings,
// continued fields, several tunes in one file, voices, lyrics) come in as the
// notes of the tune.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "support/CaseName.h"
#include "translate/AbcTextToLines.h"

namespace {
namespace abc_as_people_write_it_test {

namespace {

struct NotesCase {
  const char* name;
  const char* abc;    // a whole text, one line per "\n"
  const char* notes;  // SoundingNotes of what it reads as
};

class AbcNotesTest : public AbcReaderTest, public ::testing::WithParamInterface<NotesCase> {};

TEST_P(AbcNotesTest, SoundsAsWritten) {
  EXPECT_EQ(SoundingNotes(ReadAbcText(GetParam().abc)), GetParam().notes) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, AbcNotesTest,
    ::testing::Values(
        // Octave marks count each; a second one is not lost.
        NotesCase{"octave marks", "K:C\nc c' c'' C C, C,,", "C5:240 C6:240 C7:240 C4:240 C3:240 C3:240"},
        // Each further slash halves again.
        NotesCase{"slashes", "L:1/4\nK:C\nA A/ A// A/4 A3/2", "A4:480 A4:240 A4:120 A4:120 A4:720"},
        // A length after a chord applies to each of its notes.
        NotesCase{"chord length", "K:C\n[CEG]2 [ce]/ [DF]3", "[G4 E4 C4]:480 [E5 C5]:120 [F4 D4]:720"},
        NotesCase{"broken rhythm on chords", "K:C\n[CE]>[DF]", "[E4 C4]:360 [F4 D4]:120"},
        // A mode is read by its name: D mixolydian has F# and C natural.
        NotesCase{"mixolydian", "K:D mixolydian\nFcd", "F#4:240 C5:240 D5:240"},
        NotesCase{"phrygian", "K:D Phrygian\nEFB", "D#4:240 F4:240 A#4:240"},
        // The bagpipe keys sound F and C sharp, with a signature or without.
        NotesCase{"bagpipe key without signature", "K:HP\ncfgC", "C#5:240 F#5:240 G5:240 C#4:240"},
        NotesCase{"bagpipe key with signature", "K:Hp\ncfgC", "C#5:240 F#5:240 G5:240 C#4:240"},
        NotesCase{"middle clause is no mode", "K:C middle=d\nEBF", "E4:240 B4:240 F4:240"},
        // Accidentals after the key act on every note of their letter, and a
        // written accidental holds to the end of its bar.
        NotesCase{"explicit key accidentals", "K:D exp _b _e ^f\nBEFc|B=BB|B",
                  "A#4:240 D#4:240 F#4:240 C5:240 A#4:240 B4:240 B4:240 A#4:240"},
        NotesCase{"key accidentals joined to the tonic", "K:C^f^c^a\nAcF|a=aa|A",
                  "A#4:240 C#5:240 F#4:240 A#5:240 A5:240 A5:240 A#4:240"},
        // Inline fields are fields: the key changes and no note G comes in.
        NotesCase{"inline key", "K:C\nCDEF|[K:G]FGAB|",
                  "C4:240 D4:240 E4:240 F4:240 F#4:240 G4:240 A4:240 B4:240"},
        NotesCase{"inline unit length", "K:C\nA[L:1/4]A[L:1/16]A", "A4:240 A4:480 A4:120"},
        NotesCase{"inline voice and instruction", "K:C\n[V:1]A[I:MIDI program 1]B", "A4:240 B4:240"},
        // Decorations are not notes.
        NotesCase{"decorations", "K:C\n!fff!B !trill!c +upbow+d !>!e", "B4:240 C5:240 D5:240 E5:240"},
        NotesCase{"lone exclamation mark", "K:C\nAB!c", "A4:240 B4:240 C5:240"},
        // A bar line ends a chord left open; in an overlay too.
        NotesCase{"bar line inside an open chord", "K:C\n[ce|d", "[E5 C5]:240 D5:240"},
        NotesCase{"bar line inside an open chord of an overlay", "K:C\nd2 B2 & z2 B2 & [c2|",
                  "[D5 C5]:480 [B4 B4]:480"},
        // An invisible rest keeps its time.
        NotesCase{"invisible rest", "K:C\nA x B", "A4:240 z:240 B4:240"},
        // A title continued with "\" gives no music.
        NotesCase{"continued title", "T:The Long \\\nand Winding Title\nK:G\nGA", "G4:240 A4:240"},
        NotesCase{"field continuation line", "T:Part one\n+:part two\nK:C\nC", "C4:240"},
        // Every tune starts afresh: the second tune's notes are in C, in eighths.
        NotesCase{"second tune starts afresh", "X:1\nL:1/16\nK:G\nF\nX:2\nK:C\nF", "F#4:120 F4:240"},
        // A line left open by "\" at the end of a tune is not lost.
        NotesCase{"open line before the next tune", "X:1\nK:C\nAB \\\nX:2\nK:C\nc", "A4:240 B4:240 C5:240"},
        // A broken rhythm written with blanks, and one whose sign ends a line.
        NotesCase{"broken rhythm with blanks", "K:C\nG > F G < F G >> F",
                  "G4:360 F4:120 G4:120 F4:360 G4:420 F4:60"},
        NotesCase{"broken rhythm over a line break", "K:C\nC G>\nF E", "C4:240 G4:360 F4:120 E4:240"},
        // An accidental holds to the bar line, over a line break too.
        NotesCase{"accidental held over a line break", "K:C\n_B2 z2\nB4|B4", "A#4:480 z:480 A#4:960 B4:960"},
        NotesCase{"natural held over a line break", "K:F\n=B2 z2\nB2 b2|B4",
                  "B4:480 z:480 B4:480 A#5:480 A#4:960"},
        NotesCase{"accidental held over two line breaks", "K:C\n^F2\nz2\nF2|F2",
                  "F#4:480 z:480 F#4:480 F4:480"},
        // Blocks for a typesetter (PostScript, text) hold no music.
        NotesCase{"PostScript block in the tune", "K:C\nC\n%%beginps\n/A { gsave B C } def\n%%endps\nD",
                  "C4:240 D4:240"},
        // Rests take a broken rhythm as notes do.
        NotesCase{"broken rhythm on rests", "K:C\nz>z C2>z2 z<C", "z:360 z:120 C4:720 z:240 z:120 C4:360"},
        // A multi-measure rest rests for its bars.
        NotesCase{"multi-measure rest", "M:4/4\nL:1/8\nK:C\nZ2|C8|", "z:1920 z:1920 C4:1920"},
        NotesCase{"text block before the tune", "%%begintext\nA fine tune\nBy me\n%%endtext\nX:1\nK:C\nC",
                  "C4:240"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

// Multi-measure rests make at most ten thousand bars in one reading, however
// many tunes share them: a few kilobytes of "Z999" would otherwise make
// millions of columns. A rest past the budget still rests for one bar, and
// the next reading has its own budget.
TEST_F(AbcReaderTest, MultiMeasureRestsOfOneReadingMakeAtMostTenThousandBars) {
  std::vector<std::optional<CString>> rows;
  for (int tune = 1; tune <= 3; ++tune) {
    rows.emplace_back(CString(("X:" + std::to_string(tune)).c_str()));
    rows.emplace_back(CString("K:C"));
    rows.emplace_back(CString("Z999|Z999|Z999|Z999|Z999|C8|"));
  }
  const auto wholeRests = [](AbcTextRead read) {
    std::vector<std::unique_ptr<KLineObj>> lines;
    for (AbcLineRead& line : read.lines) {
      if (line.line != nullptr) lines.push_back(std::move(line.line));
    }
    const std::string sounding = SoundingNotes(lines);
    const auto count = [&sounding](const std::string& note) {
      int found = 0;
      for (std::size_t at = sounding.find(note); at != std::string::npos; at = sounding.find(note, at + 1)) ++found;
      return found;
    };
    const int rests = count("z:1920");
    const int notes = count("C4:1920");
    return std::pair{rests, notes};
  };
  // 10,000 bars from the first eleven rests (the eleventh gets the ten left),
  // then one bar for each of the last four.
  EXPECT_EQ(wholeRests(ReadAbcTextLines(rows)), (std::pair{10004, 3}));
  EXPECT_EQ(wholeRests(ReadAbcTextLines(rows)), (std::pair{10004, 3}));
}

// Tunes written in the traditional way, each read whole: the notes that come in
// are those of the tune.
TEST_F(AbcReaderTest, AReelWithChordsGraceNotesEndingsAndComments) {
  const char* tune =
      "X:1\n"
      "T:The Heather on the Hill\n"
      "R:reel\n"
      "C:Trad.\n"
      "M:C|\n"
      "L:1/8\n"
      "Q:1/2=100\n"
      "K:Ador\n"
      "% the A part\n"
      "|:\"Am\"EA{c}AB cBAG|\"G\"EG~G2 DGBG|\"Am\"EAAB c2de|1\"G\"gedB A2AG:|2\"G\"gedB A4||\n"
      "w:la la la\n";
  ResetAbcReaderState();
  const std::string notes = SoundingNotes(ReadAbcText(tune));
  EXPECT_EQ(notes,
            "E4:240 A4:240 A4:240 B4:240 C5:240 B4:240 A4:240 G4:240 "
            "E4:240 G4:240 G4:480 D4:240 G4:240 B4:240 G4:240 "
            "E4:240 A4:240 A4:240 B4:240 C5:480 D5:240 E5:240 "
            "G5:240 E5:240 D5:240 B4:240 A4:480 A4:240 G4:240 "
            "G5:240 E5:240 D5:240 B4:240 A4:960");
}

TEST_F(AbcReaderTest, AJigWithTripletsBrokenRhythmTiesAndContinuation) {
  const char* tune =
      "X:2\n"
      "T:Cuckoo's Jig\n"
      "M:6/8\n"
      "K:D\n"
      "A|dfe dcB|A>BA F2G|(3ABc d \\\n"
      "d2-d|]\n";
  const std::string notes = SoundingNotes(ReadAbcText(tune));
  EXPECT_EQ(notes,
            "A4:240 D5:240 F#5:240 E5:240 D5:240 C#5:240 B4:240 "
            "A4:360 B4:120 A4:240 F#4:480 G4:240 "
            "A4:240 B4:240 C#5:240 D5:240 D5:480 D5:240");
}

TEST_F(AbcReaderTest, TwoVoicesComeInAsTheirOwnStaffLines) {
  const char* tune =
      "X:3\n"
      "T:Duet\n"
      "M:3/4\n"
      "L:1/4\n"
      "K:F\n"
      "V:1\n"
      "B c d|\n"
      "V:2 clef=bass\n"
      "B,, F, B,|\n";
  const std::vector<std::unique_ptr<KLineObj>> lines = ReadAbcText(tune);
  int staves = 0;
  for (const auto& line : lines) staves += dynamic_cast<KStaffLine*>(line.get()) != nullptr ? 1 : 0;
  EXPECT_EQ(staves, 2);
  // The bass voice's notes keep their pitches on the treble staff's low rows.
  EXPECT_EQ(SoundingNotes(lines), "A#4:480 C5:480 D5:480 A#2:480 F3:480 A#3:480");
}

TEST_F(AbcReaderTest, InlineMeterAndKeyBecomeColumnsOfTheLine) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read("AB[M:3/4]c[K:G]d");
  auto* staff = dynamic_cast<KStaffLine*>(line.get());
  ASSERT_NE(staff, nullptr);
  EXPECT_EQ(
      DumpColumns(*staff),
      "0:eighth@19 1:eighth@18 2:time-signature@1,3@1,4@1 3:eighth@17 4:key-signature@1,2@1 7:eighth@16");
  EXPECT_NE(staff->GetFlagWord() & KLineObj::kFlagKeyChanges, 0u);
}

// A meter field between lines of a tune shows on the line after it.
TEST_F(AbcReaderTest, AMeterChangeWithinATuneGivesTheNextLineItsMeter) {
  const std::vector<std::unique_ptr<KLineObj>> lines = ReadAbcText("M:6/8\nK:C\nABc\nM:3/4\nB2c2d2");
  ASSERT_EQ(lines.size(), 2u);
  const std::string first = DumpColumns(*lines[0]->AsListLine());
  const std::string second = DumpColumns(*lines[1]->AsListLine());
  EXPECT_EQ(first.substr(0, first.find(' ')), "0:time-signature@1,6@1,8@1") << first;
  EXPECT_EQ(second.substr(0, second.find(' ')), "0:time-signature@1,3@1,4@1") << second;
}

// The columns of each staff line read: "n" a column of notes or rests, a bar
// line as it is written; lines separated by " / ".
std::string BarShape(const std::vector<std::unique_ptr<KLineObj>>& lines) {
  std::string out;
  for (const std::unique_ptr<KLineObj>& line : lines) {
    if (!out.empty()) out += " /";
    if (line->AsListLine() == nullptr) continue;  // a text line
    const CObList* objects = line->AsListLine()->GetObjList();
    for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
      const KChord* column = AsChord(static_cast<const KPosObj*>(objects->GetNext(node)));
      if (column == nullptr || column->GetNoteCount() == 0) continue;
      const char* shape = "n";
      switch (column->IsBarColumn() ? column->GetNote(0).code : 0) {
        case 21: shape = "|"; break;
        case 22: shape = "||"; break;
        case 23: shape = "|]"; break;
        case 24: shape = "|:"; break;
        case 25: shape = ":|"; break;
        case 96: shape = "::"; break;
        default: break;
      }
      out += std::string(out.empty() ? "" : " ") + shape;
    }
  }
  return out;
}

struct BarCase {
  const char* name;
  const char* abc;
  const char* shape;  // BarShape of what it reads as
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class AbcLineStartBarTest : public AbcReaderTest, public ::testing::WithParamInterface<BarCase> {};

// A "|" at a line's end and a "|" opening the next line are one bar line, as
// tunes are often written ("| FGA2 A2A2 | B6 AG |" on every line): the second
// makes no bar column of its own, which the filled systems would show as a
// double bar and the ABC writer would write back as an empty bar "| |". A bar
// of another kind, a first ending, or a bar after music is its own.
TEST_P(AbcLineStartBarTest, ReadsAsWritten) {
  ClearPending();
  EXPECT_EQ(BarShape(ReadAbcText(GetParam().abc)), GetParam().shape) << GetParam().abc;
}

INSTANTIATE_TEST_SUITE_P(
    Bars, AbcLineStartBarTest,
    ::testing::Values(BarCase{"plain bar after a bar", "AB|\n|cd|\n|ef|]", "n n | / n n | / n n |]"},
                      BarCase{"plain bar after a repeat end", "AB:|\n|cd|", "n n :| / n n |"},
                      BarCase{"plain bar after a line left open", "AB|\\\n|cd|", "n n | n n |"},
                      BarCase{"plain bar after a line without one", "AB\n|cd|", "n n / | n n |"},
                      BarCase{"repeat start after a bar", "AB|\n|:cd:|", "n n | / |: n n :|"},
                      BarCase{"first ending after a bar", "AB|\n|1cd:|\n|2ef|]", "n n | / | n n :| / | n n |]"},
                      BarCase{"first ending after a double bar before the notes", "|| |1cd|]", "|| | n n |]"},
                      BarCase{"bracketed first ending after a double bar before the notes", "|| |[1cd|]",
                              "|| | n n |]"},
                      BarCase{"empty bar within a line", "AB| |cd|", "n n | | n n |"},
                      BarCase{"after a text line", "AB|\n\"just words\"\n|cd|", "n n | / / | n n |"}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

TEST_F(AbcReaderTest, EndingNumbersAfterBarsOpenEndings) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read("|1 AB :|2 cd |]");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(DumpAttachmentTexts(*line), "1:1.|4:2.");
}

TEST_F(AbcReaderTest, AnnotationsLoseTheirPlacementSign) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read("\"^Fine\"A");
  EXPECT_EQ(DumpAttachmentTexts(*line), "0:Fine");
}

TEST_F(AbcReaderTest, UpBowAndDownBowAreTheirOwnSymbols) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read("vB uB");
  auto* staff = dynamic_cast<KStaffLine*>(line.get());
  ASSERT_NE(staff, nullptr);
  // "v" is the down-bow sign, "u" the up-bow sign.
  const std::string columns = DumpColumns(*staff);
  EXPECT_NE(columns.find("down-bow@"), std::string::npos) << columns;
  EXPECT_NE(columns.find("up-bow@"), std::string::npos) << columns;
  EXPECT_LT(columns.find("down-bow@"), columns.find("up-bow@")) << columns;
}

TEST_F(AbcReaderTest, BothBowingSignsBeforeOneChordAreKept) {
  ClearPending();
  std::unique_ptr<KLineObj> line = Read("uv[fg] a");
  auto* staff = dynamic_cast<KStaffLine*>(line.get());
  ASSERT_NE(staff, nullptr);
  const std::string columns = DumpColumns(*staff);
  const std::string chord = columns.substr(0, columns.find('\n', columns.find("up-bow@")));
  EXPECT_NE(chord.find("up-bow@"), std::string::npos) << columns;
  EXPECT_NE(chord.find("down-bow@"), std::string::npos) << columns;
}

}  // namespace

}  // namespace abc_as_people_write_it_test
}  // namespace
