// A triplet in one of two voices, typed in the real window on a staff
// bracketed with its guitar tablature: a held bass note shares its column
// with the triplet's first eighth, the three eighths are selected and
// bracketed with Ctrl+Shift+P, and Full Score As MIDI File, read back with
// midicsv, plays the triplet in a beat while the bass note keeps its whole
// length.

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "GroupedSongWindow.h"
#include "model/KExtendedObj.h"
#include "model/KListLine.h"
#include "support/MidiCsvTable.h"

namespace {
namespace voice_tuplet_window_test {

namespace {

namespace fs = std::filesystem;

struct HeldCase {
  const char* name;
  const char* held;     // the held note, typed first
  const char* triplet;  // the eighths typed over it, from its column
  const char* rest;     // the rest of the voice of the triplet
  // What the bar means at 480 ticks to the quarter.
  std::vector<midicsv::PlayedNote> written;
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

// The numbered brackets of a line as "text at column", one a line.
std::string Tuplets(KLineObj& line) {
  std::string out;
  CObList* list = line.GetAttachments();
  for (POSITION node = list->GetHeadPosition(); node != nullptr;) {
    const auto* object = static_cast<const KExtendedObj*>(list->GetNext(node));
    if (object->GetKind() == KExtendedObj::kNumberedBracket)
      out += std::string(object->GetText().View()) + " at " + std::to_string(object->GetPos()) + "\n";
  }
  return out;
}

// The columns of a line, codes and names.
std::string Text(const KListLine& line) {
  const musicnames::LineDump dump = ColumnsText(line);
  return dump.text + "\n  [" + dump.names + "]\n";
}

// The column of the line's first bar line (-1: none).
int FirstBarColumn(const KListLine& line) {
  const CObList* objects = line.GetObjList();
  for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(objects->GetNext(node));
    if (column != nullptr && column->IsBarColumn()) return column->GetPos();
  }
  return -1;
}

class VoiceTuplet : public GroupedSongWindow, public ::testing::WithParamInterface<HeldCase> {
 protected:
  std::vector<midicsv::PlayedNote> ExportMidi(const fs::path& midi) {
    AnswerSaveWith(midi);
    Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    return midicsv::PlayedNotes(midicsv::Run(midi));
  }
};

TEST_P(VoiceTuplet, OnlyTheBracketedVoiceIsShortened) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  const HeldCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  if (View().m_autoBars == 0) Key(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, QStringLiteral("B"));
  ASSERT_NE(View().m_autoBars, 0);

  Type(c.held);
  // Back to the held note's column (past the bar line that closed a full bar).
  while (View().GetCaretColumn() > 0) Key(Qt::Key_Left);
  Type(c.triplet);
  const std::string typed = Text(*staff_);
  // The three eighths, the held note's column first, selected and bracketed.
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_TRUE(View().SelectionRectShown());
  Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x10)));
  const std::string bracket = Tuplets(*staff_);
  EXPECT_FALSE(bracket.empty()) << "Ctrl+Shift+P brackets the selection\n" << typed;
  EXPECT_EQ(Tuplets(*tab_), bracket) << "the tablature takes the same bracket";
  // The voice of the triplet goes on before the bar line that closed the
  // held note's bar.
  const int barLine = FirstBarColumn(*staff_);
  ASSERT_GT(barLine, 0) << Text(*staff_);
  while (View().GetCaretColumn() < barLine) Key(Qt::Key_Right);
  Type(c.rest);
  EXPECT_EQ(FirstBarColumn(*staff_), barLine + std::string(c.rest).size() / 2)
      << "the bar takes the rest of the voice\n"
      << Text(*staff_);

  const std::vector<midicsv::PlayedNote> heard = ExportMidi(Dir() / "triplet.mid");
  std::vector<midicsv::PlayedNote> written = c.written;
  std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) {
    return std::tie(a.onset, a.pitch) < std::tie(b.onset, b.pitch);
  });
  const std::string context = "heard:\n" + midicsv::Show(heard) + "written:\n" + midicsv::Show(written) +
                              "staff:\n" + Text(*staff_) + "\n" + bracket + "tablature:\n" + Text(*tab_);
  ASSERT_EQ(heard.size(), written.size()) << context;
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(heard[i].onset, written[i].onset) << "note " << i << "\n" << context;
    EXPECT_EQ(heard[i].pitch, written[i].pitch) << "note " << i << "\n" << context;
    // Let go at most a 1/48 of a quarter before its full value, never after.
    EXPECT_LE(heard[i].length, written[i].length) << "note " << i << "\n" << context;
    EXPECT_GE(heard[i].length, written[i].length - 10) << "note " << i << "\n" << context;
  }
}

INSTANTIATE_TEST_SUITE_P(InTheWindow, VoiceTuplet,
                         ::testing::Values(
                             // D4 a whole bar under F4 A4 D5 in a triplet, then G5 and A5.
                             HeldCase{"AWholeNoteUnderAnUpperTriplet",
                                      "dw",
                                      "FtAtDt",
                                      "GqAh",
                                      {{0, 1920, 62, 0},
                                       {0, 160, 65, 0},
                                       {160, 160, 69, 0},
                                       {320, 160, 74, 0},
                                       {480, 480, 79, 0},
                                       {960, 960, 81, 0}}},
                             // B5 a whole bar over G5 E5 C5 in a triplet with stems down, then
                             // B3 and A3: the bracket stands above the staff, and the triplet is
                             // the voice with a note in each of its columns.
                             HeldCase{"AWholeNoteOverALowerTriplet",
                                      "Bw",
                                      "gTeTcT",
                                      "bQaH",
                                      {{0, 1920, 83, 0},
                                       {0, 160, 79, 0},
                                       {160, 160, 76, 0},
                                       {320, 160, 72, 0},
                                       {480, 480, 59, 0},
                                       {960, 960, 57, 0}}}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace voice_tuplet_window_test
}  // namespace
