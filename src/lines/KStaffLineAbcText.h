// Reading the ABC writer's own music text again, step by step: its notes,
// bars, overlays and tuplet signs, and when its notes start
// (KStaffLineAbcText.cpp). The passes that fit the tuplet signs to a
// reader's counting work on this text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace abc_writer::abc_text {

// One step through a line of ABC music: what stands at `at`, and where the
// next thing starts.
enum class Token { kColumn, kOverlay, kBar, kTuplet, kOther };

bool IsNoteLetter(char c);
// Just past the `close` after `at` (the text's end where none follows).
std::size_t Closing(std::string_view text, std::size_t at, char close);
// The step at `at`, moving `at` past it; a tuplet sign is left for the
// caller to read (ReadSign).
Token Next(std::string_view text, std::size_t& at);

// The tuplet sign at `at` ("(p", "(p:q", "(p:q:r", "(p::r"): its parts as
// text, and where it ends.
struct Sign {
  std::string notes;
  std::string time;  // empty: none given
  int span = 0;      // 0: as many as its notes
  std::size_t end = 0;
};

Sign ReadSign(std::string_view text, std::size_t at);

// The onsets of the columns of notes and rests of one voice's text in a bar,
// in the line's units from the bar's start, and when the text ends.
struct VoiceTime {
  std::vector<double> onsets;
  double end = 0;
};

// None where the text holds a bar's rest, or a tuplet sign whose time hangs
// on the meter or that it leaves open: the text alone does not tell their
// time.
std::optional<VoiceTime> TimeOfVoice(std::string_view text);

}  // namespace abc_writer::abc_text
