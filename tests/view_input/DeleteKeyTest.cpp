// The Delete key: inside a line, at its end (joining the next line), over a
// selection, in a line group under mutual translation, and its guards.

#include "KeysFixture.h"
#include "lines/KStrLine.h"
#include "model/KListLine.h"

namespace {
namespace delete_key_test {

namespace {

using DeleteKey = KeysFixture;

// "abc def" with the caret at column 1 loses its 'b' and becomes "ac def"; the caret stays at
// column 1.
TEST_F(DeleteKey, InsideATextLineDeletesTheCharacterAtTheCaret) {
  CaretAt(kTextAbc, 1);
  Press(VK_DELETE);
  EXPECT_EQ(Text(kTextAbc), "ac def");
  EXPECT_EQ(view->GetCaretColumn(), 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(UndoKinds().front(), 0);
}

// Column 7 lies just past the seven characters of "abc def", so Delete appends the next line "xyz"
// and removes that line from both the document and the display table.
TEST_F(DeleteKey, AtTheEndOfATextLineJoinsTheNextTextLine) {
  const int before = doc.GetLineCount();
  CaretAt(kTextAbc, 7);
  Press(VK_DELETE);
  EXPECT_EQ(Text(kTextAbc), "abc defxyz");
  EXPECT_EQ(doc.GetLineCount(), before - 1);
  EXPECT_EQ(view->GetDisplayLineCount(), before - 1);
  EXPECT_EQ(UndoKinds(), std::vector<int>{6});
  EXPECT_TRUE(doc.IsModified());
}

// The empty staff below is removed instead of joined, with no message; the line "end" then moves
// up into the empty staff's index.
TEST_F(DeleteKey, AtTheEndOfATabLineFollowedByAnEmptyStaffRemovesTheStaff) {
  const int before = doc.GetLineCount();
  CaretAt(kTabBottom, Line(kTabBottom)->GetLength());
  Press(VK_DELETE);
  EXPECT_EQ(doc.GetLineCount(), before - 1);
  EXPECT_EQ(Text(kEmptyStaff), "end");
  EXPECT_TRUE(ui.Messages().empty());
}

// Each case puts the caret at the end of the line; message is the one box expected, or 0 for a
// refusal with only the beep.
struct RefusedJoin {
  const char* name;
  int line;
  UINT message;  // 0: none
};
void PrintTo(const RefusedJoin& c, std::ostream* os) { *os << c.name; }

class RefusedJoins : public KeysFixture, public ::testing::WithParamInterface<RefusedJoin> {};

// Every refusal gives exactly one beep, the same line count, no undo step and an unmodified
// document.
TEST_P(RefusedJoins, BeepAndChangeNothing) {
  const RefusedJoin& c = GetParam();
  const int before = doc.GetLineCount();
  CaretAt(c.line, Line(c.line)->GetLength());
  Press(VK_DELETE);
  EXPECT_EQ(doc.GetLineCount(), before);
  EXPECT_EQ(ui.Beeps().size(), 1u);
  // The exact message list is compared, so an extra box fails the case as well.
  EXPECT_EQ(ui.MessageIds(), c.message != 0 ? std::vector<UINT>{c.message} : std::vector<UINT>{});
  EXPECT_FALSE(doc.IsModified());
  EXPECT_TRUE(UndoKinds().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Joins, RefusedJoins,
    ::testing::Values(RefusedJoin{"a text line followed by a staff", KeysFixture::kTitle, 7042},
                      RefusedJoin{"a line in a line group", KeysFixture::kGroupStaff, 0},
                      RefusedJoin{"the last line of the score", KeysFixture::kTextEnd, 0},
                      RefusedJoin{"a staff followed by a tablature line", KeysFixture::kStaff, 7042}),
    [](const ::testing::TestParamInfo<RefusedJoin>& info) { return CaseName(info.param.name); });

struct HiddenJoin {
  const char* name;
  int answer;
  int linesRemoved;
  const char* joined;
};
void PrintTo(const HiddenJoin& c, std::ostream* os) { *os << c.name; }

class JoinAcrossHiddenLines : public KeysFixture, public ::testing::WithParamInterface<HiddenJoin> {};

// ui.Answer primes the reply to message 7095 before the key; column 3 is the end of "xyz". Cancel
// keeps "xyz", while OK removes one line and gives "xyzmore".
TEST_P(JoinAcrossHiddenLines, AsksFirst) {
  // A text line "more" below the rhythm line; rhythm lines are not shown, so
  // "more" shows right below "xyz" with the rhythm line hidden between them.
  doc.InsertLineAfter(lines[5], new KStrLine("more", 0));
  view->m_show[8] = 0;
  view->m_show[3] = 0;
  ui.Answer(7095, GetParam().answer);
  CaretAt(kTextXyz, 3);
  // The inserted "more" must be the next display line after "xyz" for the join to target it.
  ASSERT_EQ(Text(kTextXyz + 1), "more");
  const int before = doc.GetLineCount();
  Press(VK_DELETE);
  EXPECT_EQ(ui.MessageIds(), std::vector<UINT>{7095});
  EXPECT_EQ(doc.GetLineCount(), before - GetParam().linesRemoved);
  EXPECT_EQ(Text(kTextXyz), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(Answers, JoinAcrossHiddenLines,
                         ::testing::Values(HiddenJoin{"cancel keeps both lines", IDCANCEL, 0, "xyz"},
                                           HiddenJoin{"ok joins the shown line below", IDOK, 1, "xyzmore"}),
                         [](const ::testing::TestParamInfo<HiddenJoin>& info) {
                           return CaseName(info.param.name);
                         });

// With auto-scroll on, the key leaves the text and the undo list unchanged.
TEST_F(DeleteKey, InAutoScrollModeDoesNothing) {
  CaretAt(kTextAbc, 1);
  view->m_autoScroll = 1;
  Press(VK_DELETE);
  EXPECT_EQ(Text(kTextAbc), "abc def");
  EXPECT_TRUE(UndoKinds().empty());
}

// The prompt 7094 is shown exactly once; answering no keeps the view read-only and the text
// unchanged.
TEST_F(DeleteKey, ReadOnlyAnsweredNoChangesNothing) {
  view->m_readOnly = 1;
  ui.Answer(7094, IDNO);
  CaretAt(kTextAbc, 1);
  Press(VK_DELETE);
  EXPECT_EQ(Text(kTextAbc), "abc def");
  EXPECT_EQ(ui.MessageIds(), std::vector<UINT>{7094});
  EXPECT_TRUE(UndoKinds().empty());
  EXPECT_EQ(view->IsReadOnly(), 1);
}

// Answering yes turns read-only off, and the same key press then deletes the character.
TEST_F(DeleteKey, ReadOnlyAnsweredYesLeavesReadOnlyAndDeletes) {
  view->m_readOnly = 1;
  ui.Answer(7094, IDYES);
  CaretAt(kTextAbc, 1);
  Press(VK_DELETE);
  EXPECT_EQ(view->IsReadOnly(), 0);
  EXPECT_EQ(Text(kTextAbc), "ac def");
}

// Only the undo kind and a changed text are checked here, not the text left after the selection is
// deleted.
TEST_F(DeleteKey, WithASelectionDeletesTheSelectedRegion) {
  CaretAt(kTextAbc, 0);
  Select(kTextAbc, kTextAbc, 0, 4);
  Press(VK_DELETE);
  EXPECT_NE(Text(kTextAbc), "abc def");
  EXPECT_EQ(UndoKinds().front(), 4);
}

// After the refusal, the selection is still shown.
TEST_F(DeleteKey, WithASelectionInAReadOnlyScoreAsksFirstAndNoKeepsEverything) {
  view->m_readOnly = 1;
  ui.Answer(7094, IDNO);
  CaretAt(kTextAbc, 0);
  Select(kTextAbc, kTextAbc, 0, 4);
  Press(VK_DELETE);
  EXPECT_EQ(Text(kTextAbc), "abc def");
  EXPECT_TRUE(UndoKinds().empty());
  EXPECT_TRUE(view->SelectionRectShown());
}

// The caret sits on row 12 of column 0; afterwards the dump starts with a quarter on row 14 in
// column 0, the note that followed, and the group takes one undo step of kind 1.
TEST_F(DeleteKey, InAGroupWithMutualTranslationGoesThroughTheLinkedEntryWithOneGroupUndoStep) {
  view->m_mutualTranslation = 1;
  CaretAt(kGroupStaff, 0, 12);
  Press(VK_DELETE);
  EXPECT_EQ(Dump(kGroupStaff).text.substr(0, 13), "0:quarter@14 ")
      << "the note at the caret went, the rest closed up";
  EXPECT_EQ(UndoKinds(), std::vector<int>{1}) << "one step over the group, not the lines after it";
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace

}  // namespace delete_key_test
}  // namespace
