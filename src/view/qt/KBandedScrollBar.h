#pragma once
// The score view's scroll bars: Qt's own, painted in bands across their
// length.
//
// Qt's raster engine splits a fill or a line of many spans over its thread
// pool; for a scroll bar as long as the window the wake-ups of the pool's
// threads cost more than the fill itself, and a scroll bar is repainted with
// every key that scrolls. Painted through a clip of fewer rows (a vertical
// bar) or columns (a horizontal one, whose style paints it turned on its
// side) than the engine splits, each piece runs on the painting thread. The
// pixels are the same: the bands only narrow the clip of the one painting
// the style does.
//
// A new value repaints only what it moves: the thumb where it was painted
// and where it now stands (with the outline the style draws round it), and
// an arrow button when the value came to its end or left it (a style may
// show an arrow otherwise there); the groove elsewhere does not depend on
// the value. Places that lie apart share a band while their rows (or
// columns) together fit in one.
//
// A horizontal bar that nothing hovers or holds paints what it repaints in
// one go instead: into a picture of its own, where the engine keeps the
// work on the painting thread whatever its width, copied onto the window.
//
// A bar that nothing hovers or holds takes the groove away from the thumb
// (and, while the value stands short of both ends, the arrows) from a
// picture of the groove, painted once for the bar's size, state, colours and
// thumb length (the bar with its thumb at the end for the upper or left
// half, at the start for the lower or right one): a thumb moved a page then
// costs the style one painting (its new place) instead of two, its old
// place being copied. The groove the style paints
// away from the thumb does not depend on the value. When the groove is the
// same all along and the style paints the thumb the same at two places, a
// strip of the thumb painted once is copied to its new place too, and a
// moved thumb costs the style no painting at all. The two paintings the
// groove's picture is made of (the whole bar with its value at either end)
// are kept as well: a bar whose value stands at an end is copied whole from
// one of them. (A horizontal bar laid out from the right is painted by the
// style.)
//
// A style that draws every pixel of a bar (Fusion's groove fills it whole)
// makes the bar opaque: the widgets beneath it (the score window's frame
// and title, the window area) are then not painted first each time the
// thumb moves. Whether it does is tried once for each style, on a short bar
// drawn on nothing; a style whose bars fade in and out, or leave gaps,
// keeps the bar see-through.

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QScrollBar>
#include <QStyle>

class KBandedScrollBar : public QScrollBar {
 public:
  // Rows of one band of a vertical bar: the engine hands a fill of 96 spans
  // or more to its pool, and each row of the bar is a span.
  static constexpr int kBandRows = 95;
  // Columns of one band of a horizontal bar: the engine splits the style's
  // painting of a horizontal bar from 48 columns on.
  static constexpr int kBandColumns = 47;

  explicit KBandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // The bands of the latest paint (1 when it was painted whole).
  int LastBands() const { return m_lastBands; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void sliderChange(SliderChange change) override;

 private:
  // A part of the bar as the style lays it out now.
  QRect PartRect(QStyle::SubControl part) const;
  // Whether the bar paints all it covers (see above), for the style now.
  void FollowStyle();
  // An opaque bar with no part hovered or held (Qt's bar then paints with
  // no part active, as the picture does), on a screen of whole pixels.
  bool AtRest() const;
  // Paints the region of the bar into m_picture and copies it onto the bar.
  void PaintThroughPicture(const QRegion& region);
  // Margins of the length at both ends along the bar.
  QMargins AlongBar(int margin) const;
  // The whole breadth of the bar from `start` along it, for `length`; and
  // that of a part.
  QRect Across(int start, int length) const;
  QRect Across(const QRect& part) const;
  // The thumb's place with the rows (or columns) of its outline.
  QRect ThumbStrip() const;
  // The part of the region copied from the pictures rather than painted by
  // the style, for a bar at rest: the groove and the arrows, with the thumb
  // when its strip can stand in for it; empty otherwise.
  QRegion Copyable(const QRegion& region);
  // Copies the part of the bar from the groove's picture and the thumb's.
  void CopyParts(const QRegion& copied);
  // m_groove (and m_thumbStrip, when the thumb can be copied) painted for
  // the bar as it is now, if they are not already; false when they cannot be.
  bool FollowGroove();

  int m_lastBands = 0;
  QImage m_picture;      // the bar as a horizontal bar at rest was last painted
  QImage m_groove;       // the bar without its thumb, arrows showing the value short of the ends
  qint64 m_groovePalette = 0;        // the colours m_groove was painted in
  int m_grooveState = 0;             // and the style state (QStyle::State)
  int m_grooveThumb = 0;             // and the thumb's length
  QImage m_atMinimum;    // the whole bar at rest with the value at the minimum
  QImage m_atMaximum;    // and at the maximum (painted for m_groove)
  QImage m_thumbStrip;   // the thumb with its outline rows (null: painted by the style)
  QRect m_uniform;       // the rows where m_thumbStrip stands in for the thumb
  // Rows the style's outlines reach past the thumb and the arrows.
  static constexpr int kEdge = 2;
  QRect m_thumbPainted;  // where the latest paint drew the thumb (null: not known)
  // Whether the latest paint showed the value at the minimum, at the maximum.
  bool m_paintedAtMinimum = false;
  bool m_paintedAtMaximum = false;
};
