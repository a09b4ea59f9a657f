#pragma once
// A fixture for tests that write a song in the real window: a score of a
// staff bracketed with a six-string guitar tablature line, opened with the
// arrow cursor and the keyboard focus on its view (ScoreWindow.h).

#include <string>

#include "ScoreWindow.h"
#include "dialogs/KDlgTimeSig.h"
#include "model/KListLine.h"
#include "support/MusicNames.h"

// The columns of a line as text, for failure messages and for comparing two
// lines: "pos:code@row,code@row pos:..." (tablature rows are string units).
inline musicnames::LineDump ColumnsText(const KListLine& line) {
  return musicnames::DumpColumns(&line, true);
}

class GroupedSongWindow : public ScoreWindowTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseArrowCursor();
    BeforeStart();
    ASSERT_NO_FATAL_FAILURE(OpenScore("song.svd", ScoreLines::kStaffAndTab));
  }

  // Settings a test stores before the program starts.
  virtual void BeforeStart() {}

  // 3/4 from its dialog at the caret, then Auto Bar Insertion on (Shift+Alt+B
  // switches it). Call it under ASSERT_NO_FATAL_FAILURE.
  void ThreeFourWithAutoBars() {
    ui_.AnswerDialog(KDlgTimeSig::kTemplateId, [](KModalDialog& d) {
      d.Controls().SetText(KDlgTimeSig::kIdBeats, "3");
      return IDOK;
    });
    Key(Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    Key(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, QStringLiteral("B"));
    if (View().m_autoBars == 0) Key(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, QStringLiteral("B"));
    ASSERT_NE(View().m_autoBars, 0);
  }
};
