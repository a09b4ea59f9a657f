#pragma once
// A chord dialog test's world: an empty dictionary file in a folder of its
// own, the catalogue's name sources, no recent chords, a fake window port and
// symbol loader; everything put back afterwards.

#include <gtest/gtest.h>

#include "chords/ChordCatalogueSources.h"
#include "chords/ChordDictionary.h"
#include "chords/ChordSettings.h"
#include "common/Globals.h"
#include "common/RecentChords.h"
#include "platform/FakeSymbolLoader.h"
#include "platform/FakeUiPort.h"
#include "support/TempFolder.h"

class ChordSelectFixture : public ::testing::Test {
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

  stavlin_test::TempFolder m_folder{"chordselect"};
  FakeUiPort m_ui;
  ScopedUiPort m_scope{m_ui};
  FakeSymbolLoader m_symbols;
  ScopedSymbolLoader m_symbolScope{m_symbols};
};
