// Drawing the entries of the drawing cache: symbols through the symbol cache,
// bars and key signatures through their drawers, tablature frets as text, and
// the ledger lines, stems and beams as lines. Everything goes through the
// scaled primitives, so one walk serves the screen, printers and
// device-resolution export.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "common/AppServices.h"
#include "common/BarLines.h"
#include "common/ErrorReporter.h"
#include "common/KeySignature.h"
#include "common/ScaledDraw.h"
#include "common/SymbolCache.h"
#include "common/ViewServices.h"
#include "lines/KSpeedLine.h"
#include "model/KBigChord.h"
#include "platform/GdiConstants.h"

namespace {

// The rows from the first to the last of those taken (none taken yet: low
// is greater than high).
struct RowSpan {
  int low = INT_MAX;
  int high = INT_MIN;
  void Take(int top, int bottom) {
    low = std::min(low, top);
    high = std::max(high, bottom);
  }
  bool Empty() const { return low > high; }
};

constexpr int kLargeBase = 112;
constexpr int kLargeFigures = 18;
constexpr int kFlaggedMarker = 255;
constexpr int kFretId = 224;
constexpr int kNoFretBox = 99;  // the fret box margin that draws no box
constexpr int kFretRing = 249;  // the ring drawn round a hollow tablature note
constexpr int kFretRingHalfWidth = 6;
constexpr int kFretRingRise = 5;
constexpr int kTimeSignatureKind = 151 - 256;
constexpr int kKeySignatureKind = 152 - 256;
constexpr int kHollowMarkKind = 186 - 256;
constexpr int kStemlessMarkKind = 136 - 256;
constexpr int kFirstFlagX = 100;
constexpr int kTextHalf[2] = {7, 8};
constexpr int kLedgerWidth[2] = {16, 20};
constexpr int kFigureX[2] = {4, 5};  // one-digit time-signature figures stand this far in
// Where the key-signature drawer puts its first accidental from its x.
constexpr int kKeyLeadIn[2] = {29, 34};
constexpr int kKeyInset = 4;

// Fret colours of the colour drawing mode, by fret number modulo 16.
constexpr COLORREF kFretColours[16] = {RGB(0, 0, 0),    RGB(192, 0, 0),   RGB(0, 128, 0),   RGB(0, 0, 192),
                                       RGB(160, 96, 0), RGB(128, 0, 128), RGB(0, 128, 128), RGB(96, 96, 96),
                                       RGB(224, 64, 0), RGB(64, 160, 0),  RGB(0, 96, 224),  RGB(192, 0, 96),
                                       RGB(96, 64, 0),  RGB(0, 160, 96),  RGB(96, 0, 192),  RGB(128, 128, 0)};

bool IsBarSymbol(int symbol, int sizeIndex) {
  const int code = symbol - (sizeIndex != 0 ? kLargeBase : 0);
  return (code >= 21 && code <= 26) || code == 96 || code == 97;
}

// Lines of one entry with the pen given (null: the pen selected in dc).
class PenScope {
 public:
  PenScope(CDC* dc, CPen* pen) : m_dc(dc), m_previous(pen != nullptr ? dc->SelectObject(pen) : nullptr) {}
  ~PenScope() {
    if (m_previous != nullptr) m_dc->SelectObject(m_previous);
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* m_dc;
  CPen* m_previous;
};

// A line with both ends painted (LineTo leaves out its end point): the end
// moves one pixel on along the line's longer axis.
void Stroke(CDC* dc, int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  if (std::abs(dx) >= std::abs(dy)) {
    x2 += (dx > 0) - (dx < 0);
  } else {
    y2 += (dy > 0) - (dy < 0);
  }
  ScaledMoveTo(dc, x1, y1);
  ScaledLineTo(dc, x2, y2);
}

}  // namespace

KSpeedLine::LeftReach KSpeedLine::EntryLeftReach(const KBigChord& entry) const {
  int left = 0;
  int text = kNoFretText;
  for (int i = 0; i < entry.itemCount; ++i) {
    const int symbol = entry.itemSymbol[i];
    const int kind = entry.itemX[i];
    if (symbol == kFlaggedMarker || kind == kTimeSignatureKind || kind == kKeySignatureKind ||
        kind >= kFirstFlagX)
      continue;  // the marker is not drawn; signatures and flags stand right of the column's x
    if (symbol >= kFretId && symbol < kFretId + kFretLabelCount) {
      // Where Render puts the fret's text.
      const bool marked =
          kind == kHollowMarkKind || (kind >= kStemlessMarkKind && kind < kStemlessMarkKind + 4);
      const int single =
          GetFretLabel(symbol - kFretId).GetLength() == 1 ? g_NoteColumnWidth[m_sizeIndex] / 3 : 0;
      text = std::max(text, -((marked ? 0 : kind) + single));
    } else {
      left = std::min(left, kind);
    }
  }
  if (entry.ledgerCount > 0) {
    for (int side = 0; side < 4; side += 2) {
      if (entry.extent[side] <= entry.extent[side + 1]) left = std::min(left, 2 + entry.extent[side]);
    }
  }
  for (int i = 0; i < entry.beamCount; ++i) left = std::min(left, static_cast<int>(entry.beamX2[i]));
  return LeftReach{-left, text};
}

std::pair<int, int> KSpeedLine::EntryInkRows(const KBigChord& entry, int fretTextHeight, int fretBox) const {
  const int s = m_sizeIndex;
  const int base = s != 0 ? kLargeBase : 0;
  // A picture is drawn right of and below the corner its item holds, no
  // screen picture taller than kSymbolReach.
  RowSpan rows;
  const auto take = [&rows](int top, int bottom) { rows.Take(top, bottom); };
  constexpr std::pair<int, int> kAnywhere{INT_MIN / 2, INT_MAX / 2};
  for (int i = 0; i < entry.itemCount; ++i) {
    const int symbol = entry.itemSymbol[i];
    const int kind = entry.itemX[i];
    const int y = entry.itemY[i];
    // In the order Render tells the items apart.
    if (symbol == kFlaggedMarker) {
      if (i + 1 >= entry.itemCount) break;
      ++i;
      if (entry.itemSymbol[i] - base == 23) return kAnywhere;  // the final bar, over the frame
      take(entry.itemY[i], entry.itemY[i] + kSymbolReach);
    } else if (kind == kTimeSignatureKind || kind >= kFirstFlagX) {
      take(y, y + kSymbolReach);
    } else if (kind == kKeySignatureKind) {
      return kAnywhere;  // drawn about the top staff line by its drawer
    } else if (symbol >= kFretId && symbol < kFretId + kFretLabelCount) {
      // The text and its box; the ring of a half or a whole.
      const int textY = y - kTextHalf[s];
      take(textY - fretBox, textY + fretTextHeight + fretBox);
      if (kind == kHollowMarkKind || kind == kStemlessMarkKind + 2 || kind == kStemlessMarkKind + 3)
        take(y - kFretRingRise, y - kFretRingRise + kSymbolReach);
    } else if (IsBarSymbol(symbol, s)) {
      return kAnywhere;  // drawn over the staff or the strings
    } else {
      take(y, y + kSymbolReach);
    }
  }
  for (int i = 0; i < entry.ledgerCount; ++i) take(entry.ledgerY[i], entry.ledgerY[i]);
  for (int i = 0; i < entry.stemCount; ++i) {
    // A stroke paints one pixel past its end.
    take(std::min(entry.stemY1[i], entry.stemY2[i]) - 1, std::max(entry.stemY1[i], entry.stemY2[i]) + 1);
  }
  for (int i = 0; i < entry.beamCount; ++i) {
    // Three strokes, a row apart, from each end's y.
    take(std::min(entry.beamY1[i], entry.beamY2[i]) - 1, std::max(entry.beamY1[i], entry.beamY2[i]) + 3);
  }
  if (rows.Empty()) return {0, -1};
  return {rows.low - kInkSlack, rows.high + kInkSlack};
}

std::pair<int, int> KSpeedLine::DrawnRows(int firstColumn) const {
  // Let go of: where the whole line was drawn, which holds where it was
  // drawn from any column on.
  if (m_letGo) return m_letGoRows;
  return RowsReached(firstColumn, kSymbolReach);
}

std::pair<int, int> KSpeedLine::InkRows(int symbolReach) const {
  const int s = m_sizeIndex;
  const int base = s != 0 ? kLargeBase : 0;
  RowSpan rows;
  const auto take = [&rows](int top, int bottom) { rows.Take(top, bottom); };
  // A picture is drawn right of and below the corner its item holds. One
  // placed by its middle (its corner above the point it marks) reaches as
  // far below the point as its corner lies above it.
  const auto picture = [&take, symbolReach](int corner, Placement placed) {
    take(corner, corner + (placed.y < 0 ? -2 * placed.y : symbolReach));
  };
  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
    const auto* entry = static_cast<const KBigChord*>(m_objects.GetNext(node));
    for (int i = 0; i < entry->itemCount; ++i) {
      const int symbol = entry->itemSymbol[i];
      const int kind = entry->itemX[i];
      const int y = entry->itemY[i];
      if (symbol == kFlaggedMarker) {
        // The marker is not drawn; the next item is, unless it is the final
        // bar, which is drawn over the staff's or the strings' own rows.
        if (i + 1 >= entry->itemCount) break;
        const int flagged = entry->itemSymbol[++i];
        if (flagged - base != 23) picture(entry->itemY[i], GetFlaggedPlacement(flagged));
      } else if (kind == kKeySignatureKind) {
        // Drawn by the key-signature drawer about the top staff line.
        take(y - symbolReach, y + symbolReach);
      } else if (kind == kTimeSignatureKind || kind >= kFirstFlagX) {
        take(y, y + symbolReach);
      } else if (symbol >= kFretId && symbol < kFretId + kFretLabelCount) {
        take(y - symbolReach, y + symbolReach);  // text about its string
      } else if (!IsBarSymbol(symbol, s)) {
        // Bars are drawn over the staff's or the strings' own rows.
        picture(y, GetPlacement(symbol));
      }
    }
    for (int i = 0; i < entry->ledgerCount; ++i) take(entry->ledgerY[i] - 1, entry->ledgerY[i] + 1);
    for (int i = 0; i < entry->stemCount; ++i) {
      // A stroke paints one pixel past its end.
      take(std::min(entry->stemY1[i], entry->stemY2[i]), std::max(entry->stemY1[i], entry->stemY2[i]) + 1);
    }
    for (int i = 0; i < entry->beamCount; ++i) {
      // Three rows from each end's y.
      take(std::min(entry->beamY1[i], entry->beamY2[i]), std::max(entry->beamY1[i], entry->beamY2[i]) + 3);
    }
  }
  if (rows.Empty()) return {0, -1};
  const int offset = GetSpaceAbove(s) - 100;
  return {rows.low + offset, rows.high + offset};
}

std::pair<int, int> KSpeedLine::RowsReached(int firstColumn, int symbolReach) const {
  RowSpan rows;
  const auto take = [&rows](int y, int reach) { rows.Take(y - reach, y + reach); };
  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
    const auto* entry = static_cast<const KBigChord*>(m_objects.GetNext(node));
    if (entry->GetPos() < firstColumn) continue;
    for (int i = 0; i < entry->itemCount; ++i) take(entry->itemY[i], symbolReach);
    for (int i = 0; i < entry->ledgerCount; ++i) take(entry->ledgerY[i], 1);
    for (int i = 0; i < entry->stemCount; ++i) {
      take(entry->stemY1[i], 1);
      take(entry->stemY2[i], 1);
    }
    for (int i = 0; i < entry->beamCount; ++i) {
      take(entry->beamY1[i], 3);
      take(entry->beamY2[i], 3);
    }
  }
  if (rows.Empty()) return {0, -1};
  // Entry rows are 100 above the top staff line (or string row 2).
  const int offset = GetSpaceAbove(m_sizeIndex) - 100;
  return {rows.low + offset, rows.high + offset};
}

int KSpeedLine::GetClosingBarRight() const {
  if (m_objects.IsEmpty()) return -1;
  const auto* entry = static_cast<const KBigChord*>(m_objects.GetTail());
  const int s = m_sizeIndex;
  for (int i = 0; i < entry->itemCount; ++i) {
    int symbol = entry->itemSymbol[i];
    int code = symbol;
    if (symbol == kFlaggedMarker) {
      if (i + 1 >= entry->itemCount) break;
      symbol = entry->itemSymbol[++i];
      code = 10000 + symbol;
    } else if (!IsBarSymbol(symbol, s)) {
      continue;
    }
    const int edge = ClosingBarRightEdge(code, s);
    if (edge >= 0) return ColumnX(entry->GetPos()) + entry->itemX[i] + edge;
  }
  return -1;
}

void KSpeedLine::Render(CDC* dc, int x, int firstColumn, int lastColumn, int y, int view6, int view7,
                        int view8, int view9, int view10) {
  if (dc == nullptr) return;
  const int s = m_sizeIndex;
  const bool device = UsesDevicePath(dc);

  // On the device path the lines get pens sized for the print.
  CPen thin;
  CPen thick;
  if (device) {
    const int extra = std::max(0, std::min(g_deviceDpiX / 130, 5) - 2);
    if (!thin.CreatePen(PS_SOLID, ((g_lineWidthSetting - 1) * g_printSizePct) / 100 + 1, RGB(0, 0, 0))) {
      ReportInternalErrorOnce(kOncePenFailed, kMsgInternalProblem, "KSp-1");
      return;
    }
    if (!thick.CreatePen(PS_SOLID, (4 * g_printSizePct) / 100 + extra, RGB(0, 0, 0))) {
      ReportInternalErrorOnce(kOncePenFailed, kMsgInternalProblem, "KSp-2");
      return;
    }
  }

  const int top = y + GetSpaceAbove(s);  // the top staff line, or string row 2
  const int originX = GetLeadInWidth(s) + GetIndent() + x;
  const int originY = top - 100;  // entry y values are + 100
  const int columnWidth = g_NoteColumnWidth[s];

  CRect clip;
  dc->GetClipBox(&clip);
  // The staff's frame lies about its own rows, the clef's picture and the key
  // signature reaching a little above and below them: a repaint of rows
  // clear of them does not draw it.
  constexpr int kFrameReach = 64;
  const bool frameMeetsClip = device || (clip.top < top + 4 * g_StaffLineSpacing[s] + kFrameReach &&
                                         clip.bottom > top - kFrameReach);
  if (!IsTab() && frameMeetsClip) {
    // The staff's frame; the opening bar takes the code of a bar in column 0.
    int bar = 21;
    if (const KBigChord* first = GetEntryAt(0)) {
      for (int i = 0; i < first->itemCount; ++i) {
        if (IsBarSymbol(first->itemSymbol[i], s)) bar = first->itemSymbol[i] - (s != 0 ? kLargeBase : 0);
      }
    }
    // A fixed staff length that the notes have run past (Auto-Wrap off):
    // the staff runs on under them until the music is wrapped.
    int width = GetLeadInWidth(s) + RunWidth(columnWidth, 20);
    // A line that ends with a bar ends there: no staff runs on past it.
    const int closing = GetClosingBarRight();
    if (closing >= 0) width = std::min(width, GetLeadInWidth(s) + closing);
    DrawNotes(dc, GetType(), s, x + GetIndent(), top, m_key, width, bar, 0);
  }

  // What the entries draw left of their columns' x: the box behind a fret
  // number reaches its margin further.
  const int fretBox = g_fretBoxMargin > 0 && g_fretBoxMargin < kNoFretBox ? g_fretBoxMargin : 0;
  const int mostReach = m_leftReach.Pixels(fretBox);
  const int staffSpacing = g_StaffLineSpacing[s];
  const int tabTop = originY + RowY(FirstStringRow(), -1);
  const int tabHeight = RowY(LastStringRow(), -1) - RowY(FirstStringRow(), -1);
  const int savedSymbolSize = g_currentSymbolSize;
  bool selected = false;
  // The symbol size this drawing last selected: nothing it calls selects
  // another, and selecting the same one again changes nothing, so that only
  // a change of style is selected (most entries and items keep the style of
  // the entry before them).
  int selectedStyle = 0;
  const auto selectSize = [&](int style) {
    if (selected && style == selectedStyle) return;
    SelectSymbolSize(style, s);
    selected = true;
    selectedStyle = style;
  };
  // A repaint of a band of rows that leaves out some of those the entries
  // may reach (the rows of an edited line, which also draws the lines of the
  // group above it for their bracket) passes over the entries whose drawing
  // lies wholly above or below the clip. Entry rows are bytes, + 100.
  constexpr int kEntryRowsEnd = 256;
  constexpr int kBandSlack = 256;
  const bool cullRows =
      !device && (clip.top > originY - kBandSlack || clip.bottom < originY + kEntryRowsEnd + kBandSlack);
  int fretTextHeight = -1;  // measured at the first entry looked at

  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
    const auto* entry = static_cast<const KBigChord*>(m_objects.GetNext(node));
    const int column = entry->GetPos();
    if (column < firstColumn) continue;
    if (column > lastColumn) break;
    const int columnX = originX + ColumnX(column);
    // Entries right of the clip are passed over, but only once nothing they
    // draw left of their column can reach back into it.
    const auto pastClip = [&](int reach) {
      return (device ? MapToDeviceX(columnX - reach) : columnX - reach) > clip.right;
    };
    if (pastClip(mostReach)) break;
    if (pastClip(0) && pastClip(EntryLeftReach(*entry).Pixels(fretBox))) continue;
    if (cullRows) {
      if (fretTextHeight < 0) fretTextHeight = static_cast<int>(dc->GetTextExtent(std::string_view("0")).cy);
      const auto [low, high] = EntryInkRows(*entry, fretTextHeight, fretBox);
      if (originY + high < clip.top || originY + low >= clip.bottom) continue;
    }

    selectSize(entry->columnStyle);
    for (int i = 0; i < entry->itemCount; ++i) {
      const int symbol = entry->itemSymbol[i];
      const int kind = entry->itemX[i];
      const int itemY = originY + entry->itemY[i];
      const int style = entry->itemStyle[i];
      if (style != 100) selectSize(style);

      if (symbol == kFlaggedMarker) {
        if (i + 1 < entry->itemCount) {
          ++i;
          const int flagged = entry->itemSymbol[i];
          const int flaggedX = columnX + entry->itemX[i];
          if (flagged - (s != 0 ? kLargeBase : 0) == 23) {  // the flagged final bar
            if (IsTab()) {
              DrawTabBarLine(dc, 10000 + flagged, tabTop, flaggedX, s, tabHeight);
            } else {
              DrawStaffBarLine(dc, 10000 + flagged, top - staffSpacing, flaggedX, 5, s, staffSpacing,
                               4 * staffSpacing);
            }
          } else {
            LoadSymbolBitmap(dc, 0, 10000 + flagged, flaggedX, originY + entry->itemY[i], 100, 100, SRCAND);
          }
        }
      } else if (kind == kTimeSignatureKind) {
        const int figure = symbol - (s != 0 ? kLargeFigures : 0);
        const int inset = figure >= 109 ? 0 : kFigureX[s];  // numbers of two digits fill the column
        LoadSymbolBitmap(dc, 9, symbol, columnX + inset, itemY, 100, 100, SRCAND);
      } else if (kind == kKeySignatureKind) {
        DrawKeySignature(dc, top, symbol, GetType(), 0, columnX + kKeyInset - kKeyLeadIn[s], s, 0, 0);
      } else if (kind >= kFirstFlagX) {
        LoadSymbolBitmap(dc, 1, symbol, columnX + kind - kFirstFlagX, itemY, 100, 100, SRCAND);
      } else if (symbol >= kFretId && symbol < kFretId + kFretLabelCount) {
        const CString& label = GetFretLabel(symbol - kFretId);
        const bool marked =
            kind == kHollowMarkKind || (kind >= kStemlessMarkKind && kind < kStemlessMarkKind + 4);
        const int textX = columnX + (marked ? 0 : kind) + (label.GetLength() == 1 ? columnWidth / 3 : 0);
        const int textY = itemY - kTextHalf[s];
        const CSize extent = dc->GetTextExtent(label.View());
        // The margin is a clipping code of two digits; a value beyond them
        // (set by code outside the preference reader) draws no box rather
        // than a box of any size.
        if (g_fretBoxMargin > 0 && g_fretBoxMargin < kNoFretBox) {
          const int m = g_fretBoxMargin;
          CRect box(textX - m, textY - m, textX + extent.cx + m, textY + extent.cy + m);
          if (device)
            box = CRect(MapToDeviceX(box.left), MapToDeviceY(box.top), MapToDeviceX(box.right),
                        MapToDeviceY(box.bottom));
          dc->FillSolidRect(&box, dc->GetBkColor());
        }
        const COLORREF previousColour = dc->GetTextColor();
        if (g_colourMode == 3) dc->SetTextColor(kFretColours[(symbol - kFretId) % 16]);
        ScaledTextOut(dc, textX, textY, label, 0);
        if (g_colourMode == 3) dc->SetTextColor(previousColour);
        // Halves and wholes are ringed.
        if (kind == kHollowMarkKind || kind == kStemlessMarkKind + 2 || kind == kStemlessMarkKind + 3) {
          LoadSymbolBitmap(dc, 0, kFretRing, textX + extent.cx / 2 - kFretRingHalfWidth,
                           itemY - kFretRingRise, 100, 100, SRCAND);
        }
      } else if (IsBarSymbol(symbol, s)) {
        if (IsTab()) {
          DrawTabBarLine(dc, symbol, tabTop, columnX + kind, s, tabHeight);
        } else {
          DrawStaffBarLine(dc, symbol, top - staffSpacing, columnX + kind, 5, s, staffSpacing,
                           4 * staffSpacing);
        }
      } else {
        LoadSymbolBitmap(dc, 0, symbol, columnX + kind, itemY, 100, 100, SRCAND);
      }
      if (style != 100) selectSize(entry->columnStyle);
    }

    {
      PenScope pen(dc, device ? &thin : nullptr);
      for (int i = 0; i < entry->ledgerCount; ++i) {
        const int ledgerY = entry->ledgerY[i];
        // Ledger lines above the bottom of the staff span the notes above it.
        const bool above = ledgerY < (g_StaffStep[s] + 10) * 10;
        int low = entry->extent[above ? 0 : 2];
        int high = entry->extent[above ? 1 : 3];
        if (low > high) low = high = 0;
        ScaledMoveTo(dc, columnX + 2 + low, originY + ledgerY);
        ScaledLineTo(dc, columnX + kLedgerWidth[s] + high, originY + ledgerY);
      }
      for (int i = 0; i < entry->stemCount; ++i) {
        if (entry->stemY1[i] == entry->stemY2[i]) continue;
        Stroke(dc, columnX + entry->stemX[i], originY + entry->stemY1[i], columnX + entry->stemX[i],
               originY + entry->stemY2[i]);
      }
    }
    {
      PenScope pen(dc, device ? &thick : nullptr);
      for (int i = 0; i < entry->beamCount; ++i) {
        for (int row = 0; row < 3; ++row) {
          Stroke(dc, columnX + entry->beamX1[i], originY + entry->beamY1[i] + row, columnX + entry->beamX2[i],
                 originY + entry->beamY2[i] + row);
        }
      }
    }
  }
  if (selected) SelectSymbolSize(savedSymbolSize, s);
  if (device) {
    thin.DeleteObject();
    thick.DeleteObject();
  }
}
