#pragma once
// The program's symbol pictures for the fuzz targets, as the Qt shell loads
// them (the committed PNG pictures of the resource folder), decoded once per
// process: a view lets its symbol set go when it closes and the targets open
// a view per input, so every input asks for the same pictures again. Each
// load hands out a fresh bitmap holding a copy of the decoded pixels, so a
// drawing that changed a symbol's bitmap cannot carry over to the next input.
//
// The first load decodes every picture of the folder at once. Decoded one
// by one as inputs first asked for them, the pictures an input drew for the
// first time stayed allocated after it, and libFuzzer runs every input whose
// allocations and frees differ in number a second time to look for a leak.

#include <map>

#include "platform/SymbolLoader.h"
#include "platform/qt/KQtSymbolLoader.h"

class FuzzSymbolLoader : public SymbolLoader {
 public:
  FuzzSymbolLoader();
  bool Load(int id, CBitmap& bitmap) override;

 private:
  void DecodeFolder();

  KQtSymbolLoader m_pictures;
  bool m_decodedFolder = false;
  // Every picture of the folder that decodes, by id; an id that is not here
  // does not load.
  std::map<int, CBitmap> m_decoded;
};
