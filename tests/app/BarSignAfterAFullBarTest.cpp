// A repeat, double or final bar typed right after the note that filled a
// measure, in the real window with Auto Bar Insertion on: the sign stands in
// place of the plain bar line that came with the note, on the staff and on
// its bracketed tablature line, so that a part closed with ":|" has no empty
// measure before the repeat. One Undo gives the plain bar line back.

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "ScoreWindow.h"
#include "model/KChord.h"
#include "model/KListLine.h"
#include "support/MusicNames.h"
#include "view/CStavlinView.h"
#include "view/commands/CommandIds.h"
#include "view/qt/KViewWidget.h"

namespace {
namespace bar_sign_after_a_full_bar_test {

namespace {

// The line's columns as words: the name of a bar sign (the bar lines, the
// repeats and the sign that repeats the previous bar), "note" for a column of
// notes or frets.
std::string Columns(KListLine& line) {
  std::string out;
  for (int column = 0; column < line.GetLength(); ++column) {
    const KChord* cell = AsChord(line.GetObjAt(column, 0));
    if (cell == nullptr || cell->GetPos() != column || cell->IsSignatureColumn()) continue;
    if (!out.empty()) out += ", ";
    const int code = cell->GetNoteCount() > 0 ? cell->GetNote(0).code : -1;
    out += code >= 21 && code <= 26 ? musicnames::SymbolName(code) : "note";
  }
  return out;
}

struct SignCase {
  const char* name;
  const char* keys;
  const char* columns;  // on the staff and on the tablature alike
};
void PrintTo(const SignCase& c, std::ostream* out) { *out << c.name; }

class BarSignAfterAFullBar : public ScoreWindowTest, public ::testing::WithParamInterface<SignCase> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseArrowCursor();
    ASSERT_NO_FATAL_FAILURE(OpenScore("signs.svd", ScoreLines::kStaffAndTab));
    ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
    if (View().m_autoBars == 0) Trigger(cmd::kOptionsAutoBars);
    ASSERT_NE(View().m_autoBars, 0);
  }
};

TEST_P(BarSignAfterAFullBar, TakesThePlaceOfTheBarLineTheNoteBrought) {
  const SignCase& c = GetParam();
  Type(c.keys);
  EXPECT_EQ(Columns(*staff_), c.columns);
  EXPECT_EQ(Columns(*tab_), c.columns);
  EXPECT_TRUE(ui_.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Signs, BarSignAfterAFullBar,
    ::testing::Values(
        SignCase{"EndRepeat", "qqqq]", "note, note, note, note, End repeat"},
        SignCase{"StartRepeatThenTheNextMeasure", "qqqq[qqqq",
                 "note, note, note, note, Start repeat, note, note, note, note, bar line"},
        SignCase{"FinalBar", "hhI", "note, note, Final bar line"},
        SignCase{"DoubleBar", "w\"", "note, Double bar line"},
        // The sign that repeats the previous bar is a measure of its own.
        SignCase{"RepeatThePreviousBarStaysAMeasure", "w%", "note, bar line, Repeat the previous bar"},
        // After a bar line typed by hand the same: two bar signs in a row
        // would make an empty measure.
        SignCase{"AfterAPlainBarTypedByHand", "qq|]", "note, note, End repeat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarSignAfterAFullBar, OneUndoGivesThePlainBarLineBack) {
  Type("qqqq]");
  ASSERT_EQ(Columns(*staff_), "note, note, note, note, End repeat");
  QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  // Undo puts back copies of the lines: read them from the view again.
  auto* staff = dynamic_cast<KListLine*>(View().GetDisplayLineObj(kStaffLine));
  auto* tab = dynamic_cast<KListLine*>(View().GetDisplayLineObj(kTabLine));
  ASSERT_NE(staff, nullptr);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(Columns(*staff), "note, note, note, note, bar line");
  EXPECT_EQ(Columns(*tab), "note, note, note, note, bar line");
}

}  // namespace

}  // namespace bar_sign_after_a_full_bar_test
}  // namespace
