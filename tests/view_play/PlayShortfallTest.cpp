// A play run says at its end what its MIDI output could not deliver (a
// message) or that the MIDI system fell behind while it played (the prompt
// pane), counting only what happened during the run.

#include <gtest/gtest.h>

#include <string>

#include "midi/CMaxMidiOut.h"
#include "midi/LinePlayEvents.h"
#include "platform/MidiClock.h"
#include "platform/MidiDevices.h"
#include "platform/MidiOutPort.h"
#include "platform/MidiScheduler.h"
#include "support/ViewTestSupport.h"
#include "view/play/ViewPlayer.h"

namespace {
namespace play_shortfall_test {

namespace {

using namespace viewtest;

// The fixture swaps in a fake MIDI clock and a fake device system for the test's run and restores
// the previous ones in TearDown. Its score is one staff of four notes, so a run ends once the
// clock has no more work.
class PlayShortfall : public ViewScoreFixture {
 protected:
  void SetUp() override {
    ViewScoreFixture::SetUp();
    InstallLinePlayInterpreter();
    // SetMidiClock and SetMidiDevices return what they replace, and TearDown puts those back in
    // reverse order.
    previousClock_ = SetMidiClock(&clock);
    previousDevices_ = SetMidiDevices(&devices);
    ResetSoundScheduler();
    devices.outputs = {"Synth"};
    // Notes go to the recording output, while the merger is the frame's MIDI output object whose
    // counters the run reads.
    frame.play = &out;
    frame.midiOutput = &merger;
    Add(MakeStaff({{0, 17}, {1, 16}, {2, 15}, {3, 14}}));
    Layout(0, 0);
    KPlayParams params = view->Player().GetPlayParams();
    // Loop is off so that RunUntilIdle can bring the run to its end, where the shortfall is
    // reported.
    params.loop = 0;
    view->Player().SetPlayParams(params);
  }
  void TearDown() override {
    // The run is halted before the view is destroyed, so nothing scheduled for it is left on the
    // clock.
    if (view != nullptr) view->Player().Halt();
    view.reset();
    merger.Close();
    ResetSoundScheduler();
    SetMidiDevices(previousDevices_);
    SetMidiClock(previousClock_);
    KListLine::SetPlayTextInterpreter(nullptr);
    ViewScoreFixture::TearDown();
  }

  FakeMidiClock clock;
  FakeMidiDevices devices;
  RecordingMidiOut out;
  CMaxMidiOut merger;

 private:
  MidiClock* previousClock_ = nullptr;
  MidiDeviceSystem* previousDevices_ = nullptr;
};

// Each case gives the device counters before the run and the amount they grow while it plays; only
// the growth is reported.
TEST_F(PlayShortfall, TheEndOfPlaySaysWhatTheOutputCouldNotDeliverDuringTheRun) {
  struct Case {
    const char* what;
    std::uint64_t undeliveredBefore, undeliveredDuring, overrunsBefore, overrunsDuring;
    const char* message;  // "" for none
    const char* prompt;   // "" for none
  };
  const Case cases[] = {
      {"all delivered", 0, 0, 0, 0, "", ""},
      {"some not delivered", 0, 3, 0, 0, "3 MIDI events could not be delivered to the MIDI output.", ""},
      {"one not delivered", 2, 1, 0, 0, "1 MIDI event could not be delivered to the MIDI output.", ""},
      {"the server fell behind", 0, 0, 5, 2, "",
       "The MIDI system fell behind while the music played (2 overruns): some notes may not have sounded."},
      {"overruns before the run only", 4, 0, 7, 0, "", ""},
  };
  // The same fixture serves every case, so the UI records and the status pane are cleared first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.ClearRecords();
    frame.statusMessages.clear();
    ASSERT_TRUE(merger.Open(0, 0));
    // Counters set before the run are a baseline. In "one not delivered", 2 are already there and
    // 1 more comes, so the message says 1 event; in the last case, 7 earlier overruns with none
    // during the run give no prompt.
    devices.undelivered = c.undeliveredBefore;
    devices.overruns = c.overrunsBefore;
    view->Player().PlayOrExportMidi(KViewPlayer::kModePlay);
    ASSERT_TRUE(view->IsPlaying());
    // The growth is added after the run starts and before the clock runs, which stands for trouble
    // while the music plays.
    devices.undelivered += c.undeliveredDuring;
    devices.overruns += c.overrunsDuring;
    ASSERT_TRUE(clock.RunUntilIdle());
    ASSERT_FALSE(view->IsPlaying());
    // An empty message means none is expected.
    if (*c.message != '\0') {
      ASSERT_EQ(ui.Messages().size(), 1u);
      EXPECT_EQ(ui.Messages()[0].text, c.message);
    } else {
      EXPECT_TRUE(ui.Messages().empty());
    }
    if (*c.prompt != '\0') {
      ASSERT_FALSE(frame.statusMessages.empty());
      EXPECT_EQ(frame.statusMessages.back(), c.prompt);
    } else {
      EXPECT_TRUE(frame.statusMessages.empty());
    }
  }
}

}  // namespace

}  // namespace play_shortfall_test
}  // namespace
