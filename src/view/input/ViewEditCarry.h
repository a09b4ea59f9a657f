#pragma once
// What the staff and tablature lines of an edited line's group (or the line
// alone) pass on to the lines laid out after them: how many bars each counts
// (when the bar numbers are shown) and how many time-signature columns it
// holds. An edit that changes it numbers the bars of the lines below again,
// or starts them in another time: the refresh lays those lines out again and
// repaints them, which an edit that leaves it as it was need not do.

#include <utility>
#include <vector>

class CStavlinView;

namespace view_carry {

struct KCarried {
  // Each note line of the group in display order: its bar count (0 while
  // the bar numbers are hidden) and its number of time-signature columns.
  std::vector<std::pair<int, int>> lines;

  bool operator==(const KCarried& other) const = default;
};

// What the group of the display line carries on, as its lines stand now.
KCarried Carried(CStavlinView& view, int displayLine);

}  // namespace view_carry
