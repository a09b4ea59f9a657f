// A tempo written in the real window: the "quarter note =" mark of the Other
// Symbols toolbox is a column of its own above the staff, and its number is
// a text beside it, started by typing a digit right after the mark or by
// Insert | Extended Object | Text String. The status bar says so when the
// mark goes in; the number is shown on the staff, and the exported MIDI file
// plays at that tempo.

#include <QApplication>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <string>

#include "ScoreWindow.h"
#include "app/KToolBoxWindow.h"
#include "dialogs/KDlgExtText.h"
#include "dialogs/toolbox/ToolBoxCells.h"
#include "doc/CStavlinDoc.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KListLine.h"
#include "platform/Registry.h"
#include "support/MidiCsvTable.h"
#include "support/MusicNames.h"
#include "view/CStavlinView.h"
#include "view/qt/KViewWidget.h"

namespace {
namespace tempo_mark_entry_test {

namespace {

namespace fs = std::filesystem;

constexpr int kOtherSymbols = 14;     // the toolbox kind
constexpr int kQuarterMarkCell = 14;  // row 2, second cell: "quarter note ="

struct TempoCase {
  const char* name;
  bool byDigit;  // the number is started by typing its first digit, else by Ctrl+Shift+T
};
void PrintTo(const TempoCase& c, std::ostream* out) { *out << c.name; }

class TempoMarkInTheWindow : public ScoreWindowTest, public ::testing::WithParamInterface<TempoCase> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A toolbox click enters at the caret.
    UseArrowCursor();
    ASSERT_NO_FATAL_FAILURE(OpenScore("tempo.svd", ScoreLines::kStaff));
    ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  }

  KListLine& Staff() const { return *View().GetDisplayLineObj(kStaffLine)->AsListLine(); }

  // The staff's columns as "column:code@row ..." (signatures left out).
  std::string Columns() const {
    std::string out;
    const CObList* objects = Staff().GetObjList();
    for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
      const auto* column = dynamic_cast<const KChord*>(objects->GetNext(node));
      if (column == nullptr || column->IsSignatureColumn()) continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(column->GetPos()) + ':';
      for (int i = 0; i < column->GetNoteCount(); ++i) {
        const NotePair note = column->GetNote(i);
        if (i > 0) out += ',';
        out += musicnames::SymbolWord(note.code) + '@' + std::to_string(note.position);
      }
    }
    return out;
  }
  // The staff's texts as "column/row 'words'".
  std::string Texts() const {
    std::string out;
    CObList* attachments = Staff().GetAttachments();
    for (POSITION node = attachments ? attachments->GetHeadPosition() : nullptr; node != nullptr;) {
      const auto* text = static_cast<const KExtendedObj*>(attachments->GetNext(node));
      if (text->GetKind() != KExtendedObj::kTextBox) continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(text->GetPos()) + '/' + std::to_string(text->GetRow()) + " '" +
             std::string(text->GetText().View()) + "'";
    }
    return out;
  }
};

TEST_P(TempoMarkInTheWindow, TheNumberBesideTheMarkIsShownAndSetsTheTempoHeard) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  const TempoCase& c = GetParam();
  // Other Symbols, "quarter note =".
  Frame().ActionFor(toolbox::CommandOfKind(kOtherSymbols))->trigger();
  QApplication::processEvents();
  KToolBoxWindow* box = Frame().ToolBox(kOtherSymbols);
  ASSERT_NE(box, nullptr);
  const RECT cell = toolbox::CellRect(kOtherSymbols, kQuarterMarkCell);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                    QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 - 2));
  QApplication::processEvents();
  EXPECT_EQ(Columns(), "0:alt-metronome-mark-quarter-note@10") << "the mark stands alone above the staff";
  EXPECT_EQ(View().GetCaretColumn(), 1) << "the caret moves past the mark";
  EXPECT_NE(Frame().statusBar()->currentMessage().toStdString().find("beats a minute"), std::string::npos)
      << "the status bar says what to type: " << Frame().statusBar()->currentMessage().toStdString();

  std::string offered = "(not asked)";
  ui_.AnswerDialog(KDlgExtText::kTemplateId, [&offered](KModalDialog& dialog) {
    auto& text = dynamic_cast<KDlgExtText&>(dialog);
    offered = std::string(text.text.View());
    text.text = "90";
    return IDOK;
  });
  if (c.byDigit) {
    QTest::keyClicks(pane_, "9");
    QApplication::processEvents();
    EXPECT_EQ(offered, "9") << "the digit typed opens the text with it";
  } else {
    Key(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(offered, "");
  }
  EXPECT_EQ(Columns(), "0:alt-metronome-mark-quarter-note@10") << "no fret or note joins the mark";
  EXPECT_EQ(Texts(), "1/10 '90'") << "the number stands beside the mark";

  QTest::keyClicks(pane_, "eqqqq");
  QApplication::processEvents();
  EXPECT_EQ(Columns(),
            "0:alt-metronome-mark-quarter-note@10 1:quarter@22 2:quarter@22 3:quarter@22 4:quarter@22 "
            "5:bar-line@22");
  EXPECT_TRUE(ui_.Messages().empty());

  const fs::path midi = Dir() / "tempo.mid";
  AnswerSaveWith(midi);
  Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  const std::string table = midicsv::Settings(midicsv::Run(midi));
  EXPECT_NE(table.find("0 tempo 66666"), std::string::npos) << "90 quarters a minute:\n" << table;
  EXPECT_EQ(table.find("tempo 500000"), std::string::npos) << "not the default 120:\n" << table;
}

INSTANTIATE_TEST_SUITE_P(Routes, TempoMarkInTheWindow,
                         ::testing::Values(TempoCase{"a digit typed after the mark", true},
                                           TempoCase{"Insert Text String after the mark", false}),
                         [](const auto& info) { return info.param.byDigit ? "ByDigit" : "ByTextString"; });

}  // namespace

}  // namespace tempo_mark_entry_test
}  // namespace
