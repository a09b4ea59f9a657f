#pragma once

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QString>
#include <algorithm>

// A status-bar pane that remembers the width its size hint gives each text
// it has shown: laying a text out to measure it costs more than the rest of
// the bar's update after a key, and a pane shows the same texts again and
// again (the caret's place as it moves back and forth). It remembers as well
// how wide the longest text it must have room for is. A change of font or
// style forgets them; its frame and margins are set before it shows a text.
class KStatusPaneLabel : public QLabel {
 public:
  using QLabel::QLabel;

  // The width of the size hint for the text shown now. Qt's label hints no
  // narrower than its least width: a text whose advance fits in that width
  // with room to spare for the frame, the margins, an indent and rounding
  // has the least width for its hint, and is not laid out to learn it (the
  // caret's place is a new text with most keys).
  int HintWidth() {
    const int least = minimumWidth();
    if (least > 0 && TextWidth(text()) + Surround() <= least) return least;
    return Remembered(m_widths, text(), [this] { return sizeHint().width(); });
  }

  // How wide a text is in the pane's font (the longest text the pane must
  // have room for, measured after every key otherwise).
  int TextWidth(const QString& measured) {
    return Remembered(m_textWidths, measured, [&] { return QFontMetrics(font()).horizontalAdvance(measured); });
  }

 protected:
  void changeEvent(QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::StyleChange) {
      m_widths.clear();
      m_textWidths.clear();
    }
    QLabel::changeEvent(event);
  }

 private:
  // More than the label's size hint adds to the advance of its text.
  int Surround() const {
    const QMargins around = contentsMargins();
    const int indentWidth = std::max(indent(), QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')));
    return 2 * frameWidth() + around.left() + around.right() + 2 * margin() + indentWidth + 2;
  }

  // The width remembered for a text, measured the first time; a full table
  // starts again rather than growing without end.
  template <class Measure>
  static int Remembered(QHash<QString, int>& widths, const QString& key, Measure measure) {
    if (const auto found = widths.constFind(key); found != widths.cend()) return *found;
    const int width = measure();
    if (widths.size() >= kMostRemembered) widths.clear();
    widths.insert(key, width);
    return width;
  }

  static constexpr qsizetype kMostRemembered = 256;
  QHash<QString, int> m_widths;
  QHash<QString, int> m_textWidths;
};
