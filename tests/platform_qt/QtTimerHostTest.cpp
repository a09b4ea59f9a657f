/*
 * Tests that KQtTimerHost delivers its timer id to the handler from a running event loop, stops
 * after KillTimer, and replaces a timer when its id is set again. Each test runs a local
 * QEventLoop, with a five-second quit as a fallback.
 */
#include "platform/qt/KQtTimerHost.h"

#include "WidgetTestApp.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <vector>

namespace {
namespace qt_timer_host_test {

namespace {

TEST(QtTimerHost, TicksArriveFromTheEventLoopUntilKilled) {
  WidgetTestApp();
  KQtTimerHost host;
  QEventLoop loop;
  std::vector<UINT_PTR> ticks;
  host.SetHandler([&](UINT_PTR id) {
    ticks.push_back(id);
    if (ticks.size() == 3) {
      // The timer is killed from inside its own handler; the loop then runs 30 ms longer, so any
      // stray tick would show up as a fourth entry.
      EXPECT_TRUE(host.KillTimer(id));
      QTimer::singleShot(30, &loop, &QEventLoop::quit);  // time for a stray tick to show up
    }
  });
  EXPECT_EQ(host.SetTimer(1111, 5), 1111u);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // safety net
  loop.exec();
  EXPECT_EQ(ticks, (std::vector<UINT_PTR>{1111, 1111, 1111}));
  // A second kill of the same id returns false.
  EXPECT_FALSE(host.KillTimer(1111));
}

TEST(QtTimerHost, SettingATimerAgainReplacesIt) {
  WidgetTestApp();
  KQtTimerHost host;
  QEventLoop loop;
  int ticks = 0;
  host.SetHandler([&](UINT_PTR) {
    ++ticks;
    // Quitting on the first tick means a second timer still running would not be counted here.
    loop.quit();
  });
  host.SetTimer(2222, 60000);
  host.SetTimer(2222, 1);  // the long timer is gone, only the short one runs
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(host.KillTimer(2222));
  EXPECT_FALSE(host.KillTimer(2222));
}

}  // namespace

}  // namespace qt_timer_host_test
}  // namespace
