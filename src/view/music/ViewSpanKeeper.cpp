/*
 * Keeps ties, slurs, brackets and other attachments that span note columns fitted to their notes
 * while columns are opened or cut. The constructor records each attachment of a notation line that
 * reaches past its own column, together with the first object at or after the column where it
 * ends. Restore, called after the columns move and on the same objects, resizes each recorded
 * attachment by how far its end object moved relative to its start. A tie or slur that ran past
 * the line's last object is instead stretched to the line's closing bar.
 */
#include "view/music/ViewSpanKeeper.h"

#include <algorithm>
#include <cstdint>

#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KListLine.h"
#include "model/KPosObj.h"

namespace {

// Attachments measure in pixels of the normal size; a note column is 18 of them.
constexpr int kColumnPixels = 18;

// The line's last object when it is a bar column: the bar that closes it.
const KChord* ClosingBar(const KListLine& line) {
  const CObList* objects = line.GetObjList();
  const KPosObj* last = nullptr;
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const auto* object = static_cast<const KPosObj*>(objects->GetNext(node));
    // The `>=` makes the object with the greatest position win, and among equal positions the one
    // later in the list. This need not be the list's tail.
    if (last == nullptr || object->GetPos() >= last->GetPos()) last = object;
  }
  const KChord* chord = last != nullptr ? AsChord(last) : nullptr;
  return chord != nullptr && chord->IsBarColumn() ? chord : nullptr;
}

}  // namespace

SpanKeeper::SpanKeeper(const std::vector<KListLine*>& lines) {
  for (KListLine* line : lines) Hold(*line);
}

void SpanKeeper::Hold(KListLine& line) {
  CObList* attachments = line.GetAttachments();
  const CObList* objects = line.GetObjList();
  // Lines without attachments, lines outside the note family and empty lines hold nothing.
  if (attachments == nullptr || !KLineObj::IsNoteFamily(line.GetFamily()) || objects->IsEmpty()) return;
  std::vector<const KPosObj*> columns;
  columns.reserve(static_cast<size_t>(objects->GetCount()));
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;)
    columns.push_back(static_cast<const KPosObj*>(objects->GetNext(node)));
  // The columns are sorted so that lower_bound can find the end column. The stable sort keeps list
  // order among objects at the same position.
  std::stable_sort(columns.begin(), columns.end(),
                   [](const KPosObj* a, const KPosObj* b) { return a->GetPos() < b->GetPos(); });
  for (POSITION node = attachments->GetHeadPosition(); node != nullptr;) {
    auto* attachment = static_cast<KExtendedObj*>(attachments->GetNext(node));
    const int kind = attachment->GetKind();
    if (kind == KExtendedObj::kTextBox || kind == KExtendedObj::kDoubleBar || attachment->GetSize().cx <= 0)
      continue;
    // For example, an attachment at column 3 with offset 4 and width 40 gives right = 54 + 4 + 40
    // = 98. That is end column 5, so it is held.
    const long long right =
        1LL * attachment->GetPos() * kColumnPixels + attachment->GetOffset().x + attachment->GetSize().cx;
    const long long endColumn = right / kColumnPixels;
    if (endColumn <= attachment->GetPos()) continue;  // within its own column
    const auto stop = std::lower_bound(columns.begin(), columns.end(), endColumn,
                                       [](const KPosObj* c, long long column) { return c->GetPos() < column; });
    // If no object stands at or after the end column, the last object serves as the end and the
    // entry is flagged as running past the end.
    const KPosObj* end = stop != columns.end() ? *stop : columns.back();
    m_held.push_back({&line, attachment, end, attachment->GetPos(), end->GetPos(), stop == columns.end()});
  }
}

void SpanKeeper::Restore() const {
  for (const Held& held : m_held) {
    KExtendedObj& attachment = *held.attachment;
    const int cx = attachment.GetSize().cx;
    const long long left = 1LL * attachment.GetPos() * kColumnPixels + attachment.GetOffset().x;
    // Arcs of both kinds (above and below the notes) that run on into the
    // next system.
    const int kind = attachment.GetKind();
    const bool arc = kind == KExtendedObj::kTie || kind == KExtendedObj::kSlur;
    const KChord* closing = held.pastEnd && arc ? ClosingBar(*held.line) : nullptr;
    long long wanted = 0;
    // For example, with a closing bar at column 10 and a slur at column 4 with offset 4, left is
    // 76, so the slur becomes 180 - 76 = 104 pixels wide.
    if (closing != nullptr && closing->GetPos() > attachment.GetPos()) {
      wanted = 1LL * closing->GetPos() * kColumnPixels - left;
    } else {
      // Suppose the start moved 3→4 and the end 5→8. Then moved = 3 - 1 = 2, and a 40-pixel
      // attachment becomes 40 + 36 = 76.
      const long long moved =
          (1LL * held.end->GetPos() - held.endFrom) - (1LL * attachment.GetPos() - held.startFrom);
      wanted = 1LL * cx + moved * kColumnPixels;
    }
    // The width is kept at least 1 pixel and within int range.
    wanted = std::clamp(wanted, 1LL, 1LL * INT32_MAX);
    if (wanted == cx) continue;
    attachment.DragTo(RECT{0, 0, cx, 0}, RECT{0, 0, static_cast<int>(wanted), 0});
  }
}
