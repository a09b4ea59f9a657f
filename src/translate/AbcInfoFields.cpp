#include "translate/AbcInfoFields.h"

#include "platform/StringTable.h"

namespace {

struct KInfoField {
  char letter;
  UINT label;
};

// The fields a header may hold that the score keeps under a label, and the
// label of each.
constexpr KInfoField kLabelled[] = {
    {'A', 8138}, {'B', 8139}, {'C', 8140}, {'D', 8141}, {'F', 8142},
    {'G', 8143}, {'O', 8144}, {'R', 8147}, {'S', 8148}, {'Z', 8151},
};

// A playing order ("P:AABB") and a part's label ("P:A").
constexpr UINT kPlayingOrderLabel = 8145;
constexpr UINT kPartLabel = 8146;

}  // namespace

UINT AbcInfoFieldLabel(char letter, std::string_view value) {
  if (letter == 'P') return value.size() > 1 ? kPlayingOrderLabel : kPartLabel;
  for (const KInfoField& field : kLabelled) {
    if (field.letter == letter) return field.label;
  }
  return 0;
}

std::optional<std::string> AbcInfoFieldOf(std::string_view text) {
  for (const KInfoField& field : kLabelled) {
    const CString label = LoadString(field.label);
    const std::string_view labelText = label.View();
    if (text.size() > labelText.size() && text.substr(0, labelText.size()) == labelText) {
      return std::string(1, field.letter) + ":" + std::string(text.substr(labelText.size()));
    }
  }
  return std::nullopt;
}
