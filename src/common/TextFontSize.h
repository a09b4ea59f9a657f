#pragma once
// The largest size of a text font. A score file keeps its text fonts as
// numbers of any size at all, while the font dialog gives heights far below
// this and no width of their own (0: the face's); the layout makes a text
// line at most this many pixels high. A font's height and width are held to
// it where a score's fonts are read and where the view takes them, so that a
// line of text in a damaged font is no wider than its characters at the
// largest size: a width of over a billion pixels made a print of one text
// line hundreds of thousands of sheets wide. Signs are kept (a negative
// height gives the character height).

#include <algorithm>

#include "platform/GdiObjects.h"

inline constexpr int kLargestTextFontSize = 4096;

inline void HoldTextFontSize(LOGFONT& font) {
  font.lfHeight = std::clamp<LONG>(font.lfHeight, -kLargestTextFontSize, kLargestTextFontSize);
  font.lfWidth = std::clamp<LONG>(font.lfWidth, -kLargestTextFontSize, kLargestTextFontSize);
}
