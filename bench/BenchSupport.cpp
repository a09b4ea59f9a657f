/*
 * Shared set-up and measuring helpers for the benchmark programs. KBenchShell::Get() must run
 * first: it builds the offscreen QApplication, the Qt ports, a scripted message-box port,
 * in-memory preferences and the program's registries. KPaintedScore and NewScoreWindow then build
 * a real CChildFrame the same way: show it, then give it its first update. The free functions read
 * figures from a window or from /proc, or encode bytes for generated MIDI files.
 */
#include "BenchSupport.h"

#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/CChildFrame.h"
#include "chords/KChordLineServicesImpl.h"
#include "common/SymbolCache.h"
#include "doc/CStavlinDoc.h"
#include "doc/DocLineHooks.h"
#include "doc/pref_values/LoadRegistrySettings.h"
#include "lines/LineClasses.h"
#include "model/KListLine.h"
#include "platform/CompoundFile.h"
#include "platform/qt/GsfCompoundFile.h"
#include "platform/qt/KQtPorts.h"
#include "view/CStavlinView.h"
#include "view/qt/KViewWidget.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed steady time in milliseconds, as a double so fractions of a millisecond are kept.
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Opaque white in Qt's ARGB layout, the value InkedPixels compares against.
constexpr QRgb kWhite = 0xffffffff;

}  // namespace

// ---- KBenchFolder --------------------------------------------------------------------

KBenchFolder::KBenchFolder() {
  // mkdtemp swaps the trailing XXXXXX for a unique name in place, so pattern holds the real folder
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "stavlin-bench-XXXXXX").string();
  // On failure m_dir stays empty, which is what Ok() reports.
  if (::mkdtemp(pattern.data()) != nullptr) m_dir = pattern;
}

KBenchFolder::~KBenchFolder() {
  // The error_code overload keeps the destructor from throwing if removal fails.
  std::error_code ignored;
  if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
}

// ---- KBenchShell ---------------------------------------------------------------------

KBenchShell& KBenchShell::Get() {
  // Created on the first call and never deleted, so no destructor runs for the QApplication at
  // static teardown.
  static KBenchShell* shell = new KBenchShell;  // lives until the process ends
  return *shell;
}

// Overwrite flag 0: a platform already chosen in the environment is kept. It must be set before
// the QApplication exists.
KBenchShell::KBenchShell() {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "stavlin-bench";
  static char* argv[] = {name, nullptr};
  m_app = std::make_unique<QApplication>(argc, argv);
  m_ports = std::make_unique<KQtPorts>();
  // No message box stops a run, and no preference of the user is read or
  // written: the preferences are the program's defaults, kept in memory.
  m_uiScope = std::make_unique<ScopedUiPort>(m_ui);
  m_store = std::make_unique<KSettingsStoreScope>(std::make_unique<KMemorySettingsStore>());
  SetCurrentCompoundFile(std::make_unique<KGsfCompoundFile>());
  RegisterLineClasses();
  SetDocLineHooks(StavlinLineHooks());
  InstallChordLineServices();
  LoadRegistrySettings();
  SelectSymbolSize(0, 0);
}

// ---- KPaintedScore -------------------------------------------------------------------

KPaintedScore::KPaintedScore(const std::string& path, int width, int height) {
  KBenchShell::Get();
  Clock::time_point start = Clock::now();
  auto document = std::make_unique<CStavlinDoc>();
  // A failed load returns with m_child null, so Ok() is false and every time stays 0.
  if (!document->OnOpenDocument(path.c_str())) return;
  m_times.open = MsSince(start);

  // As the main frame makes a score window: the window, shown, then the
  // first update of its view.
  start = Clock::now();
  // From here on it follows the same steps as NewScoreWindow, but on the loaded document.
  m_child = std::make_unique<CChildFrame>(std::move(document), nullptr);
  m_child->resize(width, height);
  m_child->show();
  m_child->InitialUpdate();
  m_times.view = MsSince(start);

  // One paint of what the window shows, through the widget's paint handler.
  start = Clock::now();
  KViewWidget* pane = m_child->ActivePane();
  // grab() renders the viewport through its paint handler; with no pane the picture stays null and
  // Ok() is false.
  if (pane != nullptr) m_picture = pane->viewport()->grab().toImage();
  m_times.paint = MsSince(start);
}

KPaintedScore::~KPaintedScore() = default;

int KPaintedScore::DisplayLines() const {
  // 0 when the load failed or the window has no active pane.
  KViewWidget* pane = m_child ? m_child->ActivePane() : nullptr;
  return pane != nullptr ? pane->View().GetDisplayLineCount() : 0;
}

long long KPaintedScore::InkedPixels() const {
  // Converting to RGB32 lets each scan line be read as QRgb values, whatever format grab produced.
  const QImage image = m_picture.convertToFormat(QImage::Format_RGB32);
  long long inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Setting the alpha byte makes the test compare colour only, so white with any alpha counts as
    // blank.
    for (int x = 0; x < image.width(); ++x) inked += (row[x] | 0xff000000) != kWhite ? 1 : 0;
  }
  return inked;
}

// ---- Figures -------------------------------------------------------------------------

int CountScoreBars(CChildFrame& window) {
  CStavlinDoc& doc = window.Document();
  int bars = 0;
  for (POSITION node = doc.GetFirstLinePosition(); node != nullptr;) {
    auto* line = dynamic_cast<KListLine*>(doc.GetNextLine(node));
    // Only list lines of type 0 are counted; CountBars returns a pair, of which the first member
    // is added.
    if (line != nullptr && line->GetType() == 0) bars += line->CountBars(2000, 10000).first;
  }
  return bars;
}

// Seven bits per byte, least significant group first into buffer, then written in reverse. For
// example 200 gives 0x48, then 0x81 with the continuation bit set, and is output as 0x81 0x48.
// Five bytes cover 32 bits.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t buffer[5];
  int n = 0;
  buffer[n++] = static_cast<std::uint8_t>(value & 0x7F);
  while ((value >>= 7) != 0) buffer[n++] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
  while (n > 0) out.push_back(buffer[--n]);
}

// Most significant byte first: 6 is written as 00 00 00 06.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

long long ProcStatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string wanted = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line)) {
    // rfind at position 0 is a prefix test; the colon in wanted stops "VmRSS" matching a longer
    // field name. The first matching line decides.
    if (line.rfind(wanted, 0) != 0) continue;
    std::istringstream value(line.substr(wanted.size()));
    long long kb = -1;
    value >> kb;
    return kb;
  }
  // -1 only when the file or field is missing.
  return -1;
}

std::unique_ptr<CChildFrame> NewScoreWindow(int width, int height) {
  auto document = std::make_unique<CStavlinDoc>();
  // An empty new document, unlike KPaintedScore, which loads a file.
  document->OnNewDocument();
  auto child = std::make_unique<CChildFrame>(std::move(document), nullptr);
  child->resize(width, height);
  child->show();
  child->InitialUpdate();
  return child;
}
