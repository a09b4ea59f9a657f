/*
 * Draws into a QImage as a window device context, or, as a memory device context, into the surface
 * of the selected bitmap. Every drawing call first gets its target through Target or
 * TargetThrough, which paint any deferred background rows the call needs. Thin lines are set pixel
 * by pixel with dashes and ROP2. Wide pens and filled shapes are first rendered by Qt into a label
 * mask, which Combine merges with the brush, pen and background colours. Text is blended from a
 * cached coverage image or from one rendered on the spot, and Touch marks a memory bitmap as
 * changed after each drawing.
 */
#include "platform/qt/KQtImageDC.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <limits>

#include "platform/RasterOps.h"
#include "platform/qt/QtFontMapper.h"
#include "platform/qt/QtShapeMask.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTextCoverage.h"
#include "platform/qt/QtTextMeasurer.h"

namespace {

// Resolution falls back to 96 dots per inch when a given value is zero or negative; size comes
// from the image, with 32 bits a pixel.
DeviceCaps ImageCaps(const QImage& image, int dpiX, int dpiY) {
  DeviceCaps caps;
  caps.technology = DT_RASDISPLAY;
  caps.logPixelsX = dpiX > 0 ? dpiX : 96;
  caps.logPixelsY = dpiY > 0 ? dpiY : 96;
  caps.horzRes = image.width();
  caps.vertRes = image.height();
  caps.bitsPixel = 32;
  caps.numColors = -1;
  return caps;
}

// Lines longer than this are first cut to the visible area.
constexpr long long kLongLine = 1 << 15;

// Moves each point to its pixel's centre so Qt strokes land on whole pixels; (3,4) becomes
// (3.5,4.5).
QPolygonF CentredPolygon(const std::vector<CPoint>& points) {
  QPolygonF polygon;
  for (const CPoint& p : points) polygon << QPointF(p.x + 0.5, p.y + 0.5);
  return polygon;
}

// The box's right and bottom are exclusive, so a lone point (5,7) gives (5,7,6,8); the list must
// hold at least one point, since front() is read.
CRect BoundsOf(const std::vector<CPoint>& points) {
  CRect box(points.front().x, points.front().y, points.front().x + 1, points.front().y + 1);
  for (const CPoint& p : points) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x + 1);
    box.bottom = std::max(box.bottom, p.y + 1);
  }
  return box;
}

}  // namespace

// The image is converted in place to RGB32, so each pixel is one 32-bit word; the surface keeps
// the image's bit pointer, so all drawing lands in the caller's image.
KQtImageDC::KQtImageDC(QImage& image, int dpiX, int dpiY)
    : CDC(ImageCaps(image, dpiX, dpiY), &QtTextMeasurer::Screen(), false, false) {
  if (image.format() != QImage::Format_RGB32) image.convertTo(QImage::Format_RGB32);
  m_window = {image.bits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine()), 32};
}

// A device context made this way draws into the selected bitmap's surface, as Target shows, not
// into m_window.
KQtImageDC::KQtImageDC(const DeviceCaps& caps) : CDC(caps, &QtTextMeasurer::Screen(), false, true) {}

std::unique_ptr<CDC> KQtImageDC::CreateMemoryDC(const DeviceCaps& caps) {
  return std::unique_ptr<CDC>(new KQtImageDC(caps));
}

std::unique_ptr<CDC> KQtImageDC::NewCompatibleDC(const DeviceCaps& caps) { return CreateMemoryDC(caps); }

// Paints whatever rows of the deferred background are still unpainted, so the image ends fully
// filled.
KQtImageDC::~KQtImageDC() { FillPendingRows(m_pendingFill.bottom); }

// Any earlier pending fill is painted in full before being replaced, so none of it is lost. Memory
// DCs, mono windows and areas off the window record nothing. Otherwise the area is only recorded,
// with an opaque colour word, and m_windowOpaque later tells blits that the window is opaque.
void KQtImageDC::FillBackgroundOnDemand(const CRect& area, COLORREF colour) {
  FillPendingRows(m_pendingFill.bottom);
  m_pendingFill = area & CRect(0, 0, m_window.width, m_window.height);
  if (m_pendingFill.IsRectEmpty() || IsMemoryDC() || m_window.IsMono()) {
    m_pendingFill.SetRectEmpty();
    return;
  }
  m_pendingWord = 0xFF000000u | m_window.Native(RgbFromColorRef(colour));
  m_windowOpaque = true;
}

// Paints rows from the pending top up to min(bottom, pending bottom), then moves the top down, so
// each row is painted once. With pending rows 0..100, a call with 40 fills rows 0..39 and leaves
// 40..99; a later call with 30 does nothing.
void KQtImageDC::FillPendingRows(int bottom) const {
  const int last = std::min(bottom, static_cast<int>(m_pendingFill.bottom));
  if (m_pendingFill.IsRectEmpty() || last <= m_pendingFill.top) return;
  for (int y = m_pendingFill.top; y < last; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(m_window.bits + static_cast<std::ptrdiff_t>(y) * m_window.stride);
    std::fill(row + m_pendingFill.left, row + m_pendingFill.right, m_pendingWord);
  }
  m_pendingFill.top = last;
  if (m_pendingFill.top >= m_pendingFill.bottom) m_pendingFill.SetRectEmpty();
}

// Paints every pending row before handing out the window surface.
PixelSurface KQtImageDC::Target() const {
  if (IsMemoryDC()) return SelectedBitmapData()->Surface();
  FillPendingRows(m_pendingFill.bottom);
  return m_window;
}

// Paints only the pending rows above the exclusive row bottom; rows below stay deferred until some
// drawing reaches them.
PixelSurface KQtImageDC::TargetThrough(int bottom) const {
  if (IsMemoryDC()) return SelectedBitmapData()->Surface();
  FillPendingRows(bottom);
  return m_window;
}

// Goes through Target, so a blit reading this surface sees the deferred background already
// painted.
std::optional<PixelSurface> KQtImageDC::ReadablePixels() const { return Target(); }

// Only a memory DC's bitmap carries a generation count; drawing on the window changes none.
void KQtImageDC::Touch() {
  if (IsMemoryDC()) ++SelectedBitmapData()->generation;
}

bool KQtImageDC::HasPen() const { return SelectedPen().lopnStyle != static_cast<UINT>(PS_NULL); }

bool KQtImageDC::HasBrush() const { return SelectedBrush().lbStyle != BS_NULL; }

// A pen width of zero draws as width one.
int KQtImageDC::PenWidth() const { return std::max(1, static_cast<int>(SelectedPen().lopnWidth.x)); }

// ---------------------------------------------------------------- lines

void KQtImageDC::PaintThinPath(std::span<const CPoint> points, bool includeLast) {
  // The lowest row of the path decides how far the pending fill is painted; adding one is clamped
  // at INT_MAX so it cannot overflow. The fill is painted even when the clip or the point count
  // then ends the call.
  long long lowest = std::numeric_limits<int>::min();
  for (const CPoint& p : points) lowest = std::max(lowest, static_cast<long long>(p.y));
  PixelSurface target =
      TargetThrough(static_cast<int>(std::min<long long>(lowest + 1, std::numeric_limits<int>::max())));
  const CRect clip = DeviceClip();
  if (clip.IsRectEmpty() || points.size() < 2) return;
  // A dash total of zero means a solid pen.
  const std::vector<int> dashes = raster::DashPattern(SelectedPen().lopnStyle);
  int dashTotal = 0;
  for (const int d : dashes) dashTotal += d;
  const RgbWord pen = target.Native(RgbFromColorRef(SelectedPen().lopnColor));
  const RgbWord gap = target.Native(RgbFromColorRef(GetBkColor()));
  const bool fillGaps = GetBkMode() == OPAQUE;
  const int rop2 = GetROP2();
  CRect box = clip;
  // Long segments are cut to the clip widened by two pixels rather than walked in full.
  box.InflateRect(2, 2);
  // Counted over every pixel, including those outside the clip, so dashes keep their phase across
  // segments and clip edges.
  long long step = 0;  // position along the whole path, for the dash pattern
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    CPoint from = points[i], to = points[i + 1];
    // Only the last segment may draw its end pixel; each inner vertex is drawn once, as the start
    // of the next segment.
    bool withEnd = includeLast && i + 2 == points.size();
    const long long spanX = std::llabs(static_cast<long long>(to.x) - from.x);
    const long long spanY = std::llabs(static_cast<long long>(to.y) - from.y);
    // Either span over 32768 pixels sends the segment through ClipSegment; when it reports the end
    // cut, the new end pixel is drawn.
    if (spanX > kLongLine || spanY > kLongLine) {
      bool endCut = false;
      if (!raster::ClipSegment(from, to, box, endCut)) continue;
      withEnd = withEnd || endCut;
    }
    // A solid horizontal or vertical segment (staff lines, bar lines, stems)
    // is cut to the clip exactly and set pixel by pixel without listing the
    // pixels outside it: the same pixels, at the cost of what is visible.
    if (dashTotal == 0 && (from.y == to.y || from.x == to.x)) {
      // Handles every ROP2 and surface kind itself, so axis segments never reach the loops below.
      PaintSolidAxisSegment(target, clip, from, to, withEnd, pen, rop2);
      continue;
    }
    // Solid copy-pen lines on colour surfaces skip ROP2 and write the opaque pen word straight
    // into the row.
    if (dashTotal == 0 && rop2 == R2_COPYPEN && !target.IsMono()) {
      // A solid line in the pen's colour: its pixels inside the clip take the
      // colour as it is (a curve's pieces, mostly).
      const CRect reach(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                        std::max(from.y, to.y) + 1);
      // A segment whose box misses the clip is not walked at all.
      if ((reach & clip).IsRectEmpty()) continue;
      const std::uint32_t word = 0xFF000000u | pen;
      raster::ForEachLinePixel(from, to, withEnd, [&](int x, int y) {
        if (clip.PtInRect(CPoint(x, y)))
          reinterpret_cast<std::uint32_t*>(target.bits + static_cast<std::ptrdiff_t>(y) * target.stride)[x] =
              word;
      });
      continue;
    }
    // Dashed lines, other ROP2 codes and mono surfaces read each pixel back and combine it.
    raster::ForEachLinePixel(from, to, withEnd, [&](int x, int y) {
      bool on = true;
      if (dashTotal > 0) {
        // Dashes {3,2} give a total of 5: step 7 gives pos 2, inside dash 0, so on; step 8 gives
        // pos 3, which passes dash 0 to land at pos 0 of dash 1, an odd index, so a gap.
        int pos = static_cast<int>(step % dashTotal);
        size_t k = 0;
        while (pos >= dashes[k]) pos -= dashes[k++];
        on = k % 2 == 0;
      }
      ++step;
      // Gap pixels take the background colour only in OPAQUE mode; in other modes they are
      // skipped.
      if (!clip.PtInRect(CPoint(x, y)) || (!on && !fillGaps)) return;
      target.Set(x, y, target.Native(raster::ApplyRop2(rop2, on ? pen : gap, target.Get(x, y))));
    });
  }
  Touch();
}

// Walks from a toward b. From x=10 to x=4 without the end, lo=4 and hi=10 become 5..10, leaving
// out 4; the range is then cut to the clip's inclusive bounds.
void KQtImageDC::PaintSolidAxisSegment(PixelSurface& target, const CRect& clip, const CPoint& from,
                                       const CPoint& to, bool withEnd, RgbWord pen, int rop2) {
  const bool horizontal = from.y == to.y;
  const long long a = horizontal ? from.x : from.y;
  const long long b = horizontal ? to.x : to.y;
  // The pixels from a toward b, b itself only when the end is drawn; a
  // segment of no length draws its one pixel only with its end.
  long long lo = std::min(a, b);
  long long hi = std::max(a, b);
  if (a == b) {
    if (!withEnd) return;
  } else if (!withEnd) {
    if (b > a) --hi;
    else ++lo;
  }
  const long long fixed = horizontal ? from.y : from.x;
  const long long clipLo = horizontal ? clip.left : clip.top;
  const long long clipHi = horizontal ? clip.right - 1 : clip.bottom - 1;
  const long long fixedLo = horizontal ? clip.top : clip.left;
  const long long fixedHi = horizontal ? clip.bottom - 1 : clip.right - 1;
  // A row or column outside the clip draws nothing.
  if (fixed < fixedLo || fixed > fixedHi) return;
  lo = std::max(lo, clipLo);
  hi = std::min(hi, clipHi);
  if (lo > hi) return;
  if (rop2 == R2_COPYPEN && !target.IsMono()) {
    // The pen's colour written as it is: a row of words, or one word a row.
    const std::uint32_t word = 0xFF000000u | pen;
    // A horizontal run is one std::fill over the row; a vertical one writes one word at the same
    // column in each row.
    if (horizontal) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(target.bits + static_cast<std::ptrdiff_t>(fixed) * target.stride);
      std::fill(row + lo, row + hi + 1, word);
    } else {
      for (long long v = lo; v <= hi; ++v)
        reinterpret_cast<std::uint32_t*>(target.bits +
                                         static_cast<std::ptrdiff_t>(v) * target.stride)[fixed] = word;
    }
    return;
  }
  // Other ROP2 codes and mono surfaces combine pixel by pixel.
  for (long long v = lo; v <= hi; ++v) {
    const int x = static_cast<int>(horizontal ? v : fixed);
    const int y = static_cast<int>(horizontal ? fixed : v);
    target.Set(x, y, target.Native(raster::ApplyRop2(rop2, pen, target.Get(x, y))));
  }
}

// The mask covers the points' box widened by half the pen and two pixels, cut to the clip; nothing
// is rendered when that is empty.
void KQtImageDC::PaintWidePath(const std::vector<CPoint>& points, bool closed) {
  const int width = PenWidth();
  CRect area = BoundsOf(points);
  area.InflateRect(width / 2 + 2, width / 2 + 2);
  area &= DeviceClip();
  if (area.IsRectEmpty()) return;
  const QPolygonF polygon = CentredPolygon(points);
  Combine(qtshape::Render(area, [&](QPainter& painter) {
    painter.setPen(qtshape::WidePen(width, raster::kPen));
    painter.setBrush(Qt::NoBrush);
    if (closed)
      painter.drawPolygon(polygon);
    else
      painter.drawPolyline(polygon);
  }));
}

// Paints pending rows only down to the mask's bottom, then merges each label with the brush, pen
// or background colour under the current ROP2.
void KQtImageDC::Combine(const raster::ShapeMask& mask) {
  PixelSurface target = TargetThrough(mask.origin.y + mask.height);
  raster::CombineMask(target, mask, DeviceClip(), GetROP2(), RgbFromColorRef(SelectedBrush().lbColor),
                      RgbFromColorRef(SelectedPen().lopnColor), RgbFromColorRef(GetBkColor()));
  Touch();
}

// Without a pen, or with a wide one, the line goes to DevicePolyline, which draws nothing without
// a pen.
void KQtImageDC::DeviceLine(const CPoint& from, const CPoint& to) {
  // A thin line, the most common drawing, goes without a list on the heap.
  const CPoint points[2] = {from, to};
  if (HasPen() && PenWidth() == 1)
    PaintThinPath(points, false);
  else
    DevicePolyline({from, to});
}

void KQtImageDC::DevicePolyline(const std::vector<CPoint>& points) {
  if (!HasPen()) return;
  if (PenWidth() > 1)
    PaintWidePath(points, false);
  else
    PaintThinPath(points, false);
}

// Points run as a start plus three per curve; seven points make two curves, at i=0 and i=3.
void KQtImageDC::DevicePolyBezier(const std::vector<CPoint>& points) {
  if (!HasPen()) return;
  // A curve lies inside the box of its points and controls: a box that,
  // widened by the pen and a pixel of rounding, misses the clip is not
  // worked out at all.
  const int reach = PenWidth() / 2 + 3;
  CRect hull = BoundsOf(points);
  hull.InflateRect(reach, reach);
  // A hull that, widened by half the pen and three pixels, misses the clip ends the call before
  // any curve is flattened.
  if ((hull & DeviceClip()).IsRectEmpty()) return;
  std::vector<CPoint> path{points.front()};
  for (size_t i = 0; i + 3 < points.size(); i += 3) {
    const std::vector<CPoint> curve =
        raster::FlattenBezier(points[i], points[i + 1], points[i + 2], points[i + 3]);
    // Each flattened curve's first point is its start, already in the path, so it is skipped.
    path.insert(path.end(), curve.begin() + 1, curve.end());
  }
  // A single point is doubled so the path has a segment to draw.
  if (path.size() < 2) path.push_back(path.front());
  if (PenWidth() > 1)
    PaintWidePath(path, false);
  else
    PaintThinPath(path, true);  // a curve is drawn to its very end
}

// ---------------------------------------------------------------- shapes

void KQtImageDC::DevicePolygon(const std::vector<CPoint>& points) {
  // Without a pen the width is 0, which leaves only the brush and a two-pixel margin.
  const int width = HasPen() ? PenWidth() : 0;
  CRect area = BoundsOf(points);
  area.InflateRect(width / 2 + 2, width / 2 + 2);
  area &= DeviceClip();
  if (area.IsRectEmpty()) return;
  // The fill mode picks Qt's winding or odd-even fill; the brush polygon uses corner coordinates,
  // and the wide pen the centred ones.
  const bool winding = GetPolyFillMode() == WINDING;
  raster::ShapeMask mask = qtshape::Render(area, [&](QPainter& painter) {
    if (HasBrush()) {
      QPolygonF polygon;
      for (const CPoint& p : points) polygon << QPointF(p.x, p.y);
      painter.setPen(Qt::NoPen);
      painter.setBrush(qtshape::LabelColor(raster::kBrush));
      painter.drawPolygon(polygon, winding ? Qt::WindingFill : Qt::OddEvenFill);
    }
    if (width > 1) {
      painter.setPen(qtshape::WidePen(width, raster::kPen));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolygon(CentredPolygon(points));
    }
  });
  // A one-pixel pen is marked on the mask after rendering, edge by edge round the closed ring
  // without end pixels, as each edge's end starts the next.
  if (width == 1) {
    std::vector<CPoint> closed = points;
    closed.push_back(points.front());
    for (size_t i = 0; i + 1 < closed.size(); ++i)
      for (const CPoint& p : raster::LinePixels(closed[i], closed[i + 1], false))
        mask.Mark(p.x, p.y, raster::kPen);
  }
  Combine(mask);
}

// For rect (0,0,4,3) with a one-pixel pen, the frame covers x 0..3 and y 0..2, and the brush fills
// only (1,1) and (2,1); without a pen the brush fills (0,0)-(3,2).
void KQtImageDC::DeviceRectangle(const CRect& rect) {
  const int width = HasPen() ? PenWidth() : 0;
  CRect area = rect;
  area.InflateRect(width / 2 + 1, width / 2 + 1);
  area &= DeviceClip();
  if (area.IsRectEmpty() || rect.IsRectEmpty()) return;
  raster::ShapeMask mask(area);
  // The pen frame lies on the rectangle's outer pixels; the brush fills what
  // is inside it (without a pen: all but the last column and row).
  if (HasBrush()) {
    const CRect inside = width == 0 ? CRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1)
                                    : CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    const CRect fill = inside & area;
    for (int y = fill.top; y < fill.bottom; ++y)
      for (int x = fill.left; x < fill.right; ++x) mask.At(x, y) = raster::kBrush;
  }
  if (width == 1) {
    const CPoint corners[5] = {{rect.left, rect.top},
                               {rect.right - 1, rect.top},
                               {rect.right - 1, rect.bottom - 1},
                               {rect.left, rect.bottom - 1},
                               {rect.left, rect.top}};
    for (int i = 0; i < 4; ++i)
      for (const CPoint& p : raster::LinePixels(corners[i], corners[i + 1], true))
        mask.Mark(p.x, p.y, raster::kPen);
  } else if (width > 1) {
    const raster::ShapeMask frame = qtshape::Render(area, [&](QPainter& painter) {
      painter.setPen(qtshape::WidePen(width, raster::kPen));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1));
    });
    // The frame is rendered over the same area as the mask, so equal indices name the same pixel,
    // and any labelled frame pixel becomes pen.
    for (size_t i = 0; i < mask.labels.size(); ++i)
      if (frame.labels[i] != raster::kNone) mask.labels[i] = raster::kPen;
  }
  Combine(mask);
}

// The brush ellipse spans the whole rectangle; the pen ellipse runs through the outer pixels'
// centres, and a one-pixel pen is Qt's cosmetic width 0.
void KQtImageDC::DeviceEllipse(const CRect& rect) {
  const int width = HasPen() ? PenWidth() : 0;
  CRect area = rect;
  area.InflateRect(width / 2 + 1, width / 2 + 1);
  area &= DeviceClip();
  if (area.IsRectEmpty() || rect.IsRectEmpty()) return;
  Combine(qtshape::Render(area, [&](QPainter& painter) {
    if (HasBrush()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(qtshape::LabelColor(raster::kBrush));
      painter.drawEllipse(QRectF(rect.left, rect.top, rect.Width(), rect.Height()));
    }
    if (width > 0) {
      QPen pen =
          width > 1 ? qtshape::WidePen(width, raster::kPen) : QPen(qtshape::LabelColor(raster::kPen), 0);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1));
    }
  }));
}

// ---------------------------------------------------------------- fills and pixels

void KQtImageDC::DeviceFillSolid(const CRect& rect, COLORREF color) {
  // Flushes through the larger of top and bottom, which still covers a rectangle given upside
  // down.
  PixelSurface target = TargetThrough(std::max(rect.top, rect.bottom));
  raster::PatBlt(target, rect, DeviceClip(), PATCOPY, RgbFromColorRef(color), true);
  Touch();
}

void KQtImageDC::DevicePatBlt(const CRect& rect, DWORD rop, const LOGBRUSH& brush) {
  PixelSurface target = Target();
  // A BS_NULL brush is passed as having no pattern.
  raster::PatBlt(target, rect, DeviceClip(), rop, RgbFromColorRef(brush.lbColor), brush.lbStyle != BS_NULL);
  Touch();
}

void KQtImageDC::DeviceSetPixel(int x, int y, COLORREF color) {
  PixelSurface target = Target();
  if (!target.Contains(x, y)) return;
  target.Set(x, y, target.Native(RgbFromColorRef(color)));
  Touch();
}

COLORREF KQtImageDC::DeviceGetPixel(int x, int y) const {
  const PixelSurface target = Target();
  // Points outside the surface return CLR_INVALID.
  if (!target.Contains(x, y)) return CLR_INVALID;
  return ColorRefFromRgb(target.Get(x, y));
}

// ---------------------------------------------------------------- blits

bool KQtImageDC::DeviceBlt(const CRect& dest, const CDC& source, const CRect& sourceRect, DWORD rop) {
  const std::optional<PixelSurface> pixels = source.ReadablePixels();
  // A source without readable pixels makes the blit fail.
  if (!pixels) return false;
  return DeviceBltPixels(dest, *pixels, sourceRect, source.GetBkColor(), rop);
}

bool KQtImageDC::DeviceBltPixels(const CRect& dest, const PixelSurface& source, const CRect& sourceRect,
                                 COLORREF sourceBkColor, DWORD rop) {
  // A symbol of a line that the area being repainted only passes through
  // lies outside the clip more often than not: nothing to draw.
  const CRect clip = DeviceClip();
  // A destination wholly outside the clip still counts as drawn and reports success.
  if ((dest & clip).IsRectEmpty()) {
    Touch();
    return true;
  }
  raster::BlitColors colors;
  colors.textColor = RgbFromColorRef(GetTextColor());
  colors.bkColor = RgbFromColorRef(GetBkColor());
  colors.sourceBkColor = RgbFromColorRef(sourceBkColor);
  colors.pattern = RgbFromColorRef(SelectedBrush().lbColor);
  colors.hasPattern = HasBrush();
  // The destination is opaque only for a window that has had a deferred background fill.
  colors.destOpaque = m_windowOpaque && !IsMemoryDC();
  PixelSurface target = TargetThrough(std::max(dest.top, dest.bottom));
  raster::Blit(target, dest, clip, source, sourceRect, rop, GetStretchBltMode(), colors);
  Touch();
  return true;
}

// ---------------------------------------------------------------- text

void KQtImageDC::DeviceText(int x, int y, UINT options, const CRect* rect, std::string_view text,
                            const int* dx) {
  // The background to fill is filled as far down as the text reaches.
  PixelSurface target = TargetThrough(std::numeric_limits<int>::min());
  const CRect deviceClip = DeviceClip();
  // An opaque rectangle is filled with the background colour before any text, even when the text
  // is empty.
  if (rect != nullptr && (options & ETO_OPAQUE)) {
    target = TargetThrough(std::max(rect->top, rect->bottom));
    raster::PatBlt(target, *rect, deviceClip, PATCOPY, RgbFromColorRef(GetBkColor()), true);
  }
  if (text.empty()) {
    Touch();
    return;
  }
  CRect clip = deviceClip;
  if (rect != nullptr && (options & ETO_CLIPPED)) clip &= *rect;
  // Anti-aliased coverage is used unless the surface is mono or the font asks for no
  // anti-aliasing.
  const bool smooth = !target.IsMono() && SelectedFont().lfQuality != NONANTIALIASED_QUALITY;

  // A text drawn by its own advances is worked out in full; so is one too
  // large to keep.
  if (dx == nullptr) {
    if (const KTextCoverage* kept = CachedTextCoverage(SelectedFont(), smooth, text)) {
      // The kept coverage sits at (x - margin, y - margin), so pending rows are painted through
      // its bottom, clamped at INT_MAX.
      target = TargetThrough(static_cast<int>(
          std::min<long long>(static_cast<long long>(y) - kept->margin + kept->coverage.height(),
                              std::numeric_limits<int>::max())));
      const CRect cell(x, y, x + kept->width, y + kept->cellHeight);
      if (GetBkMode() == OPAQUE)
        raster::PatBlt(target, cell, clip, PATCOPY, RgbFromColorRef(GetBkColor()), true);
      const QImage& coverage = kept->coverage;
      raster::BlendCoverage(target, CPoint(x - kept->margin, y - kept->margin), coverage.width(),
                            coverage.height(), coverage.constBits(),
                            static_cast<int>(coverage.bytesPerLine()), clip, RgbFromColorRef(GetTextColor()));
      Touch();
      return;
    }
  }

  // Text without kept coverage paints all pending rows first.
  target = Target();
  const QFont font = QtFontMapper::ToQFont(SelectedFont());
  const QFontMetrics metrics(font);
  const QString string = ToQString(text);
  const int ascent = metrics.ascent();
  const int cellHeight = ascent + metrics.descent();
  std::vector<int> offsets;  // x of each character when advances are given
  int width;
  if (dx != nullptr) {
    offsets.reserve(text.size());
    int at = 0;
    // Offsets are running sums of the advances: dx {5,6,7} gives offsets 0, 5, 11 and a width of
    // 18.
    for (size_t i = 0; i < text.size(); ++i) offsets.push_back(at), at += dx[i];
    width = at;
  } else {
    width = metrics.horizontalAdvance(string);
  }
  const CRect cell(x, y, x + width, y + cellHeight);
  if (GetBkMode() == OPAQUE) raster::PatBlt(target, cell, clip, PATCOPY, RgbFromColorRef(GetBkColor()), true);

  // Glyphs may reach outside their cell (italic overhang, accents).
  CRect area = cell;
  // The cell is widened by a full cell height on each side, cut to the clip; the coverage image
  // starts zeroed and is drawn relative to area's top left, with the baseline ascent below y.
  area.InflateRect(cellHeight, cellHeight);
  area &= clip;
  if (!area.IsRectEmpty()) {
    QImage coverage(area.Width(), area.Height(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
      QPainter painter(&coverage);
      SetUpCoveragePainter(painter, font, smooth);
      const QPointF baseline(x - area.left, y + ascent - area.top);
      if (dx == nullptr) {
        painter.drawText(baseline, string);
      } else {
        // With given advances, each character is drawn alone at its own offset.
        for (qsizetype i = 0; i < string.size(); ++i)
          painter.drawText(baseline + QPointF(offsets[static_cast<size_t>(i)], 0), QString(string.at(i)));
      }
    }
    // Coverage becomes the text colour's weight over the target, kept inside the text clip.
    raster::BlendCoverage(target, area.TopLeft(), coverage.width(), coverage.height(), coverage.constBits(),
                          static_cast<int>(coverage.bytesPerLine()), clip, RgbFromColorRef(GetTextColor()));
  }
  Touch();
}
