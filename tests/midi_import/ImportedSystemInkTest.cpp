// An imported score of sixteenths drawn as its window lays it out: each
// system's band of the page is cut to the ink its music draws, so that a
// sheet holds as many systems as the music allows, and no system's ink runs
// out of its band into the empty text line that parts it from the next.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <utility>
#include <vector>

#include "ImportedLayout.h"
#include "common/SymbolCache.h"
#include "common/ViewServices.h"
#include "platform/SymbolLoader.h"
#include "platform/qt/KQtImageDC.h"
#include "platform/qt/KQtSymbolLoader.h"
#include "support/GuiTestApp.h"
#include "support/ImageTestSupport.h"

namespace {
namespace imported_system_ink_test {

namespace {

using namespace smftest;
using importtest::Sixteenths;

class ImportedSystemInk : public importtest::ImportedLayoutFixture {
 protected:
  void SetUp() override {
    GuiTestApp();
    ImportedLayoutFixture::SetUp();
    SelectSymbolSize(0, 0);
  }

  KQtSymbolLoader loader{QStringLiteral(STAVLIN_RESOURCE_DIR)};
  ScopedSymbolLoader loaderScope{loader};
};

// The first and last inked row of the image between rows top and bottom
// (inclusive); first > last when none is.
std::pair<int, int> InkedRows(const QImage& image, int top, int bottom) {
  int first = bottom + 1;
  int last = top - 1;
  for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y) {
    if (!stavlin_test::Inked(image, 0, y, image.width(), y + 1)) continue;
    first = std::min(first, y);
    last = y;
  }
  return {first, last};
}

struct Melody {
  const char* name;
  std::vector<int> keys;
};

// E4 .. F5, within the staff's lines; C4 .. C6 by leaps, with ledger lines
// above and below; and a walk up to C sharp 6, whose sharp stands highest.
const std::vector<Melody> kMelodies = {
    {"WithinTheStaff", {64, 67, 71, 74, 77, 72, 69, 65}},
    {"TwoOctavesByLeaps", {60, 84, 62, 81, 64, 79, 72, 60}},
    {"UpToCSharp6", {72, 76, 79, 81, 83, 85, 83, 79, 76, 74, 71, 67}},
};

// Rows a system's band may keep blank at its top and bottom (and the line
// gap at its bottom): a few rows by which the ink of a symbol's picture is
// counted beyond what it draws.
constexpr int kSlack = 4;

TEST_F(ImportedSystemInk, EachSystemsBandIsCutToTheInkItsMusicDraws) {
  for (const Melody& melody : kMelodies) {
    SCOPED_TRACE(melody.name);
    MidiFileImportResult result = Import(Smf(1, 480, {Sixteenths(melody.keys, 8)}));
    ASSERT_NE(result.document, nullptr);
    CStavlinView& view = Open(std::move(result));
    const int count = view.GetDisplayLineCount();
    ASSERT_GT(count, 0);
    QImage image = stavlin_test::WhiteImage(1000, view.GetDisplayEntry(count - 1).bottom + 10);
    {
      KQtImageDC dc(image);
      dc.IntersectClipRect(0, 0, image.width(), image.height());
      view.OnDraw(&dc);
    }
    int systems = 0;
    for (int d = 0; d < count; ++d) {
      KLineObj* line = view.GetDisplayLineObj(d);
      if (line == nullptr || line->GetFamily() != KLineObj::kFamilyStaff) continue;
      ++systems;
      const DisplayLine& band = view.GetDisplayEntry(d);
      const auto [first, last] = InkedRows(image, band.top, band.bottom);
      ASSERT_LE(first, last) << "system " << systems << " draws nothing";
      EXPECT_LE(first - band.top, kSlack)
          << "system " << systems << " rows " << band.top << ".." << band.bottom;
      EXPECT_LE(band.bottom - last, g_lineGap + kSlack)
          << "system " << systems << " rows " << band.top << ".." << band.bottom;
      // The empty text line after it stays blank: nothing runs out of the band.
      ASSERT_LT(d + 1, count);
      const DisplayLine& after = view.GetDisplayEntry(d + 1);
      const auto [spill, spillLast] = InkedRows(image, after.top, after.bottom);
      EXPECT_GT(spill, spillLast) << "system " << systems << " inks row " << spill << " below its band";
    }
    EXPECT_GE(systems, 4);
  }
}

}  // namespace

}  // namespace imported_system_ink_test
}  // namespace
