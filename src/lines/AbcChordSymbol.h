#pragma once
// Which ABC strings with no placement sign ('^', '_', '<', '>', '@') are
// chord names over the staff, and which are texts.
//
// ABC engravers (abcm2ps) draw every such string as a chord symbol; abc2midi
// plays those that start with a note letter, after an opening parenthesis
// too, and passes over the others with a message. A name starts with a
// root letter A-G ("Am7", "F#m/C#"); a name in parentheses ("(G7)"), which
// musicians write for a chord that may be left out, and the sign for no
// chord ("N.C.", also written "NC" or "n.c.") are names too. Other strings
// ("Fine", "rit.") are texts over the music, as older ABC writes them.

#include <string_view>

// The text of the string (without its quotes) is a chord name.
bool IsAbcChordName(std::string_view text);
