#pragma once
// The accidental symbols a column holds beside its notes, by symbol code, and
// the sign that alters a staff row's natural by a number of semitones. The
// staff's pitch reading, transposition and the ABC reader share them.

inline constexpr int kNaturalCode = 27;
inline constexpr int kSharpCode = 28;
inline constexpr int kDoubleSharpCode = 29;
inline constexpr int kFlatCode = 30;
inline constexpr int kDoubleFlatCode = 31;

constexpr bool IsAccidentalCode(int code) { return code >= kNaturalCode && code <= kDoubleFlatCode; }

// The sign that raises (positive) or lowers a natural by the shift (-2..2);
// 0 for a shift no sign makes.
constexpr int AccidentalOfShift(int shift) {
  switch (shift) {
    case -2:
      return kDoubleFlatCode;
    case -1:
      return kFlatCode;
    case 0:
      return kNaturalCode;
    case 1:
      return kSharpCode;
    case 2:
      return kDoubleSharpCode;
    default:
      return 0;
  }
}
