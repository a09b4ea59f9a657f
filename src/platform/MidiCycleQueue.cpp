/*
 * Push writes each message as its four-byte length followed by its bytes, possibly wrapping past
 * the ring's end, then publishes it by moving the head; CopyOut reads the same layout back for
 * Drain.
 */
#include "platform/MidiCycleQueue.h"

MidiCycleQueue::MidiCycleQueue(std::size_t capacityBytes) {
  // The size doubles from 16 until it reaches capacityBytes, so 100 gives 128 and a mask of 127.
  std::size_t size = 16;
  while (size < capacityBytes) size <<= 1;
  m_ring.assign(size, 0);
  m_mask = size - 1;
}

MidiCycleQueue::Offer MidiCycleQueue::Push(const std::uint8_t* bytes, std::size_t size) {
  const std::size_t need = sizeof(Length) + size;
  if (size == 0 || need > m_ring.size()) return Offer::kTooLarge;
  const std::size_t head = m_head.load(std::memory_order_relaxed);
  // Head and tail only grow, so their unsigned difference is the bytes waiting even after either
  // counter wraps.
  const std::size_t used = head - m_tail.load(std::memory_order_acquire);
  if (m_ring.size() - used < need) return Offer::kFull;
  const Length length = static_cast<Length>(size);
  CopyIn(head, reinterpret_cast<const std::uint8_t*>(&length), sizeof(Length));
  CopyIn(head + sizeof(Length), bytes, size);
  // The cycle sees the message only now, whole.
  m_head.store(head + need, std::memory_order_release);
  return Offer::kTaken;
}

void MidiCycleQueue::CopyOut(std::size_t from, std::uint8_t* to, std::size_t size) const {
  const std::size_t start = from & m_mask;
  // A copy that runs past the end is split: with a ring of 16, start 14 and size 5, 2 bytes come
  // from the end and 3 from the front.
  const std::size_t first = std::min(size, m_ring.size() - start);
  std::memcpy(to, m_ring.data() + start, first);
  std::memcpy(to + first, m_ring.data(), size - first);
}

void MidiCycleQueue::CopyIn(std::size_t at, const std::uint8_t* from, std::size_t size) {
  const std::size_t start = at & m_mask;
  const std::size_t first = std::min(size, m_ring.size() - start);
  std::memcpy(m_ring.data() + start, from, first);
  std::memcpy(m_ring.data(), from + first, size - first);
}
