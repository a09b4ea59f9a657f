#pragma once
// What an edit of a line inside its band repaints (typed entry, the Delete
// key): the rows the note lines of its group were drawn in before the edit,
// and the lines the edit changed, each from its first changed column. The
// refresh hands them to the views as the damage list (g_refreshDamage).

#include <utility>
#include <vector>

#include "platform/Position.h"
#include "view/core/ViewLayoutCache.h"

class CStavlinView;
class KLineObj;

namespace view_damage {

// Whether a refresh hint names a range of display lines (400000000 + 100000 x
// first + 1000 x extra lines).
constexpr bool IsRangeHint(int hint) { return hint / 100000000 == 4; }

// The first and last display lines of `group` around `displayLine` (a line
// of the table): the line alone when `group` is no group.
std::pair<int, int> GroupDisplayLines(const CStavlinView& view, int displayLine, int group);

// Where the staff and tablature lines of the group of the line at the
// display line (or that line alone) are drawn before an edit, from the
// column on: each with the first column its rows hold from (the start of a
// beam or attachment that reaches the column) and those rows. Nothing for
// other lines, whose drawing stays inside their bands.
std::vector<KLineDamage> RowsBefore(CStavlinView& view, int displayLine, const KLineObj& line, int column);

// The lines an edit changed from the column `from` on: the edited line at
// its display line and position, and the lines a range hint (400000000 +
// 100000 x first + 1000 x extra lines) names with it. A line whose rows
// were taken before from `from` or an earlier column keeps them, and its
// damage starts where those rows start when that is earlier (a beam the
// edit broke was drawn from there).
std::vector<KLineDamage> EditedLines(const CStavlinView& view, POSITION position, int displayLine,
                                     int rangeHint, int from, const std::vector<KLineDamage>& before);

}  // namespace view_damage
