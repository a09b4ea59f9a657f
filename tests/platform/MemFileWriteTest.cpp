// Writing into a memory file at any position: bytes over the content replace
// it, bytes beyond it extend it, and a gap left by a seek past the end reads
// as zeros, also when the file's memory held other bytes before (a buffer
// handed back emptied, as a save reuses the last one's).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CFile.h"

namespace {
namespace mem_file_write_test {

namespace {

std::string Text(const CMemFile& file) { return std::string(file.Data().begin(), file.Data().end()); }

TEST(MemFileWrite, WritesReplaceExtendAndFillGapsWithZeros) {
  struct Case {
    const char* name;
    std::string before;
    std::uint64_t at;
    std::string written;
    std::string after;
  };
  const Case cases[] = {
      {"inside the content", "abcdef", 1, "XY", "aXYdef"},
      {"over the end", "abcdef", 4, "XYZ", "abcdXYZ"},
      {"at the end", "abc", 3, "XYZ", "abcXYZ"},
      {"past the end", "ab", 5, "X", std::string("ab\0\0\0X", 6)},
      {"into an empty file past its start", "", 3, "XY", std::string("\0\0\0XY", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The memory first holds other bytes, then only the content: what it
    // held before must not show through.
    std::vector<BYTE> memory(64, 'q');
    memory.assign(c.before.begin(), c.before.end());
    CMemFile file;
    file.Attach(std::move(memory));
    file.Seek(static_cast<std::int64_t>(c.at), CFile::begin);
    file.Write(c.written.data(), static_cast<UINT>(c.written.size()));
    EXPECT_EQ(Text(file), c.after);
    EXPECT_EQ(file.GetPosition(), c.at + c.written.size());
  }
}

TEST(MemFileWrite, ManySmallWritesAddUpToTheirBytesInOrder) {
  CMemFile file;
  file.Reserve(100);
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string piece = std::to_string(i) + ",";
    file.Write(piece.data(), static_cast<UINT>(piece.size()));
    expected += piece;
  }
  EXPECT_EQ(Text(file), expected);
  const std::vector<BYTE> taken = file.Detach();
  EXPECT_EQ(std::string(taken.begin(), taken.end()), expected);
  EXPECT_EQ(file.GetLength(), 0u);
}

}  // namespace

}  // namespace mem_file_write_test
}  // namespace
