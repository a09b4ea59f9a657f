// The score view's side of the plain-text tablature reader: its display
// lines, selection, text measuring and the editing steps around the reading.

#include <algorithm>
#include <tuple>

#include "lines/KStrLine.h"
#include "translate/ParseTextTab.h"
#include "translate/ParseTextTabView.h"
#include "view/CStavlinView.h"
#include "view/core/ViewLineGeometry.h"

namespace {

// A character's width where no measuring context exists.
constexpr int kFallbackCharWidth = 8;

// Lets the plain-text tablature reader work on the score view: each call forwards to the view or
// its document, and the adapter holds no state beyond its reference to the view. TranslateTextTab
// builds one on the stack for a single ParseTextTab run and drops it afterwards. FinishTranslation
// is the step that rebuilds the display and repairs the caret after the reader's edits.
class ViewTextTab : public KTextTabView {
 public:
  explicit ViewTextTab(CStavlinView& view) : m_view(view) {}

  int GetDisplayLineCount() const override { return m_view.GetDisplayLineCount(); }
  KLineObj* GetDisplayLine(int index) override {
    // An index outside the display yields nullptr instead of reaching GetDisplayLineObj.
    return index >= 0 && index < m_view.GetDisplayLineCount() ? m_view.GetDisplayLineObj(index) : nullptr;
  }
  bool GetSelectedLines(int& first, int& last) const override {
    // With no selection shown, first and last are left as the caller passed them.
    if (!m_view.SelectionRectShown()) return false;
    std::tie(first, last) = viewgeom::SelectedLines(m_view);
    return true;
  }
  int GetSymbolSizeIndex() const override { return m_view.GetSizeIndex(); }
  int GetXOfColumn(KStrLine& line, int position) override {
    CDC* dc = m_view.m_host != nullptr ? m_view.m_host->GetMeasureDC() : nullptr;
    // Without a host or measuring context, x is a fixed width per column: column 5 gives 40.
    if (dc == nullptr) return position * kFallbackCharWidth;
    return line.GetXOfColumn(dc, KTextFontTable(m_view.m_textFonts), position);
  }
  void RecordUndoStep(int kind, int displayLine) override {
    m_view.RecordUndoStep(kind, displayLine, 0, nullptr, 0);
  }
  void InsertLineBefore(int displayLine, std::unique_ptr<KLineObj> line) override {
    CStavlinDoc& doc = *m_view.m_document;
    // From here the document owns the line through a raw pointer.
    KLineObj* owned = line.release();
    // Any index outside the display, such as -1 or the count, appends the line at the end.
    if (displayLine >= 0 && displayLine < m_view.GetDisplayLineCount()) {
      doc.InsertLineBefore(m_view.GetDisplayEntry(displayLine).line, owned);
    } else {
      doc.AddTailLine(owned);
    }
  }
  void DeleteDisplayLines(int first, int last) override {
    CStavlinDoc& doc = *m_view.m_document;
    // Positions are all taken before any removal, so each index is read from the display as it
    // stood.
    std::vector<POSITION> rows;
    for (int d = std::max(first, 0); d <= last && d < m_view.GetDisplayLineCount(); ++d)
      rows.push_back(m_view.GetDisplayEntry(d).line);
    for (const POSITION row : rows) doc.RemoveLine(row, nullptr, TRUE);
  }
  void ShowInFixedWidth(KStrLine& row) override { m_view.ShowTextInFixedWidth(row); }
  void FinishTranslation() override {
    CStavlinDoc& doc = *m_view.m_document;
    // The document is never left empty: a blank text line is added.
    if (doc.HasNoLines()) doc.AddTailLine(new KStrLine(0));
    m_view.RebuildDisplayLines(0);
    const int count = m_view.GetDisplayLineCount();
    // After the rebuild, a count of 0 clamps both indices to 0.
    m_view.m_currentLine = std::clamp(m_view.m_currentLine, 0, std::max(count - 1, 0));
    m_view.m_firstVisible = std::clamp(m_view.m_firstVisible, 0, std::max(count - 1, 0));
    if (count > 0) {
      m_view.m_currentType = m_view.GetDisplayEntry(m_view.m_currentLine).type;
      m_view.m_currentFamily = KLineObj::FamilyOf(m_view.m_currentType);
    }
    m_view.m_caretColumn = 0;
    doc.SetModifiedFlag(TRUE);
    m_view.UpdateAfterEdit(CStavlinView::kHintAll, 1);
  }

 private:
  CStavlinView& m_view;
};

}  // namespace

void CStavlinView::TranslateTextTab(int currentLine) {
  if (m_document == nullptr || m_lineCount <= 0) return;
  ViewTextTab adapter(*this);
  ParseTextTab(adapter, currentLine);
}
