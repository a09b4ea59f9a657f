// Edits of a staff in no line group repaint that staff from the edited
// column on, and the lines below it only when the edit moves them: a bar
// typed or taken away numbers the bars of the staff below again, a line
// split in two pushes every line below it down. Each key here, and the Undo
// and Redo of what it changed, must leave the window as a full repaint
// shows it.

#include <QApplication>
#include <QImage>
#include <QRect>
#include <string>

#include "StaleRepaintTest.h"
#include "model/KListLine.h"
#include "support/MusicNames.h"
#include "view/CStavlinView.h"

namespace {
namespace line_alone_edit_repaint_window_test {

namespace {

class LineAloneEditRepaint : public StaleRepaintTest {
 protected:
  // The music of every staff of the score, line after line, and how many
  // attachments (ties) each holds.
  std::string Music() const {
    std::string all;
    for (int d = 0; d < View().GetDisplayLineCount(); ++d) {
      auto* list = dynamic_cast<KListLine*>(View().GetDisplayLineObj(d));
      if (list == nullptr) continue;
      const CObList* attachments = list->GetAttachments();
      all += musicnames::DumpColumns(list, true).text + " +" +
             std::to_string(attachments != nullptr ? attachments->GetCount() : 0) + " / ";
    }
    return all;
  }
};

struct LineAloneEdit {
  const char* name;
  int column;        // where the caret stands first
  const char* keys;  // letters set the caret's pitch; '\x7f' is Delete, '\b' Backspace, '\r' Enter
};

TEST_F(LineAloneEditRepaint, EachKeyAndItsUndoAndRedoLeaveThePictureAFullRepaintShows) {
  ASSERT_NO_FATAL_FAILURE(OpenScore("alone.svd", ScoreLines::kStaff));
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  // Quarters, a beamed pair of eighths, a bar, another pair and quarters;
  // then a second staff of three bars, split off the first, below it.
  Type("gqAqCtDtq|atftqq");
  Key(Qt::Key_End);
  Press('\r');
  Type("cq|dq|eq|");
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  ASSERT_EQ(View().m_barNumbersShown, 0);
  View().OnViewShowBarNumbering();
  const std::string typed = Music();

  // One after the other, each on the music the ones before it left.
  const LineAloneEdit edits[] = {
      {"Delete on the second note of a beamed pair", 3, "D\x7f"},
      {"Backspace after a beamed pair", 7, "f\b"},
      {"Delete on a bar line", 4, "\x7f"},
      {"a bar typed", 4, "|"},
      {"Backspace after a bar line", 5, "\b"},
      {"a sharp typed with its note", 2, "C#t"},
      {"a dot typed with its note", 4, "E.q"},
      {"a tie typed after a note", 3, "u"},
      {"a note typed on a ledger row", 5, "CCq"},
      {"Enter inside the staff", 6, "\r"},
  };
  for (const LineAloneEdit& edit : edits) {
    SCOPED_TRACE(edit.name);
    ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
    Key(Qt::Key_Home);
    for (int i = 0; i < edit.column; ++i) Key(Qt::Key_Right);
    pane_->viewport()->repaint();
    const std::string before = Music();
    PressLeavingNothingStale(edit.keys);
    const std::string after = Music();
    ASSERT_NE(after, before);

    UndoRedoLeavingNothingStale(after, [this] { return Music(); });
  }
  EXPECT_NE(Music(), typed) << "the edits changed the music";
}

}  // namespace

}  // namespace line_alone_edit_repaint_window_test
}  // namespace
