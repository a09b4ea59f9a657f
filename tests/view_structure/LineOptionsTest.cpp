// The commands that change how lines look or are entered without changing
// their music: fret position, line indent and spacing, chord and tablature
// line appearance, bar numbering, line fonts, group independence and the
// view toggles kept with the score.

#include <string>

#include "StructureTestSupport.h"
#include "common/FontCodec.h"
#include "dialogs/KDlgCPLineProps.h"
#include "dialogs/KDlgSetBarNum.h"
#include "dialogs/KDlgSetFretPos.h"
#include "dialogs/KDlgStaffLineProps.h"
#include "lines/KRhythmLine.h"
#include "view/commands/CommandHandlers.h"
#include "view/commands/CommandIds.h"

namespace {
namespace line_options_test {

namespace {

using namespace structtest;

using LineOptions = StructureFixture;

// ---- Set TAB Fret Position ------------------------------------------------------------

TEST_F(LineOptions, FretPositionWithoutASelectionAsksForOneUnlessTheOptionChanged) {
  // Two runs of the command with no selection. An unchanged dialog produces one 7028 report and
  // leaves the score unmodified. Ticking from-previous in the second run produces no further
  // report, stores the option and marks the score modified.
  AddText("title");
  Add(viewtest::MakeTab({0}));
  Open(1, 0);
  // The option starts off so that ticking it in the second dialog is a real change.
  view->m_fretFromPrevious = 0;
  // Cleared here so that IsModified afterwards reflects only what this command did.
  doc.SetModifiedFlag(FALSE);
  ui.AnswerDialog(KDlgSetFretPos::kTemplateId, IDOK);
  view->OnActionsSetTabFretPosition();
  EXPECT_EQ(ui.CountOf(7028), 1);
  EXPECT_FALSE(doc.IsModified());
  ui.AnswerDialog(KDlgSetFretPos::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetChecked(KDlgSetFretPos::kIdFromPrevious, 1);
    return IDOK;
  });
  view->OnActionsSetTabFretPosition();
  EXPECT_EQ(ui.CountOf(7028), 1);
  EXPECT_EQ(view->m_fretFromPrevious, 1);
  EXPECT_EQ(doc.settings.tabSpacing % 10, 1);
  EXPECT_TRUE(doc.IsModified());
}

// The staff and tablature are grouped together and selected together. Only the tablature is
// refingered.
TEST_F(LineOptions, FretPositionRefingersOnlyTheTablatureOfTheSelection) {
  AddText("title");
  const POSITION staff = Add(viewtest::MakeStaff({{0, 18}}));
  auto* tab = new KTabLine(0, kGuitar, 0);
  // A on the G string's second fret, and B on the G string's fourth.
  tab->GetObjList()->AddTail(new KChord(0, 4, KChord::kFirstFret + 2, viewtest::kTabRhythm));
  tab->GetObjList()->AddTail(new KChord(1, 4, KChord::kFirstFret + 4, viewtest::kTabRhythm));
  const POSITION tabPos = Add(tab);
  Group(2, {staff, tabPos}, true);
  Open(1, 0);
  Select(1, 2, 0, 2);
  // A dump taken before the command, so the test can prove the staff is left exactly as it was.
  const std::string staffBefore = Dump(1);
  ui.AnswerDialog(KDlgSetFretPos::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlgSetFretPos::kIdFretPosition, "7");
    return IDOK;
  });
  view->OnActionsSetTabFretPosition();
  EXPECT_EQ(Dump(1), staffBefore);
  // At the seventh position both go to the D string: A at its seventh fret,
  // B at its ninth.
  EXPECT_EQ(Dump(2), "0:fret-7@5 1:fret-9@5");
}

// ---- Staff and Tab Line Indent and Spacing ---------------------------------------------

TEST_F(LineOptions, SpacingWithNoStaffKindCheckedChangesNoLine) {
  // With the Musical staff kind unticked, "all lines" reaches no line. Both lines keep their
  // global defaults for space above.
  AddText("title");
  Add(new KStaffLine(0, 0, 0));
  Add(viewtest::MakeTab({}));
  Open(1, 0);
  ui.AnswerDialog(KDlgStaffLineProps::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetChecked(KDlgStaffLineProps::kIdMusical, 0);
    d.Controls().SetText(KDlgStaffLineProps::kIdAbove, "40");
    d.Controls().SetChecked(KDlgStaffLineProps::kIdSpacingAll, 1);
    return IDOK;
  });
  view->OnViewStaffLineProps();
  EXPECT_EQ(List(1)->GetSpaceAbove(0), g_staffSpaceAbove);
  EXPECT_EQ(List(2)->GetSpaceAbove(0), g_tabSpaceAbove);
}

// The caret starts on the first tablature line. Spacing for all lines reaches both tablature lines
// and skips the staff. Ticking This Score also stores 30 in staffValue12 and in g_tabSpaceBelow.
TEST_F(LineOptions, TabSpacingForAllLinesReachesEveryTablatureLineOnly) {
  AddText("title");
  Add(new KStaffLine(0, 0, 0));
  Add(viewtest::MakeTab({}));
  Add(viewtest::MakeTab({}));
  Open(2, 0);
  ui.AnswerDialog(KDlgStaffLineProps::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlgStaffLineProps::kIdBelow, "30");
    d.Controls().SetChecked(KDlgStaffLineProps::kIdSpacingAll, 1);
    d.Controls().SetChecked(KDlgStaffLineProps::kIdThisScore, 1);
    return IDOK;
  });
  view->OnViewStaffLineProps();
  EXPECT_EQ(List(1)->GetSpaceBelow(0), g_staffSpaceBelow);
  EXPECT_EQ(List(2)->GetSpaceBelow(0), 30);
  EXPECT_EQ(List(3)->GetSpaceBelow(0), 30);
  EXPECT_EQ(doc.settings.staffValue12, 30) << "the default below a new tablature line of this score";
  EXPECT_EQ(g_tabSpaceBelow, 30);
}

TEST_F(LineOptions, IndentOfAllLinesWithASelectionStillIndentsEveryLine) {
  AddText("title");
  AddText("one");
  AddText("two");
  Open(1, 0);
  Select(1, 1, 0, 2);
  ui.AnswerDialog(KDlgStaffLineProps::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlgStaffLineProps::kIdIndent, "25");
    d.Controls().SetChecked(KDlgStaffLineProps::kIdIndentAll, 1);
    return IDOK;
  });
  view->OnViewStaffLineProps();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Line(i)->GetIndent(), 25) << "line " << i;
}

// ---- Chord and Tab Line Appearance ---------------------------------------------------

TEST_F(LineOptions, ChordLineAppearanceReachesTheSelectedChordLines) {
  // The caret is on the first of two chord lines. Visibility, keyboard pictures and width go to
  // that line only. The width is also copied into the view and into diagramScale.
  AddText("title");
  AddChordLine();
  AddChordLine();
  Open(1, 0);
  ui.AnswerDialog(KDlgCPLineProps::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetChecked(KDlgCPLineProps::kIdSetVisibility, 1);
    d.Controls().SetChecked(KDlgCPLineProps::kIdAlwaysVisible, 1);
    d.Controls().SetText(KDlgCPLineProps::kIdWidth, "150");
    d.Controls().SetChecked(KDlgCPLineProps::kIdChangeType, 1);
    d.Controls().SetChecked(KDlgCPLineProps::kIdKeyboards, 1);
    return IDOK;
  });
  view->OnViewChordLineProps();
  auto* chords = dynamic_cast<KChordPicLine*>(Line(1));
  ASSERT_NE(chords, nullptr);
  EXPECT_EQ(chords->TestFlags(0x100), 1);
  EXPECT_EQ(chords->TestFlags(KChordPicLine::kFlagKeyboardPictures), 1);
  EXPECT_EQ(chords->GetDiagramWidthPct(), 150);
  EXPECT_EQ(view->m_diagramWidth, 150);
  // diagramScale keeps the width in its bits from 8 upward, so shifting right by 8 gives 150 back.
  EXPECT_EQ(doc.settings.diagramScale >> 8, 150);
  EXPECT_EQ(Line(2)->TestFlags(0x100), 0) << "a line outside the range";
}

// One case per typed digit adjustment. name names the test, typed is what goes into the field, and
// wanted is the position expected afterwards.
struct DigitCase {
  const char* name;
  const char* typed;
  int wanted;
};
// Makes gtest print the case by its name instead of as raw bytes.
void PrintTo(const DigitCase& c, std::ostream* os) { *os << c.name; }

class DigitAdjust : public StructureFixture, public ::testing::WithParamInterface<DigitCase> {};

// Accepted values run from -9 to 9. tabDigitPlacement / 10 - 10 must always equal
// m_tabDigitPosition. For "-9" that gives placement tens of 1, since 1 - 10 = -9. For "12" both
// values stay at 2.
TEST_P(DigitAdjust, OutsideNineEitherWayIsIgnored) {
  AddText("title");
  Open(0, 0);
  view->m_tabDigitPosition = 2;
  // 12 * 10 makes placement / 10 - 10 equal 2, matching the position set on the line above, so
  // both start out agreeing.
  view->m_options.tabDigitPlacement = 12 * 10;
  ui.AnswerDialog(KDlgCPLineProps::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlgCPLineProps::kIdDigitAdjust, GetParam().typed);
    return IDOK;
  });
  view->OnViewChordLineProps();
  EXPECT_EQ(view->m_tabDigitPosition, GetParam().wanted);
  EXPECT_EQ(view->m_options.tabDigitPlacement / 10 - 10, GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(Values, DigitAdjust,
                         ::testing::Values(DigitCase{"minus nine is taken", "-9", -9},
                                           DigitCase{"twelve leaves the old value", "12", 2}),
                         [](const ::testing::TestParamInfo<DigitCase>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

// The new spacing goes into m_tabSpacing[0], makes the tablature line's display entry taller, and
// is stored in the tens of tabSpacing.
TEST_F(LineOptions, ANewTabLineSpacingMakesTablatureLinesTaller) {
  AddText("title");
  Add(viewtest::MakeTab({}));
  Open(1, 0);
  const int before = Entry(1).bottom - Entry(1).top;
  ui.AnswerDialog(KDlgCPLineProps::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlgCPLineProps::kIdTabSpacing, "16");
    return IDOK;
  });
  view->OnViewChordLineProps();
  EXPECT_EQ(view->m_tabSpacing[0], 16);
  EXPECT_GT(Entry(1).bottom - Entry(1).top, before);
  EXPECT_EQ(doc.settings.tabSpacing / 10, 16);
}

// ---- Bar numbering ---------------------------------------------------------------------

TEST_F(LineOptions, ABarNumberSetOnAGroupedLineGoesToItsStaffAndTabLines) {
  // The group is not bracketed. The caret's staff and the tablature get bar number 12, read back
  // through GetLayoutRow. The chord line in the same group keeps 0.
  AddText("title");
  const POSITION staff = Add(new KStaffLine(0, 0, 0));
  const POSITION tab = Add(viewtest::MakeTab({}));
  const POSITION chords = AddChordLine();
  Group(3, {staff, tab, chords}, false);
  Open(1, 0);
  ui.AnswerDialog(KDlgSetBarNum::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlgSetBarNum::kIdBarNumber, "12");
    return IDOK;
  });
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewSetBarNumbering));
  EXPECT_EQ(List(1)->GetLayoutRow(), 12);
  EXPECT_EQ(List(2)->GetLayoutRow(), 12);
  EXPECT_EQ(List(3)->GetLayoutRow(), 0) << "chord lines keep theirs";
}

// A value of -2 is rejected and no line changes. An undo step of kind 2 is still recorded at the
// front of the list.
TEST_F(LineOptions, ABarNumberBelowMinusOneChangesNothingButTheUndoStepIsThere) {
  AddText("title");
  Add(new KStaffLine(0, 0, 0));
  Open(1, 0);
  ui.AnswerDialog(KDlgSetBarNum::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlgSetBarNum::kIdBarNumber, "-2");
    return IDOK;
  });
  view->OnViewSetBarNumbering();
  EXPECT_EQ(List(1)->GetLayoutRow(), 0);
  ASSERT_FALSE(viewtest::UndoSteps().empty());
  EXPECT_EQ(viewtest::UndoSteps().front().kind, 2);
}

// The toggle is mirrored into the last decimal digit of tabDigitPlacement. The tens of that same
// field hold the digit position, as the DigitAdjust test shows.
TEST_F(LineOptions, ShowBarNumberingTogglesAndIsKeptWithTheScore) {
  AddText("title");
  Open(0, 0);
  const int before = view->m_barNumbersShown;
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewBarNumbering));
  EXPECT_NE(view->m_barNumbersShown, before);
  EXPECT_EQ(doc.settings.tabDigitPlacement % 10, view->m_barNumbersShown);
}

// ---- Set Line Font ---------------------------------------------------------------------

class LineFont : public StructureFixture {
 protected:
  // Queues an accepted answer for the next font dialog that sets only the height.
  void ChooseHeight(int height) {
    ui.AnswerFontDialog([height](LOGFONT& font, COLORREF&) {
      font.lfHeight = height;
      return true;
    });
  }
  // Reads the font slot of a text line; the line must be a KStrLine.
  int FontOf(int displayLine) const { return dynamic_cast<KStrLine*>(Line(displayLine))->GetFontIndex(); }
};

// Slot 7 is used by this line alone. Choosing a new height therefore edits slot 7 itself (20
// becomes 31) instead of moving the line to another slot.
TEST_F(LineFont, ATextLineThatAloneUsesItsFontHasItEditedInPlace) {
  AddText("title");
  Add(new KStrLine("words", 7));
  Open(0, 0);
  // Slot 7 starts as a copy of slot 0 at height 20. The table is then pushed into the document so
  // the view and the score agree before the command runs.
  LOGFONT seven = view->m_textFonts[0];
  seven.lfHeight = 20;
  view->m_textFonts[7] = seven;
  doc.SetFontTable(1, std::span<const LOGFONT, CStavlinDoc::kFontArraySize>(view->m_textFonts));
  // The caret's line, type and family are set directly, without moving the caret.
  view->m_currentLine = 1;
  view->m_currentType = 5;
  view->m_currentFamily = 5;
  ChooseHeight(31);
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewSetLineFont));
  EXPECT_EQ(FontOf(1), 7);
  EXPECT_EQ(view->m_textFonts[7].lfHeight, 31);
}

TEST_F(LineFont, AFontAnotherSlotHoldsIsShared) {
  AddText("title");
  Add(new KStrLine("one", 3));
  Add(new KStrLine("two", 0));
  Open(0, 0);
  LOGFONT three = view->m_textFonts[0];
  three.lfHeight = 27;
  view->m_textFonts[3] = three;
  doc.SetFontTable(1, std::span<const LOGFONT, CStavlinDoc::kFontArraySize>(view->m_textFonts));
  view->m_currentLine = 2;
  view->m_currentType = 5;
  ChooseHeight(27);
  view->OnViewSetLineFont();
  EXPECT_EQ(FontOf(2), 3);
}

// Forty text lines fill slots 1 to 40. The command reports once under id 11000 and never opens the
// font dialog.
TEST_F(LineFont, WhenEveryFontIsUsedTheCommandSaysSo) {
  AddText("title");
  for (int font = 1; font <= 40; ++font) Add(new KStrLine("x", font));
  Open(0, 0);
  ChooseHeight(20);
  view->OnViewSetLineFont();
  EXPECT_EQ(ui.CountOf(11000), 1);
  EXPECT_TRUE(ui.FontDialogs().empty());
}

// A rhythm line keeps its font as text. The test decodes it with StringToLogFont to check the
// height, and the score's rhythmFont must hold the same text.
TEST_F(LineFont, ARhythmLineTakesTheFontAndMakesItTheScores) {
  AddText("title");
  Add(new KRhythmLine(0, CString()));
  Open(1, 0);
  ChooseHeight(22);
  view->OnViewSetLineFont();
  auto* rhythm = dynamic_cast<KRhythmLine*>(Line(1));
  LOGFONT font{};
  StringToLogFont(rhythm->GetFontText(), font);
  EXPECT_EQ(font.lfHeight, 22);
  EXPECT_EQ(doc.settings.rhythmFont, rhythm->GetFontText());
}

// ---- Group independence and the view toggles ------------------------------------------

TEST_F(LineOptions, IndependenceTurnsTranslationOffAndBackOn) {
  // Turning independence on also turns mutual translation off, reported under 8231. Turning it off
  // again brings translation back, reported under 8232.
  AddText("title");
  Open(0, 0);
  view->m_mutualTranslation = 1;
  view->m_independentEditing = 0;
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kEditGroupLinesIndependently));
  EXPECT_EQ(view->m_independentEditing, 1);
  EXPECT_EQ(view->m_mutualTranslation, 0);
  EXPECT_EQ(ui.CountOf(8231), 1);
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kEditGroupLinesIndependently));
  EXPECT_EQ(view->m_independentEditing, 0);
  EXPECT_EQ(view->m_mutualTranslation, 1);
  EXPECT_EQ(ui.CountOf(8232), 1);
}

// Mode 2 locks the setting, so the handler leaves independent editing at 0.
TEST_F(LineOptions, LockedIndependenceDoesNothing) {
  AddText("title");
  Open(0, 0);
  view->m_independenceMode = 2;
  view->OnEditGroupLinesIndependently();
  EXPECT_EQ(view->m_independentEditing, 0);
}

// The toggle changes only the view and g_mutualTranslationForNewViews; the score stays unmodified.
TEST_F(LineOptions, MutualTranslationIsNotAChangeOfTheScore) {
  AddText("title");
  Open(0, 0);
  doc.SetModifiedFlag(FALSE);
  const int before = view->m_mutualTranslation;
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kOptionsMutualTranslation));
  EXPECT_NE(view->m_mutualTranslation, before);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(g_mutualTranslationForNewViews, view->m_mutualTranslation) << "new views start with it";
}

// commands are run in order. bits is the expected value of adTabMode & 6, and colour is the
// expected uses-colour mark of the score.
struct AdTabCase {
  const char* name;
  std::vector<UINT> commands;
  int bits;
  bool colour;
};
void PrintTo(const AdTabCase& c, std::ostream* os) { *os << c.name; }

class AdTabModes : public StructureFixture, public ::testing::WithParamInterface<AdTabCase> {};

TEST_P(AdTabModes, AreKeptInTheScoresSettings) {
  AddText("title");
  Open(0, 0);
  doc.SetUsesColor(0);
  for (UINT id : GetParam().commands) ASSERT_TRUE(ExecuteViewCommand(*view, id));
  EXPECT_EQ(doc.settings.adTabMode & 6, GetParam().bits);
  EXPECT_EQ(doc.UsesColor() != 0, GetParam().colour);
  // The view's mode is the last command's offset from kViewAdTabNone.
  EXPECT_EQ(view->m_adTabMode, static_cast<int>(GetParam().commands.back() - cmd::kViewAdTabNone));
}

// The cases show that the colour mark, once set by a colour mode, stays set after switching to
// outline or to none.
INSTANTIATE_TEST_SUITE_P(
    Modes, AdTabModes,
    ::testing::Values(AdTabCase{"outline", {41169}, 2, false}, AdTabCase{"colour symbols", {41170}, 6, true},
                      AdTabCase{
                          "outline after colour symbols keeps the colour mark", {41170, 41169}, 2, true},
                      AdTabCase{"colour numbers only", {41171}, 4, true},
                      AdTabCase{"none", {41170, 41168}, 0, true}),
    [](const ::testing::TestParamInfo<AdTabCase>& info) { return viewtest::CaseName(info.param.name); });

// The status bar toggles bit 0x04 of barFlags and the main toolbar toggles 0x01. After both
// commands the flags differ from the start by 0x05.
TEST_F(LineOptions, BarsShownOrHiddenAreKeptWithTheScore) {
  AddText("title");
  Open(0, 0);
  const BYTE before = doc.settings.barFlags;
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewStatusBar));
  EXPECT_EQ(doc.settings.barFlags, before ^ 0x04);
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kViewMainToolbar));
  EXPECT_EQ(doc.settings.barFlags, before ^ 0x05);
}

}  // namespace

}  // namespace line_options_test
}  // namespace
