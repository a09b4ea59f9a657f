#include "view/music/ViewWrapColumns.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KListLine.h"
#include "model/KPosObj.h"

namespace {

constexpr int kNoteColumn = 18;
constexpr int kChordColumn = 8;
// A chord line in a group starts 5 pixels left of the note lines' column 0.
constexpr int kChordOffset = 5;

bool IsChordLine(const KListLine& line) { return line.GetFamily() == KLineObj::kFamilyChord; }
// A rhythm line places its items in pixels of the normal size; a note column
// is 18 of them, and an item keeps its place inside its column as it moves.
bool IsPixelLine(const KListLine& line) { return line.GetFamily() == KLineObj::kFamilyRhythm; }

// Note column of a position of the line, and back.
int ToNote(const KListLine& line, int pos) {
  if (IsPixelLine(line)) return std::max(pos, 0) / kNoteColumn;
  if (!IsChordLine(line)) return pos;
  return std::max((kChordColumn * pos + kNoteColumn / 2 - 1) / kNoteColumn, 0);
}

int FromNote(const KListLine& line, int column) {
  if (!IsChordLine(line)) return column;
  return (kNoteColumn * column + kChordOffset) / kChordColumn;
}

// The position of an object of note column `column` when its column moves by
// `delta` note columns.
int Shifted(const KListLine& line, int pos, int column, int delta) {
  if (IsPixelLine(line)) return std::max(pos + delta * kNoteColumn, 0);
  return FromNote(line, column + delta);
}

// An object's place in a cut block: its note column from the block's first
// column (in pixels from the block's start on a rhythm line).
int InBlock(const KListLine& line, int pos, int column, int from) {
  if (IsPixelLine(line)) return std::max(pos - from * kNoteColumn, 0);
  return column - from;
}

// The position of a block's object put in at note column `at`.
int FromBlock(const KListLine& line, int inBlock, int at) {
  if (IsPixelLine(line)) return inBlock + at * kNoteColumn;
  return FromNote(line, inBlock + at);
}

// The line's objects and then `more`, all put in the line in order of
// position (those at one position in the order they came).
void SortObjects(CObList& objects, const std::vector<KPosObj*>& more) {
  std::vector<KPosObj*> all;
  all.reserve(static_cast<size_t>(objects.GetCount()) + more.size());
  while (!objects.IsEmpty()) all.push_back(static_cast<KPosObj*>(objects.RemoveHead()));
  all.insert(all.end(), more.begin(), more.end());
  std::stable_sort(all.begin(), all.end(),
                   [](const KPosObj* a, const KPosObj* b) { return a->GetPos() < b->GetPos(); });
  for (KPosObj* object : all) objects.AddTail(object);
}

void Finish(KListLine& line) {
  line.UpdateTimeSigCache();
  line.MarkChanged();
  if (KListLine* cache = line.GetLinkedLine()) cache->MarkChanged();
}

// Takes the line's attachments of note columns [from, to) out of it, each
// placed in the cut's own columns plus `offset` and handed to `take`; those
// after the cut move left by its width.
template <typename Take>
void CutAttachments(KListLine& line, int from, int to, int offset, Take take) {
  CObList* attachments = line.GetAttachments();
  if (attachments == nullptr) return;
  for (POSITION node = attachments->GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    auto* attachment = static_cast<KExtendedObj*>(attachments->GetNext(node));
    const int column = ToNote(line, attachment->GetPos());
    if (column < from) continue;
    if (column < to) {
      attachments->RemoveAt(here);
      attachment->SetPos(InBlock(line, attachment->GetPos(), column, from) + offset);
      take(attachment);
    } else {
      attachment->SetPos(Shifted(line, attachment->GetPos(), column, from - to));
    }
  }
}

}  // namespace

KColumnBlock::~KColumnBlock() {
  for (KPosObj* object : m_objects) delete object;
  for (KExtendedObj* attachment : m_attachments) delete attachment;
}

KColumnBlock::KColumnBlock(KColumnBlock&& other) noexcept
    : m_objects(std::exchange(other.m_objects, {})), m_attachments(std::exchange(other.m_attachments, {})) {}

KColumnBlock& KColumnBlock::operator=(KColumnBlock&& other) noexcept {
  if (this != &other) {
    KColumnBlock dropped(std::move(*this));
    m_objects = std::exchange(other.m_objects, {});
    m_attachments = std::exchange(other.m_attachments, {});
  }
  return *this;
}

bool WrapMovesLine(const KListLine& line) {
  const int family = line.GetFamily();
  return KLineObj::IsNoteFamily(family) || family == KLineObj::kFamilyChord ||
         family == KLineObj::kFamilyRhythm;
}

int NoteColumnLength(KListLine& line) {
  const CObList* objects = line.GetObjList();
  if (objects->IsEmpty()) return 0;
  const auto* last = static_cast<const KPosObj*>(objects->GetTail());
  return ToNote(line, last->GetPos()) + 1;
}

int WrapUsedWidth(KListLine& line, int columns) {
  constexpr int kColumn = 18;
  return columns * kColumn + line.GetLeadInWidth(0) + line.GetIndent();
}

int WrapUsedWidth(KListLine& line) { return WrapUsedWidth(line, line.GetLength()); }

int FirstUsedColumn(KListLine& line) {
  int first = INT32_MAX;
  const CObList* objects = line.GetObjList();
  if (!objects->IsEmpty()) first = ToNote(line, static_cast<const KPosObj*>(objects->GetHead())->GetPos());
  if (const CObList* attachments = line.GetAttachments()) {
    for (POSITION node = attachments->GetHeadPosition(); node != nullptr;) {
      const auto* attachment = static_cast<const KExtendedObj*>(attachments->GetNext(node));
      first = std::min(first, ToNote(line, attachment->GetPos()));
    }
  }
  return first;
}

KColumnBlock CutColumns(KListLine& line, int from, int to) {
  KColumnBlock block;
  const int width = to - from;
  if (width <= 0) return block;
  CObList* objects = line.GetObjList();
  // A column holds one object as a rule: the block takes at most as many as
  // the line holds (a cut of a long line's rest moves hundreds of thousands).
  block.m_objects.reserve(static_cast<size_t>(std::min(objects->GetCount(), width)));
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    auto* object = static_cast<KPosObj*>(objects->GetNext(node));
    const int column = ToNote(line, object->GetPos());
    if (column < from) continue;
    if (column < to) {
      objects->RemoveAt(here);
      object->SetPos(InBlock(line, object->GetPos(), column, from));
      block.m_objects.push_back(object);
    } else {
      object->SetPos(Shifted(line, object->GetPos(), column, -width));
    }
  }
  CutAttachments(line, from, to, 0, [&block](KExtendedObj* a) { block.m_attachments.push_back(a); });
  Finish(line);
  return block;
}

void InsertColumns(KListLine& line, int at, int width, KColumnBlock&& block) {
  CObList* objects = line.GetObjList();
  // Everything from the column on moves right, then the block goes in front
  // of the first object that stands after it; the list stays in order. The
  // line's objects move where they stand and the block's are linked in among
  // them, so that a line and a block in order need no sort and no new node
  // for the line's own objects.
  const auto before = [](const KPosObj* a, const KPosObj* b) { return a->GetPos() < b->GetPos(); };
  bool inOrder = true;
  int previous = INT32_MIN;
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    auto* object = static_cast<KPosObj*>(objects->GetNext(node));
    const int column = ToNote(line, object->GetPos());
    if (column >= at) object->SetPos(Shifted(line, object->GetPos(), column, width));
    inOrder = inOrder && object->GetPos() >= previous;
    previous = object->GetPos();
  }
  for (KPosObj* object : block.m_objects) object->SetPos(FromBlock(line, object->GetPos(), at));
  if (inOrder && std::is_sorted(block.m_objects.begin(), block.m_objects.end(), before)) {
    POSITION node = objects->GetHeadPosition();
    for (KPosObj* object : block.m_objects) {
      while (node != nullptr &&
             static_cast<const KPosObj*>(objects->GetAt(node))->GetPos() <= object->GetPos())
        objects->GetNext(node);
      if (node == nullptr) {
        objects->AddTail(object);
      } else {
        objects->InsertBefore(node, object);
      }
    }
  } else {
    // A line or a block out of order (as a damaged file may hold):
    // everything sorted by position, the line's objects before the block's
    // at one position.
    SortObjects(*objects, block.m_objects);
  }
  block.m_objects.clear();

  if (CObList* attachments = line.GetAttachments()) {
    for (POSITION node = attachments->GetHeadPosition(); node != nullptr;) {
      auto* attachment = static_cast<KExtendedObj*>(attachments->GetNext(node));
      const int column = ToNote(line, attachment->GetPos());
      if (column >= at) attachment->SetPos(Shifted(line, attachment->GetPos(), column, width));
    }
    for (KExtendedObj* attachment : block.m_attachments) {
      attachment->SetPos(FromBlock(line, attachment->GetPos(), at));
      line.AppendAttachment(attachment);
    }
  } else {
    for (KExtendedObj* attachment : block.m_attachments) delete attachment;
  }
  block.m_attachments.clear();
  Finish(line);
}

void OpenColumns(KListLine& line, const std::vector<ColumnOpening>& openings) {
  const auto byColumn = [](const ColumnOpening& a, const ColumnOpening& b) { return a.at < b.at; };
  // A rhythm line's items stop at pixel 0 after each opening, so that
  // several openings do not add up as one there; and openings out of order
  // are taken as given. Both open one at a time.
  if (IsPixelLine(line) || !std::is_sorted(openings.begin(), openings.end(), byColumn)) {
    for (auto opening = openings.rbegin(); opening != openings.rend(); ++opening)
      InsertColumns(line, opening->at, opening->width, KColumnBlock());
    return;
  }
  if (openings.empty()) return;
  // widthFrom[i]: the columns opened at or before openings[i].
  std::vector<int> widthFrom;
  widthFrom.reserve(openings.size());
  int sum = 0;
  for (const ColumnOpening& opening : openings) widthFrom.push_back(sum += opening.width);
  const auto shiftOf = [&](int column) {
    const auto after = std::upper_bound(openings.begin(), openings.end(), ColumnOpening{column, 0}, byColumn);
    return after == openings.begin() ? 0 : widthFrom[static_cast<size_t>(after - openings.begin() - 1)];
  };
  CObList* objects = line.GetObjList();
  bool inOrder = true;
  int previous = INT32_MIN;
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    auto* object = static_cast<KPosObj*>(objects->GetNext(node));
    const int column = ToNote(line, object->GetPos());
    if (const int shift = shiftOf(column); shift != 0)
      object->SetPos(Shifted(line, object->GetPos(), column, shift));
    inOrder = inOrder && object->GetPos() >= previous;
    previous = object->GetPos();
  }
  if (!inOrder) SortObjects(*objects, {});
  if (CObList* attachments = line.GetAttachments()) {
    for (POSITION node = attachments->GetHeadPosition(); node != nullptr;) {
      auto* attachment = static_cast<KExtendedObj*>(attachments->GetNext(node));
      const int column = ToNote(line, attachment->GetPos());
      if (const int shift = shiftOf(column); shift != 0)
        attachment->SetPos(Shifted(line, attachment->GetPos(), column, shift));
    }
  }
  Finish(line);
}

// ---- KColumnCarry -------------------------------------------------------------------

KColumnCarry::KColumnCarry(const KListLine& line) : m_unit(IsPixelLine(line) ? kNoteColumn : 1) {}

KColumnCarry::~KColumnCarry() {
  while (!m_objects.IsEmpty()) delete static_cast<KPosObj*>(m_objects.RemoveHead());
  for (const auto& [position, attachment] : m_attachments) delete attachment;
}

KColumnCarry::KColumnCarry(KColumnCarry&& other) noexcept
    : m_unit(other.m_unit),
      m_shift(other.m_shift),
      m_objects(std::move(other.m_objects)),
      m_attachments(std::exchange(other.m_attachments, {})) {}

int KColumnCarry::Length() const {
  if (m_objects.IsEmpty()) return 0;
  return std::max(static_cast<const KPosObj*>(m_objects.GetTail())->GetPos() - m_shift, 0) / m_unit + 1;
}

void KColumnCarry::CutFront(KListLine& line, int from, int to) {
  const int width = to - from;
  m_shift -= width * m_unit;
  if (width <= 0) return;
  // From the line's end back: each object cut goes in front of those cut
  // after it, so the carry's front holds them in the line's order.
  CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetTailPosition(); node != nullptr;) {
    const POSITION here = node;
    auto* object = static_cast<KPosObj*>(objects->GetPrev(node));
    const int column = ToNote(line, object->GetPos());
    if (column < from) continue;
    if (column < to) {
      objects->RemoveAt(here);
      object->SetPos(InBlock(line, object->GetPos(), column, from) + m_shift);
      m_objects.AddHead(object);
    } else {
      object->SetPos(Shifted(line, object->GetPos(), column, -width));
    }
  }
  CutAttachments(line, from, to, m_shift, [this](KExtendedObj* a) { m_attachments.emplace(a->GetPos(), a); });
  Finish(line);
}

void KColumnCarry::PutAt(KColumnBlock&& block, int at) {
  const int offset = at * m_unit + m_shift;
  for (KPosObj* object : block.m_objects) {
    object->SetPos(object->GetPos() + offset);
    m_objects.AddTail(object);
  }
  for (KExtendedObj* attachment : block.m_attachments) {
    attachment->SetPos(attachment->GetPos() + offset);
    m_attachments.emplace(attachment->GetPos(), attachment);
  }
  block.m_objects.clear();
  block.m_attachments.clear();
}

KColumnBlock KColumnCarry::TakeFront(int columns) {
  KColumnBlock block;
  const int end = columns * m_unit + m_shift;
  block.m_objects.reserve(static_cast<size_t>(std::min(m_objects.GetCount(), std::max(columns, 0))));
  while (!m_objects.IsEmpty() && static_cast<const KPosObj*>(m_objects.GetHead())->GetPos() < end) {
    auto* object = static_cast<KPosObj*>(m_objects.RemoveHead());
    object->SetPos(object->GetPos() - m_shift);
    block.m_objects.push_back(object);
  }
  while (!m_attachments.empty() && m_attachments.begin()->first < end) {
    KExtendedObj* attachment = m_attachments.begin()->second;
    m_attachments.erase(m_attachments.begin());
    attachment->SetPos(attachment->GetPos() - m_shift);
    block.m_attachments.push_back(attachment);
  }
  m_shift = end;
  return block;
}
