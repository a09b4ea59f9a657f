#pragma once
// A whole score read from ABC text and written back, for the tests of the
// score writer: the lines the text reads as, and the text they write.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "translate/AbcScoreWriter.h"
#include "translate/AbcTextToLines.h"

namespace abcscoretext {

// The score lines the text reads as, the empty entries left out.
inline std::vector<std::unique_ptr<KLineObj>> ReadScore(const std::string& text) {
  std::vector<std::optional<CString>> rows;
  std::string row;
  for (char c : text + "\n") {
    if (c == '\n') {
      rows.emplace_back(CString(std::string_view(row)));
      row.clear();
    } else if (c != '\r') {
      row += c;
    }
  }
  AbcTextRead read = ReadAbcTextLines(rows);
  std::vector<std::unique_ptr<KLineObj>> lines;
  for (AbcLineRead& entry : read.lines) {
    if (entry.line != nullptr) lines.push_back(std::move(entry.line));
  }
  if (read.continued != nullptr) lines.push_back(std::move(read.continued));
  return lines;
}

// The lines written as ABC, as the writer writes them ("\r\n" line ends).
inline std::string WriteScoreText(const std::vector<std::unique_ptr<KLineObj>>& lines) {
  ScoreExport score;
  for (const auto& line : lines) score.lines.push_back(line.get());
  return WriteAbcScore(score);
}

// The lines written as ABC, with "\n" line ends.
inline std::string WriteScore(const std::vector<std::unique_ptr<KLineObj>>& lines) {
  std::string text;
  for (char c : WriteScoreText(lines)) {
    if (c != '\r') text += c;
  }
  return text;
}

}  // namespace abcscoretext
