#include "FuzzSymbolLoader.h"

#include <vector>

FuzzSymbolLoader::FuzzSymbolLoader() : m_pictures(QStringLiteral(STAVLIN_RESOURCE_DIR)) {}

bool FuzzSymbolLoader::Load(int id, CBitmap& bitmap) {
  auto [place, added] = m_decoded.try_emplace(id);
  CBitmap& decoded = place->second;
  if (added && !m_pictures.Load(id, decoded)) decoded.DeleteObject();
  if (decoded.GetSafeHandle() == nullptr) return false;

  BITMAP info{};
  decoded.GetBitmap(&info);
  std::vector<unsigned char> bits(static_cast<std::size_t>(info.bmWidthBytes) * static_cast<std::size_t>(info.bmHeight));
  decoded.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
  bitmap.DeleteObject();
  if (!bitmap.CreateBitmap(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel, bits.data())) {
    bitmap.DeleteObject();
    return false;
  }
  return true;
}
