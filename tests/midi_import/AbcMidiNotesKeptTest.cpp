// Short ABC tunes, each written in a form whose MIDI file (made by abc2midi)
// the import once got wrong, imported by both methods: the score plays every
// note abc2midi plays, with the same key, where abc2midi starts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ImportTestSupport.h"
#include "SmfBytes.h"
#include "midi/LinePlayEvents.h"
#include "midi/Performance.h"
#include "midi/PlaySequencer.h"
#include "platform/FileBytes.h"
#include "support/CaseName.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

namespace {
namespace abc_midi_notes_kept_test {

namespace {

namespace fs = std::filesystem;

using Heard = importtest::SequencedNote;
using importtest::PlayDocument;

// What differs: notes of abc2midi's the score lacks or starts elsewhere, and
// notes of the score abc2midi does not play. Empty when they agree.
std::string Differences(const std::vector<Heard>& ours, const std::vector<midicsv::PlayedNote>& theirs,
                        long slack) {
  std::vector<bool> used(ours.size(), false);
  std::string out;
  for (const midicsv::PlayedNote& n : theirs) {
    bool found = false;
    for (size_t i = 0; i < ours.size() && !found; ++i) {
      if (used[i] || ours[i].key != n.pitch || std::labs(ours[i].tick - n.onset) > slack) continue;
      used[i] = true;
      found = true;
    }
    if (!found) out += "missing key " + std::to_string(n.pitch) + " at " + std::to_string(n.onset) + "\n";
  }
  for (size_t i = 0; i < ours.size(); ++i) {
    if (!used[i])
      out += "extra key " + std::to_string(ours[i].key) + " at " + std::to_string(ours[i].tick) + "\n";
  }
  return out;
}

struct TuneCase {
  const char* name;
  const char* abc;
  // Ticks a note may start away from abc2midi's: abc2midi starts each note
  // a tick late, and rolls a chord, starting each of its notes ten ticks
  // after the one before, where the score's notes start on the beat.
  long slack = 10;
};

void PrintTo(const TuneCase& c, std::ostream* out) { *out << c.name; }

class AbcMidiNotesKept : public ::testing::TestWithParam<std::tuple<TuneCase, int>>,
                         public importtest::ImportFixture {
 protected:
  void SetUp() override {
    saved_ = g_midiImportMethod;
    const int method = std::get<1>(GetParam());
    g_midiImportMethod = method == 1 ? 1 : 0;
    settingsScript = [method](KDlgMidiImpSettings& dialog) {
      dialog.methodIndex = method == 1 ? 0 : 1;
      return IDOK;
    };
  }
  void TearDown() override { g_midiImportMethod = saved_; }

  // The messages the import showed, joined.
  std::string Said() const {
    std::string said;
    for (const FakeUiPort::Message& m : ui.Messages()) said += m.text + "\n";
    return said;
  }

  stavlin_test::TempFolder folder{"abcmidikept"};

 private:
  int saved_ = 1;
};

TEST_P(AbcMidiNotesKept, TheScorePlaysEveryNoteWhereAbc2midiDoes) {
  if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed())
    GTEST_SKIP() << "abc2midi or midicsv is not installed (scripts/install-deps.sh installs them)";
  const TuneCase& tune = std::get<0>(GetParam());
  const fs::path abc = folder.Path() / "tune.abc";
  std::ofstream(abc, std::ios::binary) << tune.abc;
  const fs::path mid = folder.Path() / "tune.mid";
  int status = 0;
  const std::string said =
      stavlin_test::RunTool("abc2midi " + abc.string() + " 1 -o " + mid.string(), status);
  const std::vector<midicsv::PlayedNote> expected = midicsv::PlayedNotes(midicsv::Run(mid));
  ASSERT_FALSE(expected.empty()) << "abc2midi played nothing: " << said;
  const fileio::ReadResult bytes = fileio::ReadWholeFile(mid);
  ASSERT_TRUE(bytes.ok());
  const MidiFileImportResult result = Import(bytes.bytes, "/music/tune.mid");
  ASSERT_NE(result.document, nullptr) << Said();
  EXPECT_EQ(Differences(PlayDocument(*result.document), expected, tune.slack), "")
      << importtest::Dump(*result.document);
}

const TuneCase kTunes[] = {
    // Sixteenth triplets, the first ending on a rest, the second starting on
    // one: two notes a step apart beside a step of silence.
    {"triplets that end and start with a rest",
     "X:1\nL:1/16\nM:4/4\nK:C\n(3CDz(3zGA B/c/d/z/z/c/B/A/ G8|C16|]\n"},
    // A jig played long-short (abc2midi's broken rhythm at a ratio of 2 to
    // 1): each pair is a quarter and an eighth under a triplet bracket,
    // and the bar keeps its length.
    {"a jig played long short", "X:1\nM:6/8\nL:1/8\n%%MIDI ratio 2 1\nK:Am\nE>AA ABc|B>ee e2d|A6|]\n"},
    // A unison of D (no second spelling with one sign): both strikes sound.
    // abc2midi rolls each chord here and below: a 32nd note of slack.
    {"a unison", "X:1\nM:4/4\nL:1/4\nK:D\n[dd] [cc] [FA] z|]\n", 60},
    // G sharp and A flat, key 80 both, struck ten ticks apart and held
    // together.
    {"a chord that spells one key twice", "X:1\nM:6/8\nL:1/8\nK:G\n[^c^d] [^c^e] [^c=d=f^g_a_b] z3|]\n", 60},
};

INSTANTIATE_TEST_SUITE_P(Tunes, AbcMidiNotesKept,
                         ::testing::Combine(::testing::ValuesIn(kTunes), ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<TuneCase, int>>& info) {
                           return viewtest::CaseName(std::string(std::get<0>(info.param).name) +
                                                     " by method " + std::to_string(std::get<1>(info.param)));
                         });

// A note the score cannot write is not written as another key: the import
// leaves it out, names its key and why, and keeps the notes around it in
// time. A drum key no drum-staff note plays (82, a shaker, lies past the
// General MIDI percussion keys), and a key below every position of a staff
// (key 0, which abc2midi plays for some accompaniment patterns).
struct UnwritableCase {
  const char* name;
  int channel;
  int key;
  int before;  // the keys played around it
  int after;
  const char* said;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class UnwritableNotes : public ::testing::TestWithParam<std::tuple<UnwritableCase, int>> {};

TEST_P(UnwritableNotes, AreNamedNotReplaced) {
  using namespace smftest;
  const auto& [c, method] = GetParam();
  importtest::ImportFixture import;
  const int saved = g_midiImportMethod;
  g_midiImportMethod = method == 1 ? 1 : 0;
  import.settingsScript = [method = method](KDlgMidiImpSettings & dialog) {
    dialog.methodIndex = method == 1 ? 0 : 1;
  return IDOK;
};
const MidiFileImportResult result = import.Import(
    Smf(0, 480,
        {{On(0, c.channel, c.before), Off(240, c.channel, c.before), On(240, c.channel, c.key),
          Off(240, c.channel, c.key), On(240, c.channel, c.after), Off(480, c.channel, c.after)}}));
g_midiImportMethod = saved;
ASSERT_NE(result.document, nullptr);
std::string heard;
for (const Heard& h : PlayDocument(*result.document))
  heard += std::to_string(h.tick) + ":" + std::to_string(h.key) + " ";
EXPECT_EQ(heard, "0:" + std::to_string(c.before) + " 960:" + std::to_string(c.after) + " ")
    << importtest::Dump(*result.document);
std::string said;
for (const FakeUiPort::Message& m : import.ui.Messages()) said += m.text + "\n";
EXPECT_NE(said.find(c.said), std::string::npos) << said;
}

const UnwritableCase kUnwritable[] = {
    {"a drum key no drum staff note plays", 9, 82, 38, 36,
     "1 note: the drum staff has no note that plays its percussion key (it plays keys 35 to 81), key 82"},
    {"a key below every staff position", 0, 0, 60, 62,
     "1 note: the key lies above or below every position of its staff, key 0"},
};

INSTANTIATE_TEST_SUITE_P(Import, UnwritableNotes,
                         ::testing::Combine(::testing::ValuesIn(kUnwritable), ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<UnwritableCase, int>>& info) {
                           return viewtest::CaseName(std::string(std::get<0>(info.param).name) +
                                                     " by method " + std::to_string(std::get<1>(info.param)));
                         });

}  // namespace

}  // namespace abc_midi_notes_kept_test
}  // namespace
