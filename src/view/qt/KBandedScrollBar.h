#pragma once
// The score view's scroll bar: Qt's own, painted in bands of a few rows.
//
// Qt's raster engine splits a fill or a line of many rows over its thread
// pool; for a scroll bar as tall as the window the wake-ups of the pool's
// threads cost more than the fill itself, and a scroll bar is repainted with
// every key that scrolls. Painted through a clip of fewer rows than the
// engine splits, each piece runs on the painting thread. The pixels are the
// same: the bands only narrow the clip of the one painting the style does.

#include <QScrollBar>

class KBandedScrollBar : public QScrollBar {
 public:
  // Rows of one band: below the height from which the engine splits a fill.
  static constexpr int kBandRows = 64;

  explicit KBandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // The bands of the latest paint (1 when it was painted whole).
  int LastBands() const { return m_lastBands; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_lastBands = 0;
};
