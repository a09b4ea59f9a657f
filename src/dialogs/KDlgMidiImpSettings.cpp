/*
 * Sets how each track and channel of a MIDI file is imported, one Row each, holding its import
 * mark, label, staff kind, octave shift, resolution and program. SetRows hands in the rows; the
 * list lets the user select several, and the controls show the caret row. Each control handler
 * writes its value into every selected row. After any change to marks or kinds, Recount re-marks
 * the rows so the staff lines marked for import stay within kMaxLines, giving the rest the over
 * mark and showing the warning. OnOK checks the total again and asks before importing nothing.
 */
#include "dialogs/KDlgMidiImpSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "common/Globals.h"
#include "common/HelpTopics.h"
#include "platform/StringTable.h"
#include "platform/UiPort.h"

namespace {

constexpr UINT kTooManyLinesMessage = 8208;
constexpr UINT kNothingSelectedMessage = 8212;
constexpr std::array<UINT, 6> kKindTexts = {8061, 8062, 8157, 8067, 8069, 8070};
// Texts of the Import column are indexed by mark; the octave and resolution texts follow the order
// of their radio buttons.
constexpr std::array<const char*, 3> kMarkTexts = {"Y", " ", "*"};
constexpr std::array<const char*, 3> kOctaveTexts = {"+1", "", "-1"};
constexpr std::array<const char*, 4> kResolutionTexts = {"1/8", "1/16", "1/32", "1/64"};
constexpr const char* kWarningText =
    "WARNING:  Because there are too many MIDI tracks for Stavlin to handle (max 20), those marked with * "
    "will "
    "not be imported.  If other tracks are deselected for import it will free up space for these tracks.";

// A keyboard row needs two staff lines, and any other row one.
int LinesOf(const KDlgMidiImpSettings::Row& row) {
  return row.kind == KDlgMidiImpSettings::kKeyboard ? 2 : 1;
}

constexpr int kGmPrograms = 128;
constexpr int kPercussionProgram = 130;
// General MIDI programs (numbered from 1) of the guitars and of the basses.
constexpr int kFirstGuitar = 25;
constexpr int kLastGuitar = 32;
constexpr int kFirstBass = 33;
constexpr int kLastBass = 40;

// The instrument box: the 128 General MIDI programs, then the percussion of
// a drum row (which is no program of its own).
std::vector<std::string> InstrumentItems() {
  std::vector<std::string> items;
  // Items 0 to 127 are programs 1 to 128, and item 128 is the name at kPercussionProgram.
  for (int i = 0; i < kGmPrograms; ++i) items.emplace_back(g_GmInstrumentNames[i].Str());
  items.emplace_back(g_GmInstrumentNames[kPercussionProgram - 1].Str());
  return items;
}

int InstrumentItemOf(int program) {
  // Percussion maps to the last item, 128. Any other program becomes its number minus one, clamped
  // to the box, e.g. 1 gives 0 and so does 0.
  return program == kPercussionProgram ? kGmPrograms : std::clamp(program - 1, 0, kGmPrograms - 1);
}

// The tablature a row becomes: a guitar's program gives six-string guitar
// tablature and a bass's program bass tablature, whatever staff the row was
// proposed on (a guitar part lying low is proposed on the bass staff); any
// other instrument follows its staff, a bass staff giving bass tablature.
int TabKindOf(const KDlgMidiImpSettings::Row& row) {
  if (row.program >= kFirstGuitar && row.program <= kLastGuitar) return KDlgMidiImpSettings::kTab;
  if (row.program >= kFirstBass && row.program <= kLastBass) return KDlgMidiImpSettings::kBassTab;
  return row.kind == KDlgMidiImpSettings::kBass || row.kind == KDlgMidiImpSettings::kBassTab
             ? KDlgMidiImpSettings::kBassTab
             : KDlgMidiImpSettings::kTab;
}

}  // namespace

CString KDlgMidiImpSettings::ShownLabel(const CString& label) {
  // Labels of up to 17 characters show whole; longer ones show 15 characters plus "...", e.g. a
  // 20-character label shows as 18.
  if (label.GetLength() <= 17) return label;
  return label.Left(15) + "...";
}

void KDlgMidiImpSettings::SetRows(std::vector<Row> rows) {
  // Rows past kMaxRows are dropped, and the first row starts selected and as the caret.
  if (rows.size() > static_cast<size_t>(kMaxRows)) rows.resize(kMaxRows);
  m_rows = std::move(rows);
  m_selected.assign(m_rows.size(), false);
  if (!m_rows.empty()) m_selected[0] = true;
  m_caret = 0;
  Recount();
}

std::string KDlgMidiImpSettings::RowText(int index) const {
  // An index outside the list gives an empty text.
  if (index < 0 || index >= static_cast<int>(m_rows.size())) return {};
  const Row& r = m_rows[static_cast<size_t>(index)];
  const int program = r.program;
  // The program is clamped into the name table for the instrument name.
  const int name = std::clamp(program - 1, 0, kInstrumentNameCount - 1);
  char text[512];
  // The fields are tab-separated and led by a tab, in the order of the list's headings; each one
  // is clamped so that a value out of range still picks a text.
  std::snprintf(text, sizeof text, "\t%2d\t(%d:%d)\t%s\t%s\t%5d\t%3d\t%s\t%s\t%s\t%s", index + 1, r.track,
                r.channel, kMarkTexts[static_cast<size_t>(std::clamp(r.mark, 0, 2))],
                static_cast<LPCTSTR>(ShownLabel(r.label)), r.noteCount, program,
                static_cast<LPCTSTR>(g_GmInstrumentNames[name]),
                static_cast<LPCTSTR>(LoadString(kKindTexts[static_cast<size_t>(std::clamp(r.kind, 0, 5))])),
                kOctaveTexts[static_cast<size_t>(std::clamp(r.octave, 0, 2))],
                kResolutionTexts[static_cast<size_t>(std::clamp(r.resolution, 0, 3))]);
  return text;
}

int KDlgMidiImpSettings::ImportCount() const {
  // Rows with the over mark do not count.
  return static_cast<int>(
      std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.mark == kMarkYes; }));
}

bool KDlgMidiImpSettings::WarningShown() const {
  return std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.mark == kMarkOver; });
}

// The space-out box appears only when exactly one staff line is to be imported.
bool KDlgMidiImpSettings::SpaceOutShown() const { return m_lineCount == 1; }

void KDlgMidiImpSettings::Recount() {
  int count = 0;
  for (Row& row : m_rows) {
    // Rows marked no are skipped. Rows marked yes or over compete in list order, so earlier rows
    // have first claim.
    if (row.mark != kMarkYes && row.mark != kMarkOver) continue;
    // A row gets the over mark when the lines are used up, or when it is a keyboard and only one
    // line is left. E.g. with kMaxLines - 1 lines used, a keyboard row gets the * while a later
    // treble row still takes the last line.
    if (count >= kMaxLines || (count == kMaxLines - 1 && row.kind == kKeyboard)) {
      row.mark = kMarkOver;
    } else {
      row.mark = kMarkYes;
      count += LinesOf(row);
    }
  }
  // Deselecting a row frees its lines, and the next Recount turns the over rows behind it back to
  // yes.
  m_lineCount = count;
  UpdateCounts();
}

void KDlgMidiImpSettings::UpdateCounts() {
  DialogControls& c = Controls();
  char text[16];
  std::snprintf(text, sizeof text, "%d", m_lineCount);
  c.SetCaption(kIdLineCount, text);
  c.Show(kIdWarning, WarningShown());
  c.Show(kIdSpaceOut, SpaceOutShown());
  // The list is redrawn because Recount may have changed marks.
  ShowRows();
}

void KDlgMidiImpSettings::ShowRows() {
  std::vector<std::string> items;
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) items.push_back(RowText(i));
  DialogControls& c = Controls();
  // The caret and the selection are set again after the items are replaced.
  c.SetItems(kIdList, items);
  c.SetShown(kIdList, m_caret);
  c.SetShownRows(kIdList, SelectedRows());
}

std::vector<int> KDlgMidiImpSettings::SelectedRows() const {
  std::vector<int> rows;
  for (size_t i = 0; i < m_selected.size(); ++i) {
    if (m_selected[i]) rows.push_back(static_cast<int>(i));
  }
  return rows;
}

void KDlgMidiImpSettings::SelectRows(const std::vector<int>& rows) {
  // Indices outside the list are ignored, and the caret moves to the first index when that index
  // is valid.
  m_selected.assign(m_rows.size(), false);
  for (int r : rows) {
    if (r >= 0 && r < static_cast<int>(m_rows.size())) m_selected[static_cast<size_t>(r)] = true;
  }
  if (!rows.empty() && rows.front() >= 0 && rows.front() < static_cast<int>(m_rows.size()))
    m_caret = rows.front();
  LoadCaretRow();
}

void KDlgMidiImpSettings::OnSelChange() {
  // The list chooses several rows; its caret row is the one the controls show.
  const DialogControls& c = Controls();
  const int count = static_cast<int>(m_rows.size());
  // The list's own selection replaces the stored one.
  m_selected.assign(m_rows.size(), false);
  for (int r : c.SelectedRows(kIdList)) {
    if (r >= 0 && r < count) m_selected[static_cast<size_t>(r)] = true;
  }
  const int caret = c.Selected(kIdList);
  if (caret >= 0 && caret < count) m_caret = caret;
  LoadCaretRow();
}

void KDlgMidiImpSettings::LoadCaretRow() {
  if (m_rows.empty()) return;
  // The caret is clamped to the rows.
  const Row& row = m_rows[static_cast<size_t>(std::clamp(m_caret, 0, static_cast<int>(m_rows.size()) - 1))];
  m_label = row.label;
  // Rows with the over mark show as N, like rows that are not imported.
  m_importRadio = row.mark == kMarkYes ? 0 : 1;
  // The kind serves as the radio index; bass tablature has no button of its own and shows as Tab.
  m_kindRadio = row.kind == kBassTab ? kTab : row.kind;
  m_octaveRadio = std::clamp(row.octave, 0, 2);
  m_resolutionRadio = std::clamp(row.resolution, 0, 3);
  m_instrument = InstrumentItemOf(row.program);
  // Only the caret row's controls: what the user typed into the title or
  // the staff length stays.
  DialogControls& c = Controls();
  for (UINT id : {kIdList, kIdLabel, kIdYes, kIdTreble, kIdOctaveUp, kIdRes8, kIdInstrument}) c.Load(id);
  char number[16];
  std::snprintf(number, sizeof number, "%2d", m_caret + 1);
  c.SetCaption(kIdRowNumber, number);
  // A drum row can show only Drum, and other rows cannot be turned into drum rows.
  const bool drum = row.kind == kDrum;
  for (UINT id : {kIdTreble, kIdBass, kIdKeyboard, kIdTab}) c.Enable(id, !drum);
  c.Enable(kIdDrum, drum);
  ShowRows();
}

void KDlgMidiImpSettings::OnLabelChanged() {
  const CString label(Controls().Text(kIdLabel).c_str());
  // The same label goes to every selected row, not only the caret row.
  for (int r : SelectedRows()) m_rows[static_cast<size_t>(r)].label = label;
  ShowRows();
}

void KDlgMidiImpSettings::OnResolution(int index) {
  for (int r : SelectedRows()) m_rows[static_cast<size_t>(r)].resolution = std::clamp(index, 0, 3);
  ShowRows();
}

void KDlgMidiImpSettings::OnOctave(int index) {
  for (int r : SelectedRows()) m_rows[static_cast<size_t>(r)].octave = std::clamp(index, 0, 2);
  ShowRows();
}

void KDlgMidiImpSettings::OnStaffType(int kind) {
  for (int r : SelectedRows()) {
    Row& row = m_rows[static_cast<size_t>(r)];
    // Drum rows keep their kind, and a click on Drum itself changes no row.
    if (row.kind == kDrum) continue;
    if (kind == kTab) {
      // Tab chooses guitar or bass tablature separately for each row.
      row.kind = TabKindOf(row);
    } else if (kind == kTreble || kind == kBass || kind == kKeyboard) {
      row.kind = kind;
    }
  }
  // A change to or from keyboard alters the line count, so the marks are recounted.
  Recount();
}

void KDlgMidiImpSettings::OnImport(bool yes) {
  // Recount may at once turn a new yes into over.
  for (int r : SelectedRows()) m_rows[static_cast<size_t>(r)].mark = yes ? kMarkYes : kMarkNo;
  Recount();
}

void KDlgMidiImpSettings::OnDoubleClickRow(int index) {
  if (index < 0 || index >= static_cast<int>(m_rows.size())) return;
  // A double-click imports that row alone: every other row is marked no and the selection moves to
  // it.
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
    m_rows[static_cast<size_t>(i)].mark = i == index ? kMarkYes : kMarkNo;
  SelectRows({index});
  Recount();
}

BOOL KDlgMidiImpSettings::OnInitDialog() {
  KModalDialog::OnInitDialog();
  // With no rows, the controls keep their declared values.
  if (m_rows.empty()) return TRUE;
  m_selected.assign(m_rows.size(), false);
  m_selected[0] = true;
  m_caret = 0;
  LoadCaretRow();
  UpdateCounts();
  return TRUE;
}

bool KDlgMidiImpSettings::OnOK() {
  int lines = 0;
  for (const Row& row : m_rows) {
    // Only rows marked yes count, a keyboard as two lines.
    if (row.mark == kMarkYes) lines += LinesOf(row);
  }
  if (lines > kMaxLines) {
    CString text;
    char sum[16];
    std::snprintf(sum, sizeof sum, "%d", lines);
    // The message text gets the count as %1 and the limit as %2.
    AfxFormatString2(text, kTooManyLinesMessage, sum, "20");
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Importing nothing goes ahead only on Yes; No and Cancel return to the dialog.
  if (lines == 0 && AfxMessageBox(kNothingSelectedMessage, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
    return false;
  return KModalDialog::OnOK();
}

void KDlgMidiImpSettings::DeclareControls(DialogControls& c) {
  c.SetTitle("MIDI File Import Settings");
  // The rows' fields under their headings.
  c.MultiList(kIdList, m_caret, {})
      .WithColumns({"#", "(Trk:Ch)", "Import", "Label", "Notes", "Prog", "Instrument", "Staff", "Octave",
                    "Resolution"})
      .WhenChanged([this] { OnSelChange(); })
      .WhenDoubleClicked([this](int row) { OnDoubleClickRow(row); });
  c.Static(kIdWarning, kWarningText);
  c.Static(kIdRowNumber, " 1");
  c.Edit(kIdLabel, m_label).WhenChanged([this] { OnLabelChanged(); });
  c.RadioGroup(kIdYes, "&Y", m_importRadio).WhenChanged([this] { OnImport(true); });
  c.Radio(kIdNo, "&N").WhenChanged([this] { OnImport(false); });
  c.RadioGroup(kIdTreble, "&Treble", m_kindRadio).WhenChanged([this] { OnStaffType(kTreble); });
  c.Radio(kIdBass, "&Bass").WhenChanged([this] { OnStaffType(kBass); });
  c.Radio(kIdKeyboard, "&Keyboard").WhenChanged([this] { OnStaffType(kKeyboard); });
  c.Radio(kIdDrum, "&Drum").WhenChanged([this] { OnStaffType(kDrum); });
  c.Radio(kIdTab, "T&ab").WhenChanged([this] { OnStaffType(kTab); });
  // The octave buttons +1, 0 and -1 pass 0 to 2, the order of kOctaveTexts.
  c.RadioGroup(kIdOctaveUp, "&+1", m_octaveRadio).WhenChanged([this] { OnOctave(0); });
  c.Radio(kIdOctaveNone, "&0").WhenChanged([this] { OnOctave(1); });
  c.Radio(kIdOctaveDown, "&-1").WhenChanged([this] { OnOctave(2); });
  c.RadioGroup(kIdRes8, "1/&8", m_resolutionRadio).WhenChanged([this] { OnResolution(0); });
  c.Radio(kIdRes16, "1/1&6").WhenChanged([this] { OnResolution(1); });
  c.Radio(kIdRes32, "1/&32").WhenChanged([this] { OnResolution(2); });
  c.Radio(kIdRes64, "1/6&4").WhenChanged([this] { OnResolution(3); });
  c.Combo(kIdInstrument, m_instrument, InstrumentItems());
  c.Static(kIdTitleLabel, "Score title:");
  c.Edit(kIdTitle, title, 200);
  c.Static(kIdLengthLabel, "Staff length (pixels):");
  // Staff length accepts 200 to 32000 pixels.
  c.Number(kIdStaffLength, staffLength, 200, 32000);
  c.Static(kIdMethodLabel, "Import method:");
  c.RadioGroup(kIdMethod1, "&1", methodIndex);
  c.Radio(kIdMethod2, "&2");
  c.Check(kIdSpaceOut, "Space out the notes", spaceOut);
  c.Static(kIdLineCount, "0");
  c.Button(kIdHelp, "&Help", DialogButtonRole::kHelp, [] { ShowHelpTopic(HelpTopic::kMidiImpSettings); });
  c.Button(IDCANCEL, "&Cancel Import For This MIDI File", DialogButtonRole::kCancel);
  c.Button(IDOK, "&OK (Continue with MIDI Import)", DialogButtonRole::kOk);
}

void KDlgMidiImpSettings::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  // From top to bottom: the list, the warning, the controls for the caret row, then the settings
  // for the whole file.
  layout.children = {
      Ctl(kIdList),
      Ctl(kIdWarning),
      dialog_layout::Row({Ctl(kIdRowNumber), Ctl(kIdLabel), Ctl(kIdYes), Ctl(kIdNo), Stretch()}),
      dialog_layout::Row(
          {Ctl(kIdTreble), Ctl(kIdBass), Ctl(kIdKeyboard), Ctl(kIdDrum), Ctl(kIdTab), Stretch()}),
      dialog_layout::Row({Ctl(kIdOctaveUp), Ctl(kIdOctaveNone), Ctl(kIdOctaveDown), Ctl(kIdRes8),
                          Ctl(kIdRes16), Ctl(kIdRes32), Ctl(kIdRes64), Stretch()}),
      dialog_layout::Row({Ctl(kIdInstrument), Ctl(kIdLineCount), Stretch()}),
      dialog_layout::Row({Ctl(kIdTitleLabel), Ctl(kIdTitle), Ctl(kIdLengthLabel), Ctl(kIdStaffLength)}),
      dialog_layout::Row(
          {Ctl(kIdMethodLabel), Ctl(kIdMethod1), Ctl(kIdMethod2), Ctl(kIdSpaceOut), Stretch()}),
  };
}
