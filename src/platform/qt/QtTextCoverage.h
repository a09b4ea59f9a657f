#pragma once
// The coverage of a text drawn in a font: how much of each pixel the glyphs
// cover (0..255), with the text's cell at (margin, margin) and room of a
// cell's height around it for what glyphs reach outside their cell (italic
// overhang, accents).
//
// Working out a text's coverage (the font made from its LOGFONT, the text
// shaped and measured, the glyphs rasterised) costs far more than blending
// it, and a score draws the same few texts over and over (fret numbers,
// finger and chord names), so the coverage of a text drawn at whole pixels
// is kept, by font and text, and the same text in the same font is worked
// out once: a glyph rasterised at a whole-pixel offset covers the same
// pixels wherever it stands. The store is per thread and bounded; a text too
// large for it is worked out each time.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <string_view>

#include "platform/GdiObjects.h"

struct KTextCoverage {
  int width = 0;       // the text's advance
  int ascent = 0;      // of the font
  int cellHeight = 0;  // ascent + descent
  int margin = 0;      // the room on each side of the cell (a cell's height)
  QImage coverage;     // 8-bit alpha: (width + 2 margin) x (cellHeight + 2 margin)
};

// Sets a painter on an 8-bit alpha image up to draw text coverage: full
// alpha in the font, antialiased when `smooth` (else the font drawn without
// antialiasing).
void SetUpCoveragePainter(QPainter& painter, const QFont& font, bool smooth);

// The text's coverage in the font, antialiased when `smooth`; null when the
// text is too large to keep (draw it by itself then).
const KTextCoverage* CachedTextCoverage(const LOGFONT& font, bool smooth, std::string_view text);

// The most texts kept at a time (the store starts afresh when it is full),
// and the largest coverage kept, in pixels (a word or a fret number takes a
// few thousand): at most 16 MB of coverage a thread.
inline constexpr int kMostKeptTexts = 512;
inline constexpr int kLargestKeptCoverage = 32768;
