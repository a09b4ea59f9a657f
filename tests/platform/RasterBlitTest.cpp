// Blits that copy pixel for pixel (every symbol drawn on the screen) against
// the definition of a blit, pixel by pixel: each destination pixel inside the
// destination rectangle, the clip and both surfaces becomes the raster
// operation of pattern, converted source and destination; every other pixel
// keeps its value.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/GdiConstants.h"
#include "platform/RasterOps.h"

namespace {
namespace raster_blit_test {

namespace {

// How a source's bits are drawn: at random; three in four set, as in a
// symbol's mostly white picture (whole bytes of set bits among the others);
// three in four clear, as in a symbol's solid black (runs of clear bits).
enum class Bits { Random, MostlySet, MostlyClear };

struct Surface {
  std::vector<std::uint32_t> words;
  PixelSurface pixels;
  Surface(int width, int height, int bitsPixel, std::mt19937& random, Bits bits = Bits::Random) {
    const int stride = BitmapData::StrideFor(width, bitsPixel);
    words.resize(static_cast<size_t>(stride / 4) * height);
    for (std::uint32_t& w : words) {
      w = random();
      if (bits == Bits::MostlySet) w |= random();
      if (bits == Bits::MostlyClear) w &= random();
      if (bitsPixel == 32) w |= 0xFF000000u;
    }
    pixels = PixelSurface{reinterpret_cast<BYTE*>(words.data()), width, height, stride, bitsPixel};
  }
};

// The blit by its definition.
std::vector<RgbWord> Expected(const PixelSurface& dest, const CRect& destRect, const CRect& clip,
                              const PixelSurface& src, const CRect& srcRect, DWORD rop,
                              const raster::BlitColors& colors) {
  std::vector<RgbWord> out;
  for (int y = 0; y < dest.height; ++y) {
    for (int x = 0; x < dest.width; ++x) {
      RgbWord d = dest.Get(x, y);
      const int sx = x - destRect.left + srcRect.left;
      const int sy = y - destRect.top + srcRect.top;
      const bool inside =
          destRect.PtInRect(CPoint(x, y)) && clip.PtInRect(CPoint(x, y)) && src.Contains(sx, sy);
      if (inside) {
        RgbWord s = src.Get(sx, sy);
        if (src.IsMono()) s = (s & 1) ? colors.bkColor : colors.textColor;
        d = raster::ApplyRop3(raster::Rop3Code(rop), colors.pattern, s, d) & 0xFFFFFF;
      }
      out.push_back(d);
    }
  }
  return out;
}

std::vector<RgbWord> Pixels(const PixelSurface& surface) {
  std::vector<RgbWord> out;
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x) out.push_back(surface.Get(x, y));
  return out;
}

TEST(RasterBlit, UnstretchedBlitsPaintWhatTheDefinitionSays) {
  struct Place {
    const char* what;
    CRect dest;
    CRect clip;
    CPoint sourceAt;
  };
  // The wide places draw rows longer than the blit takes in one go.
  const Place places[] = {
      {"inside everything", CRect(3, 2, 20, 12), CRect(0, 0, 40, 30), CPoint(1, 1)},
      {"cut by the clip", CRect(3, 2, 20, 12), CRect(8, 5, 15, 9), CPoint(0, 0)},
      {"past the destination's edges", CRect(-4, -3, 30, 25), CRect(-100, -100, 100, 100), CPoint(0, 0)},
      {"past the source's edges", CRect(10, 10, 35, 28), CRect(0, 0, 40, 30), CPoint(9, 6)},
      {"odd bit offsets", CRect(5, 1, 38, 29), CRect(0, 0, 40, 30), CPoint(3, 0)},
      {"wider than a word of bits", CRect(2, 3, 150, 20), CRect(0, 0, 160, 30), CPoint(5, 1)},
      {"wide, cut by the clip at odd offsets", CRect(1, 0, 158, 30), CRect(9, 2, 131, 27), CPoint(2, 0)},
  };
  const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGECOPY, 0x00B8074A};
  // What a monochrome source's 0 and 1 bits become: any two colours, a
  // symbol's black on white (whose white ANDed on changes nothing), and
  // white on black (whose black ORed or XORed on changes nothing).
  struct Colours {
    RgbWord text;
    RgbWord background;
  };
  const Colours colourPairs[] = {{0x123456, 0xFEDCBA}, {0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}};
  std::mt19937 random(7);
  // An opaque destination (its pixels' top bytes known to be 0xFF) is left
  // alone where the source changes nothing: the same picture either way.
  for (const bool opaque : {false, true}) {
    for (const int sourceBits : {1, 32}) {
      for (const Bits bits : {Bits::Random, Bits::MostlySet, Bits::MostlyClear}) {
        for (const Colours& pair : colourPairs) {
          for (const Place& place : places) {
            for (const DWORD rop : rops) {
              Surface dest(160, 30, 32, random);
              // A source wide enough for the wide places.
              Surface source(place.dest.Width() > 34 ? 160 : 26, 18, sourceBits, random, bits);
              raster::BlitColors colors;
              colors.textColor = pair.text;
              colors.bkColor = pair.background;
              colors.pattern = 0x00FF80;
              colors.destOpaque = opaque;
              const CRect srcRect(place.sourceAt, place.dest.Size());
              const std::vector<RgbWord> expected =
                  Expected(dest.pixels, place.dest, place.clip, source.pixels, srcRect, rop, colors);
              raster::Blit(dest.pixels, place.dest, place.clip, source.pixels, srcRect, rop, BLACKONWHITE,
                           colors);
              const bool allOpaque = std::all_of(dest.words.begin(), dest.words.end(),
                                                 [](std::uint32_t w) { return (w >> 24) == 0xFF; });
              const char* density = bits == Bits::MostlySet     ? " mostly set"
                                    : bits == Bits::MostlyClear ? " mostly clear"
                                                                : "";
              EXPECT_EQ(Pixels(dest.pixels), expected)
                  << place.what << ", source of " << sourceBits << " bits" << density << ", colours "
                  << std::hex << pair.text << " on " << pair.background << ", rop " << rop
                  << (opaque ? ", opaque destination" : "");
              EXPECT_TRUE(allOpaque) << place.what << ", rop " << rop
                                     << (opaque ? ", opaque destination" : "");
            }
          }
        }
      }
    }
  }
}

TEST(RasterPatBlt, PatternOperationsPaintWhatTheDefinitionSays) {
  struct Place {
    const char* what;
    CRect rect;
    CRect clip;
  };
  const Place places[] = {
      {"inside everything", CRect(3, 2, 20, 12), CRect(0, 0, 40, 30)},
      {"cut by the clip", CRect(3, 2, 20, 12), CRect(8, 5, 15, 9)},
      {"past the surface's edges", CRect(-4, -3, 45, 33), CRect(-100, -100, 100, 100)},
      {"empty", CRect(10, 10, 10, 20), CRect(0, 0, 40, 30)},
  };
  const DWORD rops[] = {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS};
  std::mt19937 random(5);
  for (const int bitsPixel : {32, 1}) {
    for (const Place& place : places) {
      for (const DWORD rop : rops) {
        Surface dest(40, 30, bitsPixel, random);
        constexpr RgbWord kPattern = 0x30C0F0;
        std::vector<RgbWord> expected;
        for (int y = 0; y < dest.pixels.height; ++y) {
          for (int x = 0; x < dest.pixels.width; ++x) {
            RgbWord d = dest.pixels.Get(x, y);
            if (place.rect.PtInRect(CPoint(x, y)) && place.clip.PtInRect(CPoint(x, y)))
              d = dest.pixels.Native(
                  raster::ApplyRop3(raster::Rop3Code(rop), dest.pixels.Native(kPattern), 0, d));
            expected.push_back(d);
          }
        }
        raster::PatBlt(dest.pixels, place.rect, place.clip, rop, kPattern, true);
        EXPECT_EQ(Pixels(dest.pixels), expected)
            << place.what << ", rop " << std::hex << rop << ", " << std::dec << bitsPixel << " bits a pixel";
      }
    }
  }
}

}  // namespace

}  // namespace raster_blit_test
}  // namespace
