#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/qt/GsfFileOutput.h"
#include "support/BytePattern.h"
#include "support/TempFolder.h"

namespace {
namespace gsf_file_output_test {

namespace fs = std::filesystem;

namespace {

// One step of a writer: a seek to an absolute offset (size 0), or a write of
// size bytes at the current offset.
struct Step {
  long long seekTo;  // -1: no seek
  size_t size;
};

struct WriteCase {
  const char* name;
  std::vector<Step> steps;
};

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GsfFileOutputTest : public ::testing::TestWithParam<WriteCase> {
 protected:
  stavlin_test::TempFolder folder_{"gsf-output"};
};

// The file holds exactly what the same writes make of a plain byte array, in
// whatever order and size they come: small writes gathered, large ones
// passed on, seeks back into bytes still held and past the end.
TEST_P(GsfFileOutputTest, TheFileHoldsWhatTheWritesMake) {
  const fs::path path = folder_.Path() / "out.bin";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  GsfOutput* output = NewGsfFileOutput(fd);
  ASSERT_NE(output, nullptr);

  std::vector<std::uint8_t> expected;
  size_t at = 0;
  std::uint32_t seed = 7;
  for (const Step& step : GetParam().steps) {
    if (step.seekTo >= 0) {
      ASSERT_TRUE(gsf_output_seek(output, step.seekTo, G_SEEK_SET));
      at = static_cast<size_t>(step.seekTo);
      continue;
    }
    const std::vector<std::uint8_t> data = stavlin_test::BytePattern(step.size, seed++);
    ASSERT_TRUE(gsf_output_write(output, data.size(), data.data()));
    if (expected.size() < at + data.size()) expected.resize(at + data.size(), 0);
    std::copy(data.begin(), data.end(), expected.begin() + static_cast<long>(at));
    at += data.size();
  }
  EXPECT_TRUE(gsf_output_close(output));
  EXPECT_EQ(GsfFileOutputError(output), 0);
  g_object_unref(output);
  // The descriptor stays the caller's.
  EXPECT_EQ(::close(fd), 0);
  EXPECT_EQ(FileBytes(path), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, GsfFileOutputTest,
    ::testing::Values(
        WriteCase{"ManySmallWritesInARow", {{-1, 4}, {-1, 4}, {-1, 512}, {-1, 3}, {-1, 70000}, {-1, 4}}},
        WriteCase{"SmallWritesThatFillTheBufferOverAndOver", std::vector<Step>(3000, Step{-1, 100})},
        WriteCase{"ALargeWriteBetweenHeldBytes", {{-1, 10}, {-1, 200000}, {-1, 10}}},
        WriteCase{"ASeekBackIntoBytesStillHeld", {{-1, 600}, {20, 0}, {-1, 8}, {-1, 4}}},
        WriteCase{"ASeekBackOverWrittenBytesAndOnToTheEnd",
                  {{-1, 100000}, {-1, 50}, {44, 0}, {-1, 8}, {76, 0}, {-1, 16}, {100050, 0}, {-1, 30}}},
        WriteCase{"ASeekPastTheEndLeavesZeros", {{-1, 5}, {9000, 0}, {-1, 5}}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(GsfFileOutput, AWriteTheFileRefusesFailsTheCloseAndKeepsItsError) {
  stavlin_test::TempFolder folder{"gsf-output"};
  const fs::path path = folder.Path() / "out.bin";
  { std::ofstream(path) << "x"; }
  // Open for reading only: every write to it fails.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (const size_t size : {size_t{16}, size_t{200000}}) {
    SCOPED_TRACE(size);
    GsfOutput* output = NewGsfFileOutput(fd);
    ASSERT_NE(output, nullptr);
    const std::vector<std::uint8_t> data = stavlin_test::BytePattern(size, 3);
    gsf_output_write(output, data.size(), data.data());
    const std::vector<std::uint8_t> more = stavlin_test::BytePattern(8, 4);
    gsf_output_write(output, more.size(), more.data());
    EXPECT_FALSE(gsf_output_close(output));
    EXPECT_EQ(GsfFileOutputError(output), EBADF);
    g_object_unref(output);
  }
  ::close(fd);
  EXPECT_EQ(FileBytes(path), std::vector<std::uint8_t>{'x'});
}

}  // namespace

}  // namespace gsf_file_output_test
}  // namespace
