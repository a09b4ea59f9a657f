// Edits in a bracketed staff and tablature group repaint only part of the
// window: the group's lines from the edited column on, and the caret's
// column where its ledger lines come and go. Each key here, and the Undo and
// Redo of what it changed, must leave the window as a full repaint shows it,
// over music whose beams, ties and bars the edit reshapes.

#include <QApplication>
#include <QImage>
#include <QRect>
#include <string>

#include "StaleRepaintTest.h"
#include "model/KListLine.h"
#include "support/MusicNames.h"
#include "view/CStavlinView.h"

namespace {
namespace group_edit_repaint_window_test {

namespace {

class GroupEditRepaint : public StaleRepaintTest {
 protected:
  // Both lines' music and how many attachments (ties) each holds; Undo and
  // Redo put new lines in the old ones' places.
  std::string Music() const {
    const auto line = [this](int displayLine) {
      auto* list = static_cast<KListLine*>(View().GetDisplayLineObj(displayLine));
      const CObList* attachments = list->GetAttachments();
      return musicnames::DumpColumns(list, true).text + " +" +
             std::to_string(attachments != nullptr ? attachments->GetCount() : 0);
    };
    return line(kStaffLine) + " / " + line(kTabLine);
  }
};

struct GroupEdit {
  const char* name;
  int column;        // where the caret stands first
  const char* keys;  // letters set the caret's pitch; '\x7f' is Delete, '\b' Backspace
  bool changes;      // the keys change the music (or only move the caret)
};

TEST_F(GroupEditRepaint, EachKeyAndItsUndoAndRedoLeaveThePictureAFullRepaintShows) {
  ASSERT_NO_FATAL_FAILURE(OpenScore("edits.svd", ScoreLines::kStaffAndTab));
  ASSERT_NE(View().m_mutualTranslation, 0) << "what is typed on the staff reaches the tablature";
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  // Quarters, a beamed pair of eighths, a bar, another pair and quarters.
  Type("gqAqCtDtq|atftqq");
  const std::string typed = Music();

  // One after the other, each on the music the ones before it left.
  const GroupEdit edits[] = {
      {"Delete on the second note of a beamed pair", 3, "D\x7f", true},
      {"Backspace after a beamed pair", 7, "f\b", true},
      {"Delete on a bar line", 4, "\x7f", true},
      {"a bar typed", 4, "|", true},
      {"Backspace after a bar line", 5, "\b", true},
      {"a sharp typed with its note", 2, "C#t", true},
      {"a dot typed with its note", 4, "E.q", true},
      {"a tie typed after a note", 3, "u", true},
      {"pitch letters to a ledger row above the staff and back", 5, "CCbb", false},
      {"a note typed on a ledger row", 5, "CCq", true},
  };
  for (const GroupEdit& edit : edits) {
    SCOPED_TRACE(edit.name);
    Key(Qt::Key_Home);
    for (int i = 0; i < edit.column; ++i) Key(Qt::Key_Right);
    // The caret's moves repaint only its cells; what the edit's keys repaint
    // is then compared with the window painted whole.
    QRect where;
    EXPECT_EQ(Stale(where), 0) << "after placing the caret: " << Where(where);
    const std::string before = Music();
    PressLeavingNothingStale(edit.keys);
    const std::string after = Music();
    ASSERT_EQ(after != before, edit.changes) << after;
    if (!edit.changes) continue;

    UndoRedoLeavingNothingStale(after, [this] { return Music(); });
  }
  EXPECT_NE(Music(), typed) << "the edits changed the music";
}

}  // namespace

}  // namespace group_edit_repaint_window_test
}  // namespace
