/*
 * Measures text widths and font metrics with QFontMetrics, for a paint device or, without one, the
 * screen. GetTextExtent keeps its results in two places chosen by length: short texts go into a
 * map keyed by the font's raw bytes followed by the text, and long ones into a small ring of slots
 * that is searched one slot at a time. Both places record the resolution they were measured at: a
 * changed resolution clears the map and stops the ring's old slots from matching. GetTextMetrics
 * is not kept; it measures on every call.
 */
#include "platform/qt/QtTextMeasurer.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/qt/QtFontMapper.h"
#include "platform/qt/QtText.h"

namespace {

QFontMetrics MetricsFor(const QFont& font, QPaintDevice* device) {
  return device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
}

// Texts up to this length are kept with their extents; of longer ones (rare,
// and measured in time linear in their length) only the last few are kept.
constexpr std::size_t kLongestKeptText = 256;
// The kept extents are forgotten when there are this many.
constexpr std::size_t kMostKeptExtents = 1 << 16;

// The font's bytes are the key's first part: equal fonts are equal bytes.
static_assert(std::has_unique_object_representations_v<LOGFONT>);

}  // namespace

const QtTextMeasurer& QtTextMeasurer::Screen() {
  static const QtTextMeasurer measurer;
  return measurer;
}

double QtTextMeasurer::Resolution() const {
  // Both logical resolutions packed into one number, x times 10000 plus y: 96 by 96 dpi gives
  // 960096, so a change in either one shows as a different value.
  if (m_device != nullptr) return m_device->logicalDpiX() * 10000.0 + m_device->logicalDpiY();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the resolution is 0.
  return screen != nullptr ? screen->logicalDotsPerInchX() * 10000.0 + screen->logicalDotsPerInchY() : 0;
}

CSize QtTextMeasurer::GetTextExtent(const LOGFONT& font, std::string_view text) const {
  const auto measure = [&] {
    const QFontMetrics metrics = MetricsFor(QtFontMapper::ToQFont(font), m_device);
    return CSize{metrics.horizontalAdvance(ToQString(text)), metrics.ascent() + metrics.descent()};
  };
  const double resolution = Resolution();
  if (text.size() > kLongestKeptText) {
    // A slot matches only when its resolution, its text and its font bytes are all equal.
    for (const LongExtent& kept : m_long) {
      if (kept.resolution == resolution && kept.text == text &&
          std::memcmp(&font, &kept.font, sizeof(LOGFONT)) == 0)
        return kept.extent;
    }
    // The oldest gives up its place.
    LongExtent& slot = m_long[m_nextLong];
    // The index wraps round the eight slots, so the slot written longest ago is always the next
    // one replaced.
    m_nextLong = (m_nextLong + 1) % m_long.size();
    slot.extent = measure();
    slot.text.assign(text);
    slot.font = font;
    slot.resolution = resolution;
    return slot.extent;
  }
  // A changed resolution makes every kept extent stale, and a full map is emptied as a whole
  // rather than trimmed.
  if (resolution != m_extentsResolution || m_extents.size() >= kMostKeptExtents) {
    m_extents.clear();
    m_extentsResolution = resolution;
  }
  // The static_assert above ensures LOGFONT has no padding bytes, so fonts with equal fields give
  // equal keys.
  std::string key(sizeof(LOGFONT) + text.size(), '\0');
  std::memcpy(key.data(), &font, sizeof(LOGFONT));
  std::memcpy(key.data() + sizeof(LOGFONT), text.data(), text.size());
  if (const auto kept = m_extents.find(key); kept != m_extents.end()) return kept->second;
  const CSize extent = measure();
  m_extents.emplace(std::move(key), extent);
  return extent;
}

TEXTMETRIC QtTextMeasurer::GetTextMetrics(const LOGFONT& font) const {
  const QFont qfont = QtFontMapper::ToQFont(font);
  const QFontMetrics metrics = MetricsFor(qfont, m_device);
  TEXTMETRIC tm;
  tm.tmAscent = metrics.ascent();
  tm.tmDescent = metrics.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // Clamped at 0 for a font whose ascent plus descent is less than its pixel size.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - qfont.pixelSize());
  tm.tmExternalLeading = std::max(0, metrics.leading());
  tm.tmAveCharWidth = metrics.averageCharWidth();
  tm.tmMaxCharWidth = metrics.maxWidth();
  // A weight of 0 or below is reported as FW_NORMAL.
  tm.tmWeight = font.lfWeight <= 0 ? FW_NORMAL : font.lfWeight;
  CopyFontStyle(font, tm);
  return tm;
}
