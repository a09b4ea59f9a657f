#include "view/qt/KBandedScrollBar.h"

#include <QEvent>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cstring>

KBandedScrollBar::KBandedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

bool KBandedScrollBar::event(QEvent* event) {
  const bool result = QScrollBar::event(event);
  // A style's polish sets the bar's painting up again: it follows the style
  // (and the colours it paints with) once the style is done with it.
  const QEvent::Type type = event->type();
  if (type == QEvent::Polish || type == QEvent::StyleChange || type == QEvent::PaletteChange) FollowStyle();
  return result;
}

void KBandedScrollBar::FollowStyle() {
  QStyleOptionSlider option;
  initStyleOption(&option);
  bool covers = style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this) == 0;
  if (covers) {
    // A bar of a few thumbs' length drawn on nothing: every pixel of it
    // must come out opaque.
    const int thickness = std::max(1, style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this));
    const QSize size =
        orientation() == Qt::Vertical ? QSize(thickness, 6 * thickness) : QSize(6 * thickness, thickness);
    option.rect = QRect(QPoint(0, 0), size);
    option.subControls = QStyle::SC_All;
    option.minimum = 0;
    option.maximum = 100;
    option.pageStep = 20;
    option.sliderPosition = option.sliderValue = 40;
    QImage probe(size, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
      QPainter painter(&probe);
      style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }
    for (int y = 0; y < probe.height() && covers; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
      covers = std::all_of(row, row + probe.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
    }
  }
  setAttribute(Qt::WA_OpaquePaintEvent, covers);
  m_groove = QImage();
}

bool KBandedScrollBar::AtRest() const {
  return testAttribute(Qt::WA_OpaquePaintEvent) && !underMouse() && !isSliderDown() &&
         repeatAction() == SliderNoAction && devicePixelRatio() == 1.0;
}

void KBandedScrollBar::PaintThroughPicture(const QRegion& region) {
  if (m_picture.size() != size()) m_picture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  if (m_picture.isNull()) return;
  {
    // The option Qt's own bar paints with when nothing is hovered or held.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    QPainter painter(&m_picture);
    painter.setClipRect(region.boundingRect());
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
  }
  QPainter painter(this);
  for (const QRect& part : region) painter.drawImage(part.topLeft(), m_picture, part);
}

QMargins KBandedScrollBar::AlongBar(int margin) const {
  return orientation() == Qt::Vertical ? QMargins(0, margin, 0, margin) : QMargins(margin, 0, margin, 0);
}

QRect KBandedScrollBar::Across(int start, int length) const {
  return orientation() == Qt::Vertical ? QRect(0, start, width(), length) : QRect(start, 0, length, height());
}

QRect KBandedScrollBar::ThumbStrip() const {
  // Across the whole bar: the rows (or columns) beside the thumb are
  // painted with it.
  return Across(PartRect(QStyle::SC_ScrollBarSlider).marginsAdded(AlongBar(kEdge)));
}

QRect KBandedScrollBar::Across(const QRect& part) const {
  return orientation() == Qt::Vertical ? Across(part.top(), part.height()) : Across(part.left(), part.width());
}

QRegion KBandedScrollBar::Copyable(const QRegion& region) {
  // A horizontal bar laid out from the right puts its thumb at the other
  // end for a value: it is painted by the style.
  if (!AtRest() || (orientation() == Qt::Horizontal && isRightToLeft()) || !FollowGroove()) return QRegion();
  // At an end the whole bar, arrows included, is the picture of that end.
  if (value() == minimum() || value() == maximum()) return region;
  // Between the ends the arrows are those of the groove's picture too: each
  // half of it was painted with the value at the far end, where the arrow
  // of that half shows as it does for any value short of its own end (a
  // value leaving an end repaints the arrow there).
  const QRect strip = ThumbStrip();
  const bool thumbToo = !m_thumbStrip.isNull() && m_uniform.contains(strip);
  return thumbToo ? region : region - strip;
}

void KBandedScrollBar::CopyParts(const QRegion& copied) {
  if (copied.isEmpty()) return;
  QPainter painter(this);
  if (value() == minimum() || value() == maximum()) {
    const QImage& end = value() == minimum() ? m_atMinimum : m_atMaximum;
    for (const QRect& part : copied) painter.drawImage(part.topLeft(), end, part);
    return;
  }
  const QRect strip = ThumbStrip();
  for (const QRect& part : copied - strip) painter.drawImage(part.topLeft(), m_groove, part);
  for (const QRect& part : copied & strip)
    painter.drawImage(part.topLeft(), m_thumbStrip, part.translated(-strip.topLeft()));
}

bool KBandedScrollBar::FollowGroove() {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const qint64 colours = palette().cacheKey();
  const int state = static_cast<int>(option.state);
  const QRect grooveRect = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
  const bool vertical = orientation() == Qt::Vertical;
  const QRect slider = PartRect(QStyle::SC_ScrollBarSlider);
  const int length = vertical ? slider.height() : slider.width();
  if (!m_groove.isNull() && m_groove.size() == size() && m_groovePalette == colours && m_grooveState == state &&
      m_grooveThumb == length)
    return true;
  m_groove = QImage();
  m_atMinimum = QImage();
  m_atMaximum = QImage();
  // The picture is the whole bar as the style paints it, with the thumb at
  // the end (for the upper or left half of the groove) and at the start (for
  // the lower or right half), so that it holds the groove as a painting of
  // the bar shows it. A thumb too long for that leaves the bar painted by
  // the style alone.
  const int edge = kEdge;
  const int grooveStart = vertical ? grooveRect.top() : grooveRect.left();
  const int grooveLast = vertical ? grooveRect.bottom() : grooveRect.right();
  const int split = vertical ? grooveRect.center().y() : grooveRect.center().x();
  if (length + edge > split - grooveStart || length + edge > grooveLast - split) return false;
  // Each painted whole (once for the bar's size, state, colours and thumb
  // length, so the engine's threads are woken rarely): the style sets clips
  // of its own, and lines it blends would be blended again by a second
  // painting over the same pixels.
  option.subControls = QStyle::SC_All;
  option.activeSubControls = QStyle::SC_None;
  const auto paintAt = [&](int value) {
    QImage painted(size(), QImage::Format_ARGB32_Premultiplied);
    if (painted.isNull()) return painted;
    painted.fill(Qt::transparent);
    option.sliderPosition = option.sliderValue = value;
    QPainter painter(&painted);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    return painted;
  };
  QImage picture = paintAt(option.maximum);
  const QImage lower = paintAt(option.minimum);
  if (picture.isNull() || lower.isNull()) return false;
  m_atMaximum = picture;
  m_atMinimum = lower;
  {
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect below = Across(split, (vertical ? height() : width()) - split);
    painter.drawImage(below.topLeft(), lower, below);
  }
  m_groove = std::move(picture);
  m_groovePalette = colours;
  m_grooveState = state;
  m_grooveThumb = length;
  m_thumbStrip = QImage();
  // The thumb is copied as well where the groove is the same row after row
  // (column after column for a horizontal bar; about its middle: a style may
  // shade its ends) and the style paints the thumb the same at two places
  // there: a strip of the thumb (with its outline) painted once stands in
  // for it anywhere in those rows.
  const QRect inner = grooveRect.marginsRemoved(AlongBar(edge));
  const int innerStart = vertical ? inner.top() : inner.left();
  const int innerLast = vertical ? inner.bottom() : inner.right();
  // Whether `count` rows (columns) of the image from `at` are those of the
  // other from `otherAt`.
  const auto sameLines = [&](const QImage& image, const QImage& other, int at, int otherAt, int count) {
    if (vertical) {
      const qsizetype bytes = static_cast<qsizetype>(width()) * 4;
      for (int row = 0; row < count; ++row)
        if (std::memcmp(image.constScanLine(at + row), other.constScanLine(otherAt + row), bytes) != 0)
          return false;
      return true;
    }
    const qsizetype bytes = static_cast<qsizetype>(count) * 4;
    for (int row = 0; row < height(); ++row)
      if (std::memcmp(image.constScanLine(row) + static_cast<qsizetype>(at) * 4,
                      other.constScanLine(row) + static_cast<qsizetype>(otherAt) * 4, bytes) != 0)
        return false;
    return true;
  };
  // The rows about the middle that are the same as the middle one.
  int first = split;
  int last = split;
  while (first > innerStart && sameLines(m_groove, m_groove, split, first - 1, 1)) --first;
  while (last < innerLast && sameLines(m_groove, m_groove, split, last + 1, 1)) ++last;
  const QRect uniform = Across(first, last - first + 1);
  const auto stripAt = [&](int value) {
    option.sliderPosition = option.sliderValue = value;
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    return Across(thumb.marginsAdded(AlongBar(edge)));
  };
  const int middle = option.minimum + (option.maximum - option.minimum) / 2;
  const int quarter = option.minimum + (option.maximum - option.minimum) / 4;
  const QRect stripA = stripAt(middle);
  const QRect stripB = stripAt(quarter);
  const int startA = vertical ? stripA.top() : stripA.left();
  const int startB = vertical ? stripB.top() : stripB.left();
  if (startA == startB || !uniform.contains(stripA) || !uniform.contains(stripB)) return true;
  const QImage atA = paintAt(middle);
  const QImage atB = paintAt(quarter);
  if (atA.isNull() || atB.isNull() ||
      !sameLines(atA, atB, startA, startB, vertical ? stripA.height() : stripA.width()))
    return true;
  m_thumbStrip = atA.copy(stripA);
  m_uniform = uniform;
  return true;
}

QRect KBandedScrollBar::PartRect(QStyle::SubControl part) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

void KBandedScrollBar::sliderChange(SliderChange change) {
  const bool moveOnly = change == SliderValueChange && isVisible() && !m_thumbPainted.isNull() &&
                        repeatAction() == SliderNoAction && !isSliderDown();
  if (!moveOnly) {
    QScrollBar::sliderChange(change);
    return;
  }
  // The style draws a thumb's outline a pixel outside its rectangle: the
  // rows (or columns) next to each place are repainted with it.
  const int edge = 2;
  const QMargins outline =
      orientation() == Qt::Vertical ? QMargins(0, edge, 0, edge) : QMargins(edge, 0, edge, 0);
  QRegion moved(m_thumbPainted.marginsAdded(outline));
  moved += PartRect(QStyle::SC_ScrollBarSlider).marginsAdded(outline);
  if ((value() == minimum()) != m_paintedAtMinimum) moved += PartRect(QStyle::SC_ScrollBarSubLine);
  if ((value() == maximum()) != m_paintedAtMaximum) moved += PartRect(QStyle::SC_ScrollBarAddLine);
  update(moved);
}

void KBandedScrollBar::paintEvent(QPaintEvent* event) {
  m_thumbPainted = PartRect(QStyle::SC_ScrollBarSlider);
  m_paintedAtMinimum = value() == minimum();
  m_paintedAtMaximum = value() == maximum();
  const bool vertical = orientation() == Qt::Vertical;
  if (!vertical && AtRest()) {
    // What the pictures hold is copied; the style paints the rest in one go.
    const QRegion copied = Copyable(event->region());
    const QRegion painted = event->region() - copied;
    if (!painted.isEmpty()) PaintThroughPicture(painted);
    CopyParts(copied);
    m_lastBands = 1;
    return;
  }
  // The engine the scroll bar paints on, and the clip the widget system gave
  // it for this paint (in the device's coordinates).
  QPaintEngine* engine = nullptr;
  {
    QPainter probe(this);
    engine = probe.paintEngine();
  }
  const QRegion whole = engine != nullptr ? engine->systemClip() : QRegion();
  // What the pictures hold (the groove, the thumb where it can stand in,
  // the whole bar at an end) is copied; the style paints the rest. The clip
  // lies where the bar lies on the device: the part copied is found in the
  // bar's own place.
  const QPoint offset = whole.boundingRect().topLeft() - event->region().boundingRect().topLeft();
  QRegion copied;
  if (!whole.isEmpty() && whole == event->region().translated(offset)) copied = Copyable(event->region());
  const QRegion painted = whole - copied.translated(offset);
  const QRect box = painted.boundingRect();
  const int step = vertical ? kBandRows : kBandColumns;
  if (whole.isEmpty() || (copied.isEmpty() && (vertical ? box.height() : box.width()) <= step)) {
    m_lastBands = 1;
    QScrollBar::paintEvent(event);
    return;
  }
  // The region's rectangles, cut into pieces no longer than a band, are
  // painted a band at a time: pieces that lie apart (the thumb's old and new
  // places) share a band as long as their rows (or columns) together fit in
  // one, and the length between them takes none.
  int bands = 0;
  QRegion band;
  int bandLength = 0;
  const auto paintBand = [&] {
    if (band.isEmpty()) return;
    engine->setSystemClip(band);
    QScrollBar::paintEvent(event);
    ++bands;
    band = QRegion();
    bandLength = 0;
  };
  for (const QRect& part : painted) {
    const int first = vertical ? part.top() : part.left();
    const int last = vertical ? part.bottom() : part.right();
    for (int at = first; at <= last; at += step) {
      const int length = std::min(step, last - at + 1);
      const QRect piece = vertical ? QRect(part.left(), at, part.width(), length)
                                   : QRect(at, part.top(), length, part.height());
      if (bandLength + length > step) paintBand();
      band += piece;
      bandLength += length;
    }
  }
  paintBand();
  engine->setSystemClip(whole);
  CopyParts(copied);
  m_lastBands = bands;
}
