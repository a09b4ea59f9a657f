#pragma once
// A whole score read from ABC text and written back, for the tests of the
// score writer: the lines the text reads as, and the text they write.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lines/KStaffLine.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "platform/CString.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"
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

// The names and texts over the staff lines, each with the time it is heard
// at counted from the start of the score ("Am@1920"; a text "^Slowly@0"),
// in the order of the lines and of each line's attachments. The number of a
// tempo mark is no text of the music.
inline std::string NamesHeard(const std::vector<std::unique_ptr<KLineObj>>& lines) {
  std::string out;
  int start = 0;
  for (const auto& line : lines) {
    auto* staff = dynamic_cast<KStaffLine*>(line.get());
    if (staff == nullptr) continue;
    const KLineTime time(*staff);
    for (POSITION node = staff->GetAttachments()->GetHeadPosition(); node != nullptr;) {
      const auto* a = dynamic_cast<const KExtendedObj*>(staff->GetAttachments()->GetNext(node));
      if (a == nullptr || a->GetKind() != KExtendedObj::kTextBox) continue;
      const std::string text(a->GetText().View());
      if (text.empty() || text.find_first_not_of("0123456789") == std::string::npos) continue;
      const std::string shown = text.substr(0, 2) == "@@" ? text.substr(2) : "^" + text;
      out += shown + "@" + std::to_string(start + time.TimeAt(a->GetPos())) + " ";
    }
    start += time.End();
  }
  return out;
}

// The PostScript an engraver draws of the ABC text; empty without one (the
// test is skipped).
inline std::string Engraved(const std::string& written) {
  const stavlin_test::TempFolder folder("abc-score-text");
  const std::string abc = (folder.Path() / "tune.abc").string();
  const std::string ps = (folder.Path() / "tune.ps").string();
  std::ofstream(abc, std::ios::binary) << written;
  int status = 0;
  const std::string said = stavlin_test::RunTool("abcm2ps -O '" + ps + "' '" + abc + "'", status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said.find("rror"), std::string::npos) << said;
  std::ifstream drawn(ps, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(drawn)), std::istreambuf_iterator<char>());
}

}  // namespace abcscoretext
