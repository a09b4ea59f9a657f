// A grace note typed with $ on a staff bracketed with its guitar tablature,
// in the real window (or on the tablature, as $ and a fret): each line takes
// a grace note, with no time of its own, so the bar still lasts four beats;
// Full Score As MIDI File, read back with midicsv, sounds the grace once, at
// the start of its note, which sounds later by as long as the line's time
// gives the grace, and every later note on its beat.

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "GroupedSongWindow.h"
#include "model/KLineTime.h"
#include "support/MidiCsvTable.h"

namespace {
namespace tab_grace_window_test {

namespace {

namespace fs = std::filesystem;

std::string Text(const KListLine& line) {
  const musicnames::LineDump dump = ColumnsText(line);
  return dump.text + "\n  [" + dump.names + "]\n";
}

// Each column of a line as "grace", "bar" or the ticks it takes.
std::string Steps(const KListLine& line) {
  std::string out;
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(objects->GetNext(node));
    if (column == nullptr || column->IsSignatureColumn()) continue;
    if (!out.empty()) out += " ";
    if (column->IsBarColumn())
      out += "bar";
    else if (KLineTime::IsGraceColumn(*column))
      out += "grace";
    else
      out += std::to_string(KLineTime::StepOf(*column));
  }
  return out;
}

struct GraceCase {
  const char* name;
  int line;           // where the music is typed
  const char* keys;   // typed with Auto Bar Insertion on
  const char* steps;  // the columns of both lines afterwards
  int gracePitch;     // the grace note's key
  // The notes as written, the grace left out (480 ticks to the quarter); the
  // grace sounds at the start of the note at 960, which sounds later by as
  // long as the grace lasts in the line's time.
  std::vector<midicsv::PlayedNote> written;
};

constexpr long kGraceOnset = 960;

void PrintTo(const GraceCase& c, std::ostream* out) { *out << c.name; }

class TabGrace : public GroupedSongWindow, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(TabGrace, TakesNoTimeOnEitherLineAndSoundsOnce) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  const GraceCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ToLine(c.line));
  if (View().m_autoBars == 0) Key(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, QStringLiteral("B"));
  ASSERT_NE(View().m_autoBars, 0);
  Type(c.keys);
  EXPECT_EQ(Steps(*staff_), c.steps) << Text(*staff_);
  EXPECT_EQ(Steps(*tab_), c.steps) << Text(*tab_);

  const fs::path midi = Dir() / "grace.mid";
  AnswerSaveWith(midi);
  Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  const std::vector<midicsv::PlayedNote> heard = midicsv::PlayedNotes(midicsv::Run(midi));

  // How long the grace lasts in the staff's time (the column after the
  // second quarter), and the same on the tablature.
  const KLineTime staffTime(*staff_);
  const KColumnTime* grace = staffTime.At(2);
  ASSERT_NE(grace, nullptr);
  const long lead = grace->graceLength;
  ASSERT_GT(lead, 0);
  const KLineTime tabTime(*tab_);
  const KColumnTime* tabGrace = tabTime.At(2);
  ASSERT_NE(tabGrace, nullptr);
  EXPECT_EQ(tabGrace->graceLength, lead);
  std::vector<midicsv::PlayedNote> written = c.written;
  for (midicsv::PlayedNote& note : written) {
    if (note.onset != kGraceOnset) continue;
    note.onset += lead;
    note.length -= lead;
  }
  written.insert(written.begin() + 2, {kGraceOnset, lead, c.gracePitch, 0});

  const std::string context = "heard:\n" + midicsv::Show(heard) + "written:\n" + midicsv::Show(written) +
                              "staff:\n" + Text(*staff_) + "tablature:\n" + Text(*tab_);
  ASSERT_EQ(heard.size(), written.size()) << context;
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(heard[i].onset, written[i].onset) << "note " << i << "\n" << context;
    EXPECT_EQ(heard[i].pitch, written[i].pitch) << "note " << i << "\n" << context;
    EXPECT_LE(heard[i].length, written[i].length) << "note " << i << "\n" << context;
    EXPECT_GE(heard[i].length, written[i].length - 10) << "note " << i << "\n" << context;
  }
}

INSTANTIATE_TEST_SUITE_P(
    InTheWindow, TabGrace,
    ::testing::Values(
        // C5 D5, a grace D5 before E5, F5, then a bar of G5.
        GraceCase{
            "OnTheStaff",
            GroupedSongWindow::kStaffLine,
            "CqDq$EqFqGw",
            "480 480 grace 480 480 bar 1920 bar",
            74,
            {{0, 480, 72, 0}, {480, 480, 74, 0}, {960, 480, 76, 0}, {1440, 480, 77, 0}, {1920, 1920, 79, 0}}},
        // On the G string: frets 3 and 5, a grace at fret 6 before fret 7,
        // fret 9, then a bar of fret 5.
        GraceCase{"OnTheTablature",
                  GroupedSongWindow::kTabLine,
                  "q35$6q79w5",
                  "480 480 grace 480 480 bar 1920 bar",
                  73,
                  {{0, 480, 70, 0},
                   {480, 480, 72, 0},
                   {960, 480, 74, 0},
                   {1440, 480, 76, 0},
                   {1920, 1920, 72, 0}}}),
    [](const ::testing::TestParamInfo<GraceCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace tab_grace_window_test
}  // namespace
