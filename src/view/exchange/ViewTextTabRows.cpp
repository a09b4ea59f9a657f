// Rows of plain-text tablature as text lines of the score: a tablature line
// translated to text becomes one text line per row, as a guitarist reads
// them and as the text-tab reader reads them back; rows that stay beside the
// tablature they were read into are shown in a fixed-width font; and
// Actions/Translate/Remove Text-Tab Rows takes every block of such rows out
// in one step.

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "lines/KStrLine.h"
#include "model/KLineGroup.h"
#include "platform/GdiConstants.h"
#include "platform/UiPort.h"
#include "translate/ParseTextTabBlock.h"
#include "view/CStavlinView.h"
#include "view/core/ViewLineGeometry.h"

namespace {

constexpr const char* kFixedWidthFace = "Courier New";
constexpr int kGoAbove = 0;
constexpr int kReplace = 2;
constexpr int kUndoLineToEnd = 6;
// A block of text tablature has at least this many rows.
constexpr int kMinBlockRows = 4;

// The rows of the text, without their line ends; rows of blanks left out.
std::vector<std::string> TextRows(std::string_view text) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = text.substr(start, end - start);
    if (row.find_first_not_of(' ') != std::string_view::npos) rows.emplace_back(row);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return rows;
}

bool IsTextTabLine(const KLineObj* line) {
  const auto* text = dynamic_cast<const KStrLine*>(line);
  return text != nullptr && IsTextTabRow(text->GetText().View());
}

}  // namespace

void CStavlinView::ShowTextInFixedWidth(KStrLine& line) {
  LOGFONT font = m_textFonts[0];
  std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
  std::memcpy(font.lfFaceName, kFixedWidthFace, std::strlen(kFixedWidthFace));
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  font.lfItalic = 0;
  font.lfUnderline = 0;
  font.lfEscapement = 0;
  const int slot = FindOrAddLineFont(font);
  const int old = line.GetFontIndex();
  if (slot == old) return;
  if (old > 0 && old < static_cast<int>(m_fontUseCounts.size()) && m_fontUseCounts[static_cast<size_t>(old)] > 0)
    --m_fontUseCounts[static_cast<size_t>(old)];
  line.SetFontIndex(slot);
  if (slot != 0) ++m_fontUseCounts[static_cast<size_t>(slot)];
  if (m_document != nullptr)
    m_document->SetFontUseCounts(std::span<const int, CStavlinDoc::kFontArraySize>(m_fontUseCounts));
  line.SetColumnXCount(-1);
}

KLineObj* CStavlinView::PlaceTextTabRows(POSITION sourcePos, const CString& text, int action) {
  if (m_document == nullptr) return nullptr;
  CStavlinDoc& doc = *m_document;
  KLineObj* source = doc.GetLineAt(sourcePos);
  if (source == nullptr) return nullptr;
  const std::vector<std::string> rows = TextRows(text.View());
  if (rows.empty()) return nullptr;

  // The rows are no part of the source's line group: they go above its first
  // line or below its last.
  POSITION top = sourcePos;
  POSITION bottom = sourcePos;
  if (const KLineGroup* group = doc.FindLineGroup(source->GetGroupId());
      group != nullptr && group->FindSlot(sourcePos) >= 0 && group->GetSlotCount() > 0) {
    top = group->GetSlotLineRef(0);
    bottom = group->GetSlotLineRef(group->GetSlotCount() - 1);
  }
  KLineObj* first = nullptr;
  POSITION previous = nullptr;
  for (const std::string& row : rows) {
    auto* line = new KStrLine(CString(std::string_view(row)), 0);
    line->SetStaffLength(source->GetStaffLength());
    ShowTextInFixedWidth(*line);
    if (previous == nullptr) {
      previous = action == kGoAbove ? doc.InsertLineBefore(top, line) : doc.InsertLineAfter(bottom, line);
      first = line;
    } else {
      previous = doc.InsertLineAfter(previous, line);
    }
  }
  if (action == kReplace) doc.RemoveLine(sourcePos, nullptr, TRUE);
  return first;
}

void CStavlinView::OnRemoveTextTabRows() {
  if (m_document == nullptr || m_lineCount <= 0) return;
  if (!LeaveReadOnlyForEdit()) return;
  int first = 0;
  int last = m_lineCount - 1;
  if (SelectionRectShown()) std::tie(first, last) = viewgeom::SelectedLines(*this);
  first = std::clamp(first, 0, m_lineCount - 1);
  last = std::clamp(last, first, m_lineCount - 1);

  // Runs of at least four rows, as the reader takes them.
  std::vector<int> doomed;
  for (int d = first; d <= last;) {
    int end = d;
    while (end <= last && IsTextTabLine(GetDisplayLineObj(end))) ++end;
    if (end - d >= kMinBlockRows) {
      for (int r = d; r < end; ++r) doomed.push_back(r);
    }
    d = std::max(end, d + 1);
  }
  if (doomed.empty()) {
    MessageBeep(MB_ICONASTERISK);
    return;
  }
  RecordUndoStep(kUndoLineToEnd, doomed.front(), 0, nullptr, 0);
  CStavlinDoc& doc = *m_document;
  std::vector<POSITION> rows;
  rows.reserve(doomed.size());
  for (const int d : doomed) rows.push_back(m_display[static_cast<size_t>(d)].line);
  for (const POSITION row : rows) doc.RemoveLine(row, nullptr, TRUE);
  if (doc.HasNoLines()) doc.AddTailLine(new KStrLine(0));
  UpdateSelection(0, 0, 0, 0, kSelClear);
  RebuildDisplayLines(0);
  m_currentLine = std::clamp(doomed.front(), 0, std::max(m_lineCount - 1, 0));
  m_firstVisible = std::clamp(m_firstVisible, 0, std::max(m_lineCount - 1, 0));
  m_currentType = m_display[static_cast<size_t>(m_currentLine)].type;
  m_currentFamily = KLineObj::FamilyOf(m_currentType);
  m_caretColumn = 0;
  doc.SetModifiedFlag(TRUE);
  UpdateAfterEdit(kHintAll, 1);
}
