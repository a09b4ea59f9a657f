/*
 * Checks KQtImageDC, a Windows-style device context that draws into a QImage, against pixels
 * worked out by hand or by helper walks. Monochrome CBitmaps are built from rows of '#' and '.'
 * and blitted through a compatible memory context, as drawing code does. These blits test raster
 * operations, colour mapping in both directions between monochrome and colour, and stretching.
 * Line tests compare against raster::LinePixels over FlattenBezier paths, cut to the clip. Text
 * tests compare against Qt's own rendering of the mapped font, and the on-demand background fill
 * is compared against a background filled first. Each fixture calls WidgetTestApp before drawing.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "WidgetTestApp.h"
#include "platform/RasterOps.h"
#include "platform/qt/KQtImageDC.h"
#include "platform/qt/QtBitmapImage.h"
#include "platform/qt/QtFontMapper.h"

namespace {
namespace qt_image_dc_test {

namespace {

// These are opaque ARGB values as QImage::pixel returns them for Format_RGB32, so they compare
// directly.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGrey = 0xFF808080;

QImage Filled(int width, int height, QRgb color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

// A monochrome bitmap from rows of '#' (black) and '.' (white).
void MakeMono(CBitmap& bitmap, const std::vector<std::string>& rows) {
  // The width comes from the first row, so every row must be the same length, and rows must not be
  // empty.
  const int width = static_cast<int>(rows.front().size()), height = static_cast<int>(rows.size());
  ASSERT_TRUE(bitmap.CreateBitmap(width, height, 1, 1, nullptr));
  PixelSurface surface = bitmap.Pixels()->Surface();
  // Each black pixel is set to colour 0 and each white one to 0xFFFFFF through the bitmap's pixel
  // surface.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      surface.Set(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 0 : 0xFFFFFF);
}

// An 8 by 6 ring with white all round, so every blit shows both ink and the white around it.
const std::vector<std::string> kGlyph = {
    "........", "..####..", ".#....#.", ".#....#.", "..####..", "........",
};

// Blits the bitmap through a memory device context, as the symbol code does.
void Blit(CDC& dc, CBitmap& bitmap, int x, int y, DWORD rop) {
  std::unique_ptr<CDC> memory = dc.CreateCompatibleDC();
  ASSERT_NE(memory, nullptr);
  // The previous bitmap is put back after the blit, so the source bitmap is no longer selected
  // into the memory context.
  CBitmap* old = memory->SelectObject(&bitmap);
  ASSERT_NE(old, nullptr);
  const CSize size = bitmap.GetSize();
  // The whole bitmap is copied from source offset 0,0.
  EXPECT_TRUE(dc.BitBlt(x, y, size.cx, size.cy, memory.get(), 0, 0, rop));
  memory->SelectObject(old);
}

class QtImageDC : public ::testing::Test {
 protected:
  void SetUp() override { WidgetTestApp(); }
};

TEST_F(QtImageDC, AndBlitOfAMonochromeGlyphKeepsItsBlackAndTheGreyAroundIt) {
  // On a grey background, white source pixels must leave the grey untouched while black ones
  // darken it.
  QImage image = Filled(20, 12, kGrey);
  CBitmap glyph;
  MakeMono(glyph, kGlyph);
  {
    // The context exists only inside this block, so the image is read after the context is
    // destroyed.
    KQtImageDC dc(image);
    Blit(dc, glyph, 5, 3, SRCAND);
  }
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int gx = x - 5, gy = y - 3;
      // Each image pixel is mapped back to glyph coordinates. For example, (7,4) gives gx=2, gy=1,
      // which is '#' in row 1, so black is expected there.
      const bool ink = gx >= 0 && gy >= 0 && gx < 8 && gy < 6 &&
                       kGlyph[static_cast<size_t>(gy)][static_cast<size_t>(gx)] == '#';
      EXPECT_EQ(image.pixel(x, y), ink ? kBlack : kGrey) << "at " << x << "," << y;
    }
}

TEST_F(QtImageDC, XorBlitTwiceRestoresTheImage) {
  QImage image(16, 16, QImage::Format_RGB32);
  // The gradient gives the pixels many different colours, so a pixel the XOR missed or flipped an
  // extra time would show.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(x * 16, y * 16, (x * y) & 0xFF));
  const QImage before = image.copy();
  CBitmap marker;
  MakeMono(marker, kGlyph);
  CBitmap colour;
  // The colour source is the image mirrored left to right, so under most pixels it differs from
  // the destination and XOR visibly changes them.
  ASSERT_TRUE(CreateBitmapFromQImage(colour, before.mirrored(true, false), false));

  KQtImageDC dc(image);
  for (CBitmap* source : {&marker, &colour}) {
    // SRCINVERT XORs the source into the destination, so doing it twice must cancel exactly. Both
    // the monochrome and the colour source are checked.
    Blit(dc, *source, 3, 4, SRCINVERT);
    EXPECT_NE(image, before);
    Blit(dc, *source, 3, 4, SRCINVERT);
    EXPECT_EQ(image, before);
  }
  // InvertRect is checked the same way: two inversions give back the original.
  dc.InvertRect(CRect(2, 2, 9, 9));
  EXPECT_NE(image, before);
  dc.InvertRect(CRect(2, 2, 9, 9));
  EXPECT_EQ(image, before);
}

TEST_F(QtImageDC, MonochromeSourceTakesTheTextColourForBlackAndTheBackgroundColourForWhite) {
  QImage image = Filled(10, 8, kGrey);
  CBitmap glyph;
  MakeMono(glyph, kGlyph);
  KQtImageDC dc(image);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.SetBkColor(RGB(0, 0, 255));
  // When a monochrome source is blitted onto colour, black source pixels take the text colour and
  // white ones take the background colour.
  Blit(dc, glyph, 0, 0, SRCCOPY);
  EXPECT_EQ(image.pixel(2, 1), qRgb(255, 0, 0));  // a black glyph pixel
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));  // a white one
  // (9,7) lies outside the 8 by 6 glyph placed at 0,0, so it keeps the grey.
  EXPECT_EQ(image.pixel(9, 7), kGrey);
}

TEST_F(QtImageDC, ColourOntoMonochromeGivesWhiteWhereTheSourceHasItsBackgroundColour) {
  QImage screen = Filled(4, 4, kWhite);
  KQtImageDC dc(screen);
  CBitmap colour, mono;
  QImage picture = Filled(3, 1, qRgb(0, 255, 0));
  picture.setPixel(1, 0, qRgb(200, 200, 200));
  ASSERT_TRUE(CreateBitmapFromQImage(colour, picture, false));
  ASSERT_TRUE(mono.CreateBitmap(3, 1, 1, 1, nullptr));

  std::unique_ptr<CDC> from = dc.CreateCompatibleDC(), to = dc.CreateCompatibleDC();
  from->SelectObject(&colour);
  to->SelectObject(&mono);
  // When colour is copied onto monochrome, pixels equal to the source context's background colour
  // (green here) become white and all others become black.
  from->SetBkColor(RGB(0, 255, 0));
  to->BitBlt(0, 0, 3, 1, from.get(), 0, 0, SRCCOPY);
  EXPECT_EQ(to->GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(to->GetPixel(1, 0), RGB(0, 0, 0));  // light grey, but not the background colour
  EXPECT_EQ(to->GetPixel(2, 0), RGB(255, 255, 255));
}

struct LineCase {
  const char* name;
  CPoint from;
  CPoint to;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class QtImageDCLines : public QtImageDC, public ::testing::WithParamInterface<LineCase> {};

TEST_P(QtImageDCLines, LineToPaintsItsStartButNotItsEnd) {
  const LineCase& c = GetParam();
  QImage image = Filled(20, 20, kWhite);
  KQtImageDC dc(image);
  dc.MoveTo(c.from);
  dc.LineTo(c.to);
  // LineTo moves the current position to its end point.
  EXPECT_EQ(dc.GetCurrentPosition(), c.to);
  EXPECT_EQ(image.pixel(c.from.x, c.from.y), kBlack);
  EXPECT_EQ(image.pixel(c.to.x, c.to.y), kWhite);
  // The pixel before the end is painted: the line runs all the way up to it.
  const CPoint before(c.to.x - (c.to.x > c.from.x) + (c.to.x < c.from.x),
                      c.to.y - (c.to.y > c.from.y) + (c.to.y < c.from.y));
  // `before` is one pixel back from the end along each moving axis. Rightwards (2,5) to (12,5)
  // gives (11,5), and UpAndLeft (15,15) to (5,5) gives (6,6).
  EXPECT_EQ(image.pixel(before.x, before.y), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    QtImageDC, QtImageDCLines,
    ::testing::Values(LineCase{"Rightwards", {2, 5}, {12, 5}}, LineCase{"Leftwards", {12, 5}, {2, 5}},
                      LineCase{"Downwards", {4, 1}, {4, 15}}, LineCase{"Diagonal", {1, 1}, {11, 11}},
                      LineCase{"UpAndLeft", {15, 15}, {5, 5}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct AxisLineCase {
  const char* name;
  CPoint from;
  CPoint to;
  bool curve;  // drawn as a Bezier curve, which paints its very end too
};
void PrintTo(const AxisLineCase& c, std::ostream* os) { *os << c.name; }

class QtImageDCAxisLines : public QtImageDC, public ::testing::WithParamInterface<AxisLineCase> {};

// Draws the case's line or curve with the context's pen and gives the points
// of the path the general walk follows: the two ends of a line, or the
// flattened curve.
std::vector<CPoint> DrawCase(KQtImageDC& dc, const AxisLineCase& c) {
  if (!c.curve) {
    dc.MoveTo(c.from);
    dc.LineTo(c.to);
    return {c.from, c.to};
  }
  // A cubic whose control points sit on its ends is a straight path drawn by PolyBezier.
  const POINT points[4] = {c.from, c.from, c.to, c.to};
  dc.PolyBezier(points, 4);
  // The reference path comes from the same flattening helper.
  std::vector<CPoint> path = raster::FlattenBezier(c.from, c.from, c.to, c.to);
  // If flattening yields a single point, it is doubled so the walk below still has one segment.
  if (path.size() < 2) path.push_back(path.front());
  return path;
}

// Horizontal and vertical solid lines take a shorter road than other lines:
// they must paint exactly the pixels of the general line walk, cut to the
// clip, and an XOR pen must touch each of them once.
TEST_P(QtImageDCAxisLines, PaintExactlyTheWalkedPixelsInsideTheClip) {
  const AxisLineCase& c = GetParam();
  QImage image = Filled(30, 30, kWhite);
  KQtImageDC dc(image);
  // The clip runs from 5 up to, but not including, 25 on both axes, matching the bounds tests
  // below.
  dc.IntersectClipRect(5, 5, 25, 25);
  // XOR with a white pen turns white into black and black back into white, so a pixel touched
  // twice would end white again.
  dc.SetROP2(R2_XORPEN);
  CPen white(PS_SOLID, 0, RGB(255, 255, 255));
  dc.SelectObject(&white);
  // The general walk: every segment's pixels in turn (the last with its end
  // when the path asks for it), each one flipped by the XOR pen.
  const std::vector<CPoint> path = DrawCase(dc, c);
  QImage expected = Filled(30, 30, kWhite);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    // For a plain line the end pixel is left out, as LineTo does. Only a curve's final segment
    // includes its end.
    for (const CPoint& p : raster::LinePixels(path[i], path[i + 1], c.curve && i + 2 == path.size())) {
      if (p.x < 5 || p.x >= 25 || p.y < 5 || p.y >= 25) continue;
      expected.setPixel(p.x, p.y, expected.pixel(p.x, p.y) == kWhite ? kBlack : kWhite);
    }
  }
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

// A copy pen (the staff lines, stems and bar lines) writes its colour
// straight into the rows: the same pixels as the walk, in the pen's colour,
// over whatever was there.
TEST_P(QtImageDCAxisLines, CopyPenPaintsItsColourOnExactlyTheWalkedPixelsInsideTheClip) {
  const AxisLineCase& c = GetParam();
  constexpr QRgb kRed = 0xFFC00000;
  QImage image = Filled(30, 30, kGrey);
  image.setPixel(10, 10, kWhite);  // what lay under the pen does not count
  QImage expected = image;
  KQtImageDC dc(image);
  dc.IntersectClipRect(5, 5, 25, 25);
  CPen red(PS_SOLID, 0, RGB(0xC0, 0, 0));
  dc.SelectObject(&red);
  const std::vector<CPoint> path = DrawCase(dc, c);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    for (const CPoint& p : raster::LinePixels(path[i], path[i + 1], c.curve && i + 2 == path.size())) {
      // Each walked pixel inside the clip is set to red rather than toggled, so a pixel visited
      // twice still ends red.
      if (p.x >= 5 && p.x < 25 && p.y >= 5 && p.y < 25) expected.setPixel(p.x, p.y, kRed);
    }
  }
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(image.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

// The cases cover lines that cross the clip or start or end inside it, lines wholly outside it,
// and a single point with and without its end. They also include diagonals that take the general
// path and curves on or just past the clip's last row (24 is inside, 25 is outside).
INSTANTIATE_TEST_SUITE_P(
    QtImageDC, QtImageDCAxisLines,
    ::testing::Values(AxisLineCase{"RightwardsAcrossTheClip", {0, 10}, {29, 10}, false},
                      AxisLineCase{"LeftwardsEndingInsideTheClip", {29, 12}, {8, 12}, false},
                      AxisLineCase{"DownwardsStartingInsideTheClip", {7, 9}, {7, 29}, false},
                      AxisLineCase{"UpwardsCurveWithItsEndPainted", {20, 24}, {20, 6}, true},
                      AxisLineCase{"RowAboveTheClip", {0, 2}, {29, 2}, false},
                      AxisLineCase{"ColumnRightOfTheClip", {26, 0}, {26, 29}, false},
                      AxisLineCase{"PointWithoutItsEnd", {10, 10}, {10, 10}, false},
                      AxisLineCase{"CurveOfOnePoint", {10, 10}, {10, 10}, true},
                      AxisLineCase{"DiagonalStillWalked", {6, 6}, {20, 14}, false},
                      AxisLineCase{"DiagonalCurveCutByTheClip", {2, 3}, {27, 21}, true},
                      AxisLineCase{"CurveAlongTheClipsLastRow", {0, 24}, {29, 24}, true},
                      AxisLineCase{"CurveJustBelowTheClip", {0, 25}, {29, 27}, true}),
    [](const ::testing::TestParamInfo<AxisLineCase>& info) { return std::string(info.param.name); });

TEST_F(QtImageDC, LinesFarLongerThanTheImageDrawOnlyTheirVisiblePart) {
  QImage image = Filled(20, 20, kWhite);
  KQtImageDC dc(image);
  // The ends lie two billion pixels out on both sides, so the span between them is beyond the
  // range of int. Each line must still cover row 5 or column 10 across the whole image.
  dc.MoveTo(-2000000000, 5);
  dc.LineTo(2000000000, 5);
  dc.MoveTo(10, -2000000000);
  dc.LineTo(10, 2000000000);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(image.pixel(i, 5), kBlack);
    EXPECT_EQ(image.pixel(10, i), kBlack);
  }
  EXPECT_EQ(image.pixel(3, 3), kWhite);
}

// The first and last rows holding a pixel that differs from `background`.
std::pair<int, int> InkRows(const QImage& image, QRgb background) {
  // Returns -1,-1 when every pixel matches the background.
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

TEST_F(QtImageDC, TextOutPlacesTheTopOfTheCharacterCellAtY) {
  LOGFONT logFont;
  logFont.lfHeight = 24;
  SetFaceName(logFont, "Arial");
  CFont font;
  font.CreateFontIndirect(&logFont);

  QImage image = Filled(60, 60, kWhite);
  KQtImageDC dc(image);
  dc.SelectObject(&font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  // With TRANSPARENT mode only the glyph ink differs from white, so InkRows finds the text rows.
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(4, 20, "HdI");
  const auto [first, last] = InkRows(image, kWhite);
  // Tall letters start a little below y (the internal leading), never above,
  // and the ink stays inside the cell.
  EXPECT_GE(first, 20);
  // Two pixels of slack are allowed beyond the internal leading.
  EXPECT_LE(first, 20 + tm.tmInternalLeading + 2);
  EXPECT_LT(last, 20 + tm.tmHeight);
  // Precisely: the baseline is y + ascent, so the ink sits where the font's
  // own glyph box puts it under that baseline.
  const QRect ink = QFontMetrics(QtFontMapper::ToQFont(logFont)).tightBoundingRect("HdI");
  // tightBoundingRect is measured from the baseline, so its top is negative. With an ascent of 22
  // and ink.top() of -17, for example, the first ink row would be 20 + 22 - 17 = 25.
  EXPECT_NEAR(first, 20 + tm.tmAscent + ink.top(), 1);
  EXPECT_NEAR(last, 20 + tm.tmAscent + ink.bottom(), 1);

  // In OPAQUE mode the whole cell is filled, from row y exactly.
  QImage opaque = Filled(60, 60, kWhite);
  KQtImageDC opaqueDC(opaque);
  opaqueDC.SelectObject(&font);
  opaqueDC.SetBkColor(RGB(255, 255, 0));
  opaqueDC.TextOut(4, 20, "HdI");
  // The cell covers rows 20 to 20 + tmHeight - 1 and starts at column 4. The pixels just outside
  // each edge must stay white.
  const CSize extent = opaqueDC.GetTextExtent("HdI");
  EXPECT_EQ(opaque.pixel(4, 19), kWhite);
  EXPECT_EQ(opaque.pixel(4, 20), qRgb(255, 255, 0));
  EXPECT_EQ(opaque.pixel(4, 20 + tm.tmHeight - 1), qRgb(255, 255, 0));
  EXPECT_EQ(opaque.pixel(4, 20 + tm.tmHeight), kWhite);
  EXPECT_EQ(opaque.pixel(4 + extent.cx, 20), kWhite);
}

// What a text in black looks like on white at (x, y) through the clip: Qt's
// coverage of it, rasterised with its cell's top-left at a whole pixel,
// blended by the coverage.
QImage TextAsQtDrawsIt(const LOGFONT& logFont, const char* text, int x, int y, const QRect& clip,
                       QSize size) {
  const QFont font = QtFontMapper::ToQFont(logFont);
  const QFontMetrics metrics(font);
  const int cell = metrics.ascent() + metrics.descent();
  const QString string = QString::fromLatin1(text);
  // The coverage image has a margin of one cell on each side, so glyph parts reaching past the
  // cell, such as an italic overhang, are not cut off.
  QImage coverage(metrics.horizontalAdvance(string) + 2 * cell, 3 * cell, QImage::Format_Alpha8);
  coverage.fill(0);
  {
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 255));
    // The baseline is placed at cell + ascent, so the cell's top-left sits at (cell, cell).
    painter.drawText(QPointF(cell, cell + metrics.ascent()), string);
  }
  QImage out = Filled(size.width(), size.height(), kWhite);
  for (int cy = 0; cy < coverage.height(); ++cy) {
    for (int cx = 0; cx < coverage.width(); ++cx) {
      // Shifting by -cell moves the cell's top-left to (x, y) in the output.
      const QPoint at(x - cell + cx, y - cell + cy);
      const int a = coverage.constScanLine(cy)[cx];
      if (a == 0 || !clip.contains(at) || !out.rect().contains(at)) continue;
      // Coverage a becomes a grey level, rounded: a=255 gives 0 (black), and a=128 gives
      // (255*127+127)/255 = 127.
      const int level = (255 * (255 - a) + 127) / 255;
      out.setPixel(at, qRgb(level, level, level));
    }
  }
  return out;
}

// A text is drawn the same wherever it stands and however the clip cuts it,
// the first time in its font and every time after, and a text in one font
// never takes the pixels of the same text in another.
TEST_F(QtImageDC, TextShowsWhatQtDrawsForItWhereverItStandsAndHoweverItIsCut) {
  struct Font {
    const char* face;
    LONG height;
    LONG weight;
    BYTE italic;
  };
  const Font fonts[] = {{"Arial", 16, 400, 0}, {"Times New Roman", 22, 400, 1}, {"Courier New", 14, 700, 0}};
  struct Place {
    const char* what;
    int x;
    int y;
    QRect clip;
  };
  // The places cover text wholly inside the image, text clipped to a small box through its middle,
  // and text running off every edge.
  const Place places[] = {
      {"inside the clip", 20, 15, QRect(0, 0, 90, 60)},
      {"cut through its middle", 21, 14, QRect(27, 19, 9, 7)},
      {"past the image's left and top", -6, -9, QRect(-50, -50, 200, 200)},
      {"past the image's right and bottom", 70, 45, QRect(0, 0, 90, 60)},
  };
  // Two short texts, and one too long to be kept in the largest font.
  const char* const texts[] = {"12", "fj7",
                               "Wide words of a whole lyric line, sung on and on and on to its end"};
  // The second round repeats every draw, so anything kept between draws of the same font and text
  // must give identical pixels.
  for (int round = 0; round < 2; ++round) {
    for (const Font& f : fonts) {
      LOGFONT logFont;
      logFont.lfHeight = f.height;
      logFont.lfWeight = f.weight;
      logFont.lfItalic = f.italic;
      SetFaceName(logFont, f.face);
      CFont font;
      ASSERT_TRUE(font.CreateFontIndirect(&logFont));
      for (const char* text : texts) {
        for (const Place& place : places) {
          QImage image = Filled(90, 60, kWhite);
          KQtImageDC dc(image);
          dc.SelectObject(&font);
          dc.SetBkMode(TRANSPARENT);
          // QRect's right() and bottom() are inclusive, while IntersectClipRect takes exclusive
          // right and bottom edges, hence the +1.
          dc.IntersectClipRect(place.clip.left(), place.clip.top(), place.clip.right() + 1,
                               place.clip.bottom() + 1);
          dc.TextOut(place.x, place.y, text);
          // The expected image comes from a separate path through Qt, so any error in placement,
          // clipping or reuse shows up as differing pixels.
          const QImage expected = TextAsQtDrawsIt(logFont, text, place.x, place.y, place.clip, image.size());
          int differing = 0;
          for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) differing += image.pixel(x, y) != expected.pixel(x, y);
          EXPECT_EQ(differing, 0) << "\"" << text << "\" in " << f.face << ", " << place.what
                                  << (round == 0 ? "" : ", drawn again");
        }
      }
    }
  }
}

// A window's background filled row by row as the drawing reaches it gives
// the picture of a background filled before anything was drawn, whatever
// the drawing and in whatever order it goes down the rows; a pixel read
// finds the background; the rows outside the area are never written.
TEST_F(QtImageDC, ABackgroundFilledAsTheDrawingReachesItGivesThePictureOfOneFilledFirst) {
  CBitmap glyph;
  MakeMono(glyph, kGlyph);
  LOGFONT logFont;
  logFont.lfHeight = 14;
  SetFaceName(logFont, "Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&logFont));
  struct Drawing {
    const char* what;
    std::function<void(CDC&, std::vector<COLORREF>&)> draw;
  };
  const Drawing drawings[] = {
      {"nothing", [](CDC&, std::vector<COLORREF>&) {}},
      {"a symbol low down, then a line near the top",
       [&glyph](CDC& dc, std::vector<COLORREF>&) {
         Blit(dc, glyph, 20, 36, SRCAND);
         dc.MoveTo(0, 10);
         dc.LineTo(59, 12);
       }},
      {"text, a curve across every row, a wide line and a box",
       [&font](CDC& dc, std::vector<COLORREF>&) {
         dc.SelectObject(&font);
         dc.SetBkMode(TRANSPARENT);
         dc.TextOut(8, 12, "f7");
         const POINT curve[4] = {{6, 44}, {20, 0}, {40, 60}, {54, 9}};
         dc.PolyBezier(curve, 4);
         CPen wide(PS_SOLID, 3, RGB(0, 0, 200));
         CPen* previous = dc.SelectObject(&wide);
         dc.MoveTo(10, 30);
         dc.LineTo(50, 20);
         dc.SelectObject(previous);
         const CRect box(30, 14, 40, 18);
         dc.FillSolidRect(&box, RGB(200, 0, 0));
       }},
      {"pixels read before and after a drawing below them",
       [&glyph](CDC& dc, std::vector<COLORREF>& read) {
         // A read below any drawing must already see the background, even before anything has
         // reached that row.
         read.push_back(dc.GetPixel(22, 40));
         dc.MoveTo(5, 20);
         dc.LineTo(40, 20);
         read.push_back(dc.GetPixel(22, 40));
         Blit(dc, glyph, 20, 37, SRCAND);
         read.push_back(dc.GetPixel(23, 38));
       }},
      {"an XOR line over the background",
       [](CDC& dc, std::vector<COLORREF>&) {
         dc.SetROP2(R2_XORPEN);
         dc.MoveTo(5, 40);
         dc.LineTo(50, 9);
       }},
  };
  const CRect area(5, 8, 55, 45);
  // The same colour as the RGB(0xF0, 0xF0, 0xE0) passed to FillBackgroundOnDemand, in QRgb form.
  constexpr QRgb kBackground = 0xFFF0F0E0;
  for (const Drawing& drawing : drawings) {
    // Grey outside the area exposes any pixel written outside it.
    QImage onDemand = Filled(60, 50, kGrey);
    std::vector<COLORREF> readOnDemand;
    {
      KQtImageDC dc(onDemand);
      dc.IntersectClipRect(area.left, area.top, area.right, area.bottom);
      // The reference run below fills the whole area before drawing and calls MarkOpaque instead.
      dc.FillBackgroundOnDemand(area, RGB(0xF0, 0xF0, 0xE0));
      drawing.draw(dc, readOnDemand);
    }
    QImage filledFirst = Filled(60, 50, kGrey);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) filledFirst.setPixel(x, y, kBackground);
    std::vector<COLORREF> readFilledFirst;
    {
      KQtImageDC dc(filledFirst);
      dc.IntersectClipRect(area.left, area.top, area.right, area.bottom);
      dc.MarkOpaque();
      drawing.draw(dc, readFilledFirst);
    }
    int differing = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 60; ++x) differing += onDemand.pixel(x, y) != filledFirst.pixel(x, y);
    EXPECT_EQ(differing, 0) << drawing.what;
    EXPECT_EQ(readOnDemand, readFilledFirst) << drawing.what;
  }
}

TEST_F(QtImageDC, ExtTextOutFillsAndClipsToItsRectangle) {
  QImage image = Filled(60, 30, kWhite);
  KQtImageDC dc(image);
  dc.SetBkColor(RGB(0, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  const CRect box(10, 5, 20, 25);
  // ETO_OPAQUE fills the box with the background colour even though the mode is TRANSPARENT.
  // ETO_CLIPPED keeps the long string inside the box.
  dc.ExtTextOut(12, 6, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWWWWWW");
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (!box.PtInRect(CPoint(x, y))) {
        ASSERT_EQ(image.pixel(x, y), kWhite) << x << "," << y;
      }
  EXPECT_EQ(image.pixel(10, 5), qRgb(0, 255, 255));
  bool ink = false;
  for (int x = 12; x < 20; ++x) ink = ink || qRed(image.pixel(x, 12)) < 128;
  EXPECT_TRUE(ink);
}

TEST_F(QtImageDC, BlackOnWhiteShrinkingKeepsThinBlackLines) {
  CBitmap lines;
  std::vector<std::string> rows(40, std::string(40, '.'));
  for (std::string& row : rows) row[3] = row[17] = row[30] = '#';
  // Three one-pixel columns at 3, 17 and 30 and one row at 21, each thinner than the four-to-one
  // shrink.
  rows[21] = std::string(40, '#');
  MakeMono(lines, rows);

  const auto shrink = [&](int mode) {
    QImage image = Filled(10, 10, kWhite);
    KQtImageDC dc(image);
    std::unique_ptr<CDC> memory = dc.CreateCompatibleDC();
    memory->SelectObject(&lines);
    dc.SetStretchBltMode(mode);
    // Shrinking 40 by 40 to 10 by 10 folds four source pixels into one, so column 17 lands in
    // column 17/4 = 4. BLACKONWHITE keeps a result black if any of its source pixels is black.
    dc.StretchBlt(0, 0, 10, 10, memory.get(), 0, 0, 40, 40, SRCCOPY);
    // The stock bitmap is selected back, so `lines` is no longer selected when the memory context
    // goes away.
    memory->SelectObject(StockBitmap());
    return image;
  };
  const QImage kept = shrink(BLACKONWHITE);
  for (int i = 0; i < 10; ++i) {
    for (const int column : {3 / 4, 17 / 4, 30 / 4})
      EXPECT_EQ(kept.pixel(column, i), kBlack) << column << "," << i;
    EXPECT_EQ(kept.pixel(i, 21 / 4), kBlack);
  }
  EXPECT_EQ(kept.pixel(2, 2), kWhite);
  // Keeping one pixel in four loses lines that fall between the kept ones.
  const QImage sampled = shrink(COLORONCOLOR);
  int blackColumns = 0;
  for (int x = 0; x < 10; ++x) blackColumns += sampled.pixel(x, 0) == kBlack;
  // COLORONCOLOR keeps one sample in four, so fewer than all three columns survive.
  EXPECT_LT(blackColumns, 3);
}

TEST_F(QtImageDC, PatternOperationsFollowTheirTruthTables) {
  struct Case {
    DWORD rop;
    QRgb expected;
  };
  const QRgb start = qRgb(0x30, 0x60, 0x90);
  // DSTINVERT inverts every channel (0x30 becomes 0xCF). PATINVERT XORs in the red brush, so only
  // red flips (0x30 ^ 0xFF = 0xCF).
  for (const Case& c :
       {Case{WHITENESS, kWhite}, Case{BLACKNESS, kBlack}, Case{DSTINVERT, qRgb(0xCF, 0x9F, 0x6F)},
        Case{PATCOPY, qRgb(0xFF, 0x00, 0x00)}, Case{PATINVERT, qRgb(0xCF, 0x60, 0x90)}}) {
    QImage image = Filled(6, 6, start);
    KQtImageDC dc(image);
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&red);
    EXPECT_TRUE(dc.PatBlt(1, 1, 3, 3, c.rop));
    EXPECT_EQ(image.pixel(2, 2), c.expected) << std::hex << c.rop;
    // (4,4) lies outside the 3 by 3 rectangle at (1,1), which covers 1 to 3.
    EXPECT_EQ(image.pixel(4, 4), start);
  }
}

TEST_F(QtImageDC, DrawingStaysInsideTheClipAndFollowsTheOrigin) {
  QImage image = Filled(30, 30, kWhite);
  KQtImageDC dc(image);
  dc.SetViewportOrg(-100, -200);  // logical (100, 200) is pixel (0, 0)
  // With the viewport origin at (-100,-200), this clip is pixels (5,5) up to, but not including,
  // (15,15).
  dc.IntersectClipRect(105, 205, 115, 215);
  dc.FillSolidRect(CRect(100, 200, 130, 230), RGB(0, 0, 0));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(image.pixel(x, y), (x >= 5 && x < 15 && y >= 5 && y < 15) ? kBlack : kWhite) << x << "," << y;
  EXPECT_EQ(dc.GetPixel(106, 206), RGB(0, 0, 0));
  // GetPixel outside the clip gives CLR_INVALID even though the pixel lies inside the image.
  EXPECT_EQ(dc.GetPixel(120, 206), CLR_INVALID);  // outside the clip
}

TEST_F(QtImageDC, MixModesCombinePenAndBrushWithThePixels) {
  QImage image(12, 12, QImage::Format_RGB32);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) image.setPixel(x, y, qRgb(x * 20, y * 20, 99));
  const QImage before = image.copy();
  KQtImageDC dc(image);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CBrush brush(RGB(0, 255, 0));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.SetROP2(R2_XORPEN);
  const POINT triangle[3] = {{1, 1}, {10, 2}, {4, 10}};
  // Every shape is drawn twice with the XOR pen and brush, so outlines and fills must all cancel
  // and restore the image.
  for (int pass = 0; pass < 2; ++pass) {
    dc.Rectangle(2, 2, 9, 9);
    dc.Polygon(triangle, 3);
    dc.Polyline(triangle, 3);
  }
  EXPECT_EQ(image, before);
  // R2_NOP must leave the destination unchanged whatever the shape.
  dc.SetROP2(R2_NOP);
  dc.Ellipse(0, 0, 12, 12);
  EXPECT_EQ(image, before);
}

TEST_F(QtImageDC, RectangleFramesWithThePenAndFillsInsideWithTheBrush) {
  QImage image = Filled(12, 12, kWhite);
  KQtImageDC dc(image);
  CBrush blue(RGB(0, 0, 255));
  dc.SelectObject(&blue);
  dc.Rectangle(2, 3, 8, 9);
  EXPECT_EQ(image.pixel(2, 3), kBlack);
  EXPECT_EQ(image.pixel(7, 8), kBlack);  // right and bottom frame: last column and row inside
  EXPECT_EQ(image.pixel(8, 5), kWhite);  // right is outside
  EXPECT_EQ(image.pixel(5, 9), kWhite);
  EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 255));
  dc.SelectStockObject(NULL_PEN);
  dc.Rectangle(0, 0, 2, 2);  // without a pen only the brush paints, one column and row smaller
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(1, 1), kWhite);
}

TEST_F(QtImageDC, DottedPenLeavesGapsOrFillsThemWithTheBackgroundWhenOpaque) {
  // Draws a 20-pixel dotted line. In OPAQUE mode the gaps take the red background, while in
  // TRANSPARENT mode they keep the white.
  const auto dotted = [](int bkMode) {
    QImage image = Filled(20, 1, kWhite);
    KQtImageDC dc(image);
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.SetBkMode(bkMode);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.MoveTo(0, 0);
    dc.LineTo(20, 0);
    return image;
  };
  const QImage transparent = dotted(TRANSPARENT), opaque = dotted(OPAQUE);
  int dots = 0, gaps = 0;
  for (int x = 0; x < 20; ++x) {
    if (transparent.pixel(x, 0) == kBlack) {
      ++dots;
      EXPECT_EQ(opaque.pixel(x, 0), kBlack);
    } else {
      ++gaps;
      EXPECT_EQ(transparent.pixel(x, 0), kWhite);
      EXPECT_EQ(opaque.pixel(x, 0), qRgb(255, 0, 0));
    }
  }
  EXPECT_GT(dots, 0);
  EXPECT_GT(gaps, 0);
}

TEST_F(QtImageDC, AMonochromeBitmapTakesTextAndLinesInBlackAndWhite) {
  QImage screen = Filled(4, 4, kWhite);
  KQtImageDC dc(screen);
  CBitmap surface;
  ASSERT_TRUE(surface.CreateBitmap(40, 24, 1, 1, nullptr));
  std::unique_ptr<CDC> memory = dc.CreateCompatibleDC();
  memory->SelectObject(&surface);
  // WHITENESS sets the new bitmap to white, so the black count below counts only the text and the
  // line.
  memory->PatBlt(0, 0, 40, 24, WHITENESS);
  // A dark grey text colour, not black, checks that the monochrome target still ends up with black
  // ink.
  memory->SetTextColor(RGB(40, 40, 40));
  memory->SetBkMode(TRANSPARENT);
  memory->TextOut(1, 1, "Wg");
  memory->MoveTo(0, 22);
  memory->LineTo(40, 22);
  const QImage picture = BitmapToQImage(surface);
  int black = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) black += picture.pixelIndex(x, y) == 0;
  EXPECT_GT(black, 10);
  EXPECT_EQ(memory->GetPixel(39, 22), RGB(0, 0, 0));
  // The pen covers only row 22, so row 23 stays white.
  EXPECT_EQ(memory->GetPixel(39, 23), RGB(255, 255, 255));
}

TEST_F(QtImageDC, OverlappingCopyWithinOneImageReadsTheOriginalPixels) {
  QImage image = Filled(10, 1, kWhite);
  for (int x = 0; x < 5; ++x) image.setPixel(x, 0, qRgb(x * 50, 0, 0));
  const QImage before = image.copy();
  KQtImageDC dc(image);
  // Source and destination overlap in columns 2 to 4. The copy must read the original pixels, so
  // pixel 0 lands at 2 and pixel 4 at 6.
  EXPECT_TRUE(dc.BitBlt(2, 0, 5, 1, &dc, 0, 0, SRCCOPY));
  for (int x = 0; x < 5; ++x) EXPECT_EQ(image.pixel(x + 2, 0), before.pixel(x, 0));
}

}  // namespace

}  // namespace qt_image_dc_test
}  // namespace
