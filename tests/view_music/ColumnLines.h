// Staff lines of quarter-note columns for the wrap's tests, and their dump.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lines/KStaffLine.h"
#include "model/KChord.h"

namespace column_lines {

inline constexpr int kQuarterCode = 8;

// Columns given as (row, column): the row names the column in the dump.
using Columns = std::vector<std::pair<int, int>>;

// A staff line holding the columns in the order given (in order of position
// or not, as a damaged file may hold them).
inline std::unique_ptr<KStaffLine> LineOf(const Columns& columns) {
  auto line = std::make_unique<KStaffLine>(0, 0, 0);
  for (const auto& [row, column] : columns)
    line->GetObjList()->AddTail(new KChord(column, row, kQuarterCode, 0));
  line->UpdateTimeSigCache();
  return line;
}

// "row@column" for every column of the line, in list order.
inline std::string Dump(KStaffLine& line) {
  std::string out;
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const auto* column = AsChord(static_cast<const KPosObj*>(objects->GetNext(node)));
    if (!out.empty()) out += ' ';
    out += std::to_string(column->RawEntry(0).value) + "@" + std::to_string(column->GetPos());
  }
  return out;
}

}  // namespace column_lines
