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

}  // namespace

std::string AbcQuotedText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      out += "&quot;";
    } else if (c == '\\' && (i + 1 == text.size() || text[i + 1] == '"')) {
      out += "&#92;";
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
    if (written[i] == '\\' && i + 1 < written.size() && written[i + 1] == '"') {
      out += '"';
      ++i;
      continue;
    }
    bool decoded = false;
    if (written[i] == '&') {
      for (const auto& [entity, character] : kEntities) {
        if (written.substr(i, entity.size()) != entity) continue;
        out += character;
        i += entity.size() - 1;
        decoded = true;
        break;
      }
    }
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
