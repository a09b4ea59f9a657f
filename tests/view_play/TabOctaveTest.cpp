// The octave a tablature line sounds at, in File | Export | Full Score As
// MIDI File read back with midicsv: a tablature plays the pitches a guitar
// part is written at (an octave above a guitar's sound) unless the MIDI
// preference "Play Tab, "Guitar" and "Gtr" lines 8va lower" is on; then
// its open strings sound where a guitar's do.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "doc/pref_values/Preferences.h"
#include "lines/KTabLine.h"
#include "support/MidiCsvTable.h"
#include "view/commands/CommandHandlers.h"
#include "view/commands/CommandIds.h"
#include "view_midi/MidiViewTestSupport.h"

namespace {
namespace tab_octave_test {

namespace {

namespace fs = std::filesystem;

// DADGAD, written an octave above its sound as guitar music is.
constexpr const char* kDadgad = "D A D G A D  303742474954";

class TabOctave : public miditest::MidiViewFixture {
 protected:
  void SetUp() override {
    MidiViewFixture::SetUp();
    saved_ = g_prefMidiInstruments;
  }
  void TearDown() override {
    g_prefMidiInstruments = saved_;
    MidiViewFixture::TearDown();
  }

  // The keys of the notes of the exported file, in order of onset.
  std::vector<int> ExportedKeys() {
    const fs::path path = folder.Path() / "dadgad.mid";
    SaveAs(path);
    EXPECT_TRUE(ExecuteViewCommand(*view, cmd::kExportMidi));
    std::vector<int> keys;
    std::istringstream lines(midicsv::Run(path));
    for (std::string line; std::getline(lines, line);) {
      const std::vector<std::string> f = midicsv::Fields(line);
      if (f.size() >= 6 && f[2] == "Note_on_c" && f[5] != "0") keys.push_back(std::stoi(f[4]));
    }
    return keys;
  }

 private:
  KPrefMidiInstruments saved_;
};

TEST_F(TabOctave, ANewDadgadTabPlaysItsOpenStringsAtTheWrittenOctaveUnlessTheGuitarOctaveIsOn) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  struct Case {
    const char* what;
    int octaveLower;
    std::vector<int> keys;  // the open strings from the lowest, one a quarter
  };
  const Case cases[] = {
      {"as written (the preference's default)", 0, {50, 57, 62, 67, 69, 74}},
      {"at a guitar's pitch", 1, {38, 45, 50, 55, 57, 62}},
  };
  auto* tab = new KTabLine(0, kDadgad, 0);
  // String rows 7 (the sixth, lowest) up to 2 (the first).
  for (int column = 0; column < 6; ++column)
    tab->GetObjList()->AddTail(new KChord(column, 7 - column, KChord::kFirstFret, viewtest::kTabRhythm));
  tab->UpdateTimeSigCache();
  Add(tab);
  Open(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_prefMidiInstruments.tabOctaveLower = c.octaveLower;
    EXPECT_EQ(ExportedKeys(), c.keys);
  }
}

}  // namespace

}  // namespace tab_octave_test
}  // namespace
