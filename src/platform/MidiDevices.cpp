/*
 * Supplies the MIDI system that callers get, falling back to a portless one when none is
 * installed, and a test double whose connections write into their owner's public fields. Each fake
 * connection holds a reference to the FakeMidiDevices that opened it, so that owner must outlive
 * them. Output connections count themselves in openOutputs and check the unplugged list on every
 * send. Input connections register a pointer to their own record in m_inputs and remove it when
 * destroyed, so Feed and UnplugInput reach only live connections.
 */
#include "platform/MidiDevices.h"

#include <algorithm>

namespace {

class NoMidiDevices final : public MidiDeviceSystem {
 public:
  std::vector<std::string> OutputNames() override { return {}; }
  std::vector<std::string> InputNames() override { return {}; }
  std::unique_ptr<MidiOutConnection> OpenOutput(int) override { return nullptr; }
  std::unique_ptr<MidiInConnection> OpenInput(int, InputHandler) override { return nullptr; }
  std::string LastError() const override { return "no MIDI devices"; }
};

NoMidiDevices g_none;
MidiDeviceSystem* g_devices = nullptr;

}  // namespace

// Callers always get a usable reference; with nothing installed, every open fails.
MidiDeviceSystem& CurrentMidiDevices() { return g_devices != nullptr ? *g_devices : g_none; }

MidiDeviceSystem* SetMidiDevices(MidiDeviceSystem* devices) {
  // The previous system is handed back so a test can reinstall it when it finishes.
  MidiDeviceSystem* previous = g_devices;
  g_devices = devices;
  return previous;
}

// ---- FakeMidiDevices -------------------------------------------------------------------

class FakeMidiDevices::Out final : public MidiOutConnection {
 public:
  // OpenOutput resizes openOutputs before constructing this, so Slot() is in range here.
  Out(FakeMidiDevices& owner, int index) : m_owner(owner), m_index(index) { ++m_owner.openOutputs[Slot()]; }
  ~Out() override { --m_owner.openOutputs[Slot()]; }
  bool Send(const std::vector<std::uint8_t>& message) override {
    // The unplugged list is checked on each call, so Unplug also affects connections that were
    // already open.
    if (Lost()) return false;
    m_owner.sent[Slot()].push_back(message);
    return true;
  }
  bool Lost() const override {
    return std::find(m_owner.m_unplugged.begin(), m_owner.m_unplugged.end(), m_index) !=
           m_owner.m_unplugged.end();
  }
  std::uint64_t Undelivered() const override { return m_owner.undelivered; }
  std::uint64_t Overruns() const override { return m_owner.overruns; }

 private:
  std::size_t Slot() const { return static_cast<std::size_t>(m_index); }
  FakeMidiDevices& m_owner;
  int m_index;
};

class FakeMidiDevices::In final : public MidiInConnection {
 public:
  In(FakeMidiDevices& owner, int index, InputHandler handler) : m_owner(owner) {
    m_input.index = index;
    m_input.handler = std::move(handler);
    // The pointer is to this object's own member; the destructor erases it, so the list never
    // holds a dead record.
    m_owner.m_inputs.push_back(&m_input);
  }
  ~In() override { std::erase(m_owner.m_inputs, &m_input); }
  void Start() override { m_input.started = true; }
  void Stop() override { m_input.started = false; }
  void WhenLost(std::function<void()> notice) override { m_input.lost = std::move(notice); }

 private:
  FakeMidiDevices& m_owner;
  Input m_input;
};

class FakeMidiDevices::MapperOut final : public MidiOutConnection {
 public:
  explicit MapperOut(FakeMidiDevices& owner) : m_owner(owner) {}
  bool Send(const std::vector<std::uint8_t>& message) override {
    m_owner.mapperSent.push_back(message);
    return true;
  }

 private:
  FakeMidiDevices& m_owner;
};

std::unique_ptr<MidiOutConnection> FakeMidiDevices::OpenMapper() {
  // An empty mapper name means there is no mapper to open.
  if (mapper.empty()) return nullptr;
  return std::make_unique<MapperOut>(*this);
}

// Indexes are never removed, so an unplugged output stays unplugged for the life of the fake.
void FakeMidiDevices::Unplug(int index) { m_unplugged.push_back(index); }

std::unique_ptr<MidiOutConnection> FakeMidiDevices::OpenOutput(int index) {
  if (index < 0 || index >= static_cast<int>(outputs.size())) return nullptr;
  if (std::find(m_unplugged.begin(), m_unplugged.end(), index) != m_unplugged.end()) return nullptr;
  if (std::find(failingOutputs.begin(), failingOutputs.end(), index) != failingOutputs.end()) return nullptr;
  // Both vectors are sized to the current output list before Out's constructor indexes
  // openOutputs.
  sent.resize(outputs.size());
  openOutputs.resize(outputs.size());
  return std::make_unique<Out>(*this, index);
}

std::unique_ptr<MidiInConnection> FakeMidiDevices::OpenInput(int index, InputHandler handler) {
  if (index < 0 || index >= static_cast<int>(inputs.size())) return nullptr;
  // Only failingInputs is checked, so an input passed to UnplugInput can still be opened again.
  if (std::find(failingInputs.begin(), failingInputs.end(), index) != failingInputs.end()) return nullptr;
  return std::make_unique<In>(*this, index, std::move(handler));
}

void FakeMidiDevices::UnplugInput(int index) {
  // A notice may close its connection, which leaves the list.
  std::vector<std::function<void()>> notices;
  for (Input* input : m_inputs) {
    // The notice is taken and cleared, so a second UnplugInput does not run it again; a connection
    // without a notice keeps its started state.
    if (input->index != index || !input->lost) continue;
    notices.push_back(std::move(input->lost));
    input->lost = nullptr;
    input->started = false;
  }
  for (const std::function<void()>& notice : notices) notice();
}

bool FakeMidiDevices::Feed(int index, const MidiInMessage& message) {
  // Only the first started match receives the message, so with two open inputs on index 3 only the
  // earlier-opened one gets it.
  for (Input* input : m_inputs) {
    if (input->index == index && input->started) {
      input->handler(message);
      return true;
    }
  }
  return false;
}
