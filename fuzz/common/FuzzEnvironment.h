#pragma once
// The program's start-up state for the fuzz targets: a recording UI port (so
// that messages are answered with their default button and never shown), the
// preferences at their start values (an in-memory store behind them), the
// score classes registered and the line services installed as the shell
// installs them.
//
// Fuzz targets call StavlinFuzzStart() at the top of every input: the first
// call sets everything up, every call puts the program-wide values back to
// their start values and forgets the recorded messages.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

class FakeUiPort;

FakeUiPort& StavlinFuzzStart();

// Put at the top of an input, after StavlinFuzzStart(): when the input ends
// the program-wide values are put back and the recorded messages forgotten
// again, so that what the input left in them is freed with it. libFuzzer runs
// an input again to look for a leak whenever its allocations and frees
// differ in number.
class StavlinFuzzInputEnd {
 public:
  StavlinFuzzInputEnd() = default;
  ~StavlinFuzzInputEnd() { StavlinFuzzStart(); }
  StavlinFuzzInputEnd(const StavlinFuzzInputEnd&) = delete;
  StavlinFuzzInputEnd& operator=(const StavlinFuzzInputEnd&) = delete;
};

// A failed property, thrown instead of stopping where a replay goes on over
// every input (see StavlinFuzzReplayEach).
struct StavlinFuzzFailure {
  const char* what;
};

// Set by a replay that tells of every input apart ("--each"): a failed
// property ends only its input. Off in campaigns and in the test build's
// replays.
inline bool& StavlinFuzzReplayEach() {
  static bool each = false;
  return each;
}

// A property the target checks failed: say what and stop, so the fuzzer keeps
// the input as a crash.
[[noreturn]] inline void StavlinFuzzFail(const char* what) {
  if (StavlinFuzzReplayEach()) throw StavlinFuzzFailure{what};
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

// Where a target's property fails on many inputs already known (the ABC
// writer check holds thousands kept in its open/ folder), a failure that
// stops the process ends each of libFuzzer's jobs after a few hundred inputs
// and most of a campaign goes into starting jobs again. With the environment
// variable STAVLIN_FUZZ_KEEP_FAILING naming a folder, such a target keeps the
// failing input there (as fail-<hash of its bytes>) and goes on with the next
// input (a process writes its first thousand; later ones are counted and
// passed over); without it (and always in the replays) a failure stops as
// above.
// Returns true where the failure is taken so (the caller then returns from
// the input), false where it must stop the process.
bool StavlinFuzzKeepFailing(const std::uint8_t* data, std::size_t size);

// Every target defines this (libFuzzer's entry point).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
