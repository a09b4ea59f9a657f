#pragma once
// What the staff and tablature lines of an edited line's group (or the line
// alone) pass on to the lines laid out after them: how many bars each counts
// while the bar numbers are shown, and the time signatures they hold. An
// edit that changes it numbers the bars of the lines below again, or starts
// them in another time: the refresh lays those lines out again and repaints
// them, which an edit that leaves it as it was need not do.

#include <vector>

class CStavlinView;
class KLineObj;

namespace view_carry {

struct KCarried {
  // The bar count of each note line of the group in display order; empty
  // while the bar numbers are hidden (the lines below show none).
  std::vector<int> bars;

  bool operator==(const KCarried& other) const = default;
};

// What the group of the display line carries on, as its lines stand now.
KCarried Carried(CStavlinView& view, int displayLine);

// Whether the column of the line is a time signature, which the lines after
// it start in when it is the last one before them.
bool HoldsTimeSignature(const KLineObj& line, int column);

}  // namespace view_carry
