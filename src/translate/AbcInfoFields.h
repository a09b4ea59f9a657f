#pragma once
// The information fields of an ABC tune's header that a score keeps as a text
// line under a label ("C:Trad." reads as "Written by: Trad."), and that the
// ABC export gives back as the field, so that a tune's composer, origin,
// rhythm and sources go out as they came in.

#include <optional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

// The string-table id of the label a field's text line starts with, 0 for a
// field kept as plain text (or not kept). value: the field's text (a playing
// order and a part's label take labels of their own).
UINT AbcInfoFieldLabel(char letter, std::string_view value);

// The header field ("C:Trad.") a text line that starts with a field's label
// stands for, nothing for any other text. A playing order and a part's label
// stay text: players would order the tune's parts by them, and the score
// plays its lines as they stand.
std::optional<std::string> AbcInfoFieldOf(std::string_view text);
