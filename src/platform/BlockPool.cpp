#include "platform/BlockPool.h"

#include <sys/mman.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define STAVLIN_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STAVLIN_POOL_BYPASS 1
#endif
#endif

namespace {

// Holds the pool's flag for a scope; a thread that finds it held yields until
// it is free.
class KPoolLock {
 public:
  explicit KPoolLock(std::atomic_flag& busy) : m_busy(busy) {
    while (m_busy.test_and_set(std::memory_order_acquire)) {
      while (m_busy.test(std::memory_order_relaxed)) std::this_thread::yield();
    }
  }
  ~KPoolLock() { m_busy.clear(std::memory_order_release); }
  KPoolLock(const KPoolLock&) = delete;
  KPoolLock& operator=(const KPoolLock&) = delete;

 private:
  std::atomic_flag& m_busy;
};

// A slot also holds the link of the free list when it is free.
std::size_t RoundedSlot(std::size_t size, std::size_t alignment) {
  const std::size_t align = alignment < alignof(void*) ? alignof(void*) : alignment;
  const std::size_t atLeast = size < sizeof(void*) ? sizeof(void*) : size;
  return (atLeast + align - 1) / align * align;
}

}  // namespace

KBlockPool::KBlockPool(std::size_t slotSize, std::size_t alignment)
    : m_slotSize(RoundedSlot(slotSize, alignment)) {}

#ifdef STAVLIN_POOL_BYPASS

void* KBlockPool::Allocate() { return ::operator new(m_slotSize); }
void KBlockPool::Free(void* slot) noexcept { ::operator delete(slot); }
void* KBlockPool::NewBlock(bool) { return nullptr; }

#else

namespace {

constexpr std::size_t kBlockBytes = KBlockPool::kBlockBytes;

// A block of kBlockBytes aligned to its size, its pages not yet present; null
// when the system has no memory for it.
void* MapBlock() {
  // Twice the size is mapped so that a block aligned to its size can be cut
  // out of it (the system may then back it with one huge page); the rest is
  // unmapped. Huge pages are not asked for: where the system must first
  // compact its memory to find one, a fault can stall for seconds.
  const std::size_t mapped = 2 * kBlockBytes;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kBlockBytes - 1) & ~(std::uintptr_t{kBlockBytes} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t tail = aligned + kBlockBytes;
  if (tail < start + mapped) ::munmap(reinterpret_cast<void*>(tail), start + mapped - tail);
  return reinterpret_cast<void*>(aligned);
}

// Makes the block's pages present in one request instead of one fault each;
// a system without the request faults them in as they are first used.
void MakePresent(void* block) {
#ifdef MADV_POPULATE_WRITE
  ::madvise(block, kBlockBytes, MADV_POPULATE_WRITE);
#else
  (void)block;
#endif
}

// Blocks for every pool of the program. Making a block's pages present costs
// the system about as much as filling them does the program (a large score's
// first open spent a quarter of its time there), so a thread of its own keeps
// one block ready ahead of need, and the thread that takes blocks never waits
// for it: when none is ready it makes its own. At most one block is held
// ready, so the memory in use grows by at most one block.
class KBlockSource {
 public:
  // A new block. growing: the caller's pool has filled a block before, so
  // it fills this one too, and its pages are made present at once; the first
  // block of a pool (most pools hold far less than a block) gets its pages as
  // they are used, unless it is the ready one.
  void* Take(bool growing) {
    void* block = nullptr;
    {
      const std::lock_guard<std::mutex> lock(m_lock);
      block = m_ready;
      m_ready = nullptr;
      if (StartHelper()) {
        m_wanted = true;
        m_wake.notify_one();
      }
    }
    if (block != nullptr) return block;
    block = MapBlock();
    if (block == nullptr) throw std::bad_alloc();
    if (growing) MakePresent(block);
    return block;
  }

 private:
  // Starts the helper thread once (under the lock); false when the system
  // cannot start a thread, and blocks are then all made by their takers.
  bool StartHelper() {
    if (!m_started && !m_failed) {
      try {
        std::thread(&KBlockSource::MakeReady, this).detach();
        m_started = true;
      } catch (const std::system_error&) {
        m_failed = true;
      }
    }
    return m_started;
  }

  // The helper thread: makes a block ready each time one is wanted and none
  // is. The source is never destroyed, so the thread may wait to the end.
  void MakeReady() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
      m_wake.wait(lock, [this] { return m_wanted && m_ready == nullptr; });
      m_wanted = false;
      lock.unlock();
      void* block = MapBlock();
      if (block != nullptr) MakePresent(block);
      lock.lock();
      // Only this thread fills the place, and it was empty when it woke.
      m_ready = block;
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  void* m_ready = nullptr;
  bool m_wanted = false;
  bool m_started = false;
  bool m_failed = false;
};

KBlockSource& BlockSource() {
  // Never destroyed: its thread may still wait on it while the program ends.
  static KBlockSource* source = new KBlockSource;
  return *source;
}

}  // namespace

void* KBlockPool::NewBlock(bool growing) { return BlockSource().Take(growing); }

namespace {
// Each thread's mark: its address differs from that of every other live thread.
thread_local const char t_threadMark = 0;
}  // namespace

bool KBlockPool::Owned() {
  const void* mark = &t_threadMark;
  const void* owner = m_owner.load(std::memory_order_relaxed);
  if (owner == mark) return true;
  if (owner != nullptr) return false;
  // The first thread to get here owns the pool from now on.
  const void* none = nullptr;
  return m_owner.compare_exchange_strong(none, mark, std::memory_order_relaxed) || none == mark;
}

void* KBlockPool::Take(Stock& stock) {
  if (stock.free != nullptr) {
    FreeSlot* slot = stock.free;
    stock.free = slot->next;
    return slot;
  }
  if (static_cast<std::size_t>(stock.end - stock.next) < m_slotSize) {
    stock.next = static_cast<char*>(NewBlock(stock.end != nullptr));
    stock.end = stock.next + kBlockBytes;
  }
  void* slot = stock.next;
  stock.next += m_slotSize;
  return slot;
}

void* KBlockPool::Allocate() {
  // The owning thread's next slot, from its free list or the rest of its
  // block: a few instructions for almost every slot a score takes.
  if (m_owner.load(std::memory_order_relaxed) == &t_threadMark) {
    if (FreeSlot* slot = m_own.free) {
      m_own.free = slot->next;
      return slot;
    }
    if (static_cast<std::size_t>(m_own.end - m_own.next) >= m_slotSize) {
      void* slot = m_own.next;
      m_own.next += m_slotSize;
      return slot;
    }
  }
  return AllocateSlowly();
}

void* KBlockPool::AllocateSlowly() {
  if (Owned()) return Take(m_own);
  const KPoolLock lock(m_busy);
  return Take(m_shared);
}

void KBlockPool::Free(void* slot) noexcept {
  if (slot == nullptr) return;
  auto* freed = static_cast<FreeSlot*>(slot);
  if (Owned()) {
    freed->next = m_own.free;
    m_own.free = freed;
    return;
  }
  const KPoolLock lock(m_busy);
  freed->next = m_shared.free;
  m_shared.free = freed;
}

#endif
