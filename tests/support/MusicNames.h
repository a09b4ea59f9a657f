#pragma once
// Symbols and staff rows as a musician names them, for column dumps and
// failure messages: a note column's code 10 on row 22 of a treble staff reads
// "E4 half" (in a dump "half@22"), code 36 "dot", a fret code on a tablature
// string "fret 12 on string 2" (in a dump "fret-12@2"). Symbols
// without a short name here take the meaning their toolbox prompt gives
// ("Trill", "Start repeat").

#include <cctype>
#include <ostream>
#include <string>
#include <utility>

#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KListLine.h"
#include "platform/CObList.h"
#include "platform/CString.h"
#include "platform/StringTable.h"

namespace musicnames {

// "C4" for MIDI note 60, with a sharp for the black keys.
inline std::string MidiNoteName(int midiNote) {
  static constexpr const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  const int octave = (midiNote >= 0 ? midiNote / 12 : (midiNote - 11) / 12) - 1;
  const int degree = ((midiNote % 12) + 12) % 12;
  return kNames[degree] + std::to_string(octave);
}

// The natural note a row of a staff of the type stands for ("E4" for row 22
// of a treble staff).
inline std::string StaffRowName(int staffType, int row) {
  return MidiNoteName(KStaffLine::NaturalPitchAtRow(staffType, row) + 20);
}

// The meaning of a symbol as its toolbox prompt gives it: the text after the
// key ("t (eigh_t_h)  8th note with tail up" gives "8th note with tail up").
inline std::string PromptMeaning(unsigned id) {
  CString text;
  if (!LoadString(text, id) || text.IsEmpty()) return "";
  const std::string prompt = text.Str();
  const std::size_t gap = prompt.find("  ");
  return gap == std::string::npos ? prompt : prompt.substr(gap + 2);
}

// A symbol code of a staff or tablature column: "quarter", "quarter, stem
// down", "half rest", "dot", "bar line", "sharp", "fret 3"... Codes 200 and up
// other than these have no toolbox prompt (30100 + code would reach into the
// alternate symbols' prompts).
inline std::string SymbolName(int code) {
  static constexpr const char* kValues[] = {"eighth", "sixteenth", "32nd", "64th", "quarter", "half"};
  static constexpr const char* kRests[] = {"whole rest",     "half rest", "quarter rest", "eighth rest",
                                           "sixteenth rest", "32nd rest", "64th rest"};
  if (code >= 0 && code <= 11) return std::string(kValues[code / 2]) + (code % 2 == 0 ? "" : ", stem down");
  if (code == KChord::kWholeNote) return "whole";
  if (code == KChord::kBreve) return "breve";
  if (code == 13) return "grace note";
  if (code >= 14 && code <= 20) return kRests[code - 14];
  if (code == 21) return "bar line";
  if (code == KChord::kDot) return "dot";
  if (code == KChord::kDoubleDot) return "double dot";
  if (code == KChord::kTimeSignature) return "time signature";
  if (code == KChord::kKeySignature) return "key signature";
  if (code >= KChord::kFirstFret && code <= KChord::kLastFret)
    return "fret " + std::to_string(code - KChord::kFirstFret);
  const std::string meaning = code >= KChord::kFlaggedBase && code < KChord::kFlaggedBase + 200
                                  ? PromptMeaning(30300 + static_cast<unsigned>(code - KChord::kFlaggedBase))
                              : code >= 0 && code < 200 ? PromptMeaning(30100 + static_cast<unsigned>(code))
                                                        : "";
  return meaning.empty() ? "symbol " + std::to_string(code) : meaning;
}

// A symbol code as one word, as a column dump shows it: "quarter",
// "half-stem-down", "dot", "bar-line", "fret-3", "tie-below-one-column"; the
// words of its name without what stands in brackets, joined by hyphens. An
// alternate symbol starts with "alt-" ("alt-grace-note" beside the plain
// "grace-note").
inline std::string SymbolWord(int code) {
  const std::string name = SymbolName(code);
  std::string word = code >= KChord::kFlaggedBase && code != KChord::kBreve ? "alt" : "";
  int depth = 0;
  bool gap = !word.empty();
  // A prompt's advice ("..., then type its tempo") is no part of the name.
  const std::string named = name.substr(0, name.find(", then "));
  for (const char c : named) {
    if (c == '(') ++depth;
    if (depth > 0) {
      if (c == ')') --depth;
      gap = true;
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      gap = true;
      continue;
    }
    if (gap && !word.empty()) word += '-';
    gap = false;
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return word;
}

// An extended object's kind as one word: "tie", "slur", "tuplet-number",
// "text-box", "crescendo", "decrescendo", "line-or-v", "double-bar"; the
// bracket lines by their style number ("bracket-line-7", "dashed-bracket-line-14").
inline std::string ExtendedObjectWord(int kind) {
  static constexpr const char* kWords[] = {"tie",       "slur",        "tuplet-number", "text-box",
                                           "crescendo", "decrescendo", "line-or-v"};
  if (kind >= 0 && kind <= 6) return kWords[kind];
  if (kind == 21) return "double-bar";
  if (kind >= 7 && kind <= 24)
    return std::string(kind >= 14 && kind <= 20 ? "dashed-" : "") + "bracket-line-" + std::to_string(kind);
  return kind < 0 ? "hidden-object" : "object-kind-" + std::to_string(kind);
}

// A time signature's number entry: "common-time" (98), "cut-time" (99), or
// the number it stands for (code - 99: 103 is a 4).
inline std::string MeterWord(int code) {
  if (code == 98) return "common-time";
  if (code == 99) return "cut-time";
  return std::to_string(code - 99);
}

// Entry i of a column as a dump shows it: its symbol word and its row
// ("half-stem-down@22"), on a tablature column the string alone when asked
// ("fret-2@4"). A signature's entries after the first are its numbers, not
// symbols: a time signature's beats and note value ("time-signature@1,3@1,8@1"),
// a key signature's key code ("key-signature@1,3@1").
inline std::string EntryToken(const KChord& column, int i, bool stringUnits) {
  const NotePair note = column.GetNote(i);
  const int first = column.GetNote(0).code;
  const int row = column.IsTabColumn() && stringUnits ? note.position % 10 : note.position;
  std::string word = SymbolWord(note.code);
  if (i > 0 && first == KChord::kTimeSignature) word = MeterWord(note.code);
  if (i > 0 && first == KChord::kKeySignature) word = std::to_string(note.code);
  return word + '@' + std::to_string(row);
}

// One entry of a column: on a staff the note's pitch and value ("E4 half"),
// or the symbol and the row it stands on ("dot on E4"); on a tablature line
// the symbol and its string ("fret 12 on string 2"); a signature's numbers
// as they read ("3", "common-time", "key 3").
inline std::string EntryName(const KChord& column, int staffType, int i) {
  const NotePair note = column.GetNote(i);
  const int first = column.GetNote(0).code;
  if (i > 0 && first == KChord::kTimeSignature) return MeterWord(note.code);
  if (i > 0 && first == KChord::kKeySignature) return "key " + std::to_string(note.code);
  if (column.IsTabColumn()) return SymbolName(note.code) + " on string " + std::to_string(note.position % 10);
  const std::string row = StaffRowName(staffType, note.position);
  const bool isNote = (note.code >= 0 && note.code <= 13) || note.code == KChord::kBreve;
  return isNote ? row + " " + SymbolName(note.code) : SymbolName(note.code) + " on " + row;
}

// A column's entries, joined by " + ".
inline std::string ColumnName(const KChord& column, int staffType) {
  std::string out;
  for (int i = 0; i < column.GetNoteCount(); ++i)
    out += (i > 0 ? " + " : "") + EntryName(column, staffType, i);
  return out;
}

}  // namespace musicnames

namespace musicnames {

// A line's columns as compared ("pos:symbol@row,symbol@row pos:...") and as a
// failure message shows them: the symbols on their rows, then each column
// named with its pitches ("0:half@22 1:dot@22  [0: E4 half | 1: dot on E4]").
struct LineDump {
  std::string text;
  std::string names;
  operator std::string() const { return text; }  // NOLINT: compared and kept as its text
};

inline bool operator==(const LineDump& dump, const std::string& text) { return dump.text == text; }
inline bool operator==(const LineDump& dump, const char* text) { return dump.text == text; }
inline std::ostream& operator<<(std::ostream& out, const LineDump& dump) {
  return out << dump.text << "  [" << dump.names << "]";
}

// A note line's columns: "pos:symbol@row,symbol@row pos:...", a tablature
// column's rows as its raw positions or (stringUnits) as the string alone.
inline LineDump DumpColumns(const KListLine* line, bool stringUnits) {
  LineDump out;
  if (line == nullptr) return out;
  const CObList* objects = line->GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const auto* chord = dynamic_cast<const KChord*>(objects->GetNext(node));
    if (chord == nullptr) continue;
    if (!out.text.empty()) {
      out.text += ' ';
      out.names += " | ";
    }
    out.text += std::to_string(chord->GetPos()) + ':';
    for (int i = 0; i < chord->GetNoteCount(); ++i) {
      if (i > 0) out.text += ',';
      out.text += EntryToken(*chord, i, stringUnits);
    }
    out.names += std::to_string(chord->GetPos()) + ": " + ColumnName(*chord, line->GetType());
  }
  return out;
}

// A dump text made another way, with the line's columns named beside it.
inline LineDump WithNames(std::string text, const KListLine* line) {
  LineDump out = DumpColumns(line, false);
  out.text = std::move(text);
  return out;
}

}  // namespace musicnames
