/*
 * Checks that KGsfCompoundFile writes containers an outside reader (Python's olefile) can open,
 * and that it reads back its own files, hand-patched copies and fixtures. The fixture gives each
 * test a temporary folder (dir_) and one container_, which does every write and read in that test.
 * Several tests patch raw bytes using the layout they assert or assume: a 512-byte header, then
 * 512-byte sectors, with little-endian header fields at fixed offsets. The save-failure tests run
 * the write in a child process, either without privileges or with a file-size limit, and then
 * check that the old file is unchanged and that no stray file is left in the folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/qt/GsfCompoundFile.h"
#include "support/BytePattern.h"
#include "support/TempFolder.h"

namespace {
namespace compound_file_test {

namespace fs = std::filesystem;

using stavlin_test::RunInChild;

namespace {

// STAVLIN_TEST_DIR comes from the build; the fixture files named in the tests are read from here
// without being written first.
const fs::path kFixtures = fs::path(STAVLIN_TEST_DIR) / "fixtures";

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Uses one fixed seed everywhere, so only the size varies between calls.
std::vector<std::uint8_t> Pattern(size_t size) { return stavlin_test::BytePattern(size, 2463534242u); }

// Runs a command and returns what it printed, with its exit status.
std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    // -1 marks a command that could not start; every caller asserts a status of 0, so this fails
    // the test.
    status = -1;
    return output;
  }
  char buffer[4096];
  while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  // pclose gives a wait status, which is 0 only when the script exited normally with code 0.
  status = ::pclose(pipe);
  return output;
}

class CompoundFile : public ::testing::Test {
 protected:
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  stavlin_test::TempFolder folder_{"compound"};
  // Is declared after folder_, so it binds to a path that already exists: members are initialised
  // in declaration order.
  const fs::path& dir_ = folder_.Path();
  KGsfCompoundFile container_;
};

TEST_F(CompoundFile, OutsideReaderFindsTheArchiveInContentsAndSoDoWe) {
  // Small streams live in the container's mini stream, from 4096 bytes on in
  // ordinary sectors; 8 MB needs more allocation-table sectors than the header
  // can list.
  for (const size_t size :
       {size_t{0}, size_t{100}, size_t{4095}, size_t{4096}, size_t{70000}, size_t{8} << 20}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> contents = Pattern(size);
    const fs::path file = dir_ / "score.svd";
    const fs::path extracted = dir_ / "extracted.bin";
    ASSERT_TRUE(container_.Write(file, contents).ok());

    int status = 0;
    // The script prints every stream and storage name, then copies the Contents stream to the
    // second path for a byte comparison.
    const std::string listing = RunCommand(
        "/usr/bin/python3 -c 'import sys, olefile\n"
        "ole = olefile.OleFileIO(sys.argv[1])\n"
        "print(ole.listdir(streams=True, storages=True))\n"
        "open(sys.argv[2], \"wb\").write(ole.openstream(\"Contents\").read())' " +
            file.string() + " " + extracted.string(),
        status);
    ASSERT_EQ(status, 0) << "python3-olefile is needed: " << listing;
    // Exactly one stream, named Contents, and no storages.
    EXPECT_EQ(listing, "[['Contents']]\n");
    EXPECT_EQ(ReadBytes(extracted), contents);

    // The same file through our own reader, which must see a compound file with no embedded items.
    const KContainerRead read = container_.Read(file);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_TRUE(read.compound);
    EXPECT_FALSE(read.hasEmbeddedItems);
    EXPECT_EQ(read.contents, contents);
  }
}

TEST_F(CompoundFile, ReadsAStreamWhoseSectorsAreOutOfOrder) {
  // Another writer may leave a stream's sectors in any order. The first two
  // sectors of the score stream trade places, and its chain in the
  // allocation table follows them: the file holds the same stream.
  const std::vector<std::uint8_t> contents = Pattern(70000);
  ASSERT_TRUE(container_.Write(dir_ / "in-order.svd", contents).ok());
  std::vector<std::uint8_t> bytes = ReadBytes(dir_ / "in-order.svd");
  const auto word = [&bytes](size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
  };
  const auto setWord = [&bytes](size_t at, std::uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  // Offset 0x1C holds two 16-bit fields; the upper one is the sector shift, and 9 means 2^9 =
  // 512-byte sectors.
  ASSERT_EQ(word(0x1C) >> 16, 9u) << "512-byte sectors";
  // The header takes the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
  const auto sectorOffset = [](std::uint32_t sector) { return 512 * (static_cast<size_t>(sector) + 1); };
  // The directory entry named "Contents" (UTF-16) and its first sector.
  const std::string name = std::string("C\0o\0n\0t\0e\0n\0t\0s\0", 16);
  size_t entry = 0;
  // Header offset 0x30 names the first directory sector; its 128-byte entries are scanned for the
  // name, and 0 can stand for "not found" because offset 0 is the header.
  for (size_t at = sectorOffset(word(0x30)); at + 128 <= bytes.size() && entry == 0; at += 128) {
    if (std::equal(name.begin(), name.end(), bytes.begin() + static_cast<long>(at))) entry = at;
  }
  ASSERT_NE(entry, 0u);
  // The allocation table's entry of a sector: the next sector of its chain.
  const auto fatEntry = [&](std::uint32_t sector) {
    // Header offset 0x4C starts the list of allocation-table sectors, each holding 128 four-byte
    // entries: sector 200 is in the second table sector (word 0x50), entry 72, at byte offset
    // +288.
    return sectorOffset(word(0x4C + 4 * (sector / 128))) + 4 * (sector % 128);
  };
  // Offset 0x74 of a directory entry holds the stream's starting sector.
  const std::uint32_t first = word(entry + 0x74);
  const std::uint32_t second = word(fatEntry(first));
  const std::uint32_t third = word(fatEntry(second));
  // A 70000-byte stream lies in ordinary sectors; the swap below needs its first two sectors to be
  // adjacent.
  ASSERT_EQ(second, first + 1) << "the writer keeps a stream in one piece";
  // After the data swap, sector `second` holds the stream's first 512 bytes and sector `first`
  // holds the next 512.
  std::swap_ranges(bytes.begin() + static_cast<long>(sectorOffset(first)),
                   bytes.begin() + static_cast<long>(sectorOffset(first) + 512),
                   bytes.begin() + static_cast<long>(sectorOffset(second)));
  // The chain now runs second → first → third, which reads the bytes in their old order.
  setWord(entry + 0x74, second);
  setWord(fatEntry(second), first);
  setWord(fatEntry(first), third);
  WriteBytes(dir_ / "out-of-order.svd", bytes);

  int status = 0;
  const std::string extracted = RunCommand(
      "/usr/bin/python3 -c 'import sys, olefile\n"
      "sys.stdout.write(olefile.OleFileIO(sys.argv[1]).openstream(\"Contents\").read().hex())' " +
          (dir_ / "out-of-order.svd").string(),
      status);
  ASSERT_EQ(status, 0) << "python3-olefile is needed: " << extracted;
  // The script prints lowercase hex, so the expected bytes are spelled the same way.
  std::string expectedHex;
  for (const std::uint8_t b : contents) {
    static const char kDigits[] = "0123456789abcdef";
    expectedHex += kDigits[b >> 4];
    expectedHex += kDigits[b & 15];
  }
  // Compared with == so that a failure does not print both 140000-character strings.
  ASSERT_TRUE(extracted == expectedHex) << "the outside reader reads the same stream";

  const KContainerRead read = container_.Read(dir_ / "out-of-order.svd");
  ASSERT_TRUE(read.ok()) << read.message;
  EXPECT_EQ(read.contents, contents);
}

// An empty file, one far too short for a header, and patterned bytes must all come back unchanged,
// flagged as not compound.
TEST_F(CompoundFile, ReadsAFileThatIsNoCompoundFileAsAPlainArchive) {
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0xD0, 0xCF, 0x11}, Pattern(5000)}) {
    SCOPED_TRACE(bytes.size());
    WriteBytes(dir_ / "plain.svd", bytes);
    const KContainerRead read = container_.Read(dir_ / "plain.svd");
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_FALSE(read.compound);
    EXPECT_EQ(read.contents, bytes);
  }
}

TEST_F(CompoundFile, TellsEmbeddedItemsFromBookkeepingStreams) {
  struct Case {
    const char* fixture;
    bool embedded;
  };
  for (const Case& c : {Case{"embedded-item.svd", true}, Case{"system-streams.svd", false}}) {
    SCOPED_TRACE(c.fixture);
    const KContainerRead read = container_.Read(kFixtures / c.fixture);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(std::string(read.contents.begin(), read.contents.end()), "score archive bytes");
    EXPECT_EQ(read.hasEmbeddedItems, c.embedded);
  }
}

TEST_F(CompoundFile, ReportsFilesItCannotReadAsErrors) {
  ASSERT_TRUE(container_.Write(dir_ / "good.svd", Pattern(70000)).ok());
  const std::vector<std::uint8_t> good = ReadBytes(dir_ / "good.svd");
  // Cut at half, the file's tables point past its end.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  WriteBytes(dir_ / "truncated.svd", truncated);
  std::vector<std::uint8_t> garbage = Pattern(4096);
  // The first 8 bytes of a real container put on patterned data: a file that begins like a
  // compound file but holds nothing valid.
  std::copy(good.begin(), good.begin() + 8, garbage.begin());
  WriteBytes(dir_ / "garbage.svd", garbage);
  fs::create_directory(dir_ / "folder.svd");
  // The directory's root entry naming the score stream as its left or right
  // sibling: a root has none.
  std::uint32_t directorySector = 0;
  // Header offset 48 (0x30) is the first directory sector; the root entry is the first entry in
  // it.
  for (size_t i = 0; i < 4; ++i) directorySector |= static_cast<std::uint32_t>(good[48 + i]) << (8 * i);
  const size_t root = 512 * (static_cast<size_t>(directorySector) + 1);
  // 0x44 and 0x48 are a directory entry's left and right sibling fields; the file names below use
  // their decimal values, 68 and 72.
  for (const size_t sibling : {size_t{0x44}, size_t{0x48}}) {
    std::vector<std::uint8_t> withSibling = good;
    // Zeroing all four bytes and then setting the low byte stores the little-endian value 1.
    std::fill_n(withSibling.begin() + static_cast<long>(root + sibling), 4, std::uint8_t{0});
    withSibling[root + sibling] = 1;
    WriteBytes(dir_ / ("root-sibling-" + std::to_string(sibling) + ".svd"), withSibling);
  }

  struct Case {
    fs::path path;
    KContainerError error;
  };
  const Case cases[] = {
      {dir_ / "missing.svd", KContainerError::kNotFound},
      {dir_ / "folder.svd", KContainerError::kUnreadable},
      {kFixtures / "no-contents.svd", KContainerError::kNoContents},
      {dir_ / "truncated.svd", KContainerError::kDamaged},
      {dir_ / "garbage.svd", KContainerError::kDamaged},
      {dir_ / "root-sibling-68.svd", KContainerError::kDamaged},
      {dir_ / "root-sibling-72.svd", KContainerError::kDamaged},
  };
  // Each failure must carry its own error kind, a message and no bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.filename().string());
    const KContainerRead read = container_.Read(c.path);
    EXPECT_EQ(read.error, c.error);
    EXPECT_FALSE(read.message.empty());
    EXPECT_TRUE(read.contents.empty());
  }
}

TEST_F(CompoundFile, DamageToTheStructureNeverYieldsBytesFromOutsideTheArchive) {
  const std::vector<std::uint8_t> contents = Pattern(6000);
  ASSERT_TRUE(container_.Write(dir_ / "good.svd", contents).ok());
  const std::vector<std::uint8_t> good = ReadBytes(dir_ / "good.svd");
  ASSERT_GE(good.size(), 1024u);
  auto sectorAt = [&](size_t headerOffset) {
    std::uint32_t sector = 0;
    for (size_t i = 0; i < 4; ++i) sector |= static_cast<std::uint32_t>(good[headerOffset + i]) << (8 * i);
    return 512 * (static_cast<size_t>(sector) + 1);
  };
  // Every byte of the header, of the directory and of the allocation table.
  std::vector<size_t> offsets;
  // Covers the header, the first directory sector (named at offset 48) and the first
  // allocation-table sector (named at offset 76, which is 0x4C).
  for (const size_t start : {size_t{0}, sectorAt(48), sectorAt(76)}) {
    // Header bytes 0–7 are left alone, so each damaged file still starts like a compound file; the
    // size check keeps i inside the file.
    for (size_t i = start == 0 ? 8 : start; i < start + 512 && i < good.size(); ++i) offsets.push_back(i);
  }

  for (const size_t offset : offsets) {
    for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
      // Writing the value a byte already holds would test nothing.
      if (good[offset] == value) continue;
      std::vector<std::uint8_t> damaged = good;
      damaged[offset] = value;
      WriteBytes(dir_ / "damaged.svd", damaged);
      const KContainerRead read = container_.Read(dir_ / "damaged.svd");
      // A refused file passes, as long as the refusal is explained.
      if (!read.ok()) {
        EXPECT_FALSE(read.message.empty()) << offset;
        continue;
      }
      // Only a damaged stream size can go unnoticed: the stream then ends
      // early, or runs on into the unused end of its last sector.
      const size_t common = std::min(read.contents.size(), contents.size());
      EXPECT_TRUE(
          std::equal(contents.begin(), contents.begin() + static_cast<long>(common), read.contents.begin()))
          << offset;
      // The 6000-byte stream lies in ordinary sectors, so an overlong read can reach no further
      // than into its last 512-byte sector.
      EXPECT_LT(read.contents.size(), contents.size() + 512) << offset;
    }
  }
}

TEST_F(CompoundFile, SaveReplacesTheOldFileAndKeepsItsPermissions) {
  const fs::path file = dir_ / "score.svd";
  ASSERT_TRUE(container_.Write(file, Pattern(10)).ok());
  // Permissions 0640, which the second save must keep.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::vector<std::uint8_t> newer = Pattern(20000);
  ASSERT_TRUE(container_.Write(file, newer).ok());

  EXPECT_EQ(container_.Read(file).contents, newer);
  // Masked with perms::all so that only the nine permission bits are compared.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The save must leave no temporary or backup file next to the score.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"score.svd"});
}

TEST_F(CompoundFile, SaveIntoAFolderThatCannotBeWrittenLeavesTheOldFileWhole) {
  const fs::path file = dir_ / "score.svd";
  const std::vector<std::uint8_t> old = Pattern(3000);
  ASSERT_TRUE(container_.Write(file, old).ok());
  const std::vector<std::uint8_t> oldBytes = ReadBytes(file);
  // With write permission taken from the folder, no new file can be created in it.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  // Folder permissions do not bind the superuser, so the save runs in a child
  // process that gives up its privileges first.
  const int result = RunInChild([&] {
    // 2 means privileges could not be dropped; it is kept apart from 1, which means the save did
    // not report its failure.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
    const KContainerWrite write = container_.Write(file, Pattern(9000));
    return !write.ok() && write.error == KContainerError::kWriteFailed && !write.message.empty() ? 0 : 1;
  });
  ASSERT_NE(result, 2) << "could not drop privileges";
  EXPECT_EQ(result, 0) << "the save must report its failure";
  // The old file's bytes are untouched and the folder holds nothing else.
  EXPECT_EQ(ReadBytes(file), oldBytes);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"score.svd"});
}

TEST_F(CompoundFile, SaveThatTheFileSystemCutsShortReportsItAndLeavesTheOldFileWhole) {
  // The container is written into the new file as it is built; a limit on
  // the size of files a process may write makes the system refuse part of
  // it, first in the stream's bytes, then in the tables that follow them.
  const fs::path file = dir_ / "score.svd";
  ASSERT_TRUE(container_.Write(file, Pattern(3000)).ok());
  const std::vector<std::uint8_t> oldBytes = ReadBytes(file);
  // 20000 bytes cuts the write inside the 70000-byte stream; 70000 + 512 lets the stream through
  // but not the tables written after it.
  for (const rlim_t limit : {rlim_t{20000}, rlim_t{70000 + 512}}) {
    SCOPED_TRACE(limit);
    const int result = RunInChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      // A writer that loses its way after a refused write would never end.
      ::alarm(600);
      // With SIGXFSZ ignored, a write past this limit fails with an error instead of killing the
      // child.
      const rlimit fileSize{limit, limit};
      if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 2;
      const KContainerWrite write = container_.Write(file, Pattern(70000));
      return !write.ok() && write.error == KContainerError::kWriteFailed && !write.message.empty() ? 0 : 1;
    });
    ASSERT_NE(result, 2) << "could not limit the file size";
    EXPECT_EQ(result, 0) << "the save must report its failure";
    EXPECT_EQ(ReadBytes(file), oldBytes);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"score.svd"});
  }
}

}  // namespace

}  // namespace compound_file_test
}  // namespace
