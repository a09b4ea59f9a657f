// The rows of the score a window keeps: shown where they were drawn (at the
// same horizontal scroll position, under the same key), the rows it has none
// of reported for drawing, a strip whose key changed dropped, and the oldest
// strips making room for new ones.

#include <gtest/gtest.h>

#include <QImage>
#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "view/qt/KViewPictures.h"

namespace {
namespace view_pictures_test {

namespace {

using Rows = KViewPictures::Rows;

constexpr QSize kWindow(8, 10);
constexpr int kKey = 7;

class ViewPictures : public ::testing::Test {
 protected:
  void SetUp() override { pictures.Fit(kWindow); }

  // Keeps the rows drawn at x, each row of the strip filled with its page y
  // (plus one: 0 is an untouched row).
  void Keep(int x, Rows rows, std::uint64_t key = kKey) {
    const int at = pictures.Reserve(x, rows, key);
    ASSERT_GE(at, 0);
    for (int y = rows.top; y < rows.bottom; ++y)
      std::fill_n(reinterpret_cast<QRgb*>(pictures.Store().scanLine(at + y - rows.top)), kWindow.width(),
                  static_cast<QRgb>(0xFF000000u | static_cast<unsigned>(y + 1)));
  }
  // Shows the window whose top is page row `top` at x into a window image
  // cleared to 0; the page row each window row now holds (-1: none).
  std::vector<int> Show(int x, int top, std::vector<Rows>* missing = nullptr) {
    QImage window(kWindow, QImage::Format_RGB32);
    window.fill(Qt::black);
    const std::vector<Rows> left =
        pictures.Show(x, Rows{top, top + kWindow.height()}, keyOf, window, QPoint(0, 0));
    if (missing != nullptr) *missing = left;
    std::vector<int> rows;
    for (int y = 0; y < window.height(); ++y) {
      const QRgb word = reinterpret_cast<const QRgb*>(window.constScanLine(y))[kWindow.width() - 1];
      rows.push_back(static_cast<int>(word & 0xFFFFFFu) - 1);
    }
    return rows;
  }
  static std::vector<int> Count(int from, int count) {
    std::vector<int> rows;
    for (int i = 0; i < count; ++i) rows.push_back(from < 0 ? -1 : from + i);
    return rows;
  }
  static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  KViewPictures pictures;
  std::map<int, std::uint64_t> changedKeys;  // by a strip's top row
  KViewPictures::KeyOf keyOf = [this](Rows rows) -> std::optional<std::uint64_t> {
    const auto changed = changedKeys.find(rows.top);
    return changed != changedKeys.end() ? changed->second : kKey;
  };
};

TEST_F(ViewPictures, ShowsTheRowsKeptAtTheirPlaceAndReportsTheRest) {
  Keep(0, Rows{100, 104});
  Keep(0, Rows{106, 110});
  std::vector<Rows> missing;
  EXPECT_EQ(Show(0, 100, &missing), Join(Join(Count(100, 4), Count(-1, 2)), Count(106, 4)));
  EXPECT_EQ(missing, (std::vector<Rows>{{104, 106}}));
  EXPECT_EQ(Show(0, 103, &missing),
            Join(Join(Count(103, 1), Count(-1, 2)), Join(Count(106, 4), Count(-1, 3))))
      << "a window part way down the strips";
  EXPECT_EQ(missing, (std::vector<Rows>{{104, 106}, {110, 113}}));
}

// A strip's rows are copied out where both the store and the window hold
// them, and nowhere else: rows above the window's top or past its bottom,
// before the store's first row or past its last, are left out.
TEST_F(ViewPictures, CopiesOutOnlyTheRowsBothImagesHold) {
  // The store holds four windows of rows: page rows 100 on, 200 on, 300 on, 400 on.
  for (const int top : {100, 200, 300, 400}) Keep(0, Rows{top, top + kWindow.height()});
  const struct {
    const char* what;
    int storeRow;
    int count;
    int atY;
    std::vector<int> rows;
  } cases[] = {
      {"inside both", 2, 3, 4, Join(Count(-1, 4), Join(Count(102, 3), Count(-1, 3)))},
      {"from above the window's top", 0, 4, -2, Join(Count(102, 2), Count(-1, 8))},
      {"on past the window's bottom", 10, 5, 7, Join(Count(-1, 7), Count(200, 3))},
      {"from before the store's first row", -2, 5, 1, Join(Count(-1, 3), Join(Count(100, 3), Count(-1, 4)))},
      {"on past the store's last row", 38, 4, 0, Join(Count(408, 2), Count(-1, 8))},
  };
  for (const auto& c : cases) {
    QImage window(kWindow, QImage::Format_RGB32);
    window.fill(Qt::black);
    pictures.CopyOut(c.storeRow, c.count, window, QPoint(0, c.atY));
    std::vector<int> rows;
    for (int y = 0; y < window.height(); ++y) {
      const QRgb word = reinterpret_cast<const QRgb*>(window.constScanLine(y))[kWindow.width() - 1];
      rows.push_back(static_cast<int>(word & 0xFFFFFFu) - 1);
    }
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST_F(ViewPictures, ShowsNothingKeptAtAnotherScrollPositionOrUnderAnotherKey) {
  Keep(0, Rows{0, 10});
  Keep(40, Rows{20, 30});
  std::vector<Rows> missing;
  EXPECT_EQ(Show(40, 0, &missing), Count(-1, 10)) << "drawn at another x";
  EXPECT_EQ(missing, (std::vector<Rows>{{0, 10}}));

  changedKeys[0] = kKey + 1;
  EXPECT_EQ(Show(0, 0, &missing), Count(-1, 10)) << "the drawing of its rows changed";
  EXPECT_EQ(missing, (std::vector<Rows>{{0, 10}}));
  EXPECT_EQ(pictures.StripCount(), 1) << "the strip whose key changed is dropped, the other x's kept";
  EXPECT_EQ(Show(40, 20), Count(20, 10));
}

TEST_F(ViewPictures, NewStripsTakeThePlaceOfTheOldest) {
  for (int window = 0; window < KViewPictures::kWindowsKept; ++window)
    Keep(0, Rows{window * 100, window * 100 + 10});
  EXPECT_EQ(Show(0, 0), Count(0, 10)) << "as many windows as are kept";
  Keep(0, Rows{1000, 1005});
  EXPECT_EQ(Show(0, 0), Count(-1, 10)) << "the first strip given up";
  EXPECT_EQ(Show(0, 100), Count(100, 10)) << "the next strip stays";
  EXPECT_EQ(Show(0, 1000), Join(Count(1000, 5), Count(-1, 5)));
}

TEST_F(ViewPictures, AWindowOfAnotherSizeOrDroppingAllKeepsNothing) {
  Keep(0, Rows{0, 10});
  pictures.DropAll();
  EXPECT_EQ(Show(0, 0), Count(-1, 10));
  Keep(0, Rows{0, 10});
  pictures.Fit(QSize(kWindow.width(), kWindow.height() + 1));
  EXPECT_EQ(pictures.StripCount(), 0);
  pictures.Fit(kWindow);
  EXPECT_EQ(Show(0, 0), Count(-1, 10));
}

TEST_F(ViewPictures, RefusesAStripTallerThanItsStore) {
  EXPECT_EQ(pictures.Reserve(0, Rows{0, kWindow.height() * KViewPictures::kWindowsKept + 1}, kKey), -1);
  EXPECT_EQ(pictures.Reserve(0, Rows{5, 5}, kKey), -1) << "no rows";
  EXPECT_EQ(pictures.StripCount(), 0);
}

TEST_F(ViewPictures, AStoreGivenUpLendsItsMemoryToTheNextStoreThatFits) {
  const QSize small = kWindow;
  const QSize large(1024, 600);  // its store takes more than a small one's block
  const struct {
    const char* name;
    QSize first;
    QSize next;
    bool sameMemory;
  } cases[] = {
      {"a window of the same size", small, small, true},
      {"a smaller window", large, small, true},
      {"a larger window", small, large, false},
  };
  for (const auto& c : cases) {
    KViewPictures first;
    first.Fit(c.first);
    ASSERT_GE(first.Reserve(0, Rows{0, 10}, kKey), 0) << c.name;
    first.Release();
    EXPECT_FALSE(first.HoldsStore()) << c.name;
    QImage window(c.first, QImage::Format_RGB32);
    EXPECT_EQ(first.Show(0, Rows{0, 10}, keyOf, window, QPoint(0, 0)), (std::vector<Rows>{{0, 10}}))
        << c.name << ": nothing kept after letting go";

    const long long made = KViewPictures::StoreBlocksMade();
    KViewPictures next;
    next.Fit(c.next);
    const int last = c.next.height() * KViewPictures::kWindowsKept;
    const int at = next.Reserve(0, Rows{100, 100 + last}, kKey);
    ASSERT_EQ(at, 0) << c.name;
    EXPECT_EQ(KViewPictures::StoreBlocksMade() - made, c.sameMemory ? 0 : 1) << c.name;
    // Every row of the store is its own, down to the last.
    QImage& store = next.Store();
    for (int y = 0; y < last; ++y)
      std::fill_n(reinterpret_cast<QRgb*>(store.scanLine(y)), c.next.width(), static_cast<QRgb>(0xFF000000u | y));
    QImage shown(c.next, QImage::Format_RGB32);
    shown.fill(Qt::black);
    const int top = 100 + last - c.next.height();
    EXPECT_TRUE(next.Show(0, Rows{top, top + c.next.height()}, keyOf, shown, QPoint(0, 0)).empty()) << c.name;
    EXPECT_EQ(shown.pixel(c.next.width() - 1, c.next.height() - 1) & 0xFFFFFFu, static_cast<QRgb>(last - 1))
        << c.name;
  }
}

long long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TEST_F(ViewPictures, APreparedStoreKeepsStripsInMemoryTouchedAlready) {
  // Stores of many megabytes: their first touch after Prepare would take a
  // page fault (a huge one or many small ones) for each part of them.
  const struct {
    const char* name;
    QSize window;
    bool givenUpFirst;  // a store of the same size was given up before
  } cases[] = {
      {"a store of new memory", QSize(1900, 1000), false},
      {"a store of memory given up", QSize(1900, 1000), true},
      {"a store of new memory for a larger window", QSize(2200, 1300), false},
  };
  for (const auto& c : cases) {
    if (c.givenUpFirst) {
      KViewPictures first;
      first.Fit(c.window);
      first.Prepare();
      first.Release();
    }
    KViewPictures next;
    next.Fit(c.window);
    next.Prepare();
    ASSERT_TRUE(next.HoldsStore()) << c.name;
    const int rows = c.window.height() * KViewPictures::kWindowsKept;
    const long long before = MinorFaults();
    ASSERT_EQ(next.Reserve(0, Rows{0, rows}, kKey), 0) << c.name;
    QImage& store = next.Store();
    for (int y = 0; y < rows; ++y)
      std::fill_n(reinterpret_cast<QRgb*>(store.scanLine(y)), c.window.width(), static_cast<QRgb>(0xFF000000u | y));
    // A fault or two of the test's own is no first touch of the store.
    EXPECT_LE(MinorFaults() - before, 2) << c.name;
  }
}

struct PlanCase {
  const char* name;
  int xBefore;                                // where rows 0..10 were drawn before (Plan noted them)
  bool keyChanged;                            // their drawing changed since
  bool dropped;                               // everything was dropped since
  Rows now;                                   // the rows to draw now at x 0
  std::vector<std::pair<Rows, bool>> pieces;  // what to draw, and whether to keep it
};

TEST_F(ViewPictures, KeepsOnlyRowsDrawnBeforeUnderTheSameKey) {
  const PlanCase cases[] = {
      {"the same rows again", 0, false, false, {0, 10}, {{{0, 10}, true}}},
      {"rows reaching past them", 0, false, false, {5, 15}, {{{5, 10}, true}, {{10, 15}, false}}},
      {"rows drawn at another x", 40, false, false, {0, 10}, {{{0, 10}, false}}},
      {"rows whose drawing changed", 0, true, false, {0, 10}, {{{0, 10}, false}}},
      {"after everything was dropped", 0, false, true, {0, 10}, {{{0, 10}, false}}},
  };
  for (const PlanCase& c : cases) {
    pictures.DropAll();
    changedKeys.clear();
    const std::vector<KViewPictures::Piece> first = pictures.Plan(c.xBefore, {Rows{0, 10}}, keyOf);
    ASSERT_EQ(first.size(), 1u) << c.name;
    EXPECT_FALSE(first[0].keep) << c.name << ": rows drawn the first time are not kept";
    if (c.keyChanged) changedKeys[0] = kKey + 1;
    if (c.dropped) pictures.DropAll();
    std::vector<std::pair<Rows, bool>> pieces;
    for (const KViewPictures::Piece& piece : pictures.Plan(0, {c.now}, keyOf))
      pieces.emplace_back(piece.rows, piece.keep);
    EXPECT_EQ(pieces, c.pieces) << c.name;
  }
}

}  // namespace

}  // namespace view_pictures_test
}  // namespace
