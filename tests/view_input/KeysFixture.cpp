/*
 * Builds one fixed eleven-line score for keyboard tests. It groups the first staff with the
 * tablature below it, lays out the score and finds the top line. Setup and teardown follow the
 * same ordering as the typing fixture, and the client area is set before the view exists. CaretAt
 * re-lays out the score, keeping the current scroll position, and then clears the recorded message
 * boxes and undo kinds, so assertions only see what later keys cause. Press and AltPress hold the
 * requested modifiers in the fake key state for a single key message and then release every key.
 */
#include "KeysFixture.h"

#include <cctype>

#include "common/ErrorReporter.h"
#include "common/FontCodec.h"
#include "common/Globals.h"
#include "common/ViewServices.h"
#include "doc/pref_values/Preferences.h"
#include "lines/KRhythmLine.h"
#include "lines/KStaffLine.h"
#include "lines/KStrLine.h"
#include "lines/KTabLine.h"
#include "lines/LineClasses.h"
#include "model/DocServices.h"
#include "model/KChord.h"
#include "model/LineServices.h"
#include "view/core/ResetViewGlobals.h"
#include "view/core/ViewMirrors.h"

namespace {

constexpr const char* kGuitar = "E A D G B E  323742475156";
constexpr int kQuarter = 8;
constexpr int kBar = 21;
constexpr int kTabRhythm = 72;

void ResetGlobals() { ResetViewGlobals(); }

// The steps the keys record before they change the score; the state after a
// change (kind 8, which every update records) is left out.
void RecordUndo(CStavlinView&, int kind, int, int, const CString*, int) {
  // Unlike EntryFixture's recorder, this one drops kind 8 here, so tests compare only the edit
  // steps.
  if (kind != 8) KeysFixture::UndoKinds().push_back(kind);
}

// Makes a treble staff of quarter chords at the given (column, row) pairs. A bar goes at barAt,
// and a negative barAt means no bar. For example, Staff({{0, 12}, {1, 14}}, 2) gives notes at
// columns 0 and 1 and a bar at column 2.
KStaffLine* Staff(std::initializer_list<std::pair<int, int>> notes, int barAt) {
  auto* staff = new KStaffLine(0, 0, 0);
  for (const auto& [pos, row] : notes) staff->GetObjList()->AddTail(new KChord(pos, row, kQuarter, 0));
  if (barAt >= 0) staff->GetObjList()->AddTail(new KChord(barAt, 1, kBar, 0));
  // The time-signature cache is refreshed only after every object has been appended.
  staff->UpdateTimeSigCache();
  return staff;
}

KTabLine* Tab(const char* label) {
  auto* tab = new KTabLine(0, kGuitar, 0);
  // Fret 2 on the third string row (the tablature's string rows are 2..7).
  tab->GetObjList()->AddTail(new KChord(0, 4, KChord::kFirstFret + 2, kTabRhythm));
  // The bar follows at column 1, right after the fret at column 0.
  tab->GetObjList()->AddTail(new KChord(1, 1, kBar, 0));
  tab->UpdateTimeSigCache();
  // A null label leaves the tablature unlabelled.
  if (label != nullptr) tab->SetLabel(CString(label));
  return tab;
}

}  // namespace

std::vector<int>& KeysFixture::UndoKinds() {
  static std::vector<int> kinds;
  return kinds;
}

void KeysFixture::SetUp() {
  ResetGlobals();
  g_defaultIndent = 0;
  RegisterLineClasses();
  previousHooks = SetDocLineHooks(StavlinLineHooks());
  previousKeys = SetKeyStatePort(&keys);
  uiScope = std::make_unique<ScopedUiPort>(ui);
  UndoKinds().clear();
  SetUndoRecorder(&RecordUndo);
  // The client area must be set before the view is constructed over the host.
  host.client = RECT{0, 0, 800, 2000};
  view = std::make_unique<CStavlinView>(&doc, &host);
  view->m_show[8] = 1;
  LOGFONT font{};
  font.lfHeight = 16;
  font.lfWeight = 400;
  for (LOGFONT& slot : view->m_textFonts) slot = font;

  // Each POSITION is pushed in the order the line is appended, so lines[i] is the i-th line of the
  // document.
  lines.push_back(doc.AddTailLine(new KStrLine("Title", 0)));
  lines.push_back(doc.AddTailLine(Staff({{0, 12}, {1, 14}}, 2)));
  lines.push_back(doc.AddTailLine(Tab(nullptr)));
  lines.push_back(doc.AddTailLine(new KStrLine("abc def", 0)));
  lines.push_back(doc.AddTailLine(new KStrLine("xyz", 0)));
  CString rhythmFont;
  // The rhythm line takes its font as a string encoding of the same LOGFONT the text slots use.
  LogFontToString(font, rhythmFont);
  lines.push_back(doc.AddTailLine(new KRhythmLine(0, rhythmFont)));
  lines.push_back(doc.AddTailLine(Staff({{0, 12}, {1, 16}}, 2)));
  lines.push_back(doc.AddTailLine(Tab("Guitar Tab-T")));
  lines.push_back(doc.AddTailLine(Tab("Guitar Tab-B")));
  // An empty staff: no notes, and the -1 means no bar.
  lines.push_back(doc.AddTailLine(Staff({}, -1)));
  lines.push_back(doc.AddTailLine(new KStrLine("end", 0)));

  // Group kGroupId binds lines[1] (type 0) and lines[2] (tablature) with bracket 1.
  auto* group = new KLineGroup(kGroupId, lines[1], 0, 0, lines[2], KTabLine::kKindTab, 0, 1);
  doc.AddLineGroup(group);
  doc.GetLineAt(lines[1])->SetGroup(kGroupId, group);
  doc.GetLineAt(lines[2])->SetGroup(kGroupId, group);
  group->BindLines(doc);
  view->RebuildDisplayLines(0);
  view->FindTopLine(0);
}

void KeysFixture::TearDown() {
  view.reset();
  uiScope.reset();
  SetUndoRecorder(nullptr);
  SetKeyStatePort(previousKeys);
  SetDocLineHooks(previousHooks);
  ResetGlobals();
}

void KeysFixture::CaretAt(int displayLine, int column, int row) {
  view->RebuildDisplayLines(0);
  // The top line is found from the current scroll y, so a test that scrolled keeps its position.
  view->FindTopLine(view->GetVirtualScrollPosition().y);
  view->m_currentLine = displayLine;
  view->m_currentType = view->GetDisplayEntry(displayLine).type;
  view->m_currentFamily = KLineObj::FamilyOf(view->m_currentType);
  view->m_caretColumn = column;
  // A negative row picks a default: 4 on a tablature line and 18 otherwise. For example,
  // CaretAt(kTabTop, 0) puts the caret on row 4, and CaretAt(kStaff, 0) puts it on row 18.
  view->m_caretRow = row >= 0 ? row : (view->m_currentFamily == KLineObj::kFamilyTab ? 4 : 18);
  view->PlaceCaret();
  // Cleared after the caret is placed, so records made by placing it are not counted.
  ui.ClearRecords();
  UndoKinds().clear();
}

namespace {
// Each modifier bit is checked on its own, so any combination can be held. kAlt maps to VK_MENU.
void Hold(FakeKeyState& keys, unsigned mods) {
  if ((mods & kShift) != 0) keys.Press(VK_SHIFT);
  if ((mods & kCtrl) != 0) keys.Press(VK_CONTROL);
  if ((mods & kAlt) != 0) keys.Press(VK_MENU);
}
}  // namespace

void KeysFixture::Press(UINT key, unsigned mods) {
  Hold(keys, mods);
  view->OnKeyDown(key, 1, 0);
  // Every key is released, so a modifier never carries over into the next press.
  keys.ReleaseAll();
}

void KeysFixture::AltPress(UINT key, unsigned mods) {
  // kAlt is always added, and the key goes through OnSysKeyDown as the system key message.
  Hold(keys, mods | kAlt);
  view->OnSysKeyDown(key, 1, 0);
  keys.ReleaseAll();
}

void KeysFixture::Select(int firstLine, int lastLine, int firstColumn, int lastColumn) {
  // UpdateSelection takes the columns before the lines, in the opposite order to this helper.
  view->UpdateSelection(firstColumn, lastColumn, firstLine, lastLine, 0);
}

KListLine* KeysFixture::List(int displayLine) const {
  KLineObj* line = Line(displayLine);
  return line != nullptr ? line->AsListLine() : nullptr;
}

std::string KeysFixture::Text(int displayLine) const {
  auto* text = dynamic_cast<KStrLine*>(Line(displayLine));
  // A line that is not a text line gives an empty string, the same result as an empty text line.
  return text != nullptr ? std::string(static_cast<LPCTSTR>(text->GetText())) : std::string();
}

musicnames::LineDump KeysFixture::Dump(int displayLine) const {
  return musicnames::DumpColumns(List(displayLine), false);
}
