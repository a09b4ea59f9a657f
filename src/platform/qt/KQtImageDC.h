#pragma once
// The device context of the screen and of image export: it draws into a Qt
// image (the view's backing store) or, as a memory device context, into the
// selected bitmap. Blits, pattern fills, mix modes and pixels are worked out
// pixel by pixel as the classic model defines them; QPainter only rasterises
// wide lines, filled shapes and glyphs into coverage masks, which are then
// combined the same way. Lines are not antialiased and leave out their end
// point; text is antialiased on colour surfaces and thresholded on
// monochrome ones.

#include <QImage>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/CDC.h"
#include "platform/RasterOps.h"

class KQtImageDC : public CDC {
 public:
  // Draws into image, which is converted to 32-bit RGB if it has another
  // format. The image must outlive the device context and keep its size.
  explicit KQtImageDC(QImage& image, int dpiX = 96, int dpiY = 96);

  // A memory device context with the given capabilities (those of the device
  // it is to be compatible with), holding the stock 1 x 1 monochrome bitmap.
  static std::unique_ptr<CDC> CreateMemoryDC(const DeviceCaps& caps);

  std::optional<PixelSurface> ReadablePixels() const override;

  // Tells the device context that every pixel of the image it may draw on
  // (within its clip) holds 0xFF in its top byte, as a window's background
  // just filled does, so that blits skip the pixels they leave as they are.
  void MarkOpaque() { m_windowOpaque = true; }

  // The area of the image (whole rows of it, from its top down) is to hold
  // the colour as a window's background before anything is drawn on it, as
  // if filled now (and the area is opaque, as MarkOpaque says). Its rows are
  // filled as the drawing reaches them, so that a picture drawn from the top
  // down finds the rows it draws on just written (in the processor's cache)
  // rather than filled long before; every row of it is filled by the time
  // the pixels are read or the device context is gone.
  void FillBackgroundOnDemand(const CRect& area, COLORREF colour);
  ~KQtImageDC() override;

 protected:
  void DeviceLine(const CPoint& from, const CPoint& to) override;
  void DevicePolyline(const std::vector<CPoint>& points) override;
  void DevicePolyBezier(const std::vector<CPoint>& points) override;
  void DevicePolygon(const std::vector<CPoint>& points) override;
  void DeviceRectangle(const CRect& rect) override;
  void DeviceEllipse(const CRect& rect) override;
  void DeviceFillSolid(const CRect& rect, COLORREF color) override;
  void DevicePatBlt(const CRect& rect, DWORD rop, const LOGBRUSH& brush) override;
  void DeviceSetPixel(int x, int y, COLORREF color) override;
  COLORREF DeviceGetPixel(int x, int y) const override;
  bool DeviceBlt(const CRect& dest, const CDC& source, const CRect& sourceRect, DWORD rop) override;
  bool DeviceBltPixels(const CRect& dest, const PixelSurface& source, const CRect& sourceRect,
                       COLORREF sourceBkColor, DWORD rop) override;
  void DeviceText(int x, int y, UINT options, const CRect* rect, std::string_view text,
                  const int* dx) override;
  std::unique_ptr<CDC> NewCompatibleDC(const DeviceCaps& caps) override;

 private:
  explicit KQtImageDC(const DeviceCaps& caps);

  // The pixels drawn on, every row of a background to fill filled.
  PixelSurface Target() const;
  // The pixels drawn on for a drawing that reaches no lower than the row
  // above `bottom`: the background to fill filled down to there.
  PixelSurface TargetThrough(int bottom) const;
  void FillPendingRows(int bottom) const;
  void Touch();
  bool HasPen() const;
  bool HasBrush() const;
  int PenWidth() const;
  // One-pixel lines through the points, each segment without its end point
  // (the last one with it when asked), in the pen's style.
  void PaintThinPath(std::span<const CPoint> points, bool includeLast);
  // One solid horizontal or vertical piece of a thin path, cut to the clip.
  static void PaintSolidAxisSegment(PixelSurface& target, const CRect& clip, const CPoint& from,
                                    const CPoint& to, bool withEnd, RgbWord pen, int rop2);
  // Wide lines through the points, stroked with the pen's width.
  void PaintWidePath(const std::vector<CPoint>& points, bool closed);
  void Combine(const raster::ShapeMask& mask);

  PixelSurface m_window;
  bool m_windowOpaque = false;
  // The background still to fill: rows [top, bottom) from left to right.
  mutable CRect m_pendingFill;
  std::uint32_t m_pendingWord = 0;
};
