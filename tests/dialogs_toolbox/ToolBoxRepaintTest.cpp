// When a toolbox asks its window to repaint: after every key the frame tells
// each box the current symbol and note style, and a box whose highlight stays
// where it was leaves its window alone; a highlight that moves repaints the
// cell it left and the cell it came to.

#include "ToolBoxTestSupport.h"
#include "support/CaseName.h"

namespace {

using namespace toolbox;
using toolboxtest::ToolBoxTest;

struct RepaintCase {
  const char* name;
  int kind;
  int symbolBefore;
  int styleBefore;
  int symbolAfter;
  int styleAfter;
  bool repainted;
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

class ToolBoxRepaint : public ToolBoxTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(ToolBoxRepaint, OnlyAMovedHighlightRepaintsTheBox) {
  const RepaintCase& c = GetParam();
  state.symbol = c.symbolBefore;
  state.noteStyle = c.styleBefore;
  KToolBox box(c.kind, kClassOther, host);
  ASSERT_TRUE(box.CreatePalette(state));
  const int before = host.invalidations;
  const int wholeBefore = host.wholeInvalidations;
  state.symbol = c.symbolAfter;
  state.noteStyle = c.styleAfter;
  box.HighlightCurrentSymbol(state);
  EXPECT_EQ(host.invalidations > before, c.repainted);
  EXPECT_EQ(host.wholeInvalidations, wholeBefore) << "a key repaints cells, never the whole box";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ToolBoxRepaint,
    ::testing::Values(RepaintCase{"the same symbol again", kSymbols, 8, 0, 8, 0, false},
                      RepaintCase{"no symbol before or after", kSymbols, -1, 0, -1, 0, false},
                      RepaintCase{"another symbol", kSymbols, 8, 0, 10, 0, true},
                      RepaintCase{"the symbol let go", kSymbols, 8, 0, -1, 0, true},
                      RepaintCase{"another note style", kSymbols, 8, 0, 8, 5, true},
                      RepaintCase{"the same note style on the styles box", kNoteStyles, -1, 3, 8, 3, false},
                      RepaintCase{"another note style on the styles box", kNoteStyles, -1, 3, -1, 4, true}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

struct CellMove {
  const char* name;
  int kind;
  int symbolBefore;
  int styleBefore;
  int symbolAfter;
  int styleAfter;
  std::vector<RECT> cells;  // asked to be painted again, in order
};

void PrintTo(const CellMove& c, std::ostream* os) { *os << c.name; }

class ToolBoxCellRepaint : public ToolBoxTest, public ::testing::WithParamInterface<CellMove> {};

TEST_P(ToolBoxCellRepaint, AMovedHighlightRepaintsTheCellsItLeftAndReached) {
  const CellMove& c = GetParam();
  state.symbol = c.symbolBefore;
  state.noteStyle = c.styleBefore;
  KToolBox box(c.kind, kClassOther, host);
  ASSERT_TRUE(box.CreatePalette(state));
  host.cells.clear();
  state.symbol = c.symbolAfter;
  state.noteStyle = c.styleAfter;
  box.HighlightCurrentSymbol(state);
  ASSERT_EQ(host.cells.size(), c.cells.size());
  for (size_t i = 0; i < c.cells.size(); ++i) {
    EXPECT_EQ(host.cells[i].left, c.cells[i].left) << i;
    EXPECT_EQ(host.cells[i].top, c.cells[i].top) << i;
    EXPECT_EQ(host.cells[i].right, c.cells[i].right) << i;
    EXPECT_EQ(host.cells[i].bottom, c.cells[i].bottom) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ToolBoxCellRepaint,
    ::testing::Values(
        CellMove{"a quarter then a half",
                 kSymbols,
                 8,
                 0,
                 10,
                 0,
                 {CellRect(kSymbols, FindCell(kSymbols, 8)), CellRect(kSymbols, FindCell(kSymbols, 10))}},
        CellMove{"a quarter let go", kSymbols, 8, 0, -1, 0, {CellRect(kSymbols, FindCell(kSymbols, 8))}},
        CellMove{"another note style on the styles box",
                 kNoteStyles,
                 -1,
                 3,
                 -1,
                 4,
                 {NoteStyleRect(kNoteStyles, 3), NoteStyleRect(kNoteStyles, 4)}}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace
