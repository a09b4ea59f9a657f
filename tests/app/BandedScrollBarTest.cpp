// The score view's scroll bars paint a long bar in bands (rows of a
// vertical bar, columns of a horizontal one); on the window each must show
// exactly what Qt's own scroll bar shows in the same state.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ViewOnScreen.h"
#include "platform_qt/WidgetTestApp.h"
#include "support/CaseName.h"
#include "view/qt/KBandedScrollBar.h"

namespace {
namespace banded_scroll_bar_test {

namespace {

constexpr int kBarWidth = 17;
constexpr int kAwayFromPointer = 200;

struct BarState {
  std::string name;
  int length;
  int value;  // of 0..1000, a page of 100
  bool sliderDown;
  bool enabled;
  Qt::Orientation orientation = Qt::Vertical;
};

QSize BarSize(const BarState& s) {
  return s.orientation == Qt::Vertical ? QSize(kBarWidth, s.length) : QSize(s.length, kBarWidth);
}

void PrintTo(const BarState& s, std::ostream* os) { *os << s.name; }

class BandedScrollBar : public ::testing::TestWithParam<BarState> {};

// The bar as the window shows it, in the state. A bar of each kind is shown
// in turn at the same place of one window: gradients are worked out from the
// window's pixels, and the style draws an active window's bars in their own
// colours.
QImage Shown(QWidget& window, QScrollBar& bar, const BarState& state) {
  bar.setGeometry(QRect(QPoint(0, 0), BarSize(state)));
  bar.setRange(0, 1000);
  bar.setPageStep(100);
  bar.setValue(state.value);
  bar.setSliderDown(state.sliderDown);
  bar.setEnabled(state.enabled);
  bar.show();
  bar.raise();
  bar.repaint();
  const QSize size = BarSize(state);
  const QImage shown =
      window.screen()->grabWindow(window.winId(), 0, 0, size.width(), size.height()).toImage();
  bar.hide();
  return shown;
}

// A window on screen holding Qt's own bar and the banded bar, both hidden
// until a test shows one.
struct BarsWindow {
  BarsWindow(Qt::Orientation orientation, QSize size)
      : plain(orientation, &window), banded(orientation, &window) {
    window.resize(size);
    // Away from the pointer, which would hover a part of the bars.
    window.move(kAwayFromPointer, kAwayFromPointer);
    plain.hide();
    banded.hide();
    window.show();
  }
  QWidget window;
  QScrollBar plain;
  KBandedScrollBar banded;
};

TEST_P(BandedScrollBar, ShowsTheSamePixelsAsQtsOwnBar) {
  const BarState& state = GetParam();
  WidgetTestApp();
  BarsWindow bars(state.orientation, BarSize(state));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars.window));
  const QImage expected = Shown(bars.window, bars.plain, state);
  const QImage got = Shown(bars.window, bars.banded, state);
  ASSERT_FALSE(expected.isNull());
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(viewscreen::DifferingPixels(got, expected), 0);
  // A bar longer than a band was painted in several; a horizontal bar that
  // nothing holds, in one go; a vertical one that nothing holds copies its
  // groove away from the thumb and the arrows, and paints fewer bands.
  const int step =
      state.orientation == Qt::Vertical ? KBandedScrollBar::kBandRows : KBandedScrollBar::kBandColumns;
  const bool inOneGo = state.orientation == Qt::Horizontal && !state.sliderDown;
  const int bands = inOneGo ? 1 : (state.length + step - 1) / step;
  if (state.orientation == Qt::Vertical && !state.sliderDown && bands > 1)
    EXPECT_LT(bars.banded.LastBands(), bands);
  else
    EXPECT_EQ(bars.banded.LastBands(), bands);
}

INSTANTIATE_TEST_SUITE_P(
    States, BandedScrollBar,
    ::testing::Values(
        BarState{"at the top of a window tall bar", 760, 0, false, true},
        BarState{"in the middle with its thumb held", 760, 480, true, true},
        BarState{"at the end of a bar of an odd height", 501, 1000, false, true},
        BarState{"disabled", 300, 200, false, false},
        BarState{"no taller than one band", 60, 500, false, true},
        BarState{"lying at the start of a window wide bar", 1165, 0, false, true, Qt::Horizontal},
        BarState{"lying at the end with its thumb held", 1165, 1000, true, true, Qt::Horizontal},
        BarState{"lying in the middle of a bar of an odd width", 517, 500, false, true, Qt::Horizontal},
        BarState{"lying no wider than one band", 30, 500, false, true, Qt::Horizontal},
        BarState{"lying disabled", 517, 200, false, false, Qt::Horizontal}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

// A value that moves while the bar is shown repaints only the thumb's old
// and new places, and an arrow only when the value comes to its end or
// leaves it: the window must then show what a bar painted whole at the new
// value shows.
struct BarMove {
  std::string name;
  Qt::Orientation orientation;
  int length;
  int from;
  int to;
};

void PrintTo(const BarMove& m, std::ostream* os) { *os << m.name; }

class MovedScrollBar : public ::testing::TestWithParam<BarMove> {};

TEST_P(MovedScrollBar, ShowsWhatABarPaintedAtTheNewValueShows) {
  const BarMove& move = GetParam();
  WidgetTestApp();
  const BarState before{move.name, move.length, move.from, false, true, move.orientation};
  BarState after = before;
  after.value = move.to;
  BarsWindow bars(move.orientation, BarSize(before));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars.window));
  const QImage expected = Shown(bars.window, bars.plain, after);

  bars.banded.setGeometry(QRect(QPoint(0, 0), BarSize(before)));
  bars.banded.setRange(0, 1000);
  bars.banded.setPageStep(100);
  bars.banded.setValue(move.from);
  bars.banded.show();
  bars.banded.raise();
  bars.banded.repaint();
  bars.banded.setValue(move.to);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const QSize size = BarSize(before);
  const QImage got =
      bars.window.screen()->grabWindow(bars.window.winId(), 0, 0, size.width(), size.height()).toImage();
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(viewscreen::DifferingPixels(got, expected), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MovedScrollBar,
    ::testing::Values(BarMove{"down a page", Qt::Vertical, 760, 300, 400},
                      BarMove{"from the top to the end", Qt::Vertical, 760, 0, 1000},
                      BarMove{"back to the top", Qt::Vertical, 501, 1000, 0},
                      BarMove{"a little, the thumbs overlapping", Qt::Vertical, 760, 500, 510},
                      BarMove{"a little off the top", Qt::Vertical, 760, 0, 10},
                      BarMove{"a little onto the end", Qt::Vertical, 760, 990, 1000},
                      BarMove{"between two middle places", Qt::Vertical, 501, 200, 700},
                      BarMove{"lying, from the start to the end", Qt::Horizontal, 1165, 0, 1000},
                      BarMove{"lying, from the end to the start", Qt::Horizontal, 1165, 1000, 0},
                      BarMove{"lying, into the middle", Qt::Horizontal, 517, 0, 450},
                      BarMove{"lying, a little back from the end", Qt::Horizontal, 1165, 1000, 995},
                      BarMove{"lying, between two middle places", Qt::Horizontal, 1165, 300, 600},
                      BarMove{"lying, a little, the thumbs overlapping", Qt::Horizontal, 517, 500, 510},
                      BarMove{"lying, a little off the start", Qt::Horizontal, 1165, 0, 10}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

// A bar copies its groove and its thumb from pictures: one whose colours or
// thumb length change and whose thumb then moves must show what Qt's own bar
// shows after the same change.
struct BarChange {
  std::string name;
  std::function<void(QScrollBar&)> change;
  Qt::Orientation orientation = Qt::Vertical;
  int to = 400;  // the value the thumb moves to from 300 after the change
};

void PrintTo(const BarChange& c, std::ostream* os) { *os << c.name; }

class ChangedScrollBar : public ::testing::TestWithParam<BarChange> {};

TEST_P(ChangedScrollBar, ShowsAThumbMovedAfterTheChangeAsQtsOwnBarShowsIt) {
  const BarChange& c = GetParam();
  WidgetTestApp();
  const BarState before{c.name, 760, 300, false, true, c.orientation};
  BarState after = before;
  after.value = c.to;
  BarsWindow bars(c.orientation, BarSize(before));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars.window));
  const QSize size = BarSize(before);
  const auto grab = [&] {
    return bars.window.screen()->grabWindow(bars.window.winId(), 0, 0, size.width(), size.height()).toImage();
  };
  bars.plain.setGeometry(QRect(QPoint(0, 0), size));
  bars.plain.setRange(0, 1000);
  bars.plain.setPageStep(100);
  c.change(bars.plain);
  bars.plain.setValue(after.value);
  bars.plain.show();
  bars.plain.raise();
  bars.plain.repaint();
  const QImage expected = grab();
  bars.plain.hide();

  bars.banded.setGeometry(QRect(QPoint(0, 0), size));
  bars.banded.setRange(0, 1000);
  bars.banded.setPageStep(100);
  bars.banded.setValue(before.value);
  bars.banded.show();
  bars.banded.raise();
  bars.banded.repaint();
  c.change(bars.banded);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  bars.banded.setValue(after.value);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const QImage got = grab();
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(viewscreen::DifferingPixels(got, expected), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedScrollBar,
    ::testing::Values(
        BarChange{"new colours",
                  [](QScrollBar& bar) { bar.setPalette(QPalette(QColor(200, 120, 40), QColor(40, 90, 160))); }},
        BarChange{"a longer thumb", [](QScrollBar& bar) { bar.setPageStep(200); }},
        BarChange{"lying, new colours",
                  [](QScrollBar& bar) { bar.setPalette(QPalette(QColor(200, 120, 40), QColor(40, 90, 160))); },
                  Qt::Horizontal},
        BarChange{"lying, a longer thumb", [](QScrollBar& bar) { bar.setPageStep(200); }, Qt::Horizontal},
        BarChange{"lying, laid out from the right",
                  [](QScrollBar& bar) { bar.setLayoutDirection(Qt::RightToLeft); }, Qt::Horizontal},
        BarChange{"lying, laid out from the right, moved to the end",
                  [](QScrollBar& bar) { bar.setLayoutDirection(Qt::RightToLeft); }, Qt::Horizontal, 1000}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

// A short thumb that moves far repaints its old and new places in one band
// together (their rows fit in one), and shows what Qt's own bar shows there.
TEST(BandedScrollBarMove, AShortThumbMovedFarRepaintsBothPlacesInOneBand) {
  WidgetTestApp();
  const QSize size(kBarWidth, 760);
  BarsWindow bars(Qt::Vertical, size);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars.window));
  for (QScrollBar* bar : {static_cast<QScrollBar*>(&bars.plain), static_cast<QScrollBar*>(&bars.banded)}) {
    bar->setGeometry(QRect(QPoint(0, 0), size));
    bar->setRange(0, 100000);
    bar->setPageStep(100);
  }
  bars.plain.setValue(60000);
  bars.plain.show();
  bars.plain.raise();
  bars.plain.repaint();
  const QImage expected =
      bars.window.screen()->grabWindow(bars.window.winId(), 0, 0, size.width(), size.height()).toImage();
  bars.plain.hide();

  bars.banded.setValue(30000);
  bars.banded.show();
  bars.banded.raise();
  bars.banded.repaint();
  // Whatever showing the bar asked to repaint is painted first.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  bars.banded.setValue(60000);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const QImage got =
      bars.window.screen()->grabWindow(bars.window.winId(), 0, 0, size.width(), size.height()).toImage();
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(viewscreen::DifferingPixels(got, expected), 0);
  // One band at most: a style that paints the thumb the same wherever it
  // stands has it copied.
  EXPECT_LE(bars.banded.LastBands(), 1);
}

// A window that counts its paints: what lies under a bar.
class KCountingWindow : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    ++paints;
    QPainter(this).fillRect(rect(), Qt::magenta);
  }
};

// Fusion with bars that fade in and out over what lies beneath.
class KFadingBarsStyle : public QProxyStyle {
 public:
  KFadingBarsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ScrollBar_Transient) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// Fusion drawing its bars a pixel short of their far side.
class KGappedBarsStyle : public QProxyStyle {
 public:
  KGappedBarsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control != CC_ScrollBar) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    painter->save();
    painter->setClipRect(option->rect.adjusted(0, 0, -1, -1));
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    painter->restore();
  }
};

enum class BarLook { Lasting, Fading, Gapped };

struct BarStyleCase {
  std::string name;
  BarLook look;
  bool setAfterShowing;  // the style is set on a bar already shown
};

void PrintTo(const BarStyleCase& c, std::ostream* os) { *os << c.name; }

class BarOverWindow : public ::testing::TestWithParam<BarStyleCase> {};

// A bar whose style keeps it shown and draws all of it covers what lies
// beneath it: a moved thumb repaints the bar alone. A bar that fades, or
// that the style leaves gaps in, shows the window through it, which is then
// painted first.
TEST_P(BarOverWindow, PaintsTheWindowBeneathOnlyWhenTheBarLetsItShow) {
  const BarStyleCase& c = GetParam();
  WidgetTestApp();
  std::unique_ptr<QStyle> style;
  if (c.look == BarLook::Fading)
    style = std::make_unique<KFadingBarsStyle>();
  else if (c.look == BarLook::Gapped)
    style = std::make_unique<KGappedBarsStyle>();
  else
    style.reset(QStyleFactory::create(QStringLiteral("Fusion")));
  const bool seeThrough = c.look != BarLook::Lasting;
  KCountingWindow window;
  const QSize size(kBarWidth, 760);
  window.resize(size);
  KBandedScrollBar bar(Qt::Vertical, &window);
  bar.setGeometry(QRect(QPoint(0, 0), size));
  bar.setRange(0, 1000);
  bar.setPageStep(100);
  if (!c.setAfterShowing) bar.setStyle(style.get());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  if (c.setAfterShowing) bar.setStyle(style.get());
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  window.paints = 0;
  bar.setValue(600);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.paints > 0, seeThrough);
  EXPECT_EQ(bar.testAttribute(Qt::WA_OpaquePaintEvent), !seeThrough);
  window.hide();
  bar.setStyle(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, BarOverWindow,
    ::testing::Values(BarStyleCase{"lasting bars", BarLook::Lasting, false},
                      BarStyleCase{"lasting bars set on a shown bar", BarLook::Lasting, true},
                      BarStyleCase{"fading bars", BarLook::Fading, false},
                      BarStyleCase{"fading bars set on a shown bar", BarLook::Fading, true},
                      BarStyleCase{"bars with a gap", BarLook::Gapped, false}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace banded_scroll_bar_test
}  // namespace
