// The end of a bar of two voices: what is left waiting, the order of the
// voices and their joining into one text.
// (Methods of TwoVoiceBarWriter, see KStaffLineAbcVoiceBar.h.)

#include "lines/KStaffLineAbcVoiceBar.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"
#include "lines/KStaffLineAbcVoiceParts.h"
#include "model/AccidentalCodes.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "model/KListLineBeams.h"
#include "model/NoteValues.h"

namespace abc_writer {

// The slurs the lower voice opened that end on a note the upper voice has
// alone are left out (see ChooseSlurEndVoice).
void TwoVoiceBarWriter::LeaveOutLowerSlurs(const KChord* column) {
  const int pos = column->GetPos();
  if (closeBelow) {
    std::string ends;
    Flush(pieces.after, pos, ends);
    std::string& lower = voices[kLower];
    int k = SlurSigns(ends, ')');
    for (; k > 0 && slurs.slursOpenBelow > 0; --k, --slurs.slursOpenBelow) {
      // The lower voice's last "(" is the slur's where no ")" follows it:
      // that slur is the one still open. One a ")" follows is another's,
      // closed already: the bar is written again without slurs opened in
      // the lower voice (see JoinVoices).
      bool erased = false;
      for (std::size_t i = lower.size(); i-- > 0 && !erased;) {
        if (lower[i] == '(' && SlurSigns(lower.substr(i, 2), '(') == 1) {
          if (SlurSigns(lower.substr(i), ')') > 0) slurs.leftOut = true;
          lower.erase(i, 1);
          erased = true;
        }
      }
      if (!erased) slurs.leftOut = true;
    }
    // So is one whose lower voice closes slurs it did not open: its ")"
    // signs pair with the other voice's "(" signs too, in the order of
    // time, and the "(" left out may have been one of those it closes.
    if (SlurSigns(lower, ')') > SlurSigns(lower, '(')) slurs.leftOut = true;
    // (The ends of slurs opened before go with the upper voice's note.)
    voices[kUpper].append(static_cast<std::size_t>(k), ')');
  }
}

// A voice's last rest needs no sign of a tuplet of its own: read back, it
// and the other voice's rest that starts with it are one column, which
// the line's time scales in both voices again, and nothing of the voice
// waits for it to end.
void TwoVoiceBarWriter::DropLastRestSigns() {
  for (const int voice : {kUpper, kLower}) {
    if (const auto [at, size, end] = lastRestSign[voice]; size > 0 && end == voices[voice].size())
      voices[voice].erase(at, size);
  }
}

// A tie sign after the last notes of a voice, where the other voice's
// notes are struck when they have ended, holds nothing: ABC ties a note
// only to the next note of its own voice, and the voice has none in the
// bar. It is left out. (On the line's last notes it holds them on. Beside
// further overlays, whose notes read back into its column, it may hold
// theirs.)
void TwoVoiceBarWriter::DropTiesEndingVoiceEarly() {
  if (!overlays.extraVoices.empty()) return;
  for (const int voice : {kUpper, kLower}) {
    std::string& text = voices[voice];
    if (text.empty() || text.back() != '-') continue;
    const bool struckAfter = std::any_of(columns.begin(), columns.end(), [&](const KChord* column) {
      const KColumnTime* timed = time.At(column->GetPos());
      return timed != nullptr && timed->kind == KColumnTime::Kind::kNotes && timed->start >= clock[voice];
    });
    if (struckAfter) text.pop_back();
  }
}

// Every voice written lasts as long as the bar: one that ends before the
// next column after the bar (its bar line) starts is filled up with rests.
// A player runs each voice on by its own notes and rests alone, so the next
// bar of a shorter voice would start too early; the staff and the reader
// start it with the bar line. (A voice whose last notes a tie holds on is
// left as it is: a rest would part the tie; so are voices OrderVoices
// turned, whose texts no longer follow their clocks.)
void TwoVoiceBarWriter::FillShortVoices() {
  if (voicesTurned || voices[kLower].empty() || !overlays.extraVoices.empty()) return;
  const bool tuplet = std::any_of(columns.begin(), columns.end(), [this](const KChord* column) {
    const KColumnTime* timed = time.At(column->GetPos());
    return timed != nullptr && timed->tupletNum != timed->tupletDen;
  });
  if (tuplet) return;
  // (Nor beside whole notes or breves, which have no stem to tell their
  // voice by: read back beside a rest they may change voices; nor in a bar
  // with inline fields, which the reader sets by the columns around them.)
  const bool stemless = std::any_of(columns.begin(), columns.end(), [](const KChord* column) {
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const int code = column->GetNote(i).code;
      if (code == KChord::kWholeNote || code == KChord::kBreve) return true;
    }
    return false;
  });
  const auto holdsField = [](const std::string& text) {
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
      if (at + 2 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1])) != 0 && text[at + 2] == ':')
        return true;
    return false;
  };
  if (stemless || holdsField(voices[kUpper]) || holdsField(voices[kLower])) return;
  const int last = columns.back()->GetPos();
  const auto& timeline = time.Columns();
  const auto next = std::find_if(timeline.begin(), timeline.end(),
                                 [last](const KColumnTime& timed) { return timed.pos > last; });
  if (next == timeline.end() || next->kind != KColumnTime::Kind::kBar) return;
  const int end = next->start;
  // (Only where the lower voice ends the bar with its notes: an ending or
  // a field after the bar's last column stands after the voice that sounds
  // longest, which the reader tells by where each voice's last part starts.)
  if (clock[kLower] != end || !graces.empty() || voices[kLower].size() != lowerMusicEnd) return;
  const auto fill = [&](std::string& text, int from) {
    if (from >= end || text.empty() || text.back() == '-') return;
    // Each rest starts where a column of the bar does, and joins it.
    const std::vector<int> rests = GapRests(from, end, onsets);
    if (rests.empty() || *std::min_element(rests.begin(), rests.end()) < kShortestRest) return;
    for (const int rest : rests) text += "z" + LengthText(rest, unit);
  };
  fill(voices[kUpper], clock[kUpper]);
}

void TwoVoiceBarWriter::WriteFieldsLeftWaiting() {
  // (Fields waiting for a rest of the upper voice, which has ended, stay in
  // the lower voice.)
  // Their key fields go at the end of the upper voice.
  std::string keysLeft;
  for (auto waiting = fieldsBeforeUpperRest.rbegin(); waiting != fieldsBeforeUpperRest.rend(); ++waiting) {
    std::string others = waiting->second.first;
    keysLeft.insert(0, TakeKeyFields(others));
    InsertInVoice(kLower, waiting->second.second, others, true);
  }
  voices[kUpper] += NewKeys(keysLeft);
}

void TwoVoiceBarWriter::WriteGracesAndSlursLeft() {
  // Grace notes after the bar's last note stand at the end of the voice
  // that sounds longest, where the line has them.
  if (!graces.empty()) voices[clock[kUpper] >= clock[kLower] ? kUpper : kLower] += "{" + graces + "}";
  // (Slur ends whose upper notes went to the lower voice after all close
  // the upper voice.)
  for (const auto& [start, ends] : slurs.heldSlurEnds) voices[kUpper] += ends;
  for (const auto& [start, starts] : slurs.heldSlurStarts) voices[kUpper] += starts;
}

void TwoVoiceBarWriter::WriteEndingAtBarLine() {
  // An ending that starts at the bar line after the bar stands there when
  // its sign ends the voice whose last note or rest starts last (the upper
  // one where both start theirs together, a further overlay only where its
  // notes start later than both): the reader starts it a column after that
  // voice's last, which is the bar line only after the bar's last column.
  std::string* endingVoice = &voices[kUpper];
  int lastStart = items[kUpper].empty() ? -1 : items[kUpper].rbegin()->first;
  if (!voices[kLower].empty() && !items[kLower].empty() && items[kLower].rbegin()->first > lastStart) {
    endingVoice = &voices[kLower];
    lastStart = items[kLower].rbegin()->first;
  }
  for (std::size_t k = 0; k < overlays.extraVoices.size(); ++k) {
    if (overlays.extraVoices[k].empty() || overlays.extraLastStart[k] <= lastStart) continue;
    endingVoice = &overlays.extraVoices[k];
    lastStart = overlays.extraLastStart[k];
  }
  for (const KColumnTime& after : time.Columns()) {
    if (after.pos <= columns.back()->GetPos()) continue;
    if (after.kind != KColumnTime::Kind::kBar) break;
    for (auto it = pieces.before.begin(); it != pieces.before.end() && it->first <= after.pos;) {
      const std::string& sign = it->second;
      if (sign.size() == 2 && sign[0] == '[' && sign[1] >= '1' && sign[1] <= '9') {
        *endingVoice += sign;
        it = pieces.before.erase(it);
      } else {
        ++it;
      }
    }
    break;
  }
}

void TwoVoiceBarWriter::WriteFieldsAfterLastColumn() {
  // A lower voice with nothing in it (the bar's rests and notes all went
  // to the upper one) is no overlay: an empty one reads back as none.
  // A field after the bar's last column goes after the voice that sounds
  // longest (the one read last of those that do): the reader puts it where
  // the voice it follows ends.
  // (A key field goes at the end of the upper voice, whose key the lower
  // one is read in.)
  voices[kUpper] += NewKeys(TakeKeyFields(fields));
  if (!fields.empty()) {
    std::string* longest = &voices[kUpper];
    int end = clock[kUpper];
    if (!voices[kLower].empty() && clock[kLower] >= end) {
      longest = &voices[kLower];
      end = clock[kLower];
    }
    for (std::size_t k = 0; k < overlays.extraVoices.size(); ++k) {
      if (overlays.extraClock[k] >= end) {
        longest = &overlays.extraVoices[k];
        end = overlays.extraClock[k];
      }
    }
    *longest += fields;
    fields.clear();
  }
}

void TwoVoiceBarWriter::OrderVoices() {
  // Where the reader would turn the voices before it reads a note (the
  // upper voice starts with rests beside whole notes or breves alone of the
  // lower one), the lower voice goes first: read back, either way its notes
  // are drawn with stems up, and the staff writes it first again. (Only
  // where nothing in the voices is read by their order, and the reader does
  // not turn them that way round.)
  const bool lowerFirst = !byLength && overlays.extraVoices.empty() && !voices[kLower].empty() &&
                          ReaderTurnsVoicesFirst(items[kUpper], items[kLower]) &&
                          !ReaderMayTurnVoices(items[kLower], items[kUpper]) &&
                          ReadInEitherOrder(WithoutClosedSlurs(voices[kUpper], voices[kLower])) &&
                          ReadInEitherOrder(WithoutClosedSlurs(voices[kLower], voices[kUpper]));
  if (lowerFirst) {
    std::swap(voices[kUpper], voices[kLower]);
    voicesTurned = true;
  } else if (const int turn = ReaderTurnsVoicesAt(items[kUpper], items[kLower]);
             !byLength && !voices[kLower].empty() && turn >= 0 &&
             !ReaderMayTurnVoices(items[kLower], items[kUpper], turn)) {
    // Where it turns them after notes, their music from there on changes
    // over, as the reader draws it.
    ChangeVoicesOverAt(voices[kUpper], voices[kLower], barStart, turn, unit);
    voicesTurned = true;
  }
}

void TwoVoiceBarWriter::SplitOverlayRests() {
  // The further overlays' rests start with columns as the bar reads back:
  // those of its notes and the rests that start columns of their own, known
  // now that every voice is written. Read back, rests of the voices the
  // overlay's rests were written before (a voice catching up at the same
  // column, or later) stand as columns all the same, and the bar written
  // again splits the overlay's rests at them from the start: so they are
  // split here.
  for (std::size_t k = 0; k < overlays.extraVoices.size(); ++k) {
    std::string& text = overlays.extraVoices[k];
    std::size_t silence = 0;
    for (std::size_t at = text.find(kOverlayRestsOpen); at != std::string::npos;
         at = text.find(kOverlayRestsOpen, at)) {
      const std::size_t end = text.find(kOverlayRestsClose, at + 1);
      std::string restText = text.substr(at + 1, end - at - 1);
      if (silence < overlays.extraSilences[k].size()) {
        const auto [from, to] = overlays.extraSilences[k][silence++];
        // (Not where one would be shorter than the reader makes a rest.)
        if (const std::vector<int> rests = OverlayGapRests(from, to, readOnsets);
            !rests.empty() && *std::min_element(rests.begin(), rests.end()) >= kShortestRest) {
          restText.clear();
          for (const int rest : rests) restText += "z" + LengthText(rest, unit);
        }
      }
      text.replace(at, end + 1 - at, restText);
      at += restText.size();
    }
  }
}

namespace {

// Whether an overlay's text holds nothing after its marked tuplet sign but
// one note or chord. (An overlay with more after it keeps its sign: left
// out there, the text read back played other notes.)
bool OneNoteAfterMark(const std::string& text) {
  std::size_t at = text.rfind(kOverlayTupletSignMark);
  if (at == std::string::npos) return false;
  ++at;
  if (at < text.size() && text[at] == '[') {
    at = text.find(']', at);
    if (at == std::string::npos) return false;
    ++at;
  } else {
    while (at < text.size() && (text[at] == '^' || text[at] == '_' || text[at] == '=')) ++at;
    if (at >= text.size() || std::isalpha(static_cast<unsigned char>(text[at])) == 0) return false;
    ++at;
    while (at < text.size() && (text[at] == ',' || text[at] == '\'')) ++at;
  }
  while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) != 0 || text[at] == '/')) ++at;
  return at == text.size();
}

}  // namespace

void TwoVoiceBarWriter::KeepOverlayTupletSigns() {
  // The one-note signs of a tuplet of every voice stay in the last overlay
  // alone where every overlay bears one at one column and none elsewhere:
  // read back, those notes join one column under the lower voice's tuplet,
  // and the text read back writes the sign so. Else each overlay keeps its
  // own.
  const std::size_t many = overlays.extraVoices.size();
  const bool everyOverlaySigned =
      many > 1 &&
      std::any_of(extraTupletsWritten.begin(), extraTupletsWritten.end(),
                  [many](const auto& written) { return written.second == many; }) &&
      std::all_of(overlays.extraVoices.begin(), overlays.extraVoices.end(), [](const std::string& text) {
        return std::count(text.begin(), text.end(), kOverlayTupletSignMark) == 2;
      }) &&
      std::all_of(overlays.extraVoices.begin(), overlays.extraVoices.end() - 1,
                  [](const std::string& text) { return OneNoteAfterMark(text); });
  for (std::size_t k = 0; k < overlays.extraVoices.size(); ++k) {
    std::string& text = overlays.extraVoices[k];
    for (std::size_t at = text.find(kOverlayTupletSignMark); at != std::string::npos;
         at = text.find(kOverlayTupletSignMark, at)) {
      const std::size_t end = text.find(kOverlayTupletSignMark, at + 1);
      if (!everyOverlaySigned || k + 1 == overlays.extraVoices.size()) {
        text.erase(end, 1);
        text.erase(at, 1);
      } else {
        text.erase(at, end + 1 - at);
      }
    }
  }
  // The tuplet signs of the further overlays' notes stay in the last one
  // alone: the reader leaves that one's out where the lower voice's
  // tuplet scales the notes already, and joins an earlier one's to the
  // upper voice's tuplet, which would then scale that voice's notes too.
  for (std::size_t k = 0; k < overlays.extraVoices.size(); ++k) {
    std::string& text = overlays.extraVoices[k];
    for (std::size_t at = text.find(kOverlaySignMark); at != std::string::npos;
         at = text.find(kOverlaySignMark, at)) {
      const std::size_t end = text.find(kOverlaySignMark, at + 1);
      if (k + 1 == overlays.extraVoices.size()) {
        text.erase(end, 1);
        text.erase(at, 1);
      } else {
        text.erase(at, end + 1 - at);
      }
    }
  }
}

// The voices joined as overlays; sets what the writing tells its caller.
std::string TwoVoiceBarWriter::JoinVoices() {
  if (readBack != nullptr) *readBack = overlays.extraVoices.empty() ? std::set<int>() : readOnsets;
  std::string written = voices[kUpper];
  if (!voices[kLower].empty() || !overlays.extraVoices.empty()) written += " & " + voices[kLower];
  for (const std::string& extra : overlays.extraVoices) written += " & " + extra;
  placed = !(slurs.openedBelow && (slurs.leftOut || !overlays.extraVoices.empty())) &&
           std::all_of(slurs.heldLowerSlurStarts.begin(), slurs.heldLowerSlurStarts.end(),
                       [](const auto& held) { return held.second.empty(); });
  return written;
}

}  // namespace abc_writer
