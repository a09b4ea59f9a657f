#pragma once
// The geometry of staffs and tablature in the view's units, in one place: the
// layout, the drawing, the caret, the mouse and the keys all place rows with
// these. Values indexed [2] are per symbol size (0 small, 1 large).
//
// A staff row is half a staff space high (a line or a space); rows count
// diatonic steps down the page, row 14 is the top staff line, row 18 the
// middle line and row 22 the bottom line (F5, B4 and E4 under the treble
// clef), and a row r stands (r - 14) rows below the top line. A percussion
// staff stands six rows higher than a pitched one.
//
// The caret on a staff row reaches a row above and below it; a click takes
// the row whose line or space it is on or just under.
//
// Tablature rows are one string apart (the string spacing and a pixel), row 2
// the top string of six, where a staff's top line would be; the caret and a
// click's band of a row start half a string above its string.

// Half a staff space: the height of one staff row (a line or a space).
inline constexpr int g_StaffStep[2] = {3, 4};
// A staff space: the distance between staff lines (also the bow height of curves).
inline constexpr int g_StaffLineSpacing[2] = {6, 8};
// The staff rows of the top, middle and bottom staff lines.
inline constexpr int g_StaffTopLineRow = 14;
inline constexpr int g_StaffMiddleLineRow = 18;
inline constexpr int g_StaffBottomLineRow = 22;
// The rows a staff's notes and marks may stand on.
inline constexpr int g_FirstStaffRow = 1;
inline constexpr int g_LastStaffRow = 36;
// How far below the top staff line a staff row lies, in pixels of the symbol
// size (negative above the line).
constexpr int StaffRowOffset(int row, int size) { return (row - g_StaffTopLineRow) * g_StaffStep[size]; }
// The tablature row of the top string of six or more.
inline constexpr int g_TabTopStringRow = 2;
// How far below the top string a tablature row lies, in pixels, at a string
// spacing (negative above it).
constexpr int TabRowOffset(int row, int spacing) { return (row - g_TabTopStringRow) * (spacing + 1); }
// The rows of a tuning's first and last string: six strings or more start on
// the top string's row, fewer a row lower.
constexpr int TabFirstStringRow(int strings) {
  return strings < 6 ? g_TabTopStringRow + 1 : g_TabTopStringRow;
}
constexpr int TabLastStringRow(int strings) { return TabFirstStringRow(strings) + strings - 1; }
// The lowest tablature row the caret, a click or an attachment may stand on:
// the rhythm's stems and beams hang in the rows under the strings.
inline constexpr int g_LastTabRow = 9;
// The row the caret and the mouse count a tablature line's rows from, so that
// a row's box and band start half a string above its string.
inline constexpr double g_TabCaretOriginRow = g_TabTopStringRow + 0.5;
// Rows a percussion staff's notes stand above a pitched staff's.
inline constexpr int g_PercussionRaise = 6;
