// The MIDI output and input wrappers and the device menus over the machine's
// devices (fake ones here).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/CMaxMidiIn.h"
#include "midi/CMaxMidiOut.h"
#include "midi/CMaxMidiSync.h"
#include "midi/MidiDeviceMenu.h"
#include "platform/MidiClock.h"
#include "platform/MidiDevices.h"

namespace {
namespace midi_devices_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two fake outputs and one fake input; the previous device system is put back after each test.
class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devices.outputs = {"Midi Through Port-0", "FLUID Synth (1234)"};
    devices.inputs = {"Keyboard"};
    previous_ = SetMidiDevices(&devices);
  }
  void TearDown() override { SetMidiDevices(previous_); }

  // data2 defaults to 0 for messages with only one data byte.
  static MidiShortEvent Event(BYTE status, BYTE data1, BYTE data2 = 0) {
    MidiShortEvent e;
    e.time = kMidiSendNow;
    e.status = status;
    e.data1 = data1;
    e.data2 = data2;
    return e;
  }

  FakeMidiDevices devices;

 private:
  MidiDeviceSystem* previous_ = nullptr;
};

TEST_F(DevicesTest, OutputSendsEachEventAsItsMessageAndASystemExclusiveRunWhole) {
  CMaxMidiOut out;
  ASSERT_TRUE(out.Open(1, 0x13320));
  EXPECT_EQ(out.GetDeviceName(), "FLUID Synth (1234)");
  EXPECT_TRUE(out.Put(Event(0x91, 60, 100)));
  EXPECT_TRUE(out.Put(Event(0xC2, 40, 99)));  // a program change has one data byte
  // A SysEx run is fed one byte per Put, each with status 0xF0, and reaches the device as one
  // message ending at F7.
  for (BYTE b : {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) EXPECT_TRUE(out.Put(Event(0xF0, b)));
  EXPECT_FALSE(out.Put(Event(0xF8, 0)));  // not a message this output sends
  EXPECT_EQ(devices.sent[1],
            (std::vector<Bytes>{{0x91, 60, 100}, {0xC2, 40}, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));
}

// Close sends controller 123, all notes off, on channels 0 to 15 (0xB0 to 0xBF) before closing the
// device; after that, Put returns TRUE yet sends nothing.
TEST_F(DevicesTest, ClosingSilencesEveryChannelAndAClosedOutputDropsEvents) {
  CMaxMidiOut out;
  ASSERT_TRUE(out.Open(0, 0));
  out.Close();
  ASSERT_EQ(devices.sent[0].size(), 16u);
  EXPECT_EQ(devices.sent[0][0], (Bytes{0xB0, 123, 0}));
  EXPECT_EQ(devices.sent[0][15], (Bytes{0xBF, 123, 0}));
  EXPECT_EQ(devices.openOutputs[0], 0);
  EXPECT_TRUE(out.Put(Event(0x90, 60, 100)));
  EXPECT_EQ(devices.sent[0].size(), 16u);
}

TEST_F(DevicesTest, ADeviceThatWillNotOpenLeavesTheOutputClosed) {
  devices.failingOutputs = {1};
  CMaxMidiOut out;
  EXPECT_FALSE(out.Open(1, 0));
  EXPECT_FALSE(out.IsOpen());
  // Number 7 is past the two outputs, and this fixture sets no mapper name; device 0 still opens
  // after these failures.
  EXPECT_FALSE(out.Open(7, 0));
  EXPECT_FALSE(out.Open(CMaxMidiOut::kMapper, 0));
  EXPECT_TRUE(out.Open(0, 0));
}

TEST_F(DevicesTest, OutputMenuListsTheDevicesAndChecksOnlyADeviceThatOpened) {
  CMaxMidiOut out;
  CMidiOutDeviceMenu menu;
  menu.Create("MIDI Output Device...", 41264);
  menu.SetOutput(&out);
  ASSERT_EQ(menu.GetItemCount(), 2);
  EXPECT_EQ(menu.Items()[1].id, 41265u);
  EXPECT_EQ(menu.Items()[1].text, "FLUID Synth (1234)");
  // SelectDevice takes an item index or a command id: 1 and 41264 (item 0) open, while index 2,
  // command 41266 and -1 name no item and leave the check as it was.
  struct Case {
    int n;
    BOOL result;
    int checked;
  } cases[] = {{1, TRUE, 1}, {41264, TRUE, 0}, {2, FALSE, 0}, {41266, FALSE, 0}, {-1, FALSE, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(menu.SelectDevice(c.n), c.result) << c.n;
    EXPECT_EQ(menu.CheckedIndex(), c.checked) << c.n;
  }
  EXPECT_EQ(out.GetDevice(), 0);
  devices.failingOutputs = {1};
  EXPECT_TRUE(menu.SelectDevice(1));
  // The selection is still accepted when the device fails to open, but no item is checked.
  EXPECT_EQ(menu.CheckedIndex(), -1);
}

TEST_F(DevicesTest, WithoutDevicesTheMenusAreEmpty) {
  FakeMidiDevices none;
  // This test uses its own empty fake and restores the previous one here, since the fixture's
  // TearDown only knows its own.
  MidiDeviceSystem* previous = SetMidiDevices(&none);
  CMidiOutDeviceMenu out;
  out.Create("MIDI Output Device...", 41264);
  CMidiInDeviceMenu in;
  in.Create("MIDI Input Device...", 41274);
  EXPECT_EQ(out.GetItemCount(), 0);
  EXPECT_EQ(in.GetItemCount(), 0);
  EXPECT_FALSE(out.SelectDevice(0));
  SetMidiDevices(previous);
}

TEST_F(DevicesTest, TheInputMenuChecksADeviceOnlyWhenItReallyOpened) {
  CMaxMidiIn in;
  CMidiInDeviceMenu menu;
  menu.Create("MIDI Input Device...", 41274);
  menu.SetInput(&in);
  devices.failingInputs = {0};
  // As with outputs, SelectDevice returns TRUE even when the open fails; only CheckedIndex shows
  // the outcome.
  EXPECT_TRUE(menu.SelectDevice(0));
  EXPECT_FALSE(in.IsOpen());
  EXPECT_EQ(menu.CheckedIndex(), -1);
  devices.failingInputs.clear();
  EXPECT_TRUE(menu.SelectDevice(0));
  EXPECT_TRUE(in.IsOpen());
  EXPECT_EQ(menu.CheckedIndex(), 0);
}

// An input that keeps the events it is given.
class KeptInput : public CMaxMidiIn {
 public:
  // Keeps a copy of every delivered event and returns TRUE for each.
  BOOL FilterEvent(const MidiShortEvent& event) override {
    events.push_back(event);
    return TRUE;
  }
  std::vector<MidiShortEvent> events;
};

TEST_F(DevicesTest, InputDeliversWhileStartedWithTimesInTicksOfTheSync) {
  FakeMidiClock clock;
  MidiClock* previousClock = SetMidiClock(&clock);
  CMaxMidiSync sync;
  sync.SetTempo(CMaxMidiSync::BpmToTempo(60));  // a quarter a second
  KeptInput in;
  in.SetSync(&sync);
  CMidiInDeviceMenu menu;
  menu.Create("MIDI Input Device...", 41274);
  menu.SetInput(&in);
  ASSERT_TRUE(menu.SelectDevice(41274));
  EXPECT_TRUE(in.IsStarted());
  EXPECT_TRUE(devices.Feed(0, {1000000, {0x90, 60, 90}}));
  EXPECT_TRUE(devices.Feed(0, {1500000, {0x80, 60, 0}}));
  EXPECT_TRUE(devices.Feed(0, {1500000, {0xF0, 0x01, 0xF7}}));
  in.Stop();
  EXPECT_FALSE(devices.Feed(0, {1600000, {0x90, 62, 90}}));
  // Five events: the two notes plus the SysEx run delivered one byte at a time; the note fed after
  // Stop is refused.
  ASSERT_EQ(in.events.size(), 5u);
  EXPECT_EQ(in.events[0].status, 0x90);
  EXPECT_EQ(in.events[1].time, 240u);  // half a second at 60 a minute, 480 to the quarter
  EXPECT_EQ(in.events[2].status, 0xF0);
  EXPECT_EQ(in.events[4].data1, 0xF7);
  SetMidiClock(previousClock);
}

TEST_F(DevicesTest, SyncBeatsOncePerQuarterWhileItRuns) {
  FakeMidiClock clock;
  MidiClock* previousClock = SetMidiClock(&clock);
  struct Counting : CMaxMidiSync {
    void OnBeat() override { ++beats; }
    int beats = 0;
  } sync;
  sync.Open(0, 10);
  sync.SetTempo(CMaxMidiSync::BpmToTempo(120));
  sync.Start();
  clock.Advance(2100000);
  // At 120 a minute a beat is 500000 µs, so 2100000 µs hold the beats at 0.5, 1, 1.5 and 2 s.
  EXPECT_EQ(sync.beats, 4);
  sync.Stop();
  clock.Advance(2000000);
  EXPECT_EQ(sync.beats, 4);
  // A tempo of 0 a minute gives 500000, the same as 120.
  EXPECT_EQ(CMaxMidiSync::BpmToTempo(0), 500000u);
  SetMidiClock(previousClock);
}

}  // namespace

}  // namespace midi_devices_test
}  // namespace
