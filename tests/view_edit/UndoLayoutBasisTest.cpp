// Whether a record's view state allows putting lines back in place: only
// the caret, the scroll and the widest width may differ from the state the
// view has now. Undo compares the state it has just taken for Redo, which
// must come out of the comparison as it went in.

#include <gtest/gtest.h>

#include <functional>

#include "view/edit/ViewUndoInternal.h"

namespace {
namespace undo_layout_basis_test {

namespace {

TEST(UndoLayoutBasis, OnlyTheCaretScrollAndWidestMayDifferAndTheStateTakenStaysAsItWas) {
  struct Case {
    const char* what;
    std::function<void(KUndoViewState&)> change;
    bool same;
  };
  const Case cases[] = {
      {"nothing", [](KUndoViewState&) {}, true},
      {"the caret moved along and down",
       [](KUndoViewState& s) {
         s.caretColumn += 7;
         s.caretRow += 2;
         s.currentLine += 3;
         s.currentType = 2;
         s.currentFamily = 1;
         s.keyAtCaret = 4;
       },
       true},
      {"the scroll, the widest width and the text font",
       [](KUndoViewState& s) {
         s.firstVisible += 5;
         s.widest = 900;
         s.currentTextFont = 3;
       },
       true},
      {"the symbol size", [](KUndoViewState& s) { s.sizeIndex = 1; }, false},
      {"the chord diagrams' width", [](KUndoViewState& s) { s.diagramWidth += 10; }, false},
      {"a label's name", [](KUndoViewState& s) { s.labelNames[0] = CString("Viola"); }, false},
      {"the caret and a shown line type",
       [](KUndoViewState& s) {
         s.caretColumn += 1;
         s.show[3] = 0;
       },
       false},
  };
  KUndoViewState state;
  state.labelNames = {CString("Guitar")};
  state.labelPrograms = {25};
  state.labelVolumes = {100};
  state.labelCount = 1;
  state.show.fill(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KUndoViewState now = state;
    c.change(now);
    const KUndoViewState taken = now;
    EXPECT_EQ(viewundo::SameLayoutBasis(now, state), c.same);
    EXPECT_TRUE(now == taken) << "the state taken came out of the comparison changed";
  }
}

}  // namespace

}  // namespace undo_layout_basis_test
}  // namespace
