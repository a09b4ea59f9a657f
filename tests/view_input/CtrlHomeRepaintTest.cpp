// Ctrl+Home repaints the whole window at the top of the score; when the
// caret leaves no edited line the score did not change, so the key lays
// nothing out again: the display table stays as the last layout left it.

#include "KeysFixture.h"

namespace {
namespace ctrl_home_repaint_test {

namespace {

struct CtrlHomeCase {
  const char* name;
  int line;
  int readOnly;
};

void PrintTo(const CtrlHomeCase& c, std::ostream* os) { *os << c.name; }

class CtrlHomeRepaint : public KeysFixture, public ::testing::WithParamInterface<CtrlHomeCase> {};

TEST_P(CtrlHomeRepaint, RepaintsTheWholeWindowWithoutLayingOutTheScore) {
  const CtrlHomeCase& c = GetParam();
  view->m_readOnly = c.readOnly;
  CaretAt(c.line, 1);
  // A mark in the table that only a new layout would overwrite.
  constexpr int kMark = 77;
  view->m_display[static_cast<size_t>(kTextEnd)].extra[1] = kMark;
  host.invalidated.clear();

  Press(VK_HOME, kCtrl);

  EXPECT_EQ(view->GetCurrentLine(), 0);
  EXPECT_EQ(view->GetCaretColumn(), 0);
  EXPECT_EQ(view->GetDisplayEntry(kTextEnd).extra[1], kMark) << "the score was laid out again";
  bool whole = false;
  for (const RECT& rect : host.invalidated) {
    whole = whole || (rect.left <= host.client.left && rect.top <= host.client.top &&
                      rect.right >= host.client.right && rect.bottom >= host.client.bottom);
  }
  EXPECT_TRUE(whole) << "the whole window is repainted";
  EXPECT_FALSE(doc.IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CtrlHomeRepaint,
    ::testing::Values(CtrlHomeCase{"from a text line", KeysFixture::kTextXyz, 0},
                      CtrlHomeCase{"from the last line", KeysFixture::kTextEnd, 0},
                      CtrlHomeCase{"from a staff in read only mode", KeysFixture::kStaff, 1}),
    [](const ::testing::TestParamInfo<CtrlHomeCase>& info) { return CaseName(info.param.name); });

}  // namespace

}  // namespace ctrl_home_repaint_test
}  // namespace
