#pragma once
// A fixture for tests that write a song in the real window: a score of a
// staff bracketed with a six-string guitar tablature line, opened with the
// arrow cursor and the keyboard focus on its view (ScoreWindow.h).

#include <string>

#include "ScoreWindow.h"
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
};
