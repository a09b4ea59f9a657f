// The output's merge of its attached tracks (Restart, Pump, BuildBlock), put
// at their times on the MIDI clock, and an output whose device goes away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MidiTrackTestSupport.h"
#include "midi/CMaxMidiOut.h"
#include "midi/CMaxMidiSync.h"
#include "midi/MidiDeviceMenu.h"
#include "platform/MidiClock.h"
#include "platform/MidiDevices.h"
#include "platform/MidiOutPort.h"

namespace {
namespace merged_output_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Installs fake devices with one output, "Synth", and a fake clock for every test, and puts the
// previous ones back afterwards; tracks_ owns each attached track until the fixture goes, which is
// after each test's own output.
class MergedOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    devices_.outputs = {"Synth"};
    // SetMidiDevices and SetMidiClock hand back what was installed before; TearDown uses these to
    // restore them in the reverse order.
    previousDevices_ = SetMidiDevices(&devices_);
    previousClock_ = SetMidiClock(&clock_);
  }
  void TearDown() override {
    SetMidiClock(previousClock_);
    SetMidiDevices(previousDevices_);
  }

  // A track of the events (times are deltas), attached to the output.
  MidiEventTrack& Attach(CMaxMidiOut& out, const std::vector<MidiEvent>& events) {
    // Each track sits behind its own unique_ptr, so its address stays fixed while tracks_ grows,
    // because the output is given the raw pointer.
    tracks_.push_back(std::make_unique<MidiEventTrack>());
    Record(*tracks_.back(), events);
    out.AddTrack(tracks_.back().get());
    return *tracks_.back();
  }
  // The block as "delta:status:data1" texts.
  static std::vector<std::string> BlockText(const CMaxMidiOut& out) {
    std::vector<std::string> text;
    for (DWORD i = 0; i < out.GetBlockCount(); ++i) {
      const MidiShortEvent& e = out.Block()[i];
      char item[32];
      // Time and data1 print in decimal and status as two hex digits, e.g. "50:81:64"; 32 bytes
      // hold the longest such text.
      std::snprintf(item, sizeof item, "%u:%02X:%u", e.time, e.status, e.data1);
      text.emplace_back(item);
    }
    return text;
  }

  FakeMidiDevices devices_;
  FakeMidiClock clock_;
  std::vector<std::unique_ptr<MidiEventTrack>> tracks_;

 private:
  MidiDeviceSystem* previousDevices_ = nullptr;
  MidiClock* previousClock_ = nullptr;
};

TEST_F(MergedOutput, TracksMergeByTimeAndEqualTimesGoToTheTrackAttachedFirst) {
  CMaxMidiOut out;
  Attach(out, {Note(0, 0x90, 60, 100), Note(100, 0x80, 60, 0)});
  Attach(out, {Note(0, 0x91, 64, 100), Note(50, 0x81, 64, 0), Note(50, 0x91, 67, 90)});
  out.BuildBlock();
  // In absolute ticks track 1 has 0 and 100, and track 2 has 0, 50 and 100; the block keeps deltas
  // from the previous merged event (0, 0, 50, 50, 0), and at 100 track 1's note-off goes before
  // track 2's note-on.
  EXPECT_EQ(BlockText(out),
            (std::vector<std::string>{"0:90:60", "0:91:64", "50:81:64", "50:80:60", "0:91:67"}));
  out.BuildBlock();
  EXPECT_EQ(out.GetBlockCount(), 0u) << "the tracks are used up";
}

TEST_F(MergedOutput, ASystemExclusiveRunStaysWholeAndATrackThatGoesBackWaitsNothing) {
  CMaxMidiOut out;
  // Track 1: a SysEx run at 10 whose bytes come later than track 2's note.
  Attach(out, {Note(10, 0xF0, 0xF0, 0), Note(0, 0xF0, 0x7E, 0), Note(20, 0xF0, 0xF7, 0)});
  // Track 1's run covers absolute ticks 10 to 30, and this note at 15 falls inside it; the note is
  // not put between the run's bytes but right after the F7, with delta 0.
  Attach(out, {Note(15, 0x90, 60, 100)});
  out.BuildBlock();
  EXPECT_EQ(BlockText(out), (std::vector<std::string>{"10:F0:240", "0:F0:126", "20:F0:247", "0:90:60"}))
      << "the note at 15 waits for the end of the run at 30, then goes at once";
}

TEST_F(MergedOutput, ABlockHoldsAtMost512EventsAndTheNextContinuesFromIt) {
  CMaxMidiOut out;
  std::vector<MidiEvent> many;
  // The first event is at 0 and each other one 2 ticks after the one before, so any cut after the
  // first leaves a delta of 2.
  for (int i = 0; i < 600; ++i) many.push_back(Note(i == 0 ? 0 : 2, 0x90, 60, 1));
  Attach(out, many);
  out.BuildBlock();
  ASSERT_EQ(out.GetBlockCount(), 512u);
  out.BuildBlock();
  ASSERT_EQ(out.GetBlockCount(), 88u);
  EXPECT_EQ(out.Block()[0].time, 2u) << "the first delta counts from the last event of the block before";
}

TEST_F(MergedOutput, RestartPutsEachEventAtItsTimeOnTheClockAndTellsAfterEachWake) {
  struct Notified : CMaxMidiOut {
    void OnOutputNotify() override { ++notices; }
    int notices = 0;
  } out;
  CMaxMidiSync sync;
  sync.SetResolution(480);
  ASSERT_TRUE(sync.SetTempo(500000));  // a tick is 500000 / 480 µs
  out.SetSync(&sync);
  ASSERT_TRUE(out.Open(0, 0x13320));
  Attach(out, {Note(0, 0x90, 60, 100), Note(480, 0x80, 60, 0)});
  Attach(out, {Note(240, 0x91, 64, 90)});
  const std::int64_t start = clock_.NowUs();
  out.Restart();
  EXPECT_EQ(devices_.sent[0], (std::vector<Bytes>{{0x90, 60, 100}})) << "what is due at once goes at once";
  EXPECT_TRUE(out.IsPumping());
  // Track 2's note is at tick 240, which is 240 × 500000 / 480 = 250000 µs after the start, so at
  // 249000 nothing more has gone.
  clock_.AdvanceTo(start + 249000);
  EXPECT_EQ(devices_.sent[0].size(), 1u);
  clock_.AdvanceTo(start + 250000);
  EXPECT_EQ(devices_.sent[0].back(), (Bytes{0x91, 64, 90}));
  ASSERT_TRUE(clock_.RunUntilIdle());
  EXPECT_EQ(devices_.sent[0].back(), (Bytes{0x80, 60, 0}));
  EXPECT_EQ(clock_.NowUs(), start + 500000);
  EXPECT_FALSE(out.IsPumping());
  // Two notices, one after each of the two wakes at 250000 and 500000 µs.
  EXPECT_EQ(out.notices, 2);
  // sync is declared after out and so is destroyed before it; clearing the pointer keeps out from
  // holding a destroyed sync.
  out.SetSync(nullptr);
}

// Played from a tempo map, each merged event is due at its tick's time from
// the Restart, also past the first block of 512 events, and goes to the
// chosen port; StopTracks ends the merge where it stands.
TEST_F(MergedOutput, MergedEventsFollowTheTickTimesIntoTheChosenPortUntilStopped) {
  CMaxMidiOut out;  // never opened: only the merge
  RecordingMidiOut port;
  port.SetOpen(true);
  port.StampWith(&clock_);
  // Two tracks of 300 notes each, 10 ticks apart, one 5 ticks after the other.
  std::vector<MidiEvent> first;
  std::vector<MidiEvent> second;
  for (int i = 0; i < 300; ++i) {
    first.push_back(Note(i == 0 ? 0 : 10, 0x90, 60, 100));
    second.push_back(Note(i == 0 ? 5 : 10, 0x91, 64, 100));
  }
  Attach(out, first);
  Attach(out, second);
  // A tempo that halves at tick 1000: 200 µs a tick, then 400.
  const auto microseconds = [](std::uint32_t tick) -> std::int64_t {
    // Before tick 1000 a tick is 200 µs; after it a tick is 400 µs, counted from 200000 µs, so
    // tick 1010 is 200000 + 10 × 400 = 204000 µs.
    return tick < 1000 ? tick * 200 : 200000 + (static_cast<std::int64_t>(tick) - 1000) * 400;
  };
  // Due times come from this map and merged events go to port; out is never opened, so no device
  // gets them.
  out.SetTickTimes(microseconds);
  out.SetMergeTarget(&port);
  const std::int64_t start = clock_.NowUs();
  out.Restart();
  ASSERT_TRUE(clock_.RunUntilIdle());
  ASSERT_EQ(port.Events().size(), 600u);
  for (std::size_t n = 0; n < 600; ++n) {
    // Even n come from the first track at n/2 × 10, and odd n from the second, 5 ticks later: n =
    // 3 is tick 15, due at 3000 µs.
    const std::uint32_t tick = static_cast<std::uint32_t>(n / 2 * 10 + (n % 2) * 5);
    ASSERT_EQ(port.Times()[n] - start, microseconds(tick)) << "event " << n;
    ASSERT_EQ(port.Events()[n].status, n % 2 == 0 ? 0x90 : 0x91) << "event " << n;
  }
  for (const auto& device : devices_.sent) EXPECT_TRUE(device.empty()) << "nothing went to a device";

  // This is counted before the second Restart, so the difference below covers only the second
  // pass, which starts again from tick 0.
  const std::size_t heard = port.Events().size();
  out.Restart();
  clock_.Advance(10001);  // ticks 0, 5 ... 50 are due
  out.StopTracks();
  EXPECT_FALSE(out.IsPumping());
  ASSERT_TRUE(clock_.RunUntilIdle());
  // Eleven is ticks 0, 5, … 50, the last of them due at 50 × 200 = 10000 µs.
  EXPECT_EQ(port.Events().size() - heard, 11u) << "nothing is put after the stop";
}

TEST_F(MergedOutput, RestartWithoutTracksOrWithHiddenTracksSendsNothing) {
  CMaxMidiOut out;
  ASSERT_TRUE(out.Open(0, 0x13320));
  out.Restart();
  MidiEventTrack& hidden = Attach(out, {Note(0, 0x90, 60, 100)});
  hidden.SetRecording(true);  // a track being recorded offers nothing
  out.Restart();
  EXPECT_TRUE(devices_.sent[0].empty());
  EXPECT_FALSE(out.IsPumping());
  EXPECT_FALSE(clock_.NextDue().has_value());
}

TEST_F(MergedOutput, ADeviceThatGoesAwayClosesTheOutputAndSaysWhich) {
  CMaxMidiOut out;
  ASSERT_TRUE(out.Open(0, 0x13320));
  EXPECT_TRUE(out.Put(SendNowEvent(0x90, 60, 100)));
  devices_.Unplug(0);
  // The first Put after the unplug fails, and that failure closes the output and marks it lost.
  EXPECT_FALSE(out.Put(SendNowEvent(0x80, 60, 0)));
  EXPECT_FALSE(out.IsOpen());
  EXPECT_TRUE(out.IsLost());
  EXPECT_EQ(out.GetLastError(), "The MIDI output \"Synth\" is no longer there.");
  EXPECT_TRUE(out.Put(SendNowEvent(0x90, 62, 100))) << "a closed output drops what it is sent";
  EXPECT_FALSE(out.Open(0, 0x13320));
  EXPECT_FALSE(out.IsLost()) << "a new open starts afresh";
}

TEST_F(MergedOutput, TheChosenDeviceIsFoundByItsNameWhereverItStands) {
  devices_.outputs = {"Synth", "Piano"};
  CMaxMidiOut out;
  out.SetWantedName("Piano");
  // The wanted name overrides number 0, so devices_.sent[1] below is Piano's list.
  ASSERT_TRUE(out.Open(0, 0x13320)) << "number 0 is Synth now; the name wins";
  EXPECT_EQ(out.GetDeviceName(), "Piano");
  EXPECT_TRUE(out.Put(SendNowEvent(0x90, 60, 100)));
  EXPECT_EQ(devices_.sent[1].size(), 1u);
  out.Close();
  devices_.outputs = {"Synth"};
  // With Piano gone, number 1 does not open either, and the error names the wanted device.
  EXPECT_FALSE(out.Open(1, 0x13320));
  EXPECT_EQ(out.GetLastError(), "The MIDI output \"Piano\" is not there now.");
}

TEST_F(MergedOutput, TheMapperIsTheItemAfterTheDevicesAndOpensTheSystemsOwnPort) {
  devices_.mapper = "Stavlin own output (JACK)";
  CMaxMidiOut out;
  CMidiOutDeviceMenu menu;
  menu.SetOutput(&out);
  menu.Create("MIDI Output Device...", 41264);
  ASSERT_EQ(menu.GetItemCount(), 2);
  EXPECT_EQ(menu.MapperIndex(), 1);
  EXPECT_EQ(menu.Items()[1].text, "Stavlin own output (JACK)");
  // 41265 is the base command 41264 plus one, which is the mapper's item.
  ASSERT_TRUE(menu.SelectDevice(41265));
  EXPECT_EQ(menu.CheckedIndex(), 1);
  EXPECT_TRUE(out.IsOpen());
  EXPECT_EQ(out.GetDevice(), CMaxMidiOut::kMapper);
  EXPECT_TRUE(out.Put(SendNowEvent(0x90, 60, 100)));
  EXPECT_EQ(devices_.mapperSent, (std::vector<Bytes>{{0x90, 60, 100}}));
  // Opened again by its menu number, the mapper chosen by name stays the mapper.
  out.Close();
  ASSERT_TRUE(out.Open(1, 0x13320));
  EXPECT_EQ(out.GetDevice(), CMaxMidiOut::kMapper);
}

// Twelve ports and a mapper are cut to kMaxItems items; the mapper keeps the last slot, index 9,
// whose command is 41264 + 9 = 41273.
TEST_F(MergedOutput, WithTenDevicesAndAMapperTheMenuKeepsToItsTenItems) {
  devices_.outputs.clear();
  for (int i = 0; i < 12; ++i) devices_.outputs.push_back("Port " + std::to_string(i));
  devices_.mapper = "Own";
  CMidiOutDeviceMenu menu;
  menu.Create("MIDI Output Device...", 41264);
  ASSERT_EQ(menu.GetItemCount(), CMidiOutDeviceMenu::kMaxItems);
  EXPECT_EQ(menu.MapperIndex(), 9);
  EXPECT_EQ(menu.Items().back().id, 41273u) << "the last output command; 41274 is the first input's";
}

}  // namespace

}  // namespace merged_output_test
}  // namespace
