// Helpers shared by the score view's key handlers: key state, the selection
// highlight, column widths, redraw columns, scrolling, the edit guards and the
// common refresh.

#include <algorithm>
#include <vector>

#include "common/ViewServices.h"
#include "doc/CStavlinDoc.h"
#include "model/KLineObj.h"
#include "model/KListLine.h"
#include "platform/Keys.h"
#include "platform/UiPort.h"
#include "view/core/ViewLayoutCache.h"
#include "view/input/ViewKeysInternal.h"

namespace viewkeys {

namespace {
// The lead-in of a line counts in columns of this many pixels (both sizes).
constexpr int kLeadInUnit = 18;
// Column widths of note and chord lines before the first update measured them.
constexpr int kNoteColumnWidth[2] = {18, 22};
// The most display lines between the two lines of a caret move that are laid
// out on their own (a range hint holds fewer than 100).
constexpr int kMostRelaidLines = 64;
// Whether the view is the only one its score updates (another view's lines
// are laid out from the update's hint alone).
bool OnlyViewOfItsScore(const CStavlinView& view) {
  if (view.m_document == nullptr) return false;
  const std::vector<KDocumentView*>& views = view.m_document->Views();
  return views.size() == 1 && views.front() == &view;
}
}  // namespace

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

bool HasSelectionRect(const CStavlinView& view) {
  const RECT& r = view.m_selRect;
  return r.right > r.left && r.bottom > r.top;
}

KLineObj* LineAt(const CStavlinView& view, int displayLine) { return view.GetDisplayLineObj(displayLine); }

int ColumnWidthOf(const CStavlinView& view, int type) {
  const int size = view.m_sizeIndex != 0 ? 1 : 0;
  if (type >= 0 && type < static_cast<int>(view.m_typeColumnWidth.size())) {
    const int width = view.m_typeColumnWidth[static_cast<size_t>(type)];
    if (width > 0) return width;
  }
  const int family = KLineObj::FamilyOf(type);
  if (KLineObj::IsNoteFamily(family)) return kNoteColumnWidth[size];
  if (family == KLineObj::kFamilyChord) return KListLine::kChordColumnWidth[size];
  return kNoteColumnWidth[size];
}

int RedrawColumn(const CStavlinView& view, const KLineObj* line, int r) {
  const int indent = line != nullptr ? line->GetIndent() : 0;
  return std::max(0, r - (indent + view.m_contentLeft) / kLeadInUnit);
}

void ScrollTo(CStavlinView& view, int y) {
  const POINT scroll = view.GetVirtualScrollPosition();
  view.SetVirtualScrollPosition(scroll.x, view.FindTopLine(y));
}

bool MayEdit(CStavlinView& view) {
  if (view.m_autoScroll != 0) {
    MessageBeep(MB_ICONASTERISK);
    return false;
  }
  return view.LeaveReadOnlyForEdit() != FALSE;
}

void Refresh(CStavlinView& view, const KeyPress& press) {
  const bool isDelete = press.key == VK_DELETE;
  // A caret move changes nothing to undo; the flag is given back as it was,
  // so that a move inside an entry of several keystrokes keeps them one step.
  const int quiet = g_noModify;
  if (!isDelete) g_noModify = 1;
  // A caret that moved between lines marked the two lines changed: those
  // lines (and whatever their layout carries into) are laid out again, not
  // the whole score. The layout falls back to the whole score when the
  // lines' heights or pages moved.
  const int first = std::min(press.leftLine, press.enteredLine);
  const int last = std::max(press.leftLine, press.enteredLine);
  const bool lineMove = first >= 0 && last < view.m_lineCount &&
                        press.hint == CStavlinView::kHintLineAndBelow + 10000 * first;
  if (lineMove && last - first < kMostRelaidLines) {
    g_relayoutEditedLine = view.m_display[static_cast<size_t>(first)].line;
    g_relayoutEditedRange = CStavlinView::kHintRange + 100000 * first + 1000 * (last - first);
  } else if (lineMove && OnlyViewOfItsScore(view)) {
    // Lines far apart (Ctrl+End, Ctrl+Home in a long score): the upper line
    // is laid out now and the lower one by the update, each with what its
    // layout carries into, and the lines between them stand. When the first
    // cannot be laid out alone the update lays out the whole score, as it
    // does for every view when the score has several.
    view.m_layoutCache.MarkDirty(first - 2, first + 2);
    if (view.RelayoutEditedLine(view.m_display[static_cast<size_t>(first)].line, first)) {
      view.m_layoutCache.MarkDirty(last - 2, last + 2);
      g_relayoutEditedLine = view.m_display[static_cast<size_t>(last)].line;
    }
  }
  // Ctrl+Home repaints the whole window. When the caret left no edited line
  // (leaving one asks for that line's relayout instead) the score did not
  // change, and the layout stands as it is.
  g_refreshRepaintOnly = press.key == VK_HOME && press.hint == CStavlinView::kHintAll;
  view.UpdateAfterEdit(press.hint, 0);
  g_refreshRepaintOnly = false;
  g_relayoutEditedLine = nullptr;
  g_relayoutEditedRange = 0;
  if (view.m_firstVisible != press.firstVisible || view.m_lastVisible != press.lastVisible) {
    if (view.m_host != nullptr) view.m_host->InvalidateRect(nullptr, TRUE);
  }
  if (!isDelete) g_noModify = quiet;
}

}  // namespace viewkeys
