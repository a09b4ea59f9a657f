#include "view/qt/KBandedScrollBar.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionSlider>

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
  int bands = 0;
  const int first = vertical ? box.top() : box.left();
  const int last = vertical ? box.bottom() : box.right();
  for (int at = first; at <= last; at += step) {
    const QRect piece =
        vertical ? QRect(box.left(), at, box.width(), step) : QRect(at, box.top(), step, box.height());
    const QRegion band = whole.intersected(piece);
    if (band.isEmpty()) continue;
    engine->setSystemClip(band);
    QScrollBar::paintEvent(event);
    ++bands;
  }
  engine->setSystemClip(whole);
  m_lastBands = bands;
}
