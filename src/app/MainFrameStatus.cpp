// The main frame's status bar: the prompt pane, then the seven information
// panes, each as wide as its longest text, filled from the active view's
// mirrors; the clock pane follows the time every few seconds.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>
#include <utility>

#include "app/CMainFrame.h"
#include "app/KStatusPaneLabel.h"
#include "doc/pref_values/Preferences.h"
#include "platform/StringTable.h"
#include "platform/qt/QtText.h"
#include "view/commands/StatusPanes.h"

namespace {

// The text each pane must have room for, in the order of StatusPaneIds().
const char* WidthText(UINT id) {
  switch (id) {
    case 5600:
      return "AS";
    case 5603:
      return "WBJSi";
    case 5601:
      return "P 999, L 9999, C 999";
    case 5602:
      return "Scrl 23 ln/22 s";
    case 5604:
      return "ASave OFF";
    case 5605:
      return "OVR";
    default:
      return "12:34 PM";
  }
}

// How wide a pane is at least: its longest text, with room for the frame.
int BaseWidth(QLabel& pane, UINT id) {
  const QString longest = QString::fromLatin1(WidthText(id));
  auto* remembering = dynamic_cast<KStatusPaneLabel*>(&pane);
  return (remembering != nullptr ? remembering->TextWidth(longest)
                                 : QFontMetrics(pane.font()).horizontalAdvance(longest)) +
         8;
}

// A shown pane is held at a fixed size, the one the bar's layout gives it
// (as wide as its longest text or, when wider, its own text; as high as the
// bar's row): a new text that fits then repaints the pane alone instead of
// laying out the status bar and the window again. A text that needs another
// width sets the new size, and the bar is laid out once for it.
void FitPane(QLabel& pane, UINT id) {
  if (!pane.isVisible()) return;  // laid out when it is shown
  auto* remembering = dynamic_cast<KStatusPaneLabel*>(&pane);
  const int hint = remembering != nullptr ? remembering->HintWidth() : pane.sizeHint().width();
  const QSize size(std::max(BaseWidth(pane, id), hint), pane.height());
  if (pane.minimumSize() != size || pane.maximumSize() != size) pane.setFixedSize(size);
}

constexpr int kClockTickMs = 5000;
constexpr UINT kBarWordId = 8075;

}  // namespace

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  for (UINT id : StatusPaneIds()) {
    auto* pane = new KStatusPaneLabel(bar);
    pane->setObjectName(QStringLiteral("pane%1").arg(id));
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setMinimumWidth(BaseWidth(*pane, id));
    bar->addPermanentWidget(pane);
    m_panes.push_back(pane);
  }
  m_clock.setInterval(kClockTickMs);
  connect(&m_clock, &QTimer::timeout, this, [this] { UpdateStatusBar(); });
  m_clock.start();
  UpdateStatusBar();
}

void CMainFrame::UpdateStatusBar() {
  KStatusInputs inputs;
  inputs.childActive = ActiveChild() != nullptr;
  inputs.clockOn = g_prefToolViewOptions.clock != 0;
  inputs.twentyFourHour = LoadString(kBarWordId) != "Bar";
  inputs.time = LocalClockTime();
  const std::vector<UINT>& ids = StatusPaneIds();
  m_paneTexts.resize(m_panes.size());
  for (size_t i = 0; i < ids.size() && i < m_panes.size(); ++i) {
    KStatusPane pane = StatusPaneText(ids[i], g_viewMirrors, inputs);
    // The same text as last time: the pane shows it already (only this
    // function gives the panes their texts).
    auto& [wasEnabled, lastText] = m_paneTexts[i];
    if (pane.enabled == wasEnabled && pane.text == lastText) continue;
    wasEnabled = pane.enabled;
    lastText = std::move(pane.text);
    const QString text = wasEnabled ? ToQString(lastText.Str()) : QString();
    if (m_panes[i]->text() == text) continue;
    m_panes[i]->setText(text);
    FitPane(*m_panes[i], ids[i]);
  }
}

std::vector<QString> CMainFrame::StatusPaneTexts() const {
  std::vector<QString> texts;
  for (const QLabel* pane : m_panes) texts.push_back(pane->text());
  return texts;
}

void CMainFrame::SetStatusMessage(const CString& text) {
  QStatusBar* bar = statusBar();
  if (text.IsEmpty()) {
    bar->clearMessage();
  } else {
    bar->showMessage(ToQString(text.Str()));
  }
  // Shown now: the command that asked runs on without returning to the loop.
  bar->repaint();
}

void CMainFrame::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void CMainFrame::EndWaitCursor() { QApplication::restoreOverrideCursor(); }
