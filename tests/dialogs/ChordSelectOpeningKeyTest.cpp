// The root the chord selection dialog opens on when it is given none: the
// major chord of the music's key the first time, then the last chord chosen.

#include <gtest/gtest.h>

#include "chords/ChordCatalogueSources.h"
#include "chords/ChordDictionary.h"
#include "chords/ChordSettings.h"
#include "common/Globals.h"
#include "common/RecentChords.h"
#include "dialogs/KDlgChordSelect.h"
#include "platform/FakeSymbolLoader.h"
#include "platform/FakeUiPort.h"
#include "support/TempFolder.h"

namespace {

class ChordSelectOpeningKey : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetChordDictionary();
    ResetChordSettings();
    ClearRecentChords();
    g_ChordFilePath = (m_folder.Path() / "ZODireda.dat").string().c_str();
    InstallChordNameSources();
  }
  void TearDown() override {
    ResetChordNameSources();
    ResetChordDictionary();
    ResetChordSettings();
    ClearRecentChords();
    ResetCommonGlobals();
  }

  stavlin_test::TempFolder m_folder{"chordkey"};
  FakeUiPort m_ui;
  ScopedUiPort m_scope{m_ui};
  FakeSymbolLoader m_symbols;
  ScopedSymbolLoader m_symbolScope{m_symbols};
};

TEST_F(ChordSelectOpeningKey, TheFirstPickOpensOnTheMajorChordOfTheMusicsKey) {
  struct Case {
    int keySignature;  // accidentals * 2, + 1 for flats
    const char* root;
  } cases[] = {{0, "C "}, {2, "G "}, {3, "F "}, {6, "A "}, {7, "Eb"}, {14, "C#"}, {15, "B "}, {16, "C "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keySignature);
    KDlgChordSelect dialog;
    dialog.keySignature = c.keySignature;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.key, c.root);
    EXPECT_EQ(dialog.typeName, "(major)");
  }
}

TEST_F(ChordSelectOpeningKey, AfterAPickItOpensOnTheLastChordWhateverTheKey) {
  g_RecentChords[0] = ChordRecord{"E A D G B E  323742475156", "D ", "m", "", 0, 0, 0, 1};
  g_RecentChordCount = 1;
  KDlgChordSelect dialog;
  dialog.keySignature = 0;
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.key, "D ");
  EXPECT_EQ(dialog.typeName, "m");
}

}  // namespace
