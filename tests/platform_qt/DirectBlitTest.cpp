// Symbols are copied onto the screen's image straight from their bitmaps'
// pixels (CDC::BlitBitmapDirect) instead of through a memory device context
// made for each one. What lands, and what the call answers, must be what the
// copy through a memory device context gives: for monochrome and colour
// bitmaps, every raster operation the drawing code uses, natural size,
// stretched and shrunk, with the window origin moved, a clip set and the
// destination's own text and background colours.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <ostream>
#include <string>

#include "WidgetTestApp.h"
#include "platform/qt/KQtImageDC.h"
#include "support/CaseName.h"

namespace {
namespace direct_blit_test {

namespace {

constexpr int kSide = 40;

// A 9 x 7 picture with black, white and (in colour) a few other pixels.
void MakePicture(CBitmap& bitmap, bool colour) {
  constexpr int kWidth = 9, kHeight = 7;
  ASSERT_TRUE(bitmap.CreateBitmap(kWidth, kHeight, 1, colour ? 32 : 1, nullptr));
  PixelSurface surface = bitmap.Pixels()->Surface();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      RgbWord pixel = (x + 2 * y) % 3 == 0 ? 0u : 0xFFFFFFu;
      if (colour && (x * y) % 4 == 1) pixel = 0x3080C0u;
      surface.Set(x, y, pixel);
    }
  }
}

// A destination with a pattern of its own, so that operations that read it show.
QImage Backdrop() {
  QImage image(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      image.setPixel(x, y, 0xFF000000u | static_cast<QRgb>((x * 37 + y * 91) * 2531));
  return image;
}

struct BlitCase {
  std::string name;
  bool colour;
  DWORD rop;
  int width;  // 9 x 7 is the natural size
  int height;
};

void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

// Sets up the destination the same way for both roads.
void Prepare(CDC& dc) {
  dc.SetWindowOrg(-3, 2);
  dc.IntersectClipRect(4, 0, 30, 26);
  dc.SetTextColor(RGB(200, 10, 10));
  dc.SetBkColor(RGB(10, 200, 10));
}

class DirectBlit : public ::testing::TestWithParam<BlitCase> {
 protected:
  void SetUp() override { WidgetTestApp(); }
};

TEST_P(DirectBlit, DrawsWhatACopyThroughAMemoryContextDraws) {
  const BlitCase& c = GetParam();
  CBitmap picture;
  MakePicture(picture, c.colour);
  const bool stretch = c.width != 9 || c.height != 7;
  // Placed at several points, one of them reaching past the clip.
  const POINT places[] = {{2, 3}, {20, 18}, {-4, -6}};

  QImage expected = Backdrop();
  {
    KQtImageDC dc(expected);
    Prepare(dc);
    for (const POINT& at : places) {
      std::unique_ptr<CDC> memory = dc.CreateCompatibleDC();
      ASSERT_NE(memory, nullptr);
      CBitmap* previous = memory->SelectObject(&picture);
      ASSERT_NE(previous, nullptr);
      BOOL drawn;
      if (stretch) {
        dc.SetStretchBltMode(BLACKONWHITE);
        drawn = dc.StretchBlt(at.x, at.y, c.width, c.height, memory.get(), 0, 0, 9, 7, c.rop);
      } else {
        drawn = dc.BitBlt(at.x, at.y, c.width, c.height, memory.get(), 0, 0, c.rop);
      }
      EXPECT_TRUE(drawn);
      memory->SelectObject(previous);
    }
  }

  QImage got = Backdrop();
  {
    KQtImageDC dc(got);
    Prepare(dc);
    dc.SetStretchBltMode(HALFTONE);  // a stretching copy sets its own mode
    for (const POINT& at : places) {
      BOOL drawn = FALSE;
      ASSERT_TRUE(dc.BlitBitmapDirect(at.x, at.y, c.width, c.height, picture, stretch, c.rop, drawn));
      EXPECT_TRUE(drawn);
    }
    EXPECT_EQ(dc.GetStretchBltMode(), stretch ? BLACKONWHITE : HALFTONE);
  }

  int differing = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) differing += got.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DirectBlit,
    ::testing::Values(BlitCase{"a monochrome symbol anded on", false, SRCAND, 9, 7},
                      BlitCase{"a monochrome symbol copied", false, SRCCOPY, 9, 7},
                      BlitCase{"a monochrome symbol painted over", false, SRCPAINT, 9, 7},
                      BlitCase{"a monochrome symbol inverted on", false, SRCINVERT, 9, 7},
                      BlitCase{"a monochrome symbol copied inverted", false, NOTSRCCOPY, 9, 7},
                      BlitCase{"a monochrome symbol merged with the brush", false, MERGECOPY, 9, 7},
                      BlitCase{"a colour picture anded on", true, SRCAND, 9, 7},
                      BlitCase{"a colour picture copied", true, SRCCOPY, 9, 7},
                      BlitCase{"a monochrome symbol stretched", false, SRCAND, 14, 11},
                      BlitCase{"a monochrome symbol shrunk keeping its black", false, SRCAND, 5, 4},
                      BlitCase{"a colour picture shrunk", true, SRCCOPY, 6, 3}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

// A symbol drawn through a clip shows, inside the clip, what it shows drawn
// without one, and leaves the rest alone: placed wholly inside and wholly
// outside the clip, and with one column or row of its pixels over each edge
// of it (the clip is x 7 to 33, y 0 to 24 on the image).
TEST(DirectBlitClip, ASymbolShowsInsideTheClipWhatItShowsWithoutOne) {
  WidgetTestApp();
  CBitmap picture;
  MakePicture(picture, false);
  const QRect clip(QPoint(7, 0), QPoint(32, 23));
  struct Place {
    const char* where;
    POINT at;
  };
  const Place places[] = {{"inside", {10, 10}},          {"one column over the left edge", {-4, 10}},
                          {"one column over the right edge", {29, 10}}, {"one row over the top edge", {10, -4}},
                          {"one row over the bottom edge", {10, 25}},   {"wholly left of it", {-6, 10}},
                          {"wholly below it", {10, 26}}};
  for (const Place& place : places) {
    const QImage backdrop = Backdrop();
    QImage whole = backdrop;
    {
      KQtImageDC dc(whole);
      Prepare(dc);
      dc.SelectClipRgn(nullptr);
      BOOL drawn = FALSE;
      ASSERT_TRUE(dc.BlitBitmapDirect(place.at.x, place.at.y, 9, 7, picture, false, SRCAND, drawn));
    }
    QImage got = backdrop;
    {
      KQtImageDC dc(got);
      Prepare(dc);
      BOOL drawn = FALSE;
      ASSERT_TRUE(dc.BlitBitmapDirect(place.at.x, place.at.y, 9, 7, picture, false, SRCAND, drawn));
      EXPECT_TRUE(drawn) << place.where;
    }
    int differing = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        differing += got.pixel(x, y) != (clip.contains(x, y) ? whole : backdrop).pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << place.where;
    EXPECT_NE(whole, backdrop) << place.where << ": the symbol shows somewhere";
  }
}

// On a window known to be opaque (painted over its background), a symbol
// anded on in black or painted on in white writes only its own black or
// white pixels, a column of the symbol's bits at a time: the same picture as
// on a window not known to be opaque. The symbol is wider than such a column
// and has rows of solid black, of single dots and of nothing; it is placed
// inside the clip, over its left and right edges at odd offsets, and at a
// negative place.
TEST(DirectBlitOpaque, ASymbolLandsOnAnOpaqueWindowAsOnAnyOther) {
  WidgetTestApp();
  constexpr int kWidth = 70, kHeight = 6;
  CBitmap picture;
  ASSERT_TRUE(picture.CreateBitmap(kWidth, kHeight, 1, 1, nullptr));
  PixelSurface surface = picture.Pixels()->Surface();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool black = y == 1 || (y == 2 && x % 7 == 3) || (y >= 4 && (x * 5 + y) % 9 < 4);
      surface.Set(x, y, black ? 0u : 0xFFFFFFu);
    }
  }
  struct Case {
    const char* what;
    DWORD rop;
    COLORREF text;
    COLORREF background;
  };
  const Case cases[] = {{"black anded on", SRCAND, RGB(0, 0, 0), RGB(255, 255, 255)},
                        {"white painted on", SRCPAINT, RGB(255, 255, 255), RGB(0, 0, 0)}};
  const POINT places[] = {{1, 2}, {-5, 11}, {-41, 20}, {13, 30}, {-9, -3}};
  for (const Case& c : cases) {
    const auto draw = [&](bool opaque) {
      QImage image(kSide, kSide + 6, QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < kSide; ++x)
          image.setPixel(x, y, 0xFF000000u | static_cast<QRgb>((x * 37 + y * 91) * 2531));
      KQtImageDC dc(image);
      if (opaque) dc.MarkOpaque();
      dc.IntersectClipRect(3, 0, 37, kSide + 4);
      dc.SetTextColor(c.text);
      dc.SetBkColor(c.background);
      for (const POINT& at : places) {
        BOOL drawn = FALSE;
        EXPECT_TRUE(dc.BlitBitmapDirect(at.x, at.y, kWidth, kHeight, picture, false, c.rop, drawn));
        EXPECT_TRUE(drawn);
      }
      return image;
    };
    EXPECT_EQ(draw(true), draw(false)) << c.what;
  }
}

class DirectBlitRefusal : public ::testing::Test {
 protected:
  void SetUp() override { WidgetTestApp(); }
};

// A bitmap held by a memory device context cannot be selected into another:
// the copy through one fails, and so does the direct copy, drawing nothing.
TEST_F(DirectBlitRefusal, ABitmapSelectedElsewhereIsNotDrawn) {
  CBitmap picture;
  MakePicture(picture, false);
  QImage image = Backdrop();
  const QImage before = image;
  KQtImageDC dc(image);
  std::unique_ptr<CDC> holder = dc.CreateCompatibleDC();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->SelectObject(&picture), nullptr);
  BOOL drawn = TRUE;
  EXPECT_TRUE(dc.BlitBitmapDirect(2, 3, 9, 7, picture, false, SRCAND, drawn));
  EXPECT_FALSE(drawn);
  EXPECT_EQ(image, before);
}

}  // namespace

}  // namespace direct_blit_test
}  // namespace
