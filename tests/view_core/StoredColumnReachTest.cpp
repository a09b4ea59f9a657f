// A score file keeps a column's place along its line in a 16-bit word, so a
// damaged file may put a column up to 65535 columns along a staff or a
// tablature line. The lines draw their columns up to the last one of a whole
// line and no further; read as it stood, such a column made a print of a
// few staffs well over a thousand sheets wide, all but the first blank. The
// print reaches as far as the drawn music: the score prints on the sheets of
// the same score without the column that is never drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "PrintFixture.h"
#include "model/KListLine.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

namespace {
namespace stored_column_reach_test {

namespace {

class StoredColumnReach : public printtest::PrintFixture {
 protected:
  // The bytes of the fixture's score as its file holds them, with page
  // numbers and the question about wide lines off.
  std::vector<std::uint8_t> Stored() {
    ScoreSettings s;
    doc.GetSettings(s);
    s.pageNumberText = 0;
    s.alertLargerThanPage = 0;
    doc.SetSettings(s, FALSE);
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      doc.Serialize(ar);
      ar.Close();
    }
    return file.Detach();
  }

  // The sheets of the bytes opened in a view of their own, as a score file
  // opens.
  int Sheets(const std::vector<std::uint8_t>& bytes) {
    CStavlinDoc score;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetObjectReferencesAllowed(false);
    score.Serialize(ar);
    ar.Close();
    CStavlinView opened(&score, &host);
    opened.OnInitialUpdate();
    opened.CountPages();
    return opened.m_pageCount;
  }
};

TEST_F(StoredColumnReach, AColumnStoredPastTheLastDrawnOneAddsNoSheetsToThePrint) {
  struct Case {
    const char* line;
    std::function<KLineObj*(int column)> make;
  };
  const Case cases[] = {
      {"staff",
       [](int column) {
         return viewtest::MakeStaff({{2, 18}, {4, 16}, {column, 14}});
       }},
      {"tablature",
       [](int column) {
         return viewtest::MakeTab({2, 4, column});
       }},
  };
  constexpr int kLast = KListLine::kLastDrawnColumn;
  AddStaffs(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto* line = static_cast<KListLine*>(doc.GetLineAt(Add(c.make(6))));
    auto* last = static_cast<KPosObj*>(line->GetObjList()->GetTail());
    std::vector<int> sheets;
    for (int column : {6, kLast, 65535}) {
      last->SetPos(column);
      sheets.push_back(Sheets(Stored()));
    }
    // The last drawn column still widens the print; one past it adds
    // nothing to the sheets of the music before it.
    EXPECT_LT(sheets[0], sheets[1]);
    EXPECT_EQ(sheets[2], sheets[0]);
    last->SetPos(6);  // the next line's case alone reaches far
  }
}

}  // namespace

}  // namespace stored_column_reach_test
}  // namespace
