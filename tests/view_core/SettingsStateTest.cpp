// The score settings turned into the view's working state at the first
// update: one row per rule of the table.

#include <cmath>
#include <functional>
#include <string>

#include "ViewLifeTestSupport.h"
#include "doc/pref_values/Preferences.h"
#include "view/core/ViewInitialSteps.h"

namespace {
namespace settings_state_test {

namespace {

// One rule: set writes options or globals before the settings are applied, read takes the
// resulting view value as an int, and expected is that value.
struct SettingsCase {
  const char* name;
  std::function<void(CStavlinView&)> set;
  std::function<int(const CStavlinView&)> read;
  int expected;
};

// Prints a row by its name in failure messages.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// Packs a diagram scale word with the width in the high byte and the height in the low byte, so
// Scale(60, 80) is 60 * 256 + 80 = 15440.
WORD Scale(int width, int height) { return static_cast<WORD>((width << 8) | height); }

// Among the rows: a show byte of 2 reads as shown; scroll delay 1025 is compared as seconds times
// ten, 25, and a negative delay as 0; large symbol bytes 101 and 7 both give size 1; ad-tab byte 7
// gives stems and mode 2, byte 2 mode 1 and byte 4 mode 3; edit flag 0x40 turns undo on.
const SettingsCase kCases[] = {
    {"DiagramScale24And100GivesFullWidth", [](CStavlinView& v) { v.m_options.diagramScale = Scale(24, 100); },
     [](const CStavlinView& v) { return v.m_diagramWidth; }, 100},
    {"DiagramScale24And100GivesFullHeight",
     [](CStavlinView& v) { v.m_options.diagramScale = Scale(24, 100); },
     [](const CStavlinView& v) { return v.m_diagramHeight; }, 100},
    {"DiagramScale60And80KeepsItsWidth", [](CStavlinView& v) { v.m_options.diagramScale = Scale(60, 80); },
     [](const CStavlinView& v) { return v.m_diagramWidth; }, 60},
    {"DiagramScale60And80KeepsItsHeight", [](CStavlinView& v) { v.m_options.diagramScale = Scale(60, 80); },
     [](const CStavlinView& v) { return v.m_diagramHeight; }, 80},
    {"DiagramWidthAbove255KeepsItsHighBits",
     [](CStavlinView& v) {
       // Width 4 with flag 2 set in flags48 reads as 260 = 256 + 4: the flag supplies the width's
       // ninth bit, while flag 1 shows diagrams.
       v.m_options.diagramScale = Scale(4, 100);
       v.m_options.flags48 = 1 | 2;
     },
     [](const CStavlinView& v) { return v.m_diagramWidth; }, 260},
    {"DiagramFlagShowsDiagrams", [](CStavlinView& v) { v.m_options.flags48 = 1; },
     [](const CStavlinView& v) { return v.m_chordDiagramsShown; }, 1},
    {"BarNumberByte5ShowsBarNumbers", [](CStavlinView& v) { v.m_options.tabDigitPlacement = 5; },
     [](const CStavlinView& v) { return v.m_barNumbersShown; }, 1},
    {"BarNumberByte5TakesTheProgramsDigitOffset",
     [](CStavlinView& v) {
       // Byte 5 shows bar numbers and takes the digit offset from g_tabDigitOffset, 3 here; byte
       // 101 gives 0 even with that global at 3, and byte 140 gives 4.
       g_tabDigitOffset = 3;
       v.m_options.tabDigitPlacement = 5;
     },
     [](const CStavlinView& v) { return v.m_tabDigitPosition; }, 3},
    {"BarNumberByte101GivesOffsetZero",
     [](CStavlinView& v) {
       g_tabDigitOffset = 3;
       v.m_options.tabDigitPlacement = 101;
     },
     [](const CStavlinView& v) { return v.m_tabDigitPosition; }, 0},
    {"BarNumberByte101ShowsBarNumbers", [](CStavlinView& v) { v.m_options.tabDigitPlacement = 101; },
     [](const CStavlinView& v) { return v.m_barNumbersShown; }, 1},
    {"BarNumberByte140GivesOffsetFour", [](CStavlinView& v) { v.m_options.tabDigitPlacement = 140; },
     [](const CStavlinView& v) { return v.m_tabDigitPosition; }, 4},
    {"EveryShowFlagSetIsAllShown",
     [](CStavlinView& v) {
       // Every show flag is 1 except index 8, and that reads as all shown.
       for (BYTE& flag : v.m_options.showLineType) flag = 1;
       v.m_options.showLineType[8] = 0;
     },
     [](const CStavlinView& v) { return v.m_allShown; }, 1},
    {"OneHiddenTypeIsNotAllShown",
     [](CStavlinView& v) {
       for (BYTE& flag : v.m_options.showLineType) flag = 1;
       v.m_options.showLineType[8] = 0;
       // Hiding type 13 as well makes it not all shown.
       v.m_options.showLineType[13] = 0;
     },
     [](const CStavlinView& v) { return v.m_allShown; }, 0},
    {"ShowAllFlagOutweighsAHiddenType",
     [](CStavlinView& v) {
       for (BYTE& flag : v.m_options.showLineType) flag = 1;
       // With index 8 left at 1, all shown holds even though type 13 is hidden, so index 8 acts as
       // a show-all flag.
       v.m_options.showLineType[13] = 0;
     },
     [](const CStavlinView& v) { return v.m_allShown; }, 1},
    {"ShowByteOfTwoReadsAsShown", [](CStavlinView& v) { v.m_options.showLineType[5] = 2; },
     [](const CStavlinView& v) { return v.m_show[5]; }, 1},
    {"HiddenTypeStaysHidden", [](CStavlinView& v) { v.m_options.showLineType[2] = 0; },
     [](const CStavlinView& v) { return v.m_show[2]; }, 0},
    {"ScrollDelay1025IsTwoAndAHalfSeconds", [](CStavlinView& v) { v.m_options.scrollDelay = 1025; },
     [](const CStavlinView& v) { return static_cast<int>(std::lround(v.m_scrollSeconds * 10)); }, 25},
    {"NegativeScrollDelayIsNoDelay", [](CStavlinView& v) { v.m_options.scrollDelay = -30; },
     [](const CStavlinView& v) { return static_cast<int>(std::lround(v.m_scrollSeconds * 10)); }, 0},
    {"LargeSymbolByte101IsLargeSize", [](CStavlinView& v) { v.m_options.largeSymbols = 101; },
     [](const CStavlinView& v) { return v.m_sizeIndex; }, 1},
    {"LargeSymbolByte7IsStillOneOfTwoSizes", [](CStavlinView& v) { v.m_options.largeSymbols = 7; },
     [](const CStavlinView& v) { return v.m_sizeIndex; }, 1},
    {"AdTabByte7ShowsStems", [](CStavlinView& v) { v.m_options.adTabMode = 7; },
     [](const CStavlinView& v) { return v.m_tabStems; }, 1},
    {"AdTabByte7IsColourSymbols", [](CStavlinView& v) { v.m_options.adTabMode = 7; },
     [](const CStavlinView& v) { return v.m_adTabMode; }, 2},
    {"AdTabByte2IsOutline", [](CStavlinView& v) { v.m_options.adTabMode = 2; },
     [](const CStavlinView& v) { return v.m_adTabMode; }, 1},
    {"AdTabByte4IsColourNumbersOnly", [](CStavlinView& v) { v.m_options.adTabMode = 4; },
     [](const CStavlinView& v) { return v.m_adTabMode; }, 3},
    {"EditFlagBit4TurnsAutoWrapOn", [](CStavlinView& v) { v.m_options.editFlags = 0x10; },
     [](const CStavlinView& v) { return v.m_autoWrap; }, 1},
    {"MutualTranslationStartsOn", [](CStavlinView& v) { v.m_options.editFlags = 0; },
     [](const CStavlinView& v) { return v.m_mutualTranslation; }, 1},
    {"WithoutBarAlignmentAutoWrapStartsOff",
     [](CStavlinView& v) {
       // Turning off bar alignment in the staff line preferences keeps auto wrap off even with
       // edit flag 0x10, turns mutual translation off and makes group lines independent; with it
       // on, translation starts on and 0x10 turns auto wrap on.
       g_prefStaffLines3.keepBarsAligned = 0;
       v.m_options.editFlags = 0x10;
     },
     [](const CStavlinView& v) { return v.m_autoWrap; }, 0},
    {"WithoutBarAlignmentTranslationStartsOff", [](CStavlinView&) { g_prefStaffLines3.keepBarsAligned = 0; },
     [](const CStavlinView& v) { return v.m_mutualTranslation; }, 0},
    {"WithoutBarAlignmentGroupLinesAreIndependent",
     [](CStavlinView&) { g_prefStaffLines3.keepBarsAligned = 0; },
     [](const CStavlinView& v) { return v.m_independentEditing; }, 1},
    {"EditFlagBit6EnablesUndo", [](CStavlinView& v) { v.m_options.editFlags = 0x40; },
     [](const CStavlinView& v) { return v.m_undoEnabled; }, 1},
    {"EditFlagsWithoutBit6DisableUndo", [](CStavlinView& v) { v.m_options.editFlags = 0x10; },
     [](const CStavlinView& v) { return v.m_undoEnabled; }, 0},
    {"TabSpacingByte141IsFourteen", [](CStavlinView& v) { v.m_options.tabSpacing = 141; },
     [](const CStavlinView& v) { return v.m_tabSpacing[0]; }, 14},
    {"TabSpacingByte141IsNineteenLarge", [](CStavlinView& v) { v.m_options.tabSpacing = 141; },
     [](const CStavlinView& v) { return v.m_tabSpacing[1]; }, 19},
    {"TabSpacingZeroOfANewFileTakesThePreference",
     [](CStavlinView& v) {
       // Tab spacing 0 of a file of version 3940 takes the preference, 13 here, while version 28
       // gives 8; a nonzero byte such as 141 gives 14, and 19 for the large size.
       g_prefStaffLines2.tabLineSpacing = 13;
       v.m_fileVersion = 3940;
       v.m_options.tabSpacing = 0;
     },
     [](const CStavlinView& v) { return v.m_tabSpacing[0]; }, 13},
    {"TabSpacingZeroOfAVeryOldFileIsEight",
     [](CStavlinView& v) {
       v.m_fileVersion = 28;
       v.m_options.tabSpacing = 0;
     },
     [](const CStavlinView& v) { return v.m_tabSpacing[0]; }, 8},
    {"LandscapeTurnsThePrinterPageWide", [](CStavlinView& v) { v.m_options.printOrientation = 1; },
     [](const CStavlinView&) {
       // The orientation byte reaches the program's printer parameters: landscape makes the page
       // wider than high, portrait does not.
       return g_prefPrinterParams.pageWidth > g_prefPrinterParams.pageHeight ? 1 : 0;
     },
     1},
    {"PortraitKeepsThePrinterPageNarrow", [](CStavlinView& v) { v.m_options.printOrientation = 0; },
     [](const CStavlinView&) {
       return g_prefPrinterParams.pageWidth > g_prefPrinterParams.pageHeight ? 1 : 0;
     },
     0},
    {"ReadOnlyByteMakesTheViewReadOnly", [](CStavlinView& v) { v.m_options.readOnly = 1; },
     [](const CStavlinView& v) { return v.m_readOnly; }, 1},
    {"AutosaveAmountIsTheInterval", [](CStavlinView& v) { v.m_options.autosaveAmount = 12; },
     [](const CStavlinView& v) { return v.m_autosaveInterval; }, 12},
};

class SettingsStateTest : public ViewLifeTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsStateTest, SettingBecomesViewState) {
  // The row's changes are made before ApplySettingsToView is called, which turns them into view
  // state.
  CStavlinView& view = View();
  GetParam().set(view);
  ApplySettingsToView(view);
  EXPECT_EQ(GetParam().read(view), GetParam().expected);
}

// Test names are the row names, which are valid identifiers as the test framework requires.
INSTANTIATE_TEST_SUITE_P(Rules, SettingsStateTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace settings_state_test
}  // namespace
