/*
 * Checks the editing rules of KChord: what AddNote merges, replaces, sorts or refuses (bars,
 * signatures, accidentals, marks, the 20-entry limit and tablature frets), when a code needs a
 * column of its own, the removal calls, NudgeNote limits, SetNoteDuration modes and column and
 * per-note styles. Every test builds a column from a constructor and AddNote calls, then reads it
 * back through codes, steps, voice stems, offsets and rhythm codes. Refusals show both in return
 * values (-1, kNone or 1000) and in the beeps and numbered messages that m_ui records. Globals
 * such as g_CurrentTuning and g_bulkEntry change the rules for the tests that set them.
 */
#include <string>
#include <vector>

#include "ModelTestSupport.h"

namespace {
namespace k_chord_edit_test {

namespace {

class KChordEdit : public ModelTest {};

// One AddNote call. A duration of -1 lets a tablature fret take the column's own duration, as
// "column duration" below shows.
struct Add {
  int position;
  int code;
  int packed = 0;
  int duration = -1;
};

std::vector<int> Codes(const KChord& c) {
  std::vector<int> codes;
  for (int i = 0; i < c.GetNoteCount(); ++i) codes.push_back(c.GetNote(i).code);
  return codes;
}

std::vector<int> Positions(const KChord& c) {
  std::vector<int> positions;
  for (int i = 0; i < c.GetNoteCount(); ++i) positions.push_back(c.GetNote(i).position);
  return positions;
}

// Each case adds the before entries to a fresh column, then the add, and checks AddNote's return
// with the codes and both voice stems. Traced cases: 25 then 24 merge into the single code 96. A
// second 26 becomes 97 and a third turns back into 26. A 24 after bar 21 is refused and 21 stays.
// A bar, or the flagged 10023, replaces the notes already there. A second sharp 28 turns into 29
// and a third turns back into 28. A flat 30 beside a sharp is kept as a separate entry.
TEST_F(KChordEdit, BarsSignaturesAndNotesFollowTheColumnRules) {
  struct Case {
    const char* what;
    std::vector<Add> before;
    Add add;
    int result;
    std::vector<int> codes;
    int stem0;
    int stem1;
  };
  const Case cases[] = {
      {"repeat sign after bar", {{1, 25}}, {1, 24}, 0, {96}, 4, 4},
      {"double of a 26", {{1, 26}}, {1, 26}, 0, {97}, 6, 6},
      {"26 after its double", {{1, 26}, {1, 26}}, {1, 26}, 0, {26}, 6, 6},
      {"24 after another bar", {{1, 21}}, {1, 24}, -1, {21}, 4, 4},
      {"note on a bar", {{1, 21}}, {18, 9}, -1, {21}, 4, 4},
      {"mark on a bar", {{1, 21}}, {1, 89}, 2, {21, 89}, 4, 4},
      {"bar replaces notes", {{18, 9}, {16, 9}}, {1, 21}, 0, {21}, 4, 4},
      {"flagged final bar replaces notes", {{18, 9}}, {1, 10023}, 0, {10023}, 4, 4},
      {"note on a flagged final bar", {{1, 10023}}, {18, 9}, -1, {10023}, 4, 4},
      {"key signature", {{1, 254}}, {1, 5}, 2, {254, 5}, 6, 6},
      {"time signature complete", {{1, 225}, {1, 103}}, {1, 103}, 3, {225, 103, 103}, 6, 6},
      {"time signature code 0", {{1, 225}}, {1, 0}, 2, {225, 0}, 6, 6},
      {"sharp on a sharp", {{18, 9}, {18, 28}}, {18, 28}, 1, {9, 29}, 6, 0},
      {"sharp on a double sharp", {{18, 9}, {18, 29}}, {18, 28}, 1, {9, 28}, 6, 0},
      {"flat beside a sharp", {{18, 9}, {18, 28}}, {18, 30}, 3, {9, 28, 30}, 6, 0},
      {"flagged code on empty tablature", {}, {3, 10000}, -1, {}, 0, 0},
  };
  for (const Case& c : cases) {
    // Cases whose label mentions tablature start from a column built with 70, which the other
    // tests also use for tablature; all others start from 0.
    const bool tab = std::string(c.what).find("tablature") != std::string::npos;
    KChord column(0, tab ? 70 : 0);
    for (const Add& a : c.before) column.AddNote(a.position, a.code, a.packed, a.duration);
    EXPECT_EQ(column.AddNote(c.add.position, c.add.code, c.add.packed, c.add.duration), c.result) << c.what;
    EXPECT_EQ(Codes(column), c.codes) << c.what;
    EXPECT_EQ(column.GetVoiceStem(0), c.stem0) << c.what;
    EXPECT_EQ(column.GetVoiceStem(1), c.stem1) << c.what;
  }
  // Several cases are refused, but across the whole table exactly one asterisk beep is recorded.
  EXPECT_EQ(m_ui.Beeps(), std::vector<UINT>{MB_ICONASTERISK});
}

TEST_F(KChordEdit, NotesStandByVoiceThenStepThenOtherSymbols) {
  KChord column(0, 16, 9, 0);
  const Add adds[] = {{12, 0}, {14, 9}, {10, 0}, {20, 64}, {8, 11}};
  const int results[] = {0, 1, 0, 5, 2};
  // Notes return the index they land at (0, 1 and 0 as they sort in, 2 for code 11 at step 8); the
  // mark 64 returns 5, one past its index 4.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(column.AddNote(adds[k].position, adds[k].code), results[k]) << k;
  EXPECT_EQ(Codes(column), (std::vector<int>{0, 0, 11, 9, 9, 64}));
  EXPECT_EQ(Positions(column), (std::vector<int>{10, 12, 8, 14, 16, 20}));
  EXPECT_EQ(column.GetVoiceStem(0), 6);
  EXPECT_EQ(column.GetVoiceStem(1), 0);
}

TEST_F(KChordEdit, PlacementMarkFollowsTheVoiceOfTheNote) {
  struct Case {
    int noteCode;
    bool marked;
  };
  // The mark 85 at step 18 is marked when the note there is code 0 but not when it is code 1. Mark
  // returns are one past the index, hence the - 1.
  for (const Case c : {Case{1, false}, Case{0, true}}) {
    KChord column(0, 18, c.noteCode, 0);
    const int at = column.AddNote(18, 85) - 1;
    EXPECT_EQ(column.IsNoteMarked(at), c.marked) << c.noteCode;
  }
  KChord lone(0, 12, 1, 0);
  // 10048 at a step with no note is marked, and so is 85 in an empty column.
  EXPECT_TRUE(lone.IsNoteMarked(lone.AddNote(20, 10048) - 1));  // no note at its step
  KChord empty(0);
  empty.AddNote(20, 85);
  EXPECT_TRUE(empty.IsNoteMarked(0));
}

TEST_F(KChordEdit, TwentyFirstSymbolIsRefused) {
  KChord column(0);
  // Twenty marks on steps 0 to 19 fill the column; the twenty-first is refused and the count stays
  // 20.
  for (int step = 0; step < 20; ++step) ASSERT_GE(column.AddNote(step, 64), 0) << step;
  EXPECT_EQ(column.AddNote(25, 64), -1);
  EXPECT_EQ(column.GetNoteCount(), 20);
  // Signature columns append too and stop at the same limit.
  KChord key(0);
  key.AddNote(1, 254);
  // Each further signature entry returns the new entry count, so the nineteenth returns 20 and the
  // next is refused.
  for (int k = 1; k < 20; ++k) ASSERT_EQ(key.AddNote(1, 3), k + 1);
  EXPECT_EQ(key.AddNote(1, 3), -1);
  EXPECT_EQ(key.GetNoteCount(), 20);
  // Each of the two refusals records message 7061.
  EXPECT_EQ(m_ui.CountOf(7061), 2);
  EXPECT_EQ(m_ui.Messages().front().text,
            "There are already 20 symbols (the maximum allowed) at this position.");
}

TEST_F(KChordEdit, FretsOnAStringReplaceOrFormTwoDigitFrets) {
  struct Case {
    const char* tuning;
    int firstFret;
    int secondFret;
    int fret;  // fret on the string afterwards
    bool refused;
  };
  // Fret codes are 226 plus the fret. Under the plain tuning a second fret on the same string
  // joins the first into a two-digit fret: 1 then 3 gives 13, 2 then 4 gives 24. 3 then 4 forms no
  // 34, so the 4 replaces the 3. Under the longer tunings, 1 then 9 and 2 then 7 are refused with
  // message 7025 and the first fret stays.
  const Case cases[] = {
      {"E A D G B E  323742475156", 1, 3, 13, false},     {"E A D G B E  323742475156", 2, 4, 24, false},
      {"E A D G B E  323742475156", 3, 4, 4, false},      {"E A D G B E  323742475156!@@!12", 1, 9, 1, true},
      {"E A D G B E  323742475156!@@!40", 2, 7, 2, true},  // no code for fret 27
  };
  for (const Case& c : cases) {
    g_CurrentTuning = c.tuning;
    // Records are cleared for each case so CountOf(7025) counts only this case's refusal.
    m_ui.ClearRecords();
    KChord column(0, 70);
    column.AddNote(4, 226 + c.firstFret, 0, 0);
    EXPECT_EQ(column.AddNote(4, 226 + c.secondFret, 0, 0), c.refused ? -1 : 0) << c.tuning;
    EXPECT_EQ(column.GetNoteCount(), 1);
    EXPECT_EQ(column.GetFretOnString(4), c.fret) << c.tuning << " " << c.firstFret << c.secondFret;
    EXPECT_EQ(m_ui.CountOf(7025), c.refused ? 1 : 0) << c.tuning;
  }
  // The range text is the one from the last case's tuning.
  EXPECT_EQ(m_ui.Messages().back().text, "For this instrument, fingering must be in the range 0 - 24.");
}

TEST_F(KChordEdit, BulkEntryAddsFurtherFretsBeforeTheOneOnTheString) {
  // With g_bulkEntry set, a second fret on string 4 neither joins nor replaces the first. It
  // becomes its own entry ahead of it, returning index 1, so string 4 holds 227 then 228 after the
  // 230 on string 2.
  g_bulkEntry = 1;
  KChord column(0, 70);
  column.AddNote(4, 228, 0, 0);
  column.AddNote(2, 230, 0, 0);
  EXPECT_EQ(column.AddNote(4, 227, 0, 0), 1);
  EXPECT_EQ(Positions(column), (std::vector<int>{2, 4, 4}));
  EXPECT_EQ(Codes(column), (std::vector<int>{230, 227, 228}));
}

TEST_F(KChordEdit, TablatureFretDurations) {
  struct Case {
    const char* what;
    std::vector<Add> before;
    Add add;
    int duration;  // of the new fret
    int rhythm;    // of the column afterwards
  };
  // A -1 duration takes the column's own: a column built with 90 gives 2 and keeps rhythm 90. An
  // explicit 4 turns the column rhythm from 70 to 110, and 108 is stored as 14 with rhythm 210. A
  // quarter 8 stays 8 beside another 8 (rhythm 70) or beside a duration-1 fret (rhythm 80). Beside
  // a duration-0 fret it becomes 14 and the rhythm stays 70.
  const Case cases[] = {
      {"column duration", {}, {3, 228, 0, -1}, 2, 90},
      {"own duration sets the column", {}, {3, 228, 0, 4}, 4, 110},
      {"stemless quarter form", {}, {3, 228, 0, 108}, 14, 210},
      {"quarter beside a quarter", {{2, 226, 0, 8}}, {3, 228, 0, 8}, 8, 70},
      {"quarter beside an eighth of its voice", {{2, 226, 0, 0}}, {3, 228, 0, 8}, 14, 70},
      {"quarter beside an eighth of the other voice", {{2, 226, 0, 1}}, {3, 228, 0, 8}, 8, 80},
  };
  for (const Case& c : cases) {
    KChord column(0, std::string(c.what) == "column duration" ? 90 : 70);
    for (const Add& a : c.before) column.AddNote(a.position, a.code, a.packed, a.duration);
    const int at = column.AddNote(c.add.position, c.add.code, c.add.packed, c.add.duration);
    ASSERT_GE(at, 0) << c.what;
    EXPECT_EQ(column.GetNoteRhythm(at), c.duration) << c.what;
    EXPECT_EQ(column.GetRhythmCode(), c.rhythm) << c.what;
  }
}

TEST_F(KChordEdit, TablatureRefusesStringsOutsideTheLine) {
  KChord column(0, 70);
  // String 12 lies outside the line, and 10008 on string 3 has no fret there, so both are refused
  // and only one entry remains.
  column.AddNote(2, 228);
  EXPECT_EQ(column.AddNote(12, 229), -1);
  EXPECT_EQ(column.AddNote(3, 10008), -1);  // a duration mark needs a fret on its string
  EXPECT_EQ(column.GetNoteCount(), 1);
  // On string 2, which has a fret, the mark is accepted as entry 1 and stored with raw position
  // 82, not 2.
  const int at = column.AddNote(2, 10008);
  EXPECT_EQ(at, 1);
  EXPECT_EQ(column.GetRawNote(at).position, 82);
}

TEST_F(KChordEdit, EmptyCodeFillsTheDots) {
  // After 37 at step 12 and the empty code 107, each note has the dot 36 at its own step, 12 and
  // 16. In the tablature column 107 gives both frets a 36.
  KChord staff(0, 12, 9, 0);
  staff.AddNote(16, 9);
  staff.AddNote(12, 37);
  staff.AddNote(0, 107);
  EXPECT_EQ(Codes(staff), (std::vector<int>{9, 9, 36, 36}));
  EXPECT_EQ(Positions(staff), (std::vector<int>{12, 16, 12, 16}));

  KChord tab(0, 70);
  tab.AddNote(2, 228);
  tab.AddNote(4, 230);
  tab.AddNote(4, 107);
  EXPECT_EQ(Codes(tab), (std::vector<int>{228, 230, 36, 36}));
}

TEST_F(KChordEdit, WhoNeedsAColumnOfItsOwn) {
  struct Case {
    const char* what;
    std::vector<Add> column;
    int rhythm;
    int position;
    int code;
    bool anyVoice;
    int result;
  };
  // Result 1 means the code cannot join the column. Bars, signatures and notes on a bar column
  // need their own, while a repeat joins 25, a second 26 joins and a mark joins a bar. An 8 beside
  // the 9 joins unless anyVoice is set. Beside code 1, a 3 or a rest 16 needs its own column,
  // while 0, a whole 12 or a mark 64 joins. In tablature, fret 3 joins after fret 1, as 13 forms
  // in the fret test above. Fret 2 after fret 3 or fret 0 needs its own, and a dot after a fret
  // joins.
  const Case cases[] = {
      {"bar line", {{18, 9}}, 0, 18, 21, false, 1},
      {"repeat joins a bar", {{1, 25}}, 0, 1, 24, false, 0},
      {"repeat after notes", {{18, 9}}, 0, 18, 24, false, 1},
      {"double 26", {{1, 26}}, 0, 1, 26, false, 0},
      {"note on a bar column", {{1, 21}}, 0, 18, 9, false, 1},
      {"mark on a bar column", {{1, 21}}, 0, 1, 89, false, 0},
      {"signature", {{18, 9}}, 0, 18, 225, false, 1},
      {"free step", {{18, 9}}, 0, 16, 9, false, 0},
      {"any voice", {{18, 9}}, 0, 18, 8, true, 1},
      {"two quarters", {{18, 9}}, 0, 18, 8, false, 0},
      {"same voice", {{18, 1}}, 0, 18, 3, false, 1},
      {"other voice", {{18, 1}}, 0, 18, 0, false, 0},
      {"rest", {{18, 1}}, 0, 18, 16, false, 1},
      {"whole note", {{18, 1}}, 0, 18, 12, false, 0},
      {"mark", {{18, 1}}, 0, 18, 64, false, 0},
      {"fret after fret 1", {{3, 227}}, 70, 3, 229, false, 0},
      {"fret after fret 3", {{3, 229}}, 70, 3, 228, false, 1},
      {"fret after fret 0", {{3, 226}}, 70, 3, 228, false, 1},
      {"dot after a fret", {{3, 229}}, 70, 3, 36, false, 0},
  };
  for (const Case& c : cases) {
    KChord column(0, c.rhythm);
    for (const Add& a : c.column) column.AddNote(a.position, a.code, a.packed, a.duration);
    EXPECT_EQ(column.NeedsOwnColumn(c.position, c.code, c.anyVoice), c.result) << c.what;
  }
}

TEST_F(KChordEdit, RemovingNotes) {
  struct Case {
    const char* what;
    int position;
    int mode;
    int result;
    std::vector<int> codes;
    int stem0;
    int stem1;
  };
  // The column: a voice-0 quarter with a sharp at 12, a voice-0 quarter at 16
  // and a voice-1 half at 16.
  const Case cases[] = {
      {"all at a step", 12, 0, 28, {10, 9}, 6, 6},
      {"last at a step", 16, 1, 9, {10, 9, 28}, 6, 6},
      {"voice 1", 16, 2, 10, {9, 9, 28}, 6, 0},
      {"voice 0", 16, 3, 9, {10, 9, 28}, 6, 6},
      {"nothing there", 20, 0, KChord::kNone, {10, 9, 9, 28}, 6, 6},
  };
  for (const Case& c : cases) {
    KChord column(0, 12, 9, 0);
    column.AddNote(16, 9);
    column.AddNote(16, 10);
    column.AddNote(12, 28);
    ASSERT_EQ(Codes(column), (std::vector<int>{10, 9, 9, 28}));
    // Mode 0 removes everything at step 12, note and sharp, and returns 28. Modes 1 and 3 each
    // take one 9 at 16 and return 9. Mode 2 takes the 10 and clears the stem value of voice 1.
    // With nothing at the step the result is kNone.
    EXPECT_EQ(column.RemoveNote(c.position, c.mode), c.result) << c.what;
    EXPECT_EQ(Codes(column), c.codes) << c.what;
    EXPECT_EQ(column.GetVoiceStem(0), c.stem0) << c.what;
    EXPECT_EQ(column.GetVoiceStem(1), c.stem1) << c.what;
  }
  // An empty column returns 0, not kNone. Removing a lone entry returns its code and clears the
  // stem, and GetNote(0) then reads kEmptyCode.
  KChord empty(0);
  EXPECT_EQ(empty.RemoveNote(18, 0), 0);
  KChord lone(0, 18, 9, 0);
  EXPECT_EQ(lone.RemoveNote(18, 0), 9);
  EXPECT_EQ(lone.GetNoteCount(), 0);
  EXPECT_EQ(lone.GetVoiceStem(0), 0);
  EXPECT_EQ(lone.GetNote(0).code, KChord::kEmptyCode);
}

TEST_F(KChordEdit, RemovingTheOtherNoteClearsTheNudgeOfTheOneLeft) {
  KChord column(0, 17, 1, 0);
  column.AddNote(18, 1);  // a second: the lower note steps aside
  ASSERT_NE(column.GetNoteOffset(1, false), 0);
  // Removing the entry at step 17 leaves only the one at 18, whose sideways offset is back to 0.
  column.RemoveNote(17, 0);
  ASSERT_EQ(column.GetNoteCount(), 1);
  EXPECT_EQ(column.GetNoteOffset(0, false), 0);
}

TEST_F(KChordEdit, SymbolRemovalsKeepTheLastEntry) {
  KChord column(0, 18, 9, 0);
  column.AddNote(18, 64);
  column.AddNote(14, 64);
  EXPECT_EQ(column.RemoveSymbolAt(0), -1);  // a note
  // RemoveSymbolAt takes the mark at index 2 and returns its code.
  EXPECT_EQ(column.RemoveSymbolAt(2), 64);
  // RemoveCode(9) takes the note, but RemoveCode(64) does not take the only entry left, so one 64
  // remains.
  column.RemoveCode(9);
  column.RemoveCode(64);
  EXPECT_EQ(Codes(column), std::vector<int>{64});

  KChord tab(0, 70);
  tab.AddNote(3, 230);
  tab.AddNote(5, 228);
  // Returns the fret removed from string 5, 2 for code 228; a second call finds nothing and the
  // fret on string 3 stays.
  EXPECT_EQ(tab.RemoveFretOnString(5), 2);
  EXPECT_EQ(tab.RemoveFretOnString(5), KChord::kNone);
  EXPECT_EQ(tab.GetNoteCount(), 1);
}

TEST_F(KChordEdit, NudgesStopAtTheirLimits) {
  // Codes 39 and 37 move the mark at step 18 sideways 2 pixels per call, from 30 (after 15 calls,
  // returning 15) down to -30. Codes 38 and 40 move it vertically one pixel per call, from -4 to
  // 3. A call past a limit, or at a step with nothing there, returns 1000.
  KChord column(0, 18, 1, 0);
  column.AddNote(18, 64);
  int last = 0;
  for (int k = 0; k < 15; ++k) last = column.NudgeNote(18, 39);
  EXPECT_EQ(last, 15);
  EXPECT_EQ(column.GetNoteOffset(1, false), 30);
  EXPECT_EQ(column.NudgeNote(18, 39), 1000);
  for (int k = 0; k < 30; ++k) column.NudgeNote(18, 37);
  EXPECT_EQ(column.GetNoteOffset(1, false), -30);
  EXPECT_EQ(column.NudgeNote(18, 37), 1000);

  for (int k = 0; k < 4; ++k) EXPECT_NE(column.NudgeNote(18, 38), 1000);
  EXPECT_EQ(column.NudgeNote(18, 38), 1000);
  EXPECT_EQ(column.GetNoteOffset(1, true), -4);
  for (int k = 0; k < 7; ++k) EXPECT_NE(column.NudgeNote(18, 40), 1000);
  EXPECT_EQ(column.NudgeNote(18, 40), 1000);
  EXPECT_EQ(column.GetNoteOffset(1, true), 3);
  EXPECT_EQ(column.NudgeNote(12, 39), 1000);  // nothing at that step
}

TEST_F(KChordEdit, QuarterMovedSidewaysTakesItsOwnStem) {
  KChord column(0, 18, 9, 0);
  // A lone note 9 moved sideways returns 33 (1 | 1 << 5) instead of the plain step count. A
  // vertical move is then refused, and the vertical offset reads 1.
  EXPECT_EQ(column.NudgeNote(18, 39), 1 | 1 << 5);
  EXPECT_EQ(column.NudgeNote(18, 38), 1000);
  EXPECT_EQ(column.GetNoteOffset(0, true), 1);
}

TEST_F(KChordEdit, NoteDurationModes) {
  struct Case {
    const char* what;
    int code;
    int mode;
    int changed;
    std::vector<int> codes;
    int stem0;
    int stem1;
  };
  // The column: voice-1 eighth, voice-0 eighths at two steps.
  const Case cases[] = {
      {"all notes", 9, 1000, 1, {9, 9, 9}, 6, 0},
      {"voice of the code", 8, 2000, 1, {8, 1, 1}, 0, 6},
      {"lengths by voice", 8, 3000, 1, {8, 9, 9}, 6, 6},
      {"whole note", 12, 3000, 1, {12, 12, 12}, 0, 0},
      {"no mode", 8, 0, 0, {0, 1, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    KChord column(0, 10, 0, 0);
    column.AddNote(14, 1);
    column.AddNote(16, 1);
    int code = c.code;
    // Mode 1000 gives every note the code. Mode 2000 changes only the notes that share the code's
    // voice (8 replaces the 0). Mode 3000 sets each voice to its own form of the length (8 for the
    // 0, 9 for the 1s), and 12 goes to all notes. Mode 0 changes nothing and returns 0. The stem
    // values follow the new codes.
    EXPECT_EQ(column.SetNoteDuration(code, c.mode), c.changed) << c.what;
    EXPECT_EQ(Codes(column), c.codes) << c.what;
    EXPECT_EQ(column.GetVoiceStem(0), c.stem0) << c.what;
    EXPECT_EQ(column.GetVoiceStem(1), c.stem1) << c.what;
  }
}

TEST_F(KChordEdit, QuartersChangedToEighthsGetTheirFlagsBack) {
  KChord column(0, 14, 9, 0);
  // The two quarters 9 share stem value 6; after mode 1000 turns both into code 1 the stem value
  // is 0 and voice 0 gets one flag.
  column.AddNote(16, 9);
  ASSERT_EQ(column.GetVoiceStem(0), 6);
  int code = 1;
  ASSERT_EQ(column.SetNoteDuration(code, 1000), 1);
  EXPECT_EQ(column.GetVoiceStem(0), 0);
  EXPECT_EQ(column.GetFlagCount(0), 1);
}

TEST_F(KChordEdit, TablatureDurationOfOneString) {
  KChord column(0, 70);
  column.AddNote(2, 228, 0, 0);  // an eighth of voice 1
  column.AddNote(4, 230, 0, 2);  // a sixteenth of voice 1
  int code = 8;
  // Mode 1004 changes only the fret on string 4: code comes back as 14, the fret on string 2 keeps
  // 0, and the column rhythm becomes 210.
  EXPECT_EQ(column.SetNoteDuration(code, 1004), 1);
  EXPECT_EQ(code, 14);  // the stemless quarter beside shorter notes of its voice
  EXPECT_EQ(column.GetNoteRhythm(1), 14);
  EXPECT_EQ(column.GetNoteRhythm(0), 0);
  EXPECT_EQ(column.GetRhythmCode(), 70 + 140);
}

TEST_F(KChordEdit, StylesOfColumnAndNotes) {
  KChord column(0, 18, 9, 0);
  column.AddNote(14, 9);
  column.SetNoteStyle(3, -1);
  EXPECT_EQ(column.GetNoteStyle(), 3);
  // A step as the second argument styles only the note there. The note at 14 sorts first as entry
  // 0; the note at 18 keeps the column's 3.
  column.SetNoteStyle(9, 14);
  EXPECT_EQ(column.GetNoteStyleAt(0), 9);
  EXPECT_EQ(column.GetNoteStyleAt(1), 3);
  column.SetNoteStyle(13, -1);  // no such style
  EXPECT_EQ(column.GetNoteStyle(), 3);
  // A per-note style equal to the column's is not stored.
  KChord other(0, 2);
  // The packed 3 gives style 2, as the packed 6 gives style 5 in the conversion tests. That equals
  // the column's 2, so flagAndExtra stays 0.
  other.AddNote(18, 9, 3);
  EXPECT_EQ(other.GetEntry(0).flagAndExtra, 0);
}

}  // namespace

}  // namespace k_chord_edit_test
}  // namespace
