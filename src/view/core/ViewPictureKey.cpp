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
#include <type_traits>

#include "doc/pref_values/Preferences.h"
#include "lines/KSpeedLine.h"
#include "lines/TabLineOptions.h"
#include "model/KLineGroup.h"
#include "view/CStavlinView.h"

namespace {

// A hash in the manner of FNV-1a over the bytes of the values it is given,
// taken eight at a time, the bytes short of eight at a value's end as one
// word too (the fonts alone are some thousands of bytes, and the key is
// asked for several times a key press, over some thirty lines of a few
// numbers each), each step folding the high half of the product back into
// the low.
class KPictureHash {
 public:
  template <typename T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    constexpr size_t kBytes = sizeof(T);
    constexpr size_t kWords = kBytes / 8;
    if constexpr (kWords > 0) {
      for (size_t w = 0; w < kWords; ++w) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + w * sizeof(word), sizeof(word));
        Mix(word);
      }
    }
    if constexpr (kBytes % 8 != 0) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + kWords * 8, kBytes % 8);
      Mix(word);
    }
  }
  std::uint64_t Value() const { return m_hash; }

 private:
  void Mix(std::uint64_t value) {
    m_hash = (m_hash ^ value) * 0x100000001B3ull;
    m_hash ^= m_hash >> 32;
  }
  std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

// The hash of a table of fonts, kept with a copy of the table it was taken
// of: the table is some thousands of bytes that rarely change, and comparing
// it with the copy costs a fraction of hashing it again.
template <typename Fonts>
std::uint64_t FontsHash(const Fonts& fonts) {
  static_assert(std::has_unique_object_representations_v<Fonts>);
  struct Kept {
    Fonts fonts{};
    std::uint64_t hash = 0;
    bool valid = false;
  };
  static thread_local Kept kept;
  if (!kept.valid || std::memcmp(&kept.fonts, &fonts, sizeof(Fonts)) != 0) {
    KPictureHash hash;
    hash.Add(fonts);
    kept.fonts = fonts;
    kept.hash = hash.Value();
    kept.valid = true;
  }
  return kept.hash;
}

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
  hash.Add(FontsHash(m_textFonts));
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
