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
  QRegion moved(m_thumbPainted);
  moved += PartRect(QStyle::SC_ScrollBarSlider);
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
  // The bands run over each rectangle of the region by itself, so that the
  // thumb's old and new places (two short rectangles far apart) take a band
  // each, not the bands of all the length between them.
  int bands = 0;
  for (const QRect& part : whole) {
    const int first = vertical ? part.top() : part.left();
    const int last = vertical ? part.bottom() : part.right();
    for (int at = first; at <= last; at += step) {
      const QRect piece = vertical ? QRect(part.left(), at, part.width(), std::min(step, last - at + 1))
                                   : QRect(at, part.top(), std::min(step, last - at + 1), part.height());
      engine->setSystemClip(QRegion(piece));
      QScrollBar::paintEvent(event);
      ++bands;
    }
  }
  engine->setSystemClip(whole);
  m_lastBands = bands;
}
