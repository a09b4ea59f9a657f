#include "FuzzEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzSymbolLoader.h"
#include "chords/KChordLineServicesImpl.h"
#include "common/AppServices.h"
#include "common/Globals.h"
#include "common/ViewServices.h"
#include "doc/CStavlinDocGlobals.h"
#include "doc/DocLineHooks.h"
#include "doc/ResetProgramGlobals.h"
#include "doc/pref_values/Preferences.h"
#include "lines/KChordPicLineDefaults.h"
#include "lines/KStrLineServices.h"
#include "lines/LineClasses.h"
#include "midi/LinePlayEvents.h"
#include "model/DocServices.h"
#include "model/KLineGroup.h"
#include "model/LineServices.h"
#include "model/ModelGlobals.h"
#include "platform/FakeUiPort.h"
#include "platform/RecordingDC.h"
#include "platform/SettingsStore.h"
#include "platform/SymbolLoader.h"
#include "platform/UiPort.h"
#include "translate/AbcReaderState.h"
#include "translate/KTextLineTranslatorImpl.h"
#include "translate/ParseTextTabOptions.h"

namespace {

// The recording port, with the pictures dialogs draw (the chord dialogs'
// bitmaps) made one bit a pixel. A dialog is shown afresh for each input (the
// chord scan of a score opened in a view offers the score's chords in one),
// and a colour picture of its size is larger than the sanitizer's allocator
// keeps in its pools: it was mapped, touched page by page and unmapped again
// for every input, about a third of the time the preference target spent on
// one. A monochrome picture is laid out, drawn and clipped by the same code
// and holds a thirty-second of the bytes.
class FuzzUiPort : public FakeUiPort {
 public:
  std::unique_ptr<CDC> CreatePictureDC() override {
    DeviceCaps caps;
    caps.bitsPixel = 1;
    return std::make_unique<RecordingDC>(caps);
  }
};

struct Environment {
  FuzzUiPort ui;
  ScopedUiPort scope{ui};
  // The symbol pictures the drawing targets draw, as the shell installs them.
  FuzzSymbolLoader symbols;
  ScopedSymbolLoader symbolScope{symbols};
  KTextLineTranslatorImpl translator;

  Environment() {
    SetCurrentSettingsStore(std::make_unique<KMemorySettingsStore>());
    ResetAll();
    RegisterLineClasses();
    SetDocLineHooks(StavlinLineHooks());
    InstallChordLineServices();
    InstallLinePlayInterpreter();
    SetTextLineTranslator(&translator);
  }

  static void ResetAll() {
    ResetProgramGlobals();
    ResetAbcReaderState();
    ResetTextTabOptions();
  }
};

}  // namespace

FakeUiPort& StavlinFuzzStart() {
  // Never destroyed: the fuzzer ends the process without running exit code in
  // some paths, and the ports must outlive every target call.
  static Environment* environment = new Environment();
  Environment::ResetAll();
  environment->ui.ClearRecords();
  return environment->ui;
}

namespace {
constexpr std::size_t kKeptFailingMax = 1000;
}  // namespace

bool StavlinFuzzKeepFailing(const std::uint8_t* data, std::size_t size) {
  static const char* const folder = std::getenv("STAVLIN_FUZZ_KEEP_FAILING");
  if (folder == nullptr || *folder == '\0') return false;
  // A campaign's mutations of one failing input fail alike: past the first
  // thousand a process keeps, the rest are run and counted but not written,
  // so that a long run does not fill the folder with near-copies.
  static std::size_t failed = 0;
  if (++failed > kKeptFailingMax) {
    if (failed == kKeptFailingMax + 1)
      std::fprintf(stderr, "kept %zu failing inputs; later ones are not written\n", kKeptFailingMax);
    return true;
  }
  // FNV-1a over the bytes: the same input is kept once under one name.
  std::uint64_t hash = 14695981039346656037ULL;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ULL;
  char name[32];
  std::snprintf(name, sizeof name, "fail-%016llx", static_cast<unsigned long long>(hash));
  std::ofstream out(std::string(folder) + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}
