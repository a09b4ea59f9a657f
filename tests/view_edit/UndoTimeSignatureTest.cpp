// Undo and Redo of a time signature put in at the start of a staff: every
// note line starts again in the time it started in before (after Undo) or
// after (after Redo) the signature, with the same first bar number, whether
// the staff is bracketed in a group or stands alone, and whether the
// signature came from its dialog or its key.

#include <string>
#include <vector>

#include "UndoFixture.h"
#include "dialogs/KDlgTimeSig.h"

namespace {
namespace undo_time_signature_test {

using namespace ::undotest;

namespace {

using viewtest::MakeStaff;
using viewtest::MakeTab;

constexpr int kGroupId = 1;
// The time-signature command's character, and the codes of three beats of
// a quarter each (99 + the number).
constexpr int kTimeSignatureChar = 225;
constexpr int kThreeBeats = 99 + 3;
constexpr int kQuarterBeat = 99 + 4;

// A staff of two bars of two quarters each.
KStaffLine* TwoBars() { return MakeStaff({{0, 12}, {1, 14}, {3, 12}, {4, 14}}, {2, 5}); }

// A title, the edited staff (bracketed with its tablature line when
// `grouped`), then two more staves with a text line between them.
void BuildScore(UndoFixture& f, bool grouped) {
  f.AddText("Title");
  const POSITION staff = f.Add(TwoBars());
  if (grouped) {
    const POSITION tab = f.Add(MakeTab({0, 1, 3, 4}));
    f.Group(kGroupId, {staff, tab}, true);
  }
  f.Add(TwoBars());
  f.AddText("words");
  f.Add(TwoBars());
  f.view->m_barNumbersShown = 1;
  f.Start(1, 0);
}

// What each display line starts with: its first bar number and, on a note
// line, the time it starts in.
std::string Starts(const UndoFixture& f) {
  std::string text;
  for (int d = 0; d < f.view->GetDisplayLineCount(); ++d) {
    const auto* list = dynamic_cast<const KListLine*>(f.view->GetDisplayLineObj(d));
    text += "[line " + std::to_string(d) + ": bar " +
            std::to_string(f.Entry(d).extra[CStavlinView::kFirstBar]);
    if (list != nullptr)
      text += " in " + std::to_string(list->GetStartBeats()) + "/" + std::to_string(list->GetStartBeatTicks());
    text += "] ";
  }
  return text;
}

enum class Way { kDialog, kKey };

struct TimeSignatureCase {
  const char* name;
  bool grouped;
  Way way;
};

void PrintTo(const TimeSignatureCase& c, std::ostream* os) { *os << c.name; }

class UndoTimeSignature : public UndoFixture, public ::testing::WithParamInterface<TimeSignatureCase> {
 protected:
  void PutInThreeFour(Way way) {
    if (way == Way::kDialog) {
      ui.AnswerDialog(KDlgTimeSig::kTemplateId, [](KModalDialog& d) {
        d.Controls().SetText(KDlgTimeSig::kIdBeats, "3");
        return IDOK;
      });
      ASSERT_TRUE(Command(cmd::kInsertTimeSignature));
    } else {
      view->m_timeSigNumerator = kThreeBeats;
      view->m_timeSigDenominator = kQuarterBeat;
      view->OnChar(kTimeSignatureChar, 1, 0);
    }
  }
};

TEST_P(UndoTimeSignature, UndoAndRedoStartEveryLineInTheTimeAndBarItStartedInBefore) {
  const TimeSignatureCase& c = GetParam();
  BuildScore(*this, c.grouped);
  const std::string before = Starts(*this);
  ASSERT_NO_FATAL_FAILURE(PutInThreeFour(c.way));
  const std::string after = Starts(*this);
  ASSERT_NE(after, before) << "the lines start in the new time";

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(Command(cmd::kEditUndo));
    EXPECT_EQ(Starts(*this), before) << "after Undo";
    view->RebuildDisplayLines(0);
    EXPECT_EQ(Starts(*this), before) << "after Undo and a layout of the whole score";
    ASSERT_TRUE(Command(cmd::kEditRedo));
    EXPECT_EQ(Starts(*this), after) << "after Redo";
    view->RebuildDisplayLines(0);
    EXPECT_EQ(Starts(*this), after) << "after Redo and a layout of the whole score";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoTimeSignature,
    ::testing::Values(TimeSignatureCase{"a grouped staff from the dialog", true, Way::kDialog},
                      TimeSignatureCase{"a grouped staff by its key", true, Way::kKey},
                      TimeSignatureCase{"a staff in no group from the dialog", false, Way::kDialog},
                      TimeSignatureCase{"a staff in no group by its key", false, Way::kKey}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace undo_time_signature_test
}  // namespace
