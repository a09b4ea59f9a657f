// Actions | Evenly Space Notation | Continuously Throughout the Score in the
// real window, on a song of eight bars on one long line: a staff bracketed
// with its tablature and a line of lyrics, a word under each note. The
// systems hold the bars Wrap Music gives them, each but the last spread to
// its staff length (the last within it), and every word stays under its note.

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "doc/CStavlinDoc.h"
#include "lines/KStaffLine.h"
#include "lines/KStrLine.h"
#include "lines/KTabLine.h"
#include "model/KChord.h"
#include "model/KLineGroup.h"
#include "view/CStavlinView.h"
#include "view/commands/CommandIds.h"
#include "view/qt/KViewWidget.h"

namespace {
namespace wrap_fill_window_test {

namespace {

constexpr const char* kGuitar = "E A D G B E  323742475156";
constexpr int kStaffLength = 400;
constexpr int kBars = 8;
constexpr int kQuarter = 8;
constexpr int kBar = 21;
constexpr int kColumn = 18;

class EvenSpacingInTheWindow : public ShellTest {
 protected:
  // Eight bars of four quarters, all on one line past its staff length.
  std::string WriteSong() {
    const std::string path = (Dir() / "song.svd").string();
    CStavlinDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    auto* staff = new KStaffLine(0, 0, 0);
    auto* tab = new KTabLine(0, kGuitar, 0);
    int pos = 0;
    for (int b = 0; b < kBars; ++b) {
      for (int i = 0; i < 4; ++i, ++pos) {
        staff->GetObjList()->AddTail(new KChord(pos, 14 - i, kQuarter, 0));
        tab->GetObjList()->AddTail(new KChord(pos, 4, KChord::kFirstFret + 2 * i, KChord::kTabRhythm));
      }
      staff->GetObjList()->AddTail(new KChord(pos, 1, kBar, 0));
      tab->GetObjList()->AddTail(new KChord(pos++, 1, kBar, KChord::kTabRhythm));
    }
    for (KListLine* line : {static_cast<KListLine*>(staff), static_cast<KListLine*>(tab)}) {
      line->UpdateTimeSigCache();
      line->SetStaffLength(kStaffLength);
    }
    auto* words = new KStrLine("", 0);
    const std::vector<POSITION> positions = {doc.AddTailLine(staff), doc.AddTailLine(tab), doc.AddTailLine(words)};
    const std::vector<int> types = {0, 2, words->GetType()};
    auto* group = new KLineGroup(doc.GetNewLineGroupId(), positions, types, 0);
    group->SetSlotBracket(1, 1);
    doc.AddLineGroup(group);
    for (POSITION p : positions) doc.GetLineAt(p)->SetGroup(group->GetId(), group);
    group->BindLines(doc);
    group->EqualizeLeadInSteps(doc);
    group->IndentOtherLines();
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    return path;
  }

  template <class T>
  std::vector<T*> Lines() {
    std::vector<T*> out;
    for (POSITION pos = doc_->GetFirstLinePosition(); pos != nullptr;) {
      // Lines of the song's groups (a new score's title lines are text too).
      auto* line = dynamic_cast<T*>(doc_->GetNextLine(pos));
      if (line != nullptr && line->GetGroupId() != KLineObj::kNoGroup) out.push_back(line);
    }
    return out;
  }

  int X(KStrLine& line, int character) {
    return line.GetXOfColumn(View().MeasureDC(), View().m_textFonts, character);
  }

  // Word n of the lyrics: a letter, narrower than a column, so that a blank
  // parts it from the next.
  static std::string Word(int n) { return std::string(1, static_cast<char>('a' + (n - 1) % 26)); }

  // The lyrics: word n starts under the n-th note, at the edge half a column
  // before it, as the wrap lays words out.
  void WriteWords() {
    KStrLine& words = *Lines<KStrLine>().front();
    KListLine& staff = *Lines<KStaffLine>().front();
    std::string text;

    int n = 0;
    for (POSITION node = staff.GetObjList()->GetHeadPosition(); node != nullptr;) {
      const KChord* column = AsChord(staff.GetObjList()->GetNext(node));
      if (column == nullptr || column->IsBarColumn()) continue;
      const int edge = column->GetPos() * kColumn - kColumn / 2;
      while (X(words, static_cast<int>(text.size())) < edge) {
        text += ' ';
        words.SetText(CString(text.c_str()));
      }
      text += Word(++n);
      words.SetText(CString(text.c_str()));
    }
  }

  // Each word of each system with the note it stands under: "c@3" when word
  // c stands under the third note of the song.
  std::vector<std::string> WordsUnderNotes() {
    std::vector<std::string> out;
    const std::vector<KStaffLine*> staffs = Lines<KStaffLine>();
    const std::vector<KStrLine*> texts = Lines<KStrLine>();
    int notesBefore = 0;
    for (size_t s = 0; s < staffs.size() && s < texts.size(); ++s) {
      std::vector<int> noteColumns;
      for (POSITION node = staffs[s]->GetObjList()->GetHeadPosition(); node != nullptr;) {
        const KChord* column = AsChord(staffs[s]->GetObjList()->GetNext(node));
        if (column != nullptr && !column->IsBarColumn()) noteColumns.push_back(column->GetPos());
      }
      const std::string text = texts[s]->GetText().Str();
      for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == ' ' || (k > 0 && text[k - 1] != ' ')) continue;
        const size_t end = text.find(' ', k);
        const std::string word = text.substr(k, end == std::string::npos ? std::string::npos : end - k);
        // The note whose column edge the word starts at or just after.
        const int x = X(*texts[s], static_cast<int>(k));
        int under = -1;
        for (size_t i = 0; i < noteColumns.size(); ++i) {
          if (noteColumns[i] * kColumn - kColumn / 2 <= x) under = static_cast<int>(i);
        }
        out.push_back(word + "@" + (under < 0 ? "none" : std::to_string(notesBefore + under + 1)));
      }
      notesBefore += static_cast<int>(noteColumns.size());
    }
    return out;
  }

  std::vector<int> BarsPerSystem() {
    std::vector<int> bars;
    for (KStaffLine* staff : Lines<KStaffLine>()) {
      int count = 0;
      for (POSITION node = staff->GetObjList()->GetHeadPosition(); node != nullptr;) {
        const KChord* column = AsChord(staff->GetObjList()->GetNext(node));
        count += column != nullptr && column->IsBarColumn() ? 1 : 0;
      }
      bars.push_back(count);
    }
    return bars;
  }

  CStavlinView& View() { return pane_->View(); }

  KViewWidget* pane_ = nullptr;
  CStavlinDoc* doc_ = nullptr;
};

TEST_F(EvenSpacingInTheWindow, ContinuousSpacingFillsTheSystemsAsWrapDoesAndTheWordsFollowTheirNotes) {
  ASSERT_TRUE(Start());
  CChildFrame* child = OpenFocused(WriteSong(), pane_);
  ASSERT_NE(pane_, nullptr);
  doc_ = &child->Document();
  WriteWords();
  std::vector<std::string> expectedWords;
  for (int n = 1; n <= 4 * kBars; ++n) expectedWords.push_back(Word(n) + "@" + std::to_string(n));
  ASSERT_EQ(WordsUnderNotes(), expectedWords);

  // What Edit | Select Everything, Wrap Music makes of the song (then taken
  // back).
  QTest::sendKeyEvent(QTest::Click, pane_, Qt::Key_E, QString(), Qt::ControlModifier | Qt::ShiftModifier);
  QTest::sendKeyEvent(QTest::Click, pane_, Qt::Key_W, QString(), Qt::ShiftModifier | Qt::AltModifier);
  QApplication::processEvents();
  const std::vector<int> wrapped = BarsPerSystem();
  ASSERT_GT(wrapped.size(), 1u);
  EXPECT_EQ(WordsUnderNotes(), expectedWords) << "the wrap keeps each word under its note";
  QTest::sendKeyEvent(QTest::Click, pane_, Qt::Key_Z, QString(), Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(BarsPerSystem(), std::vector<int>{kBars});

  Trigger(cmd::kActionsEvenSpaceContinuous);
  EXPECT_EQ(BarsPerSystem(), wrapped) << "each system holds the bars the wrap gives it";
  const std::vector<KStaffLine*> staffs = Lines<KStaffLine>();
  for (size_t s = 0; s < staffs.size(); ++s) {
    const int used = staffs[s]->GetLength() * kColumn + staffs[s]->GetLeadInWidth(0) + staffs[s]->GetIndent();
    EXPECT_LE(used, kStaffLength) << "system " << s + 1;
    if (s + 1 < staffs.size()) {
      EXPECT_GT(used, kStaffLength - kColumn) << "system " << s + 1 << " is spread to its staff length";
    }
  }
  EXPECT_EQ(WordsUnderNotes(), expectedWords) << "every word stays under its note";
}

}  // namespace

}  // namespace wrap_fill_window_test
}  // namespace
