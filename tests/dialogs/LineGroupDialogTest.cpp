// The line grouping dialog's model: rows read from the saved defaults or
// handed in by the grouping command, brace marks turned into offsets, the
// brace and set boxes, kind changes, and what OK gives back (compacted sets,
// joined bars of a braced treble and bass pair, the defaults text).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/KDlgLineGroup.h"
#include "platform/FakeUiPort.h"
#include "support/CaseName.h"

namespace {
namespace line_group_dialog_test {

namespace {

// Kind values as held in `types`, not as written in the defaults text: there, code 3 is read as
// kind 15 (bass tab), and 4, 5 and 6 become 3, 4 and 5.
constexpr int kText = 5;
constexpr int kTreble = 0;
constexpr int kBass = 1;
constexpr int kTab = 2;
constexpr int kRhythm = 3;
constexpr int kBassTab = 15;

class LineGroupDialog : public ::testing::Test {
 protected:
  // Rows handed in as gathered lines: kinds, sets and brace marks.
  void Gathered(std::vector<int> kinds, std::vector<int> sets = {}, std::vector<int> marks = {}) {
    // Each listed row gets its kind, and its set and mark or 0 when none are given. OnInitDialog
    // then runs on these rows, so anything it should see must be set before the call.
    dlg.gatheredCount = static_cast<int>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
      dlg.types[i] = kinds[i];
      dlg.sets[i] = i < sets.size() ? sets[i] : 0;
      dlg.braces[i] = i < marks.size() ? marks[i] : 0;
    }
    dlg.OnInitDialog();
  }
  // Copies the first `rows` entries so whole rows can be compared as one vector.
  std::vector<int> Sets(int rows) const {
    return std::vector<int>(dlg.sets.begin(), dlg.sets.begin() + rows);
  }
  std::vector<int> Braces(int rows) const {
    return std::vector<int>(dlg.braces.begin(), dlg.braces.begin() + rows);
  }
  DialogControls& C() { return dlg.Controls(); }

  FakeUiPort ui;
  // Sends the dialog's UI calls to `ui` for as long as the fixture lives; it is declared after
  // `ui`, so it is built after it and removed before it.
  ScopedUiPort installed{ui};
  KDlgLineGroup dlg;
};

TEST_F(LineGroupDialog, TheSavedDefaultsGiveATrebleAndATabInSetOne) {
  // The text is three header fields followed by a kind, a set and a label for each row: the treble
  // and the tab are both in set 1, and the first header field sets `spaceAtBottom`.
  dlg.defaultsText = "1,0,530,0,1,,2,1,,";
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.types[0], kTreble);
  EXPECT_EQ(dlg.types[1], kTab);
  // The row after the last one read is empty and has set 0.
  EXPECT_EQ(dlg.types[2], KDlgLineGroup::kEmptyRow);
  EXPECT_EQ(Sets(3), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(dlg.spaceAtBottom, 1);
  // Box ids are per row: the set-one box of row 1 is kIdSet1 + 1, and each higher set adds 10, as
  // the set box cases show.
  EXPECT_EQ(C().Checked(KDlgLineGroup::kIdInGroup + 0), 1);
  EXPECT_EQ(C().Checked(KDlgLineGroup::kIdSet1 + 1), 1);
  EXPECT_EQ(C().Find(KDlgLineGroup::kIdFrame)->caption,
            "Define a set of lines which will constitute a group:");
}

struct DefaultsCase {
  const char* name;
  const char* text;
  std::vector<int> kinds;
};
void PrintTo(const DefaultsCase& c, std::ostream* os) { *os << c.name; }

class SavedDefaults : public LineGroupDialog, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(SavedDefaults, ReadTheKindCodes) {
  dlg.defaultsText = GetParam().text;
  dlg.OnInitDialog();
  // Only the listed rows are checked; codes 19 and 18, past the last kind, are both read as
  // percussion (16).
  for (size_t i = 0; i < GetParam().kinds.size(); ++i)
    EXPECT_EQ(dlg.types[i], GetParam().kinds[i]) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SavedDefaults,
    ::testing::Values(
        DefaultsCase{"bass tab rhythm chord text", "0,0,700,3,0,,4,0,,5,0,,6,0,,", {15, 3, 4, 5}},
        DefaultsCase{"two digit kinds stop at percussion", "1,1,700,9,0,,19,0,,13,0,,", {9, 16, 13}},
        DefaultsCase{"a kind past the last is percussion", "1,1,700,18,0,,", {16}}),
    [](const ::testing::TestParamInfo<DefaultsCase>& info) { return viewtest::CaseName(info.param.name); });

struct BraceCase {
  const char* name;
  std::vector<int> kinds;
  std::vector<int> marks;
  // Marks 1000 and 2000 tag a brace's upper and lower rows. Each becomes the signed distance to
  // its partner: treble at row 0 and bass at row 2 give {2, 0, -2}, and an unmatched upper mark
  // clears every offset.
  std::vector<int> braces;
};
void PrintTo(const BraceCase& c, std::ostream* os) { *os << c.name; }

class BraceMarks : public LineGroupDialog, public ::testing::WithParamInterface<BraceCase> {};

TEST_P(BraceMarks, BecomeOffsetsBetweenThePairedRows) {
  Gathered(GetParam().kinds, {}, GetParam().marks);
  EXPECT_EQ(Braces(static_cast<int>(GetParam().kinds.size())), GetParam().braces);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, BraceMarks,
    ::testing::Values(
        BraceCase{"a keyboard pair", {kTreble, kBass}, {1000, 2000}, {1, -1}},
        BraceCase{"a pair around a text row", {kTreble, kText, kBass}, {1000, 0, 2000}, {2, 0, -2}},
        BraceCase{"two pairs", {kTreble, kBass, kTreble, kBass}, {1000, 2000, 1000, 2000}, {1, -1, 1, -1}},
        BraceCase{"an upper row without its lower row clears all",
                  {kTreble, kBass, kTreble},
                  {1000, 2000, 1000},
                  {0, 0, 0}}),
    [](const ::testing::TestParamInfo<BraceCase>& info) { return viewtest::CaseName(info.param.name); });

struct StripCase {
  const char* name;
  std::vector<int> kinds;
  std::vector<int> marks;
  // Per row: its place in the brace drawn beside the rows and the rows the
  // brace covers, -1 and 0 for a row without one.
  std::vector<std::pair<int, int>> cells;
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class BraceStrip : public LineGroupDialog, public ::testing::WithParamInterface<StripCase> {};

TEST_P(BraceStrip, RunsFromTheUpperRowToItsPartner) {
  Gathered(GetParam().kinds, {}, GetParam().marks);
  // BraceCell gives a row's place in its brace and the span. A pair at rows 1 and 3 spans 3 rows
  // at places 0, 1 and 2; rows outside a brace, including the row past the gathered ones, give
  // (-1, 0).
  for (size_t row = 0; row < GetParam().cells.size(); ++row)
    EXPECT_EQ(dlg.BraceCell(static_cast<int>(row)), GetParam().cells[row]) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BraceStrip,
    ::testing::Values(StripCase{"a keyboard pair", {kTreble, kBass}, {1000, 2000}, {{0, 2}, {1, 2}, {-1, 0}}},
                      StripCase{"a pair under a tab row with a text row between",
                                {kTab, kTreble, kText, kBass, kRhythm},
                                {0, 1000, 0, 2000, 0},
                                {{-1, 0}, {0, 3}, {1, 3}, {2, 3}, {-1, 0}}},
                      StripCase{"two pairs",
                                {kTreble, kBass, kTreble, kBass},
                                {1000, 2000, 1000, 2000},
                                {{0, 2}, {1, 2}, {0, 2}, {1, 2}}},
                      StripCase{"no brace", {kTreble, kTab}, {}, {{-1, 0}, {-1, 0}}}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return viewtest::CaseName(info.param.name); });

TEST_F(LineGroupDialog, TheBraceBoxPairsWithTheNextStaffBringingRowsBetweenIntoTheGroup) {
  Gathered({kTreble, KDlgLineGroup::kEmptyRow, kBass});
  ASSERT_TRUE(C().IsEnabled(KDlgLineGroup::kIdBrace + 0));
  // Ticking the box pairs row 0 with the bass two rows down, turns the empty row between into
  // text, and disables the lower row's own box. Unticking clears all offsets.
  C().SetChecked(KDlgLineGroup::kIdBrace + 0, 1);
  EXPECT_EQ(Braces(3), (std::vector<int>{2, 0, -2}));
  EXPECT_EQ(dlg.types[1], kText) << "the row between comes in as a text row";
  EXPECT_FALSE(C().IsEnabled(KDlgLineGroup::kIdBrace + 2)) << "the lower row's box is off";
  C().SetChecked(KDlgLineGroup::kIdBrace + 0, 0);
  EXPECT_EQ(Braces(3), (std::vector<int>{0, 0, 0}));
}

struct EnableCase {
  const char* name;
  std::vector<int> kinds;
  bool enabled;
};
void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class BraceBoxOfFirstRow : public LineGroupDialog, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(BraceBoxOfFirstRow, IsOfferedOnlyAboveAFreeStaff) {
  Gathered(GetParam().kinds);
  // The cases: treble above bass, directly or across a text row, enables the box; a tab between
  // them, a tab as the upper row, or no bass below leaves it off.
  EXPECT_EQ(C().IsEnabled(KDlgLineGroup::kIdBrace + 0), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BraceBoxOfFirstRow,
    ::testing::Values(EnableCase{"treble over bass", {kTreble, kBass}, true},
                      EnableCase{"treble over text over bass", {kTreble, kText, kBass}, true},
                      EnableCase{"treble over tab over bass", {kTreble, kTab, kBass}, false},
                      EnableCase{"tab over bass", {kTab, kBass}, false},
                      EnableCase{"treble alone", {kTreble, kRhythm}, false}),
    [](const ::testing::TestParamInfo<EnableCase>& info) { return viewtest::CaseName(info.param.name); });

struct SetClickCase {
  const char* name;
  int kind;
  int startSet;
  int clicked;
  int wanted;
  bool refused;
};
void PrintTo(const SetClickCase& c, std::ostream* os) { *os << c.name; }

class SetBox : public LineGroupDialog, public ::testing::WithParamInterface<SetClickCase> {};

TEST_P(SetBox, GivesMovesOrTakesTheRowsSet) {
  Gathered({GetParam().kind, kTab}, {GetParam().startSet, 0});
  // Clicking the box of the row's current set unticks it; any other set's box is ticked.
  C().SetChecked(KDlgLineGroup::kIdSet1 + static_cast<UINT>(10 * (GetParam().clicked - 1)),
                 GetParam().startSet == GetParam().clicked ? 0 : 1);
  EXPECT_EQ(dlg.sets[0], GetParam().wanted);
  // A refused click adds one entry under CountOf(0) in the fake UI; an accepted click adds none.
  EXPECT_EQ(ui.CountOf(0), GetParam().refused ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, SetBox,
    ::testing::Values(SetClickCase{"a free staff takes the set", kTreble, 0, 2, 2, false},
                      SetClickCase{"set one moves to set three", kTreble, 1, 3, 3, false},
                      SetClickCase{"its own set is taken away", kTreble, 2, 2, 0, false},
                      SetClickCase{"a text row is refused", kText, 0, 1, 0, true}),
    [](const ::testing::TestParamInfo<SetClickCase>& info) { return viewtest::CaseName(info.param.name); });

TEST_F(LineGroupDialog, OnThePageOfLaterRowsASetMovesToo) {
  std::vector<int> kinds(12, kTab);
  std::vector<int> sets(12, 0);
  sets[11] = 1;
  Gathered(kinds, sets);
  // Page 1 starts at row 10, so its second slot holds row 11, shown 1-based as "12".
  dlg.ShowPage(1);
  EXPECT_EQ(C().Find(KDlgLineGroup::kIdRowNumber + 1)->caption, "12");
  // Slot 1's set-three box is kIdSet1 + 20 + 1, so the click lands on row 11.
  C().SetChecked(KDlgLineGroup::kIdSet1 + 20 + 1, 1);
  EXPECT_EQ(dlg.sets[11], 3);
}

TEST_F(LineGroupDialog, ChangingARowsKindTakesItsSetFromEveryRow) {
  Gathered({kTreble, kTab, kRhythm}, {1, 1, 0});
  // Stepping up turns treble into bass and removes set 1 from every row, including the tab in row
  // 1.
  C().Step(KDlgLineGroup::kIdTypeSpin + 0, 1);
  EXPECT_EQ(dlg.types[0], kBass);
  EXPECT_EQ(Sets(3), (std::vector<int>{0, 0, 0}));
  C().Step(KDlgLineGroup::kIdTypeSpin + 2, -1);
  // The spin steps through the list order, not the numbers, so rhythm (3) steps down to kind 4.
  EXPECT_EQ(dlg.types[2], 4) << "down steps to the place before";
}

TEST_F(LineGroupDialog, ABassTabRowStandsAtItsPlaceInEitherList) {
  Gathered({kBassTab});
  // The spin value is the kind's place in the list, so kind 15 sits at place 4 in the short list
  // and at place 11 in the full 14-kind list.
  EXPECT_EQ(C().Find(KDlgLineGroup::kIdTypeSpin)->value, 4);
  C().SetChecked(KDlgLineGroup::kIdIncludeAll, 1);
  EXPECT_EQ(C().Find(KDlgLineGroup::kIdTypeSpin)->value, 11);
  EXPECT_EQ(dlg.TypeList().size(), 14u);
}

struct CompactCase {
  const char* name;
  std::vector<int> sets;
  std::vector<int> wanted;
};
void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.name; }

class SetCompaction : public LineGroupDialog, public ::testing::WithParamInterface<CompactCase> {};

// The cases fit this rule: numbers already within 1 to the count of sets in use stay, and larger
// numbers fill the free ones. So {2,2,4,4} uses two sets: 2 stays and 4 takes 1.
TEST_P(SetCompaction, OkNumbersTheSetsInUseFromOne) {
  std::vector<int> kinds(GetParam().sets.size(), kTab);
  Gathered(kinds, GetParam().sets);
  ASSERT_TRUE(dlg.OnOK());
  EXPECT_EQ(Sets(static_cast<int>(GetParam().sets.size())), GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SetCompaction,
    ::testing::Values(CompactCase{"two and four become two and one", {2, 2, 4, 4}, {2, 2, 1, 1}},
                      CompactCase{"three alone becomes one", {3, 3, 0}, {1, 1, 0}},
                      CompactCase{"one two three stay", {1, 2, 3}, {1, 2, 3}},
                      CompactCase{"four and one become two and one", {4, 1}, {2, 1}}),
    [](const ::testing::TestParamInfo<CompactCase>& info) { return viewtest::CaseName(info.param.name); });

TEST_F(LineGroupDialog, ABracedTrebleAndBassPairJoinsItsBarsUnlessItsSetHasLongBars) {
  Gathered({kTreble, kBass, kTreble, kBass}, {0, 0, 1, 1}, {1000, 2000, 1000, 2000});
  // Box +0 is set one's long-bars box, stored in `longBars[0]`.
  C().SetChecked(KDlgLineGroup::kIdLongBars + 0, 1);
  ASSERT_TRUE(dlg.OnOK());
  // The pair outside any set gets 100 added to its upper offset to join its bars (1 becomes 101);
  // the pair in set 1, which has long bars, keeps 1.
  EXPECT_EQ(Braces(4), (std::vector<int>{101, -1, 1, -1}));
  EXPECT_EQ(dlg.longBars[0], 1);
}

TEST_F(LineGroupDialog, TheDefaultsTextDescribesTheRowsInTheGroup) {
  // Set before Gathered, because OnInitDialog runs inside it.
  dlg.includeAll = 1;
  Gathered({kTreble, kBassTab, kRhythm, 10}, {1, 1, 0, 0});
  C().SetText(KDlgLineGroup::kIdLabel + 0, "Vox, lead");
  C().SetChecked(KDlgLineGroup::kIdInGroup + 2, 0);
  C().SetChecked(KDlgLineGroup::kIdDefaults, 1);
  C().SetChecked(KDlgLineGroup::kIdSpaceBelow, 0);
  ASSERT_TRUE(dlg.OnOK());
  // Header 0,1,700 follows from the unticked space-below box and the ticked defaults box. The
  // comma in the label is dropped, bass tab is written as code 3, and the rhythm row is left out
  // because it was taken out of the group.
  EXPECT_EQ(std::string(dlg.newDefaultsText.View()), "0,1,700,0,1,Vox lead,3,1,,10,0,,");
  // Only the defaults text loses the comma; the label itself is kept as typed.
  EXPECT_EQ(std::string(dlg.labels[0].View()), "Vox, lead");
}

}  // namespace

}  // namespace line_group_dialog_test
}  // namespace
