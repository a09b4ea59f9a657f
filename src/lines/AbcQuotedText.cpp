// The text of an ABC string as it is written between its quotes, and read
// back.

#include "lines/AbcQuotedText.h"

#include <array>
#include <utility>

namespace {

// The entities read back as their characters, and written for them.
constexpr std::array<std::pair<std::string_view, char>, 4> kEntities{{
    {"&quot;", '"'},
    {"&#34;", '"'},
    {"&#92;", '\\'},
    {"&amp;", '&'},
}};

// The backslash escapes read back as their characters: a quote (which
// abcm2ps and abc2midi read so, but the writer writes "&quot;"), and those
// the writer writes for a ';' that abcm2ps would take for a line break and
// a '%' that abc2midi would take for the start of a comment, losing the rest
// of the music line.
constexpr std::array<std::pair<std::string_view, char>, 3> kEscapes{{
    {"\\\"", '"'},
    {"\\;", ';'},
    {"\\u0025", '%'},
}};

// A backslash at i would be read with what follows it as one character: as
// a quote inside the string, as one of the escapes above, or (to abcm2ps) as
// another character by its code (a backslash before 'u' and four hex digits,
// or before three octal digits); or it would take the closing quote into the
// string.
bool StartsEscape(std::string_view text, std::size_t i) {
  if (i + 1 == text.size()) return true;
  const char next = text[i + 1];
  return next == '"' || next == ';' || next == 'u' || (next >= '0' && next <= '7');
}

}  // namespace

std::string AbcQuotedText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      out += "&quot;";
    } else if (c == '\\' && StartsEscape(text, i)) {
      out += "&#92;";
    } else if (c == ';') {
      out += "\\;";
    } else if (c == '%') {
      out += "\\u0025";
    } else if (c == '&') {
      bool spellsEntity = false;
      for (const auto& [entity, character] : kEntities)
        spellsEntity = spellsEntity || text.substr(i, entity.size()) == entity;
      out += spellsEntity ? "&amp;" : "&";
    } else {
      out += c;
    }
  }
  return out;
}

std::string AbcUnquotedText(std::string_view written) {
  std::string out;
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Appends the character of the table's code written at i, if one is,
    // and leaves i on that code's last character.
    auto decode = [&](const auto& table) {
      for (const auto& [code, character] : table) {
        if (written.substr(i, code.size()) != code) continue;
        out += character;
        i += code.size() - 1;
        return true;
      }
      return false;
    };
    const bool decoded = (written[i] == '\\' && decode(kEscapes)) || (written[i] == '&' && decode(kEntities));
    if (!decoded) out += written[i];
  }
  return out;
}

std::size_t AbcStringEnd(std::string_view text, std::size_t open) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '"' && text[i - 1] != '\\') return i;
  }
  return std::string_view::npos;
}
