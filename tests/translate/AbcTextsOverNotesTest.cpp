// Texts and chord names over the notes of a staff line, written as ABC: a
// text goes out as an annotation ("^Slower") before the note it stands
// over (in a bar of two voices too), or before a spacer where no note
// starts, and reads back at the same time; a quote, a backslash, a ';' or a
// '%' in a text or a name is written so that the string reads back whole;
// a name with no note letter ("N.C.", "(G7)") reads back as a name.
// Engravers draw what the user wrote, and the players still play the same
// notes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "AbcScoreTextSupport.h"
#include "lines/KChordPicLine.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KChordPic.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "translate/AbcScoreWriter.h"

namespace {
namespace abc_texts_over_notes_test {

using abcscoretext::Engraved;
using abcscoretext::NamesHeard;
using abcscoretext::ReadScore;
using abcscoretext::WriteScoreText;

namespace {

// The notes the staff lines sound, one after the other, as a MIDI file of
// 480 ticks to the quarter holds them, in order of onset and pitch.
std::vector<midicsv::PlayedNote> ScoreNotes(const std::vector<std::unique_ptr<KLineObj>>& lines) {
  std::vector<midicsv::PlayedNote> notes;
  long start = 0;
  for (const auto& line : lines) {
    auto* staff = dynamic_cast<KStaffLine*>(line.get());
    if (staff == nullptr) continue;
    stavlin_test::ForEachSoundedNote(
        *staff, false, [&](const KColumnTime& column, const KChord& chord, int i, const NotePair& note) {
          notes.push_back({start + column.start, chord.GetNoteLength(i),
                           staff->GetPitchAtRow(note.position, chord.GetPos()) + 20, 0});
        });
    start += KLineTime(*staff).End();
  }
  std::sort(notes.begin(), notes.end(), [](const midicsv::PlayedNote& a, const midicsv::PlayedNote& b) {
    return std::tie(a.onset, a.pitch) < std::tie(b.onset, b.pitch);
  });
  return notes;
}

// The notes abc2midi plays of the tune's voices (not the chords it would
// play for the names: it is told to pass over them), their onsets and ends
// on the nearest 40th tick (abc2midi starts a note a tick or so late). The
// voice an overlay ("&") opens plays on a channel of its own: all are
// counted as one.
std::vector<midicsv::PlayedNote> Abc2midiMelody(const std::string& tune) {
  const stavlin_test::TempFolder folder("abc-texts-over-notes");
  const std::string file = (folder.Path() / "tune.abc").string();
  const std::filesystem::path midi = folder.Path() / "tune.mid";
  std::ofstream(file, std::ios::binary) << tune;
  int status = 0;
  stavlin_test::RunTool("abc2midi '" + file + "' -NGUI -o '" + midi.string() + "'", status);
  std::vector<midicsv::PlayedNote> melody;
  for (midicsv::PlayedNote note : midicsv::PlayedNotes(midicsv::Run(midi))) {
    note.channel = 0;
    const auto onGrid = [](long tick) { return (tick + 20) / 40 * 40; };
    const long end = onGrid(note.onset + note.length);
    note.onset = onGrid(note.onset);
    note.length = end - note.onset;
    melody.push_back(note);
  }
  return melody;
}

// The text as a PostScript string holds it: a backslash and the
// parentheses escaped.
std::string InPostScript(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '(' || c == ')') out += '\\';
    out += c;
  }
  return "(" + out + ")";
}

class AbcTextsTest : public AbcReaderTest {
 protected:
  void TearDown() override { g_abcUnitLength = 240; }
};

// The checks every score of these tests must pass: its names and texts
// read back at the same times, abc2midi plays the notes of the score, and
// abcm2ps draws each of the words.
void ExpectKeptPlayedAndDrawn(const std::vector<std::unique_ptr<KLineObj>>& score, const std::string& heard,
                              const std::vector<std::string>& words) {
  const std::string written = WriteScoreText(score);
  EXPECT_EQ(NamesHeard(ReadScore(written)), heard) << written;
  if (stavlin_test::HaveTool("abc2midi") && midicsv::Installed()) {
    EXPECT_EQ(midicsv::Show(Abc2midiMelody(written)), midicsv::Show(ScoreNotes(score))) << written;
  }
  if (stavlin_test::HaveTool("abcm2ps")) {
    const std::string postscript = Engraved(written);
    for (const std::string& word : words)
      EXPECT_NE(postscript.find(InPostScript(word)), std::string::npos) << word << " in\n" << written;
  }
}

// Texts read from ABC annotations over a line of notes.
struct OverNotesCase {
  const char* name;
  const char* music;               // the tune's body, under M:4/4, L:1/8 and K:C
  const char* heard;               // a name or text the score holds, at the time the reader sets it
  std::vector<std::string> words;  // what an engraver must draw
};

void PrintTo(const OverNotesCase& c, std::ostream* out) { *out << c.name; }

class AbcTextsOverNotes : public AbcTextsTest, public ::testing::WithParamInterface<OverNotesCase> {};

TEST_P(AbcTextsOverNotes, ReadBackAtTheirTimesPlayTheSameAndAreDrawn) {
  const std::vector<std::unique_ptr<KLineObj>> score =
      ReadScore(std::string("X:1\nT:Air\nM:4/4\nL:1/8\nK:C\n") + GetParam().music);
  const std::string heard = NamesHeard(score);
  ASSERT_NE(heard.find(GetParam().heard), std::string::npos) << heard;
  ExpectKeptPlayedAndDrawn(score, heard, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AbcTextsOverNotes,
    ::testing::Values(
        OverNotesCase{"a text over the first note", "\"^Slower\"CDEF GABc|", "^Slower@0", {"Slower"}},
        OverNotesCase{"a text over a note inside the line", "CDEF \"^rit.\"GABc|", "^rit.@960", {"rit."}},
        OverNotesCase{
            "a text that starts like a chord name", "\"^Allegro\"CDEF GABc|", "^Allegro@0", {"Allegro"}},
        OverNotesCase{
            "a text and a chord name over one note", "CDEF \"^dolce\"\"Am\"GABc|", "Am@960", {"dolce", "Am"}},
        OverNotesCase{"texts over two notes in a row",
                      "\"^a tempo\"C\"^cresc.\"DEF GABc|",
                      "^a tempo@0 ^cresc.@240",
                      {"a tempo", "cresc."}},
        OverNotesCase{"two texts before one note",
                      "CDEF \"^poco\"\"^rit.\"GABc|",
                      "^poco@960 ^rit.@960",
                      {"poco", "rit."}},
        OverNotesCase{"a text after a chord name before one note",
                      "CDEF \"Am\"\"^dolce\"GABc|",
                      "Am@960 ^dolce@960",
                      {"Am", "dolce"}},
        OverNotesCase{
            "a text over a half note after a half note", "c4 \"^tenuto\"c4|", "^tenuto@960", {"tenuto"}},
        OverNotesCase{
            "texts after the line's last note", "CDEF GABc|\"^Fine\"\"^D.C.\"", "^Fine@", {"Fine", "D.C."}},
        OverNotesCase{"a text at a bar line", "CDEF \"^Fine\"| GABc|", "^Fine@", {"Fine"}},
        OverNotesCase{"a text over the second of two music lines",
                      "CDEF GABc|\n\"^Coda\"cdef gabc|",
                      "^Coda@1920",
                      {"Coda"}},
        OverNotesCase{
            "a text over a bar of two voices", "C2 \"^dolce\"E2 G4 & C,8|", "^dolce@480", {"dolce"}},
        OverNotesCase{"a text over the lower voice of a bar of two voices",
                      "c8 & C2 \"^pizz.\"E2 G4|",
                      "^pizz.@480",
                      {"pizz."}},
        OverNotesCase{"a text at the start of a bar of two voices",
                      "CDEF GABc|\"^dolce\"c4 e4 & C8|",
                      "^dolce@1920",
                      {"dolce"}},
        OverNotesCase{"texts over both voices of a bar",
                      "C2 \"^dolce\"E2 G4 & \"^pizz.\"C,4 E,4|",
                      "^pizz.@0 ^dolce@480",
                      {"dolce", "pizz."}},
        OverNotesCase{"a text over the lower voice where the upper voice holds on",
                      "c4 e4 & C,2 \"^pizz.\"E,2 G,4|",
                      "^pizz.@480",
                      {"pizz."}},
        OverNotesCase{"texts over a bar of one voice and a bar of two",
                      "\"^legato\"CDEF GABc|c2 \"^dolce\"e2 g4 & C,8|\"^rit.\"c8|",
                      "^legato@0 ^dolce@2400 ^rit.@3840",
                      {"legato", "dolce", "rit."}},
        OverNotesCase{
            "a text after a bar of two voices at the line's end", "c4 e4 & C8|\"^Fine\"", "^Fine@", {"Fine"}},
        OverNotesCase{"a no-chord sign written as a chord name",
                      "\"G\"CDEF \"N.C.\"GABc|",
                      "G@0 N.C.@960",
                      {"G", "N.C."}},
        OverNotesCase{"a no-chord sign without dots", "\"G\"CDEF \"NC\"GABc|", "G@0 NC@960", {"G", "NC"}},
        OverNotesCase{
            "a chord name in parentheses", "\"G\"CDEF \"(Am)\"GABc|", "G@0 (Am)@960", {"G", "(Am)"}},
        OverNotesCase{"a word written as a chord name", "\"Slower\"CDEF GABc|", "^Slower@0", {"Slower"}},
        OverNotesCase{"a word in parentheses written as a chord name",
                      "\"(rit.)\"CDEF GABc|",
                      "^(rit.)@0",
                      {"(rit.)"}}),
    [](const ::testing::TestParamInfo<OverNotesCase>& info) { return viewtest::CaseName(info.param.name); });

// A text or a chord name holding a quote or a backslash, over the first
// note of a line, as a user types it.
struct QuoteCase {
  const char* name;
  const char* text;
  bool chordName;  // a name of a chord diagram line over the staff, else a text
  // abcm2ps draws the text as the user wrote it. (Not a text that spells an
  // entity: abcm2ps reads the written "&amp;" as the ampersand, then starts
  // a new line at the entity's ';'. Not a chord name that ends in a
  // backslash: written "&#92;", whose '#' abcm2ps draws as a sharp.)
  bool drawnAsWritten;
};

void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.name; }

class AbcQuotesInTexts : public AbcTextsTest, public ::testing::WithParamInterface<QuoteCase> {};

// The text typed over the first note of a line (as a name of a chord line
// over the staff, or as a text) is kept, played over and drawn.
void ExpectTypedTextKept(const QuoteCase& typed) {
  std::vector<std::unique_ptr<KLineObj>> score = ReadScore("X:1\nT:Air\nM:4/4\nL:1/8\nK:C\nCDEF GABc|");
  auto* staff = dynamic_cast<KStaffLine*>(score.back().get());
  ASSERT_NE(staff, nullptr);
  const int firstNote = dynamic_cast<KChord*>(staff->GetObjList()->GetHead())->GetPos();
  std::string heard;
  if (typed.chordName) {
    auto chords = std::make_unique<KChordPicLine>(3, KChordPicLine::kStandardTuning,
                                                  "16,0,0,0,700,0,0,0,0,3,2,1,34,Arial", 100, 90);
    chords->GetObjList()->AddTail(new KChordPic(0, typed.text, "x02210           000", 1));
    score.insert(score.end() - 1, std::move(chords));
    heard = std::string(typed.text) + "@0 ";
  } else {
    staff->AddAttachment(new KExtendedObj(firstNote, 9, CString(typed.text), CString()));
    heard = "^" + std::string(typed.text) + "@0 ";
  }
  ExpectKeptPlayedAndDrawn(
      score, heard, typed.drawnAsWritten ? std::vector<std::string>{typed.text} : std::vector<std::string>{});
}

TEST_P(AbcQuotesInTexts, ReadBackWholePlayTheSameAndAreDrawn) { ExpectTypedTextKept(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Quotes, AbcQuotesInTexts,
    ::testing::Values(QuoteCase{"a text with a quoted word", "say \"up\" here", false, true},
                      QuoteCase{"a text in quotes", "\"Largo\"", false, true},
                      QuoteCase{"a text that ends in a backslash", "back\\", false, true},
                      QuoteCase{"a text with a backslash before a quote", "a\\\"b", false, true},
                      QuoteCase{"a text that spells a character entity", "R&quot;B &amp; &#92;", false,
                                false},
                      QuoteCase{"a chord name with a quote", "G\"sus\"", true, true},
                      QuoteCase{"a chord name that ends in a backslash", "Am\\", true, false},
                      QuoteCase{"a text with a semicolon", "slow; then fast", false, true},
                      QuoteCase{"a text that ends in a semicolon", "a tempo;", false, true},
                      QuoteCase{"a text with a backslash before a semicolon", "a\\;b", false, true},
                      QuoteCase{"a text with a percent sign", "50% slower", false, true},
                      QuoteCase{"a text that spells the escape of a percent sign", "\\u0025", false, true},
                      QuoteCase{"a text with a backslash before a digit", "1\\2", false, true},
                      QuoteCase{"a chord name with a percent sign", "C%", true, true}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return viewtest::CaseName(info.param.name); });

// A chord name that does not start with a note letter, as musicians write
// over a staff, is written as a chord name and reads back as one.
class AbcChordSignsWithoutLetters : public AbcTextsTest, public ::testing::WithParamInterface<QuoteCase> {};

TEST_P(AbcChordSignsWithoutLetters, ReadBackAsNamesPlayTheSameAndAreDrawn) {
  ExpectTypedTextKept(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ChordSigns, AbcChordSignsWithoutLetters,
                         ::testing::Values(QuoteCase{"a no-chord sign", "N.C.", true, true},
                                           QuoteCase{"a no-chord sign in small letters", "n.c.", true, true},
                                           QuoteCase{"a no-chord sign without dots", "NC", true, true},
                                           QuoteCase{"a chord that may be left out", "(G7)", true, true}),
                         [](const ::testing::TestParamInfo<QuoteCase>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

}  // namespace

}  // namespace abc_texts_over_notes_test
}  // namespace
