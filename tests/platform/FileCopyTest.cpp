// Copies of whole files (the starter chord dictionary, the welcome score, a
// damaged dictionary's backup): the bytes and the permissions of the file
// copied, written whole or not at all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/FileBytes.h"

namespace {
namespace file_copy_test {

namespace {

class FileCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    // Including the process id in the folder name keeps parallel runs apart. TearDown removes the
    // folder and everything in it.
    m_dir = std::filesystem::temp_directory_path() / ("stavlin-filecopy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::filesystem::path Write(const std::string& name, const std::string& bytes, mode_t mode) {
    const std::filesystem::path path = m_dir / name;
    // The temporary stream is flushed and closed at the end of this statement, before chmod runs,
    // so even a read-only mode is set after the bytes are written.
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
    return path;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static mode_t Mode(const std::filesystem::path& path) {
    struct stat info {};
    // Keeps only the permission bits, including setuid, setgid and sticky; a failed stat gives 0.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  std::filesystem::path m_dir;
};

struct CopyCase {
  const char* name;
  std::string bytes;
  mode_t mode;
};

// Makes test output show the case name instead of the struct's bytes.
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class FileCopyCases : public FileCopyTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(FileCopyCases, TheCopyHoldsTheFilesBytesAndPermissions) {
  const CopyCase& c = GetParam();
  const std::filesystem::path source = Write("source", c.bytes, c.mode);
  const std::filesystem::path target = m_dir / "copy";
  const fileio::WriteResult copied = fileio::CopyWholeFile(source, target);
  ASSERT_TRUE(copied.ok) << copied.message;
  EXPECT_EQ(Read(target), c.bytes);
  // The copy must carry over the source file's permission bits, not just its bytes.
  EXPECT_EQ(Mode(target), c.mode);
  EXPECT_EQ(Read(source), c.bytes);  // the file copied stays as it was
}

// The explicit length 7 keeps the embedded NUL and 0xFF in the data. 70000 bytes make a file
// larger than a single small buffer, and 0444 makes the copy's target mode read-only.
INSTANTIATE_TEST_SUITE_P(Files, FileCopyCases,
                         testing::Values(CopyCase{"AnEmptyFile", "", 0644},
                                         CopyCase{"APrivateFileWithNulBytes", std::string("ab\0\xff\ncd", 7), 0600},
                                         CopyCase{"AReadOnlyFileOfSeveralPages", std::string(70000, 'x'), 0444}),
                         [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(FileCopyTest, AFileThatIsNotThereIsNotCopiedAndLeavesNothingBehind) {
  const std::filesystem::path target = m_dir / "copy";
  const fileio::WriteResult copied = fileio::CopyWholeFile(m_dir / "missing", target);
  EXPECT_FALSE(copied.ok);
  EXPECT_FALSE(copied.message.empty());
  EXPECT_FALSE(std::filesystem::exists(target));
  // An empty folder shows that a failed copy leaves neither a target nor a leftover temporary
  // file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), std::filesystem::directory_iterator()), 0);
}

TEST_F(FileCopyTest, AFolderIsNotCopied) {
  std::filesystem::create_directories(m_dir / "folder");
  // A directory as the source fails and must not create the target.
  EXPECT_FALSE(fileio::CopyWholeFile(m_dir / "folder", m_dir / "copy").ok);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "copy"));
}

}  // namespace

}  // namespace file_copy_test
}  // namespace
