/*
 * A modal designer for chord diagrams of 2 to 8 strings. DeclareControls builds the controls and
 * ties each change to a handler. OnInitDialog decodes the incoming shape text, tuning and key into
 * the KChordGrid and the option members. Each handler changes the grid or a member and ends in
 * Refresh, which rebuilds shape from the grid, sets the captions and redraws every picture. OnOK
 * builds a chord record, appends it to the dictionary and writes the barre and side choices to the
 * registry. For a tuning other than the line's, it also files the key under that tuning and ends
 * as cancelled.
 */
#include "dialogs/KDlg8StringChordDes.h"

#include <algorithm>

#include "chords/ChordAudition.h"
#include "chords/ChordDictionary.h"
#include "chords/ChordDictionaryWrite.h"
#include "chords/ChordNames.h"
#include "chords/ChordRecordKeys.h"
#include "chords/ChordRecordTuningInfo.h"
#include "chords/ChordSettings.h"
#include "common/ChordDiagram.h"
#include "common/ChordShape.h"
#include "common/Globals.h"
#include "common/HelpTopics.h"
#include "common/TuningCodec.h"
#include "dialogs/ChordPictures.h"
#include "platform/Registry.h"
#include "platform/UiPort.h"

namespace {

constexpr UINT kMsgStoreFailed = 7012;
constexpr UINT kMsgBadKey = 7015;
constexpr UINT kMsgOtherTuning = 8220;
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Rows follow ChordRootIndex and ChordRootCode order, so a key-list row and a root code convert
// both ways.
std::vector<std::string> RootRows() {
  std::vector<std::string> rows;
  for (int i = 0; i < kChordRootCount; ++i) rows.push_back(std::string(ChordRootCode(i).View()));
  return rows;
}

// Only these three spellings count; "bLaNk" is not blank.
bool NamesBlank(const CString& type) {
  return type.Find("Blank") >= 0 || type.Find("BLANK") >= 0 || type.Find("blank") >= 0;
}

// The program's tuning for a string count.
CString DefaultTuning(int strings, bool bass) {
  // Six strings and any count not listed take the guitar or six-string bass tuning.
  switch (strings) {
    case 2:
      return bass ? g_TuningBass2 : g_TuningTwoString;
    case 3:
      return bass ? g_TuningBass3 : g_TuningDiatonic;
    case 4:
      return bass ? g_TuningBass4 : g_TuningFourString;
    case 5:
      return bass ? g_TuningBass5 : g_TuningFiveString;
    case 7:
      return bass ? g_TuningBass7 : g_TuningGuitar7;
    case 8:
      return bass ? g_TuningBass8 : g_TuningGuitar8;
    default:
      return bass ? g_TuningBass6 : g_TuningGuitar;
  }
}

}  // namespace

KDlg8StringChordDes::KDlg8StringChordDes()
    : KModalDialog(kTemplateId),
      m_tabChord(std::make_unique<KChord>(0, 0)),
      m_staffChord(std::make_unique<KChord>(0, 0)) {}

KDlg8StringChordDes::~KDlg8StringChordDes() = default;

void KDlg8StringChordDes::DeclareControls(DialogControls& c) {
  c.SetTitle("Chord Designer");
  c.Static(kIdTuning, "");
  // String-count radios 2..8: a radio's value plus 2 is the count OnStringCount reads.
  c.RadioGroup(kIdFirstStringCount, "&2", m_stringRadio).WhenChanged([this] { OnStringCount(); });
  for (UINT n = 3; n <= 8; ++n)
    c.Radio(kIdFirstStringCount + n - 2, "&" + std::to_string(n)).WhenChanged([this] { OnStringCount(); });
  // Fret-row radios give 4..7 rows, a radio's value plus 4.
  c.RadioGroup(kIdFirstFretRows, "&4", m_rowsRadio).WhenChanged([this] { OnFretRows(); });
  for (UINT n = 5; n <= 7; ++n)
    c.Radio(kIdFirstFretRows + n - 4, "&" + std::to_string(n)).WhenChanged([this] { OnFretRows(); });
  c.Static(kIdTuningLabel, "Tuning:");
  for (int n = 8; n >= 1; --n) {
    const UINT k = static_cast<UINT>(n - 1);
    c.Static(kIdFirstTuningName + k, "");
    c.Spin(kIdFirstTuningSpin + k, [this, n](int delta) { OnTuningStep(n, delta); });
    c.Static(kIdFirstPitchLabel + k, "");
  }
  c.Picture(kIdGrid, m_gridPicture, KChordGrid::kWidth, KChordGrid::kHeight).onMouse =
      [this](const DialogMouse& mouse) { OnGridClick(mouse); };
  c.Static(kIdFingerLabel, "Notes and fingering:");
  for (int n = 8; n >= 1; --n) {
    const UINT k = static_cast<UINT>(n - 1);
    c.Static(kIdFirstNoteName + k, "");
    c.Static(kIdFirstFinger + k, "");
    c.Spin(kIdFirstFingerSpin + k, [this, n](int delta) { OnFingerStep(n, delta); });
  }
  c.Check(kIdMultipleDots, "Allow &multiple dots per string (Ctrl+click to clear dots)", m_multipleDots)
      .WhenChanged([this] { OnMultipleDots(); });
  c.Static(kIdFretIntervals, "");
  c.Picture(kIdTabPreview, m_tabPicture, 50, 103);
  c.Picture(kIdStaffPreview, m_staffPicture, 95, 151);
  c.Picture(kIdDiagram, m_diagramPicture, 60, 70).onMouse = [this](const DialogMouse& mouse) {
    // The right button plays the shape, strummed with strumDelay when Ctrl is held.
    if (mouse.button == 2)
      PlayChordShape(shape, tuning, (mouse.flags & kDialogMouseControl) != 0 ? g_chordSettings.strumDelay : 0,
                     g_chordSettings.chordInstrument);
  };
  c.Static(kIdNameDisplay, "");
  c.Static(kIdKeyLabel, "&Key:");
  DialogControl& keys = c.Combo(kIdKey, m_keyRow, RootRows()).WhenChanged([this] { OnKeyChosen(); });
  // A letter typed in the key list picks that natural note (D is "D ", not
  // the "Db" listed before it); "#" or "b" then adds the accidental.
  keys.onType = [this](int character) {
    const char c = static_cast<char>(character);
    CString code;
    if (c >= 'A' && c <= 'G') {
      code = CString(c) + " ";
    } else if (c >= 'a' && c <= 'g' && c != 'b') {
      code = CString(static_cast<char>(c - 'a' + 'A')) + " ";
    } else if (c == '#' || c == 'b') {
      code = key.Left(1) + CString(c);
    } else {
      return false;
    }
    const int row = ChordRootIndex(code);
    if (row < 0) {
      MessageBeep(MB_ICONASTERISK);  // "Cb", "E#": no such key
      return true;
    }
    // Selecting the row runs OnKeyChosen, which sets key and refreshes.
    Controls().Select(kIdKey, row);  // its handler takes the key
    return true;
  };
  c.Static(kIdTypeLabel, "Chord &Type:");
  c.Edit(kIdType, chordType, 15).WhenChanged([this] { OnTypeEdited(); });
  c.Static(kIdDetailsLabel, "&Details / Extra Info:");
  c.Edit(kIdDetails, details, 30).WhenChanged([this] { OnOptions(); });
  c.Static(kIdHintLabel, "&Var Hint:");
  c.Edit(kIdHint, varHint, 5).WhenChanged([this] { OnOptions(); });
  c.Static(kIdPositionLabel, "&Fret position:");
  c.Number(kIdFretPosition, m_fretPosition, 0, 24).WhenChanged([this] { OnFretPosition(); });
  c.Spin(kIdFretPositionSpin, [this](int delta) { OnFretPositionStep(delta); });
  c.RadioGroup(kIdArcs, "&Arcs", m_barsRadio).WhenChanged([this] { OnOptions(); });
  c.Radio(kIdArcs + 1, "&Bars").WhenChanged([this] { OnOptions(); });
  c.RadioGroup(kIdLeft, "&Left  or", m_sideRadio).WhenChanged([this] { OnOptions(); });
  c.Radio(kIdLeft + 1, "&Right").WhenChanged([this] { OnOptions(); });
  c.Check(kIdHideName, "Hide chord &name", m_hideName).WhenChanged([this] { OnOptions(); });
  c.Check(kIdShowHint, "&Show var. hint with name", m_showHint).WhenChanged([this] { OnOptions(); });
  c.Check(kIdNoVariationNumber, "&Don't show variation number", m_noVariationNumber).WhenChanged([this] {
    OnOptions();
  });
  c.Button(kIdClear, "Cl&ear Chord", DialogButtonRole::kAction, [this] { OnClear(); });
  c.Button(kIdPlay, "&Play Chord", DialogButtonRole::kAction,
           [this] { PlayChordShape(shape, tuning, 0, g_chordSettings.chordInstrument); });
  c.Button(IDOK, "&OK (Add to chord dictionary)", DialogButtonRole::kOk);
  c.Button(IDCANCEL, "Cancel", DialogButtonRole::kCancel);
  c.Button(kIdHelp, "&Help", DialogButtonRole::kHelp, [] { ShowHelpTopic(HelpTopic::kChordDesigner); });
  c.Keep(shape);
}

void KDlg8StringChordDes::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  // One column of controls per string, string 8 leftmost, centred over and
  // under the grid as its strings are.
  DialogLayoutItem tuningRow = Row({Stretch()});
  DialogLayoutItem fingerRow = Row({Stretch()});
  // Strings 8 down to 1 run left to right, with a stretch before and after each row.
  for (int n = 8; n >= 1; --n) {
    const UINT k = static_cast<UINT>(n - 1);
    tuningRow.children.push_back(
        Column({Ctl(kIdFirstTuningName + k), Ctl(kIdFirstTuningSpin + k), Ctl(kIdFirstPitchLabel + k)}));
    fingerRow.children.push_back(
        Column({Ctl(kIdFirstNoteName + k), Ctl(kIdFirstFinger + k), Ctl(kIdFirstFingerSpin + k)}));
  }
  tuningRow.children.push_back(Stretch());
  fingerRow.children.push_back(Stretch());
  layout = Column({
      Ctl(kIdTuning),
      Row({Ctl(kIdFirstStringCount), Ctl(kIdFirstStringCount + 1), Ctl(kIdFirstStringCount + 2),
           Ctl(kIdFirstStringCount + 3), Ctl(kIdFirstStringCount + 4), Ctl(kIdFirstStringCount + 5),
           Ctl(kIdFirstStringCount + 6), Stretch(), Ctl(kIdFirstFretRows), Ctl(kIdFirstFretRows + 1),
           Ctl(kIdFirstFretRows + 2), Ctl(kIdFirstFretRows + 3)}),
      Row({Column({Ctl(kIdTuningLabel), tuningRow, Ctl(kIdGrid), Ctl(kIdFingerLabel), fingerRow}),
           Column({Ctl(kIdNameDisplay), Ctl(kIdDiagram), Ctl(kIdPlay), Ctl(kIdClear), Stretch()}),
           Ctl(kIdTabPreview), Ctl(kIdStaffPreview)}),
      Row({Ctl(kIdMultipleDots), Ctl(kIdFretIntervals), Stretch()}),
      Row({Column({Form({Field(kIdKeyLabel, kIdKey), Field(kIdTypeLabel, kIdType),
                         Field(kIdDetailsLabel, kIdDetails), Field(kIdHintLabel, kIdHint)}),
                   Row({Ctl(kIdPositionLabel), Ctl(kIdFretPosition), Ctl(kIdFretPositionSpin), Stretch()})}),
           Column({Row({Ctl(kIdArcs), Ctl(kIdArcs + 1)}), Row({Ctl(kIdLeft), Ctl(kIdLeft + 1)}),
                   Ctl(kIdHideName), Ctl(kIdShowHint), Ctl(kIdNoVariationNumber)})}),
  });
}

CString KDlg8StringChordDes::PitchText() const {
  // The tuning's pitch digits from character 13 on, without its fret list.
  CString part = tuning;
  const int marker = part.Find(g_FretListMarker);
  if (marker > 0) part = part.Left(marker);
  // Characters 13..26 of the tuning, taken before the fret-list marker; a marker at 0 is not cut.
  return part.Mid(13, 14);
}

BOOL KDlg8StringChordDes::OnInitDialog() {
  // The line's tuning, against which OnOK decides whether the chord is for another tuning.
  m_lineTuning = tuning;
  record.Empty();
  stored = false;
  const int strings = GetTuningStringCount(tuning);
  m_grid.SetStringCount(strings);
  // A '*' at character 12 marks a bass tuning; OnStringCount passes this on to DefaultTuning.
  m_grid.bass = tuning.GetLength() > 12 && tuning[12] == '*' ? 1 : 0;
  m_tuningRow.Load(tuning);
  m_grid.shortFifthFret = m_tuningRow.ShortFifthFret();

  // The shape as 40 characters, cut back to its strings.
  CString padded = shape;
  while (padded.GetLength() < 40) padded += ' ';
  // An '8' at 36 keeps all 40 characters, a '7' at 32 keeps 36, and otherwise trailing blanks go.
  // The length then tells which extra-string fields are present.
  padded = padded.Left(40);
  if (padded[36] == '8') {
  } else if (padded[32] == '7') {
    padded = padded.Left(36);
  } else {
    padded.TrimRight();
  }
  const bool longShape = padded.GetLength() >= 26;
  // Character 25 is a string mask of 0..63 and character 24 is the row count of 4..7. A mask that
  // is out of range or 0 brings the rows back to 4.
  int mask = longShape ? padded[25] - '0' : 0;
  if (mask < 0 || mask > 63) mask = 0;
  int rows = longShape && padded[24] >= '4' && padded[24] <= '7' ? padded[24] - '0' : 4;
  if (mask == 0) rows = 4;
  // A shape with dots after position 40 turns several dots per string on.
  m_multipleDots = shape.GetLength() > 40 && MultipleDotsOffered() ? 1 : 0;
  m_grid.SetMultipleDots(m_multipleDots != 0);
  if (m_multipleDots != 0) {
    m_grid.LoadDots(shape.Mid(40));
    // Rows grow to show the highest dot, held within 4..7.
    rows = std::clamp(std::max(rows, m_grid.HighestDotRow()), 4, 7);
  }
  // The grid's strings, lowest first: the extra strings before the six.
  CString prefix = padded.Left(7);
  const int pads = strings < 5 ? 5 - strings : 0;
  // With fewer than five strings, the pads characters after character 0 are dropped and the mask
  // shifts right by pads: three strings keep character 0 and characters 3..6.
  if (strings < 5) prefix = prefix.Left(1) + prefix.Mid(1 + pads);
  mask >>= pads;
  if (padded.GetLength() > 35) {
    // A seventh string's character 33 goes in after character 0, and its bit comes from character
    // 34 being '1'. An eighth string then goes in ahead of it from 37 and 38.
    prefix = prefix.Left(1) + CString(padded[33]) + prefix.Mid(1);
    mask = (mask << 1) | (padded[34] == '1' ? 1 : 0);
  }
  if (padded.GetLength() > 39) {
    prefix = prefix.Left(1) + CString(padded[37]) + prefix.Mid(1);
    mask = (mask << 1) | (padded[38] == '1' ? 1 : 0);
  }
  // The hint is characters 7..14, present only in a shape of 20 or more characters.
  varHint = padded.GetLength() >= 20 ? padded.Mid(7, 8) : CString();
  varHint.TrimRight();
  const KChordSettings& s = g_chordSettings;
  // A short shape has no option flags, so defaults apply, with designer[3] and designer[2]
  // choosing bars and side. For a longer shape, a designer value of 1 or 2 overrides the shape's
  // flags at 20 and 21.
  if (padded.GetLength() < 20) {
    m_hideName = 0;
    m_showHint = 1;
    m_noVariationNumber = 1;
    m_barsRadio = s.designer[3] == 2 ? 1 : 0;
    m_sideRadio = s.designer[2] == 2 ? 0 : 1;
  } else {
    m_noVariationNumber = padded[17] == '1' ? 1 : 0;
    m_showHint = padded[18] == '1' ? 1 : 0;
    m_hideName = padded[19] == '1' ? 1 : 0;
    m_barsRadio = s.designer[3] == 1 ? 0 : s.designer[3] == 2 ? 1 : (padded[20] == '1' ? 1 : 0);
    m_sideRadio = s.designer[2] == 1 ? 1 : s.designer[2] == 2 ? 0 : (padded[21] == '1' ? 0 : 1);
  }
  m_grid.SetFretRows(rows);
  m_rowsRadio = rows - 4;
  m_stringRadio = strings - 2;
  const int keyIndex = ChordRootIndex(key);
  // An unknown root shows a message and ends the dialog as cancelled.
  if (keyIndex < 0) {
    AfxMessageBox(kMsgBadKey);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_keyRow = keyIndex;
  if (chordType.IsEmpty()) chordType = "(major)";
  m_blank = NamesBlank(chordType);
  if (m_blank) {
    m_grid.Clear();
  } else {
    m_grid.Load(prefix, mask);
    // The fingering labels of the six shape positions.
    const CString labels = "0123456789:;<=>?@ABCDEFGHIJ ";
    if (padded.GetLength() >= 32) {
      // Positions 26..31 (moved on by pads) fill the six highest slots; with seven or eight
      // strings the extra low slots come first.
      for (int s2 = 0; s2 < strings && s2 < 6; ++s2) {
        const int index = labels.Find(padded[26 + s2 + pads]);
        m_grid.finger[static_cast<std::size_t>(s2 + (strings > 6 ? strings - 6 : 0))] =
            index < 0 ? 27 : index;
      }
    }
    // The extra strings' labels stand in their own fields.
    if (strings >= 7 && padded.GetLength() >= 36) {
      const int index = labels.Find(padded[35]);
      // String 7's label at 35 fills slot 0 of seven strings or slot 1 of eight; string 8's label
      // at 39 fills slot 0.
      m_grid.finger[strings == 8 ? 1 : 0] = index < 0 ? 27 : index;
    }
    if (strings == 8 && padded.GetLength() >= 40) {
      const int index = labels.Find(padded[39]);
      m_grid.finger[0] = index < 0 ? 27 : index;
    }
    // A muted string's label becomes the one later muted strings get.
    for (int s2 = 0; s2 < strings; ++s2) {
      const int label = m_grid.finger[static_cast<std::size_t>(s2)];
      // Value 9 is a muted string. Its label, if 27 or 5, becomes the mutedFinger shared through
      // KChordGrid.
      if (m_grid.Value(s2) == 9 && (label == 27 || label == 5)) KChordGrid::mutedFinger = label;
    }
  }
  m_fretPosition = m_grid.FretPosition();
  KModalDialog::OnInitDialog();
  // Runs after the base init, because both this and Refresh work through Controls().
  ShowStringControls();
  Refresh();
  return TRUE;
}

bool KDlg8StringChordDes::MultipleDotsOffered() const {
  // Not for seven and eight strings (their shapes have no room for dots), nor
  // for a tuning with a fret list.
  return m_grid.StringCount() < 7 && m_tuningRow.FretList().IsEmpty();
}

void KDlg8StringChordDes::ShowStringControls() {
  DialogControls& c = Controls();
  const int strings = m_grid.StringCount();
  for (int n = 1; n <= 8; ++n) {
    const UINT k = static_cast<UINT>(n - 1);
    const bool shown = n <= strings;
    // Shows each of the six per-string controls for the first strings columns only.
    for (UINT first : {kIdFirstTuningName, kIdFirstTuningSpin, kIdFirstPitchLabel, kIdFirstNoteName,
                       kIdFirstFinger, kIdFirstFingerSpin})
      c.Show(first + k, shown);
  }
  c.Show(kIdMultipleDots, MultipleDotsOffered());
  // A fret list's intervals up to the twelfth fret.
  CString intervals;
  const CString list = m_tuningRow.FretList();
  if (list.GetLength() > 12) {
    const int comma = list.Find(',');
    const int twelve = list.Find(",12");
    // Takes the text from after the first comma through ",12". For example, "0,2,4,5,7,9,11,12,14"
    // gives the caption "Fret Intervals: 0,2,4,5,7,9,11,12...".
    if (comma >= 0 && twelve > comma) intervals = list.Mid(comma + 1, twelve + 3 - comma - 1);
  }
  c.Show(kIdFretIntervals, !intervals.IsEmpty());
  c.SetCaption(kIdFretIntervals,
               intervals.IsEmpty() ? std::string() : "Fret Intervals: 0," + intervals.Str() + "...");
}

void KDlg8StringChordDes::ShowStringTexts() {
  DialogControls& c = Controls();
  const int strings = m_grid.StringCount();
  FretMap map{};
  // The map starts as the identity, fret f to semitone f, and ParseFretList may replace it with
  // the tuning's list.
  for (int f = 0; f < kFretMapSize; ++f) map[static_cast<std::size_t>(f)] = f;
  ParseFretList(tuning, &map);
  for (int n = 1; n <= strings; ++n) {
    const UINT k = static_cast<UINT>(n - 1);
    const int slot = strings - n;
    c.SetCaption(kIdFirstTuningName + k, m_tuningRow.Name(n).Str());
    c.SetCaption(kIdFirstPitchLabel + k, m_tuningRow.PitchLabel(n).Str());
    c.SetCaption(kIdFirstFinger + k,
                 KChordGrid::FingerLabel(m_grid.finger[static_cast<std::size_t>(slot)]).Str());
    const int value = m_grid.Value(slot);
    CString note = " X ";
    if (value != 9) {
      // String n is grid slot strings-n. A nonzero value plays at the position (at least 1) plus
      // value%10 minus 1: position 5 and value 3 give fret 7. Value 9 shows " X ".
      const int fret = value == 0 ? 0 : std::max(m_grid.FretPosition(), 1) + value % 10 - 1;
      const int semitone = map[static_cast<std::size_t>(std::clamp(fret, 0, kFretMapSize - 1))];
      note = DesignerNoteName(key, m_tuningRow.Pitch(n), semitone);
    }
    c.SetCaption(kIdFirstNoteName + k, note.Str());
  }
}

void KDlg8StringChordDes::Refresh() {
  // The options are copied into the grid before BuildShape so the shape carries them.
  m_grid.barsStyle = m_barsRadio == 1 ? 1 : 0;
  m_grid.positionLeft = m_sideRadio == 0 ? 1 : 0;
  m_grid.hideName = m_hideName;
  m_grid.showHint = m_showHint;
  m_grid.noVariationNumber = m_noVariationNumber;
  m_grid.variationHint = varHint;
  shape = m_blank ? CString(EmptyChordShape(m_grid.StringCount())) : m_grid.BuildShape();
  // Details that begin with a slash bass ("/F#") name the chord over it, as
  // the score will ("D/F#").
  const CString bass = SlashBassOfDetails(details);
  // With a slash bass in the details, the name is joined from the root index and the type over
  // that bass; otherwise it is key followed by type.
  m_nameDisplay = bass.IsEmpty() ? key + chordType : JoinChordName(ChordRootIndex(key), QualityOverBass(chordType, bass));
  DialogControls& c = Controls();
  c.Find(kIdNameDisplay)->caption = std::string(m_nameDisplay.View());
  CString names;
  GetTuningNoteNames(tuning, names);
  c.Find(kIdTuning)->caption = "Tuning: " + std::string(names.View());
  ShowStringTexts();
  DrawGrid();
  DrawDiagram();
  DrawPreviews();
}

void KDlg8StringChordDes::OnGridClick(const DialogMouse& mouse) {
  // Click returns false when nothing changed, and then nothing is refreshed.
  if (!m_grid.Click(mouse.x, mouse.y, mouse.button, (mouse.flags & kDialogMouseShift) != 0,
                    (mouse.flags & kDialogMouseControl) != 0))
    return;
  if (m_blank) {
    // The first edit of a blank chord gives it a name of its own.
    m_blank = false;
    if (chordType.Find("Blank") >= 0 || chordType.Find("BLANK") >= 0 || chordType.Find("blank") >= 0) {
      chordType = "NoName";
      Controls().Find(kIdType)->text = "NoName";
    }
  }
  m_fretPosition = m_grid.FretPosition();
  Refresh();
}

void KDlg8StringChordDes::OnClear() {
  m_grid.Clear();
  m_fretPosition = 0;
  Controls().Find(kIdFretPosition)->text = "0";
  Refresh();
}

void KDlg8StringChordDes::OnStringCount() {
  const int strings = Controls().RadioValue(kIdFirstStringCount) + 2;
  // The current count or a value below 2 is ignored. A new count loads that count's default
  // tuning, so tuning edits are lost.
  if (strings == m_grid.StringCount() || strings < 2) return;
  m_stringRadio = strings - 2;
  tuning = DefaultTuning(strings, m_grid.bass != 0);
  m_tuningRow.Load(tuning);
  m_grid.SetStringCount(strings);
  m_grid.shortFifthFret = m_tuningRow.ShortFifthFret();
  // Multiple dots are switched off when the new count no longer offers them.
  if (!MultipleDotsOffered()) {
    m_multipleDots = 0;
    m_grid.SetMultipleDots(false);
    Controls().SetShown(kIdMultipleDots, 0);
  }
  Controls().Find(kIdFretPosition)->text = "0";
  ShowStringControls();
  Refresh();
}

void KDlg8StringChordDes::OnMultipleDots() {
  m_multipleDots = Controls().Checked(kIdMultipleDots);
  // Off: every extra dot goes; the strings keep what they play.
  m_grid.SetMultipleDots(m_multipleDots != 0);
  Refresh();
}

void KDlg8StringChordDes::OnTuningStep(int stringNumber, int delta) {
  // A step Step refuses leaves the tuning unchanged.
  if (!m_tuningRow.Step(stringNumber, delta)) return;
  tuning = m_tuningRow.Build();
  Refresh();
}

void KDlg8StringChordDes::OnFingerStep(int stringNumber, int delta) {
  const int slot = m_grid.StringCount() - stringNumber;
  // A string number above the current count gives a negative slot, which is ignored.
  if (slot < 0) return;
  m_grid.StepFinger(slot, delta);
  Refresh();
}

void KDlg8StringChordDes::OnFretRows() {
  m_grid.SetFretRows(Controls().RadioValue(kIdFirstFretRows) + 4);
  Refresh();
}

void KDlg8StringChordDes::OnFretPosition() {
  DialogControl* control = Controls().Find(kIdFretPosition);
  const std::optional<int> position = ParseDialogInteger(control->text);
  // Text that does not parse, or a position the grid refuses, puts back the grid's own position.
  if (!position || !m_grid.SetFretPosition(*position)) {
    control->text = std::to_string(m_grid.FretPosition());
    return;
  }
  m_fretPosition = *position;
  Refresh();
}

void KDlg8StringChordDes::OnFretPositionStep(int delta) {
  if (!m_grid.StepFretPosition(delta)) return;
  m_fretPosition = m_grid.FretPosition();
  Controls().Find(kIdFretPosition)->text = std::to_string(m_fretPosition);
  Refresh();
}

void KDlg8StringChordDes::OnKeyChosen() {
  const int row = Controls().Find(kIdKey)->value;
  if (row < 0 || row >= kChordRootCount) return;
  key = ChordRootCode(row);
  Refresh();
}

void KDlg8StringChordDes::OnTypeEdited() {
  CString type(Controls().Find(kIdType)->text);
  if (type.IsEmpty()) type = "(major)";
  // A type written after a natural root does not start with a flat sign.
  if (!type.IsEmpty() && type[0] == 'b' && key.GetAt(1) == ' ') type.SetAt(0, 'B');
  chordType = type;
  // Typing a blank name makes the chord blank and clears the grid.
  if (NamesBlank(type)) {
    m_blank = true;
    m_grid.Clear();
  }
  Refresh();
}

void KDlg8StringChordDes::OnOptions() {
  DialogControls& c = Controls();
  // Reads every option control at once, whichever one changed.
  m_barsRadio = c.RadioValue(kIdArcs);
  m_sideRadio = c.RadioValue(kIdLeft);
  m_hideName = c.Checked(kIdHideName);
  m_showHint = c.Checked(kIdShowHint);
  m_noVariationNumber = c.Checked(kIdNoVariationNumber);
  varHint = CString(c.Find(kIdHint)->text);
  details = CString(c.Find(kIdDetails)->text);
  Refresh();
}

bool KDlg8StringChordDes::OnOK() {
  if (!UpdateData(TRUE)) return false;
  if (chordType.IsEmpty()) chordType = "(major)";
  // The key comes from the list row, held within the list.
  key = ChordRootCode(std::clamp(m_keyRow, 0, kChordRootCount - 1));
  Refresh();
  if (tuning != m_lineTuning) {
    // Yes stores under the other tuning, No ends as cancelled without storing, and Cancel returns
    // false without ending.
    const int answer = AfxMessageBox(kMsgOtherTuning, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) {
      EndDialog(IDCANCEL);
      return false;
    }
  }
  // The fret-interval field of a tuning with a fret list stands in the details.
  CString detailsField = details;
  const int marker = tuning.Find(g_FretListMarker);
  if (marker > 0) {
    const CString key = MakeTuningKey(tuning);
    const int keyMarker = key.Find(g_FretListMarker);
    // With a fret list, the details field becomes the key's text after its marker, in place of the
    // user's details.
    if (keyMarker > 0) detailsField = key.Mid(keyMarker + g_FretListMarker.GetLength());
  } else if (m_multipleDots != 0) {
    // The dots ride at the end of the details, after "&&".
    const CString dots = m_grid.DotText();
    if (!dots.IsEmpty()) {
      const CString dotText = ("&&" + dots).Left(30);
      // The dots with "&&" in front are kept to 30 characters, and the details are cut to leave
      // room: "&&abc" leaves 25 for the details.
      detailsField = details.Left(30 - dotText.GetLength()) + dotText;
    }
  }
  record = BuildChordRecord(tuning, PitchText(), key, chordType, detailsField, varHint, shape);
  if (record.IsEmpty() || !AppendChordRecords({record})) {
    // Nothing was stored: the caller must not take the chord as stored.
    AfxMessageBox(kMsgStoreFailed);
    stored = false;
    // Returns true with stored false, so the caller can tell the chord was not stored.
    return true;
  }
  stored = true;

  // The barre style and fret-position side chosen are remembered.
  int* designer = g_chordSettings.designer;
  const int left = m_sideRadio == 0 ? 1 : 0;
  const int bars = m_barsRadio == 1 ? 1 : 0;
  // The registry is written only when side or bars changed or designer[1] is still 0, as six
  // values followed by eight 9s.
  if (designer[4] != left || designer[5] != bars || designer[1] == 0) {
    designer[4] = left;
    designer[5] = bars;
    designer[1] = 1;
    CString text;
    text.Format("%d,%d,%d,%d,%d,%d,9,9,9,9,9,9,9,9", designer[0], designer[1], designer[2], designer[3],
                designer[4], designer[5]);
    RegSetValue(HKEY_CURRENT_USER, "Software\\Stavlin\\Chords2", REG_SZ, text,
                static_cast<DWORD>(text.GetLength() + 1));
  }
  // With the line's own tuning, the dialog closes normally.
  if (tuning == m_lineTuning) return true;
  // A chord of another tuning joins that tuning's dictionary entry but does
  // not go into the current line.
  const CString tuningKey = MakeTuningKey(tuning);
  CObject* found = nullptr;
  if (!g_ChordDictionary.Lookup(tuningKey, found)) {
    // Makes a KTuningInfo when none is filed under the key, and the dictionary keeps the pointer.
    found = new KTuningInfo(tuningKey, ChordRecordPitchText(record));
    g_ChordDictionary.SetAt(tuningKey, found);
  }
  static_cast<KTuningInfo*>(found)->AddKey(key);
  // Ends as cancelled and returns false, so the chord is not placed in the line.
  EndDialog(IDCANCEL);
  return false;
}
