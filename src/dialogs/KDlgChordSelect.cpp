// The chord selection dialog: start-up, the type list of a root and the
// handlers of the four lists. Spelling and pictures are in
// KDlgChordSelectShow.cpp, the buttons in KDlgChordSelectButtons.cpp.

#include "dialogs/KDlgChordSelect.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chords/ChordAudition.h"
#include "chords/ChordCatalogue.h"
#include "chords/ChordDictionary.h"
#include "chords/ChordLibrary.h"
#include "chords/ChordNames.h"
#include "chords/ChordRecordKeys.h"
#include "chords/ChordRecordTuningInfo.h"
#include "chords/ChordSettings.h"
#include "common/ErrorReporter.h"
#include "common/Globals.h"
#include "common/RecentChords.h"
#include "common/TuningCodec.h"
#include "platform/StringTable.h"
#include "platform/UiPort.h"

namespace {

constexpr const char* kStandardTuning = "E A D G B E  323742475156";
constexpr UINT kMsgLookupFailed = 7011;
constexpr UINT kMsgValidPitches = 7021;
constexpr UINT kMsgTooManyTypes = 7027;
constexpr UINT kMsgNoTypeStarting = 7063;
constexpr UINT kMsgOnlyOneVariation = 7064;
constexpr UINT kMsgVariationRange = 7065;
constexpr UINT kMsgValidNoteTypes = 7016;
constexpr UINT kCaptionText = 8052;
constexpr UINT kStandardText = 8149;
constexpr UINT kEmptyGridText = 8135;
constexpr UINT kOrText = 8150;
constexpr int kMaxTypeRows = 500;
constexpr const char* kBlankTypeString = "   Blank            0000000";

// The root code of the major key of a key signature code (accidentals * 2,
// + 1 for flats; codes that cancel a key, or none, give C). Seven flats
// (C flat) give its sound, B.
CString MajorRootOfKey(int code) {
  // Two characters a key: seven sharps, then seven flats, from none.
  constexpr std::string_view kSharpKeys = "C G D A E B F#C#";
  constexpr std::string_view kFlatKeys = "C F BbEbAbDbGbB ";
  if (code < 0 || code > 15) return CString("C ");
  const std::string_view keys = code % 2 != 0 ? kFlatKeys : kSharpKeys;
  // Code 5 is odd, so the flat keys are read from offset 5 / 2 * 2 = 4, giving "Bb". Code 4 reads
  // the sharp keys at the same offset, giving "D ". Codes outside 0 to 15 give "C ".
  return CString(std::string(keys.substr(static_cast<std::size_t>(code / 2) * 2, 2)).c_str());
}
// The note-type list: row i is the letter i of this text; the program's
// duration code is that letter's place in the duration letters.
constexpr const char* kNoteTypeLetters = "whHqQtTsSyYxX";
// A letter's place in this text is the duration code. Both directions use it:
// NoteTypeRowOfDuration maps duration to row, and OnNoteTypeSelected maps row to duration. The
// last letter has no row in kNoteTypeLetters.
constexpr const char* kDurationLetters = "tTsSyYxXqQhHw$";
// The row order must match kNoteTypeLetters letter for letter, because rows are found and read by
// the letter's place in that text.
const std::vector<std::string> kNoteTypeRows = {"w  Whole",  "h   H Up",  "H  H Dn",  "q   Q Up", "Q  Q Dn",
                                                "t    8 Up", "T   8 Dn",  "s  16 Up", "S  16 Dn", "y   32 Up",
                                                "Y  32 Dn",  "x   64 Up", "X  64 Dn"};

// Rows are in root order, so a list row equals ChordRootIndex of its code, and ChordRootCode(row)
// gives the code back.
std::vector<std::string> RootRows() {
  std::vector<std::string> rows;
  for (int i = 0; i < kChordRootCount; ++i) rows.push_back(std::string(ChordRootCode(i).View()));
  return rows;
}

// Strips one trailing star, the mark a type-list name gets when the user has variations of that
// type. Names are stored and compared without it.
CString WithoutStar(const CString& name) {
  return !name.IsEmpty() && name[name.GetLength() - 1] == '*' ? name.Left(name.GetLength() - 1) : name;
}

// Maps a duration code to its note-type row through the letter both texts share. A code out of
// range, or one whose letter has no row, gives row 3. Example: code 12 is 'w', giving row 0; code
// 8 is 'q', giving row 3.
int NoteTypeRowOfDuration(int duration) {
  const CString letters(kDurationLetters);
  if (duration < 0 || duration >= letters.GetLength()) return 3;
  const int row = CString(kNoteTypeLetters).Find(letters[duration]);
  return row < 0 ? 3 : row;
}

}  // namespace

// Builds the label of variation n. From 100 to 199 it is three characters: a 1 and two from
// g_TwoDigitZero. From 0 to 99 it is the two characters of g_TwoDigitBlank at 2 * n. Anything else
// gives two blanks.
CString ChordVariationLabel(int n) {
  if (n >= 100 && n <= 199) return "1" + g_TwoDigitZero.Mid(2 * (n - 100), 2);
  if (n >= 0 && n < 100) return g_TwoDigitBlank.Mid(2 * n, 2);
  return "  ";
}

// Both work chords start empty. OnInitDialog replaces them before any picture is drawn, giving the
// tab chord the rhythm code of the current note type.
KDlgChordSelect::KDlgChordSelect()
    : KModalDialog(kTemplateId),
      m_tabChord(std::make_unique<KChord>(0, 0)),
      m_staffChord(std::make_unique<KChord>(0, 0)) {}

KDlgChordSelect::~KDlgChordSelect() = default;

// Declares every control with its bound member and handler. Each list's change handler reads that
// list's value back, so a handler must be wired to the list it reads.
void KDlgChordSelect::DeclareControls(DialogControls& c) {
  c.SetTitle(std::string(LoadString(kCaptionText).View()));
  c.Static(kIdRootLabel, "&Key:");
  // Each list takes typed characters: a root and its accidental, the start
  // of a type's name, a variation's number, a note type's letter.
  DialogControl& root = c.Combo(kIdRoot, m_rootRow, RootRows()).WhenChanged([this] { OnKeySelected(); });
  // onType returns whether the character was taken. Typed refuses blanks and non-printing
  // characters, so the combo box keeps those.
  root.onType = [this](int ch) { return Typed(ch, [this](const CString& t) { MatchTypedText(t, 1); }); };
  // Focusing the root list drops any half-typed type name, so the next search starts from its
  // first letter.
  root.onFocus = [this] { m_typedText.Empty(); };
  c.Static(kIdTypeLabel, "&Type:");
  DialogControl& type = c.Combo(kIdType, m_typeRow, {}).WhenChanged([this] { OnTypeSelected(); });
  type.onType = [this](int ch) { return Typed(ch, [this](const CString& t) { MatchTypedText(t, 2); }); };
  // Focusing the type list clears m_keyTyped, so the next character typed in the root list is read
  // as a root, whatever it is.
  type.onFocus = [this] { m_keyTyped = 0; };
  c.Static(kIdVariationLabel, "&Variation:");
  DialogControl& variations =
      c.Combo(kIdVariation, m_variationRow, {}).WhenChanged([this] { OnVariationSelected(); });
  variations.onType = [this](int ch) {
    return Typed(ch, [this](const CString& t) { MatchTypedVariation(t); });
  };
  variations.onFocus = [this] { m_typedVariation.Empty(); };
  c.Static(kIdNoteTypeLabel, "&Note Type:");
  c.Combo(kIdNoteType, m_noteTypeRow, kNoteTypeRows).WhenChanged([this] { OnNoteTypeSelected(); }).onType =
      [this](int ch) { return Typed(ch, [this](const CString& t) { MatchTypedNoteType(t); }); };
  c.Static(kIdChordName, "");
  c.Group(kIdSpellingFrame, std::string(LoadString(8007).View()));
  // Adds seven interval slots and seven note slots with consecutive ids from kIdFirstInterval and
  // kIdFirstNote. The layout lists them in the same order.
  for (UINT i = 0; i < 7; ++i) c.Static(kIdFirstInterval + i, "");
  for (UINT i = 0; i < 7; ++i) c.Static(kIdFirstNote + i, "");
  c.Static(kIdDetails, "");
  // Makes one picture's mouse handler. id picks the frame a left click chooses, and delay is the
  // strum delay a right click sets; a negative delay keeps the last one.
  auto play = [this](UINT id, int delay) {
    return [this, id, delay](const DialogMouse& mouse) {
      if (mouse.button == 1) {
        // On a chord line a left click chooses diagrams or keyboards as the
        // pictures the line shows: the frame moves to the picture clicked.
        if (id == kIdDiagramPicture) ChooseFrame(0);
        if (id == kIdKeyboardPicture) ChooseFrame(2);
        return;
      }
      if (mouse.button != 2) return;
      // A right click sounds the chord: the delay by the picture clicked.
      if (delay >= 0) g_chordSettings.strumDelay = delay;
      // With Control held the chord sounds on the settings' chord instrument, otherwise on program
      // 0.
      const int program = (mouse.flags & kDialogMouseControl) != 0 ? g_chordSettings.chordInstrument : 0;
      PlayChordShape(shape, tuning, g_chordSettings.strumDelay, program);
      (void)id;
    };
  };
  c.Picture(kIdDiagramPicture, m_diagramPicture, 54, 56).onMouse = play(kIdDiagramPicture, 25);
  c.Picture(kIdTabPicture, m_tabPicture, 50, 103).onMouse = play(kIdTabPicture, 25);
  c.Picture(kIdStaffPicture, m_staffPicture, 95, 151).onMouse = play(kIdStaffPicture, -1);
  c.Picture(kIdKeyboardPicture, m_keyboardPicture, 91, 36).onMouse = play(kIdKeyboardPicture, 0);
  // A right click anywhere else in the window plays the chord as well, with
  // the strum delay of the last picture clicked.
  c.onWindowMouse = play(0, -1);
  c.Button(kIdNew, "&New...", DialogButtonRole::kAction, [this] { OnNew(); });
  c.Button(kIdView, "&View", DialogButtonRole::kAction, [this] { OnView(); });
  c.Button(kIdRemove, "&Remove", DialogButtonRole::kAction, [this] { OnRemove(); });
  c.Button(IDOK, "OK", DialogButtonRole::kOk);
  c.Button(IDCANCEL, "Cancel", DialogButtonRole::kCancel);
  c.Button(kIdHelp, "&Help", DialogButtonRole::kHelp, [this] { OnHelp(); });
}

// The four lists form a labelled form in the left column, beside the pictures and the action
// buttons. The spelling box runs across the bottom.
void KDlgChordSelect::DescribeLayout(DialogLayoutItem& layout) const {
  using namespace dialog_layout;
  layout = Column({
      Row({
          Column({Form({Field(kIdRootLabel, kIdRoot), Field(kIdTypeLabel, kIdType),
                        Field(kIdVariationLabel, kIdVariation), Field(kIdNoteTypeLabel, kIdNoteType)}),
                  Ctl(kIdChordName), Stretch()}),
          Column({Ctl(kIdDiagramPicture), Ctl(kIdKeyboardPicture), Stretch()}),
          Ctl(kIdTabPicture),
          Ctl(kIdStaffPicture),
          Column({Ctl(kIdNew), Ctl(kIdView), Ctl(kIdRemove), Stretch()}),
      }),
      // A user chord's details stand where the intervals would: at the top.
      Box(kIdSpellingFrame,
          {Ctl(kIdDetails),
           Row({Ctl(kIdFirstInterval), Ctl(kIdFirstInterval + 1), Ctl(kIdFirstInterval + 2),
                Ctl(kIdFirstInterval + 3), Ctl(kIdFirstInterval + 4), Ctl(kIdFirstInterval + 5),
                Ctl(kIdFirstInterval + 6), Stretch()}),
           Row({Ctl(kIdFirstNote), Ctl(kIdFirstNote + 1), Ctl(kIdFirstNote + 2), Ctl(kIdFirstNote + 3),
                Ctl(kIdFirstNote + 4), Ctl(kIdFirstNote + 5), Ctl(kIdFirstNote + 6), Stretch()})}),
  });
}

// A negative userVarCount marks a type with no variations of its own: the empty grid, or no
// library and no user root. abs makes it count as one. Example: userVarCount -1 with libVarCount 0
// gives 1; userVarCount 2 with libVarCount 4 gives 6.
int KDlgChordSelect::VariationCount() const { return std::abs(userVarCount) + libVarCount; }

// Sets a list's selected row only if the control exists. Callers that need the list's handler call
// it themselves afterwards.
void KDlgChordSelect::Select(UINT id, int index) {
  if (DialogControl* control = Controls().Find(id)) control->value = index;
}

// Only the first failure is reported. Later calls return at once, so a chain of failed loads ends
// the dialog once, with result 2.
void KDlgChordSelect::Fail(UINT message, const char* code) {
  if (m_failed) return;
  m_failed = true;
  ReportInternalError(message, code);
  EndDialog(2);
}

// Returns null when the dictionary has no record under the key.
KTuningInfo* KDlgChordSelect::LookupInfo(const CString& tuningKey) const {
  CObject* found = nullptr;
  return g_ChordDictionary.Lookup(tuningKey, found) ? static_cast<KTuningInfo*>(found) : nullptr;
}

// Splits tuning at the fret-list marker; a marker at position 0 counts as none. The fret list runs
// up to and including the first ",12" after the marker, and is empty when there is none.
void KDlgChordSelect::SplitTuning() {
  const int marker = tuning.Find(g_FretListMarker);
  if (marker > 0) {
    m_tuningPart = tuning.Left(marker);
    const CString rest = tuning.Mid(marker + g_FretListMarker.GetLength());
    const int end = rest.Find(",12");
    // Example: after the marker, "3,5,7,12,15" finds ",12" at 5 and keeps "3,5,7,12".
    m_fretList = end > 0 ? rest.Left(end + 3) : CString();
  } else {
    m_tuningPart = tuning;
    m_fretList.Empty();
  }
  // The key the dictionary file's records of this tuning are kept under.
  m_tuningKey = MakeTuningKey(tuning);
  m_stringCount = GetTuningStringCount(tuning);
}

// Tests four cases in order. The standard tuning gives the standard text. A tuning part with a
// non-blank character at 25 gives its first 13 characters plus the note names without their last
// 12. A tuning longer than 14 whose character 12 is neither star nor blank gives 12 characters of
// its normalized name. Anything else gives the first 13 characters, trimmed.
CString KDlgChordSelect::Caption(const CString& fretListPrefix) const {
  const CString title = LoadString(kCaptionText);
  CString text = title + ": ";
  if (tuning == kStandardTuning) {
    text += LoadString(kStandardText);
  } else if (m_tuningPart.GetLength() > 25 && m_tuningPart[25] != ' ') {
    CString names;
    GetTuningNoteNames(tuning, names);
    text += m_tuningPart.Left(13);
    text.TrimRight();
    text += " + " + names.Left(names.GetLength() - 12);
  } else if (tuning.GetLength() > 14 && tuning[12] != '*' && tuning[12] != ' ') {
    text += NormalizeTuningName(tuning).Left(12);
  } else {
    CString names = m_tuningPart.Left(13);
    names.TrimLeft();
    names.TrimRight();
    text += names;
  }
  // With the prefix " (" from OnInitDialog and fret list "3,5,7,12", the caption ends in "
  // (3,5,7,12...)".
  if (!m_fretList.IsEmpty()) text += fretListPrefix + m_fretList + "...)";
  return text;
}

// Sets m_userRootPresent for the current key, and loads the user's chords of that root only if
// they are not loaded yet. key and m_userInfo must be set first.
void KDlgChordSelect::EnsureRootLoaded() {
  m_userRootPresent = 0;
  if (m_userInfo != nullptr && m_userInfo->HasKey(key) != 0) {
    m_userRootPresent = 1;
    if (m_userInfo->IsKeyLoaded(key) == 0) m_userInfo->LoadChords(m_tuningKey, key);
  }
}

// Order matters. SplitTuning must run before Caption and the dictionary lookups, which read
// m_tuningPart, m_fretList and m_tuningKey. The root must be settled before the type list is
// filled.
BOOL KDlgChordSelect::OnInitDialog() {
  KModalDialog::OnInitDialog();
  m_failed = false;
  Controls().Show(kIdRemove, false);
  SplitTuning();

  // Uses rhythm code (note code * 5 + 35) * 2, the same formula as OnNoteTypeSelected. Note code 8
  // gives (40 + 35) * 2 = 150.
  m_tabChord = std::make_unique<KChord>(0, (g_CurrentNoteCode * 5 + 35) * 2);
  m_staffChord = std::make_unique<KChord>(0, 0);
  m_topUserTypes = 0;
  m_standardTuning = tuning == kStandardTuning ? 1 : 0;
  // The catalogue serves this tuning when it is on and this is its own tuning, or when it serves
  // every tuning; shapes are then fitted by FittedShape.
  m_libraryAvailable = g_chordSettings.libraryOff == 0 && (tuning == g_chordSettings.libraryTuning ||
                                                           g_chordSettings.libraryEveryTuning != 0)
                           ? 1
                           : 0;
  Controls().SetTitle(std::string(Caption(" (").View()));

  m_userInfo = LookupInfo(m_tuningKey);
  // Finds the library tuning's own user chords, which are loaded below under that tuning's own
  // key.
  m_defaultInfo = LookupInfo(MakeTuningKey(g_chordSettings.libraryTuning));
  m_typedText.Empty();
  m_typeTyped = 0;

  // The root, and a remembered chord of the recent chords.
  const ChordRecord* remembered = nullptr;
  // A key passed in counts as typed, so the root list then reads only note letters and accidentals
  // as roots.
  m_keyTyped = key.IsEmpty() ? 0 : 1;
  if (!key.IsEmpty()) {
    for (int i = 0; i < g_RecentChordCount; ++i) {
      const ChordRecord& entry = g_RecentChords[i];
      // A recent chord is reused only when it is the major chord of the given root in this tuning.
      if (entry.text1 == key && entry.text2 == "(major)" && entry.text0 == tuning) {
        remembered = &entry;
        break;
      }
    }
  } else if (g_RecentChordCount == 0) {
    // Nothing chosen before: the major chord of the music's key.
    key = MajorRootOfKey(keySignature);
  } else {
    // With no key given, the most recent chord is taken, root and all.
    key = g_RecentChords[0].text1;
    remembered = &g_RecentChords[0];
  }
  // A root the list doesn't know falls back to "A ". Any remembered chord is dropped with it,
  // since its data belongs to the other root.
  if (ChordRootIndex(key) < 0) {
    key = "A ";
    remembered = nullptr;
  }
  m_keyIndex = ChordRootIndex(key);

  EnsureRootLoaded();
  m_defaultRootPresent = 0;
  if (m_defaultInfo != nullptr && m_defaultInfo->HasKey(key) != 0) {
    m_defaultRootPresent = 1;
    if (m_defaultInfo->IsKeyLoaded(key) == 0) m_defaultInfo->LoadChords(m_defaultInfo->GetTuningKey(), key);
  }
  Select(kIdRoot, m_keyIndex);
  Select(kIdNoteType, NoteTypeRowOfDuration(g_CurrentNoteCode));

  // FillTypeList fails only after Fail has ended the dialog, so returning TRUE here still ends
  // initialization normally.
  if (!FillTypeList(key)) return TRUE;

  if (remembered == nullptr) {
    if (m_libraryAvailable != 0) {
      typeName = "(major)";
      // The major spelling comes from its own string. The type string comes from the first row of
      // the root's catalogue block.
      if (LoadChordDllString(kChordMajorSpellingId, spelling) <= 0) {
        Fail(kMsgLookupFailed, "DC-1");
        return TRUE;
      }
      typeStringId = LibraryBlockId(m_keyIndex);
      if (!LoadTypeString("DC-2")) return TRUE;
      libVarCount = LibraryVariationCount(m_typeString);
    } else {
      // FindTypeIndex also matches by prefix, so a starred "(major)*" row is found. With no match
      // row 0 is taken; it exists because a successful FillTypeList leaves at least one entry.
      const int row = std::max(FindTypeIndex("(major)"), 0);
      const ChordTypeEntry& entry = m_types[static_cast<std::size_t>(row)];
      typeName = WithoutStar(entry.name);
      spelling = entry.spelling;
      typeStringId = entry.stringId;
      libVarCount = entry.libCount;
      m_typeString = kBlankTypeString;
    }
    variation = 1;
  } else {
    typeName = WithoutStar(remembered->text2);
    spelling = remembered->text3;
    typeStringId = remembered->value0;
    libVarCount = remembered->value1;
    // A remembered variation of 0 or below becomes 1. One above the count is reset to 1 below,
    // once the counts are known.
    variation = std::max(1, remembered->value3);
  }

  if (m_userRootPresent != 0) {
    userVarCount = m_userInfo->CountVariations(key, typeName);
  } else {
    // With no user root this gives 0 user variations when the catalogue is available, or -1 (the
    // empty grid) without it.
    userVarCount = m_libraryAvailable == 0 ? -1 : 0;
  }
  m_defaultUserVarCount = m_defaultRootPresent != 0 ? m_defaultInfo->CountVariations(key, typeName) : 0;

  // The remembered type name may no longer be listed; row 0 is then shown.
  m_typeIndex = std::max(FindTypeIndex(typeName), 0);
  Select(kIdType, m_typeIndex);
  if (variation > VariationCount()) variation = 1;
  FillVariationList();
  shape = CurrentShape();
  // CurrentShape may have failed a catalogue load, which has already closed the dialog.
  if (m_failed) return TRUE;
  ShowCurrent();
  return TRUE;
}

// Loads the current type's catalogue string into m_typeString. Ids below zero (-1 for user types,
// -2 for the empty grid) have no string and succeed without loading. code names the caller in the
// error report.
bool KDlgChordSelect::LoadTypeString(const char* code) {
  if (typeStringId < 0) return true;
  if (LoadChordDllString(typeStringId, m_typeString) <= 0) {
    Fail(kMsgLookupFailed, code);
    return false;
  }
  return true;
}

// Adapts only a seven-character shape, and only when the catalogue serves every tuning and this
// tuning differs from the library's. When the catalogue serves one tuning it is available only in
// that tuning, so nothing needs fitting.
CString KDlgChordSelect::FittedShape(const CString& chordShape) const {
  if (tuning == g_chordSettings.libraryTuning || g_chordSettings.libraryEveryTuning == 0 ||
      chordShape.GetLength() != 7)
    return chordShape;
  CString fitted;
  AdaptChordShape(g_chordSettings.libraryTuning, chordShape, tuning, &fitted);
  return fitted;
}

CString KDlgChordSelect::LibraryShape(int n) const { return FittedShape(LibraryVariation(m_typeString, n)); }

// The shape of the current variation: the catalogue's, then the user's.
CString KDlgChordSelect::CurrentShape() {
  // Variations are numbered catalogue first, then the user's. With 4 catalogue and 2 user
  // variations, variation 6 is the user's variation 6 - 4 = 2. A negative userVarCount gives the
  // empty grid.
  if (userVarCount < 0) return "0000000";
  if (variation > libVarCount) {
    if (userVarCount < 1 || m_userInfo == nullptr) return "0000000";
    return m_userInfo->GetChordField(key, typeName, variation - libVarCount, kChordFieldShape);
  }
  // If the load fails, the shape already shown stays.
  if (!LoadTypeString("DC-3")) return shape;
  return LibraryShape(variation);
}

// Rebuilds the labels 1 to VariationCount. A count of zero still gets label 1, so the list always
// has a row, and the selection is clamped to the list.
void KDlgChordSelect::FillVariationList() {
  DialogControl* list = Controls().Find(kIdVariation);
  list->items.clear();
  for (int n = 1; n <= VariationCount(); ++n)
    list->items.push_back(std::string(ChordVariationLabel(n).View()));
  if (list->items.empty()) list->items.push_back(std::string(ChordVariationLabel(1).View()));
  list->value = std::clamp(variation - 1, 0, static_cast<int>(list->items.size()) - 1);
}

// Rebuilds m_types and the type list for root: catalogue types in catalogue order, then user types
// not already listed, and the empty grid on top when the catalogue gave none. Returns false only
// after Fail.
bool KDlgChordSelect::FillTypeList(const CString& root) {
  m_types.clear();
  m_libTypeCount = 0;
  m_topUserTypes = 0;
  EnsureRootLoaded();
  const int rootIndex = ChordRootIndex(root);

  if (m_libraryAvailable != 0) {
    // Catalogue rows are chained: each row's first character, a digit, times 10 is the distance to
    // the next row's id. Example: '3' moves id on by 30, while '0' or a non-digit ends the walk.
    int id = LibraryBlockId(rootIndex);
    for (int row = 0; row < kMaxTypeRows; ++row) {
      CString text;
      if (LoadChordDllString(id, text) <= 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        Fail(kMsgLookupFailed, "DC-12");
        return false;
      }
      ChordTypeEntry entry;
      entry.stringId = id;
      entry.name = LibraryTypeName(text);
      if (text.GetLength() < 2 ||
          LoadChordDllString(kChordSpellingBase + static_cast<unsigned char>(text[1]), entry.spelling) <= 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        Fail(kMsgLookupFailed, "DC-13");
        return false;
      }
      entry.libCount = LibraryVariationCount(text);
      entry.userCount = m_userRootPresent != 0 ? m_userInfo->CountVariations(root, entry.name) : 0;
      // The star marks a catalogue type the user has variations of.
      if (entry.userCount > 0) entry.name += "*";
      m_types.push_back(entry);
      const int step = 10 * (text.GetAt(0) - '0');
      if (step <= 0 || step > 90) break;
      id += step;
    }
    m_libTypeCount = static_cast<int>(m_types.size());
  }

  if (m_userRootPresent != 0) {
    // GetNextChordName walks the user's type names of root, starting from an empty name and
    // stopping when it returns an empty one.
    for (CString name = m_userInfo->GetNextChordName(root, CString()); !name.IsEmpty();
         name = m_userInfo->GetNextChordName(root, name)) {
      // Catalogue rows carry stars, so names are compared without them. A user type already listed
      // is skipped.
      const bool listed = std::any_of(m_types.begin(), m_types.end(), [&](const ChordTypeEntry& entry) {
        return WithoutStar(entry.name) == name;
      });
      if (listed) continue;
      if (static_cast<int>(m_types.size()) >= kMaxTypeRows) {
        AfxMessageBox(kMsgTooManyTypes);
        break;
      }
      ChordTypeEntry entry;
      entry.name = name + "*";
      entry.spelling = m_userInfo->GetChordField(root, name, 1, kChordFieldDescription);
      entry.stringId = -1;
      entry.userCount = m_userInfo->CountVariations(root, name);
      // With the user-types-first setting the user's own types stand on top.
      const auto at = g_chordSettings.userTypesFirst != 0 ? m_types.begin() + m_topUserTypes : m_types.end();
      // User types placed on top keep their own order: each is inserted after those placed before
      // it.
      m_types.insert(at, entry);
      if (g_chordSettings.userTypesFirst != 0) ++m_topUserTypes;
    }
  }

  if (m_libTypeCount == 0) {
    // No catalogue type: the empty grid heads the list. The rows of the list
    // and the entries are one and the same, so they cannot fall out of step.
    ChordTypeEntry blank;
    blank.name = "Blank";
    blank.spelling = LoadString(kEmptyGridText);
    blank.stringId = -2;
    blank.userCount = -1;
    m_types.insert(m_types.begin(), blank);
    m_topUserTypes = 0;
  }

  DialogControl* list = Controls().Find(kIdType);
  list->items.clear();
  for (const ChordTypeEntry& entry : m_types) list->items.push_back(std::string(entry.name.View()));
  return true;
}

int KDlgChordSelect::FindTypeIndex(const CString& name) const {
  int best = -1;
  for (int row = 0; row < static_cast<int>(m_types.size()); ++row) {
    const CString& text = m_types[static_cast<std::size_t>(row)].name;
    if (text == name) return row;
    if (!name.IsEmpty() && text.Left(name.GetLength()) == name &&
        (best < 0 || text.GetLength() < m_types[static_cast<std::size_t>(best)].name.GetLength()))
      best = row;
  }
  return best;
}

// Picking a root refills the type list and starts at its first row and variation 1. The type
// string is loaded afresh for a catalogue type, otherwise set to the blank one.
void KDlgChordSelect::OnKeySelected() {
  // A new root drops the bass typed for the old one.
  m_typedBass.Empty();
  m_bassTyping = false;
  const int row = Controls().Find(kIdRoot)->value;
  if (row < 0 || row >= kChordRootCount) return;
  m_keyIndex = row;
  key = ChordRootCode(row);
  if (!FillTypeList(key)) return;
  variation = 1;
  m_typeIndex = 0;
  Select(kIdType, 0);
  // m_types has at least one entry after a successful fill.
  const ChordTypeEntry& entry = m_types.front();
  typeName = WithoutStar(entry.name);
  spelling = entry.spelling;
  typeStringId = entry.stringId;
  libVarCount = entry.libCount;
  userVarCount = entry.userCount;
  m_typeString = typeStringId >= 0 ? CString() : CString(kBlankTypeString);
  if (typeStringId >= 0 && !LoadTypeString("DC-8")) return;
  FillVariationList();
  shape = CurrentShape();
  ShowCurrent();
}

void KDlgChordSelect::OnTypeSelected() {
  const int row = Controls().Find(kIdType)->value;
  if (row < 0 || row >= static_cast<int>(m_types.size())) return;
  // MatchTypedText sets m_typeTyped just before calling this, so typed text survives its own
  // selection. A pick by mouse or arrow keys clears it.
  if (m_typeTyped == 0) m_typedText.Empty();
  m_typeTyped = 0;
  variation = 1;
  m_typeIndex = row;
  const ChordTypeEntry& entry = m_types[static_cast<std::size_t>(row)];
  typeStringId = entry.stringId;
  typeName = WithoutStar(entry.name);
  spelling = entry.spelling;
  libVarCount = entry.libCount;
  userVarCount = entry.userCount;
  if (typeStringId >= 0) {
    if (!LoadTypeString("DC-9")) return;
  } else {
    m_typeString = kBlankTypeString;
    // A user type with no user dictionary has nothing to show, so the old variations and pictures
    // stay.
    if (typeStringId == -1 && m_userInfo == nullptr) return;
  }
  FillVariationList();
  shape = CurrentShape();
  // A typed bass stays with the root: the new type is played over it.
  if (!m_typedBass.IsEmpty()) {
    ApplyTypedBass();
    return;
  }
  ShowCurrent();
}

void KDlgChordSelect::OnVariationSelected() {
  const int row = Controls().Find(kIdVariation)->value;
  if (row < 0 || row >= VariationCount()) return;
  variation = row + 1;
  // The empty grid gets a blank shape and the empty-grid text as its spelling.
  if (userVarCount < 0) {
    shape = "0000000";
    spelling = LoadString(kEmptyGridText);
  } else if (variation > libVarCount) {
    if (m_userInfo == nullptr) return;
    // User variations follow the catalogue's, so their own number is variation - libVarCount.
    shape = m_userInfo->GetChordField(key, typeName, variation - libVarCount, kChordFieldShape);
    spelling = m_userInfo->GetChordField(key, typeName, variation - libVarCount, kChordFieldDescription);
  } else {
    if (!LoadTypeString("DC-10")) return;
    // The spelling is read again from the byte at position 1 of the type string, as FillTypeList
    // reads it, because a user variation's description may have replaced it.
    if (m_typeString.GetLength() < 2 ||
        LoadChordDllString(kChordSpellingBase + static_cast<unsigned char>(m_typeString[1]), spelling) <= 0) {
      Fail(kMsgLookupFailed, "DC-11");
      return;
    }
    shape = LibraryShape(variation);
  }
  // Puts the type list back on the current type's row.
  Select(kIdType, m_typeIndex);
  if (!m_typedBass.IsEmpty()) {
    ApplyTypedBass();
    return;
  }
  ShowCurrent();
}

void KDlgChordSelect::OnNoteTypeSelected() {
  const int row = Controls().Find(kIdNoteType)->value;
  if (row < 0 || row >= static_cast<int>(kNoteTypeRows.size())) return;
  // Goes from row to letter to duration. Row 0 is 'w', at place 12 of the duration letters, giving
  // rhythm code (12 * 5 + 35) * 2 = 190. Choosing the current duration does nothing.
  const int duration = CString(kDurationLetters).Find(kNoteTypeLetters[row]);
  if (duration < 0 || duration == g_CurrentNoteCode) return;
  // Writes the global current note code, not a copy held by the dialog.
  g_CurrentNoteCode = duration;
  m_tabChord->SetRhythmCode((duration * 5 + 35) * 2);
  UpdateWorkChords(shape);
  DrawChordPictures();
}

void KDlgChordSelect::MatchTypedText(const CString& text, int list) {
  // Empty text puts the root and type lists back on the current chord.
  if (text.IsEmpty()) {
    Select(kIdRoot, m_keyIndex);
    Select(kIdType, m_typeIndex);
    return;
  }
  const char c = text[0];
  if (TypeBass(c)) return;
  // In the key list a note letter always names the root (the letter typed is
  // the root the musician wants, even with a root already chosen); a small b
  // or # is the accidental of the root shown, and any other character goes
  // on to the chord type.
  const bool rootLetter = (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g' && c != 'b');
  // Example: with root "E " shown, 'b' searches "Eb" and 'd' searches "D ". While m_keyTyped is 0,
  // even a non-letter is tried as a root and fails with the pitches message.
  if (list == 1 && (m_keyTyped == 0 || rootLetter || c == 'b' || c == '#')) {
    CString search;
    if (c == 'b' || c == '#') {
      search = key.Left(1) + CString(c);
    } else {
      const char upper = c >= 'a' && c <= 'g' ? static_cast<char>(c - 'a' + 'A') : c;
      search = CString(upper) + " ";
    }
    const int row = ChordRootIndex(search);
    if (row < 0) {
      Select(kIdRoot, m_keyIndex);
      AfxMessageBox(kMsgValidPitches);
      return;
    }
    m_keyTyped = 1;
    // A typed root acts like a pick from the list, then brings back the last variation used of the
    // new root's first type.
    Select(kIdRoot, row);
    OnKeySelected();
    TakeRecentVariation();
    return;
  }
  // A letter after the root, or any text in the type list: the type's name.
  Select(kIdRoot, m_keyIndex);
  GotoDlgCtrl(kIdType);
  // Typed text builds up across key presses. If the longer text matches nothing, the search
  // restarts from the last character alone. Example: "m" then "x" tries "mx", then "x".
  const CString first = m_typedText + CString(c);
  m_typedText = first;
  int row = FindTypeIndex(m_typedText);
  if (row < 0) {
    m_typedText = CString(c);
    row = FindTypeIndex(m_typedText);
  }
  if (row < 0) {
    Select(kIdType, m_typeIndex);
    // The message names both searches when they differ, joined by the "or" text.
    CString searched = first == m_typedText ? first : first + LoadString(kOrText) + m_typedText;
    CString shownKey = key;
    shownKey.TrimRight();
    CString message;
    AfxFormatString2(message, kMsgNoTypeStarting, shownKey, searched);
    AfxMessageBox(message);
    return;
  }
  m_keyTyped = 1;
  m_typeTyped = 1;
  Select(kIdType, row);
  OnTypeSelected();
  TakeRecentVariation();
}

// Reads a slash bass. '/' starts it, a letter sets the bass, and '#' sharpens the letter typed.
// 'b' flats only right after a single letter, so "Bb" takes two keys and a later 'b' starts the
// note B. Returns true when the character was used for the bass.
bool KDlgChordSelect::TypeBass(char c) {
  if (c == '/') {
    m_bassTyping = true;
    return true;
  }
  if (!m_bassTyping) return false;
  const bool letter = (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g');
  CString typed;
  if (c == '#' || (c == 'b' && m_typedBass.GetLength() == 1)) {
    if (m_typedBass.IsEmpty()) return true;
    typed = m_typedBass.Left(1) + CString(c);
  } else if (letter) {
    typed = CString(static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c));
  } else {
    // Anything else ends the bass and goes to the lists.
    m_bassTyping = false;
    return false;
  }
  // A single letter is padded with a blank, the form of the root codes, before the check.
  if (ChordRootIndex(typed.GetLength() == 1 ? typed + " " : typed) < 0) {
    AfxMessageBox(kMsgValidPitches);  // "Cb", "E#": not a note the chords name
    return true;
  }
  m_typedBass = typed;
  ApplyTypedBass();
  return true;
}

void KDlgChordSelect::ApplyTypedBass() {
  CString base;
  int pitch = -1;
  if (!SplitSlashBass("/" + m_typedBass, base, pitch)) return;
  // Only a catalogue variation of a catalogue type gets a new shape. For user variations and the
  // empty grid the shape stays and is only redrawn.
  if (userVarCount >= 0 && typeStringId >= 0 && variation <= libVarCount) {
    // This variation when it can be played over the bass, else the first
    // of the catalogue's that can.
    std::vector<CString> shapes{LibraryShape(variation)};
    // The current variation's shape leads the list, followed by every catalogue variation in
    // order.
    for (int n = 1; n <= libVarCount; ++n) shapes.push_back(LibraryShape(n));
    shape = SlashChordShape(shapes, pitch, tuning);
  }
  ShowCurrent();
}

// Passes one printable character to match as a one-character text, and reports it as taken.
bool KDlgChordSelect::Typed(int character, const std::function<void(const CString&)>& match) {
  // A blank means nothing to any list: the list keeps it.
  if (character <= ' ' || character > '~') return false;
  match(CString(static_cast<char>(character)));
  return true;
}

void KDlgChordSelect::MatchTypedNoteType(const CString& text) {
  // Letters are case-sensitive: 'h' is the "H Up" row and 'H' the "H Dn" row.
  const int row = text.GetLength() == 1 ? CString(kNoteTypeLetters).Find(text[0]) : -1;
  if (row < 0) {
    AfxMessageBox(kMsgValidNoteTypes);
    Select(kIdNoteType, NoteTypeRowOfDuration(g_CurrentNoteCode));
    return;
  }
  Select(kIdNoteType, row);
  OnNoteTypeSelected();
}

// Only the first recent entry with this root, type and tuning counts. If its variation is in range
// and not the current one, it is selected as if picked; either way the search stops there.
void KDlgChordSelect::TakeRecentVariation() {
  // The variation last used of this chord comes back when its root or type is typed.
  for (int i = 0; i < g_RecentChordCount; ++i) {
    const ChordRecord& entry = g_RecentChords[i];
    if (entry.text1 != key || WithoutStar(entry.text2) != typeName || entry.text0 != tuning) continue;
    if (entry.value3 >= 1 && entry.value3 <= VariationCount() && entry.value3 != variation) {
      Select(kIdVariation, entry.value3 - 1);
      OnVariationSelected();
    }
    return;
  }
}

void KDlgChordSelect::MatchTypedVariation(const CString& text) {
  // Gathers up to three digits; a fourth starts a new number. Example with 12 variations: '1'
  // selects 1, then '2' makes 12. '1' then '3' makes 13, which is out of range, so the number is
  // cleared and the range message shown.
  if (m_typedVariation.GetLength() >= 3) m_typedVariation.Empty();
  const int count = VariationCount();
  if (text.GetLength() == 1 && text[0] >= '0' && text[0] <= '9') {
    m_typedVariation += text;
    const int n = std::atoi(m_typedVariation.Str().c_str());
    if (n > 0 && n <= count) {
      Select(kIdVariation, n - 1);
      OnVariationSelected();
      return;
    }
  }
  m_typedVariation.Empty();
  Select(kIdVariation, variation - 1);
  // Any miss puts the list back on the current variation's row. The message gives the count's
  // label as the end of the range.
  if (count == 1) {
    AfxMessageBox(kMsgOnlyOneVariation);
  } else {
    CString message;
    AfxFormatString1(message, kMsgVariationRange, ChordVariationLabel(count).Str().c_str());
    AfxMessageBox(message);
  }
}
