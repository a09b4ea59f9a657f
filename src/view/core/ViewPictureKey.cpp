// ScreenPictureKey: one number for everything the screen drawing (OnDraw)
// of an area reads, so that a window that keeps pictures of places it has
// shown can tell whether a kept picture is still the one OnDraw would draw.
//
// It covers the area, the view's drawing settings and marks (size, labels,
// bar numbers, page marks, colours, fonts, the selection, the hover and
// play-range marks) and, line by line, the display lines that meet the area
// as OnDraw finds them (their place on the page, kind, line and the line's
// own flags and indent). It leaves out the current line: the drawing mode
// OnDraw hands the current line's group apart from the other lines changes
// no line's drawing (a test holds the picture the same wherever the caret
// stands), and a page key moves the current line with the caret. It does not
// cover what the lines hold: an edit of a line asks its window for a
// repaint, and the window drops every picture it kept on any repaint asked
// for outside a page or line-end key (RepaintsUnchangedScore).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "doc/pref_values/Preferences.h"
#include "lines/KSpeedLine.h"
#include "lines/TabLineOptions.h"
#include "model/KLineGroup.h"
#include "view/CStavlinView.h"

namespace {

// FNV-1a over the bytes of the values it is given.
class KPictureHash {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (const unsigned char b : bytes) m_hash = (m_hash ^ b) * 0x100000001B3ull;
  }
  std::uint64_t Value() const { return m_hash; }

 private:
  std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

}  // namespace

std::optional<std::uint64_t> CStavlinView::ScreenPictureKey(const RECT& area) const {
  // A drawing that lays the score out or measures the text fonts first
  // changes the view as it draws: its picture is not kept.
  if (g_relayoutOnPaint != 0 || m_fontsNeedMeasuring != 0 || m_exporting != 0 || m_document == nullptr)
    return std::nullopt;
  KPictureHash hash;
  hash.Add(area);
  for (const int value : {m_sizeIndex,      m_readOnly,          m_labelsShown,
                          m_labelWidth,     m_barNumbersShown,   m_chordDiagramsShown,
                          m_chordBaseWidth, m_tabStems,          m_pageMarks,
                          m_adTabMode,      m_mutualTranslation, m_widest,
                          m_tabSpacing[0],  m_tabSpacing[1],     m_printableWidth[1],
                          m_scrollWidth,    m_scrollHeight,      m_lineCount,
                          m_selHidden,      m_selFirstLine,      m_hoverX,
                          m_hoverCount,     m_playFirstLine,     m_playLastLine,
                          m_playStartX,     m_playEndX,          g_prefStaffLines.showBarWord,
                          g_tabShowTabWord, g_fretBoxMargin})
    hash.Add(value);
  hash.Add(m_tabColour);
  hash.Add(m_show);
  hash.Add(m_selRect);
  hash.Add(m_hoverY);
  hash.Add(m_textFonts);
  hash.Add(static_cast<const void*>(m_selectedExtObj));

  // The display lines OnDraw draws for the area: from the first that meets
  // it (less the group above it) to the last that starts above its bottom.
  const auto lines =
      std::span<const DisplayLine>(m_display.data(), static_cast<size_t>(std::max(m_lineCount, 0)));
  int first =
      static_cast<int>(std::partition_point(lines.begin(), lines.end(),
                                            [&area](const DisplayLine& e) { return e.bottom < area.top; }) -
                       lines.begin());
  if (first < m_lineCount) {
    const KLineObj* line = GetDisplayLineObj(first);
    const KLineGroup* group = line != nullptr ? line->GetGroup() : nullptr;
    first = std::max(first - (group != nullptr ? group->GetSlotCount() + 1 : 1), 0);
  }
  const int lastY = area.bottom + 5;
  for (int i = first; i < m_lineCount && m_display[static_cast<size_t>(i)].top <= lastY; ++i) {
    const DisplayLine& entry = m_display[static_cast<size_t>(i)];
    hash.Add(static_cast<const void*>(entry.line));
    hash.Add(entry.type);
    hash.Add(entry.top);
    hash.Add(entry.bottom);
    hash.Add(entry.extra);
    const KLineObj* line = GetDisplayLineObj(i);
    if (line == nullptr) continue;
    hash.Add(static_cast<const void*>(line));
    hash.Add(line->GetIndent());
    hash.Add(line->GetFlagWord());
    hash.Add(line->GetGroupId());
  }
  return hash.Value();
}
