/*
 * Builds the scores that the layout and pagination tests lay out, and resets every program-wide
 * value around each test. SetUp resets the globals, installs the fake UI port, creates the view
 * over doc_ and host_, and sets three text font slots. The Add makers append a filled line to the
 * tail of the document and return its position, which LineAt, ListLineAt and Group then take.
 * Layout rebuilds the display-line table, and PageCodes and FirstBars read one extra value from
 * each display line. TearDown destroys the view before the UI scope, then resets the globals
 * again.
 */
#include "LayoutFixture.h"

#include <cctype>

#include "common/ErrorReporter.h"
#include "common/FontCodec.h"
#include "common/Globals.h"
#include "common/ViewServices.h"
#include "doc/pref_values/Preferences.h"
#include "lines/KChordPicLine.h"
#include "lines/KRhythmLine.h"
#include "lines/KStaffLine.h"
#include "lines/KStrLine.h"
#include "lines/KTabLine.h"
#include "model/DocServices.h"
#include "model/KChord.h"
#include "model/LineServices.h"
#include "view/core/ViewMirrors.h"

namespace {

// The tuning string given unchanged to every tab line and chord-picture line made here.
constexpr const char* kGuitar = "E A D G B E  323742475156";
// Codes and values FillBars hands to the KChord constructor for its note, bar and tab columns.
constexpr int kBarCode = 21;
constexpr int kNoteCode = 6;
constexpr int kNoteValue = 12;
constexpr int kTabRhythm = 72;

// Only height, weight and face are set. The heights used here are 20, 16 and 40 for the view's
// slots, plus whatever a test passes to AddRhythm and AddChordLine.
LOGFONT FontOfHeight(int height) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWeight = 400;
  SetFaceName(font, "Arial");
  return font;
}

// One note column and a bar column per bar.
void FillBars(KListLine& line, int bars, bool tab) {
  // Columns are numbered without gaps: two bars give note 0, bar 1, note 2, bar 3.
  int pos = 0;
  for (int b = 0; b < bars; ++b) {
    if (tab) {
      // A tab column on fret kFirstFret + 2, with the rhythm value kTabRhythm.
      line.GetObjList()->AddTail(new KChord(pos++, 3, KChord::kFirstFret + 2, kTabRhythm));
    } else {
      line.GetObjList()->AddTail(new KChord(pos++, kNoteValue, kNoteCode, 0));
    }
    line.GetObjList()->AddTail(new KChord(pos++, 1, kBarCode, 0));
  }
  // Called once, after every column is added, so the cache covers the whole line.
  line.UpdateTimeSigCache();
}

}  // namespace

// Static, and called from both SetUp and TearDown, so a test neither sees nor leaves behind
// another test's service tables, mirrors or flags.
void LayoutFixture::ResetGlobals() {
  ResetPreferences();
  ResetViewServices();
  ResetViewMirrors();
  ResetDocServices();
  ResetLineServices();
  ResetLineGroupServices();
  g_ReportedOnce = 0;
  g_widestNotation = -1;
  g_holdWidest = 0;
  g_noModify = 0;
}

void LayoutFixture::SetUp() {
  ResetGlobals();
  // Zeroed for every test; ResetGlobals does not set it itself.
  g_defaultIndent = 0;
  // The UI port is installed before the view is made, so the view works against ui_ from its
  // construction on.
  uiScope_ = std::make_unique<ScopedUiPort>(ui_);
  view_ = std::make_unique<CStavlinView>(&doc_, &host_);
  CStavlinView& v = *view_;
  // Index 8, which LineTypesTest names kShowAll, starts cleared in every layout test.
  v.m_show[8] = 0;
  v.m_textFonts[0] = FontOfHeight(20);
  v.m_textFonts[1] = FontOfHeight(16);
  v.m_textFonts[2] = FontOfHeight(40);
  // Each slot's base height starts as its font height. Slot 0 gets the header use count and the
  // other two a count of 1.
  for (int slot = 0; slot < 3; ++slot) {
    v.m_baseFontHeight[static_cast<size_t>(slot)] = v.m_textFonts[static_cast<size_t>(slot)].lfHeight;
    v.m_fontUseCounts[static_cast<size_t>(slot)] = slot == 0 ? CStavlinDoc::kFontCountHeader : 1;
  }
  g_prefStaffLines3.titleFontThreshold = 10;
}

void LayoutFixture::TearDown() {
  // The reverse of SetUp: the view goes while the UI port is still installed.
  view_.reset();
  uiScope_.reset();
  ResetGlobals();
}

// flags goes to the staff constructor; the fixture's kHidden, kPageBreak and kTitle are the values
// tests pass.
POSITION LayoutFixture::AddStaff(int bars, DWORD flags) {
  auto* staff = new KStaffLine(0, 0, flags);
  staff->SetSpaceAbove(10, 0);
  staff->SetSpaceBelow(12, 0);
  FillBars(*staff, bars, false);
  return doc_.AddTailLine(staff);
}

POSITION LayoutFixture::AddTab(int bars) {
  auto* tab = new KTabLine(0, kGuitar, 0);
  tab->SetSpaceAbove(14, 0);
  tab->SetSpaceBelow(12, 0);
  FillBars(*tab, bars, true);
  return doc_.AddTailLine(tab);
}

POSITION LayoutFixture::AddText(const char* text, int fontSlot, DWORD flags) {
  auto* line = new KStrLine(text, fontSlot);
  // Flags are changed only when some are given; 1 is the second argument ModifyFlags takes here.
  if (flags != 0) line->ModifyFlags(flags, 1);
  return doc_.AddTailLine(line);
}

POSITION LayoutFixture::AddRhythm(int fontHeight) {
  CString font;
  // The height becomes a font string, which is how rhythm and chord lines take their font.
  LogFontToString(FontOfHeight(fontHeight), font);
  return doc_.AddTailLine(new KRhythmLine(0, font));
}

POSITION LayoutFixture::AddChordLine(int nameFontHeight) {
  CString font;
  LogFontToString(FontOfHeight(nameFontHeight), font);
  return doc_.AddTailLine(new KChordPicLine(0, kGuitar, font, 100, 100));
}

// Types are gathered in the order of positions, so the two vectors the group gets stay parallel.
// Each member is then linked back to the group under id.
void LayoutFixture::Group(int id, const std::vector<POSITION>& positions) {
  std::vector<int> types;
  for (POSITION pos : positions) types.push_back(LineAt(pos)->GetType());
  auto* group = new KLineGroup(id, positions, types, 0);
  doc_.AddLineGroup(group);
  for (POSITION pos : positions) LineAt(pos)->SetGroup(id, group);
}

KListLine* LayoutFixture::ListLineAt(POSITION position) const {
  KLineObj* line = LineAt(position);
  // Gives null for a missing line as well as for one AsListLine rejects.
  return line != nullptr ? line->AsListLine() : nullptr;
}

std::vector<int> LayoutFixture::PageCodes() const {
  std::vector<int> codes;
  // One code per display line, read after Layout; an empty table gives an empty vector.
  for (int i = 0; i < view_->GetDisplayLineCount(); ++i)
    codes.push_back(Entry(i).extra[CStavlinView::kPageCode]);
  return codes;
}

std::vector<int> LayoutFixture::FirstBars() const {
  std::vector<int> bars;
  for (int i = 0; i < view_->GetDisplayLineCount(); ++i)
    bars.push_back(Entry(i).extra[CStavlinView::kFirstBar]);
  return bars;
}

void LayoutFixture::UseSmallPage() {
  // All inputs are set first, because ComputePageMargins works the page from them when it runs.
  g_prefPrinterParams = KPrefPrinterParams{800, 260, 96, 96};
  g_screenResX = g_screenResY = 96;
  view_->m_printScale = 100;
  view_->ComputePageMargins();
}
