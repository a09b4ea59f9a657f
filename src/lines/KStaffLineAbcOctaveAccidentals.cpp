// The accidentals a written line needs so that players that carry a bar's
// accidental to every octave of its letter sound the notes as the staff does.
//
// The staff (and the ABC reader) hold an accidental to the end of the bar on
// its own row only: "^Dd" is a d sharp and then a d natural. Many players
// carry it to the letter in every octave and play a second d sharp. A note
// whose letter took another accidental in another octave earlier in its voice
// of the bar is therefore written with the accidental it sounds ("^D=d"),
// which both readings agree on.

#include <array>
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "lines/KStaffLine.h"
#include "lines/KStaffLineAbcParts.h"

namespace abc_writer {

namespace {

constexpr std::string_view kLetters = "CDEFGAB";

// Semitones by letter (A..G) that a key the writer names sounds its notes
// with (the writer writes only the names of AbcKeyName).
std::array<int, 7> KeyShifts(std::string_view name) {
  for (int key = 0; key <= 15; ++key) {
    if (AbcKeyName(key) == name) return AbcKeySignatureAccidentals(key);
  }
  return {};
}

const char* ShiftText(int shift) {
  switch (shift) {
    case -2:
      return "__";
    case -1:
      return "_";
    case 1:
      return "^";
    case 2:
      return "^^";
    default:
      return "=";
  }
}

// The accidentals read so far in one voice of a bar: by letter and octave as
// the staff reads them, and by letter (with the octave it was written in) as
// players that carry them to every octave read them.
struct VoiceAccidentals {
  std::map<std::pair<int, int>, int> byOctave;
  std::map<int, std::pair<int, int>> byLetter;  // letter -> (shift, octave)
  void Clear() {
    byOctave.clear();
    byLetter.clear();
  }
};

}  // namespace

void WriteAccidentalsCarriedToOctaves(std::string& out, int lineKey) {
  std::array<int, 7> key = AbcKeySignatureAccidentals(lineKey);
  VoiceAccidentals voice;
  // Whether the bar from `from` on is written in overlaid voices. There the
  // staff's accidental stands for the notes of every voice after it on its
  // row, which the writer of the voices already keeps; a sign added to one
  // voice would reach the others' notes when the line is read back.
  auto overlaid = [&out](std::size_t from) {
    const std::size_t overlay = out.find('&', from);
    return overlay != std::string::npos && overlay < out.find('|', from);
  };
  bool inOverlay = overlaid(0);
  bool lineStart = true;
  for (std::size_t i = 0; i < out.size();) {
    const char c = out[i];
    // A header line ("M:3/4"): a key line sets the key.
    if (lineStart && i + 1 < out.size() && std::isalpha(static_cast<unsigned char>(c)) && out[i + 1] == ':') {
      std::size_t end = out.find('\n', i);
      if (end == std::string::npos) end = out.size();
      if (c == 'K') {
        std::string name = out.substr(i + 2, end - i - 2);
        name = name.substr(0, name.find_first_of(" \r"));
        key = KeyShifts(name);
        voice.Clear();
      }
      i = end;
      continue;
    }
    lineStart = c == '\n';
    if (c == '%') {
      // A comment, to the end of its line.
      const std::size_t end = out.find('\n', i);
      i = end == std::string::npos ? out.size() : end;
      continue;
    }
    if (c == '"' || c == '!') {
      // Text in quotes and decorations between signs are skipped whole.
      const std::size_t end = out.find(c, i + 1);
      i = end == std::string::npos ? out.size() : end + 1;
      continue;
    }
    if (c == '[' && i + 2 < out.size() && std::isalpha(static_cast<unsigned char>(out[i + 1])) && out[i + 2] == ':') {
      // An inline field; a key change starts the bar's accidentals afresh.
      const std::size_t end = out.find(']', i);
      if (end == std::string::npos) break;
      if (out[i + 1] == 'K') {
        const std::string field = out.substr(i + 3, end - i - 3);
        key = KeyShifts(field.substr(0, field.find(' ')));
        voice.Clear();
      }
      i = end + 1;
      continue;
    }
    if (c == '(') {
      // A slur or a tuplet sign with its numbers.
      ++i;
      while (i < out.size() && (std::isdigit(static_cast<unsigned char>(out[i])) || out[i] == ':')) ++i;
      continue;
    }
    if (c == '|' || c == '&' || (c == ':' && i + 1 < out.size() && out[i + 1] == ':')) {
      // A bar line ends the bar's accidentals; each overlay voice has its own.
      voice.Clear();
      ++i;
      if (c != '&') inOverlay = overlaid(i);
      continue;
    }
    // A note: its accidental, letter and octave marks.
    std::size_t at = i;
    int shift = 0;
    bool hasSign = false;
    while (at < out.size() && (out[at] == '^' || out[at] == '_' || out[at] == '=')) {
      shift += out[at] == '^' ? 1 : out[at] == '_' ? -1 : 0;
      hasSign = true;
      ++at;
    }
    const std::size_t letterAt = at;
    if (at >= out.size() || kLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(out[at])))) ==
                                std::string_view::npos) {
      i = hasSign ? at : i + 1;
      continue;
    }
    const bool lower = std::islower(static_cast<unsigned char>(out[at])) != 0;
    const int letter = static_cast<int>(kLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(out[at])))));
    int octave = lower ? 1 : 0;
    for (++at; at < out.size() && (out[at] == '\'' || out[at] == ','); ++at) octave += out[at] == '\'' ? 1 : -1;
    if (!hasSign) {
      const auto own = voice.byOctave.find({letter, octave});
      shift = own != voice.byOctave.end() ? own->second : key[static_cast<std::size_t>(kLetters[static_cast<std::size_t>(letter)] - 'A')];
      const auto carried = voice.byLetter.find(letter);
      if (!inOverlay && carried != voice.byLetter.end() && carried->second.second != octave &&
          carried->second.first != shift) {
        const std::string sign = ShiftText(shift);
        out.insert(letterAt, sign);
        at += sign.size();
      }
    }
    voice.byOctave[{letter, octave}] = shift;
    voice.byLetter[letter] = {shift, octave};
    i = at;
  }
}

}  // namespace abc_writer
