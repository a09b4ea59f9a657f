#pragma once
// The fixture of the window tests that open a small score and type into it:
// a new score of a treble staff, alone, over a six-string guitar tablature
// line, or bracketed with it (bracket set 1, so that what is typed on one
// line reaches the other), written to the test's folder and opened in the main frame with
// the keyboard focus on its view; keys reach the view as the keyboard sends
// them.

#include <QApplication>
#include <QTest>
#include <string>

#include "ShellTestSupport.h"
#include "doc/CStavlinDoc.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KLineGroup.h"
#include "platform/Registry.h"
#include "view/CStavlinView.h"
#include "view/qt/KViewWidget.h"

// The lines of a new test score after its title line: a staff; a staff over
// a tablature line, in no group; the two bracketed in one line group.
enum class ScoreLines { kStaff, kStaffOverTab, kStaffAndTab };

namespace scorewindow {

inline constexpr const char* kGuitar = "E A D G B E  323742475156";
inline constexpr int kGroupId = 10000;

// Writes a new score of the lines to the path; false when it cannot be saved.
inline bool WriteScore(const std::string& path, ScoreLines lines) {
  CStavlinDoc doc;
  if (!doc.OnNewDocument()) return false;
  const POSITION staff = doc.AddTailLine(new KStaffLine(0, 0, 0));
  if (lines == ScoreLines::kStaff) return doc.OnSaveDocument(path.c_str());
  const POSITION tab = doc.AddTailLine(new KTabLine(0, kGuitar, 0));
  if (lines == ScoreLines::kStaffAndTab) {
    auto* group = new KLineGroup(kGroupId, staff, doc.GetLineAt(staff)->GetType(), 0, tab,
                                 doc.GetLineAt(tab)->GetType(), 0, 1);
    doc.AddLineGroup(group);
    doc.GetLineAt(staff)->SetGroup(kGroupId, group);
    doc.GetLineAt(tab)->SetGroup(kGroupId, group);
    group->BindLines(doc);
  }
  return doc.OnSaveDocument(path.c_str());
}

}  // namespace scorewindow

class ScoreWindowTest : public ShellTest {
 public:
  static constexpr const char* kGuitar = scorewindow::kGuitar;
  static constexpr int kGroupId = scorewindow::kGroupId;
  static constexpr int kStaffLine = 1;  // display lines: the title, the staff, the tablature
  static constexpr int kTabLine = 2;

 protected:
  // The arrow cursor, stored before the program starts: a click in the score
  // moves the caret and enters nothing, a toolbox click enters at the caret,
  // and the caret advances after each note.
  static void UseArrowCursor() {
    RegSetValue(HKEY_CURRENT_USER, "Software\\Stavlin\\EntryOptions", REG_SZ, "0,0,0,1,9,9,9", 0);
  }

  // Writes the score to the test's folder under the name, starts the program
  // and opens the score with the focus on its view; staff_ (and tab_) are its
  // lines. Call it under ASSERT_NO_FATAL_FAILURE outside SetUp.
  void OpenScore(const std::string& name, ScoreLines lines) {
    path_ = (Dir() / name).string();
    ASSERT_TRUE(scorewindow::WriteScore(path_, lines));
    ASSERT_TRUE(Start());
    child_ = OpenFocused(path_, pane_);
    ASSERT_NE(child_, nullptr);
    ASSERT_NE(pane_, nullptr);
    const bool withTab = lines != ScoreLines::kStaff;
    ASSERT_EQ(View().GetDisplayLineCount(), withTab ? 3 : 2);
    staff_ = dynamic_cast<KStaffLine*>(View().GetDisplayLineObj(kStaffLine));
    ASSERT_NE(staff_, nullptr);
    if (withTab) {
      tab_ = dynamic_cast<KTabLine*>(View().GetDisplayLineObj(kTabLine));
      ASSERT_NE(tab_, nullptr);
    }
  }

  CStavlinView& View() const { return pane_->View(); }
  CStavlinDoc& Doc() const { return child_->Document(); }

  // One key as the keyboard sends it, text included, and what it sets off.
  void Key(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier, const QString& text = QString()) {
    QTest::sendKeyEvent(QTest::Click, pane_, key, text, held);
    QApplication::processEvents();
  }
  // Keys as the keyboard sends them: a capital with Shift held (Caps Lock
  // stays off).
  void Type(const char* keys) {
    for (const char* c = keys; *c != '\0'; ++c) {
      const QString text(QChar::fromLatin1(*c));
      if (*c >= 'A' && *c <= 'Z') {
        Key(static_cast<Qt::Key>(Qt::Key_A + (*c - 'A')), Qt::ShiftModifier, text);
      } else {
        QTest::keyClicks(pane_, text);
        QApplication::processEvents();
      }
    }
  }
  // Up and Down move between lines with Ctrl when they move within the staff.
  Qt::KeyboardModifiers LineStep() const {
    return View().Options().arrowKeysWithinStaff == 1 ? Qt::ControlModifier : Qt::NoModifier;
  }
  // Up or Down until the caret is on the display line.
  void ToLine(int line) {
    while (View().GetCurrentLine() < line) {
      const int before = View().GetCurrentLine();
      Key(Qt::Key_Down, LineStep());
      ASSERT_GT(View().GetCurrentLine(), before) << "Down moves to the next line";
    }
    while (View().GetCurrentLine() > line) {
      const int before = View().GetCurrentLine();
      Key(Qt::Key_Up, LineStep());
      ASSERT_LT(View().GetCurrentLine(), before) << "Up moves to the line before";
    }
    ASSERT_EQ(View().GetCurrentLine(), line);
  }

  std::string path_;
  CChildFrame* child_ = nullptr;
  KViewWidget* pane_ = nullptr;
  KStaffLine* staff_ = nullptr;
  KTabLine* tab_ = nullptr;
};
