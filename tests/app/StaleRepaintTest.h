#pragma once
// The fixture of the window tests that edit a small score by keys and check
// that each narrow repaint leaves the window as a full repaint shows it:
// the keys of an edit one by one, then its Undo and Redo.

#include <QRect>
#include <QString>
#include <functional>
#include <string>

#include "ScoreWindow.h"
#include "ViewOnScreen.h"

class StaleRepaintTest : public ScoreWindowTest {
 protected:
  // Pixels of the view that a full repaint changes, and where they stand.
  int Stale(QRect& where) { return viewscreen::StaleAfterFullRepaint(pane_, &where); }
  static std::string Where(const QRect& where) {
    return std::to_string(where.x()) + "," + std::to_string(where.y()) + " " + std::to_string(where.width()) +
           "x" + std::to_string(where.height());
  }

  // One key of an edit: a character typed, or Delete ('\x7f'), Backspace
  // ('\b') or Enter ('\r').
  void Press(char key) {
    if (key == '\x7f') {
      Key(Qt::Key_Delete);
    } else if (key == '\b') {
      Key(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    } else if (key == '\r') {
      Key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    } else {
      const char keys[2] = {key, '\0'};
      Type(keys);
    }
  }

  // The keys one by one, nothing stale after each.
  void PressLeavingNothingStale(const char* keys) {
    QRect where;
    for (const char* key = keys; *key != '\0'; ++key) {
      Press(*key);
      EXPECT_EQ(Stale(where), 0) << "after key " << (key - keys) << ": " << Where(where);
    }
  }

  // Undo takes the edit's last step back and Redo puts back `after`, the
  // music (as `music` tells it) the keys left; nothing stale after each.
  void UndoRedoLeavingNothingStale(const std::string& after, const std::function<std::string()>& music) {
    QRect where;
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(music(), after) << "Undo took the last step back";
    EXPECT_EQ(Stale(where), 0) << "after Undo: " << Where(where);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(music(), after) << "Redo put it back";
    EXPECT_EQ(Stale(where), 0) << "after Redo: " << Where(where);
  }
};
