/*
 * Builds the Entry Options, View Options, AutoSave preferences page. DeclareControls binds each
 * member to a check box, radio group or number field. DescribeLayout puts the entry options across
 * the full width, with the view, toolbar and autosave boxes in three columns beneath.
 */
#include "pref_sheet/pages/KPropOptAsvVw.h"

#include "pref_sheet/pages/PrefPageSupport.h"

using namespace pref_page;

void KPropOptAsvVw::DeclareControls(DialogControls& c) {
  c.SetTitle("Entry Options, View Options, AutoSave");
  c.Group(kIdEntryBox, "Entry options");
  // cursorMode holds the chosen radio's position: 0 for the arrow cursor, 1 for the symbol cursor.
  // upDownMode below works the same way.
  Radios(c, cursorMode,
         {{kIdArrowCursor, "Use &Arrow Cursor (Enter symbols with keyboard or click on symbol toolbox)"},
          {kIdSymbolCursor,
           "Use &Symbol Cursor (Cursor has shape of musical symbol, click on staff to enter)"}});
  c.Check(kIdKeyboardCursor, "Keyboa&rd changes cursor when symbol's key hit", keyboardChangesCursor);
  Radios(
      c, upDownMode,
      {{kIdUpDownLines, "&Up/Down Arrow keys move from line to line within score"},
       {kIdUpDownStaff, "U&p/Down Arrow keys move within staff lines (except when scrolling or Read Only)"}});
  c.Check(kIdAdvance, "Ad&vance caret after note entry (caret will move right after entering a note)",
          advanceAfterNote);
  c.Group(kIdViewBox, "View options (new scores)");
  c.Check(kIdLargeSymbols, "Use Large S&ymbols", largeSymbols);
  c.Check(kIdBarNumbers, "Show &Bar Numbering", barNumbering);
  // Spacing is limited to 0 to 30 pixels, so 0 is accepted. The undo levels below must be at least
  // 1.
  LabelledNumber(c, kIdLineSpacing, "Vertical line spacing (pixels):", lineSpacing, 0, 30);
  c.Group(kIdLabelsBox, "Line labels");
  Radios(c, lineLabels,
         {{kIdLabelsNone, "Don't S&how"},
          {kIdLabelsAll, "Sho&w On All Lines"},
          {kIdLabelsFirst, "On F&irst Line(s) Only"}});
  c.Group(kIdBarsBox, "Show");
  c.Check(kIdMainToolbar, "&Main Toolbar", mainToolbar);
  c.Check(kIdExtraToolbar, "E&xtra Toolbar", extraToolbar);
  c.Check(kIdStatusBar, "S&tatus Bar", statusBar);
  c.Check(kIdClock, "Cl&ock on Status Bar", clock);
  c.Group(kIdToolboxBox, "Symbol toolbox positions");
  c.Check(kIdSaveNow, "Save curre&nt positions", saveToolboxesNow);
  c.Check(kIdSaveOnQuit, "Save positions when &quitting", saveToolboxesOnQuit);
  c.Group(kIdAutosaveBox, "AutoSave and Undo");
  // autosaveMode runs from 0 to 3 in the order listed, so Ask for each new file is 3.
  Radios(c, autosaveMode,
         {{kIdAutosaveChars, "&Character count"},
          {kIdAutosaveTime, "&Elapsed time"},
          {kIdAutosaveNever, "&Do not AutoSave"},
          {kIdAutosaveAsk, "Ask &for each new file"}});
  // One field serves both counting modes. It is a number of characters under Character count and a
  // number of minutes under Elapsed time.
  LabelledNumber(c, kIdAutosaveInterval, "Characters or minutes between autosaves:", autosaveInterval,
                 kAnyLow, kAnyHigh);
  c.Check(kIdBackups, "Ma&ke Backup Files", makeBackups);
  c.Check(kIdUndo, "Enab&le Undo", undoEnabled);
  // Undo levels are limited to 1 to 99.
  LabelledNumber(c, kIdUndoLevels, "Number of undo levels:", undoLevels, 1, 99);
  HelpButton(c, kIdHelp, HelpTopic::kPropsOptAsvVew);
}

void KPropOptAsvVw::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  // The entry options sit above a row of three columns. Each column ends in Stretch, so a shorter
  // column keeps its boxes at the top.
  layout.children = {
      Box(kIdEntryBox, {Ctl(kIdArrowCursor), Ctl(kIdSymbolCursor), Ctl(kIdKeyboardCursor),
                        Ctl(kIdUpDownLines), Ctl(kIdUpDownStaff), Ctl(kIdAdvance)}),
      Row({Column(
               {Box(kIdViewBox, {Ctl(kIdLargeSymbols), Ctl(kIdBarNumbers), Form({FieldOf(kIdLineSpacing)})}),
                Box(kIdLabelsBox, {Ctl(kIdLabelsNone), Ctl(kIdLabelsAll), Ctl(kIdLabelsFirst)}), Stretch()}),
           Column({Box(kIdBarsBox,
                       {Ctl(kIdMainToolbar), Ctl(kIdExtraToolbar), Ctl(kIdStatusBar), Ctl(kIdClock)}),
                   Box(kIdToolboxBox, {Ctl(kIdSaveNow), Ctl(kIdSaveOnQuit)}), Stretch()}),
           Column({Box(kIdAutosaveBox, {Ctl(kIdAutosaveChars), Ctl(kIdAutosaveTime), Ctl(kIdAutosaveNever),
                                        Ctl(kIdAutosaveAsk), Form({FieldOf(kIdAutosaveInterval)}),
                                        Ctl(kIdBackups), Ctl(kIdUndo), Form({FieldOf(kIdUndoLevels)})}),
                   Stretch()})}),
  };
  // A page shorter than the tallest keeps its controls together at the top.
  layout.children.push_back(dialog_layout::Stretch());
}
