/*
 * Keeps, per thread, the pixel coverage of each text drawn in a font so that the same text is
 * rasterised once. CachedTextCoverage packs the font's fields, the smoothing and the text into one
 * key with KeyOf; on a miss it makes the QFont through QtFontMapper and hands it to WorkOut, which
 * measures the text and paints it, using SetUpCoveragePainter, into an 8-bit alpha image. A result
 * too large for an image is stored without one, so later calls skip measuring it but still get
 * null.
 */
#include "platform/qt/QtTextCoverage.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/qt/QtFontMapper.h"
#include "platform/qt/QtText.h"

namespace {

// Everything of the font that its drawing depends on, the smoothing, and the
// text: one string.
std::string KeyOf(const LOGFONT& font, bool smooth, std::string_view text) {
  std::string key;
  // Each field is widened to eight raw bytes, so every field takes a fixed width in the key and no
  // two fonts' fields can run together.
  const auto add = [&key](long long value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  add(font.lfHeight);
  add(font.lfWidth);
  add(font.lfEscapement);
  add(font.lfOrientation);
  add(font.lfWeight);
  add(font.lfItalic);
  add(font.lfUnderline);
  add(font.lfStrikeOut);
  add(font.lfCharSet);
  add(font.lfOutPrecision);
  add(font.lfClipPrecision);
  add(font.lfQuality);
  add(font.lfPitchAndFamily);
  add(smooth ? 1 : 0);
  // strnlen stops at the array's end when the face name fills it without a terminator.
  const size_t faceLength = strnlen(font.lfFaceName, sizeof font.lfFaceName);
  // The face's length comes before it, so face "Ab" with text "c" and face "A" with text "bc" make
  // different keys.
  add(static_cast<long long>(faceLength));
  key.append(font.lfFaceName, faceLength);
  key.append(text);
  return key;
}

KTextCoverage WorkOut(bool smooth, const QString& string, const QFont& font, const QFontMetrics& metrics) {
  KTextCoverage out;
  out.width = metrics.horizontalAdvance(string);
  out.ascent = metrics.ascent();
  out.cellHeight = out.ascent + metrics.descent();
  out.margin = out.cellHeight;
  // In long long so that adding the margins cannot overflow int; e.g. width 40 and cell 16 give 72
  // x 48 = 3456 pixels, well under the limit.
  const long long width = static_cast<long long>(out.width) + 2 * out.margin;
  const long long height = static_cast<long long>(out.cellHeight) + 2 * out.margin;
  // Returned with a null image, which CachedTextCoverage stores and then answers with nullptr.
  if (width <= 0 || height <= 0 || width * height > kLargestKeptCoverage) return out;
  out.coverage = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_Alpha8);
  if (out.coverage.isNull()) return out;
  // A new QImage's pixels are not set, and every uncovered pixel must read 0.
  out.coverage.fill(0);
  {
    QPainter painter(&out.coverage);
    SetUpCoveragePainter(painter, font, smooth);
    // The baseline goes at margin + ascent, putting the cell's top-left corner at (margin,
    // margin).
    painter.drawText(QPointF(out.margin, out.margin + out.ascent), string);
  }
  return out;
}

}  // namespace

void SetUpCoveragePainter(QPainter& painter, const QFont& font, bool smooth) {
  painter.setRenderHint(QPainter::TextAntialiasing, smooth);
  painter.setRenderHint(QPainter::Antialiasing, smooth);
  QFont drawn = font;
  if (!smooth) drawn.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(drawn);
  painter.setPen(QColor(0, 0, 0, 255));
}

const KTextCoverage* CachedTextCoverage(const LOGFONT& font, bool smooth, std::string_view text) {
  // A text too large to keep is kept as such (without its coverage), so
  // that it is not measured twice each time it is drawn.
  thread_local std::unordered_map<std::string, KTextCoverage> kept;
  std::string key = KeyOf(font, smooth, text);
  auto found = kept.find(key);
  if (found == kept.end()) {
    const QFont qfont = QtFontMapper::ToQFont(font);
    const QFontMetrics metrics(qfont);
    KTextCoverage made = WorkOut(smooth, ToQString(text), qfont, metrics);
    // When full, the whole store is dropped rather than one entry, so its size never passes
    // kMostKeptTexts.
    if (kept.size() >= static_cast<size_t>(kMostKeptTexts)) kept.clear();
    found = kept.emplace(std::move(key), std::move(made)).first;
  }
  return found->second.coverage.isNull() ? nullptr : &found->second;
}
