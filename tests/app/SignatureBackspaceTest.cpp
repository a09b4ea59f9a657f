// Backspace on a staff bracketed with its tablature line, with the time
// signature that opens both lines just before the caret: a plain Backspace
// clears a note on the caret's row or string and beeps at the signature, which
// stays in both lines; Shift+Backspace, which asks for the whole column,
// removes the signature from both. The lines are checked after every key.

#include <QApplication>
#include <QTest>
#include <string>

#include "GroupedSongWindow.h"
#include "dialogs/KDlgTimeSig.h"
#include "model/KChord.h"

namespace {
namespace signature_backspace_test {

namespace {

class SignatureBackspaceWindow : public GroupedSongWindow {
 protected:
  // The signature from its dialog (4/4 as offered) at the start of the staff,
  // which puts it in the tablature line too.
  void OpenWithSignature() {
    ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
    ui_.AnswerDialog(KDlgTimeSig::kTemplateId, [](KModalDialog&) { return IDOK; });
    Key(Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(OpensWithSignature(*staff_)) << ColumnsText(*staff_);
    ASSERT_TRUE(OpensWithSignature(*tab_)) << ColumnsText(*tab_);
  }
  static bool OpensWithSignature(const KListLine& line) {
    const auto* first = dynamic_cast<const KChord*>(line.GetObjAt(0, 0));
    return first != nullptr && first->IsSignatureColumn();
  }
  void Backspace(Qt::KeyboardModifiers held = Qt::NoModifier) {
    if (held & Qt::ShiftModifier) keys_.Press(VK_SHIFT);
    Key(Qt::Key_Backspace, held, QString(QChar(8)));
    if (held & Qt::ShiftModifier) keys_.Release(VK_SHIFT);
  }
};

TEST_F(SignatureBackspaceWindow, BackspaceOnEachLineBeepsAtTheSignatureAndShiftBackspaceRemovesIt) {
  struct Case {
    const char* where;
    int line;
  };
  for (const Case c : {Case{"an empty string of the tablature", kTabLine}, Case{"the staff", kStaffLine}}) {
    SCOPED_TRACE(c.where);
    ASSERT_NO_FATAL_FAILURE(OpenWithSignature());
    ASSERT_NO_FATAL_FAILURE(ToLine(c.line));
    Key(Qt::Key_End);
    ASSERT_EQ(View().GetCaretColumn(), 1) << "End puts the caret after the signature";
    const size_t beeps = ui_.Beeps().size();
    Backspace();
    EXPECT_EQ(ui_.Beeps().size(), beeps + 1) << "the key is refused with a beep";
    EXPECT_TRUE(OpensWithSignature(*staff_)) << ColumnsText(*staff_);
    EXPECT_TRUE(OpensWithSignature(*tab_)) << ColumnsText(*tab_);
    EXPECT_EQ(View().GetCaretColumn(), 1);

    Backspace(Qt::ShiftModifier);
    EXPECT_FALSE(OpensWithSignature(*staff_)) << ColumnsText(*staff_);
    EXPECT_FALSE(OpensWithSignature(*tab_)) << ColumnsText(*tab_);
  }
}

TEST_F(SignatureBackspaceWindow, BackspaceAfterTheFirstNoteClearsTheNoteAndKeepsTheSignature) {
  ASSERT_NO_FATAL_FAILURE(OpenWithSignature());
  ASSERT_NO_FATAL_FAILURE(ToLine(kTabLine));
  Key(Qt::Key_End);
  Type("3");
  ASSERT_EQ(tab_->GetLength(), 2) << ColumnsText(*tab_);
  Key(Qt::Key_End);
  Backspace();
  EXPECT_EQ(tab_->GetLength(), 1) << "the fret goes: " << ColumnsText(*tab_);
  EXPECT_TRUE(OpensWithSignature(*staff_)) << ColumnsText(*staff_);
  EXPECT_TRUE(OpensWithSignature(*tab_)) << ColumnsText(*tab_);
}

}  // namespace

}  // namespace signature_backspace_test
}  // namespace
