// Two voices on one staff, typed in the real window: a melody of eighths
// with stems up over half notes held with stems down, entered as a user
// enters them (the held note, back one column, the melody over it), with
// Auto Bar Insertion on. The bar closes when both voices have filled it,
// and Full Score As MIDI File, read back with midicsv, plays each voice in
// its own time: the half notes sound under the eighths, not after them.

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "ScoreWindow.h"
#include "doc/CStavlinDoc.h"
#include "doc/pref_values/Preferences.h"
#include "lines/KStaffLine.h"
#include "model/KChord.h"
#include "model/KListLine.h"
#include "platform/Registry.h"
#include "support/MidiCsvTable.h"
#include "view/CStavlinView.h"
#include "view/commands/CommandIds.h"
#include "view/qt/KViewWidget.h"

namespace {
namespace two_voices_entry_test {

namespace {

namespace fs = std::filesystem;

class TwoVoicesInTheWindow : public ScoreWindowTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseArrowCursor();
    ASSERT_NO_FATAL_FAILURE(OpenScore("voices.svd", ScoreLines::kStaff));
    ASSERT_NO_FATAL_FAILURE(ToLine(kStaffLine));
  }

  // The sounding columns of the staff as "notes/bar": for each column, how
  // many heads it holds, "|" for a bar line.
  std::string Shape() const {
    std::string out;
    const CObList* objects = staff_->GetObjList();
    for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
      const auto* column = dynamic_cast<const KChord*>(objects->GetNext(node));
      if (column == nullptr || column->IsSignatureColumn()) continue;
      out += column->IsBarColumn() ? "|" : std::to_string(column->GetNoteCount());
    }
    return out;
  }

  // As Shape, with "_" for each empty column between two that hold something.
  std::string ShapeWithGaps() const {
    std::string out;
    int next = -1;
    const CObList* objects = staff_->GetObjList();
    for (POSITION node = objects->GetHeadPosition(); node != nullptr;) {
      const auto* column = dynamic_cast<const KChord*>(objects->GetNext(node));
      if (column == nullptr || column->IsSignatureColumn()) continue;
      for (int gap = next; gap >= 0 && gap < column->GetPos(); ++gap) out += '_';
      out += column->IsBarColumn() ? "|" : std::to_string(column->GetNoteCount());
      next = column->GetPos() + 1;
    }
    return out;
  }
  // Runs one step: "<" Left, ">" Right, "$" End, anything else typed.
  void Step(const std::string& keys) {
    for (const char c : keys) {
      if (c == '<') {
        Key(Qt::Key_Left);
      } else if (c == '>') {
        Key(Qt::Key_Right);
      } else if (c == '$') {
        Key(Qt::Key_End);
      } else {
        const char one[2] = {c, '\0'};
        Type(one);
      }
    }
  }
};

// Typing on with Auto Bar Insertion on, each step and the staff after it.
struct TypingCase {
  const char* name;
  bool advance;  // Options | Advance Caret
  std::vector<std::pair<const char*, const char*>> steps;
};
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class TypingOnWithBars : public TwoVoicesInTheWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingOnWithBars, EveryFullBarGetsItsLineAndNoEmptyColumnIsLeft) {
  const TypingCase& c = GetParam();
  if (View().m_autoBars == 0) Key(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, QStringLiteral("B"));
  ASSERT_NE(View().m_autoBars, 0);
  if ((g_prefEntryOptions.advanceAfterNote != 0) != c.advance) Trigger(cmd::kOptionsAdvanceCaret);
  ASSERT_EQ(g_prefEntryOptions.advanceAfterNote != 0, c.advance);
  for (const auto& [keys, shape] : c.steps) {
    Step(keys);
    EXPECT_EQ(ShapeWithGaps(), shape) << "after " << keys;
  }
  EXPECT_TRUE(ui_.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bars, TypingOnWithBars,
    ::testing::Values(
        // The caret stays on each note; Right goes on. After the note that
        // fills the bar, Right stands on the new bar line, and the next note
        // opens the next bar after it.
        TypingCase{"AdvanceOffRightAfterEachNote",
                   false,
                   {{"q>q>q>q", "1111|"}, {">q", "1111|1"}, {">q>q>q", "1111|1111|"}, {">q", "1111|1111|1"}}},
        // Two voices, the caret left in place: the held note, then the
        // melody's first note in the same column.
        TypingCase{"AdvanceOffTwoVoicesInOneColumn",
                   false,
                   {{"eH", "1"},
                    {"Et", "2"},
                    {">t>t>t", "2111"},
                    {">eHEt>t>t>t", "21112111|"},
                    {">eH", "21112111|1"},
                    {"Et>t>t>t>eHEt>t>t>t", "21112111|21112111|"}}},
        // Right past the music, or End, then a note: it follows the music.
        TypingCase{
            "AdvanceOnRightPastTheMusic", true, {{"qqqq", "1111|"}, {">>q", "1111|1"}, {">q", "1111|11"}}},
        TypingCase{"AdvanceOnEndThenRight", true, {{"qqq", "111"}, {"<<$>q", "1111|"}, {"$>>q", "1111|1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoVoicesInTheWindow, AMelodyOverHeldNotesExportsEachVoiceInItsOwnTime) {
  if (!midicsv::Installed()) GTEST_SKIP() << "midicsv is not installed";
  if (View().m_autoBars == 0) Key(Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, QStringLiteral("B"));
  ASSERT_NE(View().m_autoBars, 0) << "Shift+Alt+B switches Auto Bar Insertion on";

  // E4 as a half note with its stem down, back one column, E5 and four
  // eighths with stems up over it.
  Type("eH");
  EXPECT_EQ(Shape(), "1");
  Key(Qt::Key_Left);
  Type("Etttt");
  EXPECT_EQ(Shape(), "2111") << "the first eighth stands in the half note's column";
  // The second half of the bar the same way; the bar closes once both
  // voices have filled it.
  Type("eH");
  Key(Qt::Key_Left);
  Type("Etttt");
  EXPECT_EQ(Shape(), "21112111|");
  EXPECT_TRUE(ui_.Messages().empty());

  // Full Score As MIDI File.
  const fs::path midi = Dir() / "voices.mid";
  AnswerSaveWith(midi);
  Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  const std::vector<midicsv::PlayedNote> heard = midicsv::PlayedNotes(midicsv::Run(midi));
  // What the music means at 480 ticks to the quarter: the half notes at 0
  // and 960 under eighths every 240 ticks.
  std::vector<midicsv::PlayedNote> written;
  for (long half = 0; half < 2; ++half) {
    written.push_back({half * 960, 960, 64, 0});
    for (long eighth = 0; eighth < 4; ++eighth) written.push_back({half * 960 + eighth * 240, 240, 76, 0});
  }
  std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) {
    return std::tie(a.onset, a.pitch) < std::tie(b.onset, b.pitch);
  });
  ASSERT_EQ(heard.size(), written.size()) << "heard:\n"
                                          << midicsv::Show(heard) << "written:\n"
                                          << midicsv::Show(written);
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(heard[i].onset, written[i].onset) << "note " << i << "\n" << midicsv::Show(heard);
    EXPECT_EQ(heard[i].pitch, written[i].pitch) << "note " << i << "\n" << midicsv::Show(heard);
    // Let go at most a 1/48 of a quarter before its full value, never after.
    EXPECT_LE(heard[i].length, written[i].length) << "note " << i << "\n" << midicsv::Show(heard);
    EXPECT_GE(heard[i].length, written[i].length - 10) << "note " << i << "\n" << midicsv::Show(heard);
  }
}

}  // namespace

}  // namespace two_voices_entry_test
}  // namespace
