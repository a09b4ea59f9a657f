// Runs a fuzz target's function over saved inputs, without libFuzzer: every
// argument is a file or a folder of files (read in name order). The normal
// test build runs each target this way over its seeds and its reproducers.
// With "--share K/N" before them it runs only every N-th input from the K-th
// on (K from 1), so that a target with thousands of inputs replays as N tests
// side by side. With "--each" first, a failed property ends only its input:
// every input is run and named with "passes" or the property it breaks, and
// the replay fails where any input did (a sweep over known failing inputs).

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "FuzzEnvironment.h"

namespace {

// Reads "K/N" with 1 <= K <= N <= 64; false for anything else.
bool ReadShare(const char* text, std::size_t& share, std::size_t& shares) {
  unsigned k = 0;
  unsigned n = 0;
  char tail = 0;
  if (std::sscanf(text, "%u/%u%c", &k, &n, &tail) != 2 || n == 0 || n > 64 || k == 0 || k > n) return false;
  share = k - 1;
  shares = n;
  return true;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  // A replay stops at the first input that breaks the target's property,
  // whatever the environment a campaign left behind.
  unsetenv("STAVLIN_FUZZ_KEEP_FAILING");
  std::vector<std::filesystem::path> inputs;
  std::size_t share = 0;
  std::size_t shares = 1;
  int first = 1;
  if (argc > first && std::strcmp(argv[first], "--each") == 0) {
    StavlinFuzzReplayEach() = true;
    ++first;
  }
  if (argc > first + 1 && std::strcmp(argv[first], "--share") == 0) {
    if (!ReadShare(argv[first + 1], share, shares)) {
      std::fprintf(stderr, "--share wants K/N with 1 <= K <= N <= 64, not \"%s\"\n", argv[first + 1]);
      return 2;
    }
    first += 2;
  }
  for (int i = first; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(arg, error)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
          inputs.push_back(entry.path());
      }
    } else if (std::filesystem::is_regular_file(arg, error)) {
      inputs.push_back(arg);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  std::vector<std::filesystem::path> mine;
  for (std::size_t i = share; i < inputs.size(); i += shares) mine.push_back(inputs[i]);
  inputs = std::move(mine);
  std::size_t failed = 0;
  for (const auto& path : inputs) {
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    if (!StavlinFuzzReplayEach()) {
      std::printf("%s (%zu bytes)\n", path.filename().string().c_str(), bytes.size());
      std::fflush(stdout);
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      continue;
    }
    try {
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      std::printf("%s passes\n", path.filename().string().c_str());
    } catch (const StavlinFuzzFailure& failure) {
      std::printf("%s fails: %s\n", path.filename().string().c_str(), failure.what);
      ++failed;
    }
    std::fflush(stdout);
  }
  std::printf("%zu inputs ran\n", inputs.size());
  if (failed > 0) std::printf("%zu failed\n", failed);
  // A target without inputs is a mistake in the build, not a pass.
  return inputs.empty() || failed > 0 ? 1 : 0;
}
