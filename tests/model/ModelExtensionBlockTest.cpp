/*
 * Checks the optional block that may come before an ordinary byte in an archive. The block is the
 * byte 250, a length byte, and that many bytes; the reader keeps the bytes it knows and skips the
 * rest. ReadPlace loads bytes through ReadByteAfterExtension and then checks that nothing is left
 * unread. The cases cover no block, an empty block, an exact block and a longer block. They also
 * check that the newer-file warning appears once per run, that WriteExtensionBlock output reads
 * back, and that every truncation throws an archive error.
 */
#include <array>
#include <string>

#include "ModelTestSupport.h"

namespace {
namespace model_extension_block_test {

namespace {

class ModelExtensionBlock : public ModelTest {};

// What one read yields: ordinary is the byte after the block, knownCount is how many known bytes
// were kept, and known holds those bytes.
struct Read {
  BYTE ordinary;
  int knownCount;
  std::array<BYTE, 2> known;
};

Read ReadPlace(const Bytes& bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  // knownCount starts at -1, so a reader that never sets it fails the count check (the cases
  // expect 0 or 2).
  Read r{0, -1, {0, 0}};
  r.ordinary = ReadByteAfterExtension(ar, r.known, &r.knownCount);
  BYTE left = 0;
  // A further read must throw, which proves the reader consumed the whole block, including the
  // bytes it skipped.
  EXPECT_THROW(ar >> left, CArchiveException) << "bytes left after the place";
  return r;
}

TEST_F(ModelExtensionBlock, ReaderKeepsWhatItKnowsAndSkipsTheRest) {
  struct Case {
    Bytes bytes;
    BYTE ordinary;
    int knownCount;
    bool warns;
  };
  // In the last case the length byte is 4 but only two bytes are known, so bytes 1 and 2 are
  // skipped and message 7089 is recorded once.
  const Case cases[] = {
      {{7}, 7, 0, false},                           // no block
      {{250, 0, 7}, 7, 0, false},                   // an empty block
      {{250, 2, 0xA1, 0xA2, 7}, 7, 2, false},       // exactly what is known
      {{250, 4, 0xA1, 0xA2, 1, 2, 7}, 7, 2, true},  // two bytes from a newer program
  };
  for (const Case& c : cases) {
    // Each case starts from fresh globals and an empty UI record, because the newer-file warning
    // is shown only once per run.
    ResetModelGlobals();
    m_ui.ClearRecords();
    const Read r = ReadPlace(c.bytes);
    EXPECT_EQ(r.ordinary, c.ordinary);
    EXPECT_EQ(r.knownCount, c.knownCount);
    if (c.knownCount == 2) {
      EXPECT_EQ(r.known, (std::array<BYTE, 2>{0xA1, 0xA2}));
    }
    EXPECT_EQ(m_ui.CountOf(7089), c.warns ? 1 : 0) << int(c.bytes.size());
  }
}

TEST_F(ModelExtensionBlock, NewerFileWarningShowsOncePerRun) {
  g_FileVersionText = "4.0.1.0";
  const Bytes newer = {250, 3, 1, 2, 3, 9};
  ReadPlace(newer);
  // The second read finds g_newerFileWarned already set, so no second message is recorded.
  ReadPlace(newer);  // a second file of the same run
  ASSERT_EQ(m_ui.CountOf(7089), 1);
  const std::string& text = m_ui.Messages().front().text;
  // The message names the version text just set, followed by the running version in brackets.
  EXPECT_NE(text.find("of Stavlin (4.0.1.0) than you are using now (3.94.0.2)."), std::string::npos) << text;
  EXPECT_EQ(g_newerFileWarned, 1);
}

TEST_F(ModelExtensionBlock, WrittenBlocksReadBack) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    const BYTE data[] = {0x11, 0x22};
    // The writer puts 250 and the length 2 before the data, as the byte check below shows.
    WriteExtensionBlock(ar, data);
    ar << BYTE(5);
    ar.Close();
  }
  EXPECT_EQ(file.Data(), Bytes({250, 2, 0x11, 0x22, 5}));
  const Read r = ReadPlace(file.Data());
  EXPECT_EQ(r.ordinary, 5);
  EXPECT_EQ(r.known, (std::array<BYTE, 2>{0x11, 0x22}));
}

TEST_F(ModelExtensionBlock, CutBlockIsAnArchiveError) {
  const Bytes whole = {250, 3, 1, 2, 3, 9};
  // Every prefix shorter than the whole record, from the empty one up to five bytes, must throw
  // instead of returning a byte.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    CMemFile file(whole.data(), cut);
    CArchive ar(&file, CArchive::load);
    EXPECT_THROW(ReadByteAfterExtension(ar, {}), CArchiveException) << cut;
  }
}

}  // namespace

}  // namespace model_extension_block_test
}  // namespace
