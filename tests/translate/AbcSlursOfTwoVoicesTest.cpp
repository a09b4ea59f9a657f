// Slurs of the two voices of a bar that overlap in time: each voice's slur
// is ordinary music, and ABC writes it in its own voice ("z2(d2e2f2) &
// (A2Bc)d4"). The writer keeps both where the reader reads them back as
// they are (the upper voice of a bar is read before the lower one, and a
// ")" closes the open slur that starts last), and the text read back holds
// the same slurs, plays the same notes and writes the same text again.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AbcReaderTestSupport.h"
#include "lines/KStaffLine.h"
#include "model/KExtendedObj.h"
#include "model/KLineTime.h"
#include "support/AbcStaffReadBack.h"
#include "support/CaseName.h"

namespace {
namespace abc_slurs_of_two_voices_test {

namespace {

using stavlin_test::PlayedOnStaff;
using stavlin_test::ReadAbcStaves;

// The staff's slurs as "start-end" by the times of the columns their ends
// stand on (the right end's column as playback reads it), in order.
std::string SlursOf(KStaffLine& staff) {
  constexpr int kColumnWidth = 18;
  const KLineTime time(staff);
  const auto startOf = [&](int column) {
    const KColumnTime* at = time.At(column);
    return at == nullptr ? std::string("?") : std::to_string(at->start);
  };
  std::vector<std::string> slurs;
  CObList* marks = staff.GetAttachments();
  for (POSITION node = marks->GetHeadPosition(); node != nullptr;) {
    const auto* mark = dynamic_cast<const KExtendedObj*>(marks->GetNext(node));
    if (mark == nullptr || mark->GetKind() != KExtendedObj::kSlur) continue;
    const int right = mark->GetPos() * kColumnWidth + mark->GetOffset().x + mark->GetSize().cx;
    slurs.push_back(startOf(mark->GetPos()) + '-' + startOf(right / kColumnWidth));
  }
  std::sort(slurs.begin(), slurs.end());
  std::string out;
  for (const std::string& slur : slurs) out += (out.empty() ? "" : " ") + slur;
  return out;
}

struct SlursCase {
  const char* name;
  const char* music;  // under L:1/8, K:C
  const char* slurs;  // SlursOf the staff read, and of the staff its text reads back as
};

void PrintTo(const SlursCase& c, std::ostream* os) { *os << c.name; }

class AbcSlursOfTwoVoices : public AbcWriterTest, public ::testing::WithParamInterface<SlursCase> {};

TEST_P(AbcSlursOfTwoVoices, AreBothWrittenAndReadBackOnTheirNotes) {
  const SlursCase& c = GetParam();
  std::vector<std::unique_ptr<KStaffLine>> staves =
      ReadAbcStaves(std::string("X:1\nM:4/4\nL:1/8\nK:C\n") + c.music);
  ASSERT_EQ(staves.size(), 1u);
  ASSERT_EQ(SlursOf(*staves[0]), c.slurs) << "as read from " << c.music;
  const std::string music = Written(*staves[0]);
  ResetAbcReaderState();
  std::vector<std::unique_ptr<KStaffLine>> back = ReadAbcStaves("L:1/8\r\nK:C\r\n" + music);
  ASSERT_EQ(back.size(), 1u) << music;
  EXPECT_EQ(SlursOf(*back[0]), c.slurs) << music;
  EXPECT_EQ(PlayedOnStaff(*back[0], true), PlayedOnStaff(*staves[0], true)) << music;
  EXPECT_EQ(Written(*back[0]), music);
}

INSTANTIATE_TEST_SUITE_P(
    Slurs, AbcSlursOfTwoVoices,
    ::testing::Values(
        SlursCase{"a slur of the upper voice that starts inside one of the lower voice and ends after it",
                  "z2(d2e2f2) & (A2Bc)d4|", "0-720 480-1440"},
        SlursCase{"a slur of the upper voice over the bar line and one of the lower voice after the bar line "
                  "that starts before it ends",
                  "c4 (d4 & C8 | e2 f3) g3 & z (E3 F4) |", "2160-2880 960-2400"},
        SlursCase{"a slur of the lower voice over the bar line and one of the upper voice after the bar line "
                  "that starts before it ends",
                  "c4 d4 & C4 (D4 | z(e2f2g3) & E2F2) G4 |", "2160-3120 960-2400"},
        SlursCase{"slurs of both voices that end on columns of both voices' notes",
                  "(c2d2e2)f2 & z3(A B2c2)|", "0-960 720-1440"},
        SlursCase{
            "a slur of the upper voice that ends on a column of both voices' notes after the lower one's",
            "z(c3d2)e2 & (A2B2)c4|", "0-480 240-960"},
        SlursCase{"slurs of three voices, the third one's joining the upper voice's notes",
                  "z2(d2e2f2) & (A2Bc)d4 & z4 (F,2G,2)|", "0-720 480-1440 960-1440"}),
    [](const ::testing::TestParamInfo<SlursCase>& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace abc_slurs_of_two_voices_test
}  // namespace
