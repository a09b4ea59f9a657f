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

// A property the target checks failed: say what and stop, so the fuzzer keeps
// the input as a crash.
[[noreturn]] inline void StavlinFuzzFail(const char* what) {
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

// Every target defines this (libFuzzer's entry point).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
