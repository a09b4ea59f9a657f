// An imported score of sixteenths, laid out in its window: every system is
// followed by an empty text line, so its staff keeps only the room its notes
// take above and below (never more than a new staff's), and a sheet holds
// more systems of music that keeps within the staff.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ImportTestSupport.h"
#include "SmfBytes.h"
#include "doc/DocLineHooks.h"
#include "lines/KSpeedLine.h"
#include "lines/LineClasses.h"
#include "model/KExtendedObj.h"
#include "view/CStavlinView.h"
#include "view/core/FakeViewHost.h"
#include "view/core/ResetViewGlobals.h"

namespace {

using importtest::ImportFixture;
using namespace smftest;

// Sixteenths in 4/4 walking over the keys given, one after another, bar
// after bar.
Track Sixteenths(const std::vector<int>& keys, int bars) {
  Track track = {Name(0, "Melody"), Time(0, 4, 2)};
  for (int i = 0; i < bars * 16; ++i) {
    const int key = keys[static_cast<size_t>(i) % keys.size()];
    track.push_back(On(0, 0, key));
    track.push_back(Off(120, 0, key));
  }
  return track;
}

class ImportedSystemRoom : public ::testing::Test, public ImportFixture {
 protected:
  void SetUp() override {
    ResetViewGlobals();
    RegisterLineClasses();
    previousHooks_ = SetDocLineHooks(StavlinLineHooks());
    g_midiImportMethod = 1;
  }
  void TearDown() override {
    view_.reset();
    SetDocLineHooks(previousHooks_);
    ResetViewGlobals();
  }
  // The import of the file laid out in a view as its window lays it out;
  // the fixture keeps the score for the view's life.
  CStavlinView& Open(MidiFileImportResult imported) {
    view_.reset();
    result_ = std::move(imported);
    const MidiFileImportResult& result = result_;
    host_.client = RECT{0, 0, 1000, 800};
    view_ = std::make_unique<CStavlinView>(result.document.get(), &host_);
    view_->OnInitialUpdate();
    FinishMidiImportInView(*view_, result);
    view_->CountPages();
    return *view_;
  }

 private:
  FakeViewHost host_;
  MidiFileImportResult result_;
  std::unique_ptr<CStavlinView> view_;
  KDocLineHooks previousHooks_;
};

// E4 .. F5: nothing beyond the staff's lines but stems; and C4 .. C6 by
// leaps, with ledger lines above and below and long stems.
const std::vector<int> kWithinTheStaff = {64, 67, 71, 74, 77, 72, 69, 65};
const std::vector<int> kTwoOctavesByLeaps = {60, 84, 62, 81, 64, 79, 72, 60};

// The staves' bands of the import laid out (top to bottom, in pixels), and
// the systems on each sheet (index 1 the first).
struct Laid {
  std::vector<int> bands;
  std::vector<int> systemsOnSheet;
};

Laid LayOut(CStavlinView& view) {
  Laid laid;
  laid.systemsOnSheet.assign(static_cast<size_t>(view.m_pageCount) + 1, 0);
  for (int d = 0; d < view.GetDisplayLineCount(); ++d) {
    const DisplayLine& entry = view.GetDisplayEntry(d);
    KLineObj* line = view.GetDisplayLineObj(d);
    if (line == nullptr || line->GetFamily() != KLineObj::kFamilyStaff) continue;
    const int sheet = entry.extra[CStavlinView::kPageCode] / 10;
    if (sheet >= 1 && sheet < static_cast<int>(laid.systemsOnSheet.size()))
      ++laid.systemsOnSheet[static_cast<size_t>(sheet)];
    laid.bands.push_back(entry.bottom - entry.top);
  }
  return laid;
}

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
