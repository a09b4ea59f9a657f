/*
 * Checks how KChord spreads note heads, accidentals, dots, arpeggios, slides and tablature marks
 * sideways. Each table case adds (step, code) pairs to an empty column in the given order, copies
 * it through KChord(column, 0, true), and compares every entry's horizontal pixel offset in column
 * order. The later tests check the MIDI import switch, kept vertical nudges, and marks that make
 * room for two-digit frets after ArrangeNoteHeads.
 */
#include <utility>
#include <vector>

#include "ModelTestSupport.h"

namespace {
namespace k_chord_arrange_test {

namespace {

class KChordArrange : public ModelTest {};

using Adds = std::vector<std::pair<int, int>>;  // (step, code) in the order added

// Offsets are read from the copy made with KChord(column, 0, true), not from the column the notes
// were added to.
KChord Build(const Adds& adds) {
  KChord column(0);
  for (const auto& [step, code] : adds) column.AddNote(step, code);
  return KChord(column, 0, true);
}

// The false argument reads the horizontal offset; the nudge test below reads the vertical one with
// true.
std::vector<int> Offsets(const KChord& c) {
  std::vector<int> offsets;
  for (int i = 0; i < c.GetNoteCount(); ++i) offsets.push_back(c.GetNoteOffset(i, false));
  return offsets;
}

TEST_F(KChordArrange, SecondsStandSideBySide) {
  struct Case {
    const char* what;
    Adds adds;
    std::vector<int> offsets;  // pixels, in column order (notes by voice and step)
  };
  // Stem-down second at 17 and 18: the entry at 18 moves to -8 and 17 stays. With stems up it is
  // 17 that moves, to +8. A third (16, 18) or a second split across the two codes leaves both
  // heads at 0.
  const Case cases[] = {
      {"stem-down second", {{17, 1}, {18, 1}}, {0, -8}},
      {"stem-up second", {{17, 0}, {18, 0}}, {8, 0}},
      {"stem-down cluster", {{16, 1}, {17, 1}, {18, 1}}, {0, -8, 0}},
      {"stem-up cluster", {{16, 0}, {17, 0}, {18, 0}}, {0, 8, 0}},
      {"third", {{16, 1}, {18, 1}}, {0, 0}},
      {"second across voices", {{17, 0}, {18, 1}}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Offsets(Build(c.adds)), c.offsets) << c.what;
}

TEST_F(KChordArrange, AccidentalsStackInColumns) {
  struct Case {
    const char* what;
    Adds adds;
    std::vector<int> offsets;
  };
  // In "close" the three accidentals after three notes take 0, -8 and -16, each further one 8
  // pixels further left. In "apart", steps 10 and 20 let both stay at 0.
  const Case cases[] = {
      {"apart", {{10, 1}, {20, 1}, {10, 28}, {20, 30}}, {0, 0, 0, 0}},
      {"close", {{14, 1}, {16, 1}, {18, 1}, {14, 28}, {16, 28}, {18, 28}}, {0, 0, 0, 0, -8, -16}},
      {"beside a second", {{17, 1}, {18, 1}, {17, 28}, {18, 28}}, {0, -8, -8, -24}},
  };
  for (const Case& c : cases) EXPECT_EQ(Offsets(Build(c.adds)), c.offsets) << c.what;
}

TEST_F(KChordArrange, CompanionsFollowTheirNotes) {
  struct Case {
    const char* what;
    Adds adds;
    std::vector<int> offsets;
  };
  const Case cases[] = {
      // The upper note of a stem-up second moves right and takes its dot along.
      {"dot of a moved note", {{17, 0}, {18, 0}, {17, 36}, {18, 36}}, {8, 0, 8, 0}},
      {"arpeggio left of accidentals", {{14, 1}, {16, 1}, {14, 28}, {16, 28}, {16, 80}}, {0, 0, 0, -8, -8}},
      {"arpeggio beside a double sharp", {{14, 1}, {14, 29}, {14, 80}}, {0, 0, -6}},
      {"slide after a moved note", {{17, 0}, {18, 0}, {18, 48}}, {8, 0, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(Offsets(Build(c.adds)), c.offsets) << c.what;
}

TEST_F(KChordArrange, DotsStayPutAfterAMidiImport) {
  g_midiImporting = 1;
  // With g_midiImporting set, the dot 36 on step 17 stays at 0 even though its note moved to 8,
  // unlike "dot of a moved note" above.
  EXPECT_EQ(Offsets(Build({{17, 0}, {18, 0}, {17, 36}})), (std::vector<int>{8, 0, 0}));
}

TEST_F(KChordArrange, VerticalNudgesAreKept) {
  // Notes sort ahead of other symbols, so once the note at 18 is added the mark is entry 2. 3 <<
  // 13 carries its vertical nudge, which GetNoteOffset(2, true) reads back unchanged after
  // rearranging.
  KChord column(0, 17, 1, 0);
  column.AddNote(17, 64, 3 << 13);  // a mark nudged 3 pixels down, added without arranging
  column.AddNote(18, 1);
  ASSERT_EQ(column.GetNoteOffset(2, true), 3);
  column.ArrangeNoteHeads();
  EXPECT_EQ(column.GetNoteOffset(2, true), 3);
}

TEST_F(KChordArrange, TablatureMarksMakeRoomForTwoDigitFrets) {
  // Fret codes are 226 plus the fret, so 238 is fret 12. With that fret present, the flagged mark
  // moves 6 pixels left. Once the fret is removed and the column rearranged, the mark is entry 0
  // again at 0.
  KChord column(0, 70);
  column.AddNote(2, 238);    // fret 12
  column.AddNote(4, 10080);  // flagged: any two-digit fret in the column
  EXPECT_EQ(column.GetNoteOffset(1, false), -6);
  column.RemoveFretOnString(2);
  column.ArrangeNoteHeads();
  EXPECT_EQ(column.GetNoteOffset(0, false), 0);

  // The plain mark 80 only looks at its own string: after fret 13 (239) on string 3 it moves to
  // -6, after fret 1 (227) on string 5 it stays at 0.
  KChord own(0, 70);
  own.AddNote(3, 239);
  own.AddNote(3, 80);  // plain: the frets before it on its string
  own.AddNote(5, 227);
  own.AddNote(5, 80);
  EXPECT_EQ(Offsets(own), (std::vector<int>{0, -6, 0, 0}));
}

}  // namespace

}  // namespace k_chord_arrange_test
}  // namespace
