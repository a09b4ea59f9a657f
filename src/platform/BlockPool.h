#pragma once
// Memory for many small objects of one size, carved from large blocks.
//
// A score holds hundreds of thousands of note columns and list nodes; taking
// each from the general heap costs a call into the allocator's bookkeeping,
// and in a new process a page fault for almost every page the objects fill.
// A pool takes its memory in blocks of 2 MB, hands out slots of one size from
// them, and keeps freed slots for reuse. Blocks go back to the system only
// when the program ends. A thread of the pools makes pages present ahead of
// need, so that the thread filling a pool seldom waits for the system to
// make a page present (each costs about as much as filling it): it keeps one
// block ready with all its pages present, which a pool that fills a block
// takes next, and it makes present a pool's block piece by piece just ahead
// of the slots taken, where no ready block was at hand. A pool's first
// stretch of its first block gets its pages as they are used, and only the
// pieces a pool reaches ever get pages: most pools hold far less than a
// block.
//
// While a score is being read (KBlockPool::BulkScope), a pool that grows past
// its first block takes blocks backed by one huge page each: the read fills
// them whole, and one fault and one address translation for 2 MB instead of
// 512 take a large score's first open in a new process from 70 ms to about
// 35 on a virtual machine. Editing keeps small pages, so that a key that
// reaches a new block never waits for 2 MB to be cleared.
//
// The first thread that takes a slot from a pool (the program's main thread)
// owns it: its slots come from a free list and block of their own, taken and
// given back with no lock. Other threads share a second free list and block
// under a flag. A slot may be freed by any thread; it joins the list of the
// thread that frees it, which is as good as any slot of that size.
//
// Under the address sanitizer every slot comes from the general heap instead,
// so that leaks, overruns and use after free of pooled objects are caught as
// those of any other object.

#include <atomic>
#include <cstddef>
#include <new>

class KBlockPool {
 public:
  // slotSize and alignment: those of the objects. Slots lie one after the
  // other, each slotSize rounded up to the alignment (and to a pointer's).
  explicit KBlockPool(std::size_t slotSize, std::size_t alignment = alignof(std::max_align_t));
  KBlockPool(const KBlockPool&) = delete;
  KBlockPool& operator=(const KBlockPool&) = delete;
  // The pool outlives the objects it holds: it is a static that is never
  // destroyed (see the users), so its blocks stay mapped until the end.
  ~KBlockPool() = default;

  // While one is alive, on any thread, blocks taken for pools that have
  // filled one before are backed by huge pages, and a pool's first block is
  // its first stretch alone, so that its next block is such a one.
  class BulkScope {
   public:
    BulkScope();
    ~BulkScope();
    BulkScope(const BulkScope&) = delete;
    BulkScope& operator=(const BulkScope&) = delete;
  };

  std::size_t SlotSize() const { return m_slotSize; }
  // A slot of SlotSize() bytes; throws std::bad_alloc when no memory is left.
  void* Allocate();
  // Returns a slot given by Allocate of this pool (null is ignored).
  void Free(void* slot) noexcept;

  // Bytes of a block (exposed for tests).
  static constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
  // Bytes at the start of a pool's first block whose pages come as they are
  // used, and bytes of a piece made present ahead (exposed for tests).
  static constexpr std::size_t kFirstStretchBytes = std::size_t{128} << 10;
  static constexpr std::size_t kPieceBytes = std::size_t{256} << 10;

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  // Freed slots and the unused rest of the newest block: slots are cut from
  // next up to end, which stops short of blockEnd while the block's later
  // pieces are not yet asked for. The block's pages up to asked are present
  // or asked for already.
  struct Stock {
    FreeSlot* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    char* blockEnd = nullptr;
    char* asked = nullptr;
  };
  // A new block of kBlockBytes for the stock. growing: this pool has filled
  // a block before, and takes the ready block if there is one.
  static void NewBlock(Stock& stock, bool growing);
  // Lets slots be cut from the stock's next piece, and asks for whatever of
  // it and the one after it was not asked for yet to be made present.
  static void OpenPiece(Stock& stock);
  void* Take(Stock& stock);
  // Allocate when the calling thread does not own the pool yet or has no
  // slot at hand; apart, so that Allocate's first path needs no stack frame.
  [[gnu::noinline]] void* AllocateSlowly();
  // Whether the calling thread owns the pool; the first to ask takes it.
  bool Owned();

  const std::size_t m_slotSize;
  // The owning thread's mark (the address of a thread-local object), null
  // until a thread takes the pool.
  std::atomic<const void*> m_owner{nullptr};
  Stock m_own;  // the owning thread's alone
  // The other threads' stock, held for a few instructions at a time: a flag
  // spun on is cheaper than a mutex (no call, and freeing it is a plain store).
  std::atomic_flag m_busy;
  Stock m_shared;
};

// A pool of one type's size, made on first use and never destroyed (objects
// may be freed by other statics' destructors at exit).
template <typename T>
KBlockPool& PoolOf() {
  static KBlockPool* pool = new KBlockPool(sizeof(T), alignof(T));
  return *pool;
}

// The class-wide new and delete of a pooled class: an object of the class's
// own size comes from its pool, one of a larger derived class from the
// general heap.
template <typename T>
void* PooledNew(std::size_t size) {
  return size == sizeof(T) ? PoolOf<T>().Allocate() : ::operator new(size);
}
template <typename T>
void PooledDelete(void* object, std::size_t size) noexcept {
  if (size == sizeof(T)) {
    PoolOf<T>().Free(object);
  } else {
    ::operator delete(object);
  }
}
