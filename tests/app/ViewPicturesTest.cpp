// The rows of the score a window keeps: shown where they were drawn (at the
// same horizontal scroll position, under the same key), the rows it has none
// of reported for drawing, a strip whose key changed dropped, and the oldest
// strips making room for new ones.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "view/qt/KViewPictures.h"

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

// The windows of the program keep their strips in one memory: a window's
// strips are shown only while no other window has kept strips there since
// (and never that window's pixels), and only while the memory is the same.
TEST_F(ViewPictures, ShowsItsStripsOnlyWhileNoOtherWindowKeptStripsSince) {
  const struct {
    const char* what;
    std::function<void(KViewPictures& other)> meanwhile;
    bool stillShown;
  } cases[] = {
      {"another window of its size fitted, keeping nothing", [](KViewPictures& other) { other.Fit(kWindow); },
       true},
      {"another window of its size keeping a strip",
       [](KViewPictures& other) {
         other.Fit(kWindow);
         const int at = other.Reserve(0, Rows{100, 110}, kKey);
         ASSERT_EQ(at, 0) << "the other window's strip takes the first rows";
         other.Store().fill(Qt::white);
       },
       false},
      {"a window taller than the memory the windows share fitted",
       [](KViewPictures& other) {
         const size_t rowBytes = static_cast<size_t>(kWindow.width()) * 4 * KViewPictures::kWindowsKept;
         other.Fit(QSize(kWindow.width(), static_cast<int>(KViewPictures::SharedBytes() / rowBytes) + 1));
       },
       false},
  };
  for (const auto& c : cases) {
    pictures.DropAll();
    Keep(0, Rows{100, 110});
    ASSERT_EQ(Show(0, 100), Count(100, 10)) << c.what;
    {
      KViewPictures other;
      c.meanwhile(other);
    }
    std::vector<Rows> missing;
    EXPECT_EQ(Show(0, 100, &missing), c.stillShown ? Count(100, 10) : Count(-1, 10)) << c.what;
    const std::vector<Rows> none;
    const std::vector<Rows> all{{100, 110}};
    EXPECT_EQ(missing, c.stillShown ? none : all) << c.what;
    EXPECT_EQ(pictures.StripCount(), c.stillShown ? 1 : 0) << c.what;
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

// A page or line-end key's repaint keeps the rows it draws the first time
// too once the window has come back to rows it drew before: not while it
// only goes on to new places.
TEST_F(ViewPictures, APageKeysRepaintKeepsNewRowsOnceTheWindowCameBack) {
  const struct {
    const char* name;
    std::vector<Rows> before;  // drawn before at x 0, one repaint each
    bool dropped;              // everything was dropped since
    Rows now;                  // the rows the key's repaint draws at x 0
    std::vector<std::pair<Rows, bool>> pieces;  // what to draw, and whether to keep it
  } cases[] = {
      {"rows never drawn", {}, false, {0, 10}, {{{0, 10}, false}}},
      {"rows next to those drawn before", {{0, 10}}, false, {10, 20}, {{{10, 20}, false}}},
      {"rows reaching past those drawn before", {{0, 10}}, false, {5, 15}, {{{5, 10}, true}, {{10, 15}, true}}},
      {"rows never drawn after the window came back", {{0, 10}, {0, 10}}, false, {20, 30}, {{{20, 30}, true}}},
      {"rows never drawn after everything was dropped", {{0, 10}, {0, 10}}, true, {20, 30}, {{{20, 30}, false}}},
  };
  for (const auto& c : cases) {
    pictures.DropAll();
    for (const Rows& rows : c.before) pictures.Plan(0, {rows}, keyOf);
    if (c.dropped) pictures.DropAll();
    std::vector<std::pair<Rows, bool>> pieces;
    for (const KViewPictures::Piece& piece : pictures.Plan(0, {c.now}, keyOf, true))
      pieces.emplace_back(piece.rows, piece.keep);
    EXPECT_EQ(pieces, c.pieces) << c.name;
  }
  // Rows shown from a kept strip are a place come back to too.
  pictures.DropAll();
  Keep(0, Rows{0, 10});
  Show(0, 0);
  const std::vector<KViewPictures::Piece> after = pictures.Plan(0, {Rows{20, 30}}, keyOf, true);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(after[0].keep) << "after rows were shown from a kept strip";
  // A piece whose drawing cannot be kept is drawn and not kept.
  const KViewPictures::KeyOf none = [](Rows) -> std::optional<std::uint64_t> { return std::nullopt; };
  const std::vector<KViewPictures::Piece> pieces = pictures.Plan(0, {Rows{40, 50}}, none, true);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_FALSE(pieces[0].keep);
}

}  // namespace
