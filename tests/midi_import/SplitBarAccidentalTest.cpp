// A bar of the imported score wider than a system (here 64 notes of a 64th)
// is cut in two by the system break. An accidental written in the bar's first
// part holds to the bar line as played: the second part, on a staff of its
// own that starts with no accidentals in force, writes the sign again, so
// every C sharp of the file still sounds C sharp.

#include <gtest/gtest.h>

#include <string>

#include "ImportTestSupport.h"
#include "SmfBytes.h"

namespace {
namespace split_bar_accidental_test {

namespace {

using namespace smftest;

TEST(ImportedSystems, AnAccidentalHoldsInTheBarsPartAfterASystemBreak) {
  Track track;
  std::string expected;
  for (int i = 0; i < 64; ++i) {
    const int key = i % 2 == 0 ? 61 : 64;  // C sharp and E by turns
    track.push_back(On(0, 0, key));
    track.push_back(Off(30, 0, key));
    expected += std::to_string(i * 30) + ":" + std::to_string(key) + " ";
  }
  importtest::ImportFixture importer;
  importer.settingsScript = [](KDlgMidiImpSettings& dialog) {
    dialog.SelectRows({0});
    dialog.OnResolution(3);  // 1/64
    dialog.OnStaffType(KDlgMidiImpSettings::kTreble);
    return IDOK;
  };
  const MidiFileImportResult result = importer.Import(Smf(0, 480, {track}));
  ASSERT_NE(result.document, nullptr);
  ASSERT_GE(importtest::Staves(*result.document).size(), 2u) << "the bar fits one system: it is not cut";
  std::string heard;
  for (const importtest::SequencedNote& n : importtest::PlayDocument(*result.document))
    heard += std::to_string(n.tick) + ":" + std::to_string(n.key) + " ";
  EXPECT_EQ(heard, expected) << importtest::Dump(*result.document);
}

}  // namespace

}  // namespace split_bar_accidental_test
}  // namespace
