// Placing extended objects with the mouse after an Insert/Extended Object
// command: the clicks each command takes, the points it refuses, and the
// object made from the clicked vectors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtObjFixture.h"

namespace {
namespace placement_test {

using namespace ::extobjtest;

namespace {

using viewtest::CaseName;

// Drives the view's extended-object placement from outside: OnInsertExtendedObject arms a command,
// and the fixture's Click feeds points measured from the start point through FromStart. The tests
// then read the view's pending command, wanted-click count, marker count and cursor, along with
// the object made and the undo steps recorded. Two parameterised suites cover commands that end in
// an object and points that are refused with a beep. Single tests cover objects made at the caret
// from a dialog without clicks, cancelled dialogs, the tie's markers between clicks, and clicks
// scaled at a larger symbol size. StaffScore, or AddText with Layout, comes before arming, and
// dialog answers are registered with Answer or AnswerDialog before the command runs.
struct MadeCase {
  const char* name;
  UINT command;
  int bracketStyle;           // kind - 7 for the bracket command
  std::vector<POINT> clicks;  // vectors from the start point
  // Expected GetKind of the object; for the bracket command it is bracketStyle plus 7, so style 3
  // gives kind 10, style 15 gives 22 and style 16 gives 23.
  int kind;
  // Expected anchor; in the listed cases it is the first click for two-click commands and (0, 0)
  // for one-click commands.
  POINT anchor;
  // Expected size; two-click cases take the last click as it is, while most one-click cases add 6
  // to the click's x (50 gives 56, 1 gives 9) and set their own height, such as 7 for a crescendo
  // whatever the click's y.
  POINT size;
  int row = 18;  // the caret's row; a hairpin among the notes goes under the staff
};

// gtest finds this overload by argument-dependent lookup, so a failing case prints only its name
// rather than the bytes of its vector and points.
void PrintTo(const MadeCase& c, std::ostream* os) { *os << c.name; }

class PlacementMakesObject : public ExtObjFixture, public ::testing::WithParamInterface<MadeCase> {};

// Each armed command must ask for exactly as many clicks as the case lists and make nothing before
// the last one. It then gives one object at position 1, recorded as a single undo step, with no
// beep.
TEST_P(PlacementMakesObject, FromTheClickedVectorsAsOneUndoStep) {
  const MadeCase& c = GetParam();
  StaffScore();
  // The phrase-line answer matters to the bracket command; textChoice 0 keeps the bracket on the
  // click path instead of the made-at-the-caret path taken with textChoice 1.
  Answer<KDlgPhraseLine>(KDlgPhraseLine::kTemplateId, [&c](KDlgPhraseLine& choice) {
    choice.style = c.bracketStyle;
    choice.textChoice = 0;
  });
  // A return of 1 means the command is armed; a cancelled bracket dialog returns 0 and arms
  // nothing.
  ASSERT_EQ(view->OnInsertExtendedObject(c.command), 1);
  EXPECT_EQ(view->m_extClicksWanted, static_cast<int>(c.clicks.size()));
  EXPECT_EQ(host.cursor, CStavlinView::kCursorCross);

  for (const POINT& click : c.clicks) {
    // The count is checked before every click, so an object made by any click before the last
    // fails here.
    EXPECT_EQ(ObjectCount(), 0);
    Click(FromStart(click.x, click.y));
  }
  ASSERT_EQ(ObjectCount(), 1);
  const KExtendedObj* object = Object();
  EXPECT_EQ(object->GetKind(), c.kind);
  EXPECT_EQ(object->GetPos(), 1);
  EXPECT_EQ(object->GetRow(), c.row);
  EXPECT_EQ(object->GetAnchor(), CPoint(c.anchor));
  EXPECT_EQ(object->GetSize(), CSize(c.size.x, c.size.y));
  // One kUndoLine step with both other fields 0, so the whole placement undoes at once however
  // many clicks it took.
  EXPECT_EQ(EditSteps(), (std::vector<viewtest::UndoStep>{{extobj::kUndoLine, 0, 0}}));
  EXPECT_TRUE(ui.Beeps().empty());
  // The placement is over: no clicks wanted, the arrow is back.
  EXPECT_EQ(view->m_pendingExtendedObject, 0u);
  EXPECT_EQ(view->m_extClicksWanted, 0);
  EXPECT_EQ(host.cursor, 0);
  EXPECT_EQ(view->m_extMarkers, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PlacementMakesObject,
    ::testing::Values(
        MadeCase{
            "down tie takes a mid and an end point", 41088, 0, {{20, -6}, {40, 0}}, 0, {20, -6}, {40, 0}},
        MadeCase{"up slur takes a mid and an end point", 41089, 0, {{24, 9}, {54, 3}}, 1, {24, 9}, {54, 3}},
        MadeCase{"crescendo takes one point", 41091, 0, {{50, 4}}, 4, {0, 0}, {56, 7}, 26},
        MadeCase{"decrescendo takes one point", 41092, 0, {{30, -2}}, 5, {0, 0}, {36, 7}, 26},
        MadeCase{"V line may end left of its start", 41094, 0, {{-20, 10}, {30, 0}}, 6, {-20, 10}, {30, 0}},
        // A bracket placed by hand stands clear of the staff whatever the caret's
        // row: hooks down over the top line (row 9), hooks up under the bottom.
        MadeCase{"full bracket is 13 high", 41093, 0, {{60, 0}}, 7, {0, 0}, {66, 13}, 9},
        MadeCase{"bracket up points its hooks up", 41093, 3, {{40, 5}}, 10, {0, 0}, {46, -6}, 26},
        MadeCase{
            "left vertical bracket counts 5 more to the right", 41093, 16, {{40, 20}}, 23, {0, 0}, {45, 20}},
        MadeCase{
            "a click next to the start gives a small object", 41091, 0, {{1, 1}}, 4, {0, 0}, {9, 7}, 26}),
    [](const ::testing::TestParamInfo<MadeCase>& info) { return CaseName(info.param.name); });

// One click the armed command must refuse: points left of the start or straight above it, or
// points 51 pixels beyond the line's band.
struct RefusedCase {
  const char* name;
  UINT command;
  int dx;     // from the start point
  int where;  // 0: the start's height, -1: 51 above the line's top, 1: 51 below its bottom
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class PlacementPointRefused : public ExtObjFixture, public ::testing::WithParamInterface<RefusedCase> {};

// A refused click beeps once with MB_ICONASTERISK and changes nothing else. The same number of
// clicks is still wanted, the command stays pending, and no object or undo step appears, so the
// user can simply click again.
TEST_P(PlacementPointRefused, BeepsAndKeepsWaiting) {
  const RefusedCase& c = GetParam();
  StaffScore();
  ASSERT_EQ(view->OnInsertExtendedObject(c.command), 1);
  // The count is read after arming, so the comparison below holds for one-click and two-click
  // commands alike.
  const int wanted = view->m_extClicksWanted;
  POINT point = FromStart(c.dx, 0);
  // The override replaces only the height that FromStart gave; dx still counts from the start
  // point.
  if (c.where < 0) point.y = Entry(0).top - 51;
  if (c.where > 0) point.y = Entry(0).bottom + 51;
  Click(point);
  EXPECT_EQ(ui.Beeps(), std::vector<UINT>{MB_ICONASTERISK});
  EXPECT_EQ(view->m_extClicksWanted, wanted);
  EXPECT_EQ(view->m_pendingExtendedObject, c.command);
  EXPECT_EQ(ObjectCount(), 0);
  EXPECT_TRUE(EditSteps().empty());
}

// A dx of 0 at the start's height is refused for the tie, so its first point must lie strictly
// right of the start. A point left of the start does not count against the V line by itself, since
// its made case accepts -20; this V line case is refused because its point is far above the line.
INSTANTIATE_TEST_SUITE_P(Points, PlacementPointRefused,
                         ::testing::Values(RefusedCase{"tie point left of the start", 41088, -10, 0},
                                           RefusedCase{"tie point right above the start", 41088, 0, 0},
                                           RefusedCase{"tie point far above the line", 41088, 30, -1},
                                           RefusedCase{"crescendo point far below the line", 41091, 30, 1},
                                           RefusedCase{"V line point far above the line", 41094, -30, -1}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                           // gtest rejects spaces in parameter names, so the prose names go
                           // through CaseName.
                           return CaseName(info.param.name);
                         });

// m_extMarkers goes from 1 after arming, to 3 after the mid point, to 0 once the end point makes
// the tie. Only one click is still wanted between the two clicks.
TEST_F(ExtObjFixture, TieMarksItsMidPointUntilTheEndPointArrives) {
  StaffScore();
  view->OnInsertExtendedObject(41088);
  EXPECT_EQ(view->m_extMarkers, 1);
  Click(FromStart(20, -6));
  EXPECT_EQ(view->m_extMarkers, 3);
  EXPECT_EQ(view->m_extClicksWanted, 1);
  Click(FromStart(40, 0));
  EXPECT_EQ(view->m_extMarkers, 0);
  EXPECT_EQ(ObjectCount(), 1);
}

// Style 15 makes kind 22, and the box accepts a click 60 pixels below the line's bottom, where tie
// and crescendo points are refused at 51. Its height is the click's y minus the start's y,
// unchanged.
TEST_F(ExtObjFixture, BoxMayReachFurtherBelowTheLine) {
  StaffScore();
  Answer<KDlgPhraseLine>(KDlgPhraseLine::kTemplateId, [](KDlgPhraseLine& choice) {
    choice.style = 15;
    choice.textChoice = 0;
  });
  view->OnInsertExtendedObject(41093);
  const POINT below{Start().x + 40, Entry(0).bottom + 60};
  Click(below);
  ASSERT_EQ(ObjectCount(), 1);
  EXPECT_EQ(Object()->GetKind(), 22);
  EXPECT_EQ(Object()->GetSize().cy, below.y - Start().y);
}

// With textChoice 1 the box needs no click: the command makes it at once with the text "1.",
// leaves nothing pending and records one step.
TEST_F(ExtObjFixture, BoxWithTextIsMadeAtTheCaretWithoutClicks) {
  StaffScore();
  Answer<KDlgPhraseLine>(KDlgPhraseLine::kTemplateId, [](KDlgPhraseLine& choice) {
    choice.style = 15;
    choice.textChoice = 1;
  });
  EXPECT_EQ(view->OnInsertExtendedObject(41093), 1);
  ASSERT_EQ(ObjectCount(), 1);
  EXPECT_EQ(Object()->GetKind(), 22);
  EXPECT_EQ(Object()->GetText(), "1.");
  EXPECT_EQ(view->m_extClicksWanted, 0);
  EXPECT_EQ(view->m_pendingExtendedObject, 0u);
  EXPECT_EQ(EditSteps().size(), 1u);
}

// Cancelling the phrase-line dialog makes the command return 0, with no command pending and no
// clicks wanted.
TEST_F(ExtObjFixture, BracketDialogCancelledArmsNothing) {
  StaffScore();
  ui.AnswerDialog(KDlgPhraseLine::kTemplateId, IDCANCEL);
  EXPECT_EQ(view->OnInsertExtendedObject(41093), 0);
  EXPECT_EQ(view->m_pendingExtendedObject, 0u);
  EXPECT_EQ(view->m_extClicksWanted, 0);
}

// The text dialog opens with an empty text and background 0. Its answers become the object's text
// and GetOpaque. The position is 2 after StaffScore(2), against 1 after the plain StaffScore of
// the click cases.
TEST_F(ExtObjFixture, TextStringIsMadeAtTheCaretFromTheDialog) {
  StaffScore(2);
  Answer<KDlgExtText>(KDlgExtText::kTemplateId, [](KDlgExtText& choice) {
    EXPECT_EQ(choice.background, 0);
    EXPECT_TRUE(choice.text.IsEmpty());
    choice.text = "Allegro";
    choice.background = 1;
  });
  EXPECT_EQ(view->OnInsertExtendedObject(41095), 1);
  ASSERT_EQ(ObjectCount(), 1);
  const KExtendedObj* object = Object();
  EXPECT_EQ(object->GetKind(), KExtendedObj::kTextBox);
  EXPECT_EQ(object->GetText(), "Allegro");
  EXPECT_EQ(object->GetOpaque(), 1);
  EXPECT_EQ(object->GetPos(), 2);
  EXPECT_EQ(EditSteps(), (std::vector<viewtest::UndoStep>{{extobj::kUndoLine, 0, 0}}));
  EXPECT_EQ(view->m_pendingExtendedObject, 0u);
}

// A cancelled text dialog makes no object, records no undo step and leaves no command pending.
TEST_F(ExtObjFixture, TextCancelledMakesNothingAndRecordsNothing) {
  StaffScore();
  ui.AnswerDialog(KDlgExtText::kTemplateId, IDCANCEL);
  view->OnInsertExtendedObject(41095);
  EXPECT_EQ(ObjectCount(), 0);
  EXPECT_TRUE(EditSteps().empty());
  EXPECT_EQ(view->m_pendingExtendedObject, 0u);
}

// On a text line the position holds the caret's pixel x plus 10000, so any position above 10000
// here is a pixel x and not a column; the row is 0.
TEST_F(ExtObjFixture, TextOnATextLineStandsAtTheCaretsPixelX) {
  AddText("some words here");
  Layout(0, 5);
  Answer<KDlgExtText>(KDlgExtText::kTemplateId, [](KDlgExtText& choice) { choice.text = "note"; });
  view->OnInsertExtendedObject(41095);
  ASSERT_EQ(ObjectCount(), 1);
  EXPECT_EQ(Object()->GetPos(), extobj::CaretColumnX(*view) + 10000);
  EXPECT_GT(Object()->GetPos(), 10000);
  EXPECT_EQ(Object()->GetRow(), 0);
}

// On staff row 18 the triplet dialog is offered the text "3" with direction 1. With that answer
// kept, the object's text is stored as "+3" and its kind is kNumberedBracket.
TEST_F(ExtObjFixture, TripletOnStaffRow18OffersUpAndMakesPlusThree) {
  StaffScore();
  CString offeredText;
  int offeredDirection = -1;
  Answer<KDlgTriplet>(KDlgTriplet::kTemplateId, [&](KDlgTriplet& choice) {
    offeredText = choice.text;
    offeredDirection = choice.direction;
  });
  view->OnInsertExtendedObject(41090);
  Click(FromStart(40, 0));
  EXPECT_EQ(offeredText, "3");
  EXPECT_EQ(offeredDirection, 1);
  ASSERT_EQ(ObjectCount(), 1);
  EXPECT_EQ(Object()->GetText(), "+3");
  EXPECT_EQ(Object()->GetKind(), KExtendedObj::kNumberedBracket);
}

// The triplet dialog comes after the click; cancelling it ends the placement with no object, no
// undo step and no clicks wanted.
TEST_F(ExtObjFixture, TripletCancelledMakesNothingAndEndsThePlacement) {
  StaffScore();
  ui.AnswerDialog(KDlgTriplet::kTemplateId, IDCANCEL);
  view->OnInsertExtendedObject(41090);
  Click(FromStart(40, 0));
  EXPECT_EQ(ObjectCount(), 0);
  EXPECT_TRUE(EditSteps().empty());
  EXPECT_EQ(view->m_extClicksWanted, 0);
}

// At m_sizeIndex 1 the click's 44 pixels are scaled by 9/11 before the crescendo's 6 are added: 44
// * 9 / 11 = 36, so the stored width is 42.
TEST_F(ExtObjFixture, ClicksAtLargeSymbolsAreStoredAtTheNormalSize) {
  StaffScore();
  view->m_sizeIndex = 1;
  view->OnInsertExtendedObject(41091);
  Click(FromStart(44, 0));
  ASSERT_EQ(ObjectCount(), 1);
  EXPECT_EQ(Object()->GetSize().cx, 44 * 9 / 11 + 6);
}

}  // namespace

}  // namespace placement_test
}  // namespace
