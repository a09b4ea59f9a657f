// The palettes' cells: which code lies under a point of each palette
// picture, with the two-cell caret area cut into four triangles and the
// note-style cells cut into halves; where the highlight and the style mark
// stand; which twin a palette shows on which line.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dialogs/toolbox/ToolBoxCells.h"
#include "support/CaseName.h"

namespace {
namespace tool_box_cells_test {

namespace {

using namespace toolbox;

// One probe of CellCodeAt: a palette kind, a point in that palette picture's coordinates, and the
// code expected under it. The name serves only as the test name.
struct HitCase {
  const char* name;
  int kind;
  int x;
  int y;
  int code;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

// Points are written as column times cell width plus an offset. Full palettes use 19-pixel
// columns, and their rows start at y 0, 27 and 54. For example, 14 * 19 + 2 = 268 at y 29 falls in
// column 14 of the second row. The mini palette's cells are 8 wide, as 27 * 8 + 2 shows. Kinds
// written as bare numbers are used as they stand. The kNoCode cases put x 361 and y 54 beyond the
// staff palette and x -1 before any palette.
const HitCase kHits[] = {
    {"the first cell of the symbols toolbox is the cursor mode", kSymbols, 3, 3, kArrowCursor},
    {"a whole note lies right of it", kSymbols, 19 + 9, 13, 12},
    {"the last cell of the first row", kSymbols, 28 * 19 + 18, 26, 72},
    {"the bar line in the second row", kSymbols, 14 * 19 + 2, 27 + 2, 21},
    {"the mutual translation cell starts the third row", kSymbols, 0, 54, kMutualTranslation},
    // The caret area: columns 1 and 2 of row 3 (x 19..56, y 54..80).
    {"the top of the caret area moves up", kSymbols, 38, 56, kCaretUp},
    {"its bottom moves down", kSymbols, 38, 79, kCaretDown},
    {"its left end moves left", kSymbols, 21, 67, kCaretLeft},
    {"its right end moves right", kSymbols, 55, 67, kCaretRight},
    {"the right half of the second cell near the top still moves up", kSymbols, 45, 58, kCaretUp},
    {"the left cell near its bottom moves down", kSymbols, 32, 78, kCaretDown},
    {"the alternate palette has the same caret area", kAlternate, 21, 67, kCaretLeft},
    {"so has its tablature twin", kAlternateTab, 38, 79, kCaretDown},
    {"the mini palette's area is cut the same way: up", kMiniSymbols, 16, 25, kCaretUp},
    {"mini: down", kMiniSymbols, 16, 35, kCaretDown},
    {"mini: left", kMiniSymbols, 9, 30, kCaretLeft},
    {"mini: right", kMiniSymbols, 23, 30, kCaretRight},
    // The style cells: the last four of row 3, upper halves styles 0..3.
    {"the upper half of the first style cell is the normal style", kSymbols, 25 * 19 + 4, 57, 11008},
    {"its lower half is the mini style", kSymbols, 25 * 19 + 4, 74, 11012},
    {"the middle row of a style cell belongs to the upper half", kSymbols, 26 * 19 + 4, 54 + 13, 11009},
    {"the row below the middle belongs to the lower half", kSymbols, 26 * 19 + 4, 54 + 14, 11013},
    {"the last style cell's lower half is the crossed circle", kSymbols, 28 * 19 + 18, 80, 11015},
    {"the mini palette's style halves", kMiniSymbols, 27 * 8 + 2, 24 + 10, 11014},
    {"the alternate palette's style halves", kAlternate, 27 * 19 + 2, 54 + 20, 11014},
    {"the note-style palette has whole cells", kNoteStyles, 5 * 19 + 3, 25, 11013},
    {"the note-style palette's first cell", kNoteStyles, 0, 26, 11008},
    {"an empty cell of the alternate palette", kAlternate, 16 * 19 + 3, 3, kNotUsed},
    {"the staff palette's second row starts with the breve", kCommonStaff, 2, 27, 10012},
    {"the staff palette has sharps where the tab palette has hammer-ons", kCommonStaff, 7 * 19 + 2, 30, 28},
    {"the tab palette's hammer-on", kCommonTab, 7 * 19 + 2, 30, 42},
    {"the tab palette's slide", kCommonTab, 9 * 19 + 2, 30, 46},
    {"the last staff grace note", kStaffGrace, 8 * 19 + 2, 3, 10003},
    {"the last tab grace note", kTabGrace, 3 * 19 + 18, 26, 10076},
    {"the repeat-both-ways bar", 10, 6 * 19 + 3, 3, 96},
    {"the last drum cell", kDrums, 18 * 19 + 18, 26, 10090},
    {"the other symbols' second row", 14, 12 * 19 + 3, 27, 10017},
    {"the guitar symbols' dead note", 15, 14 * 19 + 3, 40, 101},
    {"the rhythm palette's last cell", kRhythm, 15 * 19 + 18, 53, 71},
    {"right of a palette is no cell", kCommonStaff, 361, 0, kNoCode},
    {"below a palette is no cell", kCommonStaff, 0, 54, kNoCode},
    {"left of a palette is no cell", 9, -1, 3, kNoCode},
    {"the fretboard has no cells", kFretboard, 30, 5, kNoCode},
    {"the keyboard has no cells", kKeyboard, 30, 5, kNoCode},
};

// An empty fixture, needed only so the hit cases can be parameterised.
class CellUnderPoint : public ::testing::TestWithParam<HitCase> {};

// Each case must give exactly one code, so a point on a caret triangle or a style half checks
// which piece the cutting chose.
TEST_P(CellUnderPoint, GivesTheCodeOfThePalette) {
  const HitCase& c = GetParam();
  EXPECT_EQ(CellCodeAt(c.kind, c.x, c.y), c.code);
}

// CaseName turns each case's sentence into the generated test name.
INSTANTIATE_TEST_SUITE_P(Palettes, CellUnderPoint, ::testing::ValuesIn(kHits),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

// Walks every palette kind and checks that the grid fits the picture and that a point inside each
// cell gives that cell's code back.
TEST(PaletteGrid, EveryCellOfEveryPaletteIsReachedAtItsCentre) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!IsPalette(kind)) continue;
    const KToolBoxKind& k = KindInfo(kind);
    // If the grid and the picture sizes differed, CellRect and the drawn picture would place cells
    // at different pixels.
    EXPECT_EQ(k.columns * k.cellWidth, k.pictureWidth) << kind;
    EXPECT_EQ(k.rows * k.cellHeight, k.pictureHeight) << kind;
    const auto cells = CellsOf(kind);
    // A failed ASSERT returns from the whole test, so a kind whose cell list has the wrong length
    // stops the later kinds too, rather than indexing past the list.
    ASSERT_EQ(static_cast<int>(cells.size()), k.columns * k.rows) << kind;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
      const RECT r = CellRect(kind, i);
      const int code = cells[static_cast<size_t>(i)];
      // The caret cells give a triangle's code, the style cells a half's.
      const int at = CellCodeAt(kind, r.left + 1, r.top + 2);
      // Near the corner of a caret cell, the triangle hit depends on which of the two cells it is.
      // So only the range is checked, which takes all four caret codes to lie between kCaretLeft
      // and kCaretDown.
      if (code == kCaretLeft || code == kCaretRight) {
        EXPECT_GE(at, kCaretLeft) << kind << " cell " << i;
        EXPECT_LE(at, kCaretDown) << kind << " cell " << i;
      } else {
        EXPECT_EQ(at, code) << kind << " cell " << i;
      }
    }
  }
}

// Where the mark for a note style is drawn on a palette, given as left, top, right and bottom.
struct StyleRectCase {
  const char* name;
  int kind;
  int style;
  RECT rect;
};

void PrintTo(const StyleRectCase& c, std::ostream* out) { *out << c.name; }

// On the symbols toolbox, styles 0 to 3 take the upper halves (y 54 to 67) of columns 25 to 28,
// and styles 4 to 7 the lower halves (y 67 to 81). For example, style 3 gives 28 * 19 = 532 to
// 551. The note-style palette gives whole cells: style 6 gives 6 * 19 = 114 across the full height
// 0 to 27. A palette with no style cells gives an all-zero rectangle.
const StyleRectCase kStyleRects[] = {
    {"normal on the symbols toolbox is the upper half of column 25", kSymbols, 0, {475, 54, 494, 67}},
    {"harmonic is the upper half of the last column", kSymbols, 3, {532, 54, 551, 67}},
    {"mini is the lower half of column 25", kSymbols, 4, {475, 67, 494, 81}},
    {"crossed circle is the lower half of the last column", kSymbols, 7, {532, 67, 551, 81}},
    {"the mini palette's muted style", kMiniSymbols, 2, {216, 24, 224, 30}},
    {"the note-style palette's whole cell", kNoteStyles, 6, {114, 0, 133, 27}},
    {"palettes without style cells show none", kCommonStaff, 1, {0, 0, 0, 0}},
};

class NoteStyleMark : public ::testing::TestWithParam<StyleRectCase> {};

// Each side is compared on its own, so a failure shows which edge moved.
TEST_P(NoteStyleMark, StandsOnTheStyleCell) {
  const StyleRectCase& c = GetParam();
  const RECT r = NoteStyleRect(c.kind, c.style);
  EXPECT_EQ(r.left, c.rect.left);
  EXPECT_EQ(r.top, c.rect.top);
  EXPECT_EQ(r.right, c.rect.right);
  EXPECT_EQ(r.bottom, c.rect.bottom);
}

INSTANTIATE_TEST_SUITE_P(Palettes, NoteStyleMark, ::testing::ValuesIn(kStyleRects),
                         [](const ::testing::TestParamInfo<StyleRectCase>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

// A palette kind, the class of the line it is shown on, and the kind expected to appear there.
struct TwinCase {
  const char* name;
  int kind;
  int lineClass;
  int twin;
};

void PrintTo(const TwinCase& c, std::ostream* out) { *out << c.name; }

// Staff and tab kinds swap both ways. A kind already matching the line's class, or one with no
// twin, comes back unchanged.
const TwinCase kTwins[] = {
    {"alternate symbols on tablature", kAlternate, kClassTab, kAlternateTab},
    {"alternate tab symbols on a staff", kAlternateTab, kClassOther, kAlternate},
    {"common staff symbols on tablature", kCommonStaff, kClassTab, kCommonTab},
    {"common tab symbols on a staff", kCommonTab, kClassOther, kCommonStaff},
    {"staff grace notes on tablature", kStaffGrace, kClassTab, kTabGrace},
    {"tab grace notes on a staff", kTabGrace, kClassOther, kStaffGrace},
    {"a staff palette stays on a staff", kCommonStaff, kClassOther, kCommonStaff},
    {"the accidentals have no twin", 9, kClassTab, 9},
    {"the symbols toolbox has no twin", kSymbols, kClassTab, kSymbols},
};

class TwinOfPalette : public ::testing::TestWithParam<TwinCase> {};

// TwinForClass decides from the kind and line class alone, with no toolbox window involved.
TEST_P(TwinOfPalette, FollowsTheLineClass) {
  EXPECT_EQ(TwinForClass(GetParam().kind, GetParam().lineClass), GetParam().twin);
}

INSTANTIATE_TEST_SUITE_P(Palettes, TwinOfPalette, ::testing::ValuesIn(kTwins),
                         [](const ::testing::TestParamInfo<TwinCase>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

}  // namespace

}  // namespace tool_box_cells_test
}  // namespace
