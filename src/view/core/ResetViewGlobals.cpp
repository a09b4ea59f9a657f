/*
 * Puts the program, view-mirror and toolbox globals back to their starting values, then the view's
 * own flags, so the assignments below override anything the calls before them set.
 */
#include "view/core/ResetViewGlobals.h"

#include "common/Globals.h"
#include "dialogs/toolbox/ToolBoxState.h"
#include "doc/ResetProgramGlobals.h"
#include "view/CStavlinView.h"
#include "view/exchange/MidiFileImport.h"
#include "view/core/ViewMirrors.h"

void ResetViewGlobals() {
  ResetProgramGlobals();
  ResetViewMirrors();
  ResetToolBoxGlobals();
  g_ReportedOnce = 0;
  g_widestNotation = -1;
  g_holdWidest = 0;
  g_noModify = 0;
  g_commandDepth = 0;
  g_relayoutOnPaint = 0;
  g_mutualTranslationForNewViews = 1;
  g_midiImportMethod = 1;
}
