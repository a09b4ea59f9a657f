#include "FuzzSymbolLoader.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/PixelSurface.h"

FuzzSymbolLoader::FuzzSymbolLoader() : m_pictures(QStringLiteral(STAVLIN_RESOURCE_DIR)) {}

// Every "<id>.png" of the symbol folder, decoded as the shell decodes it.
void FuzzSymbolLoader::DecodeFolder() {
  m_decodedFolder = true;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(STAVLIN_RESOURCE_DIR) / "symbols", error)) {
    if (entry.path().extension() != ".png") continue;
    const std::string stem = entry.path().stem().string();
    int id = 0;
    const auto [end, failed] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
    if (failed != std::errc() || end != stem.data() + stem.size()) continue;
    const auto [place, added] = m_decoded.try_emplace(id);
    if (!added) continue;
    if (!m_pictures.Load(id, place->second) || place->second.GetSafeHandle() == nullptr)
      m_decoded.erase(place);
  }
}

bool FuzzSymbolLoader::Load(int id, CBitmap& bitmap) {
  if (!m_decodedFolder) DecodeFolder();
  const auto place = m_decoded.find(id);
  if (place == m_decoded.end()) return false;

  // A new bitmap of the same size and depth, given a copy of the decoded
  // pixels as they are held (no conversion to rows of bytes and back).
  const BitmapData& pixels = *place->second.Pixels();
  bitmap.DeleteObject();
  if (!bitmap.CreateBitmap(pixels.width, pixels.height, 1, static_cast<UINT>(pixels.bitsPixel), nullptr)) {
    bitmap.DeleteObject();
    return false;
  }
  bitmap.Pixels()->words = pixels.words;
  return true;
}
