// Bars and time signatures typed into or taken out of a staff bracketed with
// its tablature line, and a note that opens a new bar, with the bar numbers
// shown: the groups below number their bars again at once (and start in the
// time carried into them), and the window shows their new numbers, as a
// layout and a repaint of the whole score show them. So do the Undo and Redo
// of each key.

#include <QApplication>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

#include "ScoreWindow.h"
#include "ViewOnScreen.h"
#include "dialogs/KDlgTimeSig.h"
#include "doc/CStavlinDoc.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KLineGroup.h"
#include "model/KListLine.h"
#include "support/MusicNames.h"
#include "view/CStavlinView.h"

namespace {
namespace group_bar_numbers_window_test {

namespace {

// The display lines: the title, then a staff and its tablature line in a
// group of their own, three times.
constexpr int kGroups = 3;
constexpr int kSecondStaff = 3;
constexpr int kThirdStaff = 5;
constexpr int kLines = 1 + 2 * kGroups;
constexpr int kEnd = -1;  // a case's caret column: the line's end

// What the layout gives each display line: its first bar number and the
// time it starts in.
struct Laid {
  std::vector<int> bars;
  std::vector<int> beats;
};

std::string Describe(const Laid& laid) {
  std::string text;
  for (size_t i = 0; i < laid.bars.size(); ++i)
    text += "[bar " + std::to_string(laid.bars[i]) + " in " + std::to_string(laid.beats[i]) + "] ";
  return text;
}

// A new score of three groups, each a treble staff bracketed with a guitar
// tablature line (numbered as the program numbers new groups: 0, 1, 2).
bool WriteGroups(const std::string& path) {
  CStavlinDoc doc;
  if (!doc.OnNewDocument()) return false;
  for (int id = 0; id < kGroups; ++id) {
    const POSITION staff = doc.AddTailLine(new KStaffLine(0, 0, 0));
    const POSITION tab = doc.AddTailLine(new KTabLine(0, scorewindow::kGuitar, 0));
    auto* group = new KLineGroup(id, staff, doc.GetLineAt(staff)->GetType(), 0, tab,
                                 doc.GetLineAt(tab)->GetType(), 0, 1);
    doc.AddLineGroup(group);
    doc.GetLineAt(staff)->SetGroup(id, group);
    doc.GetLineAt(tab)->SetGroup(id, group);
    group->BindLines(doc);
  }
  return doc.OnSaveDocument(path.c_str());
}

class GroupBarNumbers : public ScoreWindowTest {
 protected:
  // Opens the score of three groups with two bars in each staff (and its
  // tablature line), the bar numbers shown.
  void OpenGroups() {
    path_ = (Dir() / "bars.svd").string();
    ASSERT_TRUE(WriteGroups(path_));
    ASSERT_TRUE(Start());
    child_ = OpenFocused(path_, pane_);
    ASSERT_NE(child_, nullptr);
    ASSERT_NE(pane_, nullptr);
    ASSERT_EQ(View().GetDisplayLineCount(), kLines);
    ASSERT_NE(View().m_mutualTranslation, 0) << "what is typed on the staff reaches the tablature";
    for (int staff = kStaffLine; staff < kLines; staff += 2) {
      ASSERT_NO_FATAL_FAILURE(ToLine(staff));
      Type("qq|qq|");
    }
    ASSERT_EQ(View().m_barNumbersShown, 0);
    View().OnViewShowBarNumbering();
  }
  Laid Layout() const {
    Laid laid;
    for (int d = 0; d < View().GetDisplayLineCount(); ++d) {
      laid.bars.push_back(View().GetDisplayEntry(d).extra[CStavlinView::kFirstBar]);
      const auto* list = dynamic_cast<const KListLine*>(View().GetDisplayLineObj(d));
      laid.beats.push_back(list != nullptr ? list->GetStartBeats() : 0);
    }
    return laid;
  }
  // The lines' music, line after line.
  std::string Music() const {
    std::string all;
    for (int d = 1; d < View().GetDisplayLineCount(); ++d) {
      auto* list = dynamic_cast<KListLine*>(View().GetDisplayLineObj(d));
      if (list != nullptr) all += musicnames::DumpColumns(list, true).text;
      all += " / ";
    }
    return all;
  }
  // Checks that what the window shows, and the layout it stands on, is what
  // a layout and a repaint of the whole score give: the bar numbers were
  // counted again and painted where they changed.
  void ExpectAsLaidOutWhole(const char* after) {
    const Laid shown = Layout();
    const QImage picture = viewscreen::OnScreen(pane_);
    View().RebuildDisplayLines(0);
    pane_->viewport()->repaint();
    const QImage whole = viewscreen::OnScreen(pane_);
    EXPECT_EQ(Describe(shown), Describe(Layout()))
        << after << ": the bars counted as a whole layout counts them";
    QRect where;
    ASSERT_EQ(picture.size(), whole.size());
    EXPECT_EQ(viewscreen::DifferingPixels(picture, whole, &where), 0)
        << after << ": the picture a whole repaint shows, unlike at " << where.x() << "," << where.y() << " "
        << where.width() << "x" << where.height();
  }
  // One key of a case: a character typed, Delete, Backspace, or the time
  // signature of its dialog (three beats to the bar).
  void Press(char key) {
    if (key == '\x7f') {
      Key(Qt::Key_Delete);
    } else if (key == '\b') {
      Key(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    } else if (key == 'S') {
      ui_.AnswerDialog(KDlgTimeSig::kTemplateId, [](KModalDialog& d) {
        d.Controls().SetText(KDlgTimeSig::kIdBeats, "3");
        return IDOK;
      });
      Key(Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    } else {
      const char keys[2] = {key, '\0'};
      Type(keys);
    }
  }
};

struct BarEdit {
  const char* name;
  int line;          // the display line the keys go to
  int column;        // where the caret stands first; kEnd after the last column
  const char* keys;  // '\x7f' is Delete, '\b' Backspace, 'S' a time signature of three beats
  bool renumbers;    // the keys change the bar numbers of the groups below
};

TEST_F(GroupBarNumbers, BarsTypedOrTakenAwayNumberTheGroupsBelowAgainAndRepaintThem) {
  ASSERT_NO_FATAL_FAILURE(OpenGroups());
  ASSERT_EQ(View().GetDisplayEntry(kSecondStaff).extra[CStavlinView::kFirstBar], 3) << Describe(Layout());
  ASSERT_EQ(View().GetDisplayEntry(kThirdStaff).extra[CStavlinView::kFirstBar], 5) << Describe(Layout());

  // One after the other, each on the music the ones before it left, in the
  // first group.
  const BarEdit edits[] = {
      {"a bar typed into the staff", kStaffLine, 1, "|", true},
      {"that bar deleted with Delete", kStaffLine, 1, "\x7f", true},
      {"a bar typed into the tablature", kTabLine, 1, "|", true},
      {"a bar taken away with Backspace", kStaffLine, 2, "\b", true},
      {"a note typed after the last bar, opening a new one", kStaffLine, kEnd, "q", true},
      {"a time signature put in before the first note", kStaffLine, 0, "S", false},
      {"that time signature deleted with Delete", kStaffLine, 0, "\x7f", false},
  };
  for (const BarEdit& edit : edits) {
    SCOPED_TRACE(edit.name);
    ASSERT_NO_FATAL_FAILURE(ToLine(edit.line));
    Key(edit.column == kEnd ? Qt::Key_End : Qt::Key_Home);
    for (int i = 0; i < edit.column; ++i) Key(Qt::Key_Right);
    View().RebuildDisplayLines(0);
    pane_->viewport()->repaint();
    const std::string music = Music();
    const Laid before = Layout();
    for (const char* key = edit.keys; *key != '\0'; ++key) {
      Press(*key);
      ASSERT_NO_FATAL_FAILURE(ExpectAsLaidOutWhole("after the keys"));
    }
    const std::string after = Music();
    const Laid laidAfter = Layout();
    ASSERT_NE(after, music) << "the keys changed the music";
    ASSERT_NE(Describe(laidAfter), Describe(before)) << "the layout of the groups below changed: " << after;
    EXPECT_EQ(laidAfter.bars != before.bars, edit.renumbers) << Describe(laidAfter);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Music(), music) << "Undo took the keys back";
    ASSERT_NO_FATAL_FAILURE(ExpectAsLaidOutWhole("after Undo"));
    EXPECT_EQ(Describe(Layout()), Describe(before)) << "the lines numbered and timed as before the keys";
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Music(), after) << "Redo put them back";
    ASSERT_NO_FATAL_FAILURE(ExpectAsLaidOutWhole("after Redo"));
    EXPECT_EQ(Describe(Layout()), Describe(laidAfter)) << "the lines numbered and timed as after the keys";
  }
}

}  // namespace

}  // namespace group_bar_numbers_window_test
}  // namespace
