// The bytes of a saved score do not depend on how the program keeps its
// objects in memory or grows its buffers while it saves: each sample score,
// and a score with more objects than the save's first tables hold, saved
// twice in one run gives the file (and the archive in it) that the program
// wrote before its saving was made faster. A digest and the length of each
// stand for the bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ReliabilityTestSupport.h"
#include "SampleScores.h"
#include "doc/CStavlinDoc.h"

namespace {
namespace saved_bytes_test {

namespace {

// FNV-1a, 64 bits.
std::uint64_t Digest(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = UINT64_C(0xcbf29ce484222325);
  for (const std::uint8_t b : bytes) {
    hash ^= b;
    hash *= UINT64_C(0x100000001b3);
  }
  return hash;
}

void ManyColumns(CStavlinDoc& doc) { FillLargeScore(doc, 160, 240); }

struct SavedBytesOf {
  std::size_t fileLength;
  std::uint64_t fileDigest;
  std::size_t archiveLength;
  std::uint64_t archiveDigest;
};

// A score, and what its first and its second save give (a first save can
// differ: saving sets what a fresh score leaves unset).
struct SavedFile {
  const char* name;
  void (*fill)(CStavlinDoc& doc);
  SavedBytesOf saves[2];
};

void (*SampleFill(const char* name))(CStavlinDoc&) {
  for (const SampleScore& sample : SampleScores()) {
    if (std::string(sample.name) == name) return sample.fill;
  }
  return nullptr;
}

class SavedBytes : public ReliabilityTest {};

TEST_F(SavedBytes, SamplesSaveToTheBytesTheFormatGaveThem) {
  constexpr SavedBytesOf kLineKinds1 = {6656, UINT64_C(0x2802ec933417bce9), 4799, UINT64_C(0xa20e70d48e9d22f2)};
  constexpr SavedBytesOf kLineKinds2 = {6656, UINT64_C(0x662fc84b22694b89), 4799, UINT64_C(0x413e3d70c5eb0186)};
  constexpr SavedBytesOf kAttachments = {6144, UINT64_C(0x472c0b1130170e7b), 3981, UINT64_C(0x874662216d0e3f0b)};
  constexpr SavedBytesOf kTexts = {4608, UINT64_C(0xedfbf9473a1c7157), 2359, UINT64_C(0x02eaa8f55be18da5)};
  constexpr SavedBytesOf kGrouped = {31232, UINT64_C(0x4223be5ae3837cfb), 29271, UINT64_C(0x252f78c79157cd40)};
  constexpr SavedBytesOf kMany = {875008, UINT64_C(0x17cf9b086c2059c9), 866787, UINT64_C(0x897fddd27864eb41)};
  const SavedFile files[] = {
      {"EveryLineKind", SampleFill("EveryLineKind"), {kLineKinds1, kLineKinds2}},
      {"EveryAttachmentKind", SampleFill("EveryAttachmentKind"), {kAttachments, kAttachments}},
      {"AttachmentTexts", SampleFill("AttachmentTexts"), {kTexts, kTexts}},
      {"GroupedStaffAndTablature", SampleFill("GroupedStaffAndTablature"), {kGrouped, kGrouped}},
      {"ManyColumns", ManyColumns, {kMany, kMany}},
  };
  for (const SavedFile& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_NE(f.fill, nullptr);
    ResetProgram();
    CStavlinDoc doc;
    f.fill(doc);
    // The second save reuses what the first left behind.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round == 0 ? "first save" : "second save");
      const std::string path = PathOf(round == 0 ? "first.svd" : "second.svd");
      ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
      const std::vector<std::uint8_t> file = FileBytes(path);
      const std::vector<std::uint8_t> archive = Contents(path);
      const SavedBytesOf& expected = f.saves[round];
      EXPECT_EQ(file.size(), expected.fileLength);
      EXPECT_EQ(Digest(file), expected.fileDigest);
      EXPECT_EQ(archive.size(), expected.archiveLength);
      EXPECT_EQ(Digest(archive), expected.archiveDigest);
    }
  }
  EXPECT_TRUE(ui_.Messages().empty());
}

}  // namespace

}  // namespace saved_bytes_test
}  // namespace
