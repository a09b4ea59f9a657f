// Text tablature both ways in the real window. A tab from the web pasted into
// a new score and turned into tablature with Actions/Translate/To TAB keeps
// its text rows (the preference that removes them is off), now in a
// fixed-width font whose columns stand one above the other, and Remove
// Text-Tab Rows takes them all out in one step that Undo brings back. A
// tablature line translated To Text becomes one text line per row, as a
// guitarist reads them, and To TAB reads those rows back to the same notes.

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "lines/KStrLine.h"
#include "lines/KTabLine.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "translate/ParseTextTabBlock.h"
#include "view/CStavlinView.h"
#include "view/ViewHost.h"
#include "view/commands/CommandIds.h"

namespace {
namespace text_tab_both_ways_window_test {

namespace {

constexpr UINT kToText = cmd::kTranslateFirst;
constexpr UINT kToTab = cmd::kTranslateFirst + 8;

// Two systems of a tab as web pages write them, a blank line between.
const QString kTwoSystems = QStringLiteral(
    "e|--0--3h5--|--12--|\n"
    "B|--1-------|------|\n"
    "G|--0-------|--0---|\n"
    "D|--2-------|------|\n"
    "A|--3-------|------|\n"
    "E|----------|------|\n"
    "\n"
    "e|--------|--------|\n"
    "B|--3--1--|--------|\n"
    "G|--------|--2--0--|\n"
    "D|--------|--------|\n"
    "A|--------|--------|\n"
    "E|--------|--------|");

class TextTabBothWays : public ShellTest {
 protected:
  CStavlinView& View() { return pane_->View(); }

  // What each display line is: "text:<its text>" or "tab".
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (int d = 0; d < View().GetDisplayLineCount(); ++d) {
      KLineObj* line = View().GetDisplayLineObj(d);
      if (const auto* text = dynamic_cast<const KStrLine*>(line)) {
        out.push_back("text:" + std::string(text->GetText().View()));
      } else {
        out.push_back(dynamic_cast<const KTabLine*>(line) != nullptr ? "tab" : "other");
      }
    }
    return out;
  }
  std::vector<int> TextTabRows() {
    std::vector<int> rows;
    for (int d = 0; d < View().GetDisplayLineCount(); ++d) {
      const auto* text = dynamic_cast<const KStrLine*>(View().GetDisplayLineObj(d));
      if (text != nullptr && IsTextTabRow(text->GetText().View())) rows.push_back(d);
    }
    return rows;
  }
  std::vector<const KTabLine*> TabLines() {
    std::vector<const KTabLine*> tabs;
    for (int d = 0; d < View().GetDisplayLineCount(); ++d)
      if (const auto* tab = dynamic_cast<const KTabLine*>(View().GetDisplayLineObj(d))) tabs.push_back(tab);
    return tabs;
  }
  // The pixel x of every character position of the text line, as drawn.
  std::vector<int> CharacterXs(int displayLine) {
    auto* text = dynamic_cast<KStrLine*>(View().GetDisplayLineObj(displayLine));
    CDC* dc = View().m_host != nullptr ? View().m_host->GetMeasureDC() : nullptr;
    std::vector<int> xs;
    if (text == nullptr || dc == nullptr) return xs;
    for (int i = 0; i < text->GetLength(); ++i)
      xs.push_back(text->GetXOfColumn(dc, KTextFontTable(View().m_textFonts), i));
    return xs;
  }
  // Every row of a block stands character over character with its first row.
  void ExpectColumnsLinedUp(const std::vector<int>& rows) {
    ASSERT_FALSE(rows.empty());
    const std::vector<int> first = CharacterXs(rows.front());
    ASSERT_GT(first.size(), 2u);
    for (const int row : rows) {
      const std::vector<int> xs = CharacterXs(row);
      const size_t n = std::min(xs.size(), first.size());
      EXPECT_TRUE(std::equal(xs.begin(), xs.begin() + static_cast<long>(n), first.begin()))
          << "row " << row << " does not line up with row " << rows.front();
    }
  }
  // The notes of a tablature line column by column, positions and lengths
  // left out: "string:fret ..." for a chord, "|<code>" for a bar.
  static std::vector<std::string> Notes(const KTabLine& tab) {
    std::vector<std::string> out;
    for (POSITION node = tab.GetObjList()->GetHeadPosition(); node != nullptr;) {
      const auto* column = dynamic_cast<const KChord*>(tab.GetObjList()->GetNext(node));
      if (column == nullptr) continue;
      if (column->IsBarColumn()) {
        out.push_back("|" + std::to_string(column->GetNote(0).code));
        continue;
      }
      std::vector<std::string> notes;
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        const NotePair note = column->GetNote(i);
        if (note.code >= KChord::kFirstFret && note.code <= KChord::kLastFret)
          notes.push_back(std::to_string(note.position) + ":" + std::to_string(note.code - KChord::kFirstFret));
      }
      std::sort(notes.begin(), notes.end());
      std::string chord;
      for (const std::string& n : notes) chord += (chord.empty() ? "" : " ") + n;
      if (!chord.empty()) out.push_back(chord);
    }
    return out;
  }
  // The string rows of the arcs (hammer-ons and pull-offs) in order.
  static std::vector<int> Arcs(const KTabLine& tab) {
    std::vector<int> rows;
    CObList* attachments = const_cast<KTabLine&>(tab).GetAttachments();
    for (POSITION at = attachments->GetHeadPosition(); at != nullptr;) {
      const auto* arc = dynamic_cast<const KExtendedObj*>(attachments->GetNext(at));
      if (arc != nullptr && arc->GetKind() == 0) rows.push_back(arc->GetRow());
    }
    return rows;
  }
  static std::string Show(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += "[" + item + "] ";
    return out;
  }
  void ToLine(int line) {
    while (View().GetCurrentLine() < line) QTest::keyClick(pane_, Qt::Key_Down);
    while (View().GetCurrentLine() > line) QTest::keyClick(pane_, Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(View().GetCurrentLine(), line);
  }

  KViewWidget* pane_ = nullptr;
};

TEST_F(TextTabBothWays, RowsKeptAfterToTabLineUpAndGoInOneStepThatUndoBringsBack) {
  ASSERT_TRUE(Start());
  pane_ = PasteIntoNewScore(kTwoSystems);
  ASSERT_NE(pane_, nullptr);
  const std::vector<std::string> pasted = Lines();
  ASSERT_EQ(TextTabRows().size(), 12u) << Show(pasted);

  Trigger(cmd::kEditSelectEverything);
  Trigger(kToTab);
  const std::vector<int> rows = TextTabRows();
  ASSERT_EQ(rows.size(), 12u) << "the rows stay: " << Show(Lines());
  ASSERT_EQ(TabLines().size(), 2u) << Show(Lines());
  for (size_t block = 0; block < 2; ++block) {
    SCOPED_TRACE("system " + std::to_string(block + 1));
    ExpectColumnsLinedUp(std::vector<int>(rows.begin() + static_cast<long>(6 * block),
                                          rows.begin() + static_cast<long>(6 * block + 6)));
  }
  const std::vector<std::string> firstSystem = Notes(*TabLines()[0]);
  const std::vector<std::string> secondSystem = Notes(*TabLines()[1]);
  EXPECT_EQ(firstSystem, (std::vector<std::string>{"2:0 3:1 4:0 5:2 6:3", "2:3", "2:5", "|21", "2:12 4:0"}))
      << Show(firstSystem);

  const std::vector<std::string> translated = Lines();
  Trigger(cmd::kTranslateRemoveTextTab);
  EXPECT_TRUE(TextTabRows().empty()) << Show(Lines());
  ASSERT_EQ(TabLines().size(), 2u) << Show(Lines());
  EXPECT_EQ(Notes(*TabLines()[0]), firstSystem);
  EXPECT_EQ(Notes(*TabLines()[1]), secondSystem);
  EXPECT_EQ(View().GetDisplayLineCount(), static_cast<int>(translated.size()) - 12) << Show(Lines());

  Trigger(cmd::kEditUndo);
  EXPECT_EQ(Lines(), translated);
}

TEST_F(TextTabBothWays, ToTextWritesOneRowPerStringThatToTabReadsBackToTheSameNotes) {
  ASSERT_TRUE(Start());
  pane_ = PasteIntoNewScore(kTwoSystems);
  ASSERT_NE(pane_, nullptr);
  ASSERT_NO_FATAL_FAILURE(ToLine(TextTabRows().front()));
  Trigger(kToTab);
  ASSERT_EQ(TabLines().size(), 1u) << Show(Lines());
  Trigger(cmd::kTranslateRemoveTextTab);
  ASSERT_TRUE(TextTabRows().empty()) << Show(Lines());
  const KTabLine* source = TabLines().front();
  const std::vector<std::string> notes = Notes(*source);
  ASSERT_EQ(notes.size(), 5u) << Show(notes);

  int tabLine = 0;
  while (View().GetDisplayLineObj(tabLine) != source) ++tabLine;
  ASSERT_NO_FATAL_FAILURE(ToLine(tabLine));
  Trigger(kToText);
  const std::vector<int> rows = TextTabRows();
  ASSERT_EQ(rows.size(), 6u) << "one text line per string: " << Show(Lines());
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 1] + 1) << Show(Lines());
  for (const std::string& line : Lines()) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  const auto* top = dynamic_cast<const KStrLine*>(View().GetDisplayLineObj(rows.front()));
  ASSERT_NE(top, nullptr);
  const std::string firstString(top->GetText().View());
  const size_t fret = firstString.find_first_of("0123456789");
  EXPECT_EQ(firstString.substr(0, 4), "|---") << firstString;
  EXPECT_EQ(fret != std::string::npos ? firstString.substr(fret) : "", "0-3h5-|-12-|")
      << "the first string as written: " << firstString;
  ExpectColumnsLinedUp(rows);

  ASSERT_NO_FATAL_FAILURE(ToLine(rows.front()));
  Trigger(kToTab);
  ASSERT_EQ(TabLines().size(), 2u) << Show(Lines());
  const KTabLine* readBack = TabLines().back() == source ? TabLines().front() : TabLines().back();
  EXPECT_EQ(Notes(*readBack), notes) << Show(Notes(*readBack)) << "\nwritten: " << Show(Lines());
  EXPECT_EQ(Arcs(*readBack), Arcs(*source)) << "the hammer-on comes back";
}

}  // namespace

}  // namespace text_tab_both_ways_window_test
}  // namespace
