/*
 * Gives each menu, toolbar and shortcut command a named UINT id in namespace cmd, grouped by the
 * menu it belongs to. Several groups are runs of consecutive ids with First/Last constants at
 * their ends. Code can loop over such a run, or turn an id into an index by subtracting the first
 * id of its run; kTranslateTargets is indexed that way. The run constants and the array must stay
 * in step with the ids they span. Putting a new id inside a run, or moving one of its ends,
 * changes what every range loop and offset computation sees.
 */
#pragma once
// The program's command ids by name. The framework's standard commands keep
// their usual numbers (57600 New ... 59393 Status Bar); the program's own run
// from 31440 to 41508.

#include "platform/WinTypes.h"

namespace cmd {

// ---- Framework commands ---------------------------------------------------------
inline constexpr UINT kFileNew = 57600;
inline constexpr UINT kFileOpen = 57601;
inline constexpr UINT kFileClose = 57602;
inline constexpr UINT kFileSave = 57603;
inline constexpr UINT kFileSaveAs = 57604;
inline constexpr UINT kFilePrintSetup = 57606;
inline constexpr UINT kFilePrint = 57607;
inline constexpr UINT kFilePrintPreview = 57609;
// The eight recent-file entries are consecutive, so entry i (1..8) is kFileRecent1 + i - 1; the
// fourth is 57619.
inline constexpr UINT kFileRecent1 = 57616;
inline constexpr UINT kFileRecent2 = 57617;
inline constexpr UINT kFileRecent3 = 57618;
inline constexpr UINT kFileRecent4 = 57619;
inline constexpr UINT kFileRecent5 = 57620;
inline constexpr UINT kFileRecent6 = 57621;
inline constexpr UINT kFileRecent7 = 57622;
inline constexpr UINT kFileRecent8 = 57623;
inline constexpr UINT kEditDelete = 57632;  // ID_EDIT_CLEAR
inline constexpr UINT kEditCopy = 57634;
inline constexpr UINT kEditCut = 57635;
inline constexpr UINT kEditPaste = 57637;
inline constexpr UINT kEditUndo = 57643;
inline constexpr UINT kWindowNew = 57648;
inline constexpr UINT kWindowArrange = 57649;
inline constexpr UINT kWindowCascade = 57650;
inline constexpr UINT kWindowTile = 57651;
inline constexpr UINT kWindowSplit = 57653;
inline constexpr UINT kAppAbout = 57664;
inline constexpr UINT kAppExit = 57665;
inline constexpr UINT kHelpIndex = 57666;
inline constexpr UINT kHelpFinder = 57667;
inline constexpr UINT kContextHelp = 57669;
inline constexpr UINT kDefaultHelp = 57671;
inline constexpr UINT kOleInsertNew = 57856;
inline constexpr UINT kOleEditLinks = 57857;
// kOleVerbFirst opens the framework's OLE verb range; only this first id is placed in the Edit
// menu.
inline constexpr UINT kOleVerbFirst = 57872;
// The two bar toggles are numbered well above the other framework ids.
inline constexpr UINT kViewMainToolbar = 59392;
inline constexpr UINT kViewStatusBar = 59393;

// ---- File ------------------------------------------------------------------------
inline constexpr UINT kFileNewScore = 40960;
inline constexpr UINT kFileNewText = 40961;
inline constexpr UINT kFileAutoSave = 40962;
inline constexpr UINT kFilePrintOptions = 40963;
inline constexpr UINT kFilePreferences = 40964;
// The two MIDI import methods are consecutive and share a submenu of their own under Import.
inline constexpr UINT kImportMidiMethod1 = 40968;
inline constexpr UINT kImportMidiMethod2 = 40969;
inline constexpr UINT kImportMidi = 40976;
inline constexpr UINT kImportAbc = 40977;
inline constexpr UINT kExportAbc = 40993;
inline constexpr UINT kExportImage = 40998;
inline constexpr UINT kExportImageHighRes = 40999;
// kExportMidi sits among the MIDI ids, between kMidiPlay (41258) and kMidiLiveInput (41260), and
// not next to the other exports.
inline constexpr UINT kExportMidi = 41259;

// ---- Edit ------------------------------------------------------------------------
inline constexpr UINT kEditRedo = 41008;
inline constexpr UINT kEditReadOnly = 41009;
inline constexpr UINT kEditRemove = 41010;
inline constexpr UINT kEditSelectEverything = 41011;
inline constexpr UINT kEditPasteOver = 41012;
inline constexpr UINT kEditGoTo = 41013;
inline constexpr UINT kEditUndoSwitch = 41014;
// This id is in the lower 314xx block, with kAboutCurrentScore, kViewAdTabGuide,
// kViewSetBarNumbering and the two even-space commands. That block is why the program's span
// starts at 31440 and not near 40960.
inline constexpr UINT kEditGroupLinesIndependently = 31463;

// ---- View ------------------------------------------------------------------------
inline constexpr UINT kViewShowAll = 41119;
inline constexpr UINT kViewShowText = 41120;
inline constexpr UINT kViewShowAllTab = 41121;
inline constexpr UINT kViewShowTrebleTab = 41122;
inline constexpr UINT kViewShowBassTab = 41123;
inline constexpr UINT kViewShowTreble = 41124;
inline constexpr UINT kViewShowBass = 41125;
inline constexpr UINT kViewShowAlto = 41126;
inline constexpr UINT kViewShowTenor = 41127;
inline constexpr UINT kViewShowTreble8va = 41128;
inline constexpr UINT kViewShowTreble8vb = 41129;
inline constexpr UINT kViewShowDrums = 41130;
inline constexpr UINT kViewShowNoClef = 41131;
inline constexpr UINT kViewShowPercLine = 41132;
inline constexpr UINT kViewShowChordDiagrams = 41133;
inline constexpr UINT kViewShowChordNames = 41134;
inline constexpr UINT kViewShowRhythm = 41135;
inline constexpr UINT kViewTextBigger = 41154;
inline constexpr UINT kViewTextSmaller = 41155;
inline constexpr UINT kViewTextOriginal = 41156;
inline constexpr UINT kViewSetLineFont = 41157;
inline constexpr UINT kViewLabeledLines = 41158;
inline constexpr UINT kViewLabelLines = 41160;
inline constexpr UINT kViewSymbolSize = 41161;
inline constexpr UINT kViewBarNumbering = 41162;
inline constexpr UINT kViewTabStems = 41163;
inline constexpr UINT kViewChordLineAppearance = 41164;
inline constexpr UINT kViewStaffLineSpacing = 41165;
inline constexpr UINT kViewPageBreaks = 41166;
// The four Ad-Tab display modes are consecutive (41168..41171). The guide command shown in the
// same submenu is numbered apart, at 31462.
inline constexpr UINT kViewAdTabNone = 41168;
inline constexpr UINT kViewAdTabOutline = 41169;
inline constexpr UINT kViewAdTabColorSymbols = 41170;
inline constexpr UINT kViewAdTabColorNumbers = 41171;
inline constexpr UINT kHideLine = 41178;
inline constexpr UINT kViewRefresh = 41179;
// BuildMainMenu never places kLabelIndentNoMenu; the Line Labels submenu uses kViewLabelIndent
// (41182) instead.
inline constexpr UINT kLabelIndentNoMenu = 41180;
inline constexpr UINT kViewLabelIndent = 41182;
inline constexpr UINT kViewLabelsAll = 41183;
inline constexpr UINT kViewSetBarNumbering = 31468;
inline constexpr UINT kViewAdTabGuide = 31462;

// ---- Toolboxes and frame ------------------------------------------------------------
inline constexpr UINT kToolBoxCycle = 41184;
// Toolbox kind k opens and closes with kToolBoxFirst + k.
inline constexpr UINT kToolBoxCommonFull = 41185;
inline constexpr UINT kToolBoxCommonMini = 41186;
inline constexpr UINT kToolBoxAlternate = 41187;
inline constexpr UINT kToolBoxAlternateTab = 41188;
inline constexpr UINT kToolBoxNoteStyles = 41189;
inline constexpr UINT kToolBoxNotesAndRests = 41190;
inline constexpr UINT kToolBoxCommonTab = 41191;
inline constexpr UINT kToolBoxGraceNotes = 41192;
inline constexpr UINT kToolBoxTabGraceNotes = 41193;
inline constexpr UINT kToolBoxAccidentals = 41194;
inline constexpr UINT kToolBoxBarsAndRepeats = 41195;
inline constexpr UINT kToolBoxDotsAndAccents = 41196;
inline constexpr UINT kToolBoxTrillsAndTurns = 41197;
inline constexpr UINT kToolBoxStemlessNotes = 41198;
inline constexpr UINT kToolBoxOtherSymbols = 41199;
inline constexpr UINT kToolBoxGuitar = 41200;
inline constexpr UINT kToolBoxDrums = 41201;
inline constexpr UINT kToolBoxFretboard = 41202;
inline constexpr UINT kToolBoxPianoKeyboard = 41203;
inline constexpr UINT kToolBoxRhythm = 41204;
inline constexpr UINT kToolBoxFirst = kToolBoxCommonFull;  // kind 0
inline constexpr UINT kToolBoxLast = kToolBoxRhythm;       // kind 19
// kViewExtraToolbar and kViewClock follow kToolBoxLast directly, so making the toolbox run longer
// means renumbering them.
inline constexpr UINT kViewExtraToolbar = 41205;
inline constexpr UINT kViewClock = 41206;

// ---- Insert ------------------------------------------------------------------------
inline constexpr UINT kInsertTextLine = 41040;
inline constexpr UINT kInsertTreble = 41041;
inline constexpr UINT kInsertBass = 41042;
inline constexpr UINT kInsertAlto = 41043;
inline constexpr UINT kInsertTenor = 41044;
inline constexpr UINT kInsertTreble8va = 41045;
inline constexpr UINT kInsertTreble8vb = 41046;
inline constexpr UINT kInsertDrums = 41047;
inline constexpr UINT kInsertPercussionLine = 41048;
inline constexpr UINT kInsertNoClef = 41049;
inline constexpr UINT kInsertKeyboardStaff = 41050;
inline constexpr UINT kInsertTabLine = 41051;
inline constexpr UINT kInsertBassTabLine = 41052;
inline constexpr UINT kInsertRhythmLine = 41053;
inline constexpr UINT kInsertChordLine = 41054;  // last of 41040..41054
inline constexpr UINT kInsertChord = 41072;
inline constexpr UINT kInsertKeySignature = 41073;
inline constexpr UINT kInsertTimeSignature = 41074;
inline constexpr UINT kInsertLineGroup = 41075;
inline constexpr UINT kInsertTieDown = 41088;
inline constexpr UINT kInsertTieUp = 41089;
inline constexpr UINT kInsertTripletBracket = 41090;
inline constexpr UINT kInsertCrescendo = 41091;
inline constexpr UINT kInsertDecrescendo = 41092;
inline constexpr UINT kInsertBracket = 41093;
inline constexpr UINT kInsertVShapedLine = 41094;
inline constexpr UINT kInsertTextString = 41095;
inline constexpr UINT kInsertExtendedFirst = kInsertTieDown;
inline constexpr UINT kInsertExtendedLast = kInsertTextString;
// At 41098 the page break lies outside the extended run, so it is not in that submenu.
inline constexpr UINT kInsertPageBreak = 41098;
// Copy the nth previous note (Ctrl+digit), cluster (Ctrl+Shift+digit) or bar
// (Alt+digit); the 10th is digit 0.
inline constexpr UINT kInsertPreviousNote1 = 41441;
inline constexpr UINT kInsertPreviousNote2 = 41442;
inline constexpr UINT kInsertPreviousNote3 = 41443;
inline constexpr UINT kInsertPreviousNote4 = 41444;
inline constexpr UINT kInsertPreviousNote5 = 41445;
inline constexpr UINT kInsertPreviousNote6 = 41446;
inline constexpr UINT kInsertPreviousNote7 = 41447;
inline constexpr UINT kInsertPreviousNote8 = 41448;
inline constexpr UINT kInsertPreviousNote9 = 41449;
inline constexpr UINT kInsertPreviousNote10 = 41450;
inline constexpr UINT kInsertPreviousCluster1 = 41451;
inline constexpr UINT kInsertPreviousCluster2 = 41452;
inline constexpr UINT kInsertPreviousCluster3 = 41453;
inline constexpr UINT kInsertPreviousCluster4 = 41454;
inline constexpr UINT kInsertPreviousCluster5 = 41455;
inline constexpr UINT kInsertPreviousCluster6 = 41456;
inline constexpr UINT kInsertPreviousCluster7 = 41457;
inline constexpr UINT kInsertPreviousCluster8 = 41458;
inline constexpr UINT kInsertPreviousCluster9 = 41459;
inline constexpr UINT kInsertPreviousCluster10 = 41460;
inline constexpr UINT kInsertPreviousBar1 = 41461;
inline constexpr UINT kInsertPreviousBar2 = 41462;
inline constexpr UINT kInsertPreviousBar3 = 41463;
inline constexpr UINT kInsertPreviousBar4 = 41464;
inline constexpr UINT kInsertPreviousBar5 = 41465;
inline constexpr UINT kInsertPreviousBar6 = 41466;
inline constexpr UINT kInsertPreviousBar7 = 41467;
inline constexpr UINT kInsertPreviousBar8 = 41468;
inline constexpr UINT kInsertPreviousBar9 = 41469;
inline constexpr UINT kInsertPreviousBar10 = 41470;
// kInsertPreviousFirst..kInsertPreviousLast spans all thirty ids. For an id in that span, (id -
// 41441) / 10 picks the block (0 note, 1 cluster, 2 bar) and (id - 41441) % 10 + 1 gives n; so
// 41453 is block 1 with n = 3.
inline constexpr UINT kInsertPreviousFirst = kInsertPreviousNote1;
inline constexpr UINT kInsertPreviousNoteLast = kInsertPreviousNote10;
inline constexpr UINT kInsertPreviousClusterFirst = kInsertPreviousCluster1;
inline constexpr UINT kInsertPreviousClusterLast = kInsertPreviousCluster10;
inline constexpr UINT kInsertPreviousBarFirst = kInsertPreviousBar1;
inline constexpr UINT kInsertPreviousLast = kInsertPreviousBar10;
// This id comes right after kNoteStyleLast (41335), away from the other insert commands.
inline constexpr UINT kInsertAlternateSymbol = 41336;

// ---- Actions -----------------------------------------------------------------------
inline constexpr UINT kActionsStaffLength = 41216;
inline constexpr UINT kActionsTabTuning = 41217;
inline constexpr UINT kActionsFretPosition = 41218;
// Translate into a line type; the target types are in kTranslateTargets.
inline constexpr UINT kTranslateToText = 41220;
inline constexpr UINT kTranslateToTreble = 41221;
inline constexpr UINT kTranslateToBass = 41222;
inline constexpr UINT kTranslateToAlto = 41223;
inline constexpr UINT kTranslateToTenor = 41224;
inline constexpr UINT kTranslateToTreble8va = 41225;
inline constexpr UINT kTranslateToTreble8vb = 41226;
inline constexpr UINT kTranslateToNoClef = 41227;
inline constexpr UINT kTranslateToTab = 41228;
inline constexpr UINT kTranslateToRhythm = 41229;
inline constexpr UINT kTranslateToChord = 41230;
// kTranslateFirst..kTranslateLast covers 11 ids, one for each entry of kTranslateTargets. The
// Translate submenu is built from this range.
inline constexpr UINT kTranslateFirst = kTranslateToText;
inline constexpr UINT kTranslateLast = kTranslateToChord;
// kTranslateSettings follows the run directly but is not part of it; ActionsMenu adds it on its
// own, below a separator.
inline constexpr UINT kTranslateSettings = 41231;
inline constexpr UINT kTranslateToAbc = 41236;
inline constexpr UINT kTranslateRemoveTextTab = 41237;
inline constexpr UINT kTranslateFromAbc = 41242;
// kActionsJoinTails also serves as the Options menu's "Join Note Tails While Entering" item, under
// a different text.
inline constexpr UINT kActionsJoinTails = 41248;
inline constexpr UINT kActionsUnjoinTails = 41249;
inline constexpr UINT kActionsWrapMusic = 41250;
inline constexpr UINT kActionsTranspose = 41251;
inline constexpr UINT kActionsEvenSpace = 31469;
inline constexpr UINT kActionsEvenSpaceContinuous = 31472;
// The MIDI commands take 41258..41262, with kExportMidi at 41259 among them.
inline constexpr UINT kMidiPlay = 41258;
inline constexpr UINT kMidiLiveInput = 41260;
inline constexpr UINT kMidiSettings = 41261;
inline constexpr UINT kMidiMarks = 41262;
// The four scrolling commands are consecutive (41290..41293) and share the Scrolling submenu.
inline constexpr UINT kScrollToggle = 41290;
inline constexpr UINT kScrollSlower = 41291;
inline constexpr UINT kScrollFaster = 41292;
inline constexpr UINT kScrollSetSpeed = 41293;

// ---- Options -----------------------------------------------------------------------
inline constexpr UINT kOptionsArrowCursor = 41296;
inline constexpr UINT kOptionsKeyboardSetsCursor = 41297;
inline constexpr UINT kOptionsAdvanceCaret = 41300;
inline constexpr UINT kOptionsArrowsWithinStaff = 41301;
inline constexpr UINT kOptionsRhythmEntry = 41302;
inline constexpr UINT kOptionsMutualTranslation = 41303;
inline constexpr UINT kOptionsAutoWrap = 41304;
// The id order is inward, outward, none; the Auto Stem Direction submenu lists none first.
inline constexpr UINT kOptionsStemInward = 41305;
inline constexpr UINT kOptionsStemOutward = 41306;
inline constexpr UINT kOptionsStemNone = 41307;
// The toggle comes before the mode run and is not one of the six modes.
inline constexpr UINT kOptionsAutoJoinToggle = 41308;
// Auto-join modes 1..6.
inline constexpr UINT kOptionsAutoJoinTimeSignature = 41309;
inline constexpr UINT kOptionsAutoJoinTwoSixteenths = 41310;
inline constexpr UINT kOptionsAutoJoinThreeSixteenths = 41311;
inline constexpr UINT kOptionsAutoJoinTwoEighths = 41312;
inline constexpr UINT kOptionsAutoJoinThreeEighths = 41313;
inline constexpr UINT kOptionsAutoJoinFourEighths = 41314;
// Mode m is kOptionsAutoJoinFirst + m - 1, so 41312 (two eighths) is mode 4. The Auto-Join submenu
// appends this range after the toggle.
inline constexpr UINT kOptionsAutoJoinFirst = kOptionsAutoJoinTimeSignature;
inline constexpr UINT kOptionsAutoJoinLast = kOptionsAutoJoinFourEighths;
inline constexpr UINT kOptionsAutoBars = 41315;
// Note styles 0..7 for new notes.
inline constexpr UINT kNoteStyleNormal = 41328;
inline constexpr UINT kNoteStyleStrum = 41329;
inline constexpr UINT kNoteStyleMuted = 41330;
inline constexpr UINT kNoteStyleHarmonic = 41331;
inline constexpr UINT kNoteStyleMini = 41332;
inline constexpr UINT kNoteStyleSquare = 41333;
inline constexpr UINT kNoteStyleTriangle = 41334;
inline constexpr UINT kNoteStyleCrossedCircle = 41335;
// Style s is id - kNoteStyleFirst, so kNoteStyleHarmonic (41331) is style 3. The Note Style
// submenu is built from this range.
inline constexpr UINT kNoteStyleFirst = kNoteStyleNormal;
inline constexpr UINT kNoteStyleLast = kNoteStyleCrossedCircle;

// ---- Help --------------------------------------------------------------------------
inline constexpr UINT kAboutCurrentScore = 31440;
inline constexpr UINT kHelpShortcuts = 41504;
inline constexpr UINT kHelpMoving = 41505;
inline constexpr UINT kHelpPercussion = 41506;
inline constexpr UINT kHelpNoteNames = 41507;
// At 41508, kHelpStarting is the highest program id.
inline constexpr UINT kHelpStarting = 41508;

// The target line type of each translation command kTranslateToText..kTranslateToChord, in order.
inline constexpr int kTranslateTargets[11] = {5, 0, 1, 9, 10, 11, 12, 14, 2, 3, 4};

}  // namespace cmd
