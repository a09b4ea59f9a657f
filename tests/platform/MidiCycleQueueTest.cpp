// The ring between a MIDI output's sender and the audio server's cycle: a
// cycle whose buffer takes only part of what waits leaves the rest, in
// order, to the next; only a message no cycle can take is dropped, and
// counted; a full ring refuses a message whole.

#include "platform/MidiCycleQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
namespace midi_cycle_queue_test {

namespace {

using Message = std::vector<std::uint8_t>;

// A cycle's port buffer: takes at most `room` messages, none longer than
// `largest` bytes, and keeps what it took.
struct FakeCycleBuffer {
  int room = 0;
  std::size_t largest = 0;
  std::vector<Message> taken;
  std::uint8_t* Reserve(std::size_t size) {
    if (room == 0 || size > largest) return nullptr;
    --room;
    taken.emplace_back(size);
    return taken.back().data();
  }
};

// Runs cycles of `room` messages until the queue is empty (at most 1000).
std::vector<Message> RunCycles(MidiCycleQueue& queue, int room, std::size_t largest, int most,
                               int* dropped, int* cycles) {
  std::vector<Message> out;
  *dropped = 0;
  *cycles = 0;
  while (queue.Waiting() > 0 && *cycles < 1000) {
    FakeCycleBuffer buffer{room, largest, {}};
    const MidiCycleQueue::Cycle cycle =
        queue.Drain([&buffer](std::size_t size) { return buffer.Reserve(size); }, most);
    EXPECT_EQ(cycle.placed, static_cast<int>(buffer.taken.size()));
    *dropped += cycle.dropped;
    out.insert(out.end(), buffer.taken.begin(), buffer.taken.end());
    ++*cycles;
  }
  return out;
}

std::vector<Message> ChordBursts(int times) {
  std::vector<Message> messages;
  for (int t = 0; t < times; ++t) {
    for (int key = 40; key < 56; ++key) messages.push_back({0x90, static_cast<std::uint8_t>(key), 100});
    for (int key = 40; key < 56; ++key) messages.push_back({0x80, static_cast<std::uint8_t>(key), 0});
  }
  return messages;
}

TEST(MidiCycleQueue, ABurstLargerThanACycleCanCarryGoesOutWholeAndInOrderOverTheNextCycles) {
  struct Case {
    const char* what;
    int room;  // messages the cycle's buffer takes
    int most;  // the output's own share a cycle (0: none)
    int cycles;
  };
  const Case cases[] = {
      {"a buffer of ten messages", 10, 0, 64},
      {"a share of sixteen messages in a large buffer", 1000, 16, 40},
      {"a buffer that takes the whole burst", 1000, 0, 1},
  };
  const std::vector<Message> bursts = ChordBursts(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MidiCycleQueue queue(1 << 16);
    for (const Message& m : bursts) ASSERT_EQ(queue.Push(m.data(), m.size()), MidiCycleQueue::Offer::kTaken);
    int dropped = 0;
    int cycles = 0;
    EXPECT_EQ(RunCycles(queue, c.room, 8, c.most, &dropped, &cycles), bursts);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(cycles, c.cycles);
  }
}

TEST(MidiCycleQueue, AMessageNoCycleCanTakeIsDroppedAndCountedAndTheNextStillGoes) {
  MidiCycleQueue queue(1 << 10);
  const Message sysEx = {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7};
  const Message note = {0x90, 60, 100};
  // Behind a note that fills the first cycle, and alone at the head of the next.
  for (const Message* m : {&note, &sysEx, &note})
    ASSERT_EQ(queue.Push(m->data(), m->size()), MidiCycleQueue::Offer::kTaken);
  int dropped = 0;
  int cycles = 0;
  EXPECT_EQ(RunCycles(queue, 1, 8, 0, &dropped, &cycles), (std::vector<Message>{note, note}));
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(cycles, 2);
}

TEST(MidiCycleQueue, AFullRingRefusesAMessageWholeAndTakesItOnceACycleHasMadeRoom) {
  MidiCycleQueue queue(16);  // two 3-byte messages with their lengths
  const Message a = {0x90, 60, 100};
  const Message b = {0x90, 64, 100};
  const Message c = {0x90, 67, 100};
  EXPECT_EQ(queue.Push(a.data(), a.size()), MidiCycleQueue::Offer::kTaken);
  EXPECT_EQ(queue.Push(b.data(), b.size()), MidiCycleQueue::Offer::kTaken);
  EXPECT_EQ(queue.Push(c.data(), c.size()), MidiCycleQueue::Offer::kFull);
  const Message huge(40, 0x11);
  EXPECT_EQ(queue.Push(huge.data(), huge.size()), MidiCycleQueue::Offer::kTooLarge);
  FakeCycleBuffer buffer{1, 8, {}};
  queue.Drain([&buffer](std::size_t size) { return buffer.Reserve(size); }, 0);
  EXPECT_EQ(queue.Push(c.data(), c.size()), MidiCycleQueue::Offer::kTaken);
  int dropped = 0;
  int cycles = 0;
  std::vector<Message> out = buffer.taken;
  const std::vector<Message> rest = RunCycles(queue, 10, 8, 0, &dropped, &cycles);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_EQ(out, (std::vector<Message>{a, b, c}));
}

TEST(MidiCycleQueue, MessagesOfEverySizeComeOutIntactWhereTheyWrapRoundTheRing) {
  MidiCycleQueue queue(32);
  std::vector<Message> sent;
  std::vector<Message> got;
  for (int i = 0; i < 200; ++i) {
    Message m(static_cast<std::size_t>(1 + i % 9));
    for (std::size_t k = 0; k < m.size(); ++k) m[k] = static_cast<std::uint8_t>(i * 7 + k);
    while (queue.Push(m.data(), m.size()) != MidiCycleQueue::Offer::kTaken) {
      FakeCycleBuffer buffer{2, 16, {}};
      queue.Drain([&buffer](std::size_t size) { return buffer.Reserve(size); }, 0);
      got.insert(got.end(), buffer.taken.begin(), buffer.taken.end());
    }
    sent.push_back(m);
  }
  int dropped = 0;
  int cycles = 0;
  const std::vector<Message> rest = RunCycles(queue, 2, 16, 0, &dropped, &cycles);
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, sent);
}

}  // namespace

}  // namespace midi_cycle_queue_test
}  // namespace
