// The score view draws straight into its window's backing image: the window
// must show exactly the picture the view renders off the window (into an
// image of its own, copied), whole and after a partial repaint.

#include <QApplication>
#include <QImage>
#include <QTest>

#include "GroupedSongWindow.h"
#include "ViewOnScreen.h"

namespace {
namespace view_picture_on_window_test {

namespace {

class ViewPictureOnWindow : public GroupedSongWindow {
 protected:
  // The view's area as the window shows it.
  QImage OnWindow() const { return viewscreen::OnScreen(pane_); }
  // The view rendered into a picture of its own.
  QImage Rendered() const {
    return pane_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Pixels that differ; -1 when the pictures are of different sizes.
  static int Differing(const QImage& a, const QImage& b) {
    return a.size() != b.size() ? -1 : viewscreen::DifferingPixels(a, b);
  }
};

TEST_F(ViewPictureOnWindow, TheWindowShowsThePictureTheViewRendersOffIt) {
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  Type("qCq|qe");
  ASSERT_NO_FATAL_FAILURE(ToLine(kTabLine));
  Type("02|3");
  // The caret hidden, so that its blink cannot tell the pictures apart, and
  // no other window (a toolbox) over the view on the display.
  pane_->clearFocus();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != pane_->window() && window->isVisible()) window->hide();
  QTest::qWait(200);

  pane_->viewport()->repaint();
  const QImage whole = OnWindow();
  ASSERT_FALSE(whole.isNull());
  const QImage rendered = Rendered();
  EXPECT_GT(Differing(whole, QImage(whole.size(), QImage::Format_RGB32)), 0) << "the window shows something";
  EXPECT_EQ(Differing(whole.convertToFormat(QImage::Format_RGB32), rendered), 0) << "painted whole";

  // Two separate pieces repainted: each is drawn on its own.
  const QSize size = pane_->viewport()->size();
  QRegion pieces(QRect(5, 5, size.width() / 3, size.height() / 2));
  pieces += QRect(size.width() / 2, size.height() / 3, size.width() / 3, size.height() / 2);
  pane_->viewport()->repaint(pieces);
  EXPECT_EQ(Differing(OnWindow().convertToFormat(QImage::Format_RGB32), rendered), 0) << "painted in pieces";
}

}  // namespace

}  // namespace view_picture_on_window_test
}  // namespace
