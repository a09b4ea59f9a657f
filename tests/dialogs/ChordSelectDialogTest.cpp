// The chord selection dialog as a model: the type list merged from the
// catalogue and the user's chords, the variations and shapes it offers, the
// spelling line, type-ahead, and New and Remove against a dictionary file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ChordSelectFixture.h"
#include "chords/ChordAudition.h"
#include "chords/ChordCatalogue.h"
#include "chords/ChordCatalogueSources.h"
#include "chords/ChordDictionary.h"
#include "chords/ChordDictionaryWrite.h"
#include "chords/ChordNames.h"
#include "chords/ChordSettings.h"
#include "common/Globals.h"
#include "common/RecentChords.h"
#include "dialogs/KDlg8StringChordDes.h"
#include "dialogs/KDlgChordSelect.h"
#include "platform/FakeSymbolLoader.h"
#include "platform/FakeUiPort.h"
#include "support/TempFolder.h"

namespace {
namespace chord_select_dialog_test {

namespace {

// One tuning key for every user record built below and for the recent-chord records, so all of
// them name the same tuning.
const char* const kStandard = "E A D G B E  323742475156";

// A user chord record of the standard tuning.
CString UserRecord(const char* root, const char* type, const char* head, const char* details = "") {
  // The diagram text is the shape head, eight blanks and a fixed tail. Records therefore differ
  // only in root, type, details and head. The tests below show that each record built this way
  // takes 132 bytes of the dictionary file.
  return BuildChordRecord(kStandard, "323742475156", root, type, details, "",
                          CString(head) + CString(' ', 8) + " 0110" + "000640");
}

// Adds to the shared fixture a way to fill the dictionary file and reload it, and a way to read
// the type list as plain strings.
class ChordSelectDialog : public ChordSelectFixture {
 protected:
  void Dictionary(const std::vector<CString>& records) {
    // The temporary stream is opened with trunc and closed at the end of this statement, so the
    // file exists and is empty before records are appended; records from an earlier call do not
    // survive.
    std::ofstream(g_ChordFilePath.Str(), std::ios::binary | std::ios::trunc);
    // A fatal assertion in a void helper leaves only the helper, so the calling test goes on
    // running after a failed append.
    ASSERT_TRUE(AppendChordRecords(records));
    // Clearing before loading makes the in-memory dictionary hold what the file now holds. The
    // dialog reads that dictionary, not the file.
    ClearChordDictionary();
    LoadChordDictionary();
  }
  // Row names in list order, as std::string, so that whole vectors can be compared with literal
  // lists.
  std::vector<std::string> Rows(const KDlgChordSelect& dialog) {
    std::vector<std::string> rows;
    for (const ChordTypeEntry& entry : dialog.TypeRows()) rows.push_back(entry.name.Str());
    return rows;
  }
};

// Root keys are two characters, a letter and then a blank or an accidental, as "C ", "Eb" and "C#"
// show across these tests, so a bare "C" would not match.
TEST_F(ChordSelectDialog, OpensOnTheMajorChordOfTheRootAndSpellsIt) {
  KDlgChordSelect dialog;
  dialog.key = "C ";
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.typeName, "(major)");
  EXPECT_EQ(dialog.shape, "0932010");
  EXPECT_EQ(Rows(dialog).front(), "(major)");
  EXPECT_EQ(dialog.IntervalLabel(0), "R");
  EXPECT_EQ(dialog.IntervalLabel(1), "3rd");
  EXPECT_EQ(dialog.NoteLabel(1), "(E)");
  // With no user chords in the dictionary, the chosen chord comes from the catalogue and Remove is
  // hidden.
  EXPECT_FALSE(dialog.Controls().Find(KDlgChordSelect::kIdRemove)->visible);

  // A minor third over C is spelt with a flat.
  dialog.Controls().Select(KDlgChordSelect::kIdType, dialog.FindTypeIndex("m"));
  EXPECT_EQ(dialog.NoteLabel(1), "(Eb)");
  // Variation 2 of C minor, as the catalogue lists it.
  dialog.Controls().Select(KDlgChordSelect::kIdVariation, 1);
  LibraryType minor;
  // The catalogue is looked up separately, so the expected shape does not come from the dialog
  // under test.
  ASSERT_EQ(FindLibraryType(GetChordNameSources(), ChordRootIndex("C "), "m", minor), LibraryLookup::kFound);
  EXPECT_EQ(dialog.shape, LibraryVariation(minor.text, 2));
  EXPECT_EQ(dialog.variation, 2);
  ASSERT_TRUE(dialog.OnOK());
  // The shape came from the catalogue, so OK leaves isUserChord at 0.
  EXPECT_EQ(dialog.isUserChord, 0);
}

TEST_F(ChordSelectDialog, UserChordsJoinTheirTypeOrStandAlone) {
  // "m" is also a catalogue type, while "6/9" and "zz" exist only as user chords. This shows both
  // a marked catalogue row and rows that stand alone.
  Dictionary({UserRecord("C ", "m", "0935543", "barre"), UserRecord("C ", "6/9", "0932233", "colour"),
              UserRecord("C ", "zz", "0932000")});
  const struct {
    const char* what;
    int userFirst;
    std::vector<std::string> head;  // the first rows
  } cases[] = {
      {"user types after the catalogue's", 0, {"(major)", "m*", "7"}},
      {"user types first", 1, {"6/9*", "zz*", "(major)", "m*"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture resets the settings only per test. Each case sets this flag itself, before it
    // builds its dialog.
    g_chordSettings.userTypesFirst = c.userFirst;
    KDlgChordSelect dialog;
    dialog.key = "C ";
    dialog.OnInitDialog();
    const std::vector<std::string> rows = Rows(dialog);
    // This guards the slice below: begin() plus the head size must not pass end().
    ASSERT_GE(rows.size(), c.head.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + static_cast<long>(c.head.size())),
              c.head);
    // The user's C minor follows the catalogue's variations.
    dialog.Controls().Select(KDlgChordSelect::kIdType, dialog.FindTypeIndex("m*"));
    // The catalogue's C minor variations come first and the one user chord is appended. With N
    // catalogue variations the count is N + 1, and the user chord sits at list index N, which is
    // count - 1.
    const int count = dialog.VariationCount();
    EXPECT_EQ(count, dialog.libVarCount + 1);
    dialog.Controls().Select(KDlgChordSelect::kIdVariation, count - 1);
    // Only the seven-character head is compared, because the stored shape also carries the
    // record's tail.
    EXPECT_EQ(dialog.shape.Left(7), "0935543");
    EXPECT_EQ(dialog.Details(), "barre");
    EXPECT_TRUE(dialog.Controls().Find(KDlgChordSelect::kIdRemove)->visible);
    // A user-only type shows its own chord.
    dialog.Controls().Select(KDlgChordSelect::kIdType, dialog.FindTypeIndex("6/9*"));
    // The row reads "6/9*", but typeName has no star: the mark belongs to the list only.
    EXPECT_EQ(dialog.typeName, "6/9");
    EXPECT_EQ(dialog.shape.Left(7), "0932233");
  }
}

TEST_F(ChordSelectDialog, WithoutTheCatalogueTheBlankRowHeadsAlignedRows) {
  g_chordSettings.libraryOff = 1;
  KDlgChordSelect empty;
  empty.key = "C ";
  empty.OnInitDialog();
  // With the catalogue off and no user chords, one "Blank" row with a single variation is all the
  // dialog offers.
  EXPECT_EQ(Rows(empty), std::vector<std::string>{"Blank"});
  EXPECT_EQ(empty.VariationCount(), 1);
  EXPECT_EQ(empty.shape, "0000000");

  Dictionary({UserRecord("C ", "6/9", "0932233", "colour"), UserRecord("C ", "zz", "0932000", "odd")});
  KDlgChordSelect dialog;
  dialog.key = "C ";
  dialog.OnInitDialog();
  // "Blank" stays first even when user types exist, which moves each user row one place down.
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Blank", "6/9*", "zz*"}));
  // Each row stands for the type it shows.
  for (const char* type : {"zz", "6/9"}) {
    dialog.Controls().Select(KDlgChordSelect::kIdType, dialog.FindTypeIndex(CString(type) + "*"));
    EXPECT_EQ(dialog.typeName, type);
    // type is a const char*, so it is compared through std::string to compare text rather than
    // pointers.
    EXPECT_EQ(dialog.Details(), type == std::string("zz") ? "odd" : "colour");
  }
}

TEST_F(ChordSelectDialog, TypingChoosesRootsAndTypes) {
  KDlgChordSelect dialog;
  dialog.key = "E ";
  dialog.OnInitDialog();
  dialog.MatchTypedText("b", 1);
  EXPECT_EQ(dialog.key, "Eb");
  dialog.MatchTypedText("m", 2);
  EXPECT_EQ(dialog.typeName, "m");
  // Only "7" is passed, yet the type becomes "m7": the dialog keeps the earlier typed "m" and
  // matches against the longer text.
  dialog.MatchTypedText("7", 2);
  EXPECT_EQ(dialog.typeName, "m7");
  // Typing that finds a match raises no message.
  EXPECT_TRUE(m_ui.Messages().empty());

  KDlgChordSelect other;
  other.key = "C ";
  other.OnInitDialog();
  // With no match, the root stays "C " and exactly one message, id 7021, is raised.
  other.MatchTypedText("b", 1);  // there is no "Cb"
  EXPECT_EQ(other.key, "C ");
  EXPECT_EQ(m_ui.MessageIds(), std::vector<UINT>{7021});
}

TEST_F(ChordSelectDialog, RemovingTheOnlyUserVariationFallsBackToTheMajorChord) {
  // The D7 record stays in the file, so removing the C chord shrinks the file by exactly one
  // record rather than emptying it.
  Dictionary({UserRecord("C ", "zz", "0932000"), UserRecord("D ", "7", "0990212")});
  const auto before = std::filesystem::file_size(g_ChordFilePath.Str());
  KDlgChordSelect dialog;
  dialog.key = "C ";
  dialog.OnInitDialog();
  dialog.Controls().Select(KDlgChordSelect::kIdType, dialog.FindTypeIndex("zz*"));
  dialog.OnRemove();
  // One removed record of 132 bytes.
  EXPECT_EQ(std::filesystem::file_size(g_ChordFilePath.Str()), before - 132);
  // "zz" had one user variation. With it gone, the row disappears and the selection falls back to
  // the major chord.
  EXPECT_EQ(dialog.typeName, "(major)");
  EXPECT_EQ(dialog.FindTypeIndex("zz*"), -1);
  // The removed chord is recorded in g_pendingChordKeys under "Czz 1".
  EXPECT_NE(g_pendingChordKeys.Find("Czz 1"), -1);
}

TEST_F(ChordSelectDialog, ADesignedChordThatCouldNotBeStoredIsNotOffered) {
  // The dictionary file cannot be written: a folder stands in its place.
  std::filesystem::create_directories(g_ChordFilePath.Str());
  // The script answers the design dialog, naming the type "mine" and pressing OK, so OnNew goes on
  // to try storing it.
  m_ui.AnswerDialog(KDlg8StringChordDes::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlg8StringChordDes::kIdType, "mine");
    return IDOK;
  });
  KDlgChordSelect dialog;
  dialog.key = "C ";
  dialog.OnInitDialog();
  dialog.OnNew();
  // The failed write raises exactly one message, id 7012.
  EXPECT_EQ(m_ui.MessageIds(), std::vector<UINT>{7012});
  EXPECT_EQ(dialog.FindTypeIndex("mine*"), -1);
  // Nothing is added in memory either, so the dictionary stays in step with the file.
  EXPECT_EQ(g_ChordDictionary.GetCount(), 0);
}

TEST_F(ChordSelectDialog, ADesignedChordIsStoredAndBecomesTheLastVariation) {
  // Called with no records, this still creates an empty dictionary file, so the size check below
  // counts only the new record.
  Dictionary({});
  m_ui.AnswerDialog(KDlg8StringChordDes::kTemplateId, [](KModalDialog& d) {
    d.Controls().SetText(KDlg8StringChordDes::kIdType, "m");
    return IDOK;
  });
  KDlgChordSelect dialog;
  dialog.key = "C ";
  dialog.OnInitDialog();
  // Copied before OnNew, which changes dialog.shape.
  const CString designed = dialog.shape;  // the designer starts from the current chord
  dialog.OnNew();
  EXPECT_EQ(dialog.typeName, "m");
  // Variation numbers start at 1, so equal to the count means the new chord is the last variation
  // of type "m".
  EXPECT_EQ(dialog.variation, dialog.VariationCount());
  EXPECT_EQ(dialog.shape.Left(7), designed.Left(7));
  // The empty file now holds exactly one record of 132 bytes.
  EXPECT_EQ(std::filesystem::file_size(g_ChordFilePath.Str()), 132u);
}

TEST_F(ChordSelectDialog, CharactersTypedIntoTheListsChooseRootTypeVariationAndNoteType) {
  KDlgChordSelect dialog;
  dialog.key = "C ";
  dialog.OnInitDialog();
  DialogControls& c = dialog.Controls();
  // A root preset by the caller takes letters as the start of a type until
  // the type list has had the focus.
  c.Focus(KDlgChordSelect::kIdType);
  // Each step is typed into the given list and then checked against the key, type and variation
  // expected afterwards. Later steps build on the state left by earlier ones.
  const struct {
    UINT list;
    char typed;
    const char* key;
    const char* type;
    int variation;
  } steps[] = {
      {KDlgChordSelect::kIdRoot, 'e', "E ", "(major)", 1},
      {KDlgChordSelect::kIdRoot, 'b', "Eb", "(major)", 1},  // the accidental of the root shown
      {KDlgChordSelect::kIdRoot, 'm', "Eb", "m", 1},        // after the root: the type's name
      {KDlgChordSelect::kIdType, '7', "Eb", "m7", 1},
      {KDlgChordSelect::kIdVariation, '2', "Eb", "m7", 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(1, step.typed));
    // TypeChar returns true when the list takes the character.
    EXPECT_TRUE(c.TypeChar(step.list, step.typed));
    EXPECT_EQ(dialog.key, step.key);
    EXPECT_EQ(dialog.typeName, step.type);
    EXPECT_EQ(dialog.variation, step.variation);
  }
  EXPECT_TRUE(m_ui.Messages().empty());
  // In the note type list, 'h' moves the selection to index 1.
  EXPECT_TRUE(c.TypeChar(KDlgChordSelect::kIdNoteType, 'h'));
  EXPECT_EQ(c.Selected(KDlgChordSelect::kIdNoteType), 1);
  // 'z' starts no entry: one message, id 7016, is raised and the selection stays at index 1.
  EXPECT_TRUE(c.TypeChar(KDlgChordSelect::kIdNoteType, 'z'));
  EXPECT_EQ(m_ui.MessageIds(), std::vector<UINT>{7016});
  EXPECT_EQ(c.Selected(KDlgChordSelect::kIdNoteType), 1);
  // A blank is no name's start: the list keeps it.
  EXPECT_FALSE(c.TypeChar(KDlgChordSelect::kIdType, ' '));
}

TEST_F(ChordSelectDialog, ATypedChordComesBackOnItsLastUsedVariation) {
  // A recent G minor record whose last field is 2, the variation the dialog is expected to return
  // to.
  g_RecentChords[0] = ChordRecord{kStandard, "G ", "m", "", 0, 0, 0, 2};
  g_RecentChordCount = 1;
  KDlgChordSelect dialog;
  dialog.key = "C ";
  dialog.OnInitDialog();
  // The type list gets the focus first, so the 'g' below is taken as a root and not as the start
  // of a type.
  dialog.Controls().Focus(KDlgChordSelect::kIdType);
  dialog.Controls().TypeChar(KDlgChordSelect::kIdRoot, 'g');
  // G alone gives variation 1. Only once the type matches the recent G minor does variation 2 come
  // back.
  EXPECT_EQ(dialog.variation, 1);
  dialog.Controls().TypeChar(KDlgChordSelect::kIdType, 'm');
  EXPECT_EQ(dialog.typeName, "m");
  EXPECT_EQ(dialog.variation, 2);
}

TEST_F(ChordSelectDialog, TheFrameMarksThePictureTheLineTakesAndMovesOnlyOnAChordLine) {
  const struct {
    const char* what;
    int frame;
    int lineFlag;
    int after;  // the frame after a left click on the keyboard picture
  } cases[] = {
      {"chord line showing diagrams", 0, 1, 2},
      {"staff", 1, 0, 1},
      {"tablature", 3, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KDlgChordSelect dialog;
    dialog.key = "G ";
    // The three cases pair a starting frame with lineFlag: only frame 0 with lineFlag 1 moves on a
    // left click, from 0 to 2. Frames 1 and 3 stay where they are.
    dialog.pictureFrame = c.frame;
    dialog.lineFlag = c.lineFlag;
    dialog.OnInitDialog();
    // Exactly one frame is shown, the one in pictureFrame.
    for (int k = 0; k < KDlgChordSelect::kFrameCount; ++k) EXPECT_EQ(dialog.FrameShown(k), k == c.frame);
    DialogMouse left;
    dialog.Controls().Click(KDlgChordSelect::kIdKeyboardPicture, left);
    EXPECT_EQ(dialog.pictureFrame, c.after);
    EXPECT_TRUE(dialog.FrameShown(c.after));
  }
  // Only the chord-line case moved the frame, to 2, and the later cases did not change
  // frameChoice, so the setting still holds 2.
  EXPECT_EQ(g_chordSettings.frameChoice, 2);
}

// A right click sounds the chord: the picture clicked sets the strum delay
// (the staff picture and the window outside the pictures keep the last one),
// Ctrl plays it on the chord instrument; a left click outside plays nothing.
TEST_F(ChordSelectDialog, ARightClickAnywhereInTheWindowPlaysTheChord) {
  // 0 is a sentinel meaning no control. Such clicks go to ClickWindow rather than to a picture.
  constexpr UINT kWindow = 0;
  struct Played {
    int strum;
    int program;
  };
  // The rows run in order on one dialog, and some inherit the strum delay left by the row before.
  // Outside the pictures after the diagram: 25. Staff after the small picture: 0. Ctrl outside
  // after the staff: strum 0 and program 30, the chordInstrument. strumDelay 7 is never heard.
  const struct {
    const char* what;
    UINT where;
    int button;
    UINT flags;
    bool plays;
    Played played;
  } clicks[] = {
      {"right on the diagram", KDlgChordSelect::kIdDiagramPicture, 2, 0, true, {25, 0}},
      {"right outside the pictures", kWindow, 2, 0, true, {25, 0}},
      {"right on the small picture", KDlgChordSelect::kIdKeyboardPicture, 2, 0, true, {0, 0}},
      {"right on the staff", KDlgChordSelect::kIdStaffPicture, 2, 0, true, {0, 0}},
      {"right with Ctrl outside", kWindow, 2, kDialogMouseControl, true, {0, 30}},
      {"right on the tablature", KDlgChordSelect::kIdTabPicture, 2, 0, true, {25, 0}},
      {"left outside the pictures", kWindow, 1, 0, false, {}},
  };
  std::vector<std::string> heard;
  // Playback is replaced by a recorder that keeps the shape, strum and program of each play as one
  // string. The second argument is ignored.
  SetChordAudition([&](const CString& shape, const CString&, int strum, int program) {
    heard.push_back(std::string(shape.View()) + " " + std::to_string(strum) + " " + std::to_string(program));
  });
  g_chordSettings.chordInstrument = 30;
  g_chordSettings.strumDelay = 7;
  KDlgChordSelect dialog;
  dialog.key = "G ";
  dialog.OnInitDialog();
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.what);
    heard.clear();
    DialogMouse mouse;
    mouse.button = c.button;
    mouse.flags = c.flags;
    if (c.where == kWindow) {
      dialog.Controls().ClickWindow(mouse);
    } else {
      dialog.Controls().Click(c.where, mouse);
    }
    if (!c.plays) {
      EXPECT_TRUE(heard.empty());
      continue;
    }
    // Exactly one play per right click.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::string(dialog.shape.View()) + " " + std::to_string(c.played.strum) + " " +
                            std::to_string(c.played.program));
  }
  // The recorder captures heard by reference. It is removed before heard goes out of scope, so
  // later tests do not call into a dangling capture.
  SetChordAudition(nullptr);
}

}  // namespace

}  // namespace chord_select_dialog_test
}  // namespace
