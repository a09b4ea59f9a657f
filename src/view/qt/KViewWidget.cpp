#include "view/qt/KViewWidget.h"

#include <QBackingStore>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "model/KLineObj.h"
#include "platform/qt/KQtImageDC.h"
#include "platform/qt/QtText.h"
#include "view/CStavlinView.h"
#include "view/input/ViewMouseCodes.h"
#include "view/qt/KBandedScrollBar.h"

namespace {

QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// The viewport's part of the image the painter draws into, as a 32-bit RGB
// image over the same pixels, when the view can draw there itself: the
// window's backing image at a whole-pixel offset, holding the whole viewport,
// in 32-bit RGB or premultiplied ARGB (whose opaque pixels are the same words;
// Qt copies a 32-bit RGB picture into it word for word). A null image
// otherwise.
QImage DirectTarget(const QPainter& painter, const QSize& size) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
  if (device == nullptr || device->devType() != QInternal::Image) return QImage();
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return QImage();
  if (image->devicePixelRatio() != 1.0) return QImage();
  const QTransform transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxTranslate) return QImage();
  const int dx = qRound(transform.dx());
  const int dy = qRound(transform.dy());
  if (dx != transform.dx() || dy != transform.dy()) return QImage();
  if (!QRect(QPoint(0, 0), image->size()).contains(QRect(QPoint(dx, dy), size))) return QImage();
  // The painter's own image: its pixels are written in place, never detached.
  auto* pixels = const_cast<uchar*>(std::as_const(*image).constBits());
  const qsizetype stride = image->bytesPerLine();
  return QImage(pixels + dy * stride + dx * 4, size.width(), size.height(), stride, QImage::Format_RGB32);
}

// The framework's SIZE_RESTORED.
constexpr UINT kSizeRestored = 0;
// The window background the view draws on.
constexpr QRgb kWindowColour = 0xFFFFFFFF;
// The most rectangles of a paint's region that the view draws one by one.
constexpr int kMostDirectRects = 4;
// The caret's slot mark on note lines: half its thickness, and its colour.
constexpr int kSlotMarkHalf = 1;
const QColor kSlotMarkColour(0, 102, 204);

}  // namespace

KViewWidget::KViewWidget(CStavlinDoc* document, KFrameServices* frame, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_frame(frame),
      m_measureImage(1, 1, QImage::Format_RGB32),
      m_keys(QGuiApplication::platformName() == QLatin1String("xcb")) {
  setFocusPolicy(Qt::StrongFocus);
  // The bars are as long as the window: painted in bands (see
  // KBandedScrollBar.h).
  setVerticalScrollBar(new KBandedScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new KBandedScrollBar(Qt::Horizontal, this));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  m_measureImage.fill(kWindowColour);

  m_caret.SetChangeHandler([this] { CaretChanged(); });
  m_blink.setInterval(kCaretBlinkMs);
  QObject::connect(&m_blink, &QTimer::timeout, this, [this] {
    m_blinkOn = !m_blinkOn;
    CaretChanged(false);
  });
  m_view = std::make_unique<CStavlinView>(document, this);
  m_tracker = std::make_unique<KQtTracker>(*m_view);
  // Moves without a button held choose the cursor and show the hover marks.
  viewport()->setMouseTracking(true);
  // The scroll bars' arrows, pages and ends are requests to the view; a
  // dragged thumb lands on a line when it is let go.
  QObject::connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                   [this](int action) { ScrollBarAction(Qt::Vertical, action); });
  QObject::connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
                   [this](int action) { ScrollBarAction(Qt::Horizontal, action); });
  QObject::connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
    if (m_view) m_view->OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(verticalScrollBar()->value()));
  });
  m_timers.SetHandler([this](UINT_PTR id) {
    if (m_view) m_view->OnTimer(id);
  });
}

KViewWidget::~KViewWidget() {
  m_blink.stop();
  m_caret.SetChangeHandler(nullptr);
  if (m_view) m_view->OnDestroy();
  m_view.reset();
}

// ---- Geometry and scrolling ----------------------------------------------------------

RECT KViewWidget::GetClientRect() const {
  const QSize size = viewport()->size();
  return RECT{0, 0, size.width(), size.height()};
}

void KViewWidget::SetScrollSizes(SIZE total, SIZE page, SIZE line) {
  m_total = total;
  m_page = page;
  m_line = line;
  UpdateScrollBars();
}

void KViewWidget::UpdateScrollBars() {
  const QSize size = viewport()->size();
  m_scrollingFromView = true;
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // A line typed at its end widens the score a column a key: the horizontal
  // range grows in whole steps, so that the bar is not repainted for every
  // key (the score scrolls a little past its widest line at most).
  const int wide = std::max(0, static_cast<int>(m_total.cx) - size.width());
  h->setRange(0, wide == 0 ? 0 : (wide + kWidthStep - 1) / kWidthStep * kWidthStep);
  v->setRange(0, std::max(0, static_cast<int>(m_total.cy) - size.height()));
  // A page is the window's own size, so that the thumb shows how much of the
  // score the window holds and a click beside it moves by a window's worth.
  h->setPageStep(std::max(1, size.width()));
  v->setPageStep(std::max(1, size.height()));
  h->setSingleStep(std::max(1, static_cast<int>(m_line.cx)));
  v->setSingleStep(std::max(1, static_cast<int>(m_line.cy)));
  m_scrollingFromView = false;
}

POINT KViewWidget::GetScrollPosition() const {
  return POINT{horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void KViewWidget::ScrollToPosition(POINT position) {
  // QScrollBar clamps to its range, as the framework's scroll view does; a
  // position that changes moves the picture (scrollContentsBy).
  m_scrollingFromView = true;
  horizontalScrollBar()->setValue(position.x);
  verticalScrollBar()->setValue(position.y);
  m_scrollingFromView = false;
}

void KViewWidget::scrollContentsBy(int dx, int dy) {
  // What stays in the window moves with the score, as a window scroll does;
  // only the strip that comes into view is painted. Parts waiting to be
  // repainted are repainted where they were and where they moved to, and the
  // caret and the tracker's frame, drawn over the picture, do not move with
  // it.
  QWidget* port = viewport();
  const QRect whole = port->rect();
  if (std::abs(dx) >= whole.width() || std::abs(dy) >= whole.height() || m_tracker == nullptr ||
      m_tracker->Dragging()) {
    port->update();
  } else {
    const QRegion pending = m_pendingPaint;
    port->scroll(dx, dy);
    m_pendingPaint = pending + pending.translated(dx, dy);
    if (!m_pendingPaint.isEmpty()) port->update(m_pendingPaint);
    if (!m_caretPainted.isEmpty()) port->update(m_caretPainted.translated(dx, dy));
    if (m_view && m_view->m_selectedExtObj != nullptr) port->update();
  }
  if (m_scrollingFromView || !m_view) return;
  // The user moved a scroll bar: the view decides where it lands.
  const POINT now = GetScrollPosition();
  m_view->SetVirtualScrollPosition(now.x, now.y);
}

void KViewWidget::ScrollBy(int dx, int dy) {
  if (!m_view || (dx == 0 && dy == 0)) return;
  const POINT now = m_view->GetVirtualScrollPosition();
  const int maxX = horizontalScrollBar()->maximum();
  const int maxY = verticalScrollBar()->maximum();
  const int x = std::clamp(static_cast<int>(now.x) + dx, 0, std::max(0, maxX));
  const int y = std::clamp(static_cast<int>(now.y) + dy, 0, std::max(0, maxY));
  m_view->SetVirtualScrollPosition(x, y);
}

void KViewWidget::wheelEvent(QWheelEvent* event) {
  QPoint delta = event->angleDelta();
  // Shift turns the wheel sideways.
  if (event->modifiers() & Qt::ShiftModifier) delta = QPoint(delta.y(), delta.x());
  if (delta.isNull() || !m_view) {
    event->ignore();
    return;
  }
  // Whole notches; the finer steps of a touchpad add up to them.
  m_wheelRest += QPoint(delta.x(), delta.y());
  const int notchesX = m_wheelRest.x() / WHEEL_DELTA;
  const int notchesY = m_wheelRest.y() / WHEEL_DELTA;
  m_wheelRest -= QPoint(notchesX * WHEEL_DELTA, notchesY * WHEEL_DELTA);
  const QPoint at = event->position().toPoint();
  const UINT flags = (event->modifiers() & Qt::ControlModifier ? MK_CONTROL : 0) |
                     (event->modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0);
  // Each notch moves the score by one display line.
  for (int i = 0; i < std::abs(notchesY) && m_view; ++i) {
    const short notch = notchesY > 0 ? WHEEL_DELTA : static_cast<short>(-WHEEL_DELTA);
    m_view->OnMouseWheel(flags, notch, POINT{at.x(), at.y()});
  }
  const int lineX = std::max(1, horizontalScrollBar()->singleStep());
  if (notchesX != 0) ScrollBy(-notchesX * kWheelLines * lineX, 0);
  event->accept();
}

void KViewWidget::ScrollBarAction(Qt::Orientation orientation, int action) {
  if (!m_view) return;
  UINT code = SB_ENDSCROLL;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      code = SB_LINEDOWN;
      break;
    case QAbstractSlider::SliderSingleStepSub:
      code = SB_LINEUP;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      code = SB_PAGEDOWN;
      break;
    case QAbstractSlider::SliderPageStepSub:
      code = SB_PAGEUP;
      break;
    case QAbstractSlider::SliderToMinimum:
      code = SB_TOP;
      break;
    case QAbstractSlider::SliderToMaximum:
      code = SB_BOTTOM;
      break;
    default:
      return;  // the thumb follows the mouse; its release decides
  }
  // The bar keeps its value; the view scrolls it where the request lands.
  QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  bar->setSliderPosition(bar->value());
  if (orientation == Qt::Vertical) {
    m_view->OnVScroll(code, 0);
  } else {
    m_view->OnHScroll(code, 0);
  }
}

// ---- Mouse ---------------------------------------------------------------------------

namespace {

// The key-state flags of a mouse message.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  UINT flags = 0;
  if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
  if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

POINT WindowPoint(const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  return POINT{at.x(), at.y()};
}

}  // namespace

void KViewWidget::mousePressEvent(QMouseEvent* event) {
  if (!m_view) return;
  const UINT flags = MouseFlags(event->buttons(), event->modifiers());
  QPointer<KViewWidget> alive(this);
  if (event->button() == Qt::LeftButton) {
    // A release reaches only the window that had its press, so a press here
    // is the user's own click and the view acts on it.
    m_view->m_mouseArmed = 1;
    m_view->OnLButtonDown(flags, WindowPoint(*event));
  } else if (event->button() == Qt::RightButton) {
    m_view->OnRButtonDown(flags, WindowPoint(*event));
  } else {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  if (alive) AfterMouseInput();
  event->accept();
}

void KViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_view) return;
  const UINT flags = MouseFlags(event->buttons(), event->modifiers());
  QPointer<KViewWidget> alive(this);
  if (event->button() == Qt::LeftButton) {
    m_view->OnLButtonUp(flags, WindowPoint(*event));
  } else if (event->button() == Qt::RightButton) {
    m_view->OnRButtonUp(flags, WindowPoint(*event));
  } else {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  if (alive) AfterMouseInput();
  event->accept();
}

void KViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click; its release comes as an ordinary
  // release. The first click has acted already: the double click builds on
  // the caret it placed, so no click waits to see whether a second follows.
  if (!m_view) return;
  const UINT flags = MouseFlags(event->buttons(), event->modifiers());
  QPointer<KViewWidget> alive(this);
  if (event->button() == Qt::LeftButton) {
    m_view->OnLButtonDblClk(flags, WindowPoint(*event));
  } else if (event->button() == Qt::RightButton) {
    m_view->OnRButtonDblClk(flags, WindowPoint(*event));
  } else {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    return;
  }
  if (alive) AfterMouseInput();
  event->accept();
}

void KViewWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!m_view) return;
  const POINT at = WindowPoint(*event);
  m_view->OnSetCursor(at);
  m_view->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), at);
  event->accept();
}

void KViewWidget::contextMenuEvent(QContextMenuEvent* event) {
  // The right button places the caret (press and release above); the view
  // has no menu of its own.
  event->accept();
}

void KViewWidget::AfterMouseInput() {
  if (m_frame != nullptr) m_frame->AfterViewInput();
}

bool KViewWidget::viewportEvent(QEvent* event) {
  const QEvent::Type type = event->type();
  const bool mouse =
      type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
  if (!mouse || !m_view || !m_tracker) return QAbstractScrollArea::viewportEvent(event);
  auto* press = static_cast<QMouseEvent*>(event);
  const POINT scroll = GetScrollPosition();
  const QPoint at = press->position().toPoint();
  const POINT page{at.x() + scroll.x, at.y() + scroll.y};
  const bool left = press->button() == Qt::LeftButton;
  CStavlinView& view = *m_view;
  // The clicks of an Insert/Extended Object placement.
  if (view.m_extClicksWanted > 0 && left && type == QEvent::MouseButtonPress) {
    view.OnExtObjPlacementPress(page);
    viewport()->update();
    return true;
  }
  if (view.m_extClicksWanted > 0 && left && type == QEvent::MouseButtonRelease) {
    view.OnExtObjPlacementRelease();
    viewport()->update();
    return true;
  }
  // The selected object's frame and handles.
  if (type == QEvent::MouseButtonPress && left && view.m_selectedExtObj != nullptr &&
      m_tracker->Press(page)) {
    viewport()->update();
    return true;
  }
  if (m_tracker->Dragging()) {
    if (type == QEvent::MouseMove) m_tracker->Move(page);
    if (type == QEvent::MouseButtonRelease && left) m_tracker->Release(page);
    viewport()->update();
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void KViewWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  m_pictures.DropAll();
  m_shown.reset();
  UpdateScrollBars();
  const QSize size = viewport()->size();
  if (m_backing.size() != size) m_backing = QImage(size, QImage::Format_RGB32);
  if (m_view) m_view->OnSize(kSizeRestored, size.width(), size.height());
}

// ---- Painting ------------------------------------------------------------------------

void KViewWidget::InvalidateRect(const RECT* rect, BOOL /*erase*/) {
  // What the view asks to repaint may have changed (a page or line-end key
  // only moves over the score as it is).
  const bool unchanged = m_view && m_view->RepaintsUnchangedScore();
  if (!unchanged) {
    m_pictures.DropAll();
    m_shown.reset();
  }
  if (rect != nullptr && (rect->right <= rect->left || rect->bottom <= rect->top)) return;
  const QRect area = rect == nullptr ? viewport()->rect() : ToQRect(*rect) & viewport()->rect();
  if (unchanged) {
    UpdateUnchanged(area);
  } else {
    m_pendingPaint += area;
    viewport()->update(area);
  }
}

void KViewWidget::paintEvent(QPaintEvent* event) {
  m_pendingPaint -= event->region();
  const QSize size = viewport()->size();
  if (size.isEmpty()) return;
  const QRect dirty = event->rect().intersected(QRect(QPoint(0, 0), size));
  if (dirty.isEmpty()) return;

  // The window's background, then the view's picture, in one rectangle of
  // the image. The background is written row by row (a painter's fill of a
  // tall area is split over Qt's thread pool, whose wake-ups cost more than
  // the fill), each row as the view's drawing, from the top down, reaches
  // it.
  const auto paintPicture = [this](QImage& target, const QRect& area) {
    const QRgb background = QColor::fromRgb(kWindowColour).rgb();
    if (!m_view) {
      for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(target.scanLine(y)) + area.left(), area.width(), background);
      return;
    }
    KQtImageDC dc(target);
    dc.FillBackgroundOnDemand(CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1),
                              RGB(qRed(background), qGreen(background), qBlue(background)));
    const POINT scroll = GetScrollPosition();
    dc.SetWindowOrg(scroll.x, scroll.y);
    dc.IntersectClipRect(area.left() + scroll.x, area.top() + scroll.y, area.right() + 1 + scroll.x,
                         area.bottom() + 1 + scroll.y);
    m_view->OnDraw(&dc);
    m_ledgerPainted |= PaintLedgerHint(dc);
  };

  QPainter painter(viewport());
  // The view draws straight into the window's backing image where it can,
  // each rectangle of the region (only those: the rest of the viewport may
  // lie under another window); a region of many small pieces, or a backing
  // image it cannot draw into, is painted whole into the view's own image
  // and copied.
  const QRegion region = event->region().intersected(QRect(QPoint(0, 0), size));
  QImage direct = region.rectCount() <= kMostDirectRects ? DirectTarget(painter, size) : QImage();
  // The whole window painted onto the screen (not into a picture taken of
  // it, which is always drawn afresh) comes from the rows kept of it.
  const QRect window(QPoint(0, 0), size);
  QBackingStore* store = backingStore();
  const bool onScreen = store != nullptr && painter.paintEngine() != nullptr &&
                        painter.paintEngine()->paintDevice() == store->paintDevice();
  // A repaint that leaves out the rows the window still shows paints the
  // strips a page key brings into view from the rows kept too.
  const bool restOnly = onScreen && std::exchange(m_restOnly, false);
  if (!direct.isNull() && onScreen && region.rectCount() == 1 && region.boundingRect() == window &&
      PaintThroughPictures(direct, window)) {
    // The whole window, from the rows kept of it and the rows drawn now.
  } else if (!direct.isNull()) {
    for (const QRect& area : region) {
      const bool strip = restOnly && area.left() == 0 && area.width() == size.width();
      if (!strip || !PaintThroughPictures(direct, area)) paintPicture(direct, area);
    }
  } else {
    if (m_backing.size() != size) m_backing = QImage(size, QImage::Format_RGB32);
    paintPicture(m_backing, dirty);
    painter.drawImage(dirty, m_backing, dirty);
  }
  if (onScreen) NoteShown(region, restOnly);
  if (m_view && m_tracker) {
    const POINT scroll = GetScrollPosition();
    m_tracker->Paint(painter, QPoint(scroll.x, scroll.y));
  }
  // The caret over the picture, inverting what it covers, and on a note line
  // its slot mark in the caret colour, so that the caret stands out among the
  // staff lines and the notes.
  m_caretPainted = QRect();
  // While the music plays the caret follows it, steady, wherever the focus
  // is; so does the caret the play window's transport buttons move.
  const bool playing = m_view != nullptr && m_view->ShowsCaretForPlay();
  if (m_caret.IsVisible() && ((m_blinkOn && hasFocus()) || playing)) {
    const QRect caret = ToQRect(m_caret.GetRect());
    const QRect mark = SlotMark();
    if (!mark.isEmpty()) painter.fillRect(mark, kSlotMarkColour);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret, Qt::white);
    m_caretPainted = caret.united(mark);
  }
}

void KViewWidget::DropKeptPictures() {
  m_pictures.DropAll();
  m_shown.reset();
}

QRect KViewWidget::StillShown() const {
  // The tracker's frame moves with the score but is drawn over it.
  if (!m_shown || !m_view || !m_tracker || m_tracker->Dragging() || m_view->m_selectedExtObj != nullptr)
    return QRect();
  const QSize size = viewport()->size();
  const POINT scroll = GetScrollPosition();
  const KViewPictures::Rows rows = m_shown->rows;
  if (m_shown->x != scroll.x) return QRect();
  const std::optional<std::uint64_t> key =
      m_view->ScreenPictureKey(RECT{scroll.x, rows.top, scroll.x + size.width(), rows.bottom});
  if (!key || *key != m_shown->key) return QRect();
  return QRect(0, rows.top - scroll.y, size.width(), rows.bottom - rows.top) & QRect(QPoint(0, 0), size);
}

void KViewWidget::UpdateUnchanged(const QRect& area) {
  const QRect still = StillShown();
  QRegion rest = QRegion(area) - still;
  if (!still.isEmpty()) {
    // The ledger hint drawn over the rows still shown may have gone with
    // the caret.
    const POINT scroll = GetScrollPosition();
    rest += m_ledgerPainted.translated(-scroll.x, -scroll.y) & viewport()->rect();
    m_ledgerPainted = QRect();
    m_restOnly = true;
  }
  m_pendingPaint += rest;
  if (!rest.isEmpty()) viewport()->update(rest);
}

void KViewWidget::NoteShown(const QRegion& painted, bool restOnly) {
  const QRect window(QPoint(0, 0), viewport()->size());
  const QRegion missing = QRegion(window) - painted - StillShown();
  if (missing.isEmpty()) {
    const POINT scroll = GetScrollPosition();
    const KViewPictures::Rows rows{scroll.y, scroll.y + window.height()};
    const std::optional<std::uint64_t> key =
        m_view ? m_view->ScreenPictureKey(RECT{scroll.x, rows.top, scroll.x + window.width(), rows.bottom})
               : std::nullopt;
    if (key) {
      m_shown = ShownRows{scroll.x, rows, *key};
    } else {
      m_shown.reset();
    }
  } else if (restOnly) {
    // What the repaint left out changed since it was asked for.
    m_shown.reset();
    m_pendingPaint += missing;
    viewport()->update(missing);
  }
}

bool KViewWidget::PaintThroughPictures(QImage& target, const QRect& area) {
  if (!m_view) return false;
  const QSize size = target.size();
  const POINT scroll = GetScrollPosition();
  const auto keyOf = [this, &scroll, &size](KViewPictures::Rows rows) {
    return m_view->ScreenPictureKey(RECT{scroll.x, rows.top, scroll.x + size.width(), rows.bottom});
  };
  const KViewPictures::Rows band{scroll.y + area.top(), scroll.y + area.bottom() + 1};
  if (!keyOf(band)) return false;
  m_pictures.Fit(size);
  if (hasFocus()) m_pictures.Prepare();
  const std::vector<KViewPictures::Rows> missing =
      m_pictures.Show(scroll.x, band, keyOf, target, QPoint(0, area.top()));
  const QRgb background = QColor::fromRgb(kWindowColour).rgb();
  for (const KViewPictures::Piece& piece : m_pictures.Plan(scroll.x, missing, keyOf)) {
    const KViewPictures::Rows& rows = piece.rows;
    const int storeRow = piece.keep ? m_pictures.Reserve(scroll.x, rows, piece.key) : -1;
    // Drawn into the strip kept for the rows and copied to the window; or
    // straight into the window.
    const bool kept = storeRow >= 0;
    QImage& canvas = kept ? m_pictures.Store() : target;
    const int top = kept ? storeRow : rows.top - scroll.y;
    const int height = rows.bottom - rows.top;
    {
      KQtImageDC dc(canvas);
      dc.FillBackgroundOnDemand(CRect(0, top, size.width(), top + height),
                                RGB(qRed(background), qGreen(background), qBlue(background)));
      dc.SetWindowOrg(scroll.x, rows.top - top);
      dc.IntersectClipRect(scroll.x, rows.top, scroll.x + size.width(), rows.bottom);
      m_view->OnDraw(&dc);
    }
    if (kept) m_pictures.CopyOut(storeRow, height, target, QPoint(0, rows.top - scroll.y));
  }
  // Over the rows painted, as when they are drawn in one go.
  KQtImageDC dc(target);
  dc.MarkOpaque();
  dc.SetWindowOrg(scroll.x, scroll.y);
  dc.IntersectClipRect(scroll.x, band.top, scroll.x + size.width(), band.bottom);
  m_ledgerPainted |= PaintLedgerHint(dc);
  return true;
}

QRect KViewWidget::SlotMark() const {
  if (!m_view || !m_caret.Exists()) return QRect();
  const int family = m_view->GetCurrentFamily();
  if (family != KLineObj::kFamilyStaff && family != KLineObj::kFamilyTab) return QRect();
  const QRect caret = ToQRect(m_caret.GetRect());
  const int size = m_view->GetSizeIndex() != 0 ? 1 : 0;
  // Across the column from the caret, through the middle of the caret.
  const int middle = caret.top() + caret.height() / 2;
  return QRect(caret.left(), middle - kSlotMarkHalf, g_NoteColumnWidth[size] - 1, 2 * kSlotMarkHalf);
}

void KViewWidget::CaretChanged(bool restartBlink) {
  if (!m_caretPainted.isEmpty()) viewport()->update(m_caretPainted);
  if (m_caret.IsVisible()) {
    viewport()->update(ToQRect(m_caret.GetRect()).united(SlotMark()));
    if (restartBlink || !m_blink.isActive()) {
      m_blinkOn = true;
      m_blink.start();
    }
  } else {
    m_blink.stop();
  }
}

// ---- Focus ---------------------------------------------------------------------------

void KViewWidget::TakeFocus() {
  activateWindow();
  setFocus(Qt::OtherFocusReason);
  // When the widget already is its window's focus, no focus event comes: the
  // caret that play took over is set up again here.
  QTimer::singleShot(0, this, [this] {
    if (!hasFocus() || !m_view) return;
    m_view->OnSetFocus();
    CaretChanged();
  });
}

void KViewWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The store the strips are kept in is made before a key needs it.
  m_pictures.Fit(viewport()->size());
  m_pictures.Prepare();
  m_blinkOn = true;
  if (m_view) m_view->OnSetFocus();
  CaretChanged();
}

void KViewWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // A dialog or another window may change what the drawing reads; the
  // memory the strips were kept in goes to the window that keeps strips next.
  m_pictures.Release();
  m_shown.reset();
  if (m_view) m_view->OnKillFocus();
  CaretChanged();
}

// ---- Cursor, measuring, closing, the child frame -----------------------------------------

void KViewWidget::SetCursorId(int id) {
  if (id == m_cursorId && viewport()->testAttribute(Qt::WA_SetCursor)) return;
  m_cursorId = id;
  viewport()->setCursor(m_cursors.Get(id));
}

CDC* KViewWidget::GetMeasureDC() {
  m_measureDC = std::make_unique<KQtImageDC>(m_measureImage);
  return m_measureDC.get();
}

void KViewWidget::PostCloseDocument() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (m_closeDocument) {
          m_closeDocument();
        } else if (QWidget* window = ChildFrameWindow()) {
          window->close();
        }
      },
      Qt::QueuedConnection);
}

QWidget* KViewWidget::ChildFrameWindow() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
  }
  return nullptr;
}

CString KViewWidget::GetWindowTitle() const {
  const QWidget* window = ChildFrameWindow();
  if (window == nullptr) return {};
  // The framework's mark of a changed document is not part of the name.
  QString title = window->windowTitle();
  title.remove(QStringLiteral("[*]"));
  return CString(FromQString(title.trimmed()).c_str());
}

void KViewWidget::PlaceChildFrame(int x, int y, int width, int height) {
  if (QWidget* window = ChildFrameWindow())
    window->setGeometry(x, y, std::max(0, width), std::max(0, height));
}

RECT KViewWidget::GetChildFrameRect() const {
  if (const QWidget* window = ChildFrameWindow()) {
    const QRect g = window->geometry();
    return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  }
  return RECT{0, 0, width(), height()};
}
