// Keys typed into the real program's main window on an X display: the
// application started as the program starts (CStavlinApp::InitInstance with
// the score on its command line: main frame with menus, toolbars and status
// bar, the score's child window with its view widget) on the xcb platform,
// and keys pressed on the display through XTEST, so that each key takes the
// whole road of a typed key and everything the program sends the display for
// it is counted (see XDisplayKeys.h).
//
// Scores: generated staff and tablature pairs in bracketed groups with a
// lyric line after every fifth group, of 10 and 100 pages by the view's own
// pagination; autosave off. The kinds marked "alone" below run again on a
// score of staves in no group (a lyric line after every fifth staff), named
// <kind>_alone. The caret stands on a line of the kind in the middle of the
// score, in view. One iteration is one key, measured from its
// press on the display until the program has handled it, repainted what it
// changed, and the display has taken every request (a reply to a last probe):
//   text      letters typed into a lyric line;
//   staff     notes typed into a staff (a pitch letter, then a quarter "q":
//             two keys a note), with mutual translation into its tablature
//             partner (alone too);
//   tab       frets typed into a tablature line;
//   marks     a sharp, a dot and a tie typed on a staff, each with its note
//             (the pitch and value keys around them are typed untimed;
//             alone too);
//   arrows    Right, Right, Left, Left, Down, Up on a staff;
//   home_end  End, Home on a staff (the line is wider than the window);
//   pages     Page Down, Page Down, Page Up, Page Up on a staff;
//   ends      Ctrl+End, Ctrl+Home (the end and the top of the score);
//   delete    Delete, Backspace on a staff, each taking away a quarter
//             note typed (untimed) before it (alone too);
//   select    Shift+Right three times, Shift+Left three times on a staff;
//   undo      Ctrl+Z after 20 notes typed (untimed) into a staff (alone too);
//   redo      Ctrl+Shift+Z after those 20 notes were typed and undone (alone
//             too);
//   shift     Shift pressed alone: the road every key takes (the display's
//             events, the window's key handling, the frame's refresh after a
//             key) with nothing to change.
// The iteration time is the process's CPU time for the key (every thread:
// Qt's X event reader too), less what the process spends idle over the
// key's wall time (its timers; measured before the keys). Counters per key:
// wall_ms, requests (X requests sent), round_trips (replies waited for),
// worst_cpu_ms, idle_cpu_ms (the idle share taken off), faults (the
// process's minor page faults: first touches of memory, which cost far more
// on some virtual machines than the writing itself).
//
// Needs an X display: run it as `xvfb-run -a bench/bench_window_keys`, or
// with DISPLAY naming a display (with a window manager, as a user has).
// STAVLIN_BENCH_TRACE=1 prints each key's figures; STAVLIN_BENCH_EVENTS=1
// prints, after each run, the main thread's CPU per key by the events it
// went to (event type and receiver class), what the main thread spent
// outside event handlers (the event loop, reading the display's events) and
// what the other threads spent. STAVLIN_BENCH_STALE=1 adds stale_px: the
// pixels of the program's windows on the display that change when every
// window is painted afresh after the keys (0: the keys' repaints left
// nothing stale; the caret's blink may count a few). To profile the keys
// alone: STAVLIN_PERF_FIFO=<fifo> with
// `perf record -D -1 --control=fifo:<fifo> ...`: the program switches the
// recording on around the timed keys only. Under `valgrind --tool=callgrind`
// each run writes the counts of its timed keys alone (one file a run).
// STAVLIN_BENCH_ROUNDS=<n> runs the 10- and 100-page benchmarks n times in
// turn, so that the drift of a loaded machine falls on both sizes alike.
//
// Target: under 1.5 ms of CPU per key, the same at 10 and at 100 pages.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "LargeScore.h"
#include "XDisplayKeys.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CStavlinApp.h"
#include "doc/CStavlinDoc.h"
#include "model/KLineObj.h"
#include "platform/FakeUiPort.h"
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "platform/UiPort.h"
#include "platform/qt/KQtPorts.h"
#include "view/CStavlinView.h"
#include "view/qt/KViewWidget.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define STAVLIN_BENCH_CALLGRIND 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrameWidth = 1200;
constexpr int kFrameHeight = 860;
constexpr int kGroupsPerLyricLine = 5;
constexpr int kStaffColumn = 100;
constexpr int kTextColumn = 20;
constexpr int kUndoSteps = 20;  // the undo ring's default depth
constexpr auto kKeyTimeout = std::chrono::seconds(10);
constexpr int kIdleMs = 1000;  // how long the idle share is measured

// Switches a waiting `perf record --control=fifo:...` on and off; under
// callgrind, starts its counts afresh and writes them out.
void PerfRecording(bool on) {
#ifdef STAVLIN_BENCH_CALLGRIND
  if (on) {
    CALLGRIND_ZERO_STATS;
  } else {
    CALLGRIND_DUMP_STATS;
  }
#endif
  static const char* fifo = std::getenv("STAVLIN_PERF_FIFO");
  if (fifo == nullptr) return;
  if (std::FILE* control = std::fopen(fifo, "w")) {
    std::fputs(on ? "enable\n" : "disable\n", control);
    std::fclose(control);
  }
}

double ClockMs(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double CpuMs() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }

// The process's minor page faults so far: first touches of memory.
long long MinorFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The application, telling (when asked) how much of the main thread's CPU
// each kind of event took: the outermost delivery of each event is timed,
// under its type and its receiver's class.
class KTimedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool timing = false;
  std::map<std::string, double> msByEvent;

  bool notify(QObject* receiver, QEvent* event) override {
    if (!timing || m_depth > 0) return QApplication::notify(receiver, event);
    // Named first: the event may delete its receiver.
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    std::string name = type != nullptr ? type : std::to_string(static_cast<int>(event->type()));
    name += " > ";
    name += receiver->metaObject()->className();
    ++m_depth;
    const double start = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    const bool result = QApplication::notify(receiver, event);
    const double spent = ClockMs(CLOCK_THREAD_CPUTIME_ID) - start;
    --m_depth;
    msByEvent[name] += spent;
    return result;
  }

 private:
  int m_depth = 0;
};

// Counts the key releases the main window receives from the display.
class KReleaseCounter : public QObject {
 public:
  int releases = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) ++releases;
    return QObject::eventFilter(watched, event);
  }
};

// Adds up the area of the score view's paints.
class KPaintCounter : public QObject {
 public:
  long long pixels = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
        pixels += static_cast<long long>(r.width()) * r.height();
    }
    return QObject::eventFilter(watched, event);
  }
};

struct KKey {
  std::uint32_t keysym;
  std::vector<std::uint32_t> modifiers;
};

struct KKeyCost {
  double cpuMs = 0;
  double wallMs = 0;
  long long paintedPixels = 0;  // of the score view
  std::uint64_t requests = 0;
  std::uint64_t roundTrips = 0;
  long long faults = 0;  // minor page faults
};

// The program, started once for the whole run in a folder of its own.
class KProgram {
 public:
  static KProgram& Get() {
    static KProgram* program = new KProgram;  // lives until the process ends
    return *program;
  }
  const std::string& Error() const { return m_error; }

  // The main window showing a score of that many pages, active, with the
  // keyboard focus in its view; null (and Error()) when it could not be had.
  CStavlinView* ShowScoreOfPages(int pages, bool alone);

  // Presses the key on the display and waits until the program handled it
  // and painted what it changed.
  bool Type(const KKey& key, KKeyCost& cost);

  void PlaceCaret(CStavlinView& view, int lineType, int column);

  // The process's CPU per millisecond of wall time while it waits for input
  // with nothing to do, over that many milliseconds.
  double IdleCpuPerWallMs(int ms);

  KTimedApplication& App() { return *m_qt; }

  // Pixels of the program's windows on the display that change when every
  // window is painted afresh: what the keys' repaints left stale.
  long long StalePixels();

 private:
  KProgram();
  CChildFrame* Open(int lines, bool alone);
  // Runs the event loop until the window has seen `releases` more key
  // releases (or the time is up), then until nothing more is pending.
  bool Settle(int releases);
  void Drain();

  std::unique_ptr<KTimedApplication> m_qt;
  std::unique_ptr<KQtPorts> m_ports;
  FakeUiPort m_ui;
  std::unique_ptr<ScopedUiPort> m_uiScope;
  std::unique_ptr<KSettingsStoreScope> m_store;
  KBenchFolder m_folder;
  std::unique_ptr<CStavlinApp> m_app;
  std::unique_ptr<KXDisplayKeys> m_keys;
  KReleaseCounter m_counter;
  KPaintCounter m_paints;
  std::map<std::pair<int, bool>, CChildFrame*> m_windows;  // by pages and staves alone
  int m_files = 0;
  std::string m_error;
};

KProgram::KProgram() {
  if (std::getenv("DISPLAY") == nullptr) {
    m_error = "no X display: run it under xvfb-run -a, or set DISPLAY";
    return;
  }
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  // The user's folders are the benchmark's own.
  const std::string home = m_folder.Dir().string();
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  static int argc = 1;
  static char name[] = "stavlin";
  static char* argv[] = {name, nullptr};
  m_qt = std::make_unique<KTimedApplication>(argc, argv);
  m_ports = std::make_unique<KQtPorts>();
  // Message boxes take their default answers (none is expected); the
  // preferences are the defaults, kept in memory.
  m_uiScope = std::make_unique<ScopedUiPort>(m_ui);
  m_store = std::make_unique<KSettingsStoreScope>(std::make_unique<KMemorySettingsStore>());
  RegSetValue(HKEY_CURRENT_USER, "Software\\Stavlin\\NewDocXYSizeXYPos", REG_SZ, "900,650,10,10,0,9,9,9", 0);
  m_keys = std::make_unique<KXDisplayKeys>();
  if (!m_keys->Ok()) {
    m_error = m_keys->Error();
    return;
  }
  m_app = std::make_unique<CStavlinApp>();
  if (!m_app->InitInstance({})) {
    m_error = "the program did not start";
    return;
  }
  CMainFrame& frame = *m_app->MainFrame();
  frame.resize(kFrameWidth, kFrameHeight);
  frame.show();
  Drain();
  if (frame.windowHandle() == nullptr) {
    m_error = "the main window has no window on the display";
    return;
  }
  frame.windowHandle()->installEventFilter(&m_counter);
}

void KProgram::Drain() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// Runs the event loop, sleeping while nothing comes, until `done` says so or
// the deadline passes. (QCoreApplication::processEvents with a time limit
// never sleeps: it spins, and the spin would count as the program's CPU.)
template <typename Done>
void WaitUntil(Clock::time_point deadline, Done done) {
  QEventLoop loop;
  QTimer wake;  // the deadline wakes the loop if nothing else does
  wake.setSingleShot(true);
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    wake.start(static_cast<int>(left));
    loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
}

bool KProgram::Settle(int releases) {
  WaitUntil(Clock::now() + kKeyTimeout, [&] { return m_counter.releases >= releases; });
  Drain();
  return m_counter.releases >= releases;
}

CChildFrame* KProgram::Open(int lines, bool alone) {
  KLargeScoreShape shape;
  shape.lines = lines;
  shape.alone = alone;
  shape.textLineEvery = kGroupsPerLyricLine;
  CStavlinDoc doc;
  doc.settings.makeBackups = 0;
  doc.settings.autosaveAmount = 0;  // no save of the whole score every few keys
  MakeLargeScore(doc, shape);
  const std::string path = m_folder.Path(("score" + std::to_string(m_files++) + ".svd").c_str());
  if (!doc.OnSaveDocument(path.c_str())) return nullptr;
  CChildFrame* child = m_app->OpenDocumentFile(path.c_str());
  Drain();
  return child;
}

CStavlinView* KProgram::ShowScoreOfPages(int pages, bool alone) {
  if (!m_error.empty()) return nullptr;
  CMainFrame& frame = *m_app->MainFrame();
  CChildFrame*& kept = m_windows[{pages, alone}];
  if (kept == nullptr) {
    // Pages grow with the lines: a guess from a small score, then steps.
    constexpr int kGuessLines = 40;
    CChildFrame* child = Open(kGuessLines, alone);
    if (child == nullptr || child->ActivePane() == nullptr) {
      m_error = "a score did not open";
      return nullptr;
    }
    const int perGuess = std::max(1, child->ActivePane()->View().GetPageCount());
    child->CloseWithoutAsking();
    Drain();
    int lines = std::max(2, 2 * (kGuessLines * pages / perGuess / 2));
    for (int attempt = 0; attempt < 20 && kept == nullptr; ++attempt) {
      child = Open(lines, alone);
      if (child == nullptr || child->ActivePane() == nullptr) break;
      const int got = child->ActivePane()->View().GetPageCount();
      if (got == pages) {
        kept = child;
        break;
      }
      child->CloseWithoutAsking();
      Drain();
      lines += std::max(2, 2 * ((pages - got) * kGuessLines / perGuess / 2));
      if (got > pages) lines -= 4;
    }
    if (kept == nullptr) {
      m_error = "no score of that many pages could be made";
      return nullptr;
    }
  }
  frame.MdiArea()->setActiveSubWindow(kept);
  kept->showMaximized();
  frame.activateWindow();
  KViewWidget* pane = kept->ActivePane();
  pane->setFocus();
  pane->viewport()->installEventFilter(&m_paints);
  WaitUntil(Clock::now() + kKeyTimeout,
            [&] { return QApplication::focusWidget() == pane && frame.isActiveWindow(); });
  Drain();
  if (QApplication::focusWidget() != pane) {
    m_error = "the score's view did not get the keyboard focus";
    return nullptr;
  }
  return &pane->View();
}

void KProgram::PlaceCaret(CStavlinView& view, int lineType, int column) {
  const int count = view.GetDisplayLineCount();
  int line = count / 2;
  while (line < count && view.GetDisplayEntry(line).type != lineType) ++line;
  if (line >= count) return;
  const int top = view.GetDisplayEntry(line).top;
  KViewWidget* pane = m_app->MainFrame()->ActiveChild()->ActivePane();
  const RECT client = pane->GetClientRect();
  view.SetVirtualScrollPosition(0, std::max(0, top - static_cast<int>(client.bottom) / 3));
  view.m_currentLine = line;
  view.m_currentType = lineType;
  view.m_currentFamily = KLineObj::FamilyOf(lineType);
  view.m_caretColumn = column;
  view.m_caretRow = view.m_currentFamily == KLineObj::kFamilyTab ? 4 : 18;
  const POINT caret = view.PlaceCaret();
  const POINT scroll = view.GetVirtualScrollPosition();
  view.SetVirtualScrollPosition(
      std::max(0, static_cast<int>(scroll.x + caret.x) - static_cast<int>(client.right) / 2), scroll.y);
  view.PlaceCaret();
  m_app->MainFrame()->AfterViewInput();
  Drain();
  m_keys->Sync();
}

double KProgram::IdleCpuPerWallMs(int ms) {
  Drain();
  m_keys->Sync();
  const double cpuStart = CpuMs();
  const Clock::time_point start = Clock::now();
  WaitUntil(start + std::chrono::milliseconds(ms), [] { return false; });
  const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return (CpuMs() - cpuStart) / std::max(1.0, wall);
}

long long KProgram::StalePixels() {
  Drain();
  m_keys->Sync();
  QScreen* screen = QGuiApplication::primaryScreen();
  std::vector<std::pair<QWidget*, QImage>> shown;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) shown.emplace_back(window, screen->grabWindow(window->winId()).toImage());
  }
  // Afresh: none of it from the rows a score window keeps of what it showed.
  for (auto& [window, before] : shown) {
    // KViewWidget has no meta-object of its own: findChildren<KViewWidget*>
    // would hand back every scroll area (the window area too).
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>())
      if (auto* pane = dynamic_cast<KViewWidget*>(area)) pane->DropKeptPictures();
    window->update();
  }
  Drain();
  m_keys->Sync();
  long long stale = 0;
  for (auto& [window, before] : shown) {
    const QImage after = screen->grabWindow(window->winId()).toImage();
    if (after.size() != before.size()) {
      stale += static_cast<long long>(after.width()) * after.height();
      continue;
    }
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) stale += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
  }
  return stale;
}

bool KProgram::Type(const KKey& key, KKeyCost& cost) {
  const std::uint64_t tripsBefore = KXDisplayKeys::RoundTrips();
  const auto first = static_cast<std::uint32_t>(m_keys->Sync());
  const int releasesBefore = m_counter.releases;
  const long long paintedBefore = m_paints.pixels;
  const long long faultsBefore = MinorFaults();
  const double cpuStart = CpuMs();
  const Clock::time_point wallStart = Clock::now();
  const int sent = m_keys->Press(key.keysym, key.modifiers);
  if (sent == 0) return false;
  const bool handled = Settle(releasesBefore + sent / 2);
  const auto last = static_cast<std::uint32_t>(m_keys->Sync());
  cost.cpuMs = CpuMs() - cpuStart;
  cost.faults = MinorFaults() - faultsBefore;
  cost.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - wallStart).count();
  cost.paintedPixels = m_paints.pixels - paintedBefore;
  // Between the two probes: the keys sent here, then the program's own.
  cost.requests = static_cast<std::uint32_t>(last - first - 1 - static_cast<std::uint32_t>(sent));
  cost.roundTrips = KXDisplayKeys::RoundTrips() - tripsBefore - 2;  // less the two probes
  return handled;
}

// ---- The benchmarks ---------------------------------------------------------------------

enum What {
  kText,
  kStaff,
  kTab,
  kMarks,
  kArrows,
  kHomeEnd,
  kPages,
  kEnds,
  kDelete,
  kSelect,
  kUndo,
  kRedo,
  kShiftAlone
};

KKey StaffKey(int i) {
  static const char kPitches[] = "cdefgab";
  return i % 2 == 0 ? KKey{static_cast<std::uint32_t>(kPitches[(i / 2) % 7]), {}} : KKey{'q', {}};
}

// A key of the kind; on a staff the caret has its note's pitch from the
// untimed keys MarkKeys gives around it.
KKey KeyOf(What what, int i) {
  using K = KXDisplayKeys;
  static const char kWords[] = "the quick brown fox jumps over the lazy dog ";
  static const char kFrets[] = "0235";
  static const char kMarkKeys[] = "#.u";
  static const std::uint32_t kArrowKeys[] = {K::kRight, K::kRight, K::kLeft, K::kLeft, K::kDown, K::kUp};
  static const std::uint32_t kPageKeys[] = {K::kPageDown, K::kPageDown, K::kPageUp, K::kPageUp};
  switch (what) {
    case kText:
      return {static_cast<std::uint32_t>(kWords[i % (sizeof(kWords) - 1)]), {}};
    case kStaff:
      return StaffKey(i);
    case kTab:
      return {static_cast<std::uint32_t>(kFrets[i % 4]), {}};
    case kMarks:
      return {static_cast<std::uint32_t>(kMarkKeys[i % 3]), {}};
    case kArrows:
      return {kArrowKeys[i % 6], {}};
    case kHomeEnd:
      return {i % 2 == 0 ? K::kEnd : K::kHome, {}};
    case kPages:
      return {kPageKeys[i % 4], {}};
    case kEnds:
      return {i % 2 == 0 ? K::kEnd : K::kHome, {K::kControl}};
    case kDelete:
      return {i % 2 == 0 ? K::kDelete : K::kBackSpace, {}};
    case kSelect:
      return {i % 6 < 3 ? K::kRight : K::kLeft, {K::kShift}};
    case kUndo:
      return {'z', {K::kControl}};
    case kRedo:
      return {'z', {K::kControl, K::kShift}};
    case kShiftAlone:
      return {K::kShift, {}};
  }
  return {'a', {}};
}

// The keys typed untimed before (and after) the i-th mark: a sharp goes on
// the note typed after it at the caret's pitch, a dot before its note, a tie
// right after the note it holds.
std::vector<KKey> MarkKeysBefore(int i) {
  static const char kPitches[] = "eEdD";
  return i % 3 == 2 ? std::vector<KKey>{}
                    : std::vector<KKey>{{static_cast<std::uint32_t>(kPitches[i % 4]), {}}};
}
std::vector<KKey> MarkKeysAfter(int i) {
  return i % 3 == 2 ? std::vector<KKey>{} : std::vector<KKey>{{'q', {}}};
}

// The keys typed untimed before the i-th Delete or Backspace, so that each
// takes a note away: a quarter note typed at the caret, and for Delete a
// Left back onto it (Backspace takes the note before the caret).
std::vector<KKey> DeleteKeysBefore(int i) {
  std::vector<KKey> keys{StaffKey(2 * (i / 2)), StaffKey(1)};
  if (i % 2 == 0) keys.push_back({KXDisplayKeys::kLeft, {}});
  return keys;
}

const char* KindName(What what) {
  static const char* const kNames[] = {"text", "staff",  "tab",    "marks", "arrows", "home_end", "pages",
                                       "ends", "delete", "select", "undo",  "redo",   "shift"};
  return kNames[what];
}

// The kinds that run on the score of staves alone as well: the edits.
bool RunsAlone(What what) {
  return what == kStaff || what == kMarks || what == kDelete || what == kUndo || what == kRedo;
}

void BM_WindowKey(benchmark::State& state, What what, int pages, bool alone) {
  KProgram& program = KProgram::Get();
  CStavlinView* view = program.ShowScoreOfPages(pages, alone);
  if (view == nullptr) {
    state.SkipWithError(program.Error().c_str());
    return;
  }
  const int lineType = what == kText ? 5 : what == kTab ? 2 : 0;
  program.PlaceCaret(*view, lineType, what == kText ? kTextColumn : kStaffColumn);

  // Undo and redo need the steps to take back first.
  KKeyCost untimed;
  if (what == kUndo || what == kRedo) {
    for (int i = 0; i < 2 * kUndoSteps; ++i) program.Type(StaffKey(i), untimed);
  }
  if (what == kRedo) {
    for (int i = 0; i < kUndoSteps; ++i) program.Type(KeyOf(kUndo, i), untimed);
  }

  const bool trace = std::getenv("STAVLIN_BENCH_TRACE") != nullptr;
  const bool events = std::getenv("STAVLIN_BENCH_EVENTS") != nullptr;
  const double idlePerWallMs = program.IdleCpuPerWallMs(kIdleMs);
  KTimedApplication& app = program.App();
  app.msByEvent.clear();
  KLineObj* keyLine = view->GetDisplayLineObj(view->GetCurrentLine());
  const int lengthBefore = keyLine != nullptr ? keyLine->GetLength() : -1;
  KKeyCost sum;
  double worst = 0;
  double idleMs = 0;
  double mainThreadMs = 0;
  int i = 0;
  PerfRecording(true);
  for (auto _ : state) {
    if (what == kMarks) {
      for (const KKey& key : MarkKeysBefore(i)) program.Type(key, untimed);
    }
    if (what == kDelete) {
      for (const KKey& key : DeleteKeysBefore(i)) program.Type(key, untimed);
    }
    KKeyCost cost;
    app.timing = events;
    const double mainStart = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    const bool handled = program.Type(KeyOf(what, i++), cost);
    mainThreadMs += ClockMs(CLOCK_THREAD_CPUTIME_ID) - mainStart;
    app.timing = false;
    if (!handled) {
      PerfRecording(false);
      state.SkipWithError("a key was not handled in time");
      return;
    }
    const double idle = idlePerWallMs * cost.wallMs;
    const double cpu = std::max(0.0, cost.cpuMs - idle);
    state.SetIterationTime(cpu / 1e3);
    if (trace) {
      KLineObj* line = view->GetDisplayLineObj(view->GetCurrentLine());
      std::fprintf(stderr,
                   "key %d: %.2f ms, %lld faults, %lld px, %llu requests, line %d column %d of %d, scroll %ld,%ld\n",
                   i - 1, cpu, cost.faults, cost.paintedPixels, static_cast<unsigned long long>(cost.requests),
                   view->GetCurrentLine(), view->m_caretColumn, line != nullptr ? line->GetLength() : -1,
                   static_cast<long>(view->GetVirtualScrollPosition().x),
                   static_cast<long>(view->GetVirtualScrollPosition().y));
    }
    if (what == kMarks) {
      for (const KKey& key : MarkKeysAfter(i - 1)) program.Type(key, untimed);
    }
    sum.cpuMs += cpu;
    sum.wallMs += cost.wallMs;
    sum.requests += cost.requests;
    sum.roundTrips += cost.roundTrips;
    sum.paintedPixels += cost.paintedPixels;
    sum.faults += cost.faults;
    idleMs += idle;
    worst = std::max(worst, cpu);
  }
  PerfRecording(false);
  // Each Delete or Backspace took away the note typed before it.
  if (what == kDelete && (keyLine == nullptr || keyLine->GetLength() != lengthBefore)) {
    state.SkipWithError("the Delete and Backspace keys did not take away the notes typed before them");
    return;
  }
  const double n = std::max(1.0, static_cast<double>(state.iterations()));
  if (events) {
    // The main thread's CPU per key by event, largest first; then the rest.
    std::vector<std::pair<double, std::string>> rows;
    double inEvents = 0;
    for (const auto& [name, ms] : app.msByEvent) {
      rows.emplace_back(ms, name);
      inEvents += ms;
    }
    std::sort(rows.rbegin(), rows.rend());
    std::fprintf(stderr, "%s at %d pages: main thread %.3f ms a key\n", KindName(what), pages,
                 mainThreadMs / n);
    for (const auto& [ms, name] : rows) {
      if (ms / n >= 0.005) std::fprintf(stderr, "  %7.3f  %s\n", ms / n, name.c_str());
    }
    std::fprintf(stderr, "  %7.3f  (main thread outside events)\n", (mainThreadMs - inEvents) / n);
    std::fprintf(stderr, "  %7.3f  (other threads, less the idle share)\n", (sum.cpuMs - mainThreadMs) / n);
  }
  state.counters["wall_ms"] = sum.wallMs / n;
  state.counters["requests"] = static_cast<double>(sum.requests) / n;
  state.counters["round_trips"] = static_cast<double>(sum.roundTrips) / n;
  state.counters["worst_cpu_ms"] = worst;
  state.counters["idle_cpu_ms"] = idleMs / n;
  state.counters["painted_kpx"] = static_cast<double>(sum.paintedPixels) / n / 1e3;
  state.counters["pages"] = view->GetPageCount();
  state.counters["faults"] = static_cast<double>(sum.faults) / n;
  if (std::getenv("STAVLIN_BENCH_STALE") != nullptr)
    state.counters["stale_px"] = static_cast<double>(program.StalePixels());
}

void Register() {
  const struct {
    What what;
    int keys;
  } kinds[] = {{kText, 60},         {kStaff, 80},        {kTab, 40},       {kMarks, 30},  {kArrows, 60},
               {kHomeEnd, 40},      {kPages, 40},        {kEnds, 20},      {kDelete, 40}, {kSelect, 60},
               {kUndo, kUndoSteps}, {kRedo, kUndoSteps}, {kShiftAlone, 60}};
  const char* roundsText = std::getenv("STAVLIN_BENCH_ROUNDS");
  const int rounds = std::clamp(roundsText != nullptr ? std::atoi(roundsText) : 1, 1, 100);
  for (int round = 0; round < rounds; ++round) {
    for (int pages : {10, 100}) {
      for (const auto& kind : kinds) {
        const std::string name =
            std::string("BM_WindowKey/") + KindName(kind.what) + "/pages:" + std::to_string(pages);
        benchmark::RegisterBenchmark(name.c_str(), BM_WindowKey, kind.what, pages, false)
            ->Iterations(kind.keys)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
      for (const auto& kind : kinds) {
        if (!RunsAlone(kind.what)) continue;
        const std::string name =
            std::string("BM_WindowKey/") + KindName(kind.what) + "_alone/pages:" + std::to_string(pages);
        benchmark::RegisterBenchmark(name.c_str(), BM_WindowKey, kind.what, pages, true)
            ->Iterations(kind.keys)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
