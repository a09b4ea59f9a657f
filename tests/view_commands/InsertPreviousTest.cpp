// Insert/Previous Object: the nth previous note column, bar or chord diagram
// copied to the caret; on a chord line only the note/chord form copies, and
// a search that finds nothing beeps without touching the score.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lines/KChordPicLine.h"
#include "model/KChordPic.h"
#include "model/KExtendedObj.h"
#include "support/ViewTestSupport.h"
#include "view/commands/CommandIds.h"

namespace {
namespace insert_previous_test {

namespace {

using viewtest::CaseName;
using viewtest::MakeStaff;
using viewtest::UndoStep;
using viewtest::UndoSteps;

// KNote + n - 1 copies the nth previous note column. The cases use kCluster + n - 1 for beam
// groups and kBar + n - 1 for bars.
constexpr UINT kNote = cmd::kInsertPreviousFirst;  // + n - 1
constexpr UINT kCluster = kNote + 10;
constexpr UINT kBar = kNote + 20;
// Shape strings for the two diagrams placed on the chord line.
constexpr const char* kOpenG = "320003          0000";
constexpr const char* kOpenC = "x32010          0000";

struct StaffCase {
  std::string name;
  UINT id;
  int caret;
  const char* after;  // the staff after the command
  int caretAfter;     // -1: not checked
};

void PrintTo(const StaffCase& c, std::ostream* out) { *out << c.name; }

class PreviousOnStaff : public viewtest::ViewScoreFixture, public ::testing::WithParamInterface<StaffCase> {};

// Notes on rows 10, 11, 12 and 13 in two bars: 0 1 | 3 4 | caret room after.
TEST_P(PreviousOnStaff, CopiesTheNthPreviousObjectToTheCaret) {
  // The second argument places bar lines at columns 2 and 5, which show as "bar-line@1" in the
  // dump.
  Add(MakeStaff({{0, 10}, {1, 11}, {3, 12}, {4, 13}}, {2, 5}));
  Layout(0, GetParam().caret);
  // Every case must copy something: no beep, and the first undo step is {0, 0, 0}.
  view->OnInsertPreviousObject(GetParam().id);
  EXPECT_EQ(Dump(0), GetParam().after);
  EXPECT_TRUE(ui.Beeps().empty());
  ASSERT_FALSE(UndoSteps().empty());
  EXPECT_EQ(UndoSteps().front(), (UndoStep{0, 0, 0}));
  if (GetParam().caretAfter >= 0) {
    EXPECT_EQ(view->m_caretColumn, GetParam().caretAfter);
  }
}

// Traces: from caret 7, kNote + 2 counts back 4 (13), 3 (12), 1 (11), skipping the bar line at 2,
// so it copies row 11. KBar from caret 6 copies the bar ending at 5 (columns 3 to 5) to 6 to 8,
// leaving the caret at 9. From caret 3 it copies bar 0 to 2 into 3 to 5, pushes columns 3 to 5
// right by three, and leaves the caret at 6.
INSTANTIATE_TEST_SUITE_P(
    Commands, PreviousOnStaff,
    ::testing::Values(
        StaffCase{
            "ctrl 1 copies the note just before the caret", kNote, 7,
            "0:quarter@10 1:quarter@11 2:bar-line@1 3:quarter@12 4:quarter@13 5:bar-line@1 7:quarter@13", -1},
        StaffCase{
            "ctrl 3 skips bar lines and copies the third note back", kNote + 2, 7,
            "0:quarter@10 1:quarter@11 2:bar-line@1 3:quarter@12 4:quarter@13 5:bar-line@1 7:quarter@11", -1},
        StaffCase{"alt 1 copies the bar that ends at the nearest bar line", kBar, 6,
                  "0:quarter@10 1:quarter@11 2:bar-line@1 3:quarter@12 4:quarter@13 5:bar-line@1 "
                  "6:quarter@12 7:quarter@13 8:bar-line@1",
                  9},
        StaffCase{"alt 1 mid line moves the later columns right to make room", kBar, 3,
                  "0:quarter@10 1:quarter@11 2:bar-line@1 3:quarter@10 4:quarter@11 5:bar-line@1 "
                  "6:quarter@12 7:quarter@13 8:bar-line@1",
                  6},
        StaffCase{"alt 2 copies the first bar from the start of the line", kBar + 1, 6,
                  "0:quarter@10 1:quarter@11 2:bar-line@1 3:quarter@12 4:quarter@13 5:bar-line@1 "
                  "6:quarter@10 7:quarter@11 8:bar-line@1",
                  9}),
    [](const auto& info) { return CaseName(info.param.name); });

class PreviousBar : public viewtest::ViewScoreFixture {};

// Bar 1 spans columns 0 to 2. Copying it to caret 5 adds a copy of the tie at column 0 (shifted to
// 5, size (18, 0)) but not of the crescendo at column 3, so three attachments result.
TEST_F(PreviousBar, CopyTakesTheAttachmentsOfTheBarAlong) {
  Add(MakeStaff({{0, 10}, {1, 11}, {3, 12}}, {2}));
  KLineObj* staff = doc.GetLineAt(lines.back());
  staff->AddAttachment(new KExtendedObj(0, 12, KExtendedObj::kTie, 20, -8, 18, 0));      // inside bar 1
  staff->AddAttachment(new KExtendedObj(3, 12, KExtendedObj::kCrescendo, 0, 0, 30, 7));  // after it
  Layout(0, 5);
  view->OnInsertPreviousObject(kBar);
  EXPECT_EQ(Dump(0),
            "0:quarter@10 1:quarter@11 2:bar-line@1 3:quarter@12 5:quarter@10 6:quarter@11 7:bar-line@1");
  ASSERT_EQ(staff->GetAttachmentCount(), 3);
  const auto* copy = static_cast<KExtendedObj*>(staff->GetAttachments()->GetTail());
  EXPECT_EQ(copy->GetKind(), KExtendedObj::kTie);
  EXPECT_EQ(copy->GetPos(), 5);
  EXPECT_EQ(copy->GetSize(), CSize(18, 0));
}

// A beam group of three eighths (stored stem values: 7 opens, -1 inside, 8
// closes) and a lone quarter after it.
class PreviousCluster : public viewtest::ViewScoreFixture {
 protected:
  // Four eighths at columns 0 to 3 with no bar lines. The stems are set in list order, and the
  // loop relies on there being exactly four objects.
  void SetUp() override {
    ViewScoreFixture::SetUp();
    Add(MakeStaff({{0, 10}, {1, 11}, {2, 12}, {3, 13}}, {}, viewtest::kEighth));
    KListLine* list = doc.GetLineAt(lines.back())->AsListLine();
    const int stems[] = {7, -1, 8, 0};
    int i = 0;
    for (POSITION node = list->GetObjList()->GetHeadPosition(); node != nullptr; ++i) {
      static_cast<KChord*>(list->GetObjList()->GetNext(node))->SetVoiceStem(0, stems[i]);
    }
  }
};

// The group at columns 0 to 2 is copied to 5 to 7 with its stem values 7, -1 and 8 intact, and the
// caret ends at 8. The lone quarter-stem column at 3 is not part of it.
TEST_F(PreviousCluster, CtrlShift1CopiesTheWholeGroupKeepingItsJoins) {
  Layout(0, 5);
  view->OnInsertPreviousObject(kCluster);
  EXPECT_EQ(Dump(0), "0:eighth@10 1:eighth@11 2:eighth@12 3:eighth@13 5:eighth@10 6:eighth@11 7:eighth@12");
  EXPECT_EQ(view->m_caretColumn, 8);
  EXPECT_EQ(UndoSteps().front(), (UndoStep{0, 0, 0}));
  std::vector<int> stems;
  for (POSITION node = List(0)->GetObjList()->GetHeadPosition(); node != nullptr;) {
    stems.push_back(static_cast<KChord*>(List(0)->GetObjList()->GetNext(node))->GetVoiceStem(0));
  }
  EXPECT_EQ(stems, (std::vector<int>{7, -1, 8, 0, 7, -1, 8}));
}

// Only one group exists, so the second search fails: one beep (0x40) and the staff unchanged.
TEST_F(PreviousCluster, CtrlShift2FindsNoSecondGroupAndBeeps) {
  Layout(0, 5);
  view->OnInsertPreviousObject(kCluster + 1);
  EXPECT_EQ(Dump(0), "0:eighth@10 1:eighth@11 2:eighth@12 3:eighth@13");
  EXPECT_EQ(ui.Beeps(), std::vector<UINT>{0x40});
}

class PreviousSearch : public viewtest::ViewScoreFixture {};

// Only three notes precede caret 4, so asking for the fourth beeps, records no undo step and
// leaves the caret at 4.
TEST_F(PreviousSearch, FourthNoteOfThreeBeepsAndLeavesTheStaffAsItWas) {
  Add(MakeStaff({{0, 10}, {1, 11}, {2, 12}}));
  Layout(0, 4);
  view->OnInsertPreviousObject(kNote + 3);
  EXPECT_EQ(Dump(0), "0:quarter@10 1:quarter@11 2:quarter@12");
  EXPECT_EQ(ui.Beeps(), std::vector<UINT>{0x40});
  EXPECT_TRUE(UndoSteps().empty());
  EXPECT_EQ(view->m_caretColumn, 4);
}

// At column 0 of the first line there is nothing before the caret: no beep and no change.
TEST_F(PreviousSearch, CaretAtTheVeryStartDoesNothing) {
  Add(MakeStaff({{0, 10}}));
  Layout(0, 0);
  view->OnInsertPreviousObject(kNote);
  EXPECT_TRUE(ui.Beeps().empty());
  EXPECT_TRUE(UndoSteps().empty());
  EXPECT_EQ(Dump(0), "0:quarter@10");
}

TEST_F(PreviousSearch, CaretAtColumnZeroSearchesTheSameKindOfLineAbove) {
  Add(MakeStaff({{0, 10}, {1, 11}}));
  Add(MakeStaff({}));
  Layout(1, 0);
  view->OnInsertPreviousObject(kNote + 1);
  EXPECT_EQ(Dump(1), "0:quarter@10");
}

// ---- Chord lines ------------------------------------------------------------------

struct ChordLineCase {
  std::string name;
  UINT id;
  const char* after;
  std::vector<UINT> beeps;
};

void PrintTo(const ChordLineCase& c, std::ostream* out) { *out << c.name; }

class PreviousOnChordLine : public viewtest::ViewScoreFixture,
                            public ::testing::WithParamInterface<ChordLineCase> {};

// A chord line with G at 0 and C at 4 and the caret at 10. Names lists each diagram as "pos:name
// ". An undo step is expected exactly when no beep is.
TEST_P(PreviousOnChordLine, OnlyTheNoteFormCopiesADiagram) {
  AddChordLine();
  auto* line = dynamic_cast<KChordPicLine*>(doc.GetLineAt(lines.back()));
  line->InsertDiagramAt(0, "G", kOpenG, 0, 1);
  line->InsertDiagramAt(4, "C", kOpenC, 0, 1);
  Layout(0, 10);
  view->OnInsertPreviousObject(GetParam().id);
  std::string names;
  for (POSITION node = line->GetObjList()->GetHeadPosition(); node != nullptr;) {
    if (const auto* pic = dynamic_cast<const KChordPic*>(line->GetObjList()->GetNext(node))) {
      names += std::to_string(pic->GetPos()) + ':' + static_cast<LPCTSTR>(pic->GetName()) + ' ';
    }
  }
  EXPECT_EQ(names, GetParam().after);
  EXPECT_EQ(ui.Beeps(), GetParam().beeps);
  EXPECT_EQ(UndoSteps().empty(), !GetParam().beeps.empty());
}

// Ctrl 1 copies the last diagram before the caret (C) and ctrl 2 the one before it (G), each to
// column 10. Ctrl 3 finds nothing and beeps 0x40. The cluster and bar forms beep with 0 and leave
// the line as it was.
INSTANTIATE_TEST_SUITE_P(
    Commands, PreviousOnChordLine,
    ::testing::Values(ChordLineCase{"ctrl 1 copies the last diagram", kNote, "0:G 4:C 10:C ", {}},
                      ChordLineCase{"ctrl 2 copies the one before it", kNote + 1, "0:G 4:C 10:G ", {}},
                      ChordLineCase{"ctrl 3 finds none and beeps", kNote + 2, "0:G 4:C ", {0x40}},
                      ChordLineCase{"ctrl shift 1 only beeps", kCluster, "0:G 4:C ", {0}},
                      ChordLineCase{"alt 1 only beeps", kBar, "0:G 4:C ", {0}}),
    [](const auto& info) { return CaseName(info.param.name); });

}  // namespace

}  // namespace insert_previous_test
}  // namespace
