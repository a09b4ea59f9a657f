#pragma once
// The bound of a line's indent. The indent comes from the score file, from
// the indent dialog (which takes any number) and from the line-label layout;
// the layout, the drawing and the pagination add it to a line's width. It is
// held to the largest indent the program gives new lines (the range of the
// default-indent preference), wherever it is read or set: a stored indent of
// a billion pixels would otherwise make a print of one line some hundred
// thousand blank sheets wide. The sign of a stored indent is kept (it is read
// as its absolute value).

#include <algorithm>

inline constexpr int kLargestLineIndent = 1000;

inline constexpr int BoundedLineIndent(int pixels) {
  return std::clamp(pixels, -kLargestLineIndent, kLargestLineIndent);
}
