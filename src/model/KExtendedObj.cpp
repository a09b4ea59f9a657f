/*
 * Builds and edits one line attachment. The geometry constructors first fill the fields, then give
 * curves their control points, then apply the kind defaults and only then pass the font text to
 * SetFontText. Copying goes field by field through CopyFrom: it either drops the separate text
 * style or rebuilds its font from the copied font text. Also here are the kind rules (row moves
 * bounded by line family, conversion among bracket kinds with a height flip, the minimum width),
 * and measuring that asks TextExtent only for text boxes.
 */
#include "model/KExtendedObj.h"

#include <algorithm>

#include "platform/BlockPool.h"
#include "platform/CArchive.h"
#include "platform/CDC.h"

IMPLEMENT_SERIAL(KExtendedObj, KPosObj, 90);

// A large score holds tens of thousands of attachments, most without a text.
static_assert(sizeof(KExtendedObj) <= 112, "an attachment grew");

void* KExtendedObj::operator new(std::size_t size) { return PooledNew<KExtendedObj>(size); }

void KExtendedObj::operator delete(void* object, std::size_t size) noexcept { PooledDelete<KExtendedObj>(object, size); }

namespace {
// Bracket kinds 7..9 built with no height get this one.
constexpr int kDefaultBracketHeight = 13;
// The text of a numbered bracket that has none: a triplet with its hooks down.
constexpr const char* kDefaultTupletText = "-3";
// SetSize turns a width of 0 or less into this one.
constexpr int kMinimumWidth = 5;
// Grow a text box this much wider than its text.
constexpr int kTextBoxMargin = 4;

bool IsBracketLine(int kind) {
  return kind >= KExtendedObj::kFirstBracketLine && kind <= KExtendedObj::kLastBracketLine;
}

}  // namespace

KExtendedObj::KExtendedObj() = default;

KExtendedObj::KExtendedObj(int pos, int row, int kind, int anchorX, int anchorY, int sizeX, int sizeY,
                           int offsetX, int offsetY, const CString& text, const CString& fontText,
                           const CString& linkTarget, const RECT* points)
    : KPosObj(pos),
      m_row(row),
      m_kind(kind),
      m_anchorX(anchorX),
      m_anchorY(anchorY),
      m_sizeX(sizeX),
      m_sizeY(sizeY),
      m_offsetX(offsetX),
      m_offsetY(offsetY),
      m_text(text) {
  // An empty link target creates no style here, so a tie or line keeps m_style null.
  if (!linkTarget.IsEmpty()) Style().linkTarget = linkTarget;
  if (points) {
    SetPoint(0, points->left, points->top);
    SetPoint(1, points->right, points->bottom);
  } else if (IsCurve()) {
    // Example: sizeX 30 puts the points at x 10 and 20; the 2LL product cannot overflow int.
    SetPoint(0, sizeX / 3, anchorY);
    SetPoint(1, static_cast<int>(2LL * sizeX / 3), anchorY);
  }
  // The defaults fill only a zero bracket height or an empty tuplet text, so values passed in win.
  ApplyKindDefaults();
  SetFontText(fontText);
}

KExtendedObj::KExtendedObj(CDC* dc, int pos, int row, int kind, const CString& text, const CString& fontText)
    : KPosObj(pos), m_row(row), m_kind(kind), m_text(text) {
  // The font comes first so that the extent is measured in it.
  SetFontText(fontText);
  const CSize extent = TextExtent(dc);
  // Example: an extent of 40 x 15 on a 0 x 0 box gives 44 x 15; only the width gets the margin.
  if (m_sizeX < extent.cx) m_sizeX = extent.cx + kTextBoxMargin;
  if (m_sizeY < extent.cy) m_sizeY = extent.cy;
}

KExtendedObj::KExtendedObj(int pos, int row, const CString& text, const CString& fontText)
    : KPosObj(pos), m_row(row), m_kind(kTextBox), m_text(text) {
  SetFontText(fontText);
}

KExtendedObj::KExtendedObj(int pos, int row, int kind, int anchorX, int anchorY, int sizeX, int sizeY)
    : KPosObj(pos),
      m_row(row),
      m_kind(kind),
      m_anchorX(anchorX),
      m_anchorY(anchorY),
      m_sizeX(sizeX),
      m_sizeY(sizeY) {
  if (IsCurve()) PlaceControlPoints();
  ApplyKindDefaults();
}

// A new curve's control points: a half of the smaller of (width - anchorX)
// and anchorX each side of the anchor, at its height.
void KExtendedObj::PlaceControlPoints() {
  // Example: sizeX 100 and anchorX 30 give min(70, 30) / 2 = 15, so the points lie at x 15 and 45.
  const int half = std::min(m_sizeX - m_anchorX, m_anchorX) / 2;
  SetPoint(0, m_anchorX - half, m_anchorY);
  SetPoint(1, m_anchorX + half, m_anchorY);
}

void KExtendedObj::StretchTo(int width) {
  // A zero or negative width skips the rescale and so never divides by it. Example: anchorX 30 of
  // width 100 stretched to 200 becomes 60.
  if (IsCurve() && m_sizeX > 0) {
    m_anchorX = static_cast<int>(1LL * m_anchorX * width / m_sizeX);
    // The new width must be stored before PlaceControlPoints, which reads it.
    m_sizeX = width;
    PlaceControlPoints();
  }
  // This runs for every kind, so a width of 0 or less still becomes 5.
  SetSize(width, m_sizeY);
}

KExtendedObj::KExtendedObj(const KExtendedObj& other) : KPosObj(other) { CopyFrom(other); }

KExtendedObj& KExtendedObj::CopyFrom(const KExtendedObj& other) {
  // Without this, DeleteFont and fontText.Empty below would wipe the source before SetFontText
  // reads it.
  if (this == &other) return *this;
  SetPos(other.GetPos());
  m_row = other.GetRow();
  m_kind = other.GetKind();
  const CPoint anchor = other.GetAnchor();
  SetAnchor(anchor.x, anchor.y);
  const CSize size = other.GetSize();
  m_sizeX = size.cx;
  m_sizeY = size.cy;
  const CPoint offset = other.GetOffset();
  SetOffset(offset.x, offset.y);
  for (int i = 0; i < 2; ++i) {
    const CPoint point = other.GetPoint(i);
    SetPoint(i, point.x, point.y);
  }
  m_text = other.GetText();
  m_opaque = other.GetOpaque();
  m_slurOnly = other.m_slurOnly;
  // A source without a style drops ours, so no stale font or link survives the copy.
  if (!other.m_style) {
    DropStyle();
    return *this;
  }
  TextStyle& style = Style();
  style.linkTarget = other.GetLinkTarget();
  style.visited = other.IsVisited();
  style.color = other.GetColor();
  // The old font and font text go first because SetFontText ignores an empty text: an empty source
  // font text then leaves ours empty, not stale.
  DeleteFont();
  style.fontText.Empty();
  SetFontText(other.GetFontText());
  return *this;
}

bool KExtendedObj::SameButRow(const KExtendedObj& other) const {
  // The row, the visited flag and the colour are not compared.
  return GetPos() == other.GetPos() && m_kind == other.m_kind && m_anchorX == other.m_anchorX &&
         m_anchorY == other.m_anchorY && m_sizeX == other.m_sizeX && m_sizeY == other.m_sizeY &&
         m_offsetX == other.m_offsetX && m_offsetY == other.m_offsetY && m_point0X == other.m_point0X &&
         m_point0Y == other.m_point0Y && m_point1X == other.m_point1X && m_point1Y == other.m_point1Y &&
         m_text == other.m_text && GetFontText() == other.GetFontText() && m_opaque == other.m_opaque &&
         m_slurOnly == other.m_slurOnly && GetLinkTarget() == other.GetLinkTarget();
}

void KExtendedObj::ApplyKindDefaults() {
  if (m_kind >= 7 && m_kind <= 9 && m_sizeY == 0) m_sizeY = kDefaultBracketHeight;
  if (m_kind == kNumberedBracket && m_text.IsEmpty()) m_text = kDefaultTupletText;
}

int KExtendedObj::MoveRow(int delta, int lineFamily) {
  const long long row = static_cast<long long>(m_row) + delta;
  // The sum is taken in long long so a huge delta cannot wrap. Example: row 8 moved by 3 on a
  // tablature-family line is 11, above 9, and is refused.
  if (row < 0 || row > kMaxRow || (lineFamily == kTabFamily && row > kMaxTabRow)) return 0;
  m_row = static_cast<int>(row);
  return 1;
}

bool KExtendedObj::IsReversedBracket(int kind) {
  return kind == 10 || kind == 11 || kind == 12 || kind == 17 || kind == 18 || kind == 19;
}

void KExtendedObj::ChangeKind(int kind) {
  // Both the old and the new kind must be bracket kinds; anything else leaves the object
  // unchanged.
  if (!IsBracketLine(m_kind) || !IsBracketLine(kind)) return;
  if (kind != 13 && kind != 20 && kind != kDoubleBar &&
      IsReversedBracket(m_kind) != IsReversedBracket(kind)) {
    // Example: kind 7 with offsetY 0 and sizeY 13 turned to kind 10 gets offsetY 13 and sizeY -13,
    // which spans the same two heights from the other end.
    m_offsetY += m_sizeY;
    m_sizeY = -m_sizeY;
  }
  m_kind = kind;
}

void KExtendedObj::SetSize(int cx, int cy) {
  m_sizeX = cx <= 0 ? kMinimumWidth : cx;
  m_sizeY = cy;
}

CPoint KExtendedObj::GetPoint(int index) const {
  // Any index other than 0 reads point 1, as SetPoint writes point 1.
  return index == 0 ? CPoint(m_point0X, m_point0Y) : CPoint(m_point1X, m_point1Y);
}

void KExtendedObj::SetPoint(int index, int x, int y) {
  if (index == 0) {
    m_point0X = x, m_point0Y = y;
  } else {
    m_point1X = x, m_point1Y = y;
  }
}

CSize KExtendedObj::GetExtent(CDC* dc) {
  // A text box ignores its stored size here.
  if (m_kind == kTextBox) return TextExtent(dc);
  return {m_sizeX, m_sizeY};
}

int KExtendedObj::MeasureText(CDC* dc) {
  if (m_kind != kTextBox) return m_sizeX;
  return TextExtent(dc).cx;
}
