// A MIDI import fills its systems as a typed score's staves are filled: as
// many bars as fit when every column takes one column width, whatever blanks
// the import's spacing-out put between the columns; the notes play as the
// file does; a single staff's systems follow one another as typed staves do,
// while systems of several staves (line groups) stay parted by an empty text
// line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "SmfBytes.h"
#include "doc/NewScoreSheetWidth.h"
#include "doc/pref_values/Preferences.h"
#include "lines/KStrLine.h"
#include "model/KLineTime.h"

namespace {
namespace system_fill_test {

namespace {

using importtest::ImportFixture;
using namespace smftest;

// A melody of `bars` bars of 4/4 in notes of `ticks` each (480 a quarter)
// on the channel, its keys walking up and down within `low` .. `low` + 11.
Track Melody(const char* name, int channel, int low, int ticks, int bars) {
  Track track = {Name(0, name), Time(0, 4, 2)};
  const int notes = bars * 1920 / ticks;
  for (int i = 0; i < notes; ++i) {
    const int key = low + (i * 5) % 12;
    track.push_back(On(0, channel, key));
    track.push_back(Off(static_cast<std::uint32_t>(ticks), channel, key));
  }
  return track;
}

// The bars a staff holds: its bar lines that close music, and music after
// the last of them.
int BarsOf(const KListLine& staff) {
  const KLineTime time(staff);
  int bars = 0;
  bool music = false;
  for (const KColumnTime& column : time.Columns()) {
    if (column.kind == KColumnTime::Kind::kBar) {
      bars += music ? 1 : 0;
      music = false;
    } else if (column.kind == KColumnTime::Kind::kNotes || column.kind == KColumnTime::Kind::kRest) {
      music = true;
    }
  }
  return bars + (music ? 1 : 0);
}

struct FilledSystems {
  const char* name;
  int ticks;          // the length of every note
  int bars;           // bars of music in the file
  int barsFirst;      // what the first system holds beside its time signature and tempo
  int barsPerSystem;  // what every later system but the last holds
};

class SystemFill : public ::testing::TestWithParam<FilledSystems>, public ImportFixture {
 protected:
  void SetUp() override {
    g_midiImportMethod = 1;
    // The import's spacing out is on, as a user gets it.
    m_spacing = g_prefAutoFormat;
    g_prefAutoFormat = KPrefAutoFormat{};
    ASSERT_NE(g_prefAutoFormat.addSpaces, 0);
  }
  void TearDown() override { g_prefAutoFormat = m_spacing; }

 private:
  KPrefAutoFormat m_spacing;
};

// At the default staff length (the printed sheet's width) a system reaches 36
// columns of 18 pixels past its clef: a bar of sixteenths takes 17 columns
// with its bar line, so two bars fit; a bar of eighths takes 9, so four fit,
// and three on the first system, whose time signature and tempo mark take two
// columns. Spaced out (a blank before and after each bar line) the bars would
// take 19 and 11 columns: one and three a system.
TEST_P(SystemFill, EverySystemButTheLastHoldsTheBarsThatFitItsColumns) {
  const FilledSystems& fill = GetParam();
  const Track melody = Melody("Melody", 0, 67, fill.ticks, fill.bars);
  const MidiFileImportResult result = Import(Smf(0, 480, {melody}));
  ASSERT_NE(result.document, nullptr);
  const std::vector<KListLine*> staves = importtest::Staves(*result.document);
  ASSERT_GE(staves.size(), 2u) << importtest::Dump(*result.document);
  int total = 0;
  for (std::size_t i = 0; i < staves.size(); ++i) {
    const int bars = BarsOf(*staves[i]);
    total += bars;
    if (i == 0) {
      EXPECT_EQ(bars, fill.barsFirst) << "the first system\n" << importtest::Dump(*result.document);
    } else if (i + 1 < staves.size()) {
      EXPECT_EQ(bars, fill.barsPerSystem) << "system " << i + 1 << "\n" << importtest::Dump(*result.document);
    } else {
      EXPECT_LE(bars, fill.barsPerSystem) << "the last system";
    }
    EXPECT_LE(kNewScoreLeftEdge + staves[i]->GetWidth(0, 0, nullptr, 0), NewScoreSheetWidth())
        << "system " << i + 1 << " fits the printed sheet";
  }
  EXPECT_EQ(total, fill.bars);
  // The music is the file's, note for note.
  std::vector<importtest::Played> expected;
  for (std::size_t i = 0; i < melody.size(); ++i) {
    const Item& item = melody[i];
    if (item.bytes.size() == 3 && (item.bytes[0] & 0xF0) == 0x90)
      expected.push_back({static_cast<int>(expected.size()) * fill.ticks, item.bytes[1]});
  }
  const auto parts = importtest::PlayScore(*result.document);
  ASSERT_EQ(parts.count("Melody"), 1u);
  EXPECT_EQ(importtest::ToText(parts.at("Melody")), importtest::ToText(expected));
}

INSTANTIATE_TEST_SUITE_P(NoteValues, SystemFill,
                         ::testing::Values(FilledSystems{"Sixteenths", 120, 9, 2, 2},
                                           FilledSystems{"Eighths", 240, 11, 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

class SystemSeparation : public ::testing::Test, public ImportFixture {
 protected:
  void SetUp() override { g_midiImportMethod = 1; }
};

// What follows each system's staves: "staff" for a staff, "text" for a text
// line, "end" at the end of the score.
std::vector<std::string> AfterSystems(const CStavlinDoc& doc, std::size_t stavesPerSystem) {
  const std::vector<KLineObj*> lines = importtest::Lines(doc);
  std::vector<std::string> after;
  std::size_t run = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!KLineObj::IsNoteFamily(lines[i]->GetFamily())) {
      run = 0;
      continue;
    }
    if (++run < stavesPerSystem) continue;
    run = 0;
    if (i + 1 == lines.size()) {
      after.emplace_back("end");
    } else {
      after.emplace_back(KLineObj::IsNoteFamily(lines[i + 1]->GetFamily()) ? "staff" : "text");
    }
  }
  return after;
}

TEST_F(SystemSeparation, EverySystemIsFollowedByAnEmptyTextLineWhetherOneStaffOrAGroup) {
  struct Case {
    const char* what;
    std::vector<Track> tracks;
    std::size_t stavesPerSystem;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"one staff", {Melody("Melody", 0, 67, 120, 5)}, 1, {"text", "text", "text"}},
      // A treble and a bass part are offered as one keyboard pair: a grand
      // staff in line groups.
      {"a grand staff",
       {Melody("Right", 0, 72, 120, 5), Melody("Left", 1, 41, 120, 5)},
       2,
       {"text", "text", "text"}},
  };
  for (const Case& c : cases) {
    const MidiFileImportResult result = Import(Smf(1, 480, c.tracks));
    ASSERT_NE(result.document, nullptr) << c.what;
    std::string shown;
    for (const std::string& s : AfterSystems(*result.document, c.stavesPerSystem)) shown += s + " ";
    std::string wanted;
    for (const std::string& s : c.after) wanted += s + " ";
    EXPECT_EQ(shown, wanted) << c.what << "\n" << importtest::Dump(*result.document);
  }
}

}  // namespace

}  // namespace system_fill_test
}  // namespace
