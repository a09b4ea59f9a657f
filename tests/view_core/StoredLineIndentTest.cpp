// A score file may hold any number where a line's indent is kept, and the
// layout, the pagination and the print add the indent to the line's width:
// read as it stood, an indent of over a billion pixels made a print of a
// three-staff score more than a hundred thousand sheets long. Read, it is
// held to the largest indent the program gives new lines, and the score
// prints on the sheets of the same score stored with that indent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "PrintFixture.h"
#include "RecordingPrintTarget.h"
#include "model/LineIndent.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

namespace {
namespace stored_line_indent_test {

namespace {

class StoredLineIndent : public printtest::PrintFixture {
 protected:
  // The bytes of the fixture's score as its file holds them.
  std::vector<std::uint8_t> Stored() {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      doc.Serialize(ar);
      ar.Close();
    }
    return file.Detach();
  }

  // The score of the bytes opened in a view of its own, as a score file
  // opens: its sheets counted, then printed.
  struct Opened {
    CStavlinDoc score;
    std::unique_ptr<CStavlinView> view;
  };
  std::unique_ptr<Opened> Open(const std::vector<std::uint8_t>& bytes) {
    auto opened = std::make_unique<Opened>();
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetObjectReferencesAllowed(false);
    opened->score.Serialize(ar);
    ar.Close();
    opened->view = std::make_unique<CStavlinView>(&opened->score, &host);
    opened->view->OnInitialUpdate();
    opened->view->CountPages();
    return opened;
  }
  int Print(CStavlinView& printed) {
    int painted = 0;
    ui.AnswerPrint([&](KPrintJob& job, KPrintKind) {
      CPrintInfo info;
      if (!job.OnPreparePrinting(info)) return false;
      RecordingPrintTarget printer;
      painted = RunPrintPages(job, info, printer);
      return painted > 0;
    });
    printed.OnFilePrint();
    return painted;
  }
};

TEST_F(StoredLineIndent, AStaffStoredFarToTheRightPrintsOnTheSheetsOfTheLargestIndent) {
  AddStaffs(3);
  doc.GetLineAt(lines[0])->SetIndent(kLargestLineIndent);
  ScoreSettings s;
  doc.GetSettings(s);
  s.pageNumberText = 0;       // no page numbers
  s.alertLargerThanPage = 0;  // and no question about the sheets
  doc.SetSettings(s, FALSE);
  const std::vector<std::uint8_t> largest = Stored();
  // The file with the indent word replaced by one a damaged file might hold.
  std::vector<std::uint8_t> hostile = largest;
  const std::uint8_t word[4] = {0xE8, 0x03, 0x00, 0x00};  // 1000
  const auto at = std::search(hostile.begin(), hostile.end(), std::begin(word), std::end(word));
  ASSERT_NE(at, hostile.end());
  ASSERT_EQ(std::search(at + 1, hostile.end(), std::begin(word), std::end(word)), hostile.end());
  const std::uint8_t far[4] = {0x55, 0x4C, 0x20, 0x50};  // 1,344,293,973
  std::copy(std::begin(far), std::end(far), at);

  const std::unique_ptr<Opened> expected = Open(largest);
  const std::unique_ptr<Opened> opened = Open(hostile);
  const KLineObj* staff = opened->score.GetLineAt(opened->score.GetFirstLinePosition());
  ASSERT_NE(staff, nullptr);
  EXPECT_EQ(staff->GetIndent(), kLargestLineIndent);
  // The sheets are counted before any is printed: a count in the hundred
  // thousands stops the test here.
  ASSERT_EQ(opened->view->m_pageCount, expected->view->m_pageCount);
  EXPECT_LE(expected->view->m_pageCount, 4);
  EXPECT_EQ(Print(*opened->view), Print(*expected->view));
}

}  // namespace

}  // namespace stored_line_indent_test
}  // namespace
