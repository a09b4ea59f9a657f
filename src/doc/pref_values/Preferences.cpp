/*
 * Defines every preference global with its start value, and ResetPreferences assigns each global
 * defined here back to that value. The constants in the unnamed namespace are shared by the
 * definitions and the reset, so both produce the same state. Struct globals take their default
 * member values at definition and through assigning {} on reset. Text globals go through
 * ResetText. Literal values such as g_prefDocOptions's 1 appear in both places and must be kept
 * equal by hand.
 */
#include "doc/pref_values/Preferences.h"

namespace {

// A width of -1 is the "not set" value that KeepPreferencesInRange lets through for the main
// window.
constexpr KWindowPlacement kMainWnd{-1, 480, 0, 0};
constexpr KWindowPlacement kNewDocWnd{625, 350, 0, 0};
// Also the fallback KeepPreferencesInRange uses for the range 0..2.
constexpr int kStartupAction = 2;

// The first 20 pairs of the default "ToolBoxPos" text.
constexpr std::array<POINT, kToolBoxSlotCount> kToolBoxPos = {{
    {6, 354},       {260000, 289},  {460000, 340}, {10000, 115},   {270000, 321},
    {80000, 327},   {10000, 0},     {390000, 318}, {10000, 0},     {3330000, 319},
    {2290000, 319}, {2190000, 324}, {50000, 312},  {3200000, 327}, {2420000, 300},
    {2270000, 307}, {190000, 308},  {0, 481},      {0, 595},       {3420000, 337},
}};

// Font and tuning settings are stored as texts in the same form the preferences keep them, so
// these serve as the texts a reset writes back.
constexpr const char* kPgNumFont = "14,0,0,0,500,0,0,0,0,0,0,0,25,Arial";
constexpr const char* kTabTuning = "E A D G B E  323742475156";
constexpr const char* kBassTabTuning = "  E A D G   *002025303500";
constexpr const char* kTabFont = "15,0,0,0,700,0,0,0,0,3,2,1,34,Arial";
constexpr int kTabDigitHeight = 15;
// KeepPreferencesInRange overwrites g_defaultLineLength with g_prefStaffLines.initialStaffLength,
// so this value holds only until that runs.
constexpr int kLineLength = 700;
constexpr const char* kLineGroups = "1,0,530,0,1,,2,1,,";
constexpr const char* kColouredTimes = "13,0,0,0,700,255,0,0,0,3,2,1,18,Times New Roman";
constexpr const char* kTextFont = "19,0,0,0,400,0,0,0,0,3,2,1,18,Times New Roman";
constexpr const char* kChordNameFont = "16,0,0,0,700,0,0,0,0,3,2,1,34,Arial";
constexpr const char* kRhythmFont = "19,0,0,0,700,255,0,0,0,3,2,1,18,Times New Roman";
// Likewise replaced by g_prefMidiInput.lineType in KeepPreferencesInRange, whose range for it is
// 0..3.
constexpr int kLiveLineType = 3;

// The effects word of the default flags: every effect but bit 15 (unused).
constexpr std::uint32_t kDefaultEffects = kEffectsBase + 0x7FFF + 0x10000;

}  // namespace

KWindowPlacement g_rcMainWnd = kMainWnd;
KWindowPlacement g_prefNewDocWnd = kNewDocWnd;
int g_nStartupAction = kStartupAction;
int g_prefDocOptions = 1;
CString g_strStartFolder;
CString g_strLastOpenFile;
// The whole array is copied, so all kToolBoxSlotCount slots start from the table.
std::array<POINT, kToolBoxSlotCount> g_ptToolBoxPos = kToolBoxPos;

KPrefPgMargins g_prefPgMargins;
KPrefPgOptions g_prefPgOptions;
KPrefPgNum g_prefPgNum;
CString g_prefPgNumFont = kPgNumFont;
KPrefPrintCorr g_prefPrintCorr;
// KeepPreferencesInRange later sets this from g_prefPrintCorr.tabDigitOffset.
int g_tabDigitOffset = 0;
KPrefPrintCorr2 g_prefPrintCorr2;
KPrefPrinterParams g_prefPrinterParams;

KPrefEntryOptions g_prefEntryOptions;
KPrefToolViewOptions g_prefToolViewOptions;
int g_bRememberToolBoxes = 0;
KPrefDocViewOptions g_prefDocViewOptions;
KPrefAutoSave g_prefAutoSave;
KPrefScrolling g_prefScrolling;

KPrefTabOptions g_prefTabOptions;
CString g_prefFiveStringTuning = kBanjoFiveStringTuning;
CString g_prefTabTuning = kTabTuning;
// Starts empty, unlike the other tunings, and is reset to empty.
CString g_prefLabelledTabTuning;
CString g_prefBassTabTuning = kBassTabTuning;
CString g_prefTabFont = kTabFont;
int g_tabDigitHeight = kTabDigitHeight;
KPrefStaffLines g_prefStaffLines;
int g_defaultLineLength = kLineLength;
KPrefStaffLines2 g_prefStaffLines2;
KPrefStaffLines3 g_prefStaffLines3;
int g_autoWrap = 0;
CString g_prefLineGroups = kLineGroups;

// Several fonts share one text, but each global is its own CString, so changing one leaves the
// others as they are.
CString g_prefExtTextFont = kColouredTimes;
CString g_prefExt2TextFont = kColouredTimes;
CString g_prefBracket2TextFont = kColouredTimes;
CString g_prefTripletFont = kColouredTimes;
CString g_prefTextFont = kTextFont;
CString g_prefChordNameFont = kChordNameFont;
CString g_prefRhythmFont = kRhythmFont;
CString g_staffTextFont = kColouredTimes;
CString g_tripletFont = kColouredTimes;
CString g_chordNameFont = kChordNameFont;
CString g_rhythmFont = kRhythmFont;

KPrefChords g_prefChords;
KPrefChords2 g_prefChords2;
KPrefTextFiles g_prefTextFiles;
KPrefExporting g_prefExporting;
KPrefTranslation g_prefTranslation;
KPrefTransAltTun g_prefTransAltTun;
KPrefTranspose g_prefTranspose;

KPrefMidi g_prefMidi;
KPrefMidiEffects g_prefMidiEffects;
std::uint32_t g_defaultEffects = kDefaultEffects;
KPrefAutoFormat g_prefAutoFormat;
KPrefMidiImport g_prefMidiImport;
KPrefMidiInput g_prefMidiInput;
int g_liveLineType = kLiveLineType;
KPrefMidiInstruments g_prefMidiInstruments;

namespace {

// Puts a text back to its start value holding no more memory than that value
// needs, so that after a reset the program holds the same allocations
// whatever the texts held before: a process that resets between runs and
// counts what each run allocates and frees (a fuzzer's leak check) sees no
// difference left by an earlier run.
void ResetText(CString& text, const char* value) {
  // The assignment sets the content first; FreeExtra then releases any buffer beyond its length.
  text = value;
  text.FreeExtra();
}

}  // namespace

// Walks the globals in the order they are defined above, so a global added there is easy to match
// here.
void ResetPreferences() {
  g_rcMainWnd = kMainWnd;
  g_prefNewDocWnd = kNewDocWnd;
  g_nStartupAction = kStartupAction;
  g_prefDocOptions = 1;
  ResetText(g_strStartFolder, "");
  ResetText(g_strLastOpenFile, "");
  g_ptToolBoxPos = kToolBoxPos;

  // Assigning {} gives the same default member values the definition gave.
  g_prefPgMargins = {};
  g_prefPgOptions = {};
  g_prefPgNum = {};
  ResetText(g_prefPgNumFont, kPgNumFont);
  g_prefPrintCorr = {};
  g_tabDigitOffset = 0;
  g_prefPrintCorr2 = {};
  g_prefPrinterParams = {};

  g_prefEntryOptions = {};
  g_prefToolViewOptions = {};
  g_bRememberToolBoxes = 0;
  g_prefDocViewOptions = {};
  g_prefAutoSave = {};
  g_prefScrolling = {};

  g_prefTabOptions = {};
  ResetText(g_prefFiveStringTuning, kBanjoFiveStringTuning);
  ResetText(g_prefTabTuning, kTabTuning);
  ResetText(g_prefLabelledTabTuning, "");
  ResetText(g_prefBassTabTuning, kBassTabTuning);
  ResetText(g_prefTabFont, kTabFont);
  g_tabDigitHeight = kTabDigitHeight;
  g_prefStaffLines = {};
  g_defaultLineLength = kLineLength;
  g_prefStaffLines2 = {};
  g_prefStaffLines3 = {};
  g_autoWrap = 0;
  ResetText(g_prefLineGroups, kLineGroups);

  ResetText(g_prefExtTextFont, kColouredTimes);
  ResetText(g_prefExt2TextFont, kColouredTimes);
  ResetText(g_prefBracket2TextFont, kColouredTimes);
  ResetText(g_prefTripletFont, kColouredTimes);
  ResetText(g_prefTextFont, kTextFont);
  ResetText(g_prefChordNameFont, kChordNameFont);
  ResetText(g_prefRhythmFont, kRhythmFont);
  ResetText(g_staffTextFont, kColouredTimes);
  ResetText(g_tripletFont, kColouredTimes);
  ResetText(g_chordNameFont, kChordNameFont);
  ResetText(g_rhythmFont, kRhythmFont);

  g_prefChords = {};
  g_prefChords2 = {};
  g_prefTextFiles = {};
  g_prefExporting = {};
  g_prefTranslation = {};
  g_prefTransAltTun = {};
  g_prefTranspose = {};

  g_prefMidi = {};
  g_prefMidiEffects = {};
  // Set from the same constant as its definition, not from a struct default.
  g_defaultEffects = kDefaultEffects;
  g_prefAutoFormat = {};
  g_prefMidiImport = {};
  g_prefMidiInput = {};
  g_liveLineType = kLiveLineType;
  g_prefMidiInstruments = {};
}
