// The caret keys of OnKeyDown: Left and Right, Home and End, Page Up and
// Page Down, Up and Down (caret rows, lines, auto-scroll), their Shift rules
// that extend the selection.

#include <algorithm>

#include "common/StaffGeometry.h"
#include "lines/KRhythmLine.h"
#include "lines/KStrLine.h"
#include "lines/KTabLine.h"
#include "model/KListLine.h"
#include "platform/Keys.h"
#include "platform/UiPort.h"
#include "view/input/ViewKeysInternal.h"

namespace viewkeys {

namespace {

// Any argument of UpdateSelection given this value leaves the stored one as it is.
constexpr int kKeep = -9899;  // UpdateSelection: keep the stored value
// Modes handed to UpdateSelection as its last argument.
constexpr int kModeColumns = 0;
constexpr int kModeWholeLines = 10;
constexpr int kModePixelsKept = 14;
constexpr int kModeExtend = 22;
// The last column of a whole-line selection made by the page keys, far past the end of any line.
constexpr int kWholeLineLastColumn = 10000;
// Caret rows: tablature string rows 0..9, staff steps 0..37.
constexpr int kLastStaffRow = 37;

// Gives 0 for a display line with no line object.
int LengthOf(const CStavlinView& view, int displayLine) {
  KLineObj* line = LineAt(view, displayLine);
  return line != nullptr ? line->GetLength() : 0;
}

// Top and Bottom index the table unchecked, so callers pass a display line in 0..m_lineCount-1.
int Top(const CStavlinView& view, int displayLine) {
  return view.m_display[static_cast<size_t>(displayLine)].top;
}
int Bottom(const CStavlinView& view, int displayLine) {
  return view.m_display[static_cast<size_t>(displayLine)].bottom;
}

// Gives 0 when the view has no host window.
int ClientHeight(const CStavlinView& view) {
  if (view.m_host == nullptr) return 0;
  const RECT client = view.m_host->GetClientRect();
  return static_cast<int>(client.bottom - client.top);
}

// OnKeyDown stops before the key steps when there are no lines, so this is at least 0 in the steps
// below.
int LastLine(const CStavlinView& view) { return view.m_lineCount - 1; }

bool RhythmOrChord(int family) {
  return family == KLineObj::kFamilyRhythm || family == KLineObj::kFamilyChord;
}

// The target also takes the type of its table entry, so MoveCaret switches the caret's type and
// start row on the line it enters.
void SetTargetLine(const CStavlinView& view, KeyPress& press, int line) {
  press.targetLine = std::clamp(line, 0, LastLine(view));
  press.targetType = view.m_display[static_cast<size_t>(press.targetLine)].type;
}

// Page Up and Page Down with Shift select whole lines from the caret's line
// to the target.
void ExtendByPage(CStavlinView& view, const KeyPress& press) {
  // Only Shift from the keyboard extends; toolbox presses never touch the selection.
  if (!press.shift || press.toolbox) return;
  const bool selection = HasSelectionRect(view);
  // An existing selection keeps its first line, and a new one starts at the caret's line; both end
  // at the target line.
  view.UpdateSelection(0, kWholeLineLastColumn, selection ? kKeep : view.m_currentLine, press.targetLine,
                       kModeWholeLines);
}

// One line up or down, scrolling the window as little as shows the line;
// false when there is no line to go to.
bool StepLine(CStavlinView& view, KeyPress& press, bool up) {
  const int current = view.m_currentLine;
  if (up) {
    if (current <= 0) {
      MessageBeep(MB_ICONASTERISK);
      return false;
    }
    // Up from the window's first visible line scrolls just enough to put the line above at the
    // top.
    if (current == view.m_firstVisible) ScrollTo(view, Top(view, current - 1));
    SetTargetLine(view, press, current - 1);
  } else {
    if (current >= LastLine(view)) return false;
    const int next = current + 1;
    const int h = ClientHeight(view);
    const int first = std::clamp(view.m_firstVisible, 0, LastLine(view));
    // When the next line's bottom is below the window, the loop finds the first line k whose top
    // at the window's top still shows it. For example, with first = 3, next = 5, h = 400, Top(4) =
    // 300 and Bottom(5) = 650, the loop stops at 4 because 700 > 650. With Top(4) = 200 it goes on
    // to 5, the line itself.
    if (Bottom(view, next) >= Top(view, first) + h) {
      // The smallest scroll that shows the next line whole; a line taller
      // than the window is brought to the top.
      int k = std::min(first + 1, next);
      while (k < next && Top(view, k) + h <= Bottom(view, next)) ++k;
      ScrollTo(view, Top(view, k));
    }
    SetTargetLine(view, press, next);
  }
  // On rhythm and chord lines the caret's column is handed on as a target, so MoveCaret's column
  // step runs before the line changes.
  if (RhythmOrChord(view.m_currentFamily)) press.targetColumn = view.m_caretColumn;
  return true;
}

// Auto-scroll mode: Up and Down scroll the window by one line.
bool ScrollOneLine(CStavlinView& view, KeyPress& press, bool up) {
  const int current = view.m_currentLine;
  if (up) {
    // No scroll is possible above the first line or below the last; false ends the key with no
    // move.
    if (view.m_firstVisible <= 0) return false;
    ScrollTo(view, Top(view, view.m_firstVisible - 1));
    SetTargetLine(view, press, current == view.m_firstVisible ? view.m_lastVisible : current - 1);
  } else {
    if (view.m_firstVisible >= LastLine(view)) return false;
    ScrollTo(view, Top(view, view.m_firstVisible + 1));
    SetTargetLine(view, press, current == view.m_firstVisible ? current : current + 1);
  }
  return true;
}

// The caret row on a tablature line, crossing from a "Tab-T" line to the
// "Tab-B" line below it (and back) at the outer strings.
bool MoveTabRow(CStavlinView& view, KeyPress& press, bool up) {
  const int current = view.m_currentLine;
  auto* tab = dynamic_cast<KTabLine*>(LineAt(view, current));
  const int neighbour = up ? current - 1 : current + 1;
  auto* other = neighbour >= 0 && neighbour <= LastLine(view)
                    ? dynamic_cast<KTabLine*>(LineAt(view, neighbour))
                    : nullptr;
  // Crossing between two tablature lines needs both the line and its neighbour to be KTabLine.
  if (tab != nullptr && other != nullptr) {
    const char* own = up ? "Tab-B" : "Tab-T";
    const char* theirs = up ? "Tab-T" : "Tab-B";
    const int edge = tab->GetStringRowLimit(up ? KTabLine::kFirstRow : KTabLine::kLastRow);
    // The caret crosses only when the labels pair up in the direction of travel (down from "Tab-T"
    // into "Tab-B", up from "Tab-B" into "Tab-T") and the caret stands on the outer string row.
    if (tab->GetLabelName().Find(own) >= 0 && other->GetLabelName().Find(theirs) >= 0 &&
        view.m_caretRow == edge) {
      // Only the line changes: the caret keeps the type and takes the row.
      press.targetLine = neighbour;
      view.m_caretRow = other->GetStringRowLimit(up ? KTabLine::kLastRow : KTabLine::kFirstRow);
      return true;
    }
  }
  // Otherwise the row moves inside 0..g_LastTabRow, and the key beeps at either end.
  if (up ? view.m_caretRow <= 0 : view.m_caretRow >= g_LastTabRow) {
    MessageBeep(MB_ICONASTERISK);
    return false;
  }
  view.m_caretRow += up ? -1 : 1;
  return true;
}

bool MoveStaffRow(CStavlinView& view, bool up) {
  // Staff rows run from 0 to kLastStaffRow; the key beeps when a step would leave that range.
  if (up ? view.m_caretRow <= 0 : view.m_caretRow >= kLastStaffRow) {
    MessageBeep(MB_ICONASTERISK);
    return false;
  }
  view.m_caretRow += up ? -1 : 1;
  return true;
}

// Up and Down change the caret row (not the line) on staff and tablature
// lines: always from the toolbox; with Ctrl when the arrows move between
// lines by option and the view is not read-only; without Ctrl when they move
// within the staff.
bool RowsMove(const CStavlinView& view, const KeyPress& press) {
  if (!KLineObj::IsNoteFamily(view.m_currentFamily)) return false;
  if (press.toolbox) return true;
  const bool withinStaff = view.m_options.arrowKeysWithinStaff == 1;
  // With Ctrl, the rows move only when the option is 0 and the view is writable. An option value
  // other than 0 or 1 gives false with or without Ctrl.
  if (press.ctrl) return view.m_options.arrowKeysWithinStaff == 0 && view.m_readOnly == 0;
  return withinStaff;
}

}  // namespace

bool HandleHorizontal(CStavlinView& view, KeyPress& press) {
  const bool left = press.key == VK_LEFT;
  const int caret = view.m_caretColumn;
  KLineObj* line = LineAt(view, view.m_currentLine);
  // Left at column 0 ends the key with nothing done.
  if (left && caret <= 0) return false;
  if (!left && line != nullptr && caret >= line->GetLength()) {
    // Right at the end of the line types a blank there.
    if (HasSelectionRect(view)) return false;
    view.OnChar(' ', 0, 0);
    if (press.shift && !press.toolbox) {
      if (HasSelectionRect(view)) {
        view.UpdateSelection(kKeep, caret + 1, kKeep, kKeep, kModeExtend);
      } else {
        view.UpdateSelection(caret, caret + 1, view.m_currentLine, view.m_currentLine, kModeColumns);
      }
    }
    return false;
  }

  int step = left ? -1 : 1;
  if (press.toolbox) {
    // one column
  } else if (press.ctrl && line != nullptr) {
    // With Ctrl, the line itself answers how far a word step goes in the direction of travel.
    step = line->GetWordStep(0, view.m_sizeIndex, caret, left ? 0 : 1);
  } else if (view.m_currentFamily == KLineObj::kFamilyChord && line != nullptr &&
             line->AsListLine() != nullptr) {
    const int size = view.m_sizeIndex != 0 ? 1 : 0;
    const int width = KListLine::kChordColumnWidth[size];
    // On chord lines the neighbouring column's x is mapped back through XToColumn, snapping in the
    // direction of travel. For example, caret 4 moving right looks at x = 5 × width, and step is
    // the column found there minus 4.
    const int c = left ? std::max(caret - 1, 0) : caret + 1;
    step = line->AsListLine()->XToColumn(0, c * width, size, view.m_contentLeft, left ? 2 : 1) - caret;
  }
  // The target never goes below column 0.
  press.targetColumn = std::max(caret + step, 0);

  if (press.shift && !press.toolbox) {
    // An existing selection moves only its edge on the side of travel. A new one spans the caret
    // and the target on the caret's line.
    if (HasSelectionRect(view)) {
      if (left) {
        view.UpdateSelection(press.targetColumn, kKeep, kKeep, kKeep, kModeExtend);
      } else {
        view.UpdateSelection(kKeep, press.targetColumn, kKeep, kKeep, kModeExtend);
      }
    } else if (left) {
      view.UpdateSelection(press.targetColumn, caret, view.m_currentLine, view.m_currentLine, kModeColumns);
    } else {
      view.UpdateSelection(caret, press.targetColumn, view.m_currentLine, view.m_currentLine, kModeColumns);
    }
  }
  return true;
}

bool HandleHomeEnd(CStavlinView& view, KeyPress& press) {
  const bool end = press.key == VK_END;
  bool moved = false;
  if (end) {
    if (press.ctrl) {
      const int last = LastLine(view);
      // Ctrl+End scrolls the last line's bottom to the window's bottom. The target is the end of
      // that line, read as a column of the target line.
      ScrollTo(view, Bottom(view, last) - ClientHeight(view));
      SetTargetLine(view, press, last);
      press.targetColumn = LengthOf(view, last);
      press.columnOnTarget = true;
      moved = true;
    } else {
      const int length = LengthOf(view, view.m_currentLine);
      // Plain End or Home with the caret already there ends the key.
      if (view.m_caretColumn == length) return false;
      press.targetColumn = length;
    }
  } else {
    if (press.ctrl) {
      ScrollTo(view, 0);
      // Ctrl+Home targets m_firstVisible after the scroll to the top, and asks for a repaint of
      // the whole window.
      SetTargetLine(view, press, view.m_firstVisible);
      press.targetColumn = 0;
      press.columnOnTarget = true;
      press.hint = CStavlinView::kHintAll;
      moved = true;
    } else {
      if (view.m_caretColumn == 0) return false;
      press.targetColumn = 0;
    }
  }

  if (press.shift && !press.toolbox) {
    const bool selection = HasSelectionRect(view);
    // After a Ctrl jump, Shift selects whole lines up to the target line. Otherwise it extends an
    // existing selection or starts one from the caret's column.
    const int mode = moved ? kModeWholeLines : (selection ? kModeExtend : kModeColumns);
    const int lastLine = moved ? press.targetLine : (selection ? kKeep : view.m_currentLine);
    const int firstLine = selection ? kKeep : view.m_currentLine;
    if (end) {
      const int firstColumn = moved ? 0 : (selection ? kKeep : view.m_caretColumn);
      view.UpdateSelection(firstColumn, press.targetColumn, firstLine, lastLine, mode);
    } else {
      view.UpdateSelection(0, selection ? kKeep : view.m_caretColumn, firstLine, lastLine, mode);
    }
  }
  return true;
}

bool HandlePageKeys(CStavlinView& view, KeyPress& press) {
  const bool up = press.key == VK_PRIOR;
  const int current = view.m_currentLine;
  // Ctrl+Page Up goes to column 0 of the first visible line and extends a selection there.
  // Ctrl+Page Down goes to the end of the last visible line and leaves the selection alone.
  if (press.ctrl) {
    if (up) {
      SetTargetLine(view, press, view.m_firstVisible);
      press.targetColumn = 0;
      press.columnOnTarget = true;
      ExtendByPage(view, press);
    } else {
      const int last = std::max(view.m_lastVisible, view.m_firstVisible);
      SetTargetLine(view, press, last);
      press.targetColumn = LengthOf(view, press.targetLine);
      press.columnOnTarget = true;
    }
    return true;
  }

  const int h = ClientHeight(view);
  if (up) {
    if (view.m_firstVisible <= 0) {
      if (current == 0) return false;
      SetTargetLine(view, press, 0);
    } else {
      // The caret keeps its distance from the window's first line. The window scrolls up by its
      // height, and the target is that first line plus the same offset, held to the last visible
      // line.
      const int offset = current - view.m_firstVisible;
      ScrollTo(view, Top(view, view.m_firstVisible) - h);
      SetTargetLine(view, press, std::min(view.m_firstVisible + offset, std::max(view.m_lastVisible, 0)));
    }
  } else {
    const int last = LastLine(view);
    if (view.m_firstVisible >= last) return false;
    // With the last line already in view, Page Down goes to it.
    if (view.m_lastVisible >= last) {
      SetTargetLine(view, press, last);
    } else {
      const int offset = current - view.m_firstVisible;
      // The last visible line becomes the top; with at most one line visible, the line after the
      // caret's does. A target past the visible lines becomes the later of the caret's next line
      // and the last visible one.
      const int toTop = view.m_visibleCount <= 1 ? std::min(current + 1, last) : view.m_lastVisible;
      ScrollTo(view, Top(view, toTop));
      int target = view.m_firstVisible + offset;
      if (target > view.m_lastVisible) target = std::max(current + 1, view.m_lastVisible);
      SetTargetLine(view, press, target);
    }
  }
  if (RhythmOrChord(view.m_currentFamily)) press.targetColumn = view.m_caretColumn;
  ExtendByPage(view, press);
  return true;
}

bool HandleVertical(CStavlinView& view, KeyPress& press) {
  const bool up = press.key == VK_UP;
  // In auto-scroll mode the arrows scroll the window instead, except for toolbox presses.
  if (view.m_autoScroll != 0 && !press.toolbox) return ScrollOneLine(view, press, up);

  const bool noteLine = KLineObj::IsNoteFamily(view.m_currentFamily);
  if (press.shift && !press.toolbox && (!press.ctrl || !noteLine)) {
    // The first Shift+Up or Shift+Down only starts a whole-line selection at the caret and moves
    // nothing. Later presses step a line and move the selection's last line there.
    if (!HasSelectionRect(view)) {
      const int caret = view.m_caretColumn;
      view.UpdateSelection(caret, caret, view.m_currentLine, view.m_currentLine, kModeWholeLines);
      return false;
    }
    if (!StepLine(view, press, up)) return false;
    // A selection whose left edge is not 0 keeps its pixels; otherwise it goes on selecting whole
    // lines.
    const int mode = view.m_selRect.left != 0 ? kModePixelsKept : kModeWholeLines;
    view.UpdateSelection(kKeep, kKeep, kKeep, press.targetLine, mode);
    return true;
  }

  // On note lines, when RowsMove allows it, the arrows change the caret row and not the line.
  if (RowsMove(view, press)) {
    return view.m_currentFamily == KLineObj::kFamilyTab ? MoveTabRow(view, press, up)
                                                        : MoveStaffRow(view, up);
  }
  return StepLine(view, press, up);
}

}  // namespace viewkeys
