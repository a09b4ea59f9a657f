// Playing a score from the view on a fake MIDI clock into a recording
// output: the caret follows the notes, the play window's time and buttons
// follow the music, the stop keys and clicks end it, Back, Fwd and To Start
// step through the columns, the marks limit the range, Loop starts again,
// and the autosave waits while the music plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialogs/KDlgPlayMidi.h"
#include "midi/CMaxMidiOut.h"
#include "midi/LinePlayEvents.h"
#include "platform/Keys.h"
#include "platform/MidiClock.h"
#include "platform/MidiOutPort.h"
#include "platform/MidiScheduler.h"
#include "support/ViewTestSupport.h"
#include "view/commands/CommandHandlers.h"
#include "view/commands/CommandIds.h"
#include "view/play/ViewPlayer.h"

namespace {
namespace view_playback_test {

namespace {

using namespace viewtest;

// 120 beats a minute gives 60,000,000 / 120 = 500,000 µs a quarter. AtQuarter and the onset checks
// count in this unit.
constexpr std::int64_t kQuarterUs = 500000;  // at 120 beats a minute

// The fixture swaps the fake clock in for the previous one and resets the sound scheduler at both
// ends, so no events from another test remain. Its two staffs play as eight consecutive quarters.
class PlaybackTest : public ViewScoreFixture {
 protected:
  void SetUp() override {
    ViewScoreFixture::SetUp();
    InstallLinePlayInterpreter();
    previousClock_ = SetMidiClock(&clock);
    ResetSoundScheduler();
    // Stamping with the fake clock makes out.Times() hold the clock time of each event, which the
    // onset check compares.
    out.StampWith(&clock);
    frame.play = &out;
    // Two staffs of four quarter notes, each its own line group: C5 D5 E5 F5
    // and G5 A5 B5 C6.
    Add(MakeStaff({{0, 17}, {1, 16}, {2, 15}, {3, 14}}));
    Add(MakeStaff({{0, 13}, {1, 12}, {2, 11}, {3, 10}}));
    Layout(0, 0);
    KPlayParams params = view->Player().GetPlayParams();
    params.tempo = 120;
    // Loop off lets RunUntilIdle end the run. With ignoreRepeats on and betweenMarks off, the
    // whole score plays, and showCaret lets the caret follow the notes.
    params.loudness = 0;
    params.loop = 0;
    params.ignoreRepeats = 1;
    params.betweenMarks = 0;
    params.showCaret = 1;
    view->Player().SetPlayParams(params);
  }
  void TearDown() override {
    // Halting before the view is reset leaves nothing scheduled that refers to a destroyed view.
    if (view != nullptr) view->Player().Halt();
    view.reset();
    ResetSoundScheduler();
    SetMidiClock(previousClock_);
    KListLine::SetPlayTextInterpreter(nullptr);
    ViewScoreFixture::TearDown();
  }

  KViewPlayer& Player() { return view->Player(); }
  void Play(int mode) { Player().PlayOrExportMidi(mode); }
  // Moves the clock on to just after the quarter number n from the start.
  void AtQuarter(std::int64_t start, int n) { clock.AdvanceTo(start + n * kQuarterUs + 1); }
  std::pair<int, int> Caret() const { return {view->GetCurrentLine(), view->GetCaretColumn()}; }

  // The keys of the note-ons sent so far, in order.
  std::vector<int> NotesOn() const {
    std::vector<int> keys;
    for (const MidiShortEvent& e : out.Events())
      if ((e.status & 0xF0) == 0x90 && e.data2 != 0) keys.push_back(e.data1);
    return keys;
  }
  // Counts note-ons less note-offs, with a note-on of velocity 0 taken as an off. For example, on
  // 72, on 74, off 72 gives 1, and 0 means every struck note was released.
  int NotesSounding() const {
    int count = 0;
    for (const MidiShortEvent& e : out.Events()) {
      if ((e.status & 0xF0) == 0x90 && e.data2 != 0) ++count;
      if ((e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data2 == 0)) --count;
    }
    return count;
  }

  FakeMidiClock clock;
  RecordingMidiOut out;
  // A frame's MIDI output object, for the tests that give the frame one.
  CMaxMidiOut merger;

 private:
  MidiClock* previousClock_ = nullptr;
};

TEST_F(PlaybackTest, TheCaretFollowsTheNotesAsTheyPlayAndStandsAfterTheLastWhenTheMusicEnds) {
  const std::int64_t start = clock.NowUs();
  Play(KViewPlayer::kModePlay);
  EXPECT_TRUE(view->IsPlaying());
  ASSERT_FALSE(out.Log().empty());
  EXPECT_EQ(out.Log().front(), "open 0 78624") << "the output opens on the chosen device";

  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3},
                                                     {1, 0}, {1, 1}, {1, 2}, {1, 3}};
  for (int n = 0; n < static_cast<int>(expected.size()); ++n) {
    AtQuarter(start, n);
    EXPECT_EQ(Caret(), expected[static_cast<std::size_t>(n)]) << "quarter " << n;
    // AtQuarter stands 1 µs past quarter n, so the note due on it has been sent, giving n + 1
    // note-ons.
    EXPECT_EQ(static_cast<int>(NotesOn().size()), n + 1) << "quarter " << n;
    // The tall caret of playback.
    EXPECT_EQ(host.caret.GetSize().cy, KViewPlayer::kPlayCaretHeight);
  }
  EXPECT_EQ(NotesOn(), (std::vector<int>{72, 74, 76, 77, 79, 81, 83, 84}));
  // Each note starts on its quarter.
  std::vector<std::int64_t> onTimes;
  // Times() runs parallel to Events(), index by index, so an event's time is found at the same
  // index.
  for (std::size_t i = 0; i < out.Events().size(); ++i) {
    const MidiShortEvent& e = out.Events()[i];
    if ((e.status & 0xF0) == 0x90 && e.data2 != 0) onTimes.push_back(out.Times()[i] - start);
  }
  for (std::size_t i = 0; i < onTimes.size(); ++i)
    EXPECT_EQ(onTimes[i], static_cast<std::int64_t>(i) * kQuarterUs);

  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_FALSE(view->IsPlaying());
  EXPECT_EQ(Caret(), std::make_pair(1, 4));
  EXPECT_EQ(NotesSounding(), 0);
  EXPECT_EQ(out.Log().back(), "close");
  EXPECT_NE(host.caret.GetSize().cy, KViewPlayer::kPlayCaretHeight) << "the caret of editing is back";
}

// Play where the music ended (after a finished play, or with the caret put
// past the last note) plays the score again from the top.
TEST_F(PlaybackTest, PlayWithTheCaretPastTheMusicStartsAgainFromTheTop) {
  const std::vector<int> all = {72, 74, 76, 77, 79, 81, 83, 84};
  // (-1, -1): after a whole play, which leaves the caret at the music's end.
  const std::vector<std::pair<int, int>> ends = {{-1, -1}, {1, 4}, {1, 9}};
  // The three starts are: after a whole play, just past the last column, and well past it at
  // column 9. Each must restart at (0, 0) and play all eight notes.
  for (const auto& [line, column] : ends) {
    if (line >= 0) {
      // The caret is placed by writing the view's members directly.
      view->m_currentLine = line;
      view->m_caretColumn = column;
    } else {
      Play(KViewPlayer::kModePlay);
      ASSERT_TRUE(clock.RunUntilIdle());
      ASSERT_EQ(Caret(), std::make_pair(1, 4));
    }
    // Only the notes of this run are compared, so the count before it is kept.
    const std::size_t before = NotesOn().size();
    const std::int64_t start = clock.NowUs();
    Play(KViewPlayer::kModePlay);
    EXPECT_TRUE(view->IsPlaying()) << "caret at " << line << "," << column;
    AtQuarter(start, 0);
    EXPECT_EQ(Caret(), std::make_pair(0, 0)) << "caret at " << line << "," << column;
    ASSERT_TRUE(clock.RunUntilIdle());
    const std::vector<int> on = NotesOn();
    EXPECT_EQ(std::vector<int>(on.begin() + static_cast<std::ptrdiff_t>(before), on.end()), all)
        << "caret at " << line << "," << column;
    EXPECT_EQ(Caret(), std::make_pair(1, 4));
  }
}

// The main frame as the play window sees it: this test's score is the active one.
class OneScoreFrame : public KPlayMidiOwner {
 public:
  explicit OneScoreFrame(KPlayMidiTarget* target) : m_target(target) {}
  KPlayMidiTarget* GetActivePlayTarget() override { return m_target; }
  void ClosePlayMidiDialog() override {}

 private:
  KPlayMidiTarget* m_target;
};

// At quarter 2 the clock is 1,000,001 µs in and the window shows 0:00:01. At quarter 7 it is
// 3,500,001 µs and shows 0:00:03, so the time is shown in whole seconds.
TEST_F(PlaybackTest, ThePlayWindowCountsTheTimeAndIsReadyAgainWhenTheMusicEnds) {
  OneScoreFrame owner(&Player());
  KDlgPlayMidi dialog(Player().GetPlayParams(), &owner);
  dialog.OnInitDialog();
  dialog.AttachView(&Player());
  const std::int64_t start = clock.NowUs();
  dialog.PressButton(KDlgPlayMidi::kIdPlay);
  EXPECT_TRUE(view->IsPlaying());
  EXPECT_EQ(dialog.Controls().Find(KDlgPlayMidi::kIdPlay)->caption, "&Stop");

  AtQuarter(start, 2);
  EXPECT_EQ(dialog.Controls().Find(KDlgPlayMidi::kIdElapsed)->caption, "0:00:01");
  AtQuarter(start, 7);
  EXPECT_EQ(dialog.Controls().Find(KDlgPlayMidi::kIdElapsed)->caption, "0:00:03");

  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_FALSE(dialog.IsPlaying());
  EXPECT_EQ(dialog.Controls().Find(KDlgPlayMidi::kIdPlay)->caption, "&Play");
  // The score must ask for the keyboard focus exactly once when the music ends.
  EXPECT_EQ(host.focusRequests, 1) << "the score gets the keyboard back";
}

struct StopCase {
  const char* name;
  UINT character;  // 0: a click instead
  bool stops;
};

class PlaybackStopTest : public PlaybackTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PlaybackStopTest, SOrSpaceOrAClickStopsTheMusicAndNoKeyEditsTheScore) {
  const StopCase& c = GetParam();
  const std::string before = Dump(0);
  const std::int64_t start = clock.NowUs();
  Play(KViewPlayer::kModePlay);
  AtQuarter(start, 1);
  ASSERT_EQ(Caret(), std::make_pair(0, 1));
  // A click lands at a point in the view while the music plays.
  if (c.character == 0) {
    view->OnLButtonDown(0, POINT{300, 300});
    view->OnLButtonUp(0, POINT{300, 300});
  } else {
    // Delete is sent first to show that no key edits the score. For a letter, the key-down code is
    // the capital, since 's' (115) less 32 is 'S' (83).
    view->OnKeyDown(VK_DELETE, 1, 0);
    view->OnKeyDown(c.character >= 'a' ? c.character - 32 : c.character, 1, 0);
    view->OnChar(c.character, 1, 0);
  }
  EXPECT_EQ(view->IsPlaying(), !c.stops);
  EXPECT_EQ(Dump(0), before) << "the score is not edited while the music plays";
  if (c.stops) {
    EXPECT_EQ(NotesSounding(), 0) << "the note that sounded ends";
    // Stopped just after quarter 1, columns 0 and 1 have sounded, so the caret stands at column 2.
    EXPECT_EQ(Caret(), std::make_pair(0, 2)) << "the caret stands after the last column played";
    AtQuarter(start, 4);
    // Even with the clock moved on to quarter 4, only the two notes heard before the stop remain.
    EXPECT_EQ(NotesOn().size(), 2u) << "nothing more plays";
  } else {
    AtQuarter(start, 2);
    EXPECT_EQ(Caret(), std::make_pair(0, 2));
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, PlaybackStopTest,
                         ::testing::Values(StopCase{"small_s", 's', true}, StopCase{"capital_S", 'S', true},
                                           StopCase{"space", ' ', true}, StopCase{"click", 0, true},
                                           StopCase{"other_letter", 'x', false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  int mode;
  bool played;  // something was played before (Back then steps back)
  int line;
  int column;
  std::vector<int> sounded;
  int caretLine;
  int caretColumn;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class PlaybackStepTest : public PlaybackTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PlaybackStepTest, BackFwdAndToStartSoundOneColumnAndMoveTheCaret) {
  const StepCase& c = GetParam();
  // A played case first sounds column 0 with Fwd to leave step memory. Otherwise To Start runs,
  // sounding nothing.
  if (c.played) {
    // One column sounded first leaves the step memory.
    view->m_currentLine = 0;
    view->m_caretColumn = 0;
    Play(KViewPlayer::kModeForward);
    ASSERT_TRUE(clock.RunUntilIdle());
  } else {
    Play(KViewPlayer::kModeToStart);
  }
  const std::size_t soundedBefore = NotesOn().size();
  view->m_currentLine = c.line;
  view->m_caretColumn = c.column;
  Play(c.mode);
  ASSERT_TRUE(clock.RunUntilIdle());
  const std::vector<int> all = NotesOn();
  EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(soundedBefore), all.end()), c.sounded);
  EXPECT_EQ(Caret(), std::make_pair(c.caretLine, c.caretColumn));
  EXPECT_FALSE(view->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PlaybackStepTest,
    ::testing::Values(
        StepCase{"fwd_sounds_the_caret_column", KViewPlayer::kModeForward, true, 0, 1, {74}, 0, 2},
        StepCase{"fwd_past_the_end_sounds_the_next_line", KViewPlayer::kModeForward, true, 0, 4, {79}, 1, 1},
        StepCase{"back_sounds_the_column_before", KViewPlayer::kModeBack, true, 0, 2, {74}, 0, 1},
        StepCase{
            "back_at_a_line_start_goes_to_the_line_above", KViewPlayer::kModeBack, true, 1, 0, {77}, 0, 3},
        StepCase{"back_without_step_memory_sounds_the_first_column",
                 KViewPlayer::kModeBack,
                 false,
                 1,
                 2,
                 {72},
                 0,
                 0},
        StepCase{
            "to_start_moves_the_caret_and_sounds_nothing", KViewPlayer::kModeToStart, true, 1, 2, {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, BetweenMarksPlaysOnlyTheMarkedColumnsFromTheStartMark) {
  // The marks run from (0, 1) to (0, 2) inclusive, so D5 and E5 play, and the caret ends after the
  // last marked column at (0, 3).
  view->m_playFirstLine = 0;
  view->m_playFirstColumn = 1;
  view->m_playLastLine = 0;
  view->m_playLastColumn = 2;
  KPlayParams params = Player().GetPlayParams();
  params.betweenMarks = 1;
  Player().SetPlayParams(params);
  view->m_currentLine = 1;  // outside the marks
  view->m_caretColumn = 3;
  Play(KViewPlayer::kModePlay);
  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_EQ(NotesOn(), (std::vector<int>{74, 76}));
  EXPECT_EQ(Caret(), std::make_pair(0, 3));
}

TEST_F(PlaybackTest, LoopStartsTheRangeAgainUntilStopped) {
  KPlayParams params = Player().GetPlayParams();
  params.loop = 1;
  Player().SetPlayParams(params);
  // From (1, 2) the range is B5 and C6, two quarters long. By quarter 5, six notes mean three
  // passes.
  view->m_currentLine = 1;
  view->m_caretColumn = 2;
  const std::int64_t start = clock.NowUs();
  Play(KViewPlayer::kModePlay);
  AtQuarter(start, 5);
  EXPECT_TRUE(view->IsPlaying());
  EXPECT_EQ(NotesOn(), (std::vector<int>{83, 84, 83, 84, 83, 84}));
  // Space is one of the stop keys, and stopping must also release the note that is sounding.
  view->OnChar(' ', 1, 0);
  EXPECT_FALSE(view->IsPlaying());
  EXPECT_EQ(NotesSounding(), 0);
}

TEST_F(PlaybackTest, TheCaretPassesOverLinesWithoutNotesAndEndsAfterTheLastNote) {
  // The text line added after the staffs has no notes, so play still ends at (1, 4) on the last
  // staff line.
  AddText("Words under the music");
  Layout(0, 0);
  Play(KViewPlayer::kModePlay);
  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_EQ(Caret(), std::make_pair(1, 4));
}

TEST_F(PlaybackTest, TheSoundingNotesAreMarkedOnTheFretboardAndKeyboardAndClearedAtTheEnd) {
  const std::int64_t start = clock.NowUs();
  Play(KViewPlayer::kModePlay);
  AtQuarter(start, 1);
  // The test expects pairs of a flag and a key: 1 when a note is marked, 0 when it is unmarked,
  // and (0, -1) to clear all marks.
  ASSERT_GE(frame.playedNotes.size(), 3u);
  EXPECT_EQ(frame.playedNotes[0], std::make_pair(0, -1)) << "the marks of before are cleared first";
  EXPECT_EQ(frame.playedNotes[1], std::make_pair(1, 72));
  EXPECT_EQ(frame.playedNotes[2], std::make_pair(0, 72));
  EXPECT_EQ(frame.playedNotes[3], std::make_pair(1, 74));
  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_EQ(frame.playedNotes.back(), std::make_pair(0, -1));
}

// A play run's tracks are the document's: one per instrument, attached to
// the frame's MIDI output object, whose merge of them is what is heard; they
// stay while the range loops and go when the music ends.
TEST_F(PlaybackTest, APlayRunsTracksAreTheDocumentsAndTheFramesOutputMergesThem) {
  // With the frame given its output object, the run's tracks are attached to it rather than played
  // directly.
  frame.midiOutput = &merger;
  KPlayParams params = Player().GetPlayParams();
  params.loop = 1;
  Player().SetPlayParams(params);
  const std::int64_t start = clock.NowUs();
  Play(KViewPlayer::kModePlay);
  ASSERT_EQ(doc.midiTrackCount(), 1) << "two unlabelled staffs play one instrument";
  const MidiEventTrack& track = *doc.midiTracks[0];
  EXPECT_EQ(track.GetOutput(), &merger);
  EXPECT_EQ(merger.GetTrackCount(), 1);
  EXPECT_TRUE(merger.IsPumping());
  // The track's events are copied at the start, so they can be compared with what is heard on a
  // later pass.
  const std::vector<MidiEvent> events(track.GetEvents(), track.GetEvents() + track.GetCount());

  // Quarter 8 is the first note of the second pass, and the same track object must still be in
  // place.
  AtQuarter(start, 8);  // the range again from its start
  EXPECT_EQ(NotesOn(), (std::vector<int>{72, 74, 76, 77, 79, 81, 83, 84, 72}));
  EXPECT_EQ(doc.midiTrackCount(), 1);
  EXPECT_EQ(doc.midiTracks[0].get(), &track);
  // What was heard after the module reset is the track's events, in order.
  std::vector<MidiShortEvent> heard;
  // Messages with status 0xF0 and above are dropped, leaving only channel messages to compare with
  // the track.
  for (const MidiShortEvent& e : out.Events())
    if ((e.status & 0xF0) != 0xF0) heard.push_back(e);
  // The offset of 4 skips the four channel messages sent before the track's events.
  ASSERT_GE(heard.size(), 4 + events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const MidiShortEvent& e = heard[4 + i];
    EXPECT_EQ(std::make_tuple(e.status, e.data1, e.data2),
              std::make_tuple(events[i].status, events[i].data1, events[i].data2))
        << "message " << i;
  }

  // Stopping removes the run's tracks from both the document and the merger.
  Player().StopPlaying();
  EXPECT_EQ(doc.midiTrackCount(), 0);
  EXPECT_EQ(merger.GetTrackCount(), 0);
  EXPECT_EQ(NotesSounding(), 0);
}

TEST_F(PlaybackTest, WithoutAnOutputTheMusicPlaysSilentlyAndTheCaretStillFollows) {
  // With no output on the frame, nothing is opened or sent, yet the caret still reaches (1, 1) by
  // quarter 5.
  frame.play = nullptr;
  const std::int64_t start = clock.NowUs();
  Play(KViewPlayer::kModePlay);
  AtQuarter(start, 5);
  EXPECT_EQ(Caret(), std::make_pair(1, 1));
  EXPECT_TRUE(out.Log().empty());
  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_FALSE(view->IsPlaying());
}

TEST_F(PlaybackTest, TheAutosaveThatFallsDueWhilePlayingWaitsForTheEnd) {
  Play(KViewPlayer::kModePlay);
  // An autosave that falls due mid-play keeps its flag set until the run ends, and only then is it
  // cleared.
  view->m_autosaveDue = 1;
  view->AutosaveIfDue();
  EXPECT_EQ(view->m_autosaveDue, 1);
  ASSERT_TRUE(clock.RunUntilIdle());
  EXPECT_EQ(view->m_autosaveDue, 0);
}

TEST_F(PlaybackTest, AutoScrollWaitsWhileTheMusicPlays) {
  view->m_autoScroll = 1;
  view->m_scrollStep = 1;
  const POINT before = view->GetVirtualScrollPosition();
  const int firstVisible = view->GetFirstVisible();
  Play(KViewPlayer::kModePlay);
  // A scroll timer tick during play must move neither the scroll position nor the first visible
  // line.
  view->OnTimer(CStavlinView::kScrollTimer);
  EXPECT_EQ(view->GetVirtualScrollPosition().y, before.y);
  EXPECT_EQ(view->GetFirstVisible(), firstVisible);
  view->m_autoScroll = 0;
}

TEST_F(PlaybackTest, AMenuCommandEndsTheMusicFirst) {
  Play(KViewPlayer::kModePlay);
  // Running a menu command mid-play stops the music and releases every note before the command
  // acts.
  ExecuteViewCommand(*view, cmd::kMidiMarks);
  EXPECT_FALSE(view->IsPlaying());
  EXPECT_EQ(NotesSounding(), 0);
}

// The command clears the start mark to -1, waits for the start click, sets the document's word70
// to 10000 and marks the document modified.
TEST_F(PlaybackTest, SetMidiPlayRangeMarksClearsTheMarksAndWaitsForTwoClicks) {
  view->m_playFirstLine = 0;
  view->m_playLastLine = 1;
  view->m_options.word70 = 0;
  doc.SetModifiedFlag(FALSE);
  ASSERT_TRUE(ExecuteViewCommand(*view, cmd::kMidiMarks));
  EXPECT_EQ(view->m_playFirstLine, -1);
  EXPECT_EQ(view->m_playAwaitStart, 1);
  EXPECT_EQ(doc.settings.word70, 10000);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(host.invalidated.empty());
}

TEST_F(PlaybackTest, ClosingThePlayWindowSilencesEveryNoteOnEveryChannel) {
  Player().SilenceAll();
  // Every channel gets a note-off for each key. Status 0x80 to 0x8F covers 16 channels and keys
  // 0x1C to 0x63 (28 to 99) make 72, so 16 × 72 = 1152 entries.
  ASSERT_EQ(out.Log().size(), 1152u);
  EXPECT_EQ(out.Log().front(), "put ffffffff 80 1c 00 00");
  EXPECT_EQ(out.Log().back(), "put ffffffff 8f 63 00 00");
}

// Setting unchanged params must leave the document unmodified. Changing them marks it modified and
// stores loudness -20 as midiLevel 107, which is 127 less 20.
TEST_F(PlaybackTest, ThePlaySettingsAreKeptInTheScoreOnlyWhenTheyChange) {
  doc.SetModifiedFlag(FALSE);
  Player().SetPlayParams(Player().GetPlayParams());
  EXPECT_FALSE(doc.IsModified());
  KPlayParams params = Player().GetPlayParams();
  params.loudness = -20;
  params.tempo = 96;
  Player().SetPlayParams(params);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(view->m_options.midiLevel, 107);
  EXPECT_EQ(view->m_options.midiTempo, 96);
}

TEST_F(PlaybackTest, AViewClosedWhilePlayingStopsTheMusicAndFreesThePlayWindow) {
  OneScoreFrame owner(&Player());
  KDlgPlayMidi dialog(Player().GetPlayParams(), &owner);
  dialog.OnInitDialog();
  dialog.AttachView(&Player());
  dialog.PressButton(KDlgPlayMidi::kIdPlay);
  ASSERT_TRUE(view->IsPlaying());
  // OnDestroy alone must silence the notes. After the view is gone, the play window is unbound and
  // the clock has nothing left due.
  view->OnDestroy();
  EXPECT_EQ(NotesSounding(), 0);
  view.reset();
  EXPECT_EQ(dialog.BoundTarget(), nullptr);
  EXPECT_FALSE(dialog.IsPlaying());
  EXPECT_FALSE(clock.NextDue().has_value()) << "nothing is left to wake";
}

}  // namespace

}  // namespace view_playback_test
}  // namespace
