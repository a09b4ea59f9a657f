#include "midi/MidiImportAlign.h"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <vector>

#include "model/KChord.h"

namespace midiimport {

namespace {

// A column's place in time: tick, kind, and its order among the line's
// columns of that tick and kind (a guard: the builder makes one).
using TimeKey = std::tuple<int, int, int>;

}  // namespace

bool AlignColumns(const std::vector<std::vector<BuiltColumn>*>& lines, int firstPosition,
                  const SpaceOut& spaceOut, const BuildProgress& progress) {
  // Every line's columns as places in time; the places of all lines, sorted
  // and each once, are the score's columns in order.
  std::vector<std::vector<TimeKey>> keys(lines.size());
  std::vector<TimeKey> places;
  // A line's places come in time order as a rule: each line's run is merged
  // into those before it instead of sorting them all again (a long import
  // has hundreds of thousands).
  bool merged = true;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::vector<BuiltColumn>& columns = *lines[l];
    keys[l].reserve(columns.size());
    int lastTick = -1;
    int lastKind = -1;
    int order = 0;
    for (const BuiltColumn& c : columns) {
      const int kind = static_cast<int>(c.kind);
      order = c.tick == lastTick && kind == lastKind ? order + 1 : 0;
      lastTick = c.tick;
      lastKind = kind;
      keys[l].emplace_back(c.tick, kind, order);
    }
    const auto before = static_cast<std::ptrdiff_t>(places.size());
    places.insert(places.end(), keys[l].begin(), keys[l].end());
    if (merged && std::is_sorted(places.begin() + before, places.end())) {
      std::inplace_merge(places.begin(), places.begin() + before, places.end());
    } else {
      merged = false;
    }
  }
  if (!merged) std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  // The place of each of a line's columns: found walking along the places
  // when the line's columns come in time order, else looked up one by one.
  // Every column's key is among the places.
  const auto placesOf = [&places](const std::vector<TimeKey>& line) {
    std::vector<size_t> at(line.size());
    const bool inOrder = std::is_sorted(line.begin(), line.end());
    size_t place = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (inOrder) {
        while (places[place] < line[i]) ++place;
        at[i] = place;
      } else {
        at[i] = static_cast<size_t>(std::lower_bound(places.begin(), places.end(), line[i]) - places.begin());
      }
    }
    return at;
  };
  if (progress && !progress(1, 3)) return false;

  // The spacing before and after each place, when a single line is spaced out.
  std::vector<int> extraBefore(places.size(), 0);
  std::vector<int> extraAfter(places.size(), 0);
  if (spaceOut.on && lines.size() == 1) {
    const std::vector<BuiltColumn>& columns = *lines.front();
    const std::vector<size_t> at = placesOf(keys.front());
    for (size_t i = 0; i < columns.size(); ++i) {
      const BuiltColumn& c = columns[i];
      const size_t place = at[i];
      if (c.kind == ColumnKind::kBar) {
        extraBefore[place] += spaceOut.beforeBar;
        extraAfter[place] += spaceOut.afterBar;
      } else if (c.kind == ColumnKind::kMusic && c.length >= 960) {
        extraAfter[place] += spaceOut.afterHalf;
      } else if (c.kind == ColumnKind::kMusic && c.length >= 480) {
        extraAfter[place] += spaceOut.afterQuarter;
      }
    }
  }
  std::vector<int> positions(places.size(), 0);
  int next = firstPosition;
  for (size_t p = 0; p < places.size(); ++p) {
    next += std::clamp(extraBefore[p], 0, 4);
    positions[p] = next++;
    next += std::clamp(extraAfter[p], 0, 4);
  }
  if (progress && !progress(2, 3)) return false;
  for (size_t l = 0; l < lines.size(); ++l) {
    std::vector<BuiltColumn>& columns = *lines[l];
    const std::vector<size_t> at = placesOf(keys[l]);
    for (size_t i = 0; i < columns.size(); ++i) columns[i].column->SetPos(positions[at[i]]);
  }
  return true;
}

}  // namespace midiimport
