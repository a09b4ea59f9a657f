#include "view/qt/KBandedScrollBar.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

KBandedScrollBar::KBandedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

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
  // The engine the scroll bar paints on, and the clip the widget system gave
  // it for this paint (in the device's coordinates).
  QPaintEngine* engine = nullptr;
  {
    QPainter probe(this);
    engine = probe.paintEngine();
  }
  const QRegion whole = engine != nullptr ? engine->systemClip() : QRegion();
  const QRect box = whole.boundingRect();
  const bool vertical = orientation() == Qt::Vertical;
  const int step = vertical ? kBandRows : kBandColumns;
  if (whole.isEmpty() || (vertical ? box.height() : box.width()) <= step) {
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
  for (const QRect& part : whole) {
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
  m_lastBands = bands;
}
