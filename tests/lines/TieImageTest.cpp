// Ties made by the range command and by converting tie codes, drawn on a real
// image of a treble staff with the program's symbol pictures. The picture is
// written to the temporary folder (stavlin-ties.png and a three times
// magnified copy) for a look; the test checks that each tie's curve lies on
// its side of the notes, between their columns.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <vector>

#include "SpeedLineTestSupport.h"
#include "SymbolImageTestSupport.h"
#include "model/KExtendedObj.h"
#include "platform/RecordingDC.h"
#include "platform/qt/KQtImageDC.h"
#include "support/ImageTestSupport.h"

namespace {
namespace tie_image_test {

namespace {

using namespace speedline;
using namespace stavlin_test;

class TieImage : public SymbolImageTest {
 protected:
  // Any black pixel in the rectangle [x1, x2] x [y1, y2].
  static bool AnyBlack(const QImage& image, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (image.pixel(x, y) == kBlack) return true;
    return false;
  }
};

// Two quarters tied on to column 1 by the range, and a quarter with a tie
// code below it tied on to column 4.
void TiedLine(KListLine& line) {
  FillLine(line, {
                     StaffColumn(0, {{16, 9}, {20, 9}}),
                     StaffColumn(1, {{16, 9}, {20, 9}}),
                     StaffColumn(3, {{18, 9}, {18, 32}}),
                     StaffColumn(4, {{18, 9}}),
                 });
  line.TieNotesInRange('t', 0, 2);
  line.ConvertTieCodes();
}

constexpr int kLeft = 10;
constexpr int kTop = 10 + 22;  // the top staff line
constexpr int kX0 = kLeft + 34;

void DrawTies(CDC& dc, KListLine& line) {
  const CObList& ties = *line.GetAttachments();
  for (POSITION node = ties.GetHeadPosition(); node != nullptr;) {
    auto* tie = static_cast<KExtendedObj*>(ties.GetNext(node));
    tie->Draw(&dc, kStaffKind, kX0 + 18 * tie->GetPos(), kTop, 0);
  }
}

TEST_F(TieImage, TiesCurveAboveAndBelowTheirNotes) {
  KListLine line(0, kStaffKind, 0, -1, 0);
  TiedLine(line);
  ASSERT_EQ(line.GetAttachmentCount(), 3);
  KSpeedLine cache(kStaffKind, 0, line.GetObjList(), 0, 0, 0, 0, "");

  const int top = kTop;
  const int x0 = kX0;
  QImage image = WhiteImage(220, 90);
  {
    KQtImageDC dc(image);
    cache.Render(&dc, kLeft, 0, 10000, 10);
    DrawTies(dc, line);
  }
  SaveForLook(image, "stavlin-ties");

  // Step s lies at top + 3 (s - 14); the ties run between the column centres.
  const int between = x0 + 18;  // halfway from the centre of column 0 to that of column 1
  EXPECT_TRUE(AnyBlack(image, between - 2, top + 3 * 2 - 12, between + 2, top + 3 * 2 - 4));  // above step 16
  EXPECT_FALSE(AnyBlack(image, between - 2, top + 3 * 2 + 2, between + 2, top + 3 * 2 + 3));
  EXPECT_TRUE(AnyBlack(image, between - 2, top + 3 * 6 + 4, between + 2, top + 3 * 6 + 12));  // below step 20
  const int converted = x0 + 3 * 18 + 18;  // from column 3 to column 4
  EXPECT_TRUE(
      AnyBlack(image, converted - 2, top + 3 * 5 + 4, converted + 2, top + 3 * 5 + 12));  // below step 18
  EXPECT_FALSE(AnyBlack(image, converted - 2, top - 12, converted + 2, top - 2));
}

// A repaint draws the ties whose curves reach into the area it repaints,
// and no other: the lines drawn above an edited one for its group's bracket
// hold ties that the clip would take away whole.
TEST_F(TieImage, ATieIsDrawnOnlyWhenItsCurveReachesIntoTheRepaintedArea) {
  KListLine line(0, kStaffKind, 0, -1, 0);
  TiedLine(line);
  struct Case {
    const char* what;
    RECT clip;
    int curves;  // the curves drawn, two passes each
  };
  const Case cases[] = {
      {"rows above the staff", {0, 0, 220, 12}, 0},
      {"rows below the staff", {0, 75, 220, 90}, 0},
      {"columns left of the ties", {0, 0, kX0 - 4, 90}, 0},
      {"the rows of the staff's top line, under the tie above", {0, kTop - 1, 220, kTop + 1}, 2},
      {"the rows of the two ties below their notes", {0, kTop + 24, 220, kTop + 26}, 4},
      {"the columns of the tie on to column 4", {kX0 + 3 * 18 + 9, 0, kX0 + 4 * 18, 90}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingDC dc;
    dc.IntersectClipRect(&c.clip);
    DrawTies(dc, line);
    EXPECT_EQ(TargetLines(dc, {"PolyBezier"}).size(), static_cast<size_t>(c.curves));
  }
}

// Every band of rows or columns repainted shows the ties as the whole
// drawing did there.
TEST_F(TieImage, EveryBandRepaintedShowsTheTiesAsTheWholeDrew) {
  KListLine line(0, kStaffKind, 0, -1, 0);
  TiedLine(line);
  constexpr int kWidth = 220;
  constexpr int kHeight = 90;
  const auto draw = [&](QImage& image, const RECT* band) {
    KQtImageDC dc(image);
    if (band != nullptr) dc.IntersectClipRect(band);
    DrawTies(dc, line);
  };
  QImage whole = WhiteImage(kWidth, kHeight);
  draw(whole, nullptr);
  std::vector<RECT> bands;
  for (int y = 0; y < kHeight; y += 3) bands.push_back(RECT{0, y, kWidth, std::min(y + 4, kHeight)});
  for (int x = 0; x < kWidth; x += 3) bands.push_back(RECT{x, 0, std::min(x + 4, kWidth), kHeight});
  for (const RECT& band : bands) {
    QImage repainted = whole;
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x) repainted.setPixel(x, y, kWhite);
    draw(repainted, &band);
    int differing = 0;
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x) differing += repainted.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0) << band.left << "," << band.top << " to " << band.right << "," << band.bottom;
  }
}

}  // namespace

}  // namespace tie_image_test
}  // namespace
