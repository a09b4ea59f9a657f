// The MIDI output on a JACK server (the dummy driver of the test script's
// server, or one of the test's own) into a JACK client of the test's own:
// every message of a burst reaches the receiver, in order, however little a
// cycle or the ring takes at a time; a full ring refuses a message without
// losing the port; a message no cycle can carry is counted as undelivered.
// A receiver late for its cycle (the server's overrun, frequent on a loaded
// machine) may miss messages that were delivered to it: where the server
// reported one while the messages went, the output has said so (Overruns)
// and the messages' arrival is not asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WidgetTestApp.h"
#include "platform/qt/KJackMidiOut.h"
#include "platform/qt/KRtMidiDevices.h"
#include "support/JackTestKit.h"

namespace {
namespace jack_midi_output_test {

namespace {

using Message = std::vector<std::uint8_t>;

// A chord of 16 notes struck and released at one moment, `times` times.
std::vector<Message> ChordBursts(int times) {
  std::vector<Message> messages;
  for (int t = 0; t < times; ++t) {
    for (int key = 40; key < 56; ++key) messages.push_back({0x90, static_cast<std::uint8_t>(key), 100});
    for (int key = 40; key < 56; ++key) messages.push_back({0x80, static_cast<std::uint8_t>(key), 0});
  }
  return messages;
}

class JackPorts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new jacktest::Server(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_->Ok()) GTEST_SKIP() << "no JACK server: " << server_->Why();
    client_ = std::make_unique<jacktest::Client>("stavlin-receiver");
    ASSERT_TRUE(client_->Ok());
  }

  // An output of the devices to the receiver's synthesizer port.
  std::unique_ptr<MidiOutConnection> OpenToReceiver(KRtMidiDevices& devices) {
    const std::vector<std::string> names = devices.OutputNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == client_->SynthPort()) return devices.OpenOutput(static_cast<int>(i));
    }
    ADD_FAILURE() << "the receiver's port is not listed";
    return nullptr;
  }

  // What the receiver has had, once it has `count` messages or the time is up.
  std::vector<Message> ReceivedWhenThere(std::size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client_->ReceivedCount() < count && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A little longer, to see any message too many.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<Message> got;
    for (const jacktest::Client::Event& event : client_->Received()) got.push_back(event.bytes);
    return got;
  }

  static jacktest::Server* server_;
  std::unique_ptr<jacktest::Client> client_;
};

jacktest::Server* JackPorts::server_ = nullptr;

// Sends as the program's player does: a refused message is offered again a
// moment later, until the port takes it (or is lost). Returns how many
// offers were refused.
int SendAll(MidiOutConnection& out, const std::vector<Message>& messages) {
  int refused = 0;
  for (const Message& message : messages) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!out.Send(message)) {
      ++refused;
      if (out.Lost() || std::chrono::steady_clock::now() > end) return refused;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  return refused;
}

TEST_F(JackPorts, EveryMessageOfBurstsOfSixteenNoteChordsReachesTheReceiverInOrder) {
  struct Case {
    const char* what;
    KJackMidiOut::Limits limits;
    bool refusesSome;
  };
  const Case cases[] = {
      {"the port's buffer as the server gives it", {}, false},
      {"a server whose port buffer takes ten messages a cycle", {std::size_t{1} << 20, 10}, false},
      {"a ring of 64 bytes between the program and the cycle", {64, 10}, true},
  };
  const std::vector<Message> bursts = ChordBursts(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client_->ClearReceived();
    KRtMidiDevices devices(KRtMidiDevices::System::kJack, c.limits);
    std::unique_ptr<MidiOutConnection> out = OpenToReceiver(devices);
    ASSERT_NE(out, nullptr) << devices.LastError();
    const std::uint64_t overrunsBefore = out->Overruns();
    const int refused = SendAll(*out, bursts);
    EXPECT_FALSE(out->Lost());
    if (c.refusesSome) {
      EXPECT_GT(refused, 0) << "a full ring takes no more";
    }
    const std::vector<Message> got = ReceivedWhenThere(bursts.size());
    // A receiver late for its cycle may miss what was delivered to it; the
    // output then says so (the server's overruns).
    if (out->Overruns() == overrunsBefore) {
      EXPECT_EQ(got.size(), bursts.size());
      EXPECT_TRUE(got == bursts) << "the messages arrive as they were sent, in order";
    }
    EXPECT_EQ(out->Undelivered(), 0u);
  }
}

TEST_F(JackPorts, AMessageNoCycleCanCarryIsCountedAndTheNotesAfterItStillSound) {
  struct Case {
    const char* what;
    std::size_t ringBytes;
    std::size_t size;
  };
  // The dummy server's MIDI port buffers hold about 32 KB.
  const Case cases[] = {
      {"larger than the ring", 1024, 2000},
      {"larger than any port buffer", std::size_t{1} << 20, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    client_->ClearReceived();
    KRtMidiDevices devices(KRtMidiDevices::System::kJack, {c.ringBytes, 0});
    std::unique_ptr<MidiOutConnection> out = OpenToReceiver(devices);
    ASSERT_NE(out, nullptr) << devices.LastError();
    Message sysEx(c.size, 0x11);
    sysEx.front() = 0xF0;
    sysEx.back() = 0xF7;
    const Message note = {0x90, 60, 100};
    const std::uint64_t overrunsBefore = out->Overruns();
    out->Send(sysEx);
    ASSERT_EQ(SendAll(*out, {note}), 0);
    const std::vector<Message> got = ReceivedWhenThere(1);
    if (out->Overruns() == overrunsBefore) {
      EXPECT_EQ(got, std::vector<Message>{note});
    }
    EXPECT_EQ(out->Undelivered(), 1u);
    EXPECT_FALSE(out->Lost());
  }
}

// Stop silences the instrument and closes the output at once: what was sent
// just before the close reaches the receiver, however many cycles it takes.
// On a server of long cycles (21 ms) of the test's own, the close cannot come
// after the next cycle by luck.
TEST_F(JackPorts, WhatWasSentJustBeforeTheOutputClosesStillReachesTheReceiver) {
  struct Case {
    const char* what;
    KJackMidiOut::Limits limits;
  };
  const Case cases[] = {
      {"the port's buffer as the server gives it", {}},
      {"a server whose port buffer takes ten messages a cycle", {std::size_t{1} << 20, 10}},
  };
  // Chords struck and released, then all notes off on every channel.
  std::vector<Message> sent = ChordBursts(2);
  for (int channel = 0; channel < 16; ++channel)
    sent.push_back({static_cast<std::uint8_t>(0xB0 | channel), 123, 0});
  // The receiver moves to the slow server (a process is a client of one
  // server at a time), and goes before that server does.
  client_.reset();
  jacktest::Server slow(jacktest::Server::kOwn, 1024);
  ASSERT_TRUE(slow.Ok()) << slow.Why();
  client_ = std::make_unique<jacktest::Client>("stavlin-receiver");
  struct CloseFirst {
    std::unique_ptr<jacktest::Client>& client;
    ~CloseFirst() { client.reset(); }
  } closeFirst{client_};
  ASSERT_TRUE(client_->Ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A try in which the server overran says nothing (the receiver may have
    // missed a cycle); it is made again, a few times.
    bool checked = false;
    for (int attempt = 0; attempt < 3 && !checked; ++attempt) {
      client_->ClearReceived();
      KRtMidiDevices devices(KRtMidiDevices::System::kJack, c.limits);
      std::unique_ptr<MidiOutConnection> out = OpenToReceiver(devices);
      ASSERT_NE(out, nullptr) << devices.LastError();
      const std::uint64_t overrunsBefore = client_->Overruns();
      ASSERT_EQ(SendAll(*out, sent), 0);
      out.reset();
      const std::vector<Message> got = ReceivedWhenThere(sent.size());
      if (client_->Overruns() != overrunsBefore) continue;
      checked = true;
      EXPECT_TRUE(got == sent) << got.size() << " of " << sent.size() << " messages arrived";
    }
    if (!checked) GTEST_SKIP() << "the server overran in every try, so arrival could not be judged";
  }
}

// The program's own output is no input device: the input list and the port a
// recording opens leave it out, so that a recording with the metronome on
// does not take the program's own clicks for notes played on a keyboard.
TEST_F(JackPorts, TheInputListLeavesOutTheProgramsOwnOutputAndOpensTheKeyboardChosen) {
  WidgetTestApp();
  KRtMidiDevices devices(KRtMidiDevices::System::kJack);
  std::unique_ptr<MidiOutConnection> own = devices.OpenMapper();
  ASSERT_NE(own, nullptr) << devices.LastError();
  const std::vector<std::string> names = devices.InputNames();
  for (const std::string& name : names)
    EXPECT_NE(name.rfind("Stavlin", 0), 0u) << name << " is the program's own output";
  const auto keys = std::find(names.begin(), names.end(), client_->KeysPort());
  ASSERT_NE(keys, names.end()) << "the keyboard's port is not listed";
  std::unique_ptr<MidiInConnection> in =
      devices.OpenInput(static_cast<int>(keys - names.begin()), [](const MidiInMessage&) {});
  ASSERT_NE(in, nullptr) << devices.LastError();
  EXPECT_EQ(client_->KeysConnections(), 1) << "the input listens to the keyboard chosen";
}

}  // namespace

}  // namespace jack_midi_output_test
}  // namespace
