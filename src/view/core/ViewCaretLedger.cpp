// The ledger lines shown at the caret when it stands above or below a staff,
// so that the user sees which pitch a note typed there gets. Nothing is
// drawn here: the view keeps the rows to show (m_ledger) and the paint
// draws them after OnDraw.

#include <algorithm>

#include "common/Globals.h"
#include "common/StaffGeometry.h"
#include "model/KLineObj.h"
#include "model/KListLine.h"
#include "view/CStavlinView.h"

namespace {

// The ledger lines nearest the staff above and below it.
constexpr int kAboveEnd = g_StaffTopLineRow - 2;
constexpr int kBelowStart = g_StaffBottomLineRow + 2;
// How far ledger rows may reach above or below their line's band (pixels).
constexpr int kLedgerReach = 80;
// What a ledger line's ends may stray outside its column's cell (pixels:
// scaled drawing, anti-aliased ends).
constexpr int kLedgerSideMargin = 3;

// A row rounded toward the staff onto a ledger-line row (an even row).
int RoundTowardStaff(int row) {
  if (row % 2 == 0) return row;
  return row < g_StaffTopLineRow ? row + 1 : row - 1;
}

}  // namespace

void CStavlinView::DrawCaretLedgerLine() {
  LedgerHint& hint = m_ledger;
  const bool staff = KLineObj::FamilyOf(m_currentType) == KLineObj::kFamilyStaff;
  const bool moved = hint.column != m_caretColumn || hint.displayLine != m_currentLine;
  const bool inside = m_caretRow >= g_StaffTopLineRow && m_caretRow <= g_StaffBottomLineRow;
  const bool wasShown = hint.shown != 0;
  const int oldLine = hint.displayLine;
  const int oldLeft = hint.left;
  const int oldRight = hint.right;
  hint.column = m_caretColumn;
  hint.displayLine = m_currentLine;
  hint.row = m_caretRow;
  if (!staff || inside) {
    hint.shown = 0;
  } else {
    const int row = RoundTowardStaff(m_caretRow);
    hint.shown = 1;
    // The caret's column cell on its line, from the line's column 0 as the
    // caret is placed.
    const int size = m_sizeIndex != 0 ? 1 : 0;
    int width = m_currentType >= 0 && m_currentType < static_cast<int>(m_typeColumnWidth.size())
                    ? m_typeColumnWidth[static_cast<size_t>(m_currentType)]
                    : 0;
    if (width <= 0) width = g_NoteColumnWidth[size];
    const KLineObj* line = GetDisplayLineObj(m_currentLine);
    const KListLine* list = line != nullptr ? line->AsListLine() : nullptr;
    const int origin =
        list != nullptr ? list->GetLeadInWidth(size) + line->GetIndent() + m_contentLeft : m_contentOrigin;
    hint.left = origin + width * m_caretColumn;
    hint.right = hint.left + width;
    if (row < g_StaffTopLineRow) {
      hint.fromRow = row;
      hint.toRow = kAboveEnd;
    } else {
      hint.fromRow = kBelowStart;
      hint.toRow = row;
    }
  }
  if (m_host == nullptr) return;
  // The hint is painted in its column's cell over its staff line, with
  // ledger rows that may reach a little above or below it: repaint that part
  // of the line it left and of the line it is on now, and nothing when no
  // hint was or is shown.
  if (wasShown && (moved || hint.shown == 0)) InvalidateLedgerBand(oldLine, oldLeft, oldRight);
  if (hint.shown != 0) InvalidateLedgerBand(m_currentLine, hint.left, hint.right);
}

void CStavlinView::InvalidateLedgerBand(int displayLine, int left, int right) {
  if (displayLine < 0 || displayLine >= m_lineCount) {
    m_host->InvalidateRect(nullptr, FALSE);
    return;
  }
  const DisplayLine& entry = m_display[static_cast<size_t>(displayLine)];
  const POINT scroll = GetVirtualScrollPosition();
  const RECT band{left - kLedgerSideMargin - static_cast<int>(scroll.x),
                  entry.top - kLedgerReach - static_cast<int>(scroll.y),
                  right + kLedgerSideMargin - static_cast<int>(scroll.x),
                  entry.bottom + kLedgerReach - static_cast<int>(scroll.y)};
  m_host->InvalidateRect(&band, FALSE);
}

void CStavlinView::LeaveLedgerHint() {
  LedgerHint& hint = m_ledger;
  if (hint.shown == 0) return;
  if (hint.displayLine == m_currentLine && hint.column == m_caretColumn && hint.row == m_caretRow) return;
  hint.shown = 0;
  if (m_host != nullptr) InvalidateLedgerBand(hint.displayLine, hint.left, hint.right);
}
