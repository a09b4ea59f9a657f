// Text coverage blended onto a surface against the definition, pixel by
// pixel: inside the coverage, the clip and the surface, a pixel of no
// coverage keeps its colour, a fully covered one takes the text colour, and
// a partly covered one the mix of both in proportion (a monochrome surface
// takes the colour where the coverage is at least half); every other pixel
// keeps its value.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/RasterOps.h"

namespace {
namespace raster_coverage_test {

namespace {

struct Surface {
  std::vector<std::uint32_t> words;
  PixelSurface pixels;
  Surface(int width, int height, int bitsPixel, std::mt19937& random) {
    const int stride = BitmapData::StrideFor(width, bitsPixel);
    words.resize(static_cast<size_t>(stride / 4) * height);
    for (std::uint32_t& w : words) w = random() | (bitsPixel == 32 ? 0xFF000000u : 0u);
    pixels = PixelSurface{reinterpret_cast<BYTE*>(words.data()), width, height, stride, bitsPixel};
  }
};

std::vector<RgbWord> Pixels(const PixelSurface& surface) {
  std::vector<RgbWord> out;
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x) out.push_back(surface.Get(x, y));
  return out;
}

std::vector<RgbWord> Expected(const PixelSurface& dest, const CPoint& origin, int width, int height,
                              const std::vector<BYTE>& coverage, int stride, const CRect& clip,
                              RgbWord colour) {
  std::vector<RgbWord> out;
  for (int y = 0; y < dest.height; ++y) {
    for (int x = 0; x < dest.width; ++x) {
      RgbWord d = dest.Get(x, y);
      const int cx = x - origin.x;
      const int cy = y - origin.y;
      if (cx >= 0 && cy >= 0 && cx < width && cy < height && clip.PtInRect(CPoint(x, y))) {
        const unsigned a = coverage[static_cast<size_t>(cy) * stride + cx];
        if (dest.IsMono()) {
          if (a >= 128) d = dest.Native(colour);
        } else if (a == 255) {
          d = colour;
        } else if (a != 0) {
          RgbWord mixed = 0;
          for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned under = (d >> shift) & 0xFF, over = (colour >> shift) & 0xFF;
            mixed |= static_cast<RgbWord>((under * (255 - a) + over * a + 127) / 255) << shift;
          }
          d = mixed;
        }
      }
      out.push_back(d);
    }
  }
  return out;
}

TEST(RasterCoverage, BlendedTextPaintsWhatTheDefinitionSays) {
  struct Place {
    const char* what;
    CPoint origin;
    CRect clip;
  };
  // The coverage is 37 x 11: runs of bare pixels longer and shorter than
  // eight, ending at and short of the right edge, cut at odd columns.
  const Place places[] = {
      {"inside everything", CPoint(3, 2), CRect(0, 0, 50, 20)},
      {"cut by the clip at odd columns", CPoint(3, 2), CRect(6, 4, 29, 9)},
      {"past the surface's left and top", CPoint(-5, -3), CRect(-100, -100, 100, 100)},
      {"past the surface's right and bottom", CPoint(20, 12), CRect(0, 0, 50, 20)},
  };
  // Where the text is: a few marks among bare pixels, dense marks, none.
  const int markEvery[] = {13, 2, 0};
  constexpr int kWidth = 37;
  constexpr int kHeight = 11;
  constexpr int kStride = 40;
  std::mt19937 random(11);
  for (const int bitsPixel : {32, 1}) {
    for (const int every : markEvery) {
      for (const Place& place : places) {
        std::vector<BYTE> coverage(static_cast<size_t>(kStride) * kHeight, 0);
        for (int i = 0; every > 0 && i < kStride * kHeight; ++i) {
          if (static_cast<int>(random() % every) == 0) {
            const int kind = static_cast<int>(random() % 3);
            coverage[static_cast<size_t>(i)] = kind == 0 ? 255 : static_cast<BYTE>(1 + random() % 254);
          }
        }
        Surface dest(50, 20, bitsPixel, random);
        const RgbWord colour = 0x2050E0;
        const std::vector<RgbWord> expected =
            Expected(dest.pixels, place.origin, kWidth, kHeight, coverage, kStride, place.clip, colour);
        raster::BlendCoverage(dest.pixels, place.origin, kWidth, kHeight, coverage.data(), kStride,
                              place.clip, colour);
        EXPECT_EQ(Pixels(dest.pixels), expected)
            << place.what << ", a mark every " << every << " pixels, " << bitsPixel << " bits a pixel";
      }
    }
  }
}

}  // namespace

}  // namespace raster_coverage_test
}  // namespace
