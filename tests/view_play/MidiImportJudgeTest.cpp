// MIDI files made by an outside player (abc2midi, from short ABC tunes written
// for each feature of written time) imported with File | Import | MIDI File by
// both methods, then exported again with File | Export | Full Score As MIDI
// File: the exported file must play the tune as abc2midi's file does, note
// for note (onset, key and length within 1/48 of a quarter note), with the
// same tempo, time signature and key signature (its minor flag too). And an
// import of the program's own export gives back the same score.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/KDlgMidiImpSettings.h"
#include "midi/LinePlayEvents.h"
#include "platform/FileBytes.h"
#include "support/CaseName.h"
#include "support/MidiCsvTable.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "support/ViewTestSupport.h"
#include "view/commands/CommandHandlers.h"
#include "view/commands/CommandIds.h"
#include "view/exchange/MidiFileImport.h"

namespace {
namespace midi_import_judge_test {

namespace {

namespace fs = std::filesystem;

struct Tune {
  const char* name;
  const char* abc;
};

struct Case {
  Tune tune;
  int method;  // 1 or 2
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.tune.name << " by method " << c.method; }

// The meta events that say how the music is to be read: the first tempo, time
// signature and key signature of the file, as midicsv prints them.
std::string Conductor(const std::string& csv) {
  std::string tempo;
  std::string time;
  std::string key;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = midicsv::Fields(line);
    if (f.size() < 4) continue;
    if (f[2] == "Tempo" && tempo.empty()) tempo = "tempo " + f[3];
    if (f[2] == "Time_signature" && time.empty() && f.size() >= 5) time = "time " + f[3] + "/" + f[4];
    if (f[2] == "Key_signature" && key.empty() && f.size() >= 5) key = "key " + f[3] + " " + f[4];
  }
  return tempo + ", " + time + ", " + key;
}

// A score view whose File | Import | MIDI File and File | Export | Full Score
// As MIDI File run as the user runs them.
class ImportExportFixture : public viewtest::ViewScoreFixture {
 protected:
  void SetUp() override {
    ViewScoreFixture::SetUp();
    InstallLinePlayInterpreter();
    savedMethod_ = g_midiImportMethod;
    savedWarning_ = g_midiShortNoteWarning;
  }
  void TearDown() override {
    g_midiImportMethod = savedMethod_;
    g_midiShortNoteWarning = savedWarning_;
    KListLine::SetPlayTextInterpreter(nullptr);
    ViewScoreFixture::TearDown();
  }

  // File | Import | MIDI File | Method 1 or 2, the settings dialog confirmed
  // with the same method; the new score gets a view of its own.
  CStavlinDoc* Import(const fs::path& file, int method) {
    g_midiImportMethod = method == 1 ? 1 : 0;
    ui.AnswerDialog(KDlgMidiImpSettings::kTemplateId, [method](KModalDialog& dialog) {
      static_cast<KDlgMidiImpSettings&>(dialog).methodIndex = method == 1 ? 0 : 1;
      return IDOK;
    });
    const fileio::ReadResult bytes = fileio::ReadWholeFile(file);
    if (!bytes.ok()) return nullptr;
    MidiFileImportResult result = ImportMidiBytes(CString(file.string().c_str()), bytes.bytes);
    told.clear();
    for (const FakeUiPort::Message& m : ui.Messages()) told += m.text + "\n";
    if (result.document == nullptr) return nullptr;
    view.reset();
    imported_.push_back(std::move(result.document));
    view = std::make_unique<CStavlinView>(imported_.back().get(), &host);
    Layout(0);
    return imported_.back().get();
  }

  // File | Export | Full Score As MIDI File of the score in the view.
  bool Export(const fs::path& file) {
    ui.AnswerSaveFile([file](KSaveFileRequest& request) {
      request.fileName = CString::FromUtf8(file.string());
      return true;
    });
    return ExecuteViewCommand(*view, cmd::kExportMidi) && fs::exists(file);
  }

  // The score's staves, column by column.
  std::string Score() const {
    std::string out;
    for (int i = 0; i < view->GetDisplayLineCount(); ++i) {
      const KLineObj* line = Line(i);
      if (line != nullptr && KLineObj::IsNoteFamily(line->GetFamily())) out += DumpLine(line) + "\n";
    }
    return out;
  }

  stavlin_test::TempFolder folder{"midijudge"};
  // What the last import told the user, one message a line.
  std::string told;

 private:
  std::vector<std::unique_ptr<CStavlinDoc>> imported_;
  int savedMethod_ = 1;
  int savedWarning_ = 1;
};

class MidiImportJudge : public ImportExportFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(MidiImportJudge, TheImportedScorePlaysTheTuneAsAbc2midiDoes) {
  if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed())
    GTEST_SKIP() << "abc2midi or midicsv is not installed";
  const Case& c = GetParam();
  const fs::path abc = folder.Path() / "tune.abc";
  std::ofstream(abc, std::ios::binary) << c.tune.abc;
  const fs::path theirs = folder.Path() / "theirs.mid";
  int status = 0;
  const std::string said =
      stavlin_test::RunTool("abc2midi " + abc.string() + " 1 -o " + theirs.string(), status);
  const std::string theirCsv = midicsv::Run(theirs);
  const std::vector<midicsv::PlayedNote> expected = midicsv::PlayedNotes(theirCsv);
  ASSERT_FALSE(expected.empty()) << "abc2midi played nothing: " << said;

  ASSERT_NE(Import(theirs, c.method), nullptr) << "the import made no score";
  const std::string first = Score();
  const fs::path ours = folder.Path() / "ours.mid";
  ASSERT_TRUE(Export(ours)) << "no MIDI file was written";
  const std::string ourCsv = midicsv::Run(ours);
  const std::vector<midicsv::PlayedNote> played = midicsv::PlayedNotes(ourCsv);
  EXPECT_TRUE(midicsv::SameNotes(played, expected, 10)) << "the program:\n"
                                                        << midicsv::Show(played) << "abc2midi:\n"
                                                        << midicsv::Show(expected) << "score:\n"
                                                        << first;
  EXPECT_EQ(Conductor(ourCsv), Conductor(theirCsv));

  // The program's own file imports as the same score.
  ASSERT_NE(Import(ours, c.method), nullptr) << "the second import made no score";
  EXPECT_EQ(Score(), first);
}

const Tune kTunes[] = {
    {"notes tied across bar lines",
     "X:1\nT:Ties\nM:4/4\nL:1/8\nK:C\nC2 E2 G2 c2-|c2 G2 E2 f2-|f2 e2 d2 c2|C3 D3 E2-|E8|]\n"},
    {"dotted and broken rhythms",
     "X:1\nT:Dots\nM:4/4\nL:1/8\nK:G\nG3 A B2 d2|c>B A>G F<G A2|B<c d>e d4|G6 z2|]\n"},
    {"eighth note triplets", "X:1\nT:Triplets\nM:4/4\nL:1/8\nK:C\n(3CDE F2 (3GAB c2|(3cBA G2 E2 C2|]\n"},
    {"grace notes", "X:1\nT:Graces\nM:4/4\nL:1/8\nK:D\nd2 {e}d2 {fe}d2 A2|{g}f4 d4|]\n"},
    {"a minor key", "X:1\nT:Minor\nM:4/4\nL:1/8\nK:Am\nA2 c2 e2 c2|B2 G2 E2 ^G2|A8|]\n"},
    {"a minor key with flats", "X:1\nT:Minor\nM:3/4\nL:1/8\nK:Dm\nD2 F2 A2|_B4 A2|^c2 e2 A2|d6|]\n"},
    {"nine eight time", "X:1\nT:Slip\nM:9/8\nL:1/8\nK:D\nDFA dAF DFA|G3 B3 d3|A3 F3 D3|]\n"},
    {"three four time", "X:1\nT:Waltz\nM:3/4\nL:1/8\nK:F\nF2 A2 c2|f4 d2|c6|]\n"},
    {"two one time", "X:1\nT:Breve\nM:2/1\nL:1/4\nK:C\nC2 E2 G2 c2|B4 G4|c8|]\n"},
    {"a tempo", "X:1\nT:Slow\nM:4/4\nL:1/8\nQ:1/4=72\nK:Bb\nB2 d2 f2 d2|c2 e2 g4|f8|]\n"},
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (int method : {1, 2}) {
    for (const Tune& tune : kTunes) cases.push_back({tune, method});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Tunes, MidiImportJudge, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return viewtest::CaseName(std::string(info.param.tune.name) + " by method " +
                                                     std::to_string(info.param.method));
                         });

}  // namespace

// Every sounding note of the example tunes that come with abc2midi and
// abcm2ps, played by abc2midi (every voice and accompaniment track), reaches
// the score by either method and sounds again in the score's own MIDI file:
// as many notes, the same keys, each key's notes starting where abc2midi's
// do within what the resolution and written time allow.
struct TuneFileCase {
  const char* path;
  int method;  // 1 or 2
  // What the import or the export still gets wrong in these tunes, measured;
  // the case is skipped with it until that is mended (empty: judged).
  const char* open = "";
};

void PrintTo(const TuneFileCase& c, std::ostream* out) { *out << c.path << " by method " << c.method; }

// How far a note may move in the score: a 32nd note of rounding, and the time
// a grace note's run takes from the note it leads to, written on the beat.
constexpr long kOnsetSlack = 240;

// What differs between two lists of notes: their numbers, the keys one has
// more of than the other, and, key by key in order of time, notes that start
// further apart than the slack. Empty when they agree.
std::string NoteDifferences(const std::vector<midicsv::PlayedNote>& ours,
                            const std::vector<midicsv::PlayedNote>& theirs) {
  std::map<int, std::vector<long>> ourOnsets;
  std::map<int, std::vector<long>> theirOnsets;
  for (const midicsv::PlayedNote& n : ours) ourOnsets[n.pitch].push_back(n.onset);
  for (const midicsv::PlayedNote& n : theirs) theirOnsets[n.pitch].push_back(n.onset);
  std::string out;
  if (ours.size() != theirs.size())
    out += std::to_string(ours.size()) + " notes instead of " + std::to_string(theirs.size()) + "\n";
  std::map<int, int> keys;
  for (const auto& [key, onsets] : ourOnsets) keys[key] += static_cast<int>(onsets.size());
  for (const auto& [key, onsets] : theirOnsets) keys[key] -= static_cast<int>(onsets.size());
  for (const auto& [key, more] : keys) {
    if (more != 0) out += "key " + std::to_string(key) + ": " + std::to_string(more) + " notes more\n";
  }
  int moved = 0;
  for (auto& [key, onsets] : theirOnsets) {
    std::vector<long>& mine = ourOnsets[key];
    if (mine.size() != onsets.size()) continue;
    for (size_t i = 0; i < onsets.size(); ++i) {
      if (std::labs(mine[i] - onsets[i]) <= kOnsetSlack) continue;
      if (++moved <= 5)
        out += "key " + std::to_string(key) + " at " + std::to_string(onsets[i]) + " starts at " +
               std::to_string(mine[i]) + "\n";
    }
  }
  if (moved > 5) out += std::to_string(moved) + " notes moved in all\n";
  return out;
}

// The numbers of the tunes (X: fields) in an ABC file.
std::vector<int> TuneNumbers(const fs::path& file) {
  std::vector<int> numbers;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("X:", 0) != 0) continue;
    const size_t digit = line.find_first_of("0123456789");
    if (digit != std::string::npos) numbers.push_back(std::atoi(line.c_str() + digit));
  }
  return numbers;
}

// The notes the import said it could not place for one reason, from its
// message ("2 notes: the drum staff has no note that plays its percussion
// key (...), keys 0, 82"): how many, and their keys.
struct NamedNotes {
  int count = 0;
  std::vector<int> keys;
};

NamedNotes NotesNamed(const std::string& said, const std::string& reason) {
  NamedNotes named;
  const size_t why = said.find(reason);
  if (why == std::string::npos) return named;
  const size_t line = said.rfind('\n', why);
  named.count = std::atoi(said.c_str() + (line == std::string::npos ? 0 : line + 1));
  const size_t end = said.find('\n', why);
  const std::string text = said.substr(why, end == std::string::npos ? std::string::npos : end - why);
  const size_t keys = text.rfind(", key");
  if (keys == std::string::npos) return named;
  std::istringstream list(text.substr(text.find(' ', keys + 2) + 1));
  for (std::string key; std::getline(list, key, ',');) named.keys.push_back(std::atoi(key.c_str()));
  return named;
}

class ExampleTunes : public ImportExportFixture, public ::testing::WithParamInterface<TuneFileCase> {};

TEST_P(ExampleTunes, EveryNoteOfEveryTuneIsKeptThroughImportAndExport) {
  if (!stavlin_test::HaveTool("abc2midi") || !midicsv::Installed())
    GTEST_SKIP() << "abc2midi or midicsv is not installed (scripts/install-deps.sh installs them)";
  const TuneFileCase& c = GetParam();
  if (*c.open != '\0') GTEST_SKIP() << "not yet kept: " << c.open;
  if (!fs::exists(c.path)) GTEST_SKIP() << c.path << " is not on this machine (scripts/install-deps.sh)";
  const std::vector<int> numbers = TuneNumbers(c.path);
  ASSERT_FALSE(numbers.empty()) << c.path << " holds no tune";
  for (const int number : numbers) {
    SCOPED_TRACE("tune X:" + std::to_string(number));
    const fs::path theirs = folder.Path() / ("theirs" + std::to_string(number) + ".mid");
    int status = 0;
    const std::string said =
        stavlin_test::RunTool("abc2midi '" + std::string(c.path) + "' " + std::to_string(number) + " -o '" +
                                  theirs.string() + "'",
                              status);
    std::vector<midicsv::PlayedNote> expected = midicsv::PlayedNotes(midicsv::Run(theirs));
    ASSERT_FALSE(expected.empty()) << "abc2midi played nothing: " << said;
    ui.ClearRecords();
    ASSERT_NE(Import(theirs, c.method), nullptr) << "the import made no score";
    // Notes the import names as having no place (a drum key no drum-staff
    // note plays, a key past every position of a staff) are left out of the
    // score, exactly as many as it says.
    for (const auto& [reason, drumsOnly] :
         {std::pair{"the drum staff has no note that plays its percussion key", true},
          std::pair{"the key lies above or below every position of its staff", false}}) {
      const NamedNotes named = NotesNamed(told, reason);
      const size_t before = expected.size();
      std::erase_if(expected, [&named, only = drumsOnly](const midicsv::PlayedNote& n) {
        return (!only || n.channel == 9) &&
               std::find(named.keys.begin(), named.keys.end(), n.pitch) != named.keys.end();
      });
      EXPECT_EQ(static_cast<int>(before - expected.size()), named.count) << reason << "\n" << told;
    }
    const fs::path ours = folder.Path() / ("ours" + std::to_string(number) + ".mid");
    ASSERT_TRUE(Export(ours)) << "no MIDI file was written";
    const std::vector<midicsv::PlayedNote> played = midicsv::PlayedNotes(midicsv::Run(ours));
    EXPECT_EQ(NoteDifferences(played, expected), "");
  }
}

std::vector<TuneFileCase> TuneFileCases() {
  struct File {
    const char* path;
    const char* open[2];  // by method 1 and 2
  };
  static const File kFiles[] = {
      {"/usr/share/doc/abcmidi/examples/araber.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/baym_rebin.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/boys.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/coleraine.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/daramud.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/demo.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/dergasn.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/detune.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/drums.abc", {"", ""}},
      {"/usr/share/doc/abcmidi/examples/temperament.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/accordion.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/chinese.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/deco.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/newfeatures.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/sample.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/sample2.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/sample3.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/sample4.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/sample5.abc", {"", ""}},
      {"/usr/share/doc/abcm2ps/examples/voices.abc", {"", ""}},
  };
  std::vector<TuneFileCase> cases;
  for (int method : {1, 2}) {
    for (const File& file : kFiles) cases.push_back({file.path, method, file.open[method - 1]});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Debian, ExampleTunes, ::testing::ValuesIn(TuneFileCases()),
                         [](const ::testing::TestParamInfo<TuneFileCase>& info) {
                           const std::string path = info.param.path;
                           const std::string folder = path.find("abcm2ps") != std::string::npos ? "abcm2ps" : "abcmidi";
                           const std::string base = fs::path(path).stem().string();
                           return viewtest::CaseName("the " + folder + " " + base + " tunes by method " +
                                                     std::to_string(info.param.method));
                         });

}  // namespace midi_import_judge_test
}  // namespace
