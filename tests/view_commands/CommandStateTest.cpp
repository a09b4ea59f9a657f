// The enabling rules of the score view's commands: a table of view states
// with the command and how it must appear.

#include <gtest/gtest.h>

#include <string>

#include "ViewStateFixture.h"
#include "platform/StringTable.h"
#include "view/commands/CommandTable.h"

namespace {
namespace command_state_test {

namespace {

using Setup = void (*)(ViewStateFixture&);

// The setup runs after the view is put on a line of type 0. The id is the command queried. The
// enabled and check fields are what the query must report, with a check of -1 meaning the query
// leaves the mark untouched.
struct RuleCase {
  const char* name;
  Setup setup;
  UINT id;
  bool enabled;
  int check;  // -1 left alone
};

// Without this, gtest would print the struct's raw bytes, function pointer included, when a case
// fails.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// There is no shared fixture. Each run builds its own ViewStateFixture, so cases never see each
// other's view changes.
class CommandRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CommandRule, AppearsAsTheRuleSays) {
  const RuleCase& c = GetParam();
  ViewStateFixture f;
  // Because the setup runs after this, a setup that calls OnLineOfType replaces line type 0. Cases
  // using Nothing are judged on a line of type 0.
  f.OnLineOfType(0);
  c.setup(f);
  // A default KAppCommandState has nothing on the clipboard, as the clipboard test below shows.
  const KCommandUi ui = QueryCommand(c.id, &f.view, KAppCommandState());
  EXPECT_EQ(ui.enabled, c.enabled) << "command " << c.id;
  EXPECT_EQ(ui.check, c.check) << "command " << c.id;
}

// Used where the rule is about the fixture's starting state, as on line type 0 with no selection
// and undo on.
void Nothing(ViewStateFixture&) {}
// Shared by every case whose only change is read-only mode.
void ReadOnly(ViewStateFixture& f) { f.view.m_readOnly = 1; }

// Several cases share one setup and query two ids. This shows that a single view value checks one
// entry and clears its neighbour, for example m_noteStyle 3 checking 41331 and clearing 41328.
const RuleCase kRuleCases[] = {
    // Check marks that follow one view value.
    {"NoteStyleChecksTheCurrentStyle", [](ViewStateFixture& f) { f.view.m_noteStyle = 3; }, 41331, true, 1},
    {"NoteStyleClearsTheOtherStyles", [](ViewStateFixture& f) { f.view.m_noteStyle = 3; }, 41328, true, 0},
    {"AlternateSymbolCheckedInAlternateMode", [](ViewStateFixture& f) { f.view.m_alternateSymbols = 1; },
     41336, true, 1},
    {"SymbolSizeCheckedWhenLarge", [](ViewStateFixture& f) { f.view.m_sizeIndex = 1; }, 41161, true, 1},
    {"AutoJoinChecksTheChosenMode", [](ViewStateFixture& f) { f.view.m_autoJoin = 4; }, 41312, true, 1},
    {"AutoJoinToggleCheckedOnlyWhenOff", [](ViewStateFixture& f) { f.view.m_autoJoin = 4; }, 41308, true, 0},
    {"OutwardStemsCheckedInStemMode2", [](ViewStateFixture& f) { f.view.m_stemDirection = 2; }, 41306, true,
     1},
    {"NoAutoStemsUncheckedInStemMode2", [](ViewStateFixture& f) { f.view.m_stemDirection = 2; }, 41307, true,
     0},
    {"AdTabColorNumbersCheckedInMode3", [](ViewStateFixture& f) { f.view.m_adTabMode = 3; }, 41171, true, 1},
    {"AdTabNoneUncheckedInMode3", [](ViewStateFixture& f) { f.view.m_adTabMode = 3; }, 41168, true, 0},
    {"ArrowCursorCheckedWhileSymbolCursorIsOff", [](ViewStateFixture&) { g_prefEntryOptions.cursorMode = 0; },
     41296, true, 1},
    {"AdvanceCaretFollowsTheProgramWideFlag",
     [](ViewStateFixture&) { g_prefEntryOptions.advanceAfterNote = 0; }, 41300, true, 0},
    {"ArrowsWithinStaffFollowsTheScoreSettings",
     [](ViewStateFixture& f) { f.view.m_options.arrowKeysWithinStaff = 1; }, 41301, true, 1},
    {"KeyboardSetsCursorUncheckedWhenOff", Nothing, 41297, true, 0},
    {"ReadOnlyCheckedInReadOnlyMode", ReadOnly, 41009, true, 1},
    {"MutualTranslationCheckedWhenOn", [](ViewStateFixture& f) { f.view.m_mutualTranslation = 1; }, 41303,
     true, 1},
    {"GroupIndependenceCheckedWhenOn", [](ViewStateFixture& f) { f.view.m_independentEditing = 1; }, 31463,
     true, 1},
    {"JoinTailsCheckedWhileJoining", [](ViewStateFixture& f) { f.view.m_joinTails = 1; }, 41248, true, 1},
    {"ChordDiagramsUncheckedWhenHidden", [](ViewStateFixture& f) { f.view.m_chordDiagramsShown = 0; }, 41133,
     true, 0},
    {"PageBreaksCheckedWhenShown", [](ViewStateFixture& f) { f.view.m_pageMarks = 1; }, 41166, true, 1},
    {"TextBiggerCheckedAboveTheOriginalSize",
     [](ViewStateFixture& f) {
       // A font height of 18 over a base of 16 is "above the original size": the next case uses
       // the same numbers, and its other entry reads unchecked.
       f.view.m_baseFontHeight[0] = 16;
       f.view.m_textFonts[0].lfHeight = 18;
     },
     41154, true, 1},
    {"TextOriginalUncheckedAboveTheOriginalSize",
     [](ViewStateFixture& f) {
       f.view.m_baseFontHeight[0] = 16;
       f.view.m_textFonts[0].lfHeight = 18;
     },
     41156, true, 0},

    // Commands enabled whatever the mode.
    {"TransposeEnabledEvenWhenReadOnly", ReadOnly, 41251, true, -1},
    {"TuningEnabledEvenWhenReadOnly", ReadOnly, 41217, true, -1},

    // Enabling by line family, selection and read-only mode.
    {"FretPositionDisabledOnAStaffWithoutSelection", Nothing, 41218, false, -1},
    {"FretPositionEnabledOnATabLine", [](ViewStateFixture& f) { f.OnLineOfType(15); }, 41218, true, -1},
    {"FretPositionEnabledWithASelection", [](ViewStateFixture& f) { f.Select(); }, 41218, true, -1},
    {"AutoSaveDisabledWhenReadOnly",
     [](ViewStateFixture& f) {
       // The interval of 20 alone checks autosave, as the next case shows. Read-only mode must win
       // and disable it.
       f.view.m_readOnly = 1;
       f.view.m_autosaveInterval = 20;
     },
     40962, false, -1},
    {"AutoSaveCheckedWhileAutosaving", [](ViewStateFixture& f) { f.view.m_autosaveInterval = 20; }, 40962,
     true, 1},
    {"AutoSaveUncheckedWhenOff", Nothing, 40962, true, 0},
    {"UnjoinEnabledWithASelectionOnAStaff", [](ViewStateFixture& f) { f.Select(); }, 41249, true, -1},
    {"UnjoinDisabledOnAChordLine",
     [](ViewStateFixture& f) {
       // The same selection that enables unjoin on line type 0 must not enable it on line type 4.
       f.OnLineOfType(4);
       f.Select();
     },
     41249, false, -1},
    {"UnjoinDisabledWhenReadOnly",
     [](ViewStateFixture& f) {
       // Read-only mode must disable unjoin even though the selection alone would enable it.
       f.Select();
       f.view.m_readOnly = 1;
     },
     41249, false, -1},
    {"HideLineDisabledWithOneLine", Nothing, 41178, false, -1},
    {"HideLineEnabledWithTwoLines",
     [](ViewStateFixture& f) {
       // The two display lines, of types 0 and 5, are what lets the hide entry enable; with the
       // single default line it stays disabled.
       f.SetLines({0, 5});
     },
     41178, true, -1},
    {"InsertLineDisabledWhilePlacingAnAttachment",
     [](ViewStateFixture& f) { f.view.m_pendingExtendedObject = 41088; }, 41041, false, -1},
    {"InsertLineDisabledWhenReadOnly", ReadOnly, 41054, false, -1},
    {"InsertLineEnabledOtherwise", Nothing, 41040, true, -1},
    {"BracketEnabledOnATextLine", [](ViewStateFixture& f) { f.OnLineOfType(5); }, 41093, true, -1},
    {"TextStringEnabledOnATextLineWhilePlacing",
     [](ViewStateFixture& f) {
       // The pending value 41088 is the id that TieDisabledOnATextLine queries. Here it is pending
       // on a text line and must enable 41095.
       f.OnLineOfType(5);
       f.view.m_pendingExtendedObject = 41088;
     },
     41095, true, -1},
    {"TieDisabledOnATextLine", [](ViewStateFixture& f) { f.OnLineOfType(5); }, 41088, false, -1},
    {"TextStringDisabledOnAReadOnlyTextLine",
     [](ViewStateFixture& f) {
       // Read-only mode must disable 41095 on the same text line, with no pending object.
       f.OnLineOfType(5);
       f.view.m_readOnly = 1;
     },
     41095, false, -1},
    {"TieDisabledWhilePlacingAnother", [](ViewStateFixture& f) { f.view.m_pendingExtendedObject = 41090; },
     41088, false, -1},
    {"PreviousObjectEnabledOnAChordLine", [](ViewStateFixture& f) { f.OnLineOfType(4); }, 41465, true, -1},
    {"PreviousObjectDisabledOnARhythmLine", [](ViewStateFixture& f) { f.OnLineOfType(3); }, 41441, false, -1},
    {"KeySignatureEnabledOnATabLine", [](ViewStateFixture& f) { f.OnLineOfType(2); }, 41073, true, -1},
    {"TimeSignatureDisabledOnARhythmLine", [](ViewStateFixture& f) { f.OnLineOfType(3); }, 41074, false, -1},
    {"BarNumberingDisabledWhenReadOnly", ReadOnly, 31468, false, -1},
    {"LineFontEnabledOnATextLine", [](ViewStateFixture& f) { f.OnLineOfType(5); }, 41157, true, -1},
    {"LineFontDisabledOnAStaff", Nothing, 41157, false, -1},
    {"ScrollFasterDisabledWhenNotScrolling", Nothing, 41292, false, -1},
    {"ScrollSlowerEnabledWhileScrolling", [](ViewStateFixture& f) { f.view.m_autoScroll = 1; }, 41291, true,
     -1},
    {"ScrollToggleCheckedWhileScrolling", [](ViewStateFixture& f) { f.view.m_autoScroll = 1; }, 41290, true,
     1},
    {"WrapMusicNeedsASelection", Nothing, 41250, false, -1},
    {"EvenSpacingEnabledOnATabLine", [](ViewStateFixture& f) { f.OnLineOfType(2); }, 31469, true, -1},
    {"EvenSpacingDisabledOnATextLineWithoutSelection", [](ViewStateFixture& f) { f.OnLineOfType(5); }, 31469,
     false, -1},
    {"ContinuousSpacingDisabledWhileOn", [](ViewStateFixture& f) { f.view.m_evenSpacingContinuous = 1; },
     31472, false, -1},
    {"ChordDisabledOnATextLine", [](ViewStateFixture& f) { f.OnLineOfType(5); }, 41072, false, -1},
    {"ChordEnabledOnAChordLine", [](ViewStateFixture& f) { f.OnLineOfType(4); }, 41072, true, -1},
    {"LineGroupDisabledWhenReadOnly", ReadOnly, 41075, false, -1},

    // Undo and the clipboard.
    {"UndoEnabledWithARecordToRestore", [](ViewStateFixture& f) { f.view.m_undoCurrent = 3; }, 57643, true,
     -1},
    {"UndoDisabledAtTheOldestRecord", Nothing, 57643, false, -1},
    {"UndoDisabledWhenUndoIsOff",
     [](ViewStateFixture& f) {
       // A record to restore is not enough: turning undo off must disable the entry.
       f.view.m_undoCurrent = 3;
       f.view.m_undoEnabled = 0;
     },
     57643, false, -1},
    {"RedoEnabledWhenAStepIsAvailable", [](ViewStateFixture& f) { f.view.m_redoAvailable = 1; }, 41008, true,
     -1},
    {"CopyDisabledWithoutSelection", Nothing, 57634, false, -1},
    {"CutEnabledWithASelection", [](ViewStateFixture& f) { f.Select(); }, 57635, true, -1},
    {"RemoveEnabledForWholeSelectedLines",
     [](ViewStateFixture& f) {
       f.SetLines({0, 5});
       f.view.m_selFirstLine = 0;
       f.view.m_selLastLine = 1;
     },
     41010, true, -1},
    {"DeleteDisabledWithoutEmbeddedObjects", [](ViewStateFixture& f) { f.Select(); }, 57632, false, -1},
    {"InsertNewObjectAlwaysDisabled", Nothing, 57856, false, -1},
};

// Case names become test names, so every entry of kRuleCases must have a unique name.
INSTANTIATE_TEST_SUITE_P(Rules, CommandRule, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Line Types To Show ----------------------------------------------------------------

TEST(LineTypesToShow, OnlyTrebleStavesDisableTheTrebleEntryAndLeaveItsCheck) {
  // When all three lines are of type 0, entry 41124 must be disabled and its check left at -1.
  // Every other entry in the loop stays enabled.
  ViewStateFixture f;
  f.SetLines({0, 0, 0});
  const KCommandUi treble = QueryCommand(41124, &f.view, KAppCommandState());
  EXPECT_FALSE(treble.enabled);
  EXPECT_EQ(treble.check, -1);
  for (UINT id : {41120u, 41125u, 41126u, 41127u, 41128u, 41129u, 41130u, 41131u, 41132u, 41122u, 41123u,
                  41135u, 41134u, 41121u}) {
    EXPECT_TRUE(QueryCommand(id, &f.view, KAppCommandState()).enabled) << "command " << id;
  }
}

// Lines of types 0 and 5, with m_show[1] cleared, must leave 41124 checked and 41125 enabled but
// unchecked.
TEST(LineTypesToShow, ShownTypeWithOtherLinesIsCheckedAndHiddenTypeUnchecked) {
  ViewStateFixture f;
  f.SetLines({0, 5});
  f.view.m_show[1] = 0;
  EXPECT_EQ(QueryCommand(41124, &f.view, KAppCommandState()).check, 1);
  const KCommandUi bass = QueryCommand(41125, &f.view, KAppCommandState());
  EXPECT_TRUE(bass.enabled);
  EXPECT_EQ(bass.check, 0);
}

// Setting m_show[8] and clearing m_show[5] must check 41119 and uncheck 41120.
TEST(LineTypesToShow, WithShowAllEachEntryFollowsItsOwnFlag) {
  ViewStateFixture f;
  f.SetLines({0, 5});
  f.view.m_show[8] = 1;
  f.view.m_show[5] = 0;
  EXPECT_EQ(QueryCommand(41119, &f.view, KAppCommandState()).check, 1);
  EXPECT_EQ(QueryCommand(41120, &f.view, KAppCommandState()).check, 0);
}

// Lines of types 2, 15 and 2 must disable 41121.
TEST(LineTypesToShow, AllTablatureDisabledWhenOnlyTablatureShows) {
  ViewStateFixture f;
  f.SetLines({2, 15, 2});
  EXPECT_FALSE(QueryCommand(41121, &f.view, KAppCommandState()).enabled);
  // Adding a type-0 line re-enables 41121 and checks it.
  f.SetLines({2, 0});
  EXPECT_EQ(QueryCommand(41121, &f.view, KAppCommandState()).check, 1);
  // Clearing m_show[15] then leaves 41121 enabled but unchecked.
  f.view.m_show[15] = 0;
  const KCommandUi partly = QueryCommand(41121, &f.view, KAppCommandState());
  EXPECT_TRUE(partly.enabled);
  EXPECT_EQ(partly.check, 0);
}

// ---- Changing texts ------------------------------------------------------------------------

TEST(CommandTexts, LabelIndentTextFollowsTheCurrentLine) {
  ViewStateFixture f;
  f.SetLines({0, 5});
  EXPECT_EQ(QueryCommand(41182, &f.view, KAppCommandState()).text, LoadString(8243));
  EXPECT_EQ(QueryCommand(41180, &f.view, KAppCommandState()).check, 0);
  f.view.GetDisplayLineObj(0)->SetFlagValue(16, 1);
  EXPECT_EQ(QueryCommand(41182, &f.view, KAppCommandState()).text, LoadString(8244));
  EXPECT_EQ(QueryCommand(41180, &f.view, KAppCommandState()).check, 1);
}

TEST(CommandTexts, UndoSwitchSaysWhetherUndoIsOn) {
  ViewStateFixture f;
  // The fixture starts with undo on. Clearing m_undoEnabled switches the menu text to the other
  // wording.
  EXPECT_EQ(QueryCommand(41014, &f.view, KAppCommandState()).text,
            CString("Dis&able Undo (Undo IS enabled now)"));
  f.view.m_undoEnabled = 0;
  EXPECT_EQ(QueryCommand(41014, &f.view, KAppCommandState()).text,
            CString("En&able Undo (Undo IS NOT enabled now)"));
}

// ---- Clipboard --------------------------------------------------------------------------

TEST(ClipboardCommands, PasteTakesScoreDataOrPlainText) {
  ViewStateFixture f;
  KAppCommandState app;
  // With an empty clipboard both paste entries are off, and text enables both. With score data
  // alone, only 41012 is checked.
  EXPECT_FALSE(QueryCommand(57637, &f.view, app).enabled);
  EXPECT_FALSE(QueryCommand(41012, &f.view, app).enabled);
  app.clipboardHasText = true;
  EXPECT_TRUE(QueryCommand(57637, &f.view, app).enabled);
  EXPECT_TRUE(QueryCommand(41012, &f.view, app).enabled);
  app = KAppCommandState();
  app.clipboardHasScore = true;
  EXPECT_TRUE(QueryCommand(41012, &f.view, app).enabled);
}

// ---- Without a score ---------------------------------------------------------------------

TEST(NoScoreOpen, OnlyCommandsThatNeedNoScoreAreEnabled) {
  // Text is put on the clipboard so that 57637 staying disabled below comes from the missing view,
  // not from an empty clipboard.
  KAppCommandState app;
  app.clipboardHasText = true;
  for (UINT id : {40960u, 57601u, 40961u, 40977u, 40964u, 57665u, 57616u, 41508u, 57664u, 59392u, 41185u}) {
    EXPECT_TRUE(QueryCommand(id, nullptr, app).enabled) << "command " << id;
  }
  for (UINT id : {57603u, 57604u, 57607u, 57637u, 41258u, 41259u, 41041u, 41009u, 41119u, 57643u}) {
    EXPECT_FALSE(QueryCommand(id, nullptr, app).enabled) << "command " << id;
  }
}

TEST(NoScoreOpen, FrameCommandsCheckWhatTheFrameShows) {
  // Its view is also queried at the end, once tool box 1 is marked shown.
  ViewStateFixture restore;  // restores the preferences it changes
  KAppCommandState app;
  app.extraToolbarShown = false;
  app.toolBoxShown[17] = true;
  app.midiImportMethod = 0;
  // This is a program-wide preference, read even with no view passed.
  g_prefToolViewOptions.clock = 1;
  EXPECT_EQ(QueryCommand(41205, nullptr, app).check, 0);
  EXPECT_EQ(QueryCommand(41202, nullptr, app).check, 1);
  EXPECT_EQ(QueryCommand(41203, nullptr, app).check, 0);
  EXPECT_EQ(QueryCommand(41184, nullptr, app).check, 0);
  EXPECT_EQ(QueryCommand(40968, nullptr, app).check, 0);
  EXPECT_EQ(QueryCommand(40969, nullptr, app).check, 1);
  EXPECT_EQ(QueryCommand(41206, nullptr, app).check, 1);
  // Two things change before the last query: tool box 1 is marked shown and a view is passed. So
  // the move of 41184's check from 0 to 1 is not traced to either one alone.
  app.toolBoxShown[1] = true;
  EXPECT_EQ(QueryCommand(41184, &restore.view, app).check, 1);
}

}  // namespace

}  // namespace command_state_test
}  // namespace
