// Edit/Undo, Edit/Redo and Edit/Enable-Disable Undo: restoring records of
// the undo ring, and the per-score undo switch.
//
// Undo puts back the record of the latest step: the display lines of its
// saved range are deleted and its snapshot pasted in their place, then the
// view state comes back. Before that, the state it replaces is kept in the
// record, so that Redo can put back exactly what the step made.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lines/KStrLine.h"
#include "platform/StringTable.h"
#include "platform/UiPort.h"
#include "view/CStavlinView.h"
#include "view/core/ViewLayoutCache.h"
#include "view/edit/ViewUndoInternal.h"

namespace {

constexpr UINT kUndoSwitchCommand = 41014;
constexpr UINT kUndoIsEnabledText = 8213;
constexpr UINT kUndoIsDisabledText = 8214;
constexpr BYTE kUndoOptionBit = 0x40;

// Marks Undo or Redo as restoring for its lifetime: nothing records.
class SuspendRecording {
 public:
  explicit SuspendRecording(CStavlinView& view) : m_view(view) { m_view.m_undoSuspended = 1; }
  ~SuspendRecording() { m_view.m_undoSuspended = 0; }
  SuspendRecording(const SuspendRecording&) = delete;
  SuspendRecording& operator=(const SuspendRecording&) = delete;

 private:
  CStavlinView& m_view;
};

int LastLine(const CStavlinView& view) { return std::max(view.GetDisplayLineCount() - 1, 0); }

// The refresh hint of a restored range: one line, or from its first line down.
int RangeHint(int first, int last) {
  return first == last ? CStavlinView::kHintLineFrom + first * 10000
                       : CStavlinView::kHintLineAndBelow + first * 10000;
}

// What a restore repaints when it says so itself (restored in place): the
// lines it changed, each from its first changed column.
struct KRestore {
  int hint = 0;
  std::vector<KLineDamage> damage;
  POSITION firstLine = nullptr;  // the first restored line, laid out again
  int range = 0;                 // the restored display lines as a range hint
};

// Puts a text line's text back (kind 7); the current text goes to `before`.
KRestore SwapText(CStavlinView& view, int displayLine, const CString& text, int column, CString& before,
                  int& columnBefore) {
  const int line = std::clamp(displayLine, 0, LastLine(view));
  auto* textLine = dynamic_cast<KStrLine*>(view.GetDisplayLineObj(line));
  if (textLine == nullptr) return {};
  before = textLine->GetText();
  columnBefore = view.m_caretColumn;
  // The characters from the first that differs on are repainted.
  const std::string& was = before.Str();
  const std::string& now = text.Str();
  const int differs =
      static_cast<int>(std::mismatch(was.begin(), was.end(), now.begin(), now.end()).first - was.begin());
  textLine->SetText(text);
  textLine->SetColumnXCount(-1);
  view.m_currentLine = line;
  view.m_currentType = view.GetDisplayEntry(line).type;
  view.m_currentFamily = KLineObj::FamilyOf(view.m_currentType);
  view.m_caretColumn = std::clamp(column, 0, text.GetLength());
  KRestore restore;
  restore.hint = CStavlinView::kHintLineFrom + line * 10000;
  restore.damage.push_back({view.GetDisplayEntry(line).line, differs});
  return restore;
}

// Replaces the record's range with the saved lines, `snapshot` or its
// decoded form (`decoded`: where the snapshot decoded is kept, filled here
// when empty, or null; a range Undo put back in place keeps only the decoded
// form for Redo), and brings `state` back; the range's present content and
// the view state go to the `keep` pair first. Lines restored in place keep
// their present content decoded alone: its stream is written only when Redo
// has to restore the range the general way, which needs it. With
// `releaseSaved`, the saved lines' decoded form goes once they are back in
// place (the caller can have it again when it needs it).
KRestore SwapRange(CStavlinView& view, const KUndoRecord& record, const KClipStream* snapshot,
                   std::optional<KClipData>* decoded, const KUndoViewState& state,
                   std::unique_ptr<KClipStream>* keepSnapshot, std::optional<KClipData>* keepDecoded,
                   KUndoViewState* keepState, bool releaseSaved) {
  const int first = std::clamp(record.firstLine, 0, LastLine(view));
  const int last = record.lastLine < 0 ? LastLine(view) : std::clamp(record.lastLine, first, LastLine(view));
  if (keepState != nullptr) viewundo::CaptureViewState(view, *keepState);
  const bool hasSaved = snapshot != nullptr || (decoded != nullptr && decoded->has_value());
  // Without saved lines (they could not be taken) the lines stay as they
  // are. An edit that kept the lines, their groups and the layout basis is
  // put back line for line where the lines stand.
  const bool inPlace =
      hasSaved && last - first < viewundo::kMostInPlaceLines &&
      (keepState != nullptr ? viewundo::SameLayoutBasis(*keepState, state) : viewundo::SameLayoutBasis(view, state));
  // The lines there now, taken as a snapshot takes them: compared with the
  // saved ones line by line, and kept only for Redo.
  std::optional<KClipData> presentData;
  if (hasSaved && (inPlace || keepSnapshot != nullptr))
    presentData = viewundo::SnapshotData(view, first, record.lastLine);
  if (keepDecoded != nullptr) keepDecoded->reset();
  std::optional<KClipData> readSaved;
  if (inPlace && presentData) {
    // Without its decoded form the saved range has its stream.
    if (decoded == nullptr) {
      readSaved = ReadClipStream(*snapshot);
    } else if (!*decoded) {
      *decoded = ReadClipStream(*snapshot);
    }
  }
  KClipData* saved = readSaved ? &*readSaved : decoded != nullptr && *decoded ? &**decoded : nullptr;
  if (inPlace && saved != nullptr && presentData) {
    view.DeselectExtendedObject();
    if (auto damage = viewundo::SwapLinesInPlace(view, first, last, *saved, *presentData)) {
      viewundo::RestoreCaretState(view, state);
      KRestore restore;
      // The views lay the restored lines out again (each its own way).
      restore.hint = CStavlinView::kHintAll;
      restore.damage = std::move(*damage);
      restore.firstLine = view.GetDisplayEntry(first).line;
      restore.range = CStavlinView::kHintRange + 100000 * first + 1000 * (last - first);
      if (keepDecoded != nullptr) {
        if (keepSnapshot != nullptr) keepSnapshot->reset();
        *keepDecoded = std::move(presentData);
        // The saved lines stand in the score again: the record holds one
        // decoded side at a time, and the next step's snapshot takes the
        // memory of the side that goes instead of memory never used before.
        if (releaseSaved && decoded != nullptr) decoded->reset();
      } else if (keepSnapshot != nullptr) {
        *keepSnapshot = std::make_unique<KClipStream>(WriteClipStream(*presentData));
      }
      return restore;
    }
  }
  if (keepSnapshot != nullptr)
    *keepSnapshot = presentData ? std::make_unique<KClipStream>(WriteClipStream(*presentData)) : nullptr;
  std::unique_ptr<KClipStream> written;
  if (snapshot == nullptr && hasSaved) {
    written = std::make_unique<KClipStream>(WriteClipStream(**decoded));
    snapshot = written.get();
  }
  viewundo::ReplaceLines(view, first, record.lastLine, snapshot, state);
  viewundo::RestoreViewState(view, state);
  KRestore restore;
  restore.hint = RangeHint(first, last);
  return restore;
}

// Scrolls back to the record's first visible line and refreshes.
void FinishRestore(CStavlinView& view, const KRestore& restore, bool scroll) {
  if (restore.hint == 0) return;
  if (scroll && view.GetDisplayLineCount() > 0) {
    const int first = std::clamp(view.m_firstVisible, 0, LastLine(view));
    const int top = view.FindTopLine(view.GetDisplayEntry(first).top);
    // Only the height: the caret is followed sideways by the refresh.
    const POINT now = view.GetVirtualScrollPosition();
    if (top != now.y) view.SetVirtualScrollPosition(now.x, top);
  }
  g_relayoutEditedLine = restore.firstLine;
  g_relayoutEditedRange = restore.range;
  g_refreshDamage = restore.damage;
  view.UpdateAfterEdit(restore.hint, 1);
  g_relayoutEditedLine = nullptr;
  g_relayoutEditedRange = 0;
  g_refreshDamage.clear();
  view.PublishMirrors();
}

}  // namespace

void CStavlinView::OnEditUndo() {
  KUndoRing* ring = m_undoRing.get();
  if (m_undoEnabled == 0 || ring == nullptr || ring->Current() < 0) return;
  const int index = ring->UndoTarget();
  if (index == 0) {
    MessageBeep(MB_ICONASTERISK);
    return;
  }
  // Restoring deletes and pastes lines: a read-only score must be made
  // editable first, or nothing may change.
  if (!LeaveReadOnlyForEdit()) return;

  KUndoRecord& record = ring->At(index);
  KRestore restore;
  {
    SuspendRecording suspend(*this);
    if (record.kind == KUndoRecord::kTextTyping) {
      restore =
          SwapText(*this, record.firstLine, record.text, record.lastLine, record.redoText, record.redoColumn);
    } else {
      // The lines before the step can be read again from the record's stream.
      restore = SwapRange(*this, record, record.snapshot.get(), &record.decoded, record.state,
                          &record.redoSnapshot, &record.redoDecoded, &record.redoState,
                          record.snapshot != nullptr);
    }
    record.undone = true;
    FinishRestore(*this, restore, record.kind != KUndoRecord::kTextTyping);
    if (!ring->StepBack(index)) MessageBeep(MB_ICONASTERISK);
  }
  viewundo::PublishRingState(*this);
}

void CStavlinView::OnEditRedo() {
  KUndoRing* ring = m_undoRing.get();
  if (m_undoEnabled == 0 || ring == nullptr || ring->Current() < 0) return;
  const int index = ring->RedoTarget();
  if (index == 0) {
    m_redoAvailable = 0;
    MessageBeep(MB_ICONASTERISK);
    return;
  }
  if (!LeaveReadOnlyForEdit()) return;

  KUndoRecord& record = ring->At(index);
  {
    SuspendRecording suspend(*this);
    KRestore restore;
    if (record.kind == KUndoRecord::kTextTyping) {
      CString unused;
      int unusedColumn = 0;
      restore = SwapText(*this, record.firstLine, record.redoText, record.redoColumn, unused, unusedColumn);
    } else {
      // The lines there now are the ones before the step: kept decoded for
      // the next Undo, which makes again what Redo puts back.
      restore = SwapRange(*this, record, record.redoSnapshot.get(), &record.redoDecoded, record.redoState,
                          nullptr, &record.decoded, nullptr, true);
    }
    FinishRestore(*this, restore, record.kind != KUndoRecord::kTextTyping);
    ring->StepForward(index);
  }
  viewundo::PublishRingState(*this);
}

void CStavlinView::OnEditEnableDisableUndo() {
  // Switching off frees nothing at once: the next edit empties the ring.
  m_undoEnabled = m_undoEnabled != 0 ? 0 : 1;
  if (KFrameServices* frame = m_host != nullptr ? m_host->Frame() : nullptr)
    frame->SetMenuItemText(kUndoSwitchCommand,
                           LoadString(m_undoEnabled != 0 ? kUndoIsEnabledText : kUndoIsDisabledText));
  if (m_undoEnabled != 0) {
    m_options.editFlags = static_cast<BYTE>(m_options.editFlags | kUndoOptionBit);
  } else {
    m_options.editFlags = static_cast<BYTE>(m_options.editFlags & ~kUndoOptionBit);
  }
  if (m_document != nullptr) m_document->SetSettings(m_options, TRUE);
}
