// The order the ABC writer writes a bar's two voices in. The reader draws a
// bar's first voice with stems up and its overlay with stems down, unless
// the first voice starts with rests beside whole notes or breves alone of
// the overlay ("z15zA16 & A16-A4"): it holds those to be the upper voice's,
// and the voices change places. Written so, the staff's voices would come
// back swapped.

#include <map>
#include <set>
#include <string>

#include "lines/KStaffLineAbcParts.h"
#include "model/KChord.h"

namespace abc_writer {

VoiceItem ItemOf(const KChord& column, const EntryMask& part) {
  bool notes = false;
  bool rests = false;
  bool stems = false;
  for (int i = 0; i < column.GetNoteCount() && static_cast<std::size_t>(i) < part.size(); ++i) {
    if (!part[static_cast<std::size_t>(i)]) continue;
    const int code = column.GetNote(i).code;
    if (IsNoteEntry(code)) {
      notes = true;
      stems = stems || (code != KChord::kWholeNote && code != KChord::kBreve);
    } else if (RestTicks(code) > 0) {
      rests = true;
    }
  }
  if (!notes) return rests ? VoiceItem::kRests : VoiceItem::kNone;
  return stems || rests ? VoiceItem::kOther : VoiceItem::kWholes;
}

void AddItem(VoiceItems& items, int start, VoiceItem item) {
  if (item == VoiceItem::kNone) return;
  const auto [at, added] = items.emplace(start, item);
  // (Two things of one voice that start together: neither is told apart.)
  if (!added && at->second != item) at->second = VoiceItem::kOther;
}

namespace {

// Rests of the first voice beside whole notes or breves alone of the second
// that start with them, at `start`.
bool RestsBesideWholes(const VoiceItems& first, const VoiceItems& second, int start) {
  const auto rests = first.find(start);
  const auto wholes = second.find(start);
  return rests != first.end() && wholes != second.end() && rests->second == VoiceItem::kRests &&
         wholes->second == VoiceItem::kWholes;
}

}  // namespace

bool ReaderTurnsVoicesFirst(const VoiceItems& first, const VoiceItems& second) {
  std::set<int> starts;
  for (const auto* items : {&first, &second}) {
    for (const auto& [start, item] : *items) starts.insert(start);
  }
  for (const int start : starts) {
    if (RestsBesideWholes(first, second, start)) return true;
    // (Where the voices turn after a note, that note keeps its stem and
    // those after it turn: no order of the voices writes that back.)
    for (const auto* items : {&first, &second}) {
      const auto at = items->find(start);
      if (at != items->end() && at->second != VoiceItem::kRests) return false;
    }
  }
  return false;
}

bool ReaderMayTurnVoices(const VoiceItems& first, const VoiceItems& second) {
  for (const auto& [start, item] : first) {
    if (RestsBesideWholes(first, second, start)) return true;
  }
  return false;
}

bool ReadInEitherOrder(const std::string& voice) {
  for (std::size_t i = 0; i < voice.size(); ++i) {
    const char c = voice[i];
    // Slurs and tuplets are read across the "&" in the order of the text,
    // and so are grace notes before the other voice's notes and chord names;
    // inline fields and endings hold from where they stand.
    if (c == '(' || c == ')' || c == '{' || c == '"' || c == '[') {
      if (c != '[') return false;
      // (A chord, "[CE]", is read alike in either voice.)
      const char next = i + 1 < voice.size() ? voice[i + 1] : '\0';
      if ((next >= '0' && next <= '9') || (i + 2 < voice.size() && voice[i + 2] == ':') || next == '|')
        return false;
    }
  }
  return true;
}

}  // namespace abc_writer
