// When a toolbox asks its window to repaint: after every key the frame tells
// each box the current symbol and note style, and a box whose highlight stays
// where it was leaves its window alone.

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
  state.symbol = c.symbolAfter;
  state.noteStyle = c.styleAfter;
  box.HighlightCurrentSymbol(state);
  EXPECT_EQ(host.invalidations > before, c.repainted);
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

}  // namespace
