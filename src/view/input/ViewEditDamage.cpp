// What an edit of a line inside its band repaints: the rows drawn before the
// edit and the lines it changed (ViewEditDamage.h).

#include "view/input/ViewEditDamage.h"

#include <algorithm>

#include "model/KLineObj.h"
#include "model/KListLine.h"
#include "view/CStavlinView.h"

namespace view_damage {

// Checked at compile time: the range hint reads as a range, and the whole-window and line-from
// hints do not, so IsRangeHint can tell the three apart.
static_assert(IsRangeHint(CStavlinView::kHintRange) && !IsRangeHint(CStavlinView::kHintAll) &&
              !IsRangeHint(CStavlinView::kHintLineFrom));

std::pair<int, int> GroupDisplayLines(const CStavlinView& view, int displayLine, int group) {
  int first = displayLine;
  int last = displayLine;
  // A line with no group stands alone, without looking at its neighbours.
  if (group == KLineObj::kNoGroup) return {first, last};
  const int count = view.GetDisplayLineCount();
  // A display line belongs to the group only when it has a line object with the same group id. An
  // empty entry ends the run, so the result is the unbroken run of the group around the line.
  const auto inGroup = [&view, group](int d) {
    const KLineObj* other = view.GetDisplayLineObj(d);
    return other != nullptr && other->GetGroupId() == group;
  };
  while (first > 0 && inGroup(first - 1)) --first;
  while (last + 1 < count && inGroup(last + 1)) ++last;
  return {first, last};
}

std::vector<KLineDamage> RowsBefore(CStavlinView& view, int displayLine, const KLineObj& line, int column) {
  std::vector<KLineDamage> rows;
  if (!KLineObj::IsNoteFamily(line.GetFamily())) return rows;
  const int count = view.GetDisplayLineCount();
  if (count <= 0) return rows;
  // The display line is clamped into the table, so a caret line past the end still finds the last
  // line's group.
  const int current = std::clamp(displayLine, 0, count - 1);
  const auto [first, last] = GroupDisplayLines(view, current, line.GetGroupId());
  column = std::max(column, 0);
  for (int d = first; d <= last; ++d) {
    // DrawnRows takes the rows from the column's redraw start on.
    const KLineObj* other = view.GetDisplayLineObj(d);
    const KListLine* list = other != nullptr ? other->AsListLine() : nullptr;
    // A list line may have to be redrawn from before the column, where a beam or attachment
    // reaching the column begins; the earlier of the two is kept, and other lines start at the
    // column.
    const int start = list != nullptr ? std::min(column, list->FindRedrawStart(column)) : column;
    const auto [top, bottom] = view.DrawnRows(d, column, false);
    rows.push_back({view.GetDisplayEntry(d).line, start, top, bottom});
  }
  return rows;
}

std::vector<KLineDamage> EditedLines(const CStavlinView& view, POSITION position, int displayLine,
                                     int rangeHint, int from, const std::vector<KLineDamage>& before) {
  std::vector<POSITION> positions{position};
  if (IsRangeHint(rangeHint)) {
    // The prefix is taken off and the rest is decoded: a rest of 502000 gives first = 5 and last =
    // 5 + 2 = 7.
    const int rest = rangeHint % CStavlinView::kHintLineFrom;
    const int first = rest / 100000;
    const int last = first + (rest % 100000) / 1000;
    // The decoded range is cut to the table. The edited display line is skipped because its
    // position is already first in the list.
    for (int d = std::max(first, 0); d <= last && d < view.GetDisplayLineCount(); ++d) {
      if (d != displayLine) positions.push_back(view.GetDisplayEntry(d).line);
    }
  }
  std::vector<KLineDamage> lines;
  for (POSITION line : positions) {
    // The damage starts at `from` with no rows unless a matching entry from before the edit
    // replaces them. When several entries match, the last one wins.
    KLineDamage damage{line, from};
    for (const KLineDamage& was : before) {
      if (was.line == line && was.column <= from) {
        damage.column = was.column;
        damage.top = was.top;
        damage.bottom = was.bottom;
      }
    }
    lines.push_back(damage);
  }
  return lines;
}

}  // namespace view_damage
