/*
 * Holds one line of the score: its positioned objects (chords on staff and tablature lines, rhythm
 * symbols, chord diagrams) and its layout settings (staff length, indent, spaces, key, flags,
 * group). A line may own a linked line; every setter stores its value here, passes the same
 * normal-size value on to the linked line, and marks the line changed. Widths and lengths are
 * worked out by family: note lines in note columns, rhythm lines from symbol texts and pixel gaps,
 * chord lines from diagram spans. Spaces are stored at normal size and scaled by 33/25 for the
 * large size.
 */
#include "model/KListLine.h"

#include <algorithm>
#include <utility>

#include "common/Globals.h"
#include "model/KChord.h"
#include "model/KRhythmObj.h"
#include "model/LineIndent.h"
#include "model/LineServices.h"
#include "platform/CArchive.h"

// Registers the class with MFC serialization under base KLineObj and schema number 90.
IMPLEMENT_SERIAL(KListLine, KLineObj, 90);

namespace {

// Spaces scale by 33/25 at the large size.
constexpr int kLargeScale = 33;
// Large to normal is pixels * 25 / 33: 66 large pixels store as 50.
constexpr int kNormalScale = 25;
// The fallback column unit of a rhythm line that is not measured yet.
constexpr int kUnmeasuredRhythmUnit = 4;
// Rhythm symbol codes from this one up count two columns in word ranges.
constexpr int kFirstWideRhythmCode = 222;
// Staff widths leave this margin after the last column unless the length is fixed.
constexpr int kEndMargin = 20;
// Below a tablature line's strings: the hairpin's opening by size, a margin,
// and the most strings a tuning has.
constexpr int kHairpinOpening[2] = {7, 8};
constexpr int kMarksMargin = 2;
constexpr int kMaxStrings = 8;

// Any nonzero size index selects entry 1, so two-entry size tables are never read past their end:
// 2 gives 1.
int SizeIndexOf(int sizeIndex) { return sizeIndex != 0 ? 1 : 0; }

}  // namespace

// Null for a null object or one that is not a KChord (IsKindOf also accepts derived classes).
const KChord* AsChord(const CObject* object) {
  return object != nullptr && object->IsKindOf(RUNTIME_CLASS(KChord)) ? static_cast<const KChord*>(object)
                                                                      : nullptr;
}

KChord* AsChord(CObject* object) { return const_cast<KChord*>(AsChord(static_cast<const CObject*>(object))); }

const KRhythmObj* AsRhythmObj(const CObject* object) {
  return object != nullptr && object->IsKindOf(RUNTIME_CLASS(KRhythmObj))
             ? static_cast<const KRhythmObj*>(object)
             : nullptr;
}

KListLine::KListLine() = default;

// Family 1 takes the staff spaces as the staff family does; families other than these are left
// untouched here.
KListLine::KListLine(int key, int type, int staffLength, int groupId, DWORD flags)
    : KLineObj(type, staffLength, groupId, flags, 0), m_key(key), m_layoutRow(0), m_layoutKey(key) {
  const int family = GetFamily();
  if (family == kFamilyStaff || family == 1) {
    m_spaceAbove = g_staffSpaceAbove;
    m_spaceBelow = g_staffSpaceBelow;
  } else if (family == kFamilyTab) {
    m_spaceAbove = g_tabSpaceAbove;
    m_spaceBelow = g_tabSpaceBelow;
  }
}

KListLine::~KListLine() {
  ClearPlayEvents();
  delete m_linked;
  m_linked = nullptr;
  DeleteObjsFrom(0);
  // Objects that an edit may have left below column 0 go too.
  while (!m_objects.IsEmpty()) delete m_objects.RemoveHead();
}

// The line owns its linked line: the old one is deleted, and passing the current pointer again
// returns early so it is not deleted while kept.
void KListLine::SetLinkedLine(KListLine* linked) {
  if (linked == m_linked) return;
  delete m_linked;
  m_linked = linked;
}

// Moves the other line's linked line here only between lines of the same type; std::exchange nulls
// the other's pointer so the two destructors never delete it twice.
void KListLine::TakeLinkedLineOf(KListLine& other) {
  if (&other == this || other.m_linked == nullptr || other.m_type != m_type) return;
  SetLinkedLine(std::exchange(other.m_linked, nullptr));
  // What the setters pass on to a cache, in the order a new one is given it.
  m_linked->SetGroup(m_groupId, m_group);
  m_linked->SetStaffLength(m_staffLength);
  m_linked->SetIndent(m_indent);
  m_linked->SetSpaceAbove(m_spaceAbove, 0);
  m_linked->SetSpaceBelow(m_spaceBelow, 0);
  m_linked->SetFlagWord(m_flags);
  // The key fields are copied directly rather than through SetKeySignature, whose rule would
  // recompute them.
  MirrorKeyOnLinked();
  m_changed = 1;
}

void KListLine::ClearPlayEvents() {
  while (!m_playEvents.IsEmpty()) delete m_playEvents.RemoveHead();
}

// An index outside 0..3 is ignored; only the low byte is kept, so 0x1234 stores 0x34.
void KListLine::SetLayoutByte(int i, int value) {
  if (i < 0 || i >= 4) return;
  m_layoutBytes[i] = value & 0xFF;
  m_changed = 1;
}

// ---- Settings that forward to the drawing cache -------------------------------

void KListLine::SetStaffLength(int staffLength) {
  m_staffLength = staffLength;
  if (m_linked != nullptr) m_linked->SetStaffLength(staffLength);
  m_changed = 1;
}

void KListLine::SetFlagWord(DWORD flags) {
  m_flags = flags;
  if (m_linked != nullptr) m_linked->SetFlagWord(flags);
  m_changed = 1;
}

// Applies the change here and on the linked line; returns the linked line's result, or the mask
// itself when there is none.
DWORD KListLine::ModifyFlags(DWORD mask, int set) {
  if (set != 0) {
    m_flags |= mask;
  } else {
    m_flags &= ~mask;
  }
  m_changed = 1;
  return m_linked != nullptr ? m_linked->ModifyFlags(mask, set) : mask;
}

// The indent is bounded before it is stored, and the linked line gets the bounded value.
void KListLine::SetIndent(int pixels) {
  m_indent = BoundedLineIndent(pixels);
  if (m_linked != nullptr) m_linked->SetIndent(m_indent);
  m_changed = 1;
}

void KListLine::SetGroup(int groupId, KLineGroup* group) {
  m_groupId = groupId;
  m_group = group;
  if (m_linked != nullptr) m_linked->SetGroup(groupId, group);
  m_changed = 1;

  // Only treble and bass staves keep a pairing; a line leaving its group
  // loses it, and so does its partner.
  constexpr DWORD kPairBits = kFlagPairedStaff | kFlagPairUpper | kFlagShownPair;
  if (TestFlags(kFlagPairedStaff) && m_type != 0 && m_type != kKindBassStaff) ModifyFlags(kPairBits, 0);
  if (groupId == kNoGroup && TestFlags(kFlagPairedStaff)) {
    ModifyFlags(kPairBits | kFlagPairLong, 0);
    // The partner is cleared only when UnhookPartner returns one.
    if (KListLine* partner = UnhookPartner()) partner->ModifyFlags(kPairBits | kFlagPairLong, 0);
  }
}

// A nonzero `scaled` means the pixels are given at the large size: 66 stores 50, 10 stores 7 (the
// division truncates). The linked line gets the stored value with scaled 0, so it is not scaled
// twice.
void KListLine::SetSpaceAbove(int pixels, int scaled) {
  m_spaceAbove = scaled != 0 ? pixels * kNormalScale / kLargeScale : pixels;
  if (m_linked != nullptr) m_linked->SetSpaceAbove(m_spaceAbove, 0);
  m_changed = 1;
}

void KListLine::SetSpaceBelow(int pixels, int scaled) {
  m_spaceBelow = scaled != 0 ? pixels * kNormalScale / kLargeScale : pixels;
  if (m_linked != nullptr) m_linked->SetSpaceBelow(m_spaceBelow, 0);
  m_changed = 1;
}

// With keep nonzero m_key stays. In a group the layout key is the larger of m_key and the group's
// key (m_key 3, group 5 gives 5); outside one it is the key argument. Out of range it becomes 0.
void KListLine::SetKeySignature(int key, int groupKey, int keep) {
  if (keep == 0) m_key = key;
  m_layoutKey = m_groupId != kNoGroup ? std::max(m_key, groupKey) : key;
  if (m_layoutKey > kMaxKey || m_layoutKey < 0) m_layoutKey = 0;
  // The cache takes the result rather than the arguments: with the key kept,
  // a line outside a group lays out with the key given, which the cache's own
  // rule would not reach from the kept key.
  MirrorKeyOnLinked();
  m_changed = 1;
}

void KListLine::MirrorKeyOnLinked() {
  if (m_linked == nullptr) return;
  m_linked->m_key = m_key;
  m_linked->m_layoutKey = m_layoutKey;
  m_linked->m_changed = 1;
}

// Scales the stored normal size up for the large size: 50 gives 66, while 7 gives 9, so a round
// trip through the setters can lose a pixel.
int KListLine::GetSpaceAbove(int sizeIndex) const {
  return sizeIndex != 0 ? m_spaceAbove * kLargeScale / kNormalScale : m_spaceAbove;
}

int KListLine::GetSpaceBelow(int sizeIndex) const {
  return sizeIndex != 0 ? m_spaceBelow * kLargeScale / kNormalScale : m_spaceBelow;
}

// Room added below a tablature line so that stems, beams and a hairpin fit under the strings;
// other families get 0. Strings are held to 1..8 and a negative step counts as 0. Step 6, six
// strings, space below 10, normal size: below = 30 + 1 + 10 - 35 = 6, wanted = 14 + 7 + 2 = 23,
// room 17.
int KListLine::GetMarksRoom(int sizeIndex, int stringStep) const {
  if (GetFamily() != kFamilyTab) return 0;
  const int size = sizeIndex != 0 ? 1 : 0;
  const int strings = std::clamp(GetStringCount(), 1, kMaxStrings);
  const int step = std::max(stringStep, 0);
  const int below = 5 * step + 1 + GetSpaceBelow(size) - (strings - 1) * (step + 1);
  // Two string distances (stems and beams, then a hairpin two strings below
  // the bottom string), the hairpin's opening and a margin.
  const int wanted = 2 * (step + 1) + kHairpinOpening[size] + kMarksMargin;
  return std::max(wanted - below, 0);
}

// ---- Length and layout -----------------------------------------------------------

int KListLine::RhythmColumnUnit() const {
  const int width = GetColumnWidth();
  return width > 0 ? width : kUnmeasuredRhythmUnit;
}

int KListLine::ColumnWidth(int sizeIndex) const {
  const int size = SizeIndexOf(sizeIndex);
  const int family = GetFamily();
  if (IsNoteFamily(family)) return g_NoteColumnWidth[size];
  if (family == kFamilyChord) return kChordColumnWidth[size];
  return 0;
}

// A rhythm symbol with a code of 222 or more spans two columns; a chord diagram spans its width
// plus 7 divided by the normal chord column width; every other object spans one.
int KListLine::ObjectSpan(const KPosObj& object) const {
  const int family = GetFamily();
  if (family == kFamilyRhythm) {
    const KRhythmObj* item = AsRhythmObj(&object);
    return item != nullptr && item->GetCode() >= kFirstWideRhythmCode ? 2 : 1;
  }
  if (family == kFamilyChord) return (GetDiagramWidth(object) + 7) / kChordColumnWidth[0];
  return 1;
}

// Rhythm lines add, for each symbol, the gap from the previous symbol's right end in whole units
// plus its text length (at least 1): unit 4, "ab" at 0 width 8, then a symbol at 20 gives 2 + 12/4
// = 5 before its own text. Other families take the tail object as the furthest and add its span.
// Sums run in 64 bits and are capped at INT32_MAX.
int KListLine::GetLength() {
  if (m_objects.IsEmpty()) return 0;
  const int family = GetFamily();
  if (family == kFamilyRhythm) {
    const int unit = RhythmColumnUnit();
    long long length = 0;
    long long end = 0;
    for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
      const auto* object = static_cast<const KPosObj*>(m_objects.GetNext(node));
      if (object->GetPos() > end) length += (object->GetPos() - end) / unit;
      const KRhythmObj* item = AsRhythmObj(object);
      length += std::max(1, item != nullptr ? item->GetText().GetLength() : 0);
      end = static_cast<long long>(object->GetPos()) + (item != nullptr ? item->GetWidth() : 0);
    }
    return static_cast<int>(std::min<long long>(length, INT32_MAX));
  }
  const auto* last = static_cast<const KPosObj*>(m_objects.GetTail());
  const long long span = family == kFamilyChord ? ObjectSpan(*last) : 1;
  return static_cast<int>(std::min<long long>(last->GetPos() + span, INT32_MAX));
}

// With a fixed staff length the run is the larger of columnWidth * staffLength / 18 and the
// content (width 20, length 36: 40 against the content); otherwise the content plus `spare`. The
// result is held to 0..kMaxWidth.
int KListLine::RunWidth(int columnWidth, int spare) {
  const long long content = static_cast<long long>(GetLength()) * columnWidth;
  const long long run = m_staffLength > 0
                            ? std::max(static_cast<long long>(columnWidth) * m_staffLength / 18, content)
                            : content + spare;
  return static_cast<int>(std::clamp<long long>(run, 0, kMaxWidth));
}

// Clef plus accidentals for the layout key: key 4 adds 4/2 + 1 = 3 accidental widths.
int KListLine::GetLeadInWidth(int sizeIndex) const {
  if (!IsNoteFamily(GetFamily())) return 0;
  const int key = m_layoutKey > kMaxKey || m_layoutKey < 0 ? 0 : m_layoutKey;
  return kClefWidth + (key != 0 ? kAccidentalWidth[SizeIndexOf(sizeIndex)] * (key / 2 + 1) : 0);
}

// Staff and tablature: mode 1 with a fixed length returns the fixed width alone; otherwise the
// larger of the fixed width and columns plus lead-in (plus the end margin when not fixed), capped,
// with the lead-in from m_key rather than the layout key. Rhythm lines measure their symbols first
// while the column width is negative, then end at the last symbol's right edge.
int KListLine::GetWidth(int sizeIndex, int mode, CDC* dc, int) {
  const int size = SizeIndexOf(sizeIndex);
  const int family = GetFamily();
  if (family == kFamilyStaff || family == kFamilyTab) {
    // A stored line can hold a column at any position: the width is worked
    // out in 64 bits and held to the widest a line is measured.
    const int key = m_key >= 0 && m_key <= kMaxKey ? m_key : 0;
    const long long lead = kClefWidth + static_cast<long long>(m_indent) +
                           (key != 0 ? kAccidentalWidth[size] * (key / 2 + 1) : 0);
    const long long columns = static_cast<long long>(GetLength()) * g_NoteColumnWidth[size];
    const int fixed =
        m_staffLength > 0
            ? static_cast<int>(std::min<double>(
                  g_NoteColumnWidth[size] * static_cast<double>(m_staffLength) / 18.0, kMaxWidth))
            : 0;
    if (mode == 1 && m_staffLength > 0) return fixed;
    return static_cast<int>(std::min<long long>(
        std::max<long long>(fixed, columns + lead + (m_staffLength > 0 ? 0 : kEndMargin)), kMaxWidth));
  }
  if (family == kFamilyRhythm) {
    if (GetColumnWidth() < 0) MeasureSymbols(dc, size);
    if (m_objects.IsEmpty()) return 0;
    const auto* last = static_cast<const KPosObj*>(m_objects.GetTail());
    const KRhythmObj* item = AsRhythmObj(last);
    return last->GetPos() + (item != nullptr ? item->GetWidth() : 0);
  }
  if (family == kFamilyChord) return GetLength() * kChordColumnWidth[size];
  return 0;
}

// Takes the other line's normal-size settings and its key at column 0, resets both beat counts and
// refreshes the time signature cache before passing the layout on to the linked line; group and
// flags are not copied.
void KListLine::CopyLayoutFrom(KListLine& other) {
  m_staffLength = other.m_staffLength;
  m_indent = other.GetIndent();
  m_spaceAbove = other.GetSpaceAbove(0);
  m_spaceBelow = other.GetSpaceBelow(0);
  m_key = m_layoutKey = other.GetKeySignatureAt(0);
  if (m_layoutKey > kMaxKey || m_layoutKey < 0) m_layoutKey = 0;
  m_startBeats = 0;
  m_overrideBeats = 0;
  UpdateTimeSigCache();
  if (m_linked != nullptr) {
    m_linked->SetStaffLength(m_staffLength);
    m_linked->SetIndent(m_indent);
    m_linked->SetSpaceAbove(m_spaceAbove, 0);
    m_linked->SetSpaceBelow(m_spaceBelow, 0);
    MirrorKeyOnLinked();
  }
  m_changed = 1;
}

std::unique_ptr<KLineObj> KListLine::Transpose(int, int, int, int, int, int, int, int, int) {
  return nullptr;
}

// The device context is not used; XToColumn does the work.
int KListLine::GetColumnAtX(CDC*, int mode, int x, int fontIndex, int extra, int rounding) {
  return XToColumn(mode, x, fontIndex, extra, rounding);
}

// The class of object each family holds: chords on staff and tablature lines, rhythm symbols on
// rhythm lines, plain positioned objects elsewhere.
const CRuntimeClass* KListLine::GetObjClass() const {
  switch (GetFamily()) {
    case kFamilyStaff:
    case kFamilyTab:
      return RUNTIME_CLASS(KChord);
    case kFamilyRhythm:
      return RUNTIME_CLASS(KRhythmObj);
    default:
      return RUNTIME_CLASS(KPosObj);
  }
}
