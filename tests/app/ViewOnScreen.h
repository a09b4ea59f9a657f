#pragma once
// The score view as the screen shows it: the pictures the window tests
// compare, before and after a repaint or against the view's own rendering.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "view/qt/KViewWidget.h"

namespace viewscreen {

// The view's area of its window as the screen shows it now.
inline QImage OnScreen(const KViewWidget* pane) {
  QWidget* top = pane->window();
  const QPoint at = pane->viewport()->mapTo(top, QPoint(0, 0));
  const QSize size = pane->viewport()->size();
  return top->screen()->grabWindow(top->winId(), at.x(), at.y(), size.width(), size.height()).toImage();
}

// The picture with what other top-level windows (a floating toolbox) cover of
// the view painted black: on a real display the screen shows them over the
// view, while the view's own rendering never holds them.
inline QImage UncoveredPart(const KViewWidget* pane, QImage picture) {
  const QWidget* top = pane->window();
  QPainter painter(&picture);
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == top || !other->isVisible()) continue;
    const QRect frame = other->frameGeometry();
    const QPoint at = pane->viewport()->mapFromGlobal(frame.topLeft());
    painter.fillRect(QRect(at, frame.size()), Qt::black);
  }
  return picture;
}

// How many pixels differ between two pictures over the area they share, and
// where they stand.
inline int DifferingPixels(const QImage& first, const QImage& second, QRect* where = nullptr) {
  int count = 0;
  if (where != nullptr) *where = QRect();
  for (int y = 0; y < std::min(first.height(), second.height()); ++y)
    for (int x = 0; x < std::min(first.width(), second.width()); ++x)
      if (first.pixel(x, y) != second.pixel(x, y)) {
        ++count;
        if (where != nullptr) *where |= QRect(x, y, 1, 1);
      }
  return count;
}

// Pixels of the view that a full repaint changes (-1 when the screen gives
// no picture), and where they stand: what a narrow repaint left stale.
inline int StaleAfterFullRepaint(KViewWidget* pane, QRect* where = nullptr) {
  const QImage shown = OnScreen(pane);
  pane->viewport()->repaint();
  const QImage full = OnScreen(pane);
  if (shown.isNull() || shown.size() != full.size()) return -1;
  return DifferingPixels(shown, full, where);
}

}  // namespace viewscreen
