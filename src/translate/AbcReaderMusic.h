#pragma once
// The music-line half of the ABC reader: one line of notes, rests, bars and
// signs read into a treble staff line (or into the line a "\" left open).

#include <memory>
#include <string_view>

class KLineObj;

// text: the line without its comment, trimmed, not empty. Returns the staff
// line, or null (empty result, or the line stays open for continuation).
std::unique_ptr<KLineObj> ReadAbcMusicLine(std::string_view text, int continuation);
