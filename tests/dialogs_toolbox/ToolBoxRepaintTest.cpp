// When a toolbox asks its window to repaint: after every key the frame tells
// each box the current symbol and note style, and a box whose highlight stays
// where it was leaves its window alone; a highlight that moves repaints the
// cell it left and the cell it came to.

#include <functional>
#include <memory>

#include "ToolBoxTestSupport.h"
#include "support/CaseName.h"

namespace {
namespace tool_box_repaint_test {

namespace {

using namespace toolbox;
using toolboxtest::ToolBoxTest;

// A box's symbol and note style before and after a key.
struct HighlightMove {
  int kind;
  int symbolBefore;
  int styleBefore;
  int symbolAfter;
  int styleAfter;
};

class HighlightMoveTest : public ToolBoxTest {
 protected:
  // Makes the box on the state before, then (after `made`) tells it the
  // state after; the box stays for the test's checks.
  std::unique_ptr<KToolBox> MoveHighlight(const HighlightMove& m, const std::function<void()>& made) {
    state.symbol = m.symbolBefore;
    state.noteStyle = m.styleBefore;
    auto box = std::make_unique<KToolBox>(m.kind, kClassOther, host);
    if (!box->CreatePalette(state)) return nullptr;
    made();
    state.symbol = m.symbolAfter;
    state.noteStyle = m.styleAfter;
    box->HighlightCurrentSymbol(state);
    return box;
  }
};

struct RepaintCase {
  const char* name;
  HighlightMove move;
  bool repainted;
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

class ToolBoxRepaint : public HighlightMoveTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(ToolBoxRepaint, OnlyAMovedHighlightRepaintsTheBox) {
  const RepaintCase& c = GetParam();
  int before = 0;
  int wholeBefore = 0;
  const auto box = MoveHighlight(c.move, [&] {
    before = host.invalidations;
    wholeBefore = host.wholeInvalidations;
  });
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(host.invalidations > before, c.repainted);
  EXPECT_EQ(host.wholeInvalidations, wholeBefore) << "a key repaints cells, never the whole box";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ToolBoxRepaint,
    ::testing::Values(RepaintCase{"the same symbol again", {kSymbols, 8, 0, 8, 0}, false},
                      RepaintCase{"no symbol before or after", {kSymbols, -1, 0, -1, 0}, false},
                      RepaintCase{"another symbol", {kSymbols, 8, 0, 10, 0}, true},
                      RepaintCase{"the symbol let go", {kSymbols, 8, 0, -1, 0}, true},
                      RepaintCase{"another note style", {kSymbols, 8, 0, 8, 5}, true},
                      RepaintCase{"the same note style on the styles box", {kNoteStyles, -1, 3, 8, 3}, false},
                      RepaintCase{"another note style on the styles box", {kNoteStyles, -1, 3, -1, 4}, true}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

struct CellMove {
  const char* name;
  HighlightMove move;
  std::vector<RECT> cells;  // asked to be painted again, in order
};

void PrintTo(const CellMove& c, std::ostream* os) { *os << c.name; }

class ToolBoxCellRepaint : public HighlightMoveTest, public ::testing::WithParamInterface<CellMove> {};

TEST_P(ToolBoxCellRepaint, AMovedHighlightRepaintsTheCellsItLeftAndReached) {
  const CellMove& c = GetParam();
  const auto box = MoveHighlight(c.move, [&] { host.cells.clear(); });
  ASSERT_NE(box, nullptr);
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
                 {kSymbols, 8, 0, 10, 0},
                 {CellRect(kSymbols, FindCell(kSymbols, 8)), CellRect(kSymbols, FindCell(kSymbols, 10))}},
        CellMove{"a quarter let go", {kSymbols, 8, 0, -1, 0}, {CellRect(kSymbols, FindCell(kSymbols, 8))}},
        CellMove{"another note style on the styles box",
                 {kNoteStyles, -1, 3, -1, 4},
                 {NoteStyleRect(kNoteStyles, 3), NoteStyleRect(kNoteStyles, 4)}}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace tool_box_repaint_test
}  // namespace
