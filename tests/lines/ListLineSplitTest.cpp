// Splitting staff and tablature lines at a column (KListLine::SplitAt).

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../model/NoteLineTestSupport.h"
#include "StaffLineTestSupport.h"
#include "TabLineTestSupport.h"
#include "lines/KChordPicLine.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "model/KChordPic.h"
#include "model/KExtendedObj.h"

namespace {
namespace list_line_split_test {

namespace {

// Fixture for the split tests: staff line services are reset both before and after each test, so
// settings one test changes never reach the next.
class ListLineSplit : public TabLineTest {
 protected:
  ListLineSplit() {
    ResetStaffLineServices();
    // Registers KStaffLine's runtime class with CRuntimeClass, which is where class names are
    // looked up when objects are created by class.
    CRuntimeClass::Register(RUNTIME_CLASS(KStaffLine));
  }
  // Resetting again on teardown undoes whatever services the test itself set.
  ~ListLineSplit() override { ResetStaffLineServices(); }
};

// A plain attachment (a line, kind 6) anchored at the column and row.
KExtendedObj* Mark(int pos, int row = 10) { return new KExtendedObj(pos, row, 6, 0, 0, 10, 10); }

// Everything a split may change on a line, as text.
std::string Dump(KListLine& line) {
  // Notes, attachments, start beats and override beats in one string, so a single comparison shows
  // whether a refused split touched any of them.
  return NotesText(line) + " | " + AttachText(line) + " | " + std::to_string(line.GetStartBeats()) + "/" +
         std::to_string(line.GetOverrideBeats());
}

// Narrows a split result to a list line and takes ownership of it.
std::unique_ptr<KListLine> AsList(std::unique_ptr<KLineObj> line) {
  // A non-null AsListLine is what makes the static_cast below valid; if the result is not a list
  // line, the argument still owns it and deletes it on return.
  if (line == nullptr || line->AsListLine() == nullptr) return nullptr;
  return std::unique_ptr<KListLine>(static_cast<KListLine*>(line.release()));
}

}  // namespace

// One cut: the column passed to SplitAt, the object columns expected on each side, and each side's
// attachments as AttachText gives them ("column:row:kind", so a Mark at 5 reads "5:10:6").
struct CutCase {
  const char* name;
  int column;
  std::vector<int> oldColumns, newColumns;
  std::string oldAttachments, newAttachments;
};

class ListLineSplitCut : public ListLineSplit, public ::testing::WithParamInterface<CutCase> {};

// Notes sit at columns 4, 6 and 9, and Mark attachments at 5 and 6. Cutting at 6 leaves 4 and the
// mark at 5; the notes at 6 and 9 reopen at 0 and 3, and the mark at 6 moves to 0.
TEST_P(ListLineSplitCut, MovesObjectsAndAttachmentsFromTheCut) {
  const CutCase& c = GetParam();
  KStaffLine line(0, 0, 0);
  FillNotes(line, "4=8@18/00 6=8@16/00 9=8@14/00");
  line.AddAttachment(Mark(5));
  line.AddAttachment(Mark(6));
  // Clearing the flag first proves that IsChanged below was set by the split itself.
  line.ClearChanged();

  std::unique_ptr<KListLine> fresh = AsList(line.SplitAt(c.column, 0, 0));
  ASSERT_NE(fresh, nullptr);
  // The new line has the same class as the one split.
  EXPECT_NE(dynamic_cast<KStaffLine*>(fresh.get()), nullptr);
  EXPECT_EQ(line.IsChanged(), 1);
  EXPECT_EQ(Positions(*line.GetObjList()), c.oldColumns);
  EXPECT_EQ(Positions(*fresh->GetObjList()), c.newColumns);
  EXPECT_EQ(AttachText(line), c.oldAttachments);
  EXPECT_EQ(AttachText(*fresh), c.newAttachments);
}

// At column 0 the columns keep their values in the new line. At or beyond the line's length
// nothing moves, but a non-null empty line still comes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLineSplitCut,
    ::testing::Values(CutCase{"AtAColumn", 6, {4}, {0, 3}, "5:10:6", "0:10:6"},
                      CutCase{"AtZeroEverythingMoves", 0, {}, {4, 6, 9}, "", "5:10:6 6:10:6"},
                      // An attachment between the column and the first moved
                      // object lands on column 0 instead of below it.
                      CutCase{"BetweenColumns", 5, {4}, {0, 3}, "", "0:10:6 0:10:6"},
                      CutCase{"AtTheLength", 10, {4, 6, 9}, {}, "5:10:6 6:10:6", ""},
                      CutCase{"BeyondTheLength", 30, {4, 6, 9}, {}, "5:10:6 6:10:6", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The key signature at column 3 changes the key to 5 before the cut at 6. The new line therefore
// gets key 5, not the constructor's 2, and the notes at 0 and 5 stay behind.
TEST_F(ListLineSplit, NewStaffTakesSettingsAndKeyAtTheColumn) {
  KStaffLine line(kBass, 2, KLineObj::kFlagKeyChanges);
  Fill(line, {Note(0), KeySig(3, 5), Note(5), Note(8)});
  line.SetLabel("Bass!@!data");
  line.SetStaffLength(40);
  line.SetTimeSignature(3, 960, 0);

  // The user time signature (3 beats, 960 ticks) becomes the new line's start beats and also stays
  // as the old line's override.
  std::unique_ptr<KListLine> fresh = AsList(line.SplitAt(6, 0, 0));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetType(), kBass);
  EXPECT_EQ(fresh->GetKey(), 5);
  EXPECT_EQ(fresh->GetLabel(), CString("Bass!@!data"));
  EXPECT_EQ(fresh->GetFlagWord(), KLineObj::kFlagKeyChanges);
  EXPECT_EQ(fresh->GetStaffLength(), 40);
  EXPECT_EQ(fresh->GetStartBeats(), 3);
  EXPECT_EQ(fresh->GetStartBeatTicks(), 960);
  EXPECT_EQ(line.GetOverrideBeats(), 3);
}

// The kFlagBass flag makes the line a bass tab. The key 4 comes from the constructor, and the
// notes at 0 and 4 leave one note at column 0 on each side.
TEST_F(ListLineSplit, NewTablatureTakesTuningKindAndFlags) {
  KTabLine line(4, kBassTuning4, KTabLine::kFlagBass);
  Fill(line, {TabNotes(0, {{3, 2}}), TabNotes(4, {{4, 0}})});
  std::unique_ptr<KListLine> fresh = AsList(line.SplitAt(4, 0, 0));
  auto* tab = dynamic_cast<KTabLine*>(fresh.get());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetType(), KTabLine::kKindBassTab);
  EXPECT_EQ(tab->GetTuning(), line.GetTuning());
  EXPECT_EQ(tab->GetFlagWord(), line.GetFlagWord());
  EXPECT_EQ(tab->GetKey(), 4);
  EXPECT_EQ(Positions(*tab->GetObjList()), std::vector<int>{0});
}

// The diagram sizes are percentages (120 and 90). The chord at 6 reopens at 0 and the one at 0
// stays.
TEST_F(ListLineSplit, NewChordLineTakesTuningFontAndDiagramSize) {
  KChordPicLine line(2, "D A D G B E  303742475156", "15,0,0,0,700,0,0,0,0,3,2,1,34,Arial", 120, 90);
  line.GetObjList()->AddTail(new KChordPic(0, "D", "0000232          000", 1));
  line.GetObjList()->AddTail(new KChordPic(6, "G", "0500033          000", 1));
  std::unique_ptr<KListLine> fresh = AsList(line.SplitAt(6, 0, 0));
  auto* chords = dynamic_cast<KChordPicLine*>(fresh.get());
  ASSERT_NE(chords, nullptr);
  EXPECT_EQ(chords->GetTuning(), line.GetTuning());
  EXPECT_EQ(chords->GetNameFontText(), line.GetNameFontText());
  EXPECT_EQ(chords->GetDiagramWidthPct(), 120);
  EXPECT_EQ(chords->GetDiagramHeightPct(), 90);
  EXPECT_EQ(chords->GetKey(), 2);
  EXPECT_EQ(Positions(*chords->GetObjList()), std::vector<int>{0});
  EXPECT_EQ(Positions(*line.GetObjList()), std::vector<int>{0});
}

// A time signature taken from the line's columns is not carried over as an
// override: the old line's override returns to 0 and the new line starts
// without beats; a user override is kept and carried.
TEST_F(ListLineSplit, OnlyAUserOverrideIsCarried) {
  struct Case {
    int userBeats;
    int oldOverride;
    int newStart;
  };
  // Case 0 leaves only the time signature in column 0, which is derived from the line, so neither
  // override nor start beats survive. Case 6 sets a user override of 6 beats, which is kept on the
  // old line and starts the new one.
  for (const Case c : {Case{0, 0, 0}, Case{6, 6, 6}}) {
    KStaffLine line(0, 0, 0);
    Fill(line, {TimeSig(0, 102, 103), Note(2), Note(4)});
    if (c.userBeats > 0) line.SetTimeSignature(c.userBeats, 240, 0);
    std::unique_ptr<KListLine> fresh = AsList(line.SplitAt(4, 0, 0));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(line.GetOverrideBeats(), c.oldOverride) << c.userBeats;
    EXPECT_EQ(fresh->GetStartBeats(), c.newStart) << c.userBeats;
  }
}

// barFlag 1 asks SplitAt to cut at the last bar before the column. notes uses NotesText format;
// code 21 at row 1 is a bar.
struct BarCase {
  const char* name;
  bool tab;
  const char* notes;
  int column;
  int barFlag;
  const char* oldNotes;
  const char* newNotes;
};

class ListLineSplitBar : public ListLineSplit, public ::testing::WithParamInterface<BarCase> {};

// StaffBarDeleted: the bar at 4 is removed, notes 0 and 2 stay, and 6 and 8 reopen at 0 and 2.
// Without the flag the cut stays at 7, so the bar and note 6 stay. With no bar before the column,
// the cut falls at the column itself.
TEST_P(ListLineSplitBar, BarFlagCutsAtTheLastBarBefore) {
  const BarCase& c = GetParam();
  std::unique_ptr<KListLine> line;
  if (c.tab) {
    line = std::make_unique<KTabLine>(0, kStandardTuning, 0);
  } else {
    line = std::make_unique<KStaffLine>(0, 0, 0);
  }
  FillNotes(*line, c.notes);
  std::unique_ptr<KListLine> fresh = AsList(line->SplitAt(c.column, 0, c.barFlag));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(NotesText(*line), c.oldNotes);
  EXPECT_EQ(NotesText(*fresh), c.newNotes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListLineSplitBar,
    ::testing::Values(BarCase{"StaffBarDeleted", false, "0=8@18/00 2=8@18/00 4=21@1/44 6=8@16/00 8=8@14/00",
                              7, 1, "0=8@18/00 2=8@18/00", "0=8@16/00 2=8@14/00"},
                      BarCase{"StaffWithoutFlag", false, "0=8@18/00 2=8@18/00 4=21@1/44 6=8@16/00 8=8@14/00",
                              7, 0, "0=8@18/00 2=8@18/00 4=21@1/44 6=8@16/00", "0=8@14/00"},
                      BarCase{"NoBarBefore", false, "0=8@18/00 2=8@18/00 6=8@16/00 8=21@1/44", 5, 1,
                              "0=8@18/00 2=8@18/00", "0=8@16/00 2=21@1/44"},
                      BarCase{"TablatureBarDeleted", true, "0~80=227@82/00 3~70=21@1/44 5~80=229@83/00", 4, 1,
                              "0~80=227@82/00", "0~80=229@83/00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Old and new note text after cutting the beam group o-i-i-c that spans columns 0 to 3.
struct BeamCase {
  const char* name;
  int column;
  const char* oldNotes;
  const char* newNotes;
};

class ListLineSplitBeam : public ListLineSplit, public ::testing::WithParamInterface<BeamCase> {};

// A beam group that runs across the cut closes on both sides.
TEST_P(ListLineSplitBeam, GroupsCloseAtTheCut) {
  const BeamCase& c = GetParam();
  KStaffLine line(0, 0, 0);
  FillNotes(line, "0=1@13/o0 1=1@15/i0 2=1@13/i0 3=1@15/c0 4=8@18/00");
  std::unique_ptr<KListLine> fresh = AsList(line.SplitAt(c.column, 0, 0));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(NotesText(line), c.oldNotes);
  EXPECT_EQ(NotesText(*fresh), c.newNotes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListLineSplitBeam,
    ::testing::Values(
        BeamCase{"InTheMiddle", 2, "0=1@13/o0 1=1@15/c0", "0=1@13/o0 1=1@15/c0 2=8@18/00"},
        BeamCase{"OneColumnLeftAfter", 3, "0=1@13/o0 1=1@15/i0 2=1@13/c0", "0=1@15/00 1=8@18/00"},
        BeamCase{"OneColumnLeftBefore", 1, "0=1@13/00", "0=1@15/o0 1=1@13/i0 2=1@15/c0 3=8@18/00"},
        BeamCase{"AfterTheGroup", 4, "0=1@13/o0 1=1@15/i0 2=1@13/i0 3=1@15/c0", "0=8@18/00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The old line's notes and attachments are expected unchanged; only the new line's contents vary.
struct TieCase {
  const char* name;
  const char* notes;
  int tieAttachmentSize;  // a tie attachment from column 0 this wide (0: none)
  const char* newNotes;
  const char* newAttachments;
};

class ListLineSplitTie : public ListLineSplit, public ::testing::WithParamInterface<TieCase> {};

// A note tied over the cut gets a tie at the start of the new line, which
// opens with an empty column for it.
TEST_P(ListLineSplitTie, TiesContinueOnTheNewLine) {
  const TieCase& c = GetParam();
  KStaffLine line(0, 0, 0);
  FillNotes(line, c.notes);
  if (c.tieAttachmentSize > 0) line.AddAttachment(new KExtendedObj(0, 16, 1, 9, 0, c.tieAttachmentSize, 6));
  const std::string oldAttachments = AttachText(line);
  std::unique_ptr<KListLine> fresh = AsList(line.SplitAt(2, 0, 0));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(NotesText(*fresh), c.newNotes);
  EXPECT_EQ(AttachText(*fresh), c.newAttachments);
  EXPECT_EQ(AttachText(line), oldAttachments);  // what starts before the cut stays
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListLineSplitTie,
    ::testing::Values(TieCase{"TieAbove", "0=8@18+34@18/00 2=8@18/00", 0, "0=/00 1=8@18/00", "0:18:0"},
                      TieCase{"TieBelow", "0=8@14+32@14/00 2=8@14/00", 0, "0=/00 1=8@14/00", "0:14:1"},
                      TieCase{"TieCodeWithoutNote", "0=34@18/00 2=8@18/00", 0, "0=8@18/00", ""},
                      TieCase{"TargetIsABar", "0=8@18+34@18/00 2=21@1/44", 0, "0=21@1/44", ""},
                      TieCase{"SlurEndingAtTheCut", "0=8@16/00 2=8@16/00", 36, "0=/00 1=8@16/00", "0:16:1"},
                      TieCase{"SlurEndingElsewhere", "0=8@16/00 2=8@16/00", 54, "0=8@16/00", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A line class that cannot make its empty copy refuses the split and keeps
// everything, its derived time signature included.
TEST_F(ListLineSplit, LineWithoutEmptyCopyRefusesAndChangesNothing) {
  // A plain KListLine, not a derived line class, is used here as the class that cannot make its
  // empty copy.
  KListLine line(0, kTreble, 0, -1, 0);
  FillNotes(line, "0=8@18/00 2=1@13/o0 3=1@15/c0 6=8@16/00");
  Fill(line, {});
  line.AddAttachment(Mark(3));
  int beats = 0;
  int ticks = 0;
  // Asking for the time signature first derives it and stores it on the line before the snapshot,
  // so the comparison also covers that derived value.
  line.GetTimeSignatureAt(0, beats, ticks, 1);
  const std::string before = Dump(line);
  // A bar-flag split at 3, which would otherwise move columns and attachments, must return null
  // and leave the dump identical.
  EXPECT_EQ(line.SplitAt(3, 0, 1), nullptr);
  EXPECT_EQ(Dump(line), before);
}

}  // namespace list_line_split_test
}  // namespace
