// The attachment list of a line: how the line places, finds, moves, copies,
// deletes and packs its attached objects.
//
// An attachment is anchored to a column (pos; on text lines the anchor pixel x
// + 10000) and a row (staff: a step 1..36, 14 being the top staff line as
// common/StaffGeometry.h counts;
// tablature: a string row 0..9; other lines 0), with a pixel offset from that
// anchor at the normal symbol size. Column widths by family: staff and
// tablature 18, rhythm 9, chord 8, text 9 pixels. Row steps: staff 3 pixels,
// tablature the string spacing.

#include <algorithm>

#include "common/Globals.h"
#include "common/StaffGeometry.h"
#include "common/ViewServices.h"
#include "model/DocServices.h"
#include "model/KExtendedObj.h"
#include "model/KLineObj.h"
#include "model/KListLine.h"

namespace {

constexpr int kTextAnchor = 10000;
// Text lines find an attachment within this many pixels of the asked column.
constexpr int kTextSlack = 9;
// Attachment offsets count in columns of 18 pixels on every line family.
constexpr int kAttachmentColumn = 18;
// The fallback column unit of a rhythm line that is not measured yet.
constexpr int kUnmeasuredRhythmUnit = 4;
// Rhythm start columns below always divide by 9 pixels, even when the line has a measured column
// width.
constexpr int kRhythmColumnPixels = 9;

// How far an attachment of each kind reaches left and right of its text,
// for the rhythm line's column shifts. Kinds without a right extent of their
// own take -7, the common one.
constexpr int kLeftExtent[25] = {1,  30, 1, 8,  8,  0,  112, 2,  -6, -5, -6, 0, -7,
                                 -6, -7, 0, -7, -6, -7, 2,   -8, -5, -8, 0,  -7};
// Only kinds 0..5 have a right extent of their own; RightExtent gives every other kind the
// default.
constexpr int kRightExtent[6] = {-7, -7, -1, -7, -8, -7};
constexpr int kDefaultRightExtent = -7;

int LeftExtent(int kind) { return kind >= 0 && kind < 25 ? kLeftExtent[kind] : 0; }
int RightExtent(int kind) { return kind >= 0 && kind < 6 ? kRightExtent[kind] : kDefaultRightExtent; }

// Division rounding toward minus infinity.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Any nonzero size index becomes 1, so every per-size table indexed with it needs just two
// entries.
int SizeIndexOf(int sizeIndex) { return sizeIndex != 0 ? 1 : 0; }

KExtendedObj* AttachmentAt(const CObList& list, POSITION node) {
  return static_cast<KExtendedObj*>(list.GetAt(node));
}

}  // namespace

// A null pointer is ignored. The attachment goes through InsertByPos instead of onto the tail, and
// a list line is marked changed.
void KLineObj::AddAttachment(KExtendedObj* attachment) {
  if (attachment == nullptr) return;
  InsertByPos(m_attachments, attachment);
  MarkLineChanged();
}

// Unlike AddAttachment, this neither places the attachment by position nor marks the line changed;
// Serialize uses it for records loaded in file order.
void KLineObj::AppendAttachment(KExtendedObj* attachment) {
  if (attachment != nullptr) m_attachments.AddTail(attachment);
}

// The attachment is only unlinked, not deleted, so the caller then owns it; the result is 0 when
// it is not in this line's list.
int KLineObj::RemoveAttachment(KExtendedObj* attachment) {
  const POSITION node = m_attachments.Find(attachment);
  if (node == nullptr) return 0;
  m_attachments.RemoveAt(node);
  return 1;
}

// The node must belong to m_attachments. The attachment is taken out and put back through
// AddAttachment, so it lands at its new position and the line is marked changed.
void KLineObj::Reorder(POSITION node) {
  KExtendedObj* attachment = AttachmentAt(m_attachments, node);
  m_attachments.RemoveAt(node);
  AddAttachment(attachment);
}

// Deleting frees the attachment. Renormalising moves whole rows and columns out of the pixel
// offset into row and pos, so the offset ends up inside one row step and one column.
void KLineObj::EditAttachment(KExtendedObj* attachment, int operation) {
  const POSITION node = attachment != nullptr ? m_attachments.Find(attachment) : nullptr;
  if (node == nullptr) return;
  if (operation == kEditDelete) {
    m_attachments.RemoveAt(node);
    delete attachment;
    MarkLineChanged();
    return;
  }
  if (operation != kEditRenormalise) return;

  const int family = GetFamily();
  int x = attachment->GetOffset().x;
  int y = attachment->GetOffset().y;
  if (family == kFamilyStaff || family == kFamilyTab) {
    const bool tab = family == kFamilyTab;
    const int step = tab ? TabStringSpacing(0) : g_StaffStep[0];
    // With a step of 3 and y = -7, FloorDiv gives -3 rows, so the row moves up by 3 and y becomes
    // 2; rounding toward minus infinity keeps the leftover non-negative.
    const int rows = FloorDiv(y, step);
    int row = attachment->GetRow() + rows;
    y -= step * rows;
    const int low = tab ? 0 : g_FirstStaffRow;
    const int high = tab ? g_LastTabRow : g_LastStaffRow;
    // A row outside the family's range is clamped, and the rows cut off go back into y, so the
    // drawn point does not move.
    const int bound = row < low ? low : row > high ? high : row;
    y += (row - bound) * step;
    row = bound;
    attachment->SetRow(row);
  }
  const int oldPos = attachment->GetPos();
  int pos = oldPos;
  // Text positions are already in pixels, so the whole x offset folds into pos.
  if (family == kFamilyText) {
    pos += x;
    x = 0;
  } else {
    const int width =
        family >= 0 && family <= kFamilyText ? g_AttachmentColumnWidths[family] : kAttachmentColumn;
    const int columns = FloorDiv(x, width);
    pos += columns;
    x -= width * columns;
    // Nothing may sit left of column 0. For example, with width 18, pos -2 and x 5, the result is
    // pos 0 and x -31.
    if (pos < 0) {
      x += pos * width;
      pos = 0;
    }
  }
  attachment->SetOffset(x, y);
  // Reorder runs only when pos changed; the early exits in the lookups below depend on the list
  // staying in ascending position.
  if (pos != oldPos) {
    attachment->SetPos(pos);
    Reorder(node);
  }
  MarkLineChanged();
}

// Each source attachment is deep-copied and added at the tail in source order, after any
// attachments already here; families outside 0..chord and empty sources copy nothing.
void KLineObj::CopyAttachmentsFrom(const KLineObj& other) {
  const int family = other.GetFamily();
  if (family < 0 || family > kFamilyChord || other.m_attachments.IsEmpty()) return;
  for (POSITION node = other.m_attachments.GetHeadPosition(); node != nullptr;) {
    const auto* attachment = static_cast<const KExtendedObj*>(other.m_attachments.GetNext(node));
    m_attachments.AddTail(new KExtendedObj(*attachment));
  }
  MarkLineChanged();
}

// The scan stops at the first attachment past the column, which depends on ascending order. Only
// the first match is deleted, and the result is 1 for it.
int KLineObj::DeleteAttachmentAt(int column, int row) {
  const int family = GetFamily();
  for (POSITION node = m_attachments.GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    KExtendedObj* attachment = static_cast<KExtendedObj*>(m_attachments.GetNext(node));
    const CPoint offset = attachment->GetOffset();
    bool match = false;
    if (family == kFamilyText) {
      const long long at = static_cast<long long>(attachment->GetPos()) + offset.x - kTextAnchor;
      if (at > column + static_cast<long long>(kTextSlack)) return 0;
      match = at >= column - static_cast<long long>(kTextSlack) && offset.y == row;
    } else {
      // Here the column is pos*18 plus the x offset, divided by 18 and truncated; pos 3 with x
      // offset -5 gives 49/18 = 2.
      const long long at =
          (static_cast<long long>(attachment->GetPos()) * kAttachmentColumn + offset.x) / kAttachmentColumn;
      if (at > column) return 0;
      const int step = family == kFamilyTab ? 10 : g_StaffStep[0];
      // Tablature counts its y offset in rows of 10 pixels here, and staves use their step.
      match = at == column && attachment->GetRow() + offset.y / step == row;
    }
    if (match) {
      m_attachments.RemoveAt(here);
      delete attachment;
      MarkLineChanged();
      return 1;
    }
  }
  return 0;
}

// The range is half-open, [first, end), and the result is how many attachments were deleted. Text
// lines compare pixel columns, other lines compare pos, and the loop breaks at the first column at
// or past end.
int KLineObj::DeleteAttachmentsInRange(int first, int end) {
  const bool text = GetFamily() == kFamilyText;
  int deleted = 0;
  for (POSITION node = m_attachments.GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    KExtendedObj* attachment = static_cast<KExtendedObj*>(m_attachments.GetNext(node));
    const long long column =
        text ? static_cast<long long>(attachment->GetPos()) + attachment->GetOffset().x - kTextAnchor
             : attachment->GetPos();
    if (column < first) continue;
    if (column >= end) break;
    m_attachments.RemoveAt(here);
    delete attachment;
    ++deleted;
  }
  if (deleted > 0) MarkLineChanged();
  return deleted;
}

// A point clicked at (x, y) is turned into pos, row and pixel offset for this line's family, and
// the attachment is then inserted by position. The unnamed parameters play no part.
void KLineObj::PlaceAttachmentAt(CDC* dc, KExtendedObj* attachment, int x, int y, int, int, int top,
                                 int rounding, int sizeIndex) {
  if (attachment == nullptr) return;
  const int size = SizeIndexOf(sizeIndex);
  const int family = GetFamily();
  KListLine* line = AsListLine();
  const int lead = line != nullptr ? line->GetLeadInWidth(size) + GetIndent() : GetIndent();
  const int spaceAbove = line != nullptr ? line->GetSpaceAbove(size) : 0;
  const int dy = y - top;

  int pos = 0;
  int row = 0;
  int offsetX = 0;
  int offsetY = dy;
  if (family == kFamilyText) {
    pos = x + kTextAnchor;
  } else if (family == kFamilyRhythm) {
    pos = line != nullptr ? line->GetColumnAtX(dc, 1, x, size, 0, rounding) : 0;
  } else if (family == kFamilyStaff || family == kFamilyTab) {
    const bool tab = family == kFamilyTab;
    const int width = g_NoteColumnWidth[size];
    const int step = tab ? TabStringSpacing(size) : g_StaffStep[size];
    const int topRow = tab ? g_TabTopStringRow : g_StaffTopLineRow;
    // A point left of the line's first column anchors at column 0 and keeps
    // the distance in its offset.
    pos = std::max(0, (x - lead) / width);
    // For staff and tab lines, the row counts steps below the space above the first row. With step
    // 3 and dy - spaceAbove = 10, the row is topRow + 3 and offsetY is -9 + 10 - 1 = 0. If the row
    // is clamped, offsetY keeps the distance.
    row = (dy - spaceAbove) / step + topRow;
    row = tab ? std::clamp(row, 0, g_LastTabRow) : std::clamp(row, g_FirstStaffRow, g_LastStaffRow);
    offsetX = x - width * pos - lead;
    offsetY = (topRow - row) * step + dy - spaceAbove - 1;
  } else {
    pos = std::max(0, (x - lead) / KListLine::kChordColumnWidth[size]);
    // Unlike the other families, the vertical offset here is measured upward (top - y).
    offsetY = top - y;
  }
  attachment->SetPos(pos);
  attachment->SetRow(row);
  attachment->SetOffset(offsetX, offsetY);
  AddAttachment(attachment);
}

// Only rhythm lines with attachments are touched, walking from tail to head. Attachments that end
// before the column stay where they are. Those starting at or after it move by delta. Those
// spanning it are stretched by unit*delta pixels, with the result always returned as 0.
int KLineObj::ShiftAttachments(int column, int delta) {
  if (GetFamily() != kFamilyRhythm || m_attachments.IsEmpty()) return 0;
  MarkLineChanged();
  const KListLine* line = AsListLine();
  const int measured = line != nullptr ? line->GetColumnWidth() : -1;
  const int unit = measured > 0 ? measured : kUnmeasuredRhythmUnit;
  for (POSITION node = m_attachments.GetTailPosition(); node != nullptr;) {
    KExtendedObj* attachment = static_cast<KExtendedObj*>(m_attachments.GetPrev(node));
    const int kind = attachment->GetKind();
    const int x = attachment->GetOffset().x;
    // The start counts 9-pixel columns and adds 4 to round; with x 5 and kind 0, whose left extent
    // is 1, (5+1+4)/9 = 1 column past pos. The end instead uses the measured text width and the
    // line's column unit.
    const long long start = (x + LeftExtent(kind) + 4) / kRhythmColumnPixels + attachment->GetPos();
    const long long end =
        (static_cast<long long>(x) + attachment->MeasureText(g_layoutDC) + RightExtent(kind)) / unit +
        attachment->GetPos();
    if (end < column) continue;
    if (start >= column) {
      attachment->MoveBy(delta);
      continue;
    }
    // A text box that spans the column keeps both its size and its position.
    if (kind == KExtendedObj::kTextBox) continue;
    const CSize size = attachment->GetSize();
    const int a = size.cx;
    // The new width is never below 1. With unit 4, delta 2 and width 40 it is 48, and an anchor at
    // x 20 scales to 24.
    const int stretched = std::max(1, unit * delta + a);
    // A zero width gives no ratio to scale by, so only the new size is set.
    if (a != 0) {
      const CPoint anchor = attachment->GetAnchor();
      attachment->SetAnchor(static_cast<int>(static_cast<long long>(anchor.x) * stretched / a), anchor.y);
      if (kind == KExtendedObj::kTie || kind == KExtendedObj::kSlur) {
        for (int i = 0; i < 2; ++i) {
          const CPoint point = attachment->GetPoint(i);
          attachment->SetPoint(i, static_cast<int>(static_cast<long long>(point.x) * stretched / a), point.y);
        }
      }
    }
    attachment->SetSize(stretched, size.cy);
  }
  return 0;
}

// The search runs from the tail, skips attachments past the column and stops at the first one
// before it. So the last matching attachment in the list at that column is returned, and a
// negative kind matches any kind.
KExtendedObj* KLineObj::FindAttachmentAt(int column, int row, int kind) const {
  for (POSITION node = m_attachments.GetTailPosition(); node != nullptr;) {
    KExtendedObj* attachment = static_cast<KExtendedObj*>(m_attachments.GetPrev(node));
    const int pos = attachment->GetPos();
    if (pos > column) continue;
    if (pos < column) return nullptr;
    if (attachment->GetRow() == row && (kind < 0 || attachment->GetKind() == kind)) return attachment;
  }
  return nullptr;
}

// Each record is preceded by its word count, and a 0 word ends the list. An empty list gives no
// words at all, with no terminating 0, which is the layout Serialize reads back.
std::vector<std::int32_t> KLineObj::PackAttachments() const {
  std::vector<std::int32_t> words;
  if (m_attachments.IsEmpty()) return words;
  for (POSITION node = m_attachments.GetHeadPosition(); node != nullptr;) {
    auto* attachment = static_cast<KExtendedObj*>(m_attachments.GetNext(node));
    const std::vector<std::int32_t> record = attachment->Pack();
    words.push_back(static_cast<std::int32_t>(record.size()));
    words.insert(words.end(), record.begin(), record.end());
  }
  words.push_back(0);
  return words;
}
