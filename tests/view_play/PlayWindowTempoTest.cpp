// The play window (Actions | MIDI | Play Current Score) and an imported ABC
// tune's tempo: the tune's Q: is a tempo mark in the music, not the score's
// play setting, so the window opens on the setting; while the music plays it
// shows the tempo the music is played at, a mark at the tune's start too.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "AbcScoreFixture.h"
#include "dialogs/KDlgPlayMidi.h"
#include "platform/MidiClock.h"
#include "platform/MidiOutPort.h"
#include "platform/MidiScheduler.h"
#include "support/CaseName.h"
#include "support/ViewTestSupport.h"
#include "view/play/ViewPlayer.h"

namespace {
namespace play_window_tempo_test {

namespace {

// The main frame as the play window sees it: this test's score is the active one.
class OneScoreFrame : public KPlayMidiOwner {
 public:
  explicit OneScoreFrame(KPlayMidiTarget* target) : m_target(target) {}
  KPlayMidiTarget* GetActivePlayTarget() override { return m_target; }
  void ClosePlayMidiDialog() override {}

 private:
  KPlayMidiTarget* m_target;
};

struct Case {
  const char* name;
  const char* abc;
  const char* opening;     // the tempo box when the window opens
  const char* playing;     // the tempo box once the first note sounds
  std::int64_t quarterUs;  // how long the first quarter note sounds
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PlayWindowTempo : public viewtest::AbcScoreFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    AbcScoreFixture::SetUp();
    previousClock_ = SetMidiClock(&clock);
    ResetSoundScheduler();
    out.StampWith(&clock);
    frame.play = &out;
  }
  void TearDown() override {
    if (view != nullptr) view->Player().Halt();
    ResetSoundScheduler();
    SetMidiClock(previousClock_);
    AbcScoreFixture::TearDown();
  }

  FakeMidiClock clock;
  RecordingMidiOut out;

 private:
  MidiClock* previousClock_ = nullptr;
};

TEST_P(PlayWindowTempo, ShowsTheTempoTheMusicPlaysAt) {
  const Case& c = GetParam();
  ImportAbcText(c.abc);
  OneScoreFrame owner(&view->Player());
  KDlgPlayMidi dialog(view->Player().GetPlayParams(), &owner);
  dialog.OnInitDialog();
  dialog.AttachView(&view->Player());
  EXPECT_EQ(dialog.Controls().Text(KDlgPlayMidi::kIdTempo), c.opening);

  const std::int64_t start = clock.NowUs();
  dialog.PressButton(KDlgPlayMidi::kIdPlay);
  ASSERT_TRUE(view->IsPlaying());
  clock.AdvanceTo(start + 1000);
  EXPECT_EQ(dialog.Controls().Text(KDlgPlayMidi::kIdTempo), c.playing);

  ASSERT_TRUE(clock.RunUntilIdle());
  // The first note's on and off, in milliseconds, as heard: the box says
  // what was played.
  long on = -1;
  long off = -1;
  for (const std::string& text : out.TimedEvents(start)) {
    long ms = 0;
    unsigned status = 0, key = 0, velocity = 0;
    if (std::sscanf(text.c_str(), "%ld %x %x %x", &ms, &status, &key, &velocity) != 4) continue;
    const unsigned kind = status & 0xF0;
    if (on < 0 && kind == 0x90 && velocity != 0) {
      on = ms;
    } else if (on >= 0 && off < 0 && (kind == 0x80 || (kind == 0x90 && velocity == 0))) {
      off = ms;
    }
  }
  EXPECT_NEAR(static_cast<double>(off - on), static_cast<double>(c.quarterUs) / 1000.0, 1.0);
}

const Case kCases[] = {
    {"a tune with its tempo at the start", "X:1\nM:4/4\nL:1/8\nQ:1/4=90\nK:D\nA2 c2 e2 a2|]\n", "120", "90",
     666667},
    {"a tune without a tempo", "X:1\nM:4/4\nL:1/8\nK:D\nA2 c2 e2 a2|]\n", "120", "120", 500000},
};

INSTANTIATE_TEST_SUITE_P(Tunes, PlayWindowTempo, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return viewtest::CaseName(info.param.name);
                         });

}  // namespace

}  // namespace play_window_tempo_test
}  // namespace
