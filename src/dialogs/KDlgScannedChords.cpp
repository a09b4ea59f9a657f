/*
 * Shows up to 36 scanned chords as a grid of cells inside one picture control, each cell holding a
 * name and a picture drawn in one of three modes, and lets the user tick cells before OK.
 * AppendScannedChords fills tuningKey and chords, runs the dialog, then turns the ticked chords
 * into dictionary records and the unticked ones into the leftOut list. OnInitDialog trims the
 * list, sizes the grid with Layout and draws it. OnMouse changes the mode, ticks or plays a chord,
 * and calls Layout and Draw again when needed. The ticked array runs parallel to chords by index.
 */
#include "dialogs/KDlgScannedChords.h"

#include <algorithm>
#include <string>

#include "chords/ChordAudition.h"
#include "chords/ChordDictionary.h"
#include "chords/ChordDictionaryWrite.h"
#include "chords/ChordSettings.h"
#include "common/ChordDiagram.h"
#include "common/Globals.h"
#include "common/TuningCodec.h"
#include "dialogs/ChordPictures.h"
#include "platform/StringTable.h"
#include "platform/UiPort.h"

namespace {
constexpr UINT kMsgCannotAppend = 7038;
constexpr UINT kTitleText = 8018;
constexpr UINT kStandardText = 8149;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kRowGap = 16;
// Set after the first failed append, so message 7038 is shown only once per run however many
// scores are scanned.
bool g_appendFailureShown = false;
}  // namespace

KDlgScannedChords::KDlgScannedChords() : KModalDialog(kTemplateId) {}

void KDlgScannedChords::DeclareControls(DialogControls& c) {
  c.Static(kIdHint,
           "Click the chords to add to your chord dictionary. Chords you leave unticked are not "
           "offered again when this score is opened.");
  c.Picture(kIdPicture, m_picture, 350, 200).onMouse = [this](const DialogMouse& mouse) { OnMouse(mouse); };
  c.Button(IDOK, "&OK (Add ticked chords)", DialogButtonRole::kOk);
  c.Button(IDCANCEL, "Cancel", DialogButtonRole::kCancel);
}

// Returns the tuning key up to the fret list marker; when the marker is absent or at position 0,
// the whole key is returned.
CString KDlgScannedChords::Tuning() const {
  const int marker = tuningKey.Find(g_FretListMarker);
  return marker > 0 ? tuningKey.Left(marker) : tuningKey;
}

// Builds a shape from the chord's identity: characters 2 to 8, then eight spaces, then characters
// 17 to 21, then the chord's tail.
CString KDlgScannedChords::ShapeOf(int i) const {
  const ScannedChord& chord = chords[static_cast<std::size_t>(i)];
  return chord.identity.Mid(2, 7) + CString(' ', 8) + chord.identity.Mid(17, 5) + chord.tail;
}

BOOL KDlgScannedChords::OnInitDialog() {
  KModalDialog::OnInitDialog();
  // Trims the list to the 36 entries the ticked array can hold, in case the caller filled chords
  // directly.
  if (static_cast<int>(chords.size()) > kMaxChords) chords.resize(kMaxChords);
  // Keeps the shared mode within the three drawable modes before Layout sizes the cells for it.
  m_mode = std::clamp(g_chordSettings.pictureMode, 0, 2);
  Layout();
  CString names;
  // A tuning equal to this fixed key shows the loaded kStandardText in the title instead of its
  // note names.
  if (Tuning() == "E A D G B E  323742475156") {
    names = LoadString(kStandardText);
  } else {
    GetTuningNoteNames(Tuning(), names);
  }
  CString title;
  AfxFormatString1(title, kTitleText, names.Str().c_str());
  const int marker = tuningKey.Find(g_FretListMarker);
  // The text after the marker, the fret list, is appended to the title.
  if (marker > 0) title += " (Frets: " + tuningKey.Mid(marker + g_FretListMarker.GetLength()) + "...)";
  Controls().SetTitle(std::string(title.View()));
  Draw();
  return TRUE;
}

void KDlgScannedChords::Layout() {
  const ChordCellSize cell = ChordCellInMode(m_mode, kCellWidth, kCellHeight);
  m_cellWidth = cell.width;
  m_cellHeight = cell.height;
  // An empty list still counts as one cell, so columns and rows stay at least 1 and the divisions
  // below never see zero.
  const int count = std::max(1, static_cast<int>(chords.size()));
  // Example with 69-wide cells: 630/69 gives 9 columns, and 20 chords then need (20+8)/9 = 3 rows.
  // That makes the height 3*(80+16)+75 = 363 and the width max(350, 9*69+10) = 631.
  m_columns = std::clamp(630 / m_cellWidth, 1, count);
  const int rows = (count + m_columns - 1) / m_columns;
  DialogControl* picture = Controls().Find(kIdPicture);
  picture->width = std::max(350, m_columns * m_cellWidth + 10);
  picture->height = rows * (m_cellHeight + kRowGap) + kTop;
}

void KDlgScannedChords::Draw() {
  DialogControl* control = Controls().Find(kIdPicture);
  KPictureCanvas canvas(m_picture, control->width, control->height);
  CDC* dc = canvas.Dc();
  if (dc == nullptr) return;
  // Mode labels sit at kModeLabelX, with a bar under the current one; OnMouse's strip test (y <
  // 15) covers this band.
  const UINT modeTexts[3] = {8160, 8159, 8157};
  for (int m = 0; m < 3; ++m) {
    dc->TextOut(kModeLabelX[m], 0, std::string(LoadString(modeTexts[m]).View()));
    if (m == m_mode) dc->FillSolidRect(kModeLabelX[m], 12, 34, 2, kBlack);
  }
  // Four lines of text run from y 16 to y 58, above the grid at kTop.
  int y = 16;
  for (UINT id : {8020u, 8021u, 8022u, 8023u}) {
    dc->TextOut(4, y, std::string(LoadString(id).View()));
    y += 14;
  }
  for (int i = 0; i < static_cast<int>(chords.size()); ++i) {
    const int x = (i % m_columns) * m_cellWidth;
    const int top = kTop + (i / m_columns) * (m_cellHeight + kRowGap);
    // The name is the first two identity characters with trailing blanks removed, followed by the
    // type from character 22 unless that type is "(major)".
    CString name = chords[static_cast<std::size_t>(i)].identity.Left(2);
    name.TrimRight();
    CString type = chords[static_cast<std::size_t>(i)].identity.Mid(22);
    if (type != "(major)") name += type;
    dc->TextOut(x + 4, top, std::string(name.View()));
    DrawChordInMode(*dc, static_cast<ChordPictureMode>(m_mode), ShapeOf(i), Tuning(),
                    x + (m_mode == 0 ? 8 : 2), top + 16, m_cellWidth - 4);
    if (ticked[static_cast<std::size_t>(i)] != 0) {
      // A ticked chord is framed.
      dc->FillSolidRect(x + 1, top - 2, m_cellWidth - 2, 2, kBlack);
      // The frame spans from top-2 to top+cellHeight+10, so it stays within the 16-pixel gap
      // between rows.
      dc->FillSolidRect(x + 1, top + m_cellHeight + 8, m_cellWidth - 2, 2, kBlack);
      dc->FillSolidRect(x + 1, top - 2, 2, m_cellHeight + 12, kBlack);
      dc->FillSolidRect(x + m_cellWidth - 3, top - 2, 2, m_cellHeight + 12, kBlack);
    }
  }
}

void KDlgScannedChords::OnMouse(const DialogMouse& mouse) {
  if (mouse.y < 15) {
    // The strip of picture modes, by either button.
    const int mode = mouse.x > 200 ? 2 : mouse.x > 100 ? 1 : mouse.x > 2 ? 0 : m_mode;
    if (mode != m_mode) {
      m_mode = mode;
      g_chordSettings.pictureMode = mode;
      Layout();
      Draw();
    }
    return;
  }
  // A double click acts on the whole list wherever it lands below the strip: button 1 ticks every
  // chord and any other button clears them all.
  if (mouse.doubleClick) {
    ticked.fill(mouse.button == 1 ? 1 : 0);
    Draw();
    return;
  }
  if (mouse.y < kTop) return;
  // Example with 69x80 cells and 9 columns: a click at (150, 200) gives row (200-75)/96 = 1 and
  // column 2, so number 1*9+2+1 = 12, which is chord index 11.
  const int row = (mouse.y - kTop) / (m_cellHeight + kRowGap);
  const int column = mouse.x / m_cellWidth;
  // Clicks right of the last column, or past the last chord in a short final row, are ignored.
  if (column >= m_columns) return;
  const int number = row * m_columns + column + 1;
  if (number < 1 || number > static_cast<int>(chords.size())) return;
  // The right button auditions the chord without ticking it; with Ctrl held it strums with the
  // configured delay, otherwise the delay is 0.
  if (mouse.button == 2) {
    PlayChordShape(ShapeOf(number - 1), Tuning(),
                   (mouse.flags & kDialogMouseControl) != 0 ? g_chordSettings.strumDelay : 0,
                   g_chordSettings.auditionProgram);
    return;
  }
  // m_current is 1-based, unlike the ticked index.
  m_current = number;
  ticked[static_cast<std::size_t>(number - 1)] ^= 1;
  Draw();
}

int AppendScannedChords(const CString& tuningKey, const std::vector<ScannedChord>& chords,
                        std::vector<ScannedChord>* leftOut) {
  KDlgScannedChords dialog;
  dialog.tuningKey = tuningKey;
  // Chords past the 36th are neither shown nor passed to leftOut.
  dialog.chords.assign(chords.begin(), chords.begin() + std::min<std::ptrdiff_t>(chords.size(), 36));
  if (dialog.DoModal() != IDOK) {
    // After Cancel, every chord shown goes to leftOut.
    if (leftOut != nullptr) leftOut->insert(leftOut->end(), dialog.chords.begin(), dialog.chords.end());
    return -1;
  }
  std::vector<CString> records;
  for (int i = 0; i < static_cast<int>(dialog.chords.size()); ++i) {
    if (dialog.ticked[static_cast<std::size_t>(i)] == 0) {
      if (leftOut != nullptr) leftOut->push_back(dialog.chords[static_cast<std::size_t>(i)]);
      continue;
    }
    const CString record = ScannedChordRecord(tuningKey, dialog.chords[static_cast<std::size_t>(i)]);
    // A ticked chord that yields an empty record is dropped: it is neither written nor returned in
    // leftOut.
    if (!record.IsEmpty()) records.push_back(record);
  }
  // When nothing usable is ticked, the function returns 0 without touching the chord file.
  if (records.empty()) return 0;
  if (!AppendChordRecords(records)) {
    if (!g_appendFailureShown) {
      g_appendFailureShown = true;
      AfxMessageBox(kMsgCannotAppend);
    }
    return -1;
  }
  // The global record count advances only after a successful append.
  g_ChordRecordNumber += static_cast<int>(records.size());
  return static_cast<int>(records.size());
}
