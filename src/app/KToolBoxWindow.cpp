/*
 * Implements the floating toolbox window, which draws the box's pictures and passes mouse input to
 * KToolBox. Each bitmap is converted to a QImage once and kept until its pixels change. The
 * inverted cells are drawn with XOR over that image, and the cells painted are recorded so that
 * Follow repaints only what changed. Clicks reach the box either at once or after the double-click
 * timer. Moves and closes are reported to the main frame, and moves count only once Place has run.
 */
#include "app/KToolBoxWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/CMainFrame.h"
#include "platform/qt/QtBitmapImage.h"
#include "platform/qt/QtText.h"

namespace {

// Only Shift and Control reach the box, so Alt and Meta are dropped. Shift+Ctrl sets both bits.
unsigned FlagsOf(Qt::KeyboardModifiers modifiers) {
  unsigned flags = 0;
  if ((modifiers & Qt::ShiftModifier) != 0) flags |= kToolBoxShift;
  if ((modifiers & Qt::ControlModifier) != 0) flags |= kToolBoxControl;
  return flags;
}

// A cell of the box as a rectangle of the window.
QRect WindowRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The box's picture as the window's own pixels, so that drawing it is a copy.
QImage OpaqueImage(const CBitmap& bitmap) {
  return BitmapToQImage(bitmap).convertToFormat(QImage::Format_RGB32);
}

// A mark's picture with its white left out, so the picture shows around it.
QImage MarkImage(const CBitmap& bitmap) {
  QImage mark = BitmapToQImage(bitmap).convertToFormat(QImage::Format_ARGB32);
  // Only pixels whose RGB is exactly white become fully transparent. Near-white pixels stay
  // opaque.
  for (int y = 0; y < mark.height(); ++y)
    for (int x = 0; x < mark.width(); ++x)
      if ((mark.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) mark.setPixel(x, y, qRgba(0, 0, 0, 0));
  return mark;
}

}  // namespace

KToolBoxWindow::KToolBoxWindow(int slot, int kind, int lineClass, CMainFrame& frame)
    : QWidget(&frame, Qt::Tool | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_slot(slot),
      m_frame(frame),
      m_box(std::make_unique<KToolBox>(kind, lineClass, *this)) {
  // Together with the window flags and NoFocus, showing the window never takes the keyboard from
  // the score.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // Tracking makes moves arrive without a button held, so the box can follow hovering.
  setMouseTracking(true);
  setObjectName(QStringLiteral("ToolBox%1").arg(slot));
  m_clickTimer.setSingleShot(true);
  // The timer fires only when no second press came within the interval, and then the stored click
  // runs as a single click.
  connect(&m_clickTimer, &QTimer::timeout, this, [this] { RunClick(m_pending, false); });
}

KToolBoxWindow::~KToolBoxWindow() = default;

bool KToolBoxWindow::Create(const KToolBoxState& state) {
  if (!m_box->CreatePalette(state)) return false;
  const SIZE size = m_box->ClientSize();
  setFixedSize(size.cx, size.cy);
  return true;
}

void KToolBoxWindow::Place(QPoint topLeft) {
  move(topLeft);
  show();
  // This is set after move and show. Together with isVisible, it keeps moveEvent from saving
  // positions during placement.
  m_placed = true;
}

void KToolBoxWindow::Follow(const KToolBoxState& state) {
  const std::vector<RECT> rects = m_box->InvertedRects(state);
  // A pixel shows inverted when an odd number of the cells cover it: only
  // the cells inverted an odd number of times now and an even number at the
  // last paint, or the other way round, are painted again.
  const auto times = [](const std::vector<RECT>& list, const RECT& r) {
    // Copies are counted with CRect equality, so a cell listed twice counts as 2.
    return std::count_if(list.begin(), list.end(), [&r](const RECT& o) { return CRect(o) == r; });
  };
  QRegion turned;
  const std::vector<RECT>& shown = m_shownRects;
  // Walking both lists catches cells present in only one of them. A cell once in the new list and
  // absent before gives 1 against 0 and is repainted. A cell twice now and absent before gives 0
  // against 0 and is skipped.
  for (const std::vector<RECT>* list : {&rects, &shown})
    for (const RECT& r : *list)
      if (times(rects, r) % 2 != times(m_shownRects, r) % 2)
        turned += WindowRect(r);
  if (!turned.isEmpty()) update(turned);
}

void KToolBoxWindow::InvalidateCell(const RECT& cell) {
  update(WindowRect(cell));
}

void KToolBoxWindow::ResizeClient(SIZE client) {
  setFixedSize(client.cx, client.cy);
  update();
}

void KToolBoxWindow::SetCaption(const CString& text) { setWindowTitle(ToQString(text.Str())); }

void KToolBoxWindow::Pick(int code, int boxKind, int noteValue, int string, int fret) {
  m_frame.PickFromToolBox(code, boxKind, noteValue, string, fret);
}

void KToolBoxWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Filling first keeps any area the picture and strip leave uncovered from showing stale pixels.
  p.fillRect(rect(), palette().window());
  const QImage& picture = Shown(m_picture, m_box->Picture(), OpaqueImage);
  p.drawImage(0, 0, picture);
  const QImage& strip = Shown(m_strip, m_box->LabelStrip(), OpaqueImage);
  if (!strip.isNull()) p.drawImage(0, picture.height(), strip);
  // The current symbol, the note style and the modes that are on.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // Recorded here, the list is what the screen actually shows, and Follow compares against it.
  m_shownRects = m_box->InvertedRects(m_frame.ToolBoxState());
  for (const RECT& r : m_shownRects)
    p.fillRect(WindowRect(r), Qt::white);
  // Normal blending returns, so the marks' transparent pixels let the picture through.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const std::vector<KInstrumentMark>& marks = m_box->Marks();
  if (!marks.empty()) {
    const QImage& mark = Shown(m_mark, m_box->MarkPicture(), MarkImage);
    for (const KInstrumentMark& m : marks) p.drawImage(m.x, m.y, mark);
  }
}

const QImage& KToolBoxWindow::Shown(KShownPicture& shown, const CBitmap& bitmap,
                                    QImage (*convert)(const CBitmap&)) {
  // A bitmap without a handle counts as no picture. It yields a null QImage, which paintEvent
  // skips for the strip.
  const std::shared_ptr<BitmapData> data = bitmap.GetSafeHandle() != nullptr ? bitmap.Pixels() : nullptr;
  // The image is converted again when the pixel data object changes or its generation moves on.
  // Null after null keeps the cached null image.
  if (data != shown.source || (data && data->generation != shown.generation)) {
    shown.image = data ? convert(bitmap) : QImage();
    shown.source = data;
    shown.generation = data ? data->generation : 0;
  }
  return shown.image;
}

void KToolBoxWindow::RunClick(const Click& click, bool doubleClick) {
  const KToolBoxState state = m_frame.ToolBoxState();
  if (click.button == 1) {
    if (doubleClick) {
      m_box->OnLButtonDblClk(click.x, click.y, click.flags, state);
    } else {
      m_box->OnLButtonDown(click.x, click.y, click.flags, state);
    }
  } else if (doubleClick) {
    m_box->OnRButtonDblClk(click.x, click.y, click.flags, state);
  } else {
    m_box->OnRButtonDown(click.x, click.y, click.flags, state);
  }
}

void KToolBoxWindow::mousePressEvent(QMouseEvent* event) {
  // Buttons other than left and right are ignored and left unaccepted.
  const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 0;
  if (button == 0) return;
  const Click click{button, event->position().toPoint().x(), event->position().toPoint().y(),
                    FlagsOf(event->modifiers())};
  event->accept();
  if (m_clickTimer.isActive()) {
    // Another button's click ends the wait: the first one was single.
    m_clickTimer.stop();
    RunClick(m_pending, false);
  }
  // Only one click waits at a time, since any pending one was run above.
  if (m_box->DefersSingleClicks()) {
    m_pending = click;
    m_clickTimer.start(QApplication::doubleClickInterval());
    return;
  }
  RunClick(click, false);
}

void KToolBoxWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 0;
  if (button == 0) return;
  event->accept();
  const Click click{button, event->position().toPoint().x(), event->position().toPoint().y(),
                    FlagsOf(event->modifiers())};
  if (m_clickTimer.isActive()) {
    m_clickTimer.stop();
    // A pending click of the same button was the first half of this double click and is dropped. A
    // pending click of another button still runs as a single click first.
    if (m_pending.button != button) RunClick(m_pending, false);
  }
  RunClick(click, true);
}

void KToolBoxWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The third argument tells the box whether the point lies inside the window.
  m_box->OnMouseMove(at.x(), at.y(), rect().contains(at), m_frame.ToolBoxState());
}

void KToolBoxWindow::leaveEvent(QEvent*) { m_box->OnNcMouseMove(); }

void KToolBoxWindow::moveEvent(QMoveEvent*) {
  // Moves made before Place, or while the window is hidden, are not saved as positions.
  if (m_placed && isVisible()) m_frame.ToolBoxMoved(m_slot, pos());
}

void KToolBoxWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  m_frame.ToolBoxClosedByUser(m_slot);
}
