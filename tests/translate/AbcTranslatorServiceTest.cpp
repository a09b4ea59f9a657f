// Once installed, the translator answers a text line's ABC reading.
#include <gtest/gtest.h>

#include "AbcReaderTestSupport.h"
#include "translate/KTextLineTranslatorImpl.h"

namespace {
namespace abc_translator_service_test {

namespace {

// Installs a translator for each test and checks what reading a text line as ABC yields: nothing
// for a key header, which only changes reader state; a text line for a "G:" field; and a staff for
// notes.
class AbcTranslatorServiceTest : public AbcReaderTest {
 protected:
  AbcTranslatorServiceTest() { SetTextLineTranslator(&m_translator); }
  // Clearing the services keeps later tests from reaching this fixture's translator once it is
  // destroyed.
  ~AbcTranslatorServiceTest() override { ResetTextLineServices(); }

  KTextLineTranslatorImpl m_translator;
};

TEST_F(AbcTranslatorServiceTest, TextLineReadsItsTextAsAbc) {
  EXPECT_EQ(KStrLine::ReadAbc(KStrLine("K:D", 3), 0), nullptr);
  EXPECT_EQ(GetAbcReaderState().key, 4);

  std::unique_ptr<KLineObj> line = KStrLine::ReadAbc(KStrLine("G:Band", 3), 0);
  auto* text = dynamic_cast<KStrLine*>(line.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text->GetText().View()), "Group: Band");

  // Clears what the earlier reads left pending, so the notes are read alone.
  ClearPending();
  line = KStrLine::ReadAbc(KStrLine("d2", 3), 0);
  auto* staff = dynamic_cast<KStaffLine*>(line.get());
  ASSERT_NE(staff, nullptr);
  EXPECT_EQ(DumpColumns(*staff), "0:quarter-stem-down@16");
}

}  // namespace

}  // namespace abc_translator_service_test
}  // namespace
