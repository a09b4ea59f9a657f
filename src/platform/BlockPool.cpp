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

namespace {
// The bulk scopes alive.
std::atomic<int> g_bulkScopes{0};
}  // namespace

KBlockPool::BulkScope::BulkScope() { g_bulkScopes.fetch_add(1, std::memory_order_relaxed); }
KBlockPool::BulkScope::~BulkScope() { g_bulkScopes.fetch_sub(1, std::memory_order_relaxed); }

#ifdef STAVLIN_POOL_BYPASS

void* KBlockPool::Allocate() { return ::operator new(m_slotSize); }
void KBlockPool::Free(void* slot) noexcept { ::operator delete(slot); }
void KBlockPool::NewBlock(Stock&, bool) {}
void KBlockPool::OpenPiece(Stock&) {}

#else

namespace {

constexpr std::size_t kBlockBytes = KBlockPool::kBlockBytes;

// Blocks are cut from arenas of this many, mapped in one piece: a mapping
// waits for every thread of the process that is making pages present, so
// the thread filling the pools maps seldom. An arena's pages are taken from
// the system only as blocks are used.
constexpr std::size_t kArenaBlocks = 32;

// An arena of `blocks` blocks aligned to a block's size, its pages not yet
// present; null when the system has no memory for it.
char* MapArena(std::size_t blocks) {
  // A block more is mapped so that an arena aligned to a block's size can
  // be cut out of it (a block can then be backed by one huge page); the rest
  // is unmapped.
  const std::size_t wanted = blocks * kBlockBytes;
  const std::size_t mapped = wanted + kBlockBytes;
  void* raw =
      ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kBlockBytes - 1) & ~(std::uintptr_t{kBlockBytes} - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t tail = aligned + wanted;
  if (tail < start + mapped) ::munmap(reinterpret_cast<void*>(tail), start + mapped - tail);
  return reinterpret_cast<char*>(aligned);
}

bool InBulk() { return g_bulkScopes.load(std::memory_order_relaxed) > 0; }

// Asks for a block to be backed by one huge page. Its first use then takes
// one fault and one entry of the address translation instead of one for each
// 4 KiB, which on a virtual machine that keeps shadow page tables cost more
// than the writing itself.
void AskForHugePage(void* block) {
#ifdef MADV_HUGEPAGE
  ::madvise(block, kBlockBytes, MADV_HUGEPAGE);
#else
  (void)block;
#endif
}

// Makes the pages of a range of a block present in one request instead of
// one fault each; a system without the request faults them in as they are
// first used.
void MakePresent(void* start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  ::madvise(start, bytes, MADV_POPULATE_WRITE);
#else
  (void)start;
  (void)bytes;
#endif
}

// Blocks for every pool of the program, and the thread that makes their pages
// present. Making a page present costs the system about as much as filling
// it does the program (a large score's first open spent a quarter of its
// time there), so the helper thread does it ahead of need: it keeps one block
// ready, and makes present the ranges pools ask for as they fill a block that
// was not ready. The thread that takes blocks never waits for it: at worst it
// meets pages that are not present yet, as it would without the helper. At
// most one block is held ready, and a pool's pages are made present at most
// two pieces past its last slot, so the memory in use grows by little.
class KBlockSource {
 public:
  // A new block, its pages not yet present; null when the system has no
  // memory for it.
  void* Take() { return CutBlock(); }

  // The ready block, or null when none is ready; another is made ready.
  void* TakeReady() {
    const std::lock_guard<std::mutex> lock(m_lock);
    void* block = m_ready;
    m_ready = nullptr;
    if (StartHelper()) {
      m_wanted = true;
      m_wake.notify_one();
    }
    return block;
  }

  // Has the helper thread make the pages of a range present; false when it
  // will not. Without the thread, or while it has enough such ranges in hand,
  // the pages come as they are used, as they would anyway.
  bool MakePresentSoon(void* start, std::size_t bytes) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!StartHelper() || m_rangeCount == kMaxRanges) return false;
    m_ranges[m_rangeCount++] = {start, bytes};
    m_wake.notify_one();
    return true;
  }

 private:
  struct Range {
    void* start;
    std::size_t bytes;
  };
  static constexpr int kMaxRanges = 8;
  static constexpr std::size_t kPieceBytes = KBlockPool::kPieceBytes;
  static_assert(kBlockBytes % kPieceBytes == 0, "a block is made ready in whole pieces");

  // A block of kBlockBytes aligned to its size, its pages not yet present;
  // null when the system has no memory for it.
  void* CutBlock() {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_arenaNext == m_arenaEnd) {
      // A system that counts every mapped page against its memory may
      // refuse a whole arena and still have room for a block.
      std::size_t blocks = kArenaBlocks;
      char* arena = MapArena(blocks);
      if (arena == nullptr) arena = MapArena(blocks = 1);
      if (arena == nullptr) return nullptr;
      m_arenaNext = arena;
      m_arenaEnd = arena + blocks * kBlockBytes;
    }
    void* block = m_arenaNext;
    m_arenaNext += kBlockBytes;
    return block;
  }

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

  // The helper thread: makes present the ranges asked for, oldest first (a
  // pool is filling them now), and makes a block ready each time one is
  // wanted and none is. It works in pieces, so that a range asked for waits
  // for one piece at most. The source is never destroyed, so the thread may
  // wait to the end.
  void MakeReady() {
    std::unique_lock<std::mutex> lock(m_lock);
    char* making = nullptr;  // the block being made ready
    std::size_t made = 0;    // its bytes made present
    for (;;) {
      m_wake.wait(lock,
                  [&] { return m_rangeCount > 0 || making != nullptr || (m_wanted && m_ready == nullptr); });
      if (m_rangeCount > 0) {
        Range& range = m_ranges[0];
        void* start = range.start;
        const std::size_t bytes = range.bytes < kPieceBytes ? range.bytes : kPieceBytes;
        range.start = static_cast<char*>(range.start) + bytes;
        range.bytes -= bytes;
        if (range.bytes == 0) {
          for (int i = 1; i < m_rangeCount; ++i) m_ranges[i - 1] = m_ranges[i];
          --m_rangeCount;
        }
        lock.unlock();
        MakePresent(start, bytes);
        lock.lock();
        continue;
      }
      lock.unlock();
      if (making == nullptr) {
        // Only a pool that has filled a block takes a ready one.
        making = static_cast<char*>(CutBlock());
        if (making != nullptr && InBulk()) AskForHugePage(making);
        made = 0;
      } else {
        MakePresent(making + made, kPieceBytes);
        made += kPieceBytes;
      }
      lock.lock();
      if (making == nullptr || made == kBlockBytes) {
        // Only this thread fills the place, and it was empty when the block
        // was begun.
        m_wanted = false;
        m_ready = making;
        making = nullptr;
      }
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  void* m_ready = nullptr;
  bool m_wanted = false;
  bool m_started = false;
  bool m_failed = false;
  Range m_ranges[kMaxRanges] = {};
  // The unused rest of the newest arena.
  char* m_arenaNext = nullptr;
  char* m_arenaEnd = nullptr;
  int m_rangeCount = 0;
};

KBlockSource& BlockSource() {
  // Never destroyed: its thread may still wait on it while the program ends.
  static KBlockSource* source = new KBlockSource;
  return *source;
}

}  // namespace

void KBlockPool::NewBlock(Stock& stock, bool growing) {
  KBlockSource& source = BlockSource();
  if (void* ready = growing ? source.TakeReady() : nullptr) {
    stock.next = static_cast<char*>(ready);
    stock.end = stock.blockEnd = stock.asked = stock.next + kBlockBytes;
    return;
  }
  void* block = source.Take();
  if (block == nullptr) throw std::bad_alloc();
  stock.next = static_cast<char*>(block);
  stock.blockEnd = stock.next + kBlockBytes;
  if (growing) {
    // Its first piece is asked for at once.
    if (InBulk()) AskForHugePage(block);
    stock.end = stock.asked = stock.next;
    return;
  }
  // A first block's first stretch gets its pages as they are used. While a
  // score is read, the rest of the block is left unused, so that the pool's
  // next block can be one huge page.
  stock.end = stock.asked = stock.next + kFirstStretchBytes;
  if (InBulk()) stock.blockEnd = stock.end;
}

void KBlockPool::OpenPiece(Stock& stock) {
  char* const from = stock.end;
  const std::size_t left = static_cast<std::size_t>(stock.blockEnd - from);
  stock.end = from + (left < kPieceBytes ? left : kPieceBytes);
  // A piece is asked for once the helper took it in hand: as the one after
  // the piece opened before it. Asking again would have the helper walk
  // pages it has made present; a piece it refused is asked for again.
  char* const until = from + (left < 2 * kPieceBytes ? left : 2 * kPieceBytes);
  char* const start = stock.asked > from ? stock.asked : from;
  if (until > start && BlockSource().MakePresentSoon(start, static_cast<std::size_t>(until - start))) {
    stock.asked = until;
  }
}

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
    if (static_cast<std::size_t>(stock.blockEnd - stock.next) < m_slotSize) {
      NewBlock(stock, stock.blockEnd != nullptr);
      // A slot larger than a pool's first stretch takes a whole block.
      if (static_cast<std::size_t>(stock.blockEnd - stock.next) < m_slotSize) NewBlock(stock, true);
    }
    while (static_cast<std::size_t>(stock.end - stock.next) < m_slotSize && stock.end != stock.blockEnd) {
      OpenPiece(stock);
    }
    // Only a slot larger than a block finds no room in a new one.
    if (static_cast<std::size_t>(stock.end - stock.next) < m_slotSize) throw std::bad_alloc();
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
