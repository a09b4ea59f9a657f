#include "view/qt/KBandedScrollBar.h"

#include <QPaintEngine>
#include <QPainter>

KBandedScrollBar::KBandedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void KBandedScrollBar::paintEvent(QPaintEvent* event) {
  // The engine the scroll bar paints on, and the clip the widget system gave
  // it for this paint (in the device's coordinates).
  QPaintEngine* engine = nullptr;
  {
    QPainter probe(this);
    engine = probe.paintEngine();
  }
  const QRegion whole = engine != nullptr ? engine->systemClip() : QRegion();
  const QRect box = whole.boundingRect();
  if (whole.isEmpty() || box.height() <= kBandRows) {
    m_lastBands = 1;
    QScrollBar::paintEvent(event);
    return;
  }
  int bands = 0;
  for (int top = box.top(); top <= box.bottom(); top += kBandRows) {
    const QRegion band = whole.intersected(QRect(box.left(), top, box.width(), kBandRows));
    if (band.isEmpty()) continue;
    engine->setSystemClip(band);
    QScrollBar::paintEvent(event);
    ++bands;
  }
  engine->setSystemClip(whole);
  m_lastBands = bands;
}
