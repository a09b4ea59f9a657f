// A guitar part in a MIDI file sounds its keys; the import writes it as
// guitar music is written, an octave above its sound, when its notes go below
// the guitar's written range. The imported score, played, sounds the keys the
// file plays, whatever staff the part was written on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "SmfBytes.h"
#include "support/CaseName.h"

namespace {
namespace guitar_track_test {

namespace {

using namespace smftest;

struct GuitarCase {
  const char* name;
  const char* trackName;
  std::vector<int> keys;  // quarter notes one after another, channel 1
  int staffType;          // the type of the staff the part is written on
  int sharps = 0;         // the file's key signature (flats below 0)
};

void PrintTo(const GuitarCase& c, std::ostream* out) { *out << c.name; }

const GuitarCase kCases[] = {
    {"a guitar part down to its low E is written an octave up and sounds its keys",
     "Acoustic Guitar",
     {40, 45, 50, 55, 59, 64},
     12},
    {"a guitar melody with a few notes below the staff is written an octave up and sounds its keys",
     "Lead Gtr",
     {57, 64, 67, 69, 71, 72, 74, 76},
     12},
    {"a guitar part in G flat keeps its C flats and C naturals",
     "Guitar",
     {51, 60, 60, 59, 54, 59, 60, 72},
     12,
     -6},
    {"a guitar part above the split stays on the treble staff at its keys", "Guitar", {60, 64, 67, 72}, 0},
    {"a low part that is not a guitar's stays at its keys on the bass staff", "Cello", {40, 45, 50, 55}, 1},
};

class GuitarTrack : public ::testing::TestWithParam<GuitarCase> {};

TEST_P(GuitarTrack, TheImportedScoreSoundsTheKeysTheFilePlays) {
  const GuitarCase& c = GetParam();
  Track track = {Name(0, c.trackName), Key(0, c.sharps)};
  std::string expected;
  long tick = 0;
  for (const int key : c.keys) {
    track.push_back(On(0, 0, key));
    track.push_back(Off(480, 0, key));
    expected += std::to_string(tick) + ":" + std::to_string(key) + " ";
    tick += 480;
  }
  importtest::ImportFixture importer;
  const MidiFileImportResult result = importer.Import(Smf(0, 480, {track}));
  ASSERT_NE(result.document, nullptr);
  ASSERT_EQ(importer.shownRows.size(), 1u);

  std::string heard;
  for (const importtest::SequencedNote& n : importtest::PlayDocument(*result.document))
    heard += std::to_string(n.tick) + ":" + std::to_string(n.key) + " ";
  EXPECT_EQ(heard, expected) << importtest::Dump(*result.document);
  const std::vector<KListLine*> staves = importtest::Staves(*result.document);
  ASSERT_FALSE(staves.empty());
  for (const KListLine* staff : staves) EXPECT_EQ(staff->GetType(), c.staffType);
}

INSTANTIATE_TEST_SUITE_P(Import, GuitarTrack, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GuitarCase>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

}  // namespace

}  // namespace guitar_track_test
}  // namespace
