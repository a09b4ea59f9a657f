// Live MIDI input into a score view: notes fed through a fake MIDI input
// port with their arrival times, the recording dialog's Start/Stop, and the
// columns the score receives after each step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../view_structure/StructureTestSupport.h"
#include "common/Globals.h"
#include "dialogs/KDlgInputMidi.h"
#include "lines/KStaffLine.h"
#include "lines/KTabLine.h"
#include "midi/LinePlayEvents.h"
#include "model/KListLine.h"
#include "platform/MidiClock.h"
#include "platform/MidiDevices.h"
#include "platform/MidiOutPort.h"
#include "platform/SettingsStore.h"
#include "view/midi/KSVMidi.h"
#include "view/midi/LiveInputLink.h"
#include "view/midi/LiveRecorder.h"
#include "view/midi/ViewPlayInput.h"
#include "view/play/ViewPlayer.h"

namespace {
namespace live_midi_input_test {

namespace {

using viewtest::kGuitar;

// At 125 beats a minute a tick (480 to the quarter) lasts exactly 1 ms.
constexpr int kTempo = 125;
// Clock time at which each test starts, in microseconds; every Send time is counted from here, at
// 1000 µs a tick.
constexpr std::int64_t kStartUs = 5000000;

// Wires fake MIDI devices, a fake clock, the input and sync ports and a recording output into the
// frame. Tests then drive a take by sending timed bytes and reading the staff back.
class LiveMidiInput : public structtest::StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    // The recording window writes its settings: into memory, never the user's file.
    storeScope_ = std::make_unique<KSettingsStoreScope>(std::make_unique<KMemorySettingsStore>());
    devices.inputs = {"Keyboard"};
    devices.outputs = {"Synth"};
    // The previous device system and clock are kept so that TearDown can put them back.
    previousDevices_ = SetMidiDevices(&devices);
    previousClock_ = SetMidiClock(&clock);
    // The clock must stand at kStartUs before any Send, because Send moves it to the start plus
    // the given ticks.
    clock.AdvanceTo(kStartUs);
    input.SetSync(&sync);
    frame.liveInput = &input;
    frame.liveSync = &sync;
    frame.play = &output;
    // Clears recorder state that an earlier test may have left behind.
    ResetLiveRecording();
    g_MidiOutDevice = 1;
    // tempoMode 2 with tempo 125 makes a tick last 1 ms, so Send's tick counts are also
    // milliseconds; tests that set 0 record single step instead.
    settings.tempoMode = 2;
    settings.tempo = kTempo;
    settings.shortest = 1;
    settings.chordWindow = 2;
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the dialog and live target go first, then the ports close, and the
    // clock, the device system and the settings store are restored.
    dialog.reset();
    SetLiveInputTarget(nullptr);
    input.Close();
    sync.Close();
    SetMidiClock(previousClock_);
    SetMidiDevices(previousDevices_);
    storeScope_.reset();
    StructureFixture::TearDown();
  }

  // The recording window open over the score, with the view as the target.
  void OpenDialog() {
    // The dialog reads the settings when it is built and calls back through link, whose callback
    // sets closed.
    dialog = std::make_unique<KDlgInputMidi>(settings, &link);
    dialog->OnInitDialog();
    // The view becomes the live-input target only after the dialog is initialised.
    SetLiveInputTarget(view.get());
  }
  void Start() {
    // The dialog is opened here only if the test has not opened it, so tests can set dialog
    // controls before starting.
    if (dialog == nullptr) OpenDialog();
    dialog->OnStartStop();
    ASSERT_TRUE(dialog->IsRecording());
  }

  // Messages from the keyboard at a time in ticks (1 ms each) after the start.
  void Send(int ticks, std::vector<std::uint8_t> bytes) {
    // A tick is 1000 µs at kTempo, so tick 480 arrives at 5,000,000 + 480,000 = 5,480,000 µs.
    const std::int64_t at = kStartUs + std::int64_t{ticks} * 1000;
    clock.AdvanceTo(at);
    // Port 0 is the only input, "Keyboard", named in SetUp.
    devices.Feed(0, {at, std::move(bytes)});
  }
  // Note-on with velocity 100; Release below sends a note-off with velocity 0.
  void Press(int note, int ticks) { Send(ticks, {0x90, static_cast<std::uint8_t>(note), 100}); }
  void Release(int note, int ticks) { Send(ticks, {0x80, static_cast<std::uint8_t>(note), 0}); }
  // A note-on with velocity 0 is a release too.
  void ReleaseByZero(int note, int ticks) { Send(ticks, {0x90, static_cast<std::uint8_t>(note), 0}); }

  // Dumps a display line in the same column:symbol@row form as the entry tests use.
  std::string Dump(int displayLine = 0) const { return DumpLine(Line(displayLine)); }

  void OneStaff() {
    Add(new KStaffLine(0, 0, 0));
    Open(0, 0);
  }
  void KeyboardPair() {
    POSITION treble = Add(new KStaffLine(0, 0, 0));
    POSITION bass = Add(new KStaffLine(1, 0, 0));
    // The treble and bass staves are put together in group 1 so that the keyboard split can route
    // notes between them.
    Group(1, {treble, bass}, false);
    Open(0, 0);
  }

  FakeMidiDevices devices;
  FakeMidiClock clock;
  KSVMidiIn input;
  KSVMidiSync sync;
  RecordingMidiOut output;
  // Set by link's close callback; only the Exit test reads it.
  bool closed = false;
  KLiveInputLink link{frame, [this] { closed = true; }};
  KLiveInputSettings settings;
  std::unique_ptr<KDlgInputMidi> dialog;

 private:
  MidiDeviceSystem* previousDevices_ = nullptr;
  MidiClock* previousClock_ = nullptr;
  std::unique_ptr<KSettingsStoreScope> storeScope_;
};

TEST_F(LiveMidiInput, StartOpensTheInputAndSyncAndSendsTheResetMessages) {
  OneStaff();
  Start();
  EXPECT_TRUE(input.IsOpen());
  EXPECT_TRUE(input.IsStarted());
  EXPECT_TRUE(sync.IsRunning());
  // 480000 µs a quarter is 60,000,000 / 125, the kTempo set in SetUp.
  EXPECT_EQ(sync.GetTempo(), 480000u);
  EXPECT_EQ(LiveInputTarget(), view.get());
  // While recording, the Start/Stop button reads "&Stop".
  EXPECT_EQ(dialog->Controls().Find(KDlgInputMidi::kIdStartStop)->caption, "&Stop");
  std::vector<std::string> expected = {"open 0 78624"};  // flags 0x13320
  for (const char* byte : {"f0", "7e", "7f", "09", "01", "f7"})
    expected.push_back(std::string("put ffffffff f0 ") + byte + " 00 00");
  for (const char* reset : {"b0 7d", "bf 7d", "b0 7f", "bf 7f"})
    expected.push_back(std::string("put ffffffff ") + reset + " 00 00");
  EXPECT_EQ(output.Log(), expected);

  // A second press of Start/Stop ends recording and closes both the input and the sync.
  dialog->OnStartStop();
  EXPECT_FALSE(dialog->IsRecording());
  EXPECT_FALSE(input.IsOpen());
  EXPECT_FALSE(sync.IsRunning());
  EXPECT_EQ(dialog->Controls().Find(KDlgInputMidi::kIdStartStop)->caption, "&Start");
}

// One case of notes played into a treble staff: the messages in time order
// and the columns the staff holds afterwards.
struct PlayedCase {
  const char* name;
  // Pairs of tick and raw bytes, sent in this order.
  std::vector<std::pair<int, std::vector<std::uint8_t>>> messages;  // (tick, bytes)
  int autoBars;
  // Expected dump of the treble staff after all messages.
  const char* columns;
};

class LiveMidiPlayed : public LiveMidiInput, public ::testing::WithParamInterface<PlayedCase> {};

TEST_P(LiveMidiPlayed, WritesTheColumnsOfWhatWasPlayed) {
  const PlayedCase& c = GetParam();
  OneStaff();
  view->m_autoBars = c.autoBars;
  Start();
  // Each message moves the clock to its tick before it is fed.
  for (const auto& [tick, bytes] : c.messages) Send(tick, bytes);
  EXPECT_EQ(Dump(), c.columns);
}

using Msg = std::pair<int, std::vector<std::uint8_t>>;
// Message helpers for the cases: note-on with velocity 100, note-off with velocity 0, and
// controller 64 with a value.
Msg On(int tick, int note) { return {tick, {0x90, static_cast<std::uint8_t>(note), 100}}; }
Msg Off(int tick, int note) { return {tick, {0x80, static_cast<std::uint8_t>(note), 0}}; }
// In MIDI, controller 64 is the sustain pedal; the pedal case shows it writes nothing.
Msg Pedal(int tick, int value) { return {tick, {0xB0, 64, static_cast<std::uint8_t>(value)}}; }

// Rows on the treble staff: C4 24, E4 22, G4 20, C5 17. Codes: 8 quarter,
// 10 half, 0 eighth (odd partners the other stem), 16 quarter rest, 21 bar,
// 36 dot, 34 tie.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveMidiPlayed,
    ::testing::Values(
        PlayedCase{"ANoteSixtyTicksAfterTheFirstJoinsItsChord",
                   {On(0, 60), On(60, 64), Off(480, 60), Off(480, 64)},
                   0,
                   "0:quarter@22,quarter@24"},
        PlayedCase{"ANoteSixtyOneTicksAfterTheFirstStartsANewChord",
                   {On(0, 60), On(61, 64), Off(480, 60), Off(541, 64)},
                   0,
                   "0:quarter@24 1:quarter@22"},
        PlayedCase{
            "AVelocityZeroNoteOnReleasesTheNote", {On(0, 60), {480, {0x90, 60, 0}}}, 0, "0:quarter@24"},
        PlayedCase{"TheGapBetweenChordsBecomesARest",
                   {On(0, 60), Off(480, 60), On(960, 67), Off(1440, 67)},
                   0,
                   "0:quarter@24 1:quarter-rest@18 2:quarter@20"},
        PlayedCase{"TheRestsOfOneSilenceMergeIntoOneDottedRest",
                   {On(0, 60), Off(240, 60), On(960, 67), Off(1440, 67)},
                   0,
                   "0:eighth@24 1:quarter-rest@18,dot@18 2:quarter@20"},
        PlayedCase{"RestsThatMakeNoSingleValueMergeOnlyAsFarAsOneDoes",
                   {On(0, 60), Off(240, 60), On(1920, 67), Off(2400, 67)},
                   0,
                   "0:eighth@24 1:half-rest@18 2:quarter-rest@18,dot@18 3:quarter@20"},
        PlayedCase{
            "RestsAreNotMergedAcrossABarLine",
            {On(0, 60), Off(240, 60), On(2160, 67), Off(2640, 67)},
            1,
            "0:eighth@24 1:half-rest@18 2:quarter-rest@18,dot@18 3:bar-line@1 4:eighth-rest@18 5:quarter@20"},
        PlayedCase{"SustainPedalMessagesChangeNothing",
                   {On(0, 60), Pedal(100, 127), Off(480, 60), Pedal(700, 0), On(960, 67), Off(1440, 67)},
                   0,
                   "0:quarter@24 1:quarter-rest@18 2:quarter@20"},
        PlayedCase{"AutoBarInsertionCutsANoteAtTheBarAndTiesIt",
                   {On(0, 60), Off(1440, 60), On(1440, 64), Off(2400, 64)},
                   1,
                   "0:half@24,dot@24 1:quarter@22,tie-above-one-column@22 2:bar-line@1 3:quarter@22"},
        PlayedCase{"WithoutAutoBarInsertionNoBarIsWritten",
                   {On(0, 60), Off(1440, 60), On(1440, 64), Off(2400, 64)},
                   0,
                   "0:half@24,dot@24 1:half@22"},
        PlayedCase{"NotesOverTheMiddleLineTakeTheirStemsDown",
                   {On(0, 72), Off(480, 72)},
                   0,
                   "0:quarter-stem-down@17"},
        // Notes are written as a musician reads what was played: a note held
        // nearly all of a value is that value, and the next note keeps its beat.
        PlayedCase{"AHalfHeldForNinetyTwoPercentIsAHalfAndTheNextNoteKeepsItsBeat",
                   {On(0, 60), Off(883, 60), On(960, 64), Off(1440, 64)},
                   0,
                   "0:half@24 1:quarter@22"},
        PlayedCase{"AWholeDyadHeldThreeAndTwoThirdsBeatsIsAWhole",
                   {On(0, 60), On(0, 64), Off(1762, 60), Off(1762, 64), On(1920, 67), Off(2400, 67)},
                   0,
                   "0:whole@24,whole@22 1:quarter@20"},
        PlayedCase{"ASilenceOfOneGridStepIsARestSoTheNextNoteIsNotEarly",
                   {On(0, 60), Off(360, 60), On(480, 64), Off(960, 64)},
                   0,
                   "0:eighth@24,dot@24 1:sixteenth-rest@18 2:quarter@22"},
        PlayedCase{"ANoteIsNotLengthenedPastTheNextNotesStart",
                   {On(0, 60), On(840, 64), Off(850, 60), Off(1320, 64)},
                   0,
                   "0:quarter@24,tie-above-one-column@24 1:eighth@24,dot@24 2:quarter@22"},
        PlayedCase{"AStaccatoQuarterStaysAnEighthAndARest",
                   {On(0, 60), Off(250, 60), On(480, 64), Off(960, 64)},
                   0,
                   "0:eighth@24 1:eighth-rest@18 2:quarter@22"},
        PlayedCase{"AChordOfAQuarterAndAnEighthPutsTheEighthOnTheSecondStem",
                   {On(0, 60), On(10, 67), Off(240, 67), Off(480, 60)},
                   0,
                   "0:quarter@24,eighth-stem-down@20"}),
    [](const ::testing::TestParamInfo<PlayedCase>& info) { return std::string(info.param.name); });

// The two staves of a keyboard pair take the same rests for a silence and
// merge them alike, so that their columns stay in step.
TEST_F(LiveMidiInput, BothStavesOfAKeyboardPairMergeTheirRestsAlike) {
  KeyboardPair();
  Start();
  // Treble 72 and bass 48 sound together for an eighth; after that, each staff plays a quarter on
  // its own.
  Press(72, 0);
  Press(48, 0);
  Release(72, 240);
  Release(48, 240);
  Press(72, 960);
  Release(72, 1440);
  Press(48, 1440);
  Release(48, 1920);
  Press(72, 2400);
  Release(72, 2880);
  // The silence from 240 to 960 is 720 ticks, one dotted quarter rest on both staves. Each staff
  // then writes a rest wherever the other plays alone, so both reach column 6 with the bar at
  // column 4.
  EXPECT_EQ(Dump(0),
            "0:eighth-stem-down@17 1:quarter-rest@18,dot@18 2:quarter-stem-down@17 3:quarter-rest@18 "
            "4:bar-line@1 5:quarter-rest@18 6:quarter-stem-down@17");
  EXPECT_EQ(Dump(1),
            "0:eighth-stem-down@19 1:quarter-rest@18,dot@18 2:quarter-rest@18 3:quarter@19 4:bar-line@1 "
            "5:quarter-rest@18 6:quarter-rest@18");
}

TEST_F(LiveMidiInput, TheEighthsOfEachBeatShareABeam) {
  OneStaff();
  Start();
  const int notes[] = {72, 74, 76, 77};
  for (int i = 0; i < 4; ++i) {
    // Four eighths start 240 ticks apart, each released 10 ticks early; a hold of 230 ticks still
    // counts as an eighth.
    Press(notes[i], i * 240);
    Release(notes[i], i * 240 + 230);
  }
  ASSERT_EQ(Dump(),
            "0:eighth-stem-down@17 1:eighth-stem-down@16 2:eighth-stem-down@15 3:eighth-stem-down@14");
  const auto stem = [&](int column) {
    return dynamic_cast<const KChord*>(List(0)->GetObjAt(column, 0))->GetVoiceStem(0);
  };
  // Every stem must be above kStemPlain: columns 0 and 1 make up the first beat's group, and 2 and
  // 3 the second's.
  EXPECT_GT(stem(0), KChord::kStemPlain) << "the first beat's group opens";
  EXPECT_GT(stem(1), KChord::kStemPlain) << "and closes";
  EXPECT_GT(stem(2), KChord::kStemPlain) << "the second beat's group opens";
  EXPECT_GT(stem(3), KChord::kStemPlain) << "and closes";
}

TEST_F(LiveMidiInput, SingleStepWritesEveryChordAsAQuarterWithoutRests) {
  // In single step, timing is ignored: a 100-tick hold and a 3000-tick hold both give quarters,
  // and the 1900-tick gap gives no rest.
  settings.tempoMode = 0;
  OneStaff();
  view->m_entryMode = 1;
  Start();
  EXPECT_EQ(view->m_entryMode, 0) << "step entry inserts while recording";
  Press(60, 0);
  Release(60, 100);
  Press(64, 2000);
  Release(64, 5000);
  EXPECT_EQ(Dump(), "0:quarter@24 1:quarter@22");
  dialog->OnStartStop();
  EXPECT_EQ(view->m_entryMode, 1) << "the entry mode comes back at Stop";
}

// The tempo controls: (start tempo, typed text or scroll step, tempo shown after).
struct TempoCase {
  const char* name;
  int start;
  const char* typed;  // null: a scroll step
  // Scroll step, +1 or -1; unused when typed is given.
  int step;
  int shown;
  // Whether the tempo change opens the input; a value out of range opens nothing.
  bool startsInput;
};

class LiveTempoControls : public LiveMidiInput, public ::testing::WithParamInterface<TempoCase> {};

TEST_P(LiveTempoControls, ChangeTheTempoWithinTwoToFourHundredEighty) {
  const TempoCase& c = GetParam();
  // Tests that change the tempo in the dialog run with tempoMode 1, the mode the count-in tests
  // also use.
  settings.tempoMode = 1;
  settings.tempo = c.start;
  OneStaff();
  OpenDialog();
  if (c.typed != nullptr) {
    dialog->Controls().SetText(KDlgInputMidi::kIdTempo, c.typed);
  } else {
    dialog->Controls().Step(KDlgInputMidi::kIdTempoScroll, c.step);
  }
  // The edit box shows the stepped or typed value, even 900; only values between 2 and 480 start
  // the input.
  EXPECT_EQ(dialog->Controls().Text(KDlgInputMidi::kIdTempo), std::to_string(c.shown));
  EXPECT_EQ(input.IsOpen(), c.startsInput);
  if (c.startsInput) {
    EXPECT_EQ(dialog->Controls().RadioValue(KDlgInputMidi::kIdSingleStep), 2) << "Set: is chosen";
    EXPECT_EQ(sync.GetTempo(), CMaxMidiSync::BpmToTempo(c.shown));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiveTempoControls,
    ::testing::Values(TempoCase{"ScrollUpRaisesByOne", 120, nullptr, 1, 121, true},
                      TempoCase{"ScrollUpStopsAt480", 480, nullptr, 1, 480, true},
                      TempoCase{"ScrollDownStopsAt2", 2, nullptr, -1, 2, true},
                      TempoCase{"ATypedTempoIsTaken", 120, "90", 0, 90, true},
                      TempoCase{"ATempoOutOfRangeStartsNothing", 120, "900", 0, 900, false}),
    [](const ::testing::TestParamInfo<TempoCase>& info) { return std::string(info.param.name); });

// The notes the score plays, as (key, start tick, end tick), in start order.
std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> PlayedNotes(const KPerformance& performance) {
  std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> notes;
  for (const KPerfEvent& e : performance.events) {
    if (e.IsNoteOn()) {
      // An end tick of 0 marks a note that is still sounding.
      notes.emplace_back(e.data1, e.tick, 0);
    } else if (e.IsNoteOff()) {
      // The search runs newest first, so a note-off closes the latest still-open note of that key.
      for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
        if (std::get<0>(*it) == e.data1 && std::get<2>(*it) == 0) {
          std::get<2>(*it) = e.tick;
          break;
        }
      }
    }
  }
  // Sorted by start tick and then by key, so notes starting together come out in key order, as the
  // expected tuples list them.
  std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
    return std::get<1>(a) != std::get<1>(b) ? std::get<1>(a) < std::get<1>(b)
                                            : std::get<0>(a) < std::get<0>(b);
  });
  return notes;
}

// What a take plays back: each note once, as long as it was written, tied
// parts included, at the tempo it was recorded to.
struct TakeCase {
  const char* name;
  int autoBars;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> messages;  // (tick, bytes)
  // Expected notes as (key, start tick, end tick).
  std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> heard;
};

class LiveTakePlayed : public LiveMidiInput, public ::testing::WithParamInterface<TakeCase> {
 protected:
  // Lines build their play events as playback does.
  void SetUp() override {
    LiveMidiInput::SetUp();
    // Lines build play events through this interpreter; TearDown sets it back to null so that
    // later tests do not use it.
    InstallLinePlayInterpreter();
  }
  void TearDown() override {
    KListLine::SetPlayTextInterpreter(nullptr);
    LiveMidiInput::TearDown();
  }
};

TEST_P(LiveTakePlayed, SoundsAsPlayedAtTheRecordingTempo) {
  const TakeCase& c = GetParam();
  // A staff of its own group, as a new score's staff is, so that it plays.
  Group(1, {Add(new KStaffLine(0, 0, 0))}, false);
  Open(0, 0);
  view->m_autoBars = c.autoBars;
  // The score's tempo must differ from kTempo beforehand, or the later checks could not show the
  // take setting it.
  ASSERT_NE(view->Options().midiTempo, kTempo) << "the score starts at another tempo";
  Start();
  for (const auto& [tick, bytes] : c.messages) Send(tick, bytes);
  dialog->OnStartStop();
  const KPerformance performance = BuildViewPerformance(*view, false);
  // Playback runs at the take's 125, not at the tempo the score had before.
  EXPECT_EQ(performance.tempo, kTempo);
  EXPECT_EQ(view->Options().midiTempo, kTempo) << "the play window and a saved score keep the tempo";
  EXPECT_EQ(PlayedNotes(performance), c.heard) << Dump();
}

// Expected ends are the written values: the half held to 883 sounds to 960, and the whole dyad
// held to 3682 sounds to 1920 + 1920 = 3840.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveTakePlayed,
    ::testing::Values(
        TakeCase{"ANoteCutAtTheBarSoundsOnce",
                 1,
                 {On(0, 60), Off(1440, 60), On(1440, 64), Off(2400, 64), On(2400, 67), Off(2880, 67)},
                 {{60, 0, 1440}, {64, 1440, 2400}, {67, 2400, 2880}}},
        TakeCase{"AHalfAndAWholeDyadHeldShortOfTheirValuesSoundTheirValues",
                 1,
                 {On(0, 76), Off(883, 76), On(960, 74), Off(1440, 74), On(1440, 72), Off(1900, 72),
                  On(1920, 60), On(1920, 64), Off(3682, 60), Off(3682, 64)},
                 {{76, 0, 960}, {74, 960, 1440}, {72, 1440, 1920}, {60, 1920, 3840}, {64, 1920, 3840}}},
        TakeCase{"AQuarterTiedToASixteenthInTheBarSoundsOnce",
                 1,
                 {On(0, 60), Off(600, 60), On(600, 64), Off(1080, 64)},
                 {{60, 0, 600}, {64, 600, 1080}}},
        TakeCase{"ADyadTiedOverTheBarSoundsOnce",
                 1,
                 {On(0, 60), Off(480, 60), On(480, 67), On(480, 72), Off(2400, 67), Off(2400, 72)},
                 {{60, 0, 480}, {67, 480, 2400}, {72, 480, 2400}}}),
    [](const ::testing::TestParamInfo<TakeCase>& info) { return std::string(info.param.name); });

// Undo of a take gives the score back its tempo, and the play window reads
// that tempo, not the take's; a take recorded after it keeps its own again.
TEST_F(LiveMidiInput, ATakeRecordedAfterTheUndoOfAnotherKeepsTheRecordingTempo) {
  OneStaff();
  const short before = view->Options().midiTempo;
  ASSERT_NE(before, kTempo) << "the score starts at another tempo";
  // One take is a quarter on C5 (72) followed by Stop.
  const auto take = [this] {
    Start();
    Press(72, 0);
    Release(72, 480);
    dialog->OnStartStop();
  };
  take();
  ASSERT_EQ(view->Options().midiTempo, kTempo);

  // Undo removes both the take's notes and the tempo it set.
  view->OnEditUndo();
  ASSERT_EQ(Dump(), "") << "undo takes the whole take away";
  EXPECT_EQ(view->Options().midiTempo, before);
  EXPECT_EQ(view->Player().GetPlayParams().tempo, before) << "the play window shows the score's tempo";

  // A take after the undo must set the tempo again in the options, the player and the performance.
  take();
  EXPECT_EQ(view->Options().midiTempo, kTempo);
  EXPECT_EQ(view->Player().GetPlayParams().tempo, kTempo);
  EXPECT_EQ(BuildViewPerformance(*view, false).tempo, kTempo);
}

TEST_F(LiveMidiInput, ASingleStepTakeLeavesTheScoresTempoAlone) {
  settings.tempoMode = 0;
  OneStaff();
  const short before = view->Options().midiTempo;
  Start();
  // Single step writes a timing-free quarter and sets no tempo, so the score keeps its own.
  Press(60, 0);
  Release(60, 100);
  dialog->OnStartStop();
  EXPECT_EQ(Dump(), "0:quarter@24");
  EXPECT_EQ(view->Options().midiTempo, before);
}

TEST_F(LiveMidiInput, AChordIsWrittenOnlyWhenAllItsNotesAndEveryEarlierChordAreReleased) {
  OneStaff();
  Start();
  Press(60, 0);
  Press(64, 200);  // a second chord while the first is held
  Release(64, 400);
  EXPECT_EQ(Dump(), "") << "the first chord is still held";
  Release(60, 480);
  // Once 60 is released at 480, both chords are written in turn: C4 from 0 to 480 as a quarter,
  // then E4, held 200 ticks, as an eighth after it.
  EXPECT_EQ(Dump(), "0:quarter@24 1:eighth@22");
  EXPECT_EQ(view->GetCaretColumn(), 2);
  // No group is left pending once both chords are written.
  EXPECT_EQ(ProgramLiveRecorder().PendingGroups(), 0);
}

TEST_F(LiveMidiInput, TheKeyboardSplitSendsLowNotesToTheBassStaff) {
  KeyboardPair();
  Start();
  Press(48, 0);  // C3: below the split note 59
  Press(64, 0);
  Release(48, 480);
  Release(64, 480);
  // E4 stays on the treble at row 22, and C3 goes to the bass staff at row 19.
  EXPECT_EQ(Dump(0), "0:quarter@22");
  EXPECT_EQ(Dump(1), "0:quarter@19");
  // A note for the treble alone: the bass staff gets a rest of its length.
  Press(72, 480);
  Release(72, 960);
  EXPECT_EQ(Dump(0), "0:quarter@22 1:quarter-stem-down@17");
  EXPECT_EQ(Dump(1), "0:quarter@19 1:quarter-rest@18");
}

TEST_F(LiveMidiInput, ATablatureTargetGetsTheSameColumnsFingered) {
  OneStaff();
  // The first take runs on the staff alone, so that the tablature take can be compared with it.
  std::string staffColumns = [&] {
    Start();
    Press(64, 0);
    Release(64, 480);
    Press(67, 960);
    Release(67, 1440);
    return Dump();
  }();
  ASSERT_EQ(staffColumns, "0:quarter@22 1:quarter-rest@18 2:quarter@20");
  dialog->OnStartStop();

  Add(new KTabLine(0, kGuitar, 0));
  Layout(1, 0);
  ResetLiveRecording();
  Start();
  Press(64, 0);
  Release(64, 480);
  Press(67, 960);
  Release(67, 1440);
  const KListLine* tab = List(1);
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->GetObjCount(), 3) << Dump(1);
  const auto* first = dynamic_cast<const KChord*>(tab->GetObjAt(0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsTabColumn());
  EXPECT_EQ(first->GetNote(0).code, KChord::kFirstFret + 2)
      << "E4 at the second fret of the D string: " << Dump(1);
  const auto* third = dynamic_cast<const KChord*>(tab->GetObjAt(2, 0));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetNote(0).code, KChord::kFirstFret + 0) << "G4 on the open G string: " << Dump(1);
  const auto* rest = dynamic_cast<const KChord*>(tab->GetObjAt(1, 0));
  ASSERT_NE(rest, nullptr);
  EXPECT_TRUE(rest->IsTabColumn());
  // Code 16 is the quarter rest, as in the staff codes listed above the played cases.
  EXPECT_EQ(rest->GetNote(0).code, 16) << "the quarter rest: " << Dump(1);
}

TEST_F(LiveMidiInput, TheRemoteKeyTogglesRecordingAndWritesNoNote) {
  settings.remoteStartStop = 1;
  // Key 100 is the remote key: its release, not its press, toggles recording, and it is never
  // written.
  settings.remoteKey = 100;
  OneStaff();
  OpenDialog();
  view->StartLiveMidiInput(kTempo);  // the devices listen before recording starts
  Press(100, 0);
  EXPECT_FALSE(dialog->IsRecording()) << "a press alone toggles nothing";
  Release(100, 50);
  EXPECT_TRUE(dialog->IsRecording());
  Press(60, 100);
  Release(60, 580);
  Press(100, 700);
  Release(100, 750);
  EXPECT_FALSE(dialog->IsRecording());
  EXPECT_EQ(Dump(), "0:quarter@24") << "only the played note is written";
  EXPECT_TRUE(input.IsOpen()) << "with remote start/stop the input keeps listening";
}

TEST_F(LiveMidiInput, FourCountInTapsOverThreeSecondsInFourFourGiveSixtyBeatsAMinute) {
  settings.tempoMode = 1;
  OneStaff();
  Start();
  for (int tap = 0; tap < 4; ++tap) {
    Press(60, tap * 1000);  // one tap a second (a tick lasts 1 ms)
    Release(60, tap * 1000 + 100);
  }
  // Four taps a second apart span three seconds, one 4/4 bar, which gives 60 beats a minute; the
  // sync tempo becomes 1,000,000 µs a quarter.
  EXPECT_EQ(dialog->m_tempo, 60);
  EXPECT_EQ(sync.GetTempo(), 1000000u);
  EXPECT_EQ(Dump(), "") << "count-in taps write nothing";
  EXPECT_EQ(dialog->Controls().Text(KDlgInputMidi::kIdTempo), "60");
}

// A line with no time signature of its own yet counts in with the one the
// lines above carry down to it: here 3/4, so three taps make the bar.
TEST_F(LiveMidiInput, TheCountInOfALineWithoutItsOwnMeterTakesTheOneCarriedFromAbove) {
  settings.tempoMode = 1;
  auto* above = new KStaffLine(0, 0, 0);
  auto* meter = new KChord(0);
  meter->SetNoteCount(3);
  // The meter chord holds the time-signature code followed by 99+3 and 99+4 for 3/4, each number
  // stored with 99 added.
  meter->SetNoteCode(0, KChord::kTimeSignature);
  meter->SetNoteCode(1, 99 + 3);
  meter->SetNoteCode(2, 99 + 4);
  above->GetObjList()->AddTail(meter);
  above->UpdateTimeSigCache();
  Add(above);
  Add(new KStaffLine(0, 0, 0));
  Open(1, 0);
  // As a line just made has it: no time signature until the lines are laid out again.
  List(1)->SetTimeSignature(0, 0, 1);
  Start();
  for (int tap = 0; tap < 3; ++tap) {
    Press(60, tap * 1000);  // one tap a second (a tick lasts 1 ms)
    Release(60, tap * 1000 + 100);
  }
  // One second between taps again gives 60, here over a bar of three beats.
  EXPECT_EQ(dialog->m_tempo, 60) << "three taps two seconds apart make a bar of 3/4 at 60";
  EXPECT_EQ(Dump(1), "") << "count-in taps write nothing";
}

TEST_F(LiveMidiInput, ElevenNotesInOneChordKeepTenAndBeepOnce) {
  OneStaff();
  Start();
  const int notes[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77};
  // All eleven keys pressed at tick 0 form one chord; one beep marks the note that does not fit,
  // and the column keeps ten.
  for (int note : notes) Press(note, 0);
  EXPECT_EQ(ui.Beeps().size(), 1u);
  for (int note : notes) Release(note, 480);
  const auto* column = dynamic_cast<const KChord*>(List(0)->GetObjAt(0, 0));
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->GetNoteCount(), 10);
  EXPECT_EQ(List(0)->GetObjCount(), 1);
}

TEST_F(LiveMidiInput, MoreThanFiftyHeldChordsAreBoundedAndAllWrittenOnRelease) {
  settings.lineLength = 32000;  // one line takes everything
  settings.tempoMode = 0;       // single step: one quarter-note column a chord
  OneStaff();
  Start();
  // 52 keys are pressed 100 ticks apart and all held, each a chord of its own; only kRingSize
  // groups can wait, fifty as the message below counts, so the last two beep.
  for (int i = 0; i < 52; ++i) Press(30 + i, i * 100);
  EXPECT_EQ(ProgramLiveRecorder().PendingGroups(), KLiveRecorder::kRingSize);
  EXPECT_EQ(ui.Beeps().size(), 2u) << "the 51st and 52nd chords have no room";
  EXPECT_EQ(Dump(), "");
  // Releasing every key at 6000 writes all the pending groups.
  for (int i = 0; i < 52; ++i) Release(30 + i, 6000);
  EXPECT_EQ(ProgramLiveRecorder().PendingGroups(), 0);
  int noteColumns = 0;
  const CObList* columns = List(0)->GetObjList();
  for (POSITION node = columns->GetHeadPosition(); node != nullptr;) {
    const auto* column = dynamic_cast<const KChord*>(columns->GetNext(node));
    // Counts note columns only, skipping bar columns and code 21, which the staff codes list as a
    // bar.
    if (column != nullptr && !column->IsBarColumn() && column->GetNote(0).code != 21) ++noteColumns;
  }
  EXPECT_EQ(noteColumns, KLiveRecorder::kRingSize) << Dump();
}

TEST_F(LiveMidiInput, NoteNumbersBeyondTheTableAreRefusedWithABeep) {
  // The octave shift raises 125 by 12 to 137, past the note table, so the key beeps and writes
  // nothing.
  settings.octaveShift = 1;
  OneStaff();
  Start();
  Press(125, 0);  // 137 after the octave shift
  Release(125, 480);
  EXPECT_EQ(ui.Beeps().size(), 1u);
  EXPECT_EQ(Dump(), "");
}

TEST_F(LiveMidiInput, ClosingTheTargetViewWhileRecordingStopsTheInputAndSync) {
  OneStaff();
  Start();
  ASSERT_TRUE(input.IsOpen());
  // OnDestroy of the target view must close both ports, stop recording and clear the live target.
  view->OnDestroy();
  EXPECT_FALSE(input.IsOpen());
  EXPECT_FALSE(sync.IsRunning());
  EXPECT_FALSE(dialog->IsRecording());
  EXPECT_EQ(LiveInputTarget(), nullptr);
}

// The keyboard goes away in the middle of a take: the key still held is
// written as released then, recording stops with one message naming the
// keyboard, and Start records again once a keyboard is there.
TEST_F(LiveMidiInput, AKeyboardThatGoesAwayWhileRecordingEndsTheTakeOnceAndKeepsItsNotes) {
  OneStaff();
  Start();
  Press(60, 0);
  Release(60, 480);
  Press(64, 480);
  // Time moves 240 ticks past E4's press before the unplug, so the held E4 is written up to that
  // moment as an eighth.
  clock.AdvanceTo(kStartUs + 720 * 1000);  // E4 held an eighth
  // Unplugging port 0 ends the take once: one message, the caption back to "&Start", and the input
  // marked lost.
  devices.UnplugInput(0);
  EXPECT_FALSE(dialog->IsRecording());
  EXPECT_EQ(dialog->Controls().Find(KDlgInputMidi::kIdStartStop)->caption, "&Start");
  EXPECT_FALSE(input.IsOpen());
  EXPECT_TRUE(input.IsLost());
  EXPECT_FALSE(sync.IsRunning());
  EXPECT_EQ(Dump(), "0:quarter@24 1:eighth@22") << "a quarter C4, and the E4 held when the keyboard went";
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "The MIDI input \"Keyboard\" is no longer there.");
  EXPECT_EQ(ProgramLiveRecorder().PendingGroups(), 0);

  // Start opens the keyboard afresh and records into the same line.
  clock.AdvanceTo(kStartUs + 2000 * 1000);
  // Start after the loss opens the input afresh; G4 is written after the earlier columns, and no
  // second message appears.
  dialog->OnStartStop();
  ASSERT_TRUE(dialog->IsRecording());
  EXPECT_TRUE(input.IsOpen());
  Press(67, 2000);
  Release(67, 2480);
  EXPECT_EQ(Dump(), "0:quarter@24 1:eighth@22 2:quarter@20");
  EXPECT_EQ(ui.Messages().size(), 1u);
}

// A keyboard that goes away while nothing records is not worth a word; the
// next Start opens whatever keyboard is there.
TEST_F(LiveMidiInput, AKeyboardThatGoesAwayWhileNotRecordingSaysNothing) {
  OneStaff();
  Start();
  dialog->OnStartStop();
  // The input is opened and started by hand outside recording, so the unplug hits an open port
  // while nothing records.
  ASSERT_TRUE(input.Open(0, 0x13320));
  input.Start();
  devices.UnplugInput(0);
  EXPECT_TRUE(input.IsLost());
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(Dump(), "");
  dialog->OnStartStop();
  EXPECT_TRUE(dialog->IsRecording());
  EXPECT_TRUE(input.IsOpen()) << "opened afresh";
}

TEST_F(LiveMidiInput, EventsWithoutTheRecordingWindowCloseTheInput) {
  OneStaff();
  Start();
  // With the dialog gone, the next note closes the input and the sync and writes nothing.
  dialog.reset();
  Press(60, 0);
  EXPECT_FALSE(input.IsOpen());
  EXPECT_FALSE(sync.IsRunning());
  EXPECT_EQ(Dump(), "");
}

TEST_F(LiveMidiInput, EachSyncBeatClicksTheMetronomeAndMovesTheBeatBar) {
  settings.metronomeNote = 37;
  settings.metronomeVelocity = 90;
  OneStaff();
  Start();
  const size_t before = output.Log().size();
  // Two beats at 125 a minute take 960,000 µs; the extra 1000 µs carries the clock past the second
  // beat, so exactly two clicks go out.
  clock.Advance(480000 * 2 + 1000);  // two beats at 125 a minute
  ASSERT_EQ(output.Log().size(), before + 2);
  // A note-on on channel 10 (status 99 hex) with key 25 and velocity 5a hex, which are the 37 and
  // 90 set above.
  EXPECT_EQ(output.Log().back(), "put ffffffff 99 25 5a 00");
  EXPECT_EQ(dialog->Controls().Find(KDlgInputMidi::kIdBeat)->value, 60) << "the second beat of four";
}

TEST_F(LiveMidiInput, ExitStoresTheSettingsClosesTheDevicesAndAsksTheFrameToClose) {
  OneStaff();
  Start();
  // A line length of 900 typed before Cancel must reach both the global preference and the
  // settings store.
  dialog->Controls().SetText(KDlgInputMidi::kIdLineLength, "900");
  dialog->OnCancel();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(input.IsOpen());
  EXPECT_FALSE(sync.IsRunning());
  EXPECT_FALSE(output.IsOpen());
  EXPECT_EQ(g_prefMidiInput.liveLineLength, 900);
  const auto stored = CurrentSettingsStore().Find("MidiInput");
  ASSERT_TRUE(stored.has_value());
  // The stored value is the settings joined by commas; 900 comes from this test, and 125 is the
  // tempo from SetUp.
  EXPECT_EQ(stored->value.value_or(""), "2,1,1,0,900,125,100,1,2,3,0,9");
  // After Exit no recording dialog is registered as active.
  EXPECT_EQ(ActiveInputMidiDialog(), nullptr);
}

TEST_F(LiveMidiInput, AFullLineContinuesOnANewKeyboardStaff) {
  // Each column takes 18 after a 54 start, so 54 + 180 leaves room for ten columns.
  settings.lineLength = 54 + 18 * 10;  // ten columns
  settings.lineKind = 3;
  OneStaff();
  view->m_autoBars = 1;
  Start();
  for (int i = 0; i < 12; ++i) {
    Press(72, i * 480);
    Release(72, i * 480 + 480);
  }
  EXPECT_GT(view->GetDisplayLineCount(), 1);
  // The first 126 characters cover columns 0 to 5: four quarters, the bar at 4 and the next note
  // at 5, with the cut ending inside column 5's row, so only its first digit is compared.
  EXPECT_EQ(Dump(0).substr(0, 126),
            "0:quarter-stem-down@17 1:quarter-stem-down@17 2:quarter-stem-down@17 3:quarter-stem-down@17 "
            "4:bar-line@1 5:quarter-stem-down@1");
  // The rest of the notes go on the line added after the full one.
  EXPECT_NE(Dump(1), "") << "the music goes on on the new line";
}

}  // namespace

}  // namespace live_midi_input_test
}  // namespace
