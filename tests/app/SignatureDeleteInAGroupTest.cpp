// Delete of the time signature at the head of a staff bracketed with its
// tablature line, mutual translation on, in the real window: pressed on
// either line, the signature goes from both lines, the two keep the same
// columns (bar lines, notes and their frets side by side), and Undo and Redo
// take both lines back and forth together.

#include <QTest>
#include <set>
#include <string>

#include "GroupedSongWindow.h"
#include "support/CaseName.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KChord.h"
#include "view/CStavlinView.h"
#include "view/qt/KViewWidget.h"

namespace {
namespace signature_delete_in_a_group_test {

namespace {

// The columns of a line that hold something, and those that hold a time
// signature.
std::set<int> Columns(const KListLine& line, bool signaturesOnly) {
  std::set<int> columns;
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(objects->GetNext(node));
    if (column == nullptr || column->GetNoteCount() == 0) continue;
    if (!signaturesOnly || column->IsSignatureColumn()) columns.insert(column->GetPos());
  }
  return columns;
}

struct DeleteCase {
  const char* name;
  int line;  // the display line the Delete is pressed on
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class SignatureDeleteInAGroup : public GroupedSongWindow, public ::testing::WithParamInterface<DeleteCase> {
 protected:
  // Undo and Redo put new line objects in the score: the lines are looked
  // up again each time.
  std::string Both() {
    staff_ = dynamic_cast<KStaffLine*>(View().GetDisplayLineObj(kStaffLine));
    tab_ = dynamic_cast<KTabLine*>(View().GetDisplayLineObj(kTabLine));
    if (staff_ == nullptr || tab_ == nullptr) return "the staff and its tablature line are gone";
    return "staff: " + ColumnsText(*staff_).text + "\ntab:   " + ColumnsText(*tab_).text; }
};

TEST_P(SignatureDeleteInAGroup, TakesTheSignatureFromBothLinesAndKeepsThemAligned) {
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  ASSERT_NE(View().m_mutualTranslation, 0);
  // 3/4, Auto Bar Insertion on, three bars of music.
  ASSERT_NO_FATAL_FAILURE(ThreeFourWithAutoBars());
  Type("e.qGt!");
  Type("AqBqCq");
  Type("AqBqCq");
  const std::string written = Both();
  ASSERT_EQ(Columns(*staff_, true), std::set<int>{0}) << written;
  ASSERT_EQ(Columns(*tab_, true), std::set<int>{0}) << "the signature went into the tablature too\n" << written;
  ASSERT_EQ(Columns(*staff_, false), Columns(*tab_, false)) << written;
  const size_t beeps = ui_.Beeps().size();

  ASSERT_NO_FATAL_FAILURE(ToLine(GetParam().line));
  Key(Qt::Key_Home);
  ASSERT_EQ(View().GetCaretColumn(), 0);
  Key(Qt::Key_Delete);
  const std::string deleted = Both();
  EXPECT_EQ(ui_.Beeps().size(), beeps) << "no beep";
  EXPECT_TRUE(Columns(*staff_, true).empty()) << deleted;
  EXPECT_TRUE(Columns(*tab_, true).empty()) << "the signature goes from both lines\n" << deleted;
  EXPECT_EQ(Columns(*staff_, false), Columns(*tab_, false)) << "the lines stay aligned\n" << deleted;

  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Both(), written) << "Undo puts both signatures back";
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Both(), deleted) << "Redo takes both away again";
}

INSTANTIATE_TEST_SUITE_P(Cases, SignatureDeleteInAGroup,
                         ::testing::Values(DeleteCase{"pressed on the staff", ScoreWindowTest::kStaffLine},
                                           DeleteCase{"pressed on the tablature", ScoreWindowTest::kTabLine}),
                         [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace signature_delete_in_a_group_test
}  // namespace
