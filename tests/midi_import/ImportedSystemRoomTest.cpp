// An imported score of sixteenths, laid out in its window: every system is
// followed by an empty text line, so its staff keeps only the room its notes
// take above and below (never more than a new staff's), and a sheet holds
// more systems of music that keeps within the staff.

#include <gtest/gtest.h>

#include <vector>

#include "ImportedLayout.h"

namespace {
namespace imported_system_room_test {

namespace {

using namespace smftest;

using importtest::Laid;
using importtest::LayOut;
using importtest::Sixteenths;

class ImportedSystemRoom : public importtest::ImportedLayoutFixture {};

// E4 .. F5: nothing beyond the staff's lines but stems; and C4 .. C6 by
// leaps, with ledger lines above and below and long stems.
const std::vector<int> kWithinTheStaff = {64, 67, 71, 74, 77, 72, 69, 65};
const std::vector<int> kTwoOctavesByLeaps = {60, 84, 62, 81, 64, 79, 72, 60};

// A staff's full room above and below let a sheet hold 9 systems of it.
TEST_F(ImportedSystemRoom, ASheetHoldsTenSystemsOfSixteenthsWithinTheStaff) {
  MidiFileImportResult result = Import(Smf(1, 480, {Sixteenths(kWithinTheStaff, 60)}));
  ASSERT_NE(result.document, nullptr);
  const Laid laid = LayOut(Open(std::move(result)));
  const int sheets = static_cast<int>(laid.systemsOnSheet.size()) - 1;
  ASSERT_GE(sheets, 3) << "a first, a full and a last sheet";
  for (int sheet = 2; sheet < sheets; ++sheet)
    EXPECT_GE(laid.systemsOnSheet[static_cast<size_t>(sheet)], 10) << "sheet " << sheet;
}

TEST_F(ImportedSystemRoom, AMelodyWithLedgerLinesKeepsMoreRoomThanOneWithinTheStaff) {
  MidiFileImportResult within = Import(Smf(1, 480, {Sixteenths(kWithinTheStaff, 8)}));
  ASSERT_NE(within.document, nullptr);
  const std::vector<int> small = LayOut(Open(std::move(within))).bands;
  MidiFileImportResult leaps = Import(Smf(1, 480, {Sixteenths(kTwoOctavesByLeaps, 8)}));
  ASSERT_NE(leaps.document, nullptr);
  const std::vector<int> large = LayOut(Open(std::move(leaps))).bands;
  ASSERT_EQ(small.size(), large.size());
  ASSERT_FALSE(small.empty());
  for (size_t i = 0; i < small.size(); ++i) EXPECT_LT(small[i], large[i]) << "system " << i;
}

}  // namespace

}  // namespace imported_system_room_test
}  // namespace
