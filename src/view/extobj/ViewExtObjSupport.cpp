/*
 * Turns an extended object's column and row on a shown line into screen pixels, and a click back
 * into an object. ObjectX gives the anchor x and DrawTop the anchor y, and ScreenRect and
 * HandleRects pass these to the object's own geometry. FindObjectAt hit-tests a point, and
 * PlacementStart finds the caret point where a new object starts. The undo, invalidate and redraw
 * helpers refresh an edit, and RegroupTupletBeams re-beams the notes under a bracket. Most pixel
 * results pass through Bounded.
 */
#include "common/StaffGeometry.h"
#include "view/extobj/ViewExtObjSupport.h"

#include <algorithm>

#include "common/Globals.h"
#include "lines/KRhythmLine.h"
#include "lines/KStrLine.h"
#include "model/DocServices.h"
#include "model/KExtendedObj.h"
#include "model/KExtendedObjPlace.h"
#include "model/KListLine.h"
#include "view/CStavlinView.h"
#include "view/core/ViewLineGeometry.h"
#include "view/edit/ViewTailJoin.h"

namespace extobj {

namespace {

// Text-line objects store their pixel x plus this as their column.
constexpr int kTextColumnBase = 10000;
// The placement start stands this far below the top of other lines.
constexpr int kRhythmStartDrop = 5;
constexpr int kTextStartDrop = 2;

// Any nonzero size index becomes 1, so every per-size table here is indexed 0 or 1.
int SizeOf(const CStavlinView& view) { return view.GetSizeIndex() != 0 ? 1 : 0; }

// Sums are done in 64 bits and sent through BoundedValue with limits -kMaxLinePixel and
// kMaxLinePixel before they become an int.
int Bounded(long long value) { return BoundedValue(value, -kMaxLinePixel, kMaxLinePixel); }

// An index outside the shown lines gives null, which every caller treats as no line.
const DisplayLine* EntryAt(const CStavlinView& view, int displayLine) {
  if (displayLine < 0 || displayLine >= view.GetDisplayLineCount()) return nullptr;
  return &view.GetDisplayEntry(displayLine);
}

// The x of the line's own left: content left and indent, plus the clef and
// key of a note line.
int LineLeft(const CStavlinView& view, int displayLine) { return viewgeom::LineLeftX(view, displayLine); }

// The line holds a tuplet bracket at the bracket's column.
bool HoldsBracketAt(KLineObj& line, const KExtendedObj& tuplet) {
  const CObList* attachments = line.GetAttachments();
  if (attachments == nullptr) return false;
  for (POSITION at = attachments->GetHeadPosition(); at != nullptr;) {
    const auto* object = static_cast<const KExtendedObj*>(attachments->GetNext(at));
    // A match needs only the same kind and the same column; the row and the size are not compared.
    if (object->GetKind() == tuplet.GetKind() && object->GetPos() == tuplet.GetPos()) return true;
  }
  return false;
}

}  // namespace

// Null when the view has no host, and that null is passed on to every measuring call below.
CDC* MeasureDC(const CStavlinView& view) {
  return view.Host() != nullptr ? view.Host()->GetMeasureDC() : nullptr;
}

int DrawSize(const CStavlinView& view, int displayLine) {
  // Text lines always draw at size 0, whatever size the view uses.
  return viewgeom::FamilyAt(view, displayLine) == KLineObj::kFamilyText ? 0 : SizeOf(view);
}

int DrawTop(const CStavlinView& view, int displayLine) {
  const DisplayLine* entry = EntryAt(view, displayLine);
  if (entry == nullptr) return 0;
  const KLineObj* line = view.GetDisplayLineObj(displayLine);
  const KListLine* list = line != nullptr ? line->AsListLine() : nullptr;
  // Note lines with a list start drawing below the line's space above, and that space depends on
  // the size.
  if (list != nullptr && KLineObj::IsNoteFamily(line->GetFamily()))
    return Bounded(static_cast<long long>(entry->top) + list->GetSpaceAbove(SizeOf(view)));
  return entry->top;
}

int ObjectX(const CStavlinView& view, int displayLine, const KExtendedObj& object) {
  KLineObj* line = view.GetDisplayLineObj(displayLine);
  // With no line object the anchor falls back to the content left.
  if (line == nullptr) return view.m_contentLeft;
  const int size = SizeOf(view);
  const long long pos = object.GetPos();
  switch (line->GetFamily()) {
    case KLineObj::kFamilyStaff:
    case KLineObj::kFamilyTab:
      // Staff and tablature columns have a fixed width. For example, pos 3 at a width of 20 is
      // LineLeft + 60.
      return Bounded(LineLeft(view, displayLine) + pos * g_NoteColumnWidth[size]);
    case KLineObj::kFamilyRhythm: {
      auto* rhythm = dynamic_cast<KRhythmLine*>(line);
      // Rhythm columns vary in width, so the line measures the column itself; a failed cast gives
      // 0.
      const long long x = rhythm != nullptr ? rhythm->GetColumnX(MeasureDC(view), object.GetPos(), size) : 0;
      return Bounded(LineLeft(view, displayLine) + x);
    }
    case KLineObj::kFamilyText:
      return Bounded(LineLeft(view, displayLine) +
                     (pos < kTextColumnBase ? pos * 18 : pos - kTextColumnBase));
    default:
      return Bounded(LineLeft(view, displayLine) + pos * KListLine::kChordColumnWidth[size]);
  }
}

CRect ScreenRect(const CStavlinView& view, int displayLine, KExtendedObj& object) {
  CRect rect;
  const DisplayLine* entry = EntryAt(view, displayLine);
  if (entry == nullptr) return rect;
  // GetScreenRect takes the x before the top, while HitTestHandle below takes the top before the
  // x; keep each order as it is.
  object.GetScreenRect(rect, MeasureDC(view), entry->type, ObjectX(view, displayLine, object),
                       DrawTop(view, displayLine), DrawSize(view, displayLine));
  return rect;
}

bool HandleRects(const CStavlinView& view, int displayLine, KExtendedObj& object, CRect& first,
                 CRect& second) {
  const DisplayLine* entry = EntryAt(view, displayLine);
  if (entry == nullptr) return false;
  // The handle rectangles come back through first and second, and the result is true when the
  // object reports a handle hit.
  return object.HitTestHandle(first, second, entry->type, DrawTop(view, displayLine),
                              ObjectX(view, displayLine, object), DrawSize(view, displayLine)) != 0;
}

KExtendedObj* FindObjectAt(const CStavlinView& view, int displayLine, POINT point) {
  const DisplayLine* entry = EntryAt(view, displayLine);
  KLineObj* line = view.GetDisplayLineObj(displayLine);
  if (entry == nullptr || line == nullptr) return nullptr;
  CDC* dc = MeasureDC(view);
  const int size = SizeOf(view);
  // Only x is made relative to the line's left; y stays as given, and the line's top is passed on
  // separately.
  const int x = Bounded(static_cast<long long>(point.x) - LineLeft(view, displayLine));
  const int y = static_cast<int>(point.y);
  if (auto* text = dynamic_cast<KStrLine*>(line)) return text->FindAttachmentAtPoint(dc, x, y, entry->top);
  if (auto* rhythm = dynamic_cast<KRhythmLine*>(line))
    return rhythm->FindAttachmentAtPoint(dc, x, y, entry->top, size);
  // Lines with no hit test of their own use the generic one, with a column width chosen by family.
  const int columnWidth = KLineObj::IsNoteFamily(line->GetFamily()) ? g_NoteColumnWidth[size]
                                                                    : KListLine::kChordColumnWidth[size];
  return line->HitTestAttachment(x, y, columnWidth, dc, entry->top, size);
}

void RecordObjectUndo(CStavlinView& view, int displayLine) {
  const KLineObj* line = view.GetDisplayLineObj(displayLine);
  const int group = line != nullptr ? line->GetGroupId() : KLineObj::kNoGroup;
  // On a grouped line the whole group is recorded, so copies on its partner lines undo with it;
  // otherwise only the display line is recorded.
  if (group != KLineObj::kNoGroup) {
    view.RecordUndoStep(kUndoGroup, group, 0, nullptr, 0);
  } else {
    view.RecordUndoStep(kUndoLine, displayLine, 0, nullptr, 0);
  }
}

void InvalidatePage(CStavlinView& view, const RECT& page) {
  constexpr int kMargin = 4;
  // With no host, or a page rectangle whose right or bottom lies before its left or top, nothing
  // is invalidated.
  if (view.Host() == nullptr || page.right < page.left || page.bottom < page.top) return;
  const POINT scroll = view.GetVirtualScrollPosition();
  // Page coordinates become client coordinates by subtracting the scroll position, and the
  // rectangle grows 4 px on every side.
  const RECT client{page.left - scroll.x - kMargin, page.top - scroll.y - kMargin,
                    page.right - scroll.x + kMargin, page.bottom - scroll.y + kMargin};
  view.Host()->InvalidateRect(&client, TRUE);
}

int ObjectHint(int displayLine) {
  return CStavlinView::kHintRange + 30000 + 100000 * std::max(displayLine - 1, 0);
}

void RedrawObjectLine(CStavlinView& view, int displayLine) {
  CStavlinDoc* doc = view.GetDocument();
  if (doc == nullptr) return;
  const int saved = g_noModify;
  // The update runs with g_noModify set to 1. The earlier value is put back rather than 0, so a
  // caller that had already set it keeps it.
  g_noModify = 1;
  doc->UpdateAllViews(nullptr, ObjectHint(displayLine));
  g_noModify = saved;
}

int CaretColumnX(const CStavlinView& view) {
  // The result is relative to the line's left, and PlacementStart adds LineLeft itself.
  KLineObj* line = view.GetDisplayLineObj(view.GetCurrentLine());
  const int size = SizeOf(view);
  CDC* dc = MeasureDC(view);
  if (auto* rhythm = dynamic_cast<KRhythmLine*>(line))
    return rhythm->GetColumnX(dc, view.GetCaretColumn(), size);
  if (auto* text = dynamic_cast<KStrLine*>(line)) {
    // Text lines can only be measured with a DC; without one the x is 0.
    return dc != nullptr
               ? text->GetXOfColumn(dc, const_cast<CStavlinView&>(view).m_textFonts, view.GetCaretColumn())
               : 0;
  }
  const int width = viewgeom::ColumnWidth(view, view.GetCurrentType());
  // Other lines use the middle of the caret column. For example, column 2 at a width of 20 gives
  // 50.
  return Bounded(static_cast<long long>(view.GetCaretColumn()) * width + width / 2);
}

POINT PlacementStart(const CStavlinView& view) {
  const int current = view.GetCurrentLine();
  const DisplayLine* entry = EntryAt(view, current);
  if (entry == nullptr) return POINT{0, 0};
  KLineObj* line = view.GetDisplayLineObj(current);
  const int size = SizeOf(view);
  long long x = LineLeft(view, current) + CaretColumnX(view);
  // Rhythm lines move the start right by a fifth of the font height.
  if (auto* rhythm = dynamic_cast<KRhythmLine*>(line)) x += rhythm->GetFontHeight(size) / 5;
  long long y = entry->top;
  const int row = view.GetCaretRow();
  switch (KLineObj::FamilyOf(view.GetCurrentType())) {
    case KLineObj::kFamilyStaff:
      // Staff y counts the rows from the top staff line at one step each; percussion lines are
      // raised by g_PercussionRaise steps.
      y = DrawTop(view, current) + static_cast<long long>(row - g_StaffTopLineRow) * g_StaffStep[size];
      if (view.GetCurrentType() == KLineObj::kKindPercussion) y -= g_PercussionRaise * g_StaffStep[size];
      break;
    case KLineObj::kFamilyTab:
      // Each tablature row below the top string is TabStringSpacing + 1 pixels, less 2.
      y = DrawTop(view, current) +
          static_cast<long long>(TabStringSpacing(size) + 1) * (row - g_TabTopStringRow) - 2;
      break;
    case KLineObj::kFamilyText:
      y += kTextStartDrop;
      break;
    default:
      y += kRhythmStartDrop;
      break;
  }
  return POINT{Bounded(x), Bounded(y)};
}

void RegroupTupletBeams(CStavlinView& view, int displayLine, const KExtendedObj& tuplet) {
  if (displayLine < 0 || displayLine >= view.GetDisplayLineCount()) return;
  KLineObj* line = view.GetDisplayLineObj(displayLine);
  if (line == nullptr) return;
  const int first = tuplet.GetPos();
  // The bracket's width is counted in size-0 note columns, and a negative width counts as 0. For
  // example, first 5 with cx 60 and a width of 20 gives last 8.
  const int last = first + std::max(static_cast<int>(tuplet.GetSize().cx), 0) / g_NoteColumnWidth[0];
  const int group = line->GetGroupId();
  for (int i = 0; i < view.GetDisplayLineCount(); ++i) {
    KLineObj* other = view.GetDisplayLineObj(i);
    if (other == nullptr) continue;
    // A partner took a copy of the bracket when the bracket was attached.
    const bool partner = group != KLineObj::kNoGroup && other->GetGroupId() == group &&
                         KLineObj::IsNoteFamily(other->GetFamily()) && HoldsBracketAt(*other, tuplet);
    // Only the bracket's own line and the grouped note lines that carry the same bracket are
    // re-beamed.
    if (other != line && !partner) continue;
    KListLine* list = other->AsListLine();
    if (list == nullptr) continue;
    // Without automatic beaming the tuplet's own notes are joined.
    if (view.m_autoJoin != 0) {
      list->RegroupBeamsByBeat(first, last, view.m_autoJoin, view.GetSizeIndex());
    } else {
      viewnotes::JoinTailsInRange(*list, first, last + 1, view.GetSizeIndex(), viewnotes::kJoin);
    }
  }
}

}  // namespace extobj
