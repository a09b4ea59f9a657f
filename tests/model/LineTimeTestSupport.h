#pragma once
// What the line's time made of each column, as the line-time tables compare it.

#include <string>

#include "model/KLineTime.h"

// "start:end0/end1" of every column, separated by blanks: where the column
// starts and where each voice's clock stands after it.
inline std::string VoiceClocksText(const KLineTime& time) {
  std::string columns;
  for (const KColumnTime& column : time.Columns()) {
    columns += (columns.empty() ? "" : " ") + std::to_string(column.start) + ":" +
               std::to_string(column.voiceEnd[0]) + "/" + std::to_string(column.voiceEnd[1]);
  }
  return columns;
}
