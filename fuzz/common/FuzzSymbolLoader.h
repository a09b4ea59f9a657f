#pragma once
// The program's symbol pictures for the fuzz targets, as the Qt shell loads
// them (the committed PNG pictures of the resource folder), decoded once per
// process: a view lets its symbol set go when it closes and the targets open
// a view per input, so every input asks for the same pictures again. Each
// load hands out a fresh bitmap holding a copy of the decoded pixels, so a
// drawing that changed a symbol's bitmap cannot carry over to the next input.

#include <map>

#include "platform/SymbolLoader.h"
#include "platform/qt/KQtSymbolLoader.h"

class FuzzSymbolLoader : public SymbolLoader {
 public:
  FuzzSymbolLoader();
  bool Load(int id, CBitmap& bitmap) override;

 private:
  KQtSymbolLoader m_pictures;
  // Every id asked for: its decoded picture, or no handle when it does not
  // load (asked again, it fails again without reading the folder).
  std::map<int, CBitmap> m_decoded;
};
