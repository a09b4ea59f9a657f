// The caret keys after a note typed with a sharp, and after the Undo and
// Redo of it, in a bracketed staff and tablature group: each move repaints
// only the caret's cells, and the window must then show what a full repaint
// shows, the sharp that reaches into the cell before its note included.

#include <QApplication>
#include <QImage>
#include <QRect>
#include <string>

#include "StaleRepaintTest.h"
#include "view/CStavlinView.h"

namespace {
namespace caret_after_undo_repaint_window_test {

namespace {

using CaretAfterUndoRepaint = StaleRepaintTest;

struct Step {
  const char* name;
  bool pressesZ;               // false: the note as typed
  Qt::KeyboardModifiers held;  // with Z
};

struct CaretMove {
  const char* name;
  Qt::Key key;
  int column;  // where the caret stands after it
};

TEST_F(CaretAfterUndoRepaint, CaretKeysAfterASharpedNoteAndItsUndoAndRedoLeaveThePictureAFullRepaintShows) {
  ASSERT_NO_FATAL_FAILURE(OpenScore("sharp.svd", ScoreLines::kStaffAndTab));
  ASSERT_NE(View().m_mutualTranslation, 0) << "what is typed on the staff reaches the tablature";
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  Type("gqAqCtDtq|atftqq");
  constexpr int kSharpAt = 2;
  Key(Qt::Key_Home);
  for (int i = 0; i < kSharpAt; ++i) Key(Qt::Key_Right);
  Type("C#t");

  const Step steps[] = {
      {"as typed", false, Qt::NoModifier},
      {"Undo", true, Qt::ControlModifier},
      {"Redo", true, Qt::ControlModifier | Qt::ShiftModifier},
  };
  const CaretMove moves[] = {
      {"Home", Qt::Key_Home, 0},
      {"Right to the cell before the sharped note", Qt::Key_Right, kSharpAt - 1},
      {"Right onto the sharped note", Qt::Key_Right, kSharpAt},
      {"Right past it", Qt::Key_Right, kSharpAt + 1},
      {"Left back onto it", Qt::Key_Left, kSharpAt},
      {"Left off it", Qt::Key_Left, kSharpAt - 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // From the end of the line, away from the sharp.
    Key(Qt::Key_End);
    if (step.pressesZ) Key(Qt::Key_Z, step.held);
    QRect where;
    for (const CaretMove& move : moves) {
      SCOPED_TRACE(move.name);
      Key(move.key);
      ASSERT_EQ(View().GetCaretColumn(), move.column);
      EXPECT_EQ(Stale(where), 0) << Where(where);
    }
  }
}

}  // namespace

}  // namespace caret_after_undo_repaint_window_test
}  // namespace
