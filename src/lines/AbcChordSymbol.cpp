// Which ABC strings with no placement sign are chord names.

#include "lines/AbcChordSymbol.h"

#include <cctype>
#include <string>

namespace {

bool IsRootLetter(char c) { return c >= 'A' && c <= 'G'; }

// "N.C.", "NC", "n. c.": the letters N and C alone, in either case, with
// dots and blanks between or after them.
bool IsNoChord(std::string_view text) {
  std::string letters;
  for (const char c : text) {
    if (c == '.' || c == ' ') continue;
    letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return letters == "NC";
}

}  // namespace

bool IsAbcChordName(std::string_view text) {
  if (text.empty()) return false;
  if (IsRootLetter(text[0])) return true;
  if (text[0] == '(' && text.size() > 1 && IsRootLetter(text[1])) return true;
  return IsNoChord(text);
}
