#include "platform/qt/KJackMidiOut.h"

#include <jack/midiport.h>

#include <cstring>
#include <thread>

namespace {

// How often the connection looks whether the port it feeds is still there.
constexpr auto kWatchEvery = std::chrono::milliseconds(100);
void Quiet(const char*) {}

// Clients of a server that has ended: kept, unused, for the life of the
// program (see Open).
std::vector<jack_client_t*>& EndedClients() {
  static auto* clients = new std::vector<jack_client_t*>();
  return *clients;
}

}  // namespace

std::unique_ptr<KJackMidiOut> KJackMidiOut::Open(const std::string& clientName, const std::string& target,
                                                 std::shared_ptr<const std::atomic<bool>> serverGone,
                                                 const Limits& limits, std::string& error) {
  jack_set_error_function(&Quiet);
  jack_set_info_function(&Quiet);
  jack_status_t status{};
  jack_client_t* client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
  if (client == nullptr) {
    error = "the JACK server does not answer";
    return nullptr;
  }
  jack_port_t* port = jack_port_register(client, "Output", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  if (port == nullptr) {
    error = "no JACK MIDI port could be made";
    jack_client_close(client);
    return nullptr;
  }
  std::unique_ptr<KJackMidiOut> out(new KJackMidiOut(client, port, target, std::move(serverGone), limits));
  if (jack_set_process_callback(client, &KJackMidiOut::Process, out.get()) != 0 ||
      jack_set_xrun_callback(client, &KJackMidiOut::Overrun, out.get()) != 0 || jack_activate(client) != 0) {
    error = "the JACK client could not be started";
    return nullptr;
  }
  if (!target.empty() && jack_connect(client, jack_port_name(port), target.c_str()) != 0) {
    error = "the JACK port " + target + " could not be connected";
    return nullptr;
  }
  // The server takes a new connection into its graph at a later cycle;
  // what a cycle before that writes reaches nobody. Two whole cycles make
  // sure (a server that has stalled is not waited for long).
  const std::uint64_t now = out->m_cycles.load();
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (out->m_cycles.load() < now + 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  return out;
}

KJackMidiOut::KJackMidiOut(jack_client_t* client, jack_port_t* port, std::string target,
                           std::shared_ptr<const std::atomic<bool>> serverGone, const Limits& limits)
    : m_client(client),
      m_port(port),
      m_queue(limits.ringBytes),
      m_target(std::move(target)),
      m_serverGone(std::move(serverGone)),
      m_limits(limits),
      m_lastWatch(std::chrono::steady_clock::now()) {}

KJackMidiOut::~KJackMidiOut() {
  DeliverWaiting();
  if (ServerGone()) {
    // The client cannot be closed (see Open); its cycle no longer runs.
    EndedClients().push_back(m_client);
    return;
  }
  jack_deactivate(m_client);
  jack_client_close(m_client);
}

void KJackMidiOut::DeliverWaiting() {
  // What was sent last before closing is most often what silences the
  // instrument (Stop's all notes off): a client closed before its cycles
  // took it would leave the notes sounding. So the messages still waiting go
  // out first, and the cycle that wrote the last of them ends before the
  // client goes (a server that has stalled is not waited for long).
  if (m_lost) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  const auto waitFor = [this, &end](const auto& done) {
    while (!done() && !ServerGone() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  };
  waitFor([this] { return m_queue.Waiting() == 0; });
  const std::uint64_t written = m_cycles.load();
  waitFor([this, written] { return m_cycles.load() > written + 1; });
}

std::string KJackMidiOut::PortName() const { return jack_port_name(m_port); }

bool KJackMidiOut::Lost() const { return m_lost || ServerGone(); }

bool KJackMidiOut::Send(const std::vector<std::uint8_t>& message) {
  Watch();
  if (Lost() || message.empty()) return false;
  switch (m_queue.Push(message.data(), message.size())) {
    case MidiCycleQueue::Offer::kTaken:
      return true;
    case MidiCycleQueue::Offer::kFull:
      // Refused, to be offered again once the cycles have taken some.
      return false;
    case MidiCycleQueue::Offer::kTooLarge:
      break;
  }
  m_undelivered.fetch_add(1);
  return false;
}

void KJackMidiOut::Watch() {
  if (ServerGone()) m_lost = true;
  if (m_target.empty() || m_lost) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - m_lastWatch < kWatchEvery) return;
  m_lastWatch = now;
  if (jack_port_by_name(m_client, m_target.c_str()) == nullptr) m_lost = true;
}

int KJackMidiOut::Overrun(void* self) {
  static_cast<KJackMidiOut*>(self)->m_overruns.fetch_add(1);
  return 0;
}

int KJackMidiOut::Process(jack_nframes_t frames, void* self) {
  auto* out = static_cast<KJackMidiOut*>(self);
  out->m_cycles.fetch_add(1);
  void* buffer = jack_port_get_buffer(out->m_port, frames);
  jack_midi_clear_buffer(buffer);
  const MidiCycleQueue::Cycle cycle =
      out->m_queue.Drain([buffer](std::size_t size) { return jack_midi_event_reserve(buffer, 0, size); },
                         out->m_limits.messagesPerCycle);
  if (cycle.dropped > 0) out->m_undelivered.fetch_add(static_cast<std::uint64_t>(cycle.dropped));
  return 0;
}
