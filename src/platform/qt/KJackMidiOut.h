#pragma once
// A MIDI output on a JACK server through a client of the program's own: one
// MIDI output port, connected to the port it feeds (or to nothing, for the
// program's own port that the patchbay routes).
//
// Messages go from the sending thread to the server's process cycle through
// a MidiCycleQueue. Each cycle writes as many waiting messages into the
// port's buffer as it takes, at the cycle's start, and leaves the rest, in
// order, for the next cycle: a burst larger than one cycle's buffer, or
// messages that arrive late for a cycle, go out a cycle later instead of
// being lost. A full ring refuses a message (Send is false and the port is
// not Lost), so that the sender may offer it again shortly. A message that
// no cycle's buffer can ever hold is dropped and counted (Undelivered). The
// server's overruns are counted (Overruns): a receiver late for its cycle may
// miss what was delivered to it, as the next cycle writes the port's buffer
// afresh. Closing delivers what is still waiting before the client goes.

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/MidiCycleQueue.h"
#include "platform/MidiDevices.h"

class KJackMidiOut final : public MidiOutConnection {
 public:
  struct Limits {
    // The ring between the sending thread and the cycle (bytes; each
    // message takes four more for its length).
    std::size_t ringBytes = std::size_t{1} << 20;
    // At most this many messages a cycle (0: as many as the port's buffer
    // takes). Tests set it to stand for a server with small port buffers.
    int messagesPerCycle = 0;
  };

  // Opens a client named clientName with a port "Output" and connects it to
  // target (none when empty). Null on failure, with the reason in error.
  // serverGone: set when the server ends (the client is then kept, never
  // closed: closing reads the tables of a server that has gone).
  static std::unique_ptr<KJackMidiOut> Open(const std::string& clientName, const std::string& target,
                                            std::shared_ptr<const std::atomic<bool>> serverGone,
                                            const Limits& limits, std::string& error);
  ~KJackMidiOut() override;
  KJackMidiOut(const KJackMidiOut&) = delete;
  KJackMidiOut& operator=(const KJackMidiOut&) = delete;

  bool Send(const std::vector<std::uint8_t>& message) override;
  bool Lost() const override;
  std::uint64_t Undelivered() const override { return m_undelivered.load(); }
  std::uint64_t Overruns() const override { return m_overruns.load(); }

  // The full name of the output port ("client:Output").
  std::string PortName() const;

 private:
  KJackMidiOut(jack_client_t* client, jack_port_t* port, std::string target,
               std::shared_ptr<const std::atomic<bool>> serverGone, const Limits& limits);
  static int Process(jack_nframes_t frames, void* self);
  static int Overrun(void* self);
  bool ServerGone() const { return m_serverGone != nullptr && m_serverGone->load(); }
  void Watch();
  void DeliverWaiting();

  jack_client_t* m_client = nullptr;
  jack_port_t* m_port = nullptr;
  MidiCycleQueue m_queue;
  std::string m_target;
  std::shared_ptr<const std::atomic<bool>> m_serverGone;
  Limits m_limits;
  std::atomic<std::uint64_t> m_undelivered{0};
  std::atomic<std::uint64_t> m_overruns{0};
  // The cycles run since the client started.
  std::atomic<std::uint64_t> m_cycles{0};
  std::chrono::steady_clock::time_point m_lastWatch;
  bool m_lost = false;
};
