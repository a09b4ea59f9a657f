#pragma once
// The messages a MIDI output hands from the sending thread to the audio
// server's cycle (a JACK process callback): a lock-free ring for one sender
// and one cycle thread. A message waits whole in the ring until a cycle
// takes it; a cycle takes waiting messages in order until its port buffer
// refuses one (or it has taken its share), and leaves the rest, in order,
// to the next cycle: nothing is dropped because one cycle could not carry
// it, nor because it came late for one. Only a message that even an empty
// cycle refuses is dropped, and counted. A full ring refuses a message
// without taking any of it, so that the sender may offer it again.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class MidiCycleQueue {
 public:
  enum class Offer { kTaken, kFull, kTooLarge };
  struct Cycle {
    int placed = 0;   // messages handed to the cycle's buffer
    int dropped = 0;  // messages no cycle can carry
  };

  // capacityBytes: the ring's size, rounded up to a power of two (each
  // message takes four bytes more for its length).
  explicit MidiCycleQueue(std::size_t capacityBytes);

  // From the sending thread only.
  Offer Push(const std::uint8_t* bytes, std::size_t size);
  // Bytes waiting (either thread; a snapshot).
  std::size_t Waiting() const { return m_head.load() - m_tail.load(); }

  // From the cycle's thread only: reserve(size) gives the place of the next
  // message in the cycle's buffer, or null when the buffer takes no more;
  // at most `most` messages go (0: no limit). Allocates nothing.
  template <class Reserve>
  Cycle Drain(Reserve&& reserve, int most) {
    Cycle cycle;
    std::size_t tail = m_tail.load(std::memory_order_relaxed);
    const std::size_t head = m_head.load(std::memory_order_acquire);
    while (head - tail >= sizeof(Length) && (most <= 0 || cycle.placed < most)) {
      Length length = 0;
      CopyOut(tail, reinterpret_cast<std::uint8_t*>(&length), sizeof(Length));
      std::uint8_t* place = reserve(static_cast<std::size_t>(length));
      if (place == nullptr) {
        if (cycle.placed > 0) break;
        ++cycle.dropped;
      } else {
        CopyOut(tail + sizeof(Length), place, length);
        ++cycle.placed;
      }
      tail += sizeof(Length) + length;
    }
    m_tail.store(tail, std::memory_order_release);
    return cycle;
  }

 private:
  using Length = std::uint32_t;
  void CopyOut(std::size_t from, std::uint8_t* to, std::size_t size) const;
  void CopyIn(std::size_t at, const std::uint8_t* from, std::size_t size);

  std::vector<std::uint8_t> m_ring;
  std::size_t m_mask = 0;
  // Bytes ever written and ever read: the waiting ones lie between.
  std::atomic<std::size_t> m_head{0};
  std::atomic<std::size_t> m_tail{0};
};
