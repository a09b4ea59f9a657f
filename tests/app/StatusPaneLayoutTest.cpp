// A key that changes the text of a status-bar pane repaints the pane alone:
// the status bar is not laid out again, and every pane keeps its place.

#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QStatusBar>
#include <vector>

#include "ScoreWindow.h"
#include "app/KStatusPaneLabel.h"
#include "platform_qt/WidgetTestApp.h"

namespace {
namespace status_pane_layout_test {

namespace {

// Counts the layout passes asked of a widget.
class KLayoutRequests : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
};

std::vector<QRect> PaneGeometries(QStatusBar& bar) {
  std::vector<QRect> rects;
  for (const QLabel* pane : bar.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (pane->objectName().startsWith(QStringLiteral("pane"))) rects.push_back(pane->geometry());
  return rects;
}

class StatusPaneLayout : public ScoreWindowTest {};

TEST_F(StatusPaneLayout, ACaretMoveChangesThePaneTextsWithoutLayingOutTheStatusBar) {
  ASSERT_NO_FATAL_FAILURE(OpenScore("panes.svd", ScoreLines::kStaff));
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  Type("eqfq");
  QStatusBar& bar = *Frame().statusBar();
  ASSERT_TRUE(bar.isVisible());
  const std::vector<QRect> before = PaneGeometries(bar);
  ASSERT_FALSE(before.empty());

  KLayoutRequests requests;
  bar.installEventFilter(&requests);
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}) {
    const std::vector<QString> texts = Frame().StatusPaneTexts();
    Key(key);
    EXPECT_NE(Frame().StatusPaneTexts(), texts) << "the caret pane shows the new column";
  }
  bar.removeEventFilter(&requests);
  EXPECT_EQ(requests.count, 0);
  EXPECT_EQ(PaneGeometries(bar), before);
}

// A pane gives the width of its size hint for the text it shows, a text
// shown again included, and the width of a text it must have room for; after
// its font changes, both in the new font.
TEST(StatusPane, GivesTheWidthOfItsSizeHintForEachTextItShowsAgain) {
  WidgetTestApp();
  KStatusPaneLabel pane;
  pane.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  const QString texts[] = {QStringLiteral("P 1, L 2, C 3"), QStringLiteral("P 12, L 2345, C 678 and more"),
                           QStringLiteral("AS")};
  const auto measured = [&pane](const QString& text) {
    return QFontMetrics(pane.font()).horizontalAdvance(text);
  };
  for (int round = 0; round < 2; ++round) {
    for (const QString& text : texts) {
      pane.setText(text);
      EXPECT_EQ(pane.HintWidth(), pane.sizeHint().width()) << text.toStdString() << ", round " << round;
      EXPECT_EQ(pane.TextWidth(text), measured(text)) << text.toStdString() << ", round " << round;
    }
  }
  QFont larger = pane.font();
  larger.setPixelSize(3 * QFontInfo(larger).pixelSize());
  pane.setFont(larger);
  for (const QString& text : texts) {
    pane.setText(text);
    EXPECT_EQ(pane.HintWidth(), pane.sizeHint().width()) << text.toStdString() << ", in the larger font";
    EXPECT_EQ(pane.TextWidth(text), measured(text)) << text.toStdString() << ", in the larger font";
  }
}

// A pane held at a width (as the status bar holds its panes) gives the
// width of its size hint for texts that fit in it, that nearly fill it and
// that overflow it.
TEST(StatusPane, HeldAtAWidthGivesTheWidthOfItsSizeHintForEachText) {
  WidgetTestApp();
  KStatusPaneLabel pane;
  pane.setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pane.setAlignment(Qt::AlignCenter);
  const QString held = QStringLiteral("P 999, L 9999, C 999");
  const int heldWidth = QFontMetrics(pane.font()).horizontalAdvance(held) + 8;
  pane.setFixedSize(heldWidth, 20);
  const QString texts[] = {QStringLiteral("P 1, L 2, C 3"), held, held + QStringLiteral("9"),
                           QStringLiteral("P 12, L 2345, C 678 and more"), QStringLiteral("AS"), QString()};
  for (const QString& text : texts) {
    pane.setText(text);
    EXPECT_EQ(pane.HintWidth(), pane.sizeHint().width()) << text.toStdString();
  }
}

}  // namespace

}  // namespace status_pane_layout_test
}  // namespace
