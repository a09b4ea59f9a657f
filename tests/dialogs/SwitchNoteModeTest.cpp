// The question a note-value change asks when the selection holds notes of
// both voices: each button answers the way of applying the new value it
// names, Cancel answers none, and the buttons carry the program's texts.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dialogs/KDlgSwitchNote.h"
#include "model/KListLine.h"
#include "platform/FakeUiPort.h"

namespace {
namespace switch_note_mode_test {

namespace {

struct AnswerCase {
  const char* name;
  int button;  // the button that closes the dialog
  int mode;    // what AskMode answers
};
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class SwitchNoteAnswer : public ::testing::TestWithParam<AnswerCase> {
 protected:
  FakeUiPort ui;
  ScopedUiPort installed{ui};
};

TEST_P(SwitchNoteAnswer, TheButtonChosenIsTheWayTheValueIsApplied) {
  const AnswerCase& c = GetParam();
  ui.AnswerDialog(KDlgSwitchNote::kTemplateId, c.button);
  EXPECT_EQ(KDlgSwitchNote::AskMode(), c.mode);
  ASSERT_EQ(ui.Dialogs().size(), 1u);
  EXPECT_EQ(ui.Dialogs()[0].templateId, KDlgSwitchNote::kTemplateId);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SwitchNoteAnswer,
    ::testing::Values(AnswerCase{"ChangeBoth", KDlgSwitchNote::kChangeBoth, KListLine::kVoiceModeBoth},
                      AnswerCase{"SameOrientation", KDlgSwitchNote::kSameOrientation, KListLine::kVoiceModeSame},
                      AnswerCase{"KeepOrientation", KDlgSwitchNote::kKeepOrientation, KListLine::kVoiceModeKeep},
                      AnswerCase{"Cancel", IDCANCEL, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwitchNoteButtons, CarryTheirTexts) {
  EXPECT_STREQ(
      KDlgSwitchNote::ButtonText(KDlgSwitchNote::kChangeBoth),
      "Change &BOTH up and down notes to the new note type (all notes will then have the same up/down "
      "orientation)");
  EXPECT_STREQ(KDlgSwitchNote::ButtonText(KDlgSwitchNote::kSameOrientation),
               "Only change notes which have the &SAME up/down orientation as the new note type");
  EXPECT_STREQ(
      KDlgSwitchNote::ButtonText(KDlgSwitchNote::kKeepOrientation),
      "Change both up and down notes to the new note      value, but retain their &ORIGINAL orientation");
  EXPECT_STREQ(KDlgSwitchNote::ButtonText(IDOK), "");
}

}  // namespace

}  // namespace switch_note_mode_test
}  // namespace
