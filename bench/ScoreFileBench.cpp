// Saving and opening a large score through the real compound file: a score of
// 2,000 staff and tablature lines with 200 note columns each, in line groups
// of two. Reports the file size and the megabytes per second (wall clock) of
// saving, of opening in a warm process, and of the first open in a new
// process: the program runs itself as a child that opens the file once
// (`--open-once PATH`), and as a child that starts and exits at once
// (`--start-only`), the process start that is taken off the child's time.
// `--save-to PATH` only writes the score to PATH.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "LargeScore.h"
#include "doc/CStavlinDoc.h"
#include "platform/CompoundFile.h"
#include "platform/qt/GsfCompoundFile.h"

namespace {

// A folder of its own for the score file, removed at exit.
class KScoreFolder {
 public:
  KScoreFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stavlin-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) m_dir = pattern;
  }
  ~KScoreFolder() {
    std::error_code ignored;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
  }
  KScoreFolder(const KScoreFolder&) = delete;
  KScoreFolder& operator=(const KScoreFolder&) = delete;
  std::string Path(const char* name) const { return (m_dir / name).string(); }

 private:
  std::filesystem::path m_dir;
};

const KScoreFolder& Folder() {
  static KScoreFolder folder;
  return folder;
}

// The generated score, made once.
CStavlinDoc& LargeDoc() {
  static CStavlinDoc* doc = [] {
    PrepareScoreClasses();
    SetCurrentCompoundFile(std::make_unique<KGsfCompoundFile>());
    auto* d = new CStavlinDoc;
    d->settings.makeBackups = 0;
    MakeLargeScore(*d);
    return d;
  }();
  return *doc;
}

// The saved score file, written once; its size in bytes.
long long SavedScore() {
  static const long long size = [] {
    CStavlinDoc& doc = LargeDoc();
    if (!doc.OnSaveDocument(Folder().Path("large.svd").c_str())) return 0LL;
    return static_cast<long long>(std::filesystem::file_size(Folder().Path("large.svd")));
  }();
  return size;
}

void SetFileCounters(benchmark::State& state, long long bytes) {
  const double megabytes = static_cast<double>(bytes) / 1e6;
  state.counters["file_MB"] = megabytes;
  state.counters["MB_per_s"] = benchmark::Counter(megabytes, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["s_per_MB"] = benchmark::Counter(
      megabytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void BM_SaveScore(benchmark::State& state) {
  CStavlinDoc& doc = LargeDoc();
  const std::string path = Folder().Path("saved.svd");
  for (auto _ : state) {
    if (!doc.OnSaveDocument(path.c_str())) state.SkipWithError("the save failed");
  }
  SetFileCounters(state, static_cast<long long>(std::filesystem::file_size(path)));
  state.counters["lines"] = doc.GetLineCount();
}

void BM_OpenScore(benchmark::State& state) {
  const long long bytes = SavedScore();
  if (bytes == 0) {
    state.SkipWithError("the score could not be saved");
    return;
  }
  const std::string path = Folder().Path("large.svd");
  CStavlinDoc doc;
  for (auto _ : state) {
    if (!doc.OnOpenDocument(path.c_str())) state.SkipWithError("the open failed");
  }
  SetFileCounters(state, bytes);
  state.counters["lines"] = doc.GetLineCount();
  state.counters["groups"] = doc.GetLineGroupCount();
}

// One run of this program as a child with the arguments; its wall time from
// the spawn to its exit, and the first line it printed.
struct KChildRun {
  bool ok = false;
  double wallMs = 0;
  std::string report;
};

KChildRun RunSelf(const char* mode, const std::string& path) {
  KChildRun run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  char program[] = "/proc/self/exe";
  std::string modeText = mode;
  std::string pathText = path;
  char* argv[] = {program, modeText.data(), pathText.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return run;
  }
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.report.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// The first open of the score in a new process. The iteration's time is the
// child's whole life (start, open, exit); the counters give the process start
// alone (a child that exits at once), the open's own time inside the child,
// and the megabytes per second of the whole child less the start and of the
// open alone.
void BM_OpenScoreInNewProcess(benchmark::State& state) {
  const long long bytes = SavedScore();
  if (bytes == 0) {
    state.SkipWithError("the score could not be saved");
    return;
  }
  const std::string path = Folder().Path("large.svd");
  double startSum = 0;
  double insideSum = 0;
  double wholeSum = 0;
  for (auto _ : state) {
    const KChildRun start = RunSelf("--start-only", path);
    const KChildRun open = RunSelf("--open-once", path);
    if (!start.ok || !open.ok || open.report.rfind("opened ", 0) != 0) {
      state.SkipWithError("the child did not open the score");
      return;
    }
    state.SetIterationTime(open.wallMs / 1000.0);
    startSum += start.wallMs;
    wholeSum += open.wallMs;
    insideSum += std::strtod(open.report.c_str() + 7, nullptr);
  }
  const double n = static_cast<double>(state.iterations());
  const double megabytes = static_cast<double>(bytes) / 1e6;
  state.counters["file_MB"] = megabytes;
  state.counters["start_ms"] = startSum / n;
  state.counters["open_in_child_ms"] = insideSum / n;
  state.counters["MB_per_s_less_start"] = megabytes / ((wholeSum - startSum) / n / 1000.0);
  state.counters["MB_per_s_open_in_child"] = megabytes / (insideSum / n / 1000.0);
}

BENCHMARK(BM_SaveScore)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_OpenScore)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_OpenScoreInNewProcess)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseManualTime();

// The child of BM_OpenScoreInNewProcess: opens the score once as the program
// does at start (classes registered, the compound file installed) and prints
// the open's milliseconds. The document is kept, as the program keeps it.
int OpenOnce(const char* path) {
  const auto start = std::chrono::steady_clock::now();
  PrepareScoreClasses();
  SetCurrentCompoundFile(std::make_unique<KGsfCompoundFile>());
  auto* doc = new CStavlinDoc;
  if (!doc->OnOpenDocument(path)) return 1;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("opened %.3f ms, %d lines\n", ms, doc->GetLineCount());
  std::fflush(stdout);
  ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--start-only") == 0) return 0;
  if (argc > 2 && std::strcmp(argv[1], "--open-once") == 0) return OpenOnce(argv[2]);
  // Writes the bench score to a path of one's choice (for profiling an open).
  if (argc > 2 && std::strcmp(argv[1], "--save-to") == 0) return LargeDoc().OnSaveDocument(argv[2]) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
