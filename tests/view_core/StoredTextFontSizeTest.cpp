// A score file keeps its text fonts as numbers of any size, and a text line
// is as wide as its characters in its font: read as they stood, a font over
// a billion pixels wide made a print of one text line hundreds of thousands
// of sheets wide. A font's height and width are held to the largest text
// size where the score's fonts are read and where the view takes them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "PrintFixture.h"
#include "common/TextFontSize.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

namespace {
namespace stored_text_font_size_test {

namespace {

class StoredTextFontSize : public printtest::PrintFixture {
 protected:
  using FontTable = std::array<LOGFONT, CStavlinDoc::kFontArraySize>;

  // A title in the score's first own font, of the size given, over three
  // staffs.
  void Fill(CStavlinDoc& score, LONG height, LONG width) {
    auto* title = new KStrLine("Every line kind", 0);
    title->SetFontIndex(1);
    score.AddTailLine(title);
    for (int i = 0; i < 3; ++i) score.AddTailLine(viewtest::MakeStaff({{2, 18}, {4, 16}, {6, 14}}, {8}));
    FontTable fonts{};
    int used = score.GetFontTable(fonts, counts_);
    fonts[1].lfHeight = height;
    fonts[1].lfWidth = width;
    score.SetFontTable(std::max(used, 1), fonts);
    ScoreSettings s;
    score.GetSettings(s);
    s.pageNumberText = 0;       // no page numbers
    s.alertLargerThanPage = 0;  // and no question about the sheets
    score.SetSettings(s, FALSE);
  }
  // The sheets a view of the score counts.
  int Sheets(CStavlinDoc& score) {
    CStavlinView shown(&score, &host);
    shown.OnInitialUpdate();
    shown.CountPages();
    return shown.m_pageCount;
  }

 private:
  std::array<int, CStavlinDoc::kFontArraySize> counts_{};
};

TEST_F(StoredTextFontSize, ATitleInAFontOfAnySizeIsCountedOnTheSheetsOfTheLargestSize) {
  CStavlinDoc largest;
  Fill(largest, kLargestTextFontSize, kLargestTextFontSize);
  CStavlinDoc hostile;
  Fill(hostile, 541873408, 1668441424);
  const int expected = Sheets(largest);
  EXPECT_LE(expected, 200);
  EXPECT_EQ(Sheets(hostile), expected);
}

TEST_F(StoredTextFontSize, AFontReadFromAScoreFileIsHeldToTheLargestSize) {
  struct Case {
    LONG height, width;
    LONG readHeight, readWidth;
  };
  const Case cases[] = {
      {-19, 0, -19, 0},
      {4096, -4096, 4096, -4096},
      {541873408, 1668441424, 4096, 4096},
      {-2147483647 - 1, -2147483647 - 1, -4096, -4096},
  };
  for (const Case& c : cases) {
    CStavlinDoc stored;
    Fill(stored, c.height, c.width);
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      stored.Serialize(ar);
      ar.Close();
    }
    CMemFile bytes(file.Detach());
    CStavlinDoc loaded;
    CArchive ar(&bytes, CArchive::load);
    loaded.Serialize(ar);
    ar.Close();
    FontTable fonts{};
    std::array<int, CStavlinDoc::kFontArraySize> counts{};
    loaded.GetFontTable(fonts, counts);
    EXPECT_EQ(fonts[1].lfHeight, c.readHeight) << c.height;
    EXPECT_EQ(fonts[1].lfWidth, c.readWidth) << c.width;
  }
}

}  // namespace

}  // namespace stored_text_font_size_test
}  // namespace
