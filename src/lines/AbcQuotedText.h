#pragma once
// The text of an ABC string (a chord name "Am", an annotation "^Slower") as
// it is written between its quotes, and read back.
//
// A quote would end the string early. It is written as the character
// entity "&quot;", which abcm2ps draws as a quote; the ABC players take the
// string whole, since no quote stands in it. (The backslash form "\"" that
// abcm2ps and abc2midi also accept is drawn by abcm2ps as an umlaut before a
// vowel: '\"u' is drawn as u-umlaut.) A backslash that ends the text would
// make the closing quote part of the string to abc2midi and abcm2ps, and
// one before a quote would keep abcm2ps from reading the quote's entity: it
// is written "&#92;" (abcm2ps draws it as a backslash over a note, but in a
// chord name it draws the '#' as a sharp). An ampersand that would read as
// one of those entities is written "&amp;" (abcm2ps then reads the rest of
// the entity's name as text). A ';' is written "\;": abcm2ps starts a new
// line of the text at a bare ';' (and at one it decodes from a character
// code before it splits the text). A '%' is written "\u0025", which abcm2ps
// draws as '%': abc2midi takes a bare '%' for the start of a comment, even
// inside a string, and loses the rest of the music line. So that these read
// back, a backslash before a quote, a ';', a 'u' or an octal digit is
// written "&#92;". Any other character is written as it is.

#include <string>
#include <string_view>

// The text as written between the quotes of an ABC string.
std::string AbcQuotedText(std::string_view text);

// The text of an ABC string as the user wrote it: the entities that the
// writer writes ("&quot;", "&#92;", "&amp;", and "&#34;"), the escapes it
// writes ("\;", "\u0025") and the backslash form of a quote ("\""), stand for
// their characters.
std::string AbcUnquotedText(std::string_view written);

// Where the ABC string that opens at `open` (a quote) closes: the next
// quote that no backslash stands before; npos when none does.
std::size_t AbcStringEnd(std::string_view text, std::size_t open);
