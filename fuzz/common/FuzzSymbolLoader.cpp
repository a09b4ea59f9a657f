#include "FuzzSymbolLoader.h"

#include "platform/PixelSurface.h"

FuzzSymbolLoader::FuzzSymbolLoader() : m_pictures(QStringLiteral(STAVLIN_RESOURCE_DIR)) {}

bool FuzzSymbolLoader::Load(int id, CBitmap& bitmap) {
  auto [place, added] = m_decoded.try_emplace(id);
  CBitmap& decoded = place->second;
  if (added && !m_pictures.Load(id, decoded)) decoded.DeleteObject();
  if (decoded.GetSafeHandle() == nullptr) return false;

  // A new bitmap of the same size and depth, given a copy of the decoded
  // pixels as they are held (no conversion to rows of bytes and back).
  const BitmapData& pixels = *decoded.Pixels();
  bitmap.DeleteObject();
  if (!bitmap.CreateBitmap(pixels.width, pixels.height, 1, static_cast<UINT>(pixels.bitsPixel), nullptr)) {
    bitmap.DeleteObject();
    return false;
  }
  bitmap.Pixels()->words = pixels.words;
  return true;
}
