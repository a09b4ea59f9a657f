#pragma once
// A MIDI import laid out in a score view as its window lays it out, and what
// the layout made of it: the staves' bands and the systems on each sheet.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ImportTestSupport.h"
#include "SmfBytes.h"
#include "doc/DocLineHooks.h"
#include "lines/LineClasses.h"
#include "view/CStavlinView.h"
#include "view/core/FakeViewHost.h"
#include "view/core/ResetViewGlobals.h"

namespace importtest {

// Sixteenths in 4/4 walking over the keys given, one after another, bar
// after bar.
inline smftest::Track Sixteenths(const std::vector<int>& keys, int bars) {
  using namespace smftest;
  Track track = {Name(0, "Melody"), Time(0, 4, 2)};
  for (int i = 0; i < bars * 16; ++i) {
    const int key = keys[static_cast<size_t>(i) % keys.size()];
    track.push_back(On(0, 0, key));
    track.push_back(Off(120, 0, key));
  }
  return track;
}

class ImportedLayoutFixture : public ::testing::Test, public ImportFixture {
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

// The staves' bands of the import laid out (top to bottom, in pixels), and
// the systems on each sheet (index 1 the first).
struct Laid {
  std::vector<int> bands;
  std::vector<int> systemsOnSheet;
};

inline Laid LayOut(CStavlinView& view) {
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

}  // namespace importtest
