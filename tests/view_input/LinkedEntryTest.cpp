// A treble staff bracketed with a tablature line: with mutual translation
// on, what is typed in one line shows in the other.

#include "EntryFixture.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KChord.h"

namespace {
namespace linked_entry_test {

namespace {

constexpr int kBottomLine = 22;   // E above middle C's E: the staff's bottom line
constexpr int kTabStringRow = 3;  // the B string

class BracketedPair : public EntryFixture {
 protected:
  void SetUp() override {
    EntryFixture::SetUp();
    staff = AddStaff();
    tab = AddTab();
    Group(10000, staff, tab, 1);
    view->m_mutualTranslation = 1;
  }
  // The sounding pitch of the first fret in the tablature column, -1 when none.
  int TabPitchAt(int column) const {
    // Looks up the tablature object at the column. A null or non-chord object means no fret.
    const KChord* cell = AsChord(TabAt(tab)->GetObjAt(column, 0));
    if (cell == nullptr) return -1;
    for (int i = 0; i < cell->GetNoteCount(); ++i) {
      const NotePair note = cell->GetNote(i);
      // Only codes in the fret range count, and the first matching note wins. The note's position
      // is taken modulo 10 for the pitch lookup.
      if (note.code >= KChord::kFirstFret && note.code <= KChord::kLastFret)
        return TabAt(tab)->GetPitchAt(note.position % 10, note.code);
    }
    return -1;
  }
  POSITION staff = nullptr;
  POSITION tab = nullptr;
};

TEST_F(BracketedPair, NoteTypedOnStaffAppearsAsFretOfTheSamePitch) {
  CaretAt(0, 0, kBottomLine);
  Type("q");
  EXPECT_EQ(Dump(staff), "0:quarter@22");
  EXPECT_EQ(TabPitchAt(0), StaffAt(staff)->GetPitchAtRow(kBottomLine, 0));
  // A single note advances the caret one column, from 0 to 1.
  EXPECT_EQ(view->GetCaretColumn(), 1);
}

TEST_F(BracketedPair, FretTypedOnTabAppearsAsStaffNote) {
  CaretAt(1, 0, kTabStringRow);
  Type("0");
  ASSERT_EQ(TabPitchAt(0), TabAt(tab)->GetPitchAt(kTabStringRow, KChord::kFirstFret));
  const KChord* note = AsChord(StaffAt(staff)->GetObjAt(0, 0));
  ASSERT_NE(note, nullptr);
  // The pitch of the staff note's row must equal the tablature fret's pitch.
  EXPECT_EQ(StaffAt(staff)->GetPitchAtRow(note->GetNote(0).position, 0), TabPitchAt(0));
}

TEST_F(BracketedPair, BarTypedOnEitherLineGoesIntoBoth) {
  CaretAt(0, 0, kBottomLine);
  // "q|" puts a quarter note at column 0 and a bar at column 1.
  Type("q|");
  EXPECT_EQ(BarColumns(staff), std::vector<int>{1});
  EXPECT_EQ(BarColumns(tab), std::vector<int>{1});
  CaretAt(1, 2, kTabStringRow);
  // On the tablature, "2|" puts fret 2 at column 2 and a bar at column 3. Both lines then read {1,
  // 3}.
  Type("2|");
  EXPECT_EQ(BarColumns(staff), (std::vector<int>{1, 3}));
  EXPECT_EQ(BarColumns(tab), (std::vector<int>{1, 3}));
}

TEST_F(BracketedPair, BackspaceOnABarRemovesItFromBothLines) {
  CaretAt(0, 0, kBottomLine);
  Type("q|q");
  ASSERT_EQ(BarColumns(tab), std::vector<int>{1});
  // With the caret at column 2, just after the bar at column 1, a backspace deletes that bar from
  // both lines and moves the caret back to column 1.
  CaretAt(0, 2, kBottomLine);
  Type("\b");
  EXPECT_TRUE(BarColumns(staff).empty());
  EXPECT_TRUE(BarColumns(tab).empty());
  EXPECT_EQ(view->GetCaretColumn(), 1);
}

TEST_F(BracketedPair, BackspaceOnAStaffNoteRemovesItsFret) {
  CaretAt(0, 0, kBottomLine);
  Type("q");
  ASSERT_NE(TabPitchAt(0), -1);
  // The caret is still at column 1 after the note, so the backspace deletes the note and its fret.
  Type("\b");
  EXPECT_EQ(Dump(staff), "");
  EXPECT_EQ(Dump(tab), "");
}

// A rest stands in the middle of both lines: on the staff where engraving
// puts it, on the tablature on its middle string, from either line.
TEST_F(BracketedPair, RestTypedOnEitherLineStandsInTheMiddleOfBoth) {
  CaretAt(0, 0, kBottomLine);
  Type("_-");
  EXPECT_EQ(Dump(staff), "0:whole-rest@16 1:half-rest@18");
  EXPECT_EQ(Dump(tab), "0:whole-rest@4 1:half-rest@4");
  CaretAt(1, 2, kTabStringRow);
  // "!" is typed on the tablature at column 2. The staff rest still lands on staff row 18, and the
  // tablature rest on row 4.
  Type("!");
  EXPECT_EQ(Dump(staff), "0:whole-rest@16 1:half-rest@18 2:quarter-rest@18");
  EXPECT_EQ(Dump(tab), "0:whole-rest@4 1:half-rest@4 2:quarter-rest@4");
}

TEST_F(BracketedPair, WithoutMutualTranslationTheTabStaysAsItWas) {
  view->m_mutualTranslation = 0;
  CaretAt(0, 0, kBottomLine);
  Type("q");
  EXPECT_EQ(Dump(staff), "0:quarter@22");
  EXPECT_EQ(Dump(tab), "");
}

TEST_F(BracketedPair, OneKeystrokeRecordsOneGroupUndoStep) {
  CaretAt(0, 0, kBottomLine);
  // EntryFixture's CaretAt does not clear the undo kinds, so the test clears them here.
  UndoKinds().clear();
  Type("q");
  std::vector<int> edits;
  for (int kind : UndoKinds())
    if (kind < 8) edits.push_back(kind);  // 8 is the state after the change
  // The staff edit and the translated tablature edit together record exactly one kind below 8,
  // kind 1.
  EXPECT_EQ(edits, std::vector<int>{1});
}

TEST_F(BracketedPair, SecondDigitMakesATwoDigitFretAndMovesTheStaffNote) {
  CaretAt(1, 0, kTabStringRow);
  Type("2");
  // The caret goes back to column 0, so the second digit joins the existing fret 2 and makes 24
  // instead of starting a new column.
  CaretAt(1, 0, kTabStringRow);
  Type("4");
  EXPECT_EQ(TabAt(tab)->GetFretOnString(0, kTabStringRow), 24);
  const KChord* note = AsChord(StaffAt(staff)->GetObjAt(0, 0));
  ASSERT_NE(note, nullptr);
  int pitch = -1;
  for (int i = 0; i < note->GetNoteCount(); ++i) {
    // The last note whose code is 12 or less decides the pitch.
    if (note->GetNote(i).code <= 12) pitch = StaffAt(staff)->GetPitchAtRow(note->GetNote(i).position, 0);
  }
  EXPECT_EQ(pitch, TabPitchAt(0));
}

TEST_F(BracketedPair, SecondDigitPastTheLastFretShowsTheFretLimit) {
  CaretAt(1, 0, kTabStringRow);
  Type("2");
  CaretAt(1, 0, kTabStringRow);
  Type("5");
  // Exactly one message box appears, and its text gives the 0 - 24 range. The fret stays at 2.
  ASSERT_EQ(ui.MessageIds(), std::vector<UINT>{7025});
  EXPECT_NE(ui.Messages()[0].text.find("0 - 24"), std::string::npos) << ui.Messages()[0].text;
  EXPECT_EQ(TabAt(tab)->GetFretOnString(0, kTabStringRow), 2);
}

TEST_F(BracketedPair, TieTypedOnTheStaffIsCopiedToTheTab) {
  CaretAt(0, 0, kBottomLine);
  Type("q");
  // The caret returns to the note at column 0 before "u" is typed. The attachment counts then show
  // one attachment on each line.
  CaretAt(0, 0, kBottomLine);
  Type("u");
  EXPECT_EQ(LineAt(staff)->GetAttachmentCount(), 1);
  EXPECT_EQ(LineAt(tab)->GetAttachmentCount(), 1);
}

}  // namespace

}  // namespace linked_entry_test
}  // namespace
