/*
 * Holds one score window in the MDI area. It owns the score document and a vertical splitter of
 * one or two view panes, each a KViewWidget over that document. Closing asks the document to save
 * any changes. If that question wrote the file, its path joins the main frame's recent files. Then
 * the panes are deleted before the document is closed. Each move copies the window's geometry into
 * g_rcNewDoc.
 */
#include "app/CChildFrame.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QSplitter>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/CMainFrame.h"
#include "doc/CStavlinDoc.h"
#include "doc/CStavlinDocFile.h"
#include "platform/qt/QtText.h"
#include "view/CStavlinView.h"
#include "view/qt/KViewWidget.h"

// Rewritten on every move of any score window, with each field clamped at zero.
KNewDocRect g_rcNewDoc;

namespace {
// The name a score never saved goes by.
}  // namespace

CChildFrame::CChildFrame(std::unique_ptr<CStavlinDoc> document, KFrameServices* frame, QWidget* parent)
    : QMdiSubWindow(parent),
      m_document(std::move(document)),
      m_frame(frame),
      m_splitter(new QSplitter(Qt::Vertical)) {
  // An accepted close deletes the frame, so the destructor then finds m_splitter already null, and
  // deleting null does nothing.
  setAttribute(Qt::WA_DeleteOnClose);
  m_splitter->setChildrenCollapsible(false);
  setWidget(m_splitter);
  AddPane();
  resize(kDefaultWidth, kDefaultHeight);
  UpdateTitle();
}

CChildFrame::~CChildFrame() {
  // Set before the panes go so that IsClosing already reports true while they are torn down.
  m_closing = true;
  // The views leave the document before it goes.
  delete m_splitter;
  m_splitter = nullptr;
  m_document.reset();
}

KViewWidget* CChildFrame::AddPane() {
  auto* pane = new KViewWidget(m_document.get(), m_frame);
  pane->setMinimumSize(kMinPaneWidth, kMinPaneHeight);
  pane->SetCloseDocumentHandler([this] { close(); });
  m_splitter->addWidget(pane);
  return pane;
}

void CChildFrame::InitialUpdate() {
  for (int i = 0; i < PaneCount(); ++i) {
    CStavlinView& view = Pane(i)->View();
    if (!view.InitialUpdateDone()) view.OnInitialUpdate();
  }
}

int CChildFrame::PaneCount() const { return m_splitter != nullptr ? m_splitter->count() : 0; }

KViewWidget* CChildFrame::Pane(int index) const {
  if (index < 0 || index >= PaneCount()) return nullptr;
  return static_cast<KViewWidget*>(m_splitter->widget(index));
}

KViewWidget* CChildFrame::ActivePane() const {
  for (int i = 0; i < PaneCount(); ++i) {
    if (Pane(i)->hasFocus()) return Pane(i);
  }
  // With no pane focused the first pane stands in, and with no panes this is null.
  return Pane(0);
}

bool CChildFrame::Split() {
  // The splitter holds at most two panes.
  if (m_splitter == nullptr || PaneCount() >= 2) return false;
  KViewWidget* pane = AddPane();
  // Splits evenly with a floor: a 301-pixel splitter gives 150 and 151, and a splitter shorter
  // than two minimum panes is sized as exactly two.
  const int height = std::max(2 * kMinPaneHeight, m_splitter->height());
  m_splitter->setSizes({height / 2, height - height / 2});
  pane->show();
  // Split runs the new pane's first update itself; InitialUpdate only reaches views whose first
  // update has not run yet.
  pane->View().OnInitialUpdate();
  return true;
}

bool CChildFrame::Unsplit() {
  if (PaneCount() < 2) return false;
  KViewWidget* keep = ActivePane();
  KViewWidget* drop = keep == Pane(0) ? Pane(1) : Pane(0);
  delete drop;
  keep->setFocus();
  return true;
}

namespace {

// The score file as it stands: its path and when it was last written
// (none when there is no file).
struct SavedStamp {
  CString path;
  std::optional<std::filesystem::file_time_type> written;
  bool operator==(const SavedStamp& other) const { return path == other.path && written == other.written; }
};

SavedStamp StampOf(const CStavlinDoc& document) {
  SavedStamp stamp{document.GetPathName(), std::nullopt};
  if (stamp.path.IsEmpty()) return stamp;
  std::error_code error;
  const auto written = std::filesystem::last_write_time(ScoreNativePath(stamp.path), error);
  // A file that cannot be read leaves written empty, so it counts as no saved file.
  if (!error) stamp.written = written;
  return stamp;
}

}  // namespace

bool CChildFrame::QueryClose() {
  // Once answered, or skipped through CloseWithoutAsking, later close requests do not ask again.
  if (m_asked) return true;
  const SavedStamp before = StampOf(*m_document);
  if (!m_document->SaveModified()) return false;
  m_asked = true;
  // Saved through the question: the score joins the recent files, as a
  // score saved with File | Save does.
  const SavedStamp after = StampOf(*m_document);
  // A changed path or write time means the save prompt wrote the score. A score still without a
  // file is left out of the recent files.
  if (after.written && !(after == before)) {
    if (auto* main = dynamic_cast<CMainFrame*>(m_frame)) {
      main->RecentFiles().Add(after.path);
      main->UpdateRecentFileMenu();
    }
  }
  return true;
}

void CChildFrame::CloseWithoutAsking() {
  m_asked = true;
  close();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (!QueryClose()) {
    event->ignore();
    return;
  }
  m_closing = true;
  // The views go first: nothing may draw the score while it is emptied.
  delete m_splitter;
  m_splitter = nullptr;
  m_document->OnCloseDocument();
  event->accept();
  QMdiSubWindow::closeEvent(event);
}

void CChildFrame::moveEvent(QMoveEvent* event) {
  QMdiSubWindow::moveEvent(event);
  // Geometry is in the MDI client's coordinates already.
  const QRect r = geometry();
  // A window dragged partly off to the left, say to x = -30, is stored with left 0.
  g_rcNewDoc.height = std::max(0, r.height());
  g_rcNewDoc.width = std::max(0, r.width());
  g_rcNewDoc.left = std::max(0, r.left());
  g_rcNewDoc.top = std::max(0, r.top());
}

void CChildFrame::UpdateTitle() { setWindowTitle(ToQString(m_document->ScoreName().Str())); }

void CChildFrame::SetUntitledName(const CString& name) {
  m_document->SetUntitledName(name);
  UpdateTitle();
}
