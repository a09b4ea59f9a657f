// Two windows of one score (Window | New Window) playing: a run started in
// the second stops the first, which keeps its caret where it stopped, and
// the second plays the score whole with tracks of its own, each note once.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "midi/CMaxMidiOut.h"
#include "midi/LinePlayEvents.h"
#include "platform/MidiClock.h"
#include "platform/MidiOutPort.h"
#include "platform/MidiScheduler.h"
#include "support/ViewTestSupport.h"
#include "view/core/FakeViewHost.h"
#include "view/play/ViewPlayer.h"

namespace {
namespace two_views_play_test {

namespace {

using namespace viewtest;

constexpr std::int64_t kQuarterUs = 500000;  // at 120 beats a minute

class TwoViewsPlay : public ViewScoreFixture {
 protected:
  void SetUp() override {
    ViewScoreFixture::SetUp();
    InstallLinePlayInterpreter();
    previousClock_ = SetMidiClock(&clock);
    ResetSoundScheduler();
    frame.play = &out;
    frame.midiOutput = &merger;
    Add(MakeStaff({{0, 17}, {1, 16}, {2, 15}, {3, 14}}));  // C5 D5 E5 F5
    Layout(0, 0);
    secondHost.client = RECT{0, 0, 800, 2000};
    secondHost.frame = &frame;
    second = std::make_unique<CStavlinView>(&doc, &secondHost);
    second->RebuildDisplayLines(0);
    second->FindTopLine(0);
    for (CStavlinView* v : {view.get(), second.get()}) {
      KPlayParams params = v->Player().GetPlayParams();
      params.tempo = 120;
      params.loop = 0;
      params.ignoreRepeats = 1;
      params.betweenMarks = 0;
      v->Player().SetPlayParams(params);
    }
  }
  void TearDown() override {
    if (second != nullptr) second->Player().Halt();
    if (view != nullptr) view->Player().Halt();
    second.reset();
    view.reset();
    ResetSoundScheduler();
    SetMidiClock(previousClock_);
    KListLine::SetPlayTextInterpreter(nullptr);
    ViewScoreFixture::TearDown();
  }

  // The keys of the note-ons sent from the message index on.
  std::vector<int> NotesOnFrom(std::size_t first) const {
    std::vector<int> keys;
    const std::vector<MidiShortEvent>& events = out.Events();
    for (std::size_t i = first; i < events.size(); ++i)
      if ((events[i].status & 0xF0) == 0x90 && events[i].data2 != 0) keys.push_back(events[i].data1);
    return keys;
  }

  FakeMidiClock clock;
  RecordingMidiOut out;
  CMaxMidiOut merger;
  FakeViewHost secondHost;
  std::unique_ptr<CStavlinView> second;

 private:
  MidiClock* previousClock_ = nullptr;
};

TEST_F(TwoViewsPlay, PlayInTheSecondWindowStopsTheFirstAndPlaysTheScoreWholeOnce) {
  const std::int64_t start = clock.NowUs();
  view->Player().PlayOrExportMidi(KViewPlayer::kModePlay);
  ASSERT_TRUE(view->IsPlaying());
  clock.AdvanceTo(start + kQuarterUs + 1);  // C5 and D5 have sounded
  ASSERT_EQ(NotesOnFrom(0), (std::vector<int>{72, 74}));

  const std::size_t before = out.Events().size();
  second->Player().PlayOrExportMidi(KViewPlayer::kModePlay);
  EXPECT_FALSE(view->IsPlaying()) << "the first window's run stops";
  EXPECT_EQ(view->GetCaretColumn(), 2) << "its caret after the last note it played";
  ASSERT_TRUE(second->IsPlaying());
  ASSERT_EQ(doc.midiTrackCount(), 1);
  EXPECT_EQ(doc.midiTracks[0]->GetOutput(), &merger);
  EXPECT_EQ(merger.GetTrackCount(), 1) << "only the second run's tracks are merged";

  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_FALSE(second->IsPlaying());
  EXPECT_EQ(NotesOnFrom(before), (std::vector<int>{72, 74, 76, 77}));
  EXPECT_EQ(doc.midiTrackCount(), 0);
}

}  // namespace

}  // namespace two_views_play_test
}  // namespace
