// Undo and Redo of an edit that kept the score's lines and groups as they
// were (typing, most commands on the notes of a line): the saved lines are
// built again and each takes the place of its present line at the same
// position of the line list, in the same group slot, instead of the range
// being deleted and pasted back. The display table keeps its entries, so
// the views lay out the restored lines alone, and each line is repainted
// from its first column that differs.

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "model/KLineGroup.h"
#include "model/KListLine.h"
#include "model/NoteValues.h"
#include "view/CStavlinView.h"
#include "view/edit/ViewPasteBuild.h"
#include "view/edit/ViewUndoInternal.h"

namespace {

// The most lines an in-place restore takes on; a larger range goes the
// general way.
constexpr size_t kMostLines = viewundo::kMostInPlaceLines;

// Attachment offsets count in columns of this many pixels.
constexpr int kAttachmentColumn = 18;

// The first column at which an attachment of a record may be drawn: its
// own, or as far back as its offset reaches, with a column to spare for the
// ends of curves.
int AttachmentStart(const ClipAttachment& a, int base) {
  const int back = a.offsetX < 0 ? -((-a.offsetX + kAttachmentColumn - 1) / kAttachmentColumn) : 0;
  return a.column - base + back - 1;
}

// The first column from which the attachments of the two records of one
// line may be drawn differently: where the first attachment that differs
// (or moved to another column) and those after it start; INT_MAX when they
// are the same.
int FirstDifferentAttachment(const ClipLine& was, const ClipLine& now) {
  const auto same = [&](const ClipAttachment& a, const ClipAttachment& b) {
    ClipAttachment moved = b;
    moved.column = b.column - now.base + was.base;
    return a == moved;
  };
  const size_t common = std::min(was.attachments.size(), now.attachments.size());
  size_t i = 0;
  while (i < common && same(was.attachments[i], now.attachments[i])) ++i;
  int column = INT_MAX;
  for (size_t k = i; k < was.attachments.size(); ++k)
    column = std::min(column, AttachmentStart(was.attachments[k], was.base));
  for (size_t k = i; k < now.attachments.size(); ++k)
    column = std::min(column, AttachmentStart(now.attachments[k], now.base));
  return column;
}

// Whether two records of one line agree on everything but their columns,
// attachments, text and first column. Those are set aside while the records
// compare (and put back), so the comparison stays the records' own without
// a copy of every column.
bool SameHeader(ClipLine& was, ClipLine& now) {
  struct Aside {
    std::vector<ClipColumn> columns;
    std::vector<ClipAttachment> attachments;
    CString text;
    int base = 0;
  };
  const auto setAside = [](ClipLine& line) {
    Aside aside{std::move(line.columns), std::move(line.attachments), line.text, line.base};
    line.columns.clear();
    line.attachments.clear();
    line.text = CString();
    line.base = 0;
    return aside;
  };
  const auto putBack = [](ClipLine& line, Aside& aside) {
    line.columns = std::move(aside.columns);
    line.attachments = std::move(aside.attachments);
    line.text = aside.text;
    line.base = aside.base;
  };
  Aside wasAside = setAside(was);
  Aside nowAside = setAside(now);
  const bool same = was == now;
  putBack(was, wasAside);
  putBack(now, nowAside);
  return same;
}

// The first column of the line whose drawing differs between the two
// records of one line: 0 when anything but its columns, attachments or text
// differs.
int FirstDifferentColumn(ClipLine& was, ClipLine& now) {
  if (!SameHeader(was, now)) return 0;
  if (was.family == ClipFamily::kText) {
    const std::string& a = was.text.Str();
    const std::string& b = now.text.Str();
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<int>(differ.first - a.begin());
  }
  const size_t common = std::min(was.columns.size(), now.columns.size());
  size_t i = 0;
  while (i < common && was.columns[i].column - was.base == now.columns[i].column - now.base &&
         was.columns[i] == now.columns[i])
    ++i;
  int column = FirstDifferentAttachment(was, now);
  if (i < was.columns.size()) column = std::min(column, was.columns[i].column - was.base);
  if (i < now.columns.size()) column = std::min(column, now.columns[i].column - now.base);
  return column == INT_MAX ? INT_MAX : std::max(column, 0);
}

// Whether the record can take the place of the line: the same kind, in the
// same group slot with the same bracket.
bool Fits(const CStavlinDoc& doc, const KLineObj& line, POSITION position, const ClipLine& record) {
  if (line.GetType() != record.type) return false;
  const int group = line.GetGroupId();
  if (group == KLineObj::kNoGroup) return record.groupId < 0;
  if (record.groupId != group) return false;
  const KLineGroup* owner = doc.FindLineGroup(group);
  const int slot = owner != nullptr ? owner->FindSlot(position) : -1;
  return slot >= 0 && owner->GetSlotBracket(slot, 1) == record.bracket;
}

bool IsNoteLine(const KLineObj& line) { return KLineObj::IsNoteFamily(line.GetFamily()); }

// The time signature in force at the end of the last note line above the
// line at `position`: the score's first time when there is none.
std::pair<int, int> CarriedInto(CStavlinDoc& doc, POSITION position) {
  int beats = kDefaultBeats;
  int beatTicks = kDefaultBeatTicks;
  POSITION before = position;
  doc.GetPrevLine(before);
  while (before != nullptr) {
    KLineObj* line = doc.GetPrevLine(before);
    KListLine* list = line != nullptr && IsNoteLine(*line) ? line->AsListLine() : nullptr;
    if (list == nullptr) continue;
    list->GetTimeSignatureAt(KListLine::kDeriveColumn, beats, beatTicks, 0);
    break;
  }
  return {beats, beatTicks};
}

// Carries the time signature from note line to note line as the document
// does for the whole score, from the line at `from` (which the signature
// `carried` reaches) down, and no further past `through` than the first note
// line that already starts with the one carried to it: the lines below it
// stay as they are.
void CarryTimeSignatures(CStavlinDoc& doc, POSITION from, POSITION through,
                         std::optional<std::pair<int, int>> carried) {
  if (!carried) return;  // no note line among the restored ones
  auto [beats, beatTicks] = *carried;
  bool past = false;
  for (POSITION pos = from; pos != nullptr;) {
    const POSITION here = pos;
    KLineObj* line = doc.GetNextLine(pos);
    KListLine* list = line != nullptr && IsNoteLine(*line) ? line->AsListLine() : nullptr;
    if (list != nullptr) {
      if (past && list->GetStartBeats() == beats && list->GetStartBeatTicks() == beatTicks) return;
      list->SetTimeSignature(beats, beatTicks, 1);
      list->GetTimeSignatureAt(KListLine::kDeriveColumn, beats, beatTicks, 0);
    }
    if (here == through) past = true;
  }
}

}  // namespace

namespace viewundo {

bool SameLayoutBasis(const CStavlinView& view, const KUndoViewState& state) {
  KUndoViewState now;
  CaptureViewState(view, now);
  return SameLayoutBasis(now, state);
}

bool SameLayoutBasis(KUndoViewState& now, const KUndoViewState& state) {
  // What only places the caret and the scroll, and the widest width (the
  // layout works it out again), may differ: those of `now` are set aside
  // while the two compare, and put back.
  const auto placing = [](auto& s) {
    return std::tie(s.widest, s.currentTextFont, s.caretRow, s.currentType, s.currentFamily, s.currentLine,
                    s.caretColumn, s.firstVisible, s.keyAtCaret);
  };
  const auto aside = std::tuple(now.widest, now.currentTextFont, now.caretRow, now.currentType, now.currentFamily,
                                now.currentLine, now.caretColumn, now.firstVisible, now.keyAtCaret);
  placing(now) = placing(state);
  const bool same = now == state;
  placing(now) = aside;
  return same;
}

void RestoreCaretState(CStavlinView& view, const KUndoViewState& state) {
  view.m_widest = state.widest;
  view.m_currentTextFont = state.currentTextFont;
  view.m_caretRow = state.caretRow;
  const int last = std::max(view.GetDisplayLineCount() - 1, 0);
  view.m_currentLine = std::clamp(state.currentLine, 0, last);
  view.m_caretColumn = state.caretColumn;
  view.m_firstVisible = std::clamp(state.firstVisible, 0, last);
  view.m_keyAtCaret = state.keyAtCaret;
  if (view.GetDisplayLineCount() > 0) {
    view.m_currentType = view.GetDisplayEntry(view.m_currentLine).type;
    view.m_currentFamily = KLineObj::FamilyOf(view.m_currentType);
  }
}

std::optional<std::vector<KLineDamage>> SwapLinesInPlace(CStavlinView& view, int first, int last,
                                                         KClipData& savedData, KClipData& presentData) {
  CStavlinDoc* doc = view.m_document;
  if (doc == nullptr || first < 0 || last < first || last >= view.GetDisplayLineCount()) return std::nullopt;
  KClipData* saved = &savedData;
  KClipData* present = &presentData;
  const size_t count = static_cast<size_t>(last - first + 1);
  if (saved->isAttachment || present->isAttachment || count > kMostLines || saved->lines.size() != count ||
      present->lines.size() != count)
    return std::nullopt;

  // Every line fits its record, and every group met has all its lines here.
  std::vector<POSITION> positions;
  std::map<int, int> linesOfGroup;
  for (size_t i = 0; i < count; ++i) {
    const POSITION position = view.GetDisplayEntry(first + static_cast<int>(i)).line;
    const KLineObj* line = doc->GetLineAt(position);
    if (line == nullptr || !Fits(*doc, *line, position, saved->lines[i])) return std::nullopt;
    if (line->GetGroupId() != KLineObj::kNoGroup) ++linesOfGroup[line->GetGroupId()];
    positions.push_back(position);
  }
  for (const auto& [id, lines] : linesOfGroup) {
    const KLineGroup* group = doc->FindLineGroup(id);
    if (group == nullptr || group->GetSlotCount() != lines) return std::nullopt;
  }

  // A line that is what its record says stays as it is (with what it keeps
  // for drawing), unless it is a staff: a staff is rebuilt with the others,
  // so that its pairing with a partner staff is made afresh with them.
  std::vector<bool> kept(count);
  for (size_t i = 0; i < count; ++i) {
    const KLineObj* line = doc->GetLineAt(positions[i]);
    kept[i] = present->lines[i] == saved->lines[i] && line->GetFamily() != KLineObj::kFamilyStaff;
  }

  // The saved lines, built as a paste builds them; a text line must find its
  // font in the view's table as it is.
  const std::array<LOGFONT, 41> fonts = view.m_textFonts;
  const std::array<int, 41> uses = view.m_fontUseCounts;
  std::vector<std::unique_ptr<KLineObj>> built(count);
  bool builtAll = true;
  for (size_t i = 0; i < count && builtAll; ++i) {
    if (kept[i]) continue;
    built[i] = viewclip::BuildLine(view, saved->lines[i]);
    builtAll = built[i] != nullptr;
  }
  view.m_fontUseCounts = uses;
  doc->SetFontUseCounts(std::span<const int, CStavlinDoc::kFontArraySize>(view.m_fontUseCounts));
  if (view.m_textFonts != fonts || !builtAll) {
    view.m_textFonts = fonts;
    return std::nullopt;
  }

  // The time signature carried into the first restored note line: the one
  // in force at the end of the note line above the restored ones (which the
  // restore leaves alone), the score's first time when there is none. Not
  // the present start of that line: a signature the edit put at its head
  // set that start, and the restored line would keep it.
  std::optional<std::pair<int, int>> carried;
  if (std::any_of(positions.begin(), positions.end(), [&](POSITION position) {
        const KLineObj* line = doc->GetLineAt(position);
        return line->AsListLine() != nullptr && IsNoteLine(*line);
      }))
    carried = CarriedInto(*doc, positions.front());

  std::vector<KLineDamage> damage;
  std::vector<std::unique_ptr<KLineObj>> replaced;
  std::set<KLineGroup*> groups;
  for (size_t i = 0; i < count; ++i) {
    if (kept[i]) continue;
    KLineObj* fresh = built[i].release();
    KLineObj* old = doc->GetLineAt(positions[i]);
    int column = FirstDifferentColumn(present->lines[i], saved->lines[i]);
    if (column == INT_MAX) {
      column = 0;  // the same line: nothing of it is repainted
    } else if (const KListLine* list = old->AsListLine(); list != nullptr && column > 0) {
      // On a note line the column before it too (an accidental stands left
      // of its note, in that column), and a beam or tie that began before
      // that on the line that goes.
      if (IsNoteLine(*old)) --column;
      column = std::min(column, list->FindRedrawStart(column));
    }
    if (!(present->lines[i] == saved->lines[i])) {
      // The rows the line that goes was drawn in.
      const auto [top, bottom] = view.DrawnRows(first + static_cast<int>(i), column, false);
      damage.push_back({positions[i], column, top, bottom});
    }
    fresh->SetGroup(old->GetGroupId(), old->GetGroup());
    if (old->GetGroup() != nullptr) groups.insert(old->GetGroup());
    // The line that goes hands its drawing cache on: the restored line's
    // first repaint builds again only the entries of the columns that differ.
    if (KListLine* list = fresh->AsListLine();
        list != nullptr && old->AsListLine() != nullptr && IsNoteLine(*fresh))
      list->TakeLinkedLineOf(*old->AsListLine());
    replaced.emplace_back(doc->SwapLineAt(positions[i], fresh));
  }
  // The group slots and grand-staff partners point at the new lines; the old
  // ones let go of their partners as they go.
  for (KLineGroup* group : groups) group->BindLines(*doc);
  replaced.clear();
  // A restored line may hold a time signature another had not: each note
  // line from the first restored one on starts again with the one in force
  // at the end of the one before, as far down as that changes anything.
  CarryTimeSignatures(*doc, positions.front(), positions.back(), carried);
  return damage;
}

}  // namespace viewundo
