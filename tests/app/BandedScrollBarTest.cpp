// The score view's vertical scroll bar paints a tall bar in bands; on the
// window it must show exactly what Qt's own scroll bar shows in the same
// state.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <string>

#include "platform_qt/WidgetTestApp.h"
#include "support/CaseName.h"
#include "view/qt/KBandedScrollBar.h"

namespace {

constexpr int kBarWidth = 17;

struct BarState {
  std::string name;
  int height;
  int value;  // of 0..1000, a page of 100
  bool sliderDown;
  bool enabled;
};

void PrintTo(const BarState& s, std::ostream* os) { *os << s.name; }

class BandedScrollBar : public ::testing::TestWithParam<BarState> {};

// The bar as the window shows it, in the state. A bar of each kind is shown
// in turn at the same place of one window: gradients are worked out from the
// window's pixels, and the style draws an active window's bars in their own
// colours.
QImage Shown(QWidget& window, QScrollBar& bar, const BarState& state) {
  bar.setGeometry(0, 0, kBarWidth, state.height);
  bar.setRange(0, 1000);
  bar.setPageStep(100);
  bar.setValue(state.value);
  bar.setSliderDown(state.sliderDown);
  bar.setEnabled(state.enabled);
  bar.show();
  bar.raise();
  bar.repaint();
  const QImage shown = window.screen()->grabWindow(window.winId(), 0, 0, kBarWidth, state.height).toImage();
  bar.hide();
  return shown;
}

TEST_P(BandedScrollBar, ShowsTheSamePixelsAsQtsOwnBar) {
  const BarState& state = GetParam();
  WidgetTestApp();
  QWidget window;
  window.resize(kBarWidth, state.height);
  QScrollBar plain(Qt::Vertical, &window);
  KBandedScrollBar banded(Qt::Vertical, &window);
  plain.hide();
  banded.hide();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage expected = Shown(window, plain, state);
  const QImage got = Shown(window, banded, state);
  ASSERT_FALSE(expected.isNull());
  ASSERT_EQ(got.size(), expected.size());
  int differing = 0;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) differing += got.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
  // A bar taller than a band was painted in several.
  const int bands = (state.height + KBandedScrollBar::kBandRows - 1) / KBandedScrollBar::kBandRows;
  EXPECT_EQ(banded.LastBands(), bands);
}

INSTANTIATE_TEST_SUITE_P(
    States, BandedScrollBar,
    ::testing::Values(BarState{"at the top of a window tall bar", 760, 0, false, true},
                      BarState{"in the middle with its thumb held", 760, 480, true, true},
                      BarState{"at the end of a bar of an odd height", 501, 1000, false, true},
                      BarState{"disabled", 300, 200, false, false},
                      BarState{"no taller than one band", 60, 500, false, true}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace
