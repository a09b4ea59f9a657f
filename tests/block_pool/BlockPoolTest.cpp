// The pool of small objects: the slots alive at one time never overlap, each
// is aligned as its objects ask and no larger than that needs, and each keeps
// what was written into it, over more than one block; freed slots come back
// into use without harm, also when two threads take and free them at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <vector>

#include "platform/BlockPool.h"

namespace {
namespace block_pool_test {

namespace {

TEST(BlockPool, SlotsAliveTogetherAreApartAlignedAndKeepTheirBytes) {
  struct Case {
    std::size_t size;
    std::size_t alignment;
  };
  // A list node (three pointers) keeps its 24 bytes; a column its 112.
  const Case cases[] = {{1, 1}, {24, 8}, {20, 8}, {112, 8}, {24, alignof(std::max_align_t)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes aligned to " << c.alignment);
    const std::size_t size = c.size;
    KBlockPool pool(size, c.alignment);
    ASSERT_GE(pool.SlotSize(), size);
    // Slots are not rounded up further than the alignment and a pointer ask.
    EXPECT_LT(pool.SlotSize(), size + std::max(c.alignment, alignof(void*)));
    const std::size_t alignment = std::max(c.alignment, alignof(void*));
    // Three blocks' worth, so that slots of a later block follow the first.
    const std::size_t count = 3 * KBlockPool::kBlockBytes / pool.SlotSize();
    std::vector<unsigned char*> slots;
    slots.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      auto* slot = static_cast<unsigned char*>(pool.Allocate());
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignment, 0u) << i;
      std::memset(slot, static_cast<int>(i & 0xFF), pool.SlotSize());
      slots.push_back(slot);
    }
    // Every slot still holds its own pattern: none was handed out twice or
    // overlaps another.
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t b = 0; b < pool.SlotSize(); ++b) {
        if (slots[i][b] != static_cast<unsigned char>(i & 0xFF)) FAIL() << "slot " << i << " byte " << b;
      }
    }
    // Every other slot goes back and is taken again: the new ones are apart
    // from the slots still alive.
    for (std::size_t i = 0; i < count; i += 2) pool.Free(slots[i]);
    for (std::size_t i = 0; i < count; i += 2) {
      slots[i] = static_cast<unsigned char*>(pool.Allocate());
      std::memset(slots[i], 0xEE, pool.SlotSize());
    }
    for (std::size_t i = 1; i < count; i += 2) {
      ASSERT_EQ(slots[i][0], static_cast<unsigned char>(i & 0xFF)) << i;
      ASSERT_EQ(slots[i][pool.SlotSize() - 1], static_cast<unsigned char>(i & 0xFF)) << i;
    }
    for (unsigned char* slot : slots) pool.Free(slot);
  }
}

// Large slots fill many blocks quickly: slots of a pool's first block past
// its first stretch, of later blocks, opened piece by piece or ready whole,
// and of blocks cut from more than one arena of blocks are all apart and keep
// what was written at both their ends, also for slots larger than the first
// stretch or a piece; and so while a score is read, when a first block is its
// first stretch alone and later blocks are huge pages.
TEST(BlockPool, SlotsOfManyBlocksStayApartAndKeepTheirEnds) {
  const std::size_t sizes[] = {48 << 10, KBlockPool::kFirstStretchBytes + 4096,
                               KBlockPool::kPieceBytes + 4096};
  for (const bool reading : {false, true})
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(testing::Message() << size << " bytes a slot" << (reading ? ", in bulk" : ""));
    std::optional<KBlockPool::BulkScope> bulk;
    if (reading) bulk.emplace();
    KBlockPool pool(size, 8);
    // Enough slots for some forty blocks, more than one arena of them.
    const std::size_t count = 40 * (KBlockPool::kBlockBytes / pool.SlotSize());
    std::vector<unsigned char*> slots;
    slots.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      auto* slot = static_cast<unsigned char*>(pool.Allocate());
      const auto mark = static_cast<unsigned char>(i * 7 + 1);
      std::memset(slot, mark, 64);
      std::memset(slot + pool.SlotSize() - 64, mark, 64);
      slots.push_back(slot);
    }
    for (std::size_t i = 0; i < count; ++i) {
      const auto mark = static_cast<unsigned char>(i * 7 + 1);
      const unsigned char* slot = slots[i];
      ASSERT_TRUE(std::all_of(slot, slot + 64, [mark](unsigned char b) { return b == mark; })) << i;
      ASSERT_TRUE(std::all_of(slot + pool.SlotSize() - 64, slot + pool.SlotSize(), [mark](unsigned char b) {
        return b == mark;
      })) << i;
    }
    std::vector<unsigned char*> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < count; ++i)
      ASSERT_GE(sorted[i] - sorted[i - 1], static_cast<std::ptrdiff_t>(size)) << i;
    for (unsigned char* slot : slots) pool.Free(slot);
  }
}

// The flags the system gives the mapping that holds an address (the VmFlags
// line of its entry in /proc/self/smaps), empty when none is found.
std::string MappingFlags(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
      inside = from <= at && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

bool HasHugePageFlag(const std::string& flags) { return flags.find(" hg") != std::string::npos; }

// Blocks a pool takes past its first one are asked to be huge pages while a
// score is read, never while it is edited: a key that reaches a new block
// must not wait for 2 MB to be cleared. The pool's first block keeps small
// pages either way.
TEST(BlockPool, OnlyBlocksTakenWhileAScoreIsReadAreHugePages) {
#ifdef MADV_HUGEPAGE
  {
    // A system built without huge pages refuses the request.
    void* probe = ::mmap(nullptr, KBlockPool::kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool supported = ::madvise(probe, KBlockPool::kBlockBytes, MADV_HUGEPAGE) == 0;
    ::munmap(probe, KBlockPool::kBlockBytes);
    if (!supported) GTEST_SKIP() << "this system's kernel has no transparent huge pages";
  }
  for (const bool reading : {false, true}) {
    SCOPED_TRACE(reading ? "while a score is read" : "while a score is edited");
    std::optional<KBlockPool::BulkScope> bulk;
    if (reading) bulk.emplace();
    KBlockPool pool(64, 8);
    const void* first = pool.Allocate();
    // Three blocks' worth: the last slot lies in a block taken as the pool grew.
    const void* last = nullptr;
    for (std::size_t i = 0; i < 3 * KBlockPool::kBlockBytes / pool.SlotSize(); ++i) last = pool.Allocate();
    const std::string firstFlags = MappingFlags(first);
    const std::string lastFlags = MappingFlags(last);
    ASSERT_FALSE(firstFlags.empty());
    ASSERT_FALSE(lastFlags.empty());
    EXPECT_FALSE(HasHugePageFlag(firstFlags)) << firstFlags;
    EXPECT_EQ(HasHugePageFlag(lastFlags), reading) << lastFlags;
  }
#else
  GTEST_SKIP() << "this system has no huge pages to ask for";
#endif
}

// The thread that took the pool first and another one take and free slots at
// the same time, each freeing slots the other took too: no slot is ever
// handed to both (each finds its own bytes in all it holds), and the pool's
// lists stay whole.
TEST(BlockPool, TwoThreadsTakingAndFreeingAtOnceNeverShareASlot) {
  KBlockPool pool(24, 8);
  pool.Free(pool.Allocate());
  const std::size_t size = pool.SlotSize();
  // Slots of this thread that the other one frees.
  std::vector<unsigned char*> handedOver;
  for (int i = 0; i < 20000; ++i) handedOver.push_back(static_cast<unsigned char*>(pool.Allocate()));

  const auto work = [&pool, size](unsigned char mark, std::vector<unsigned char*> toFree) {
    bool intact = true;
    std::vector<unsigned char*> mine;
    for (int round = 0; round < 100; ++round) {
      for (int i = 0; i < 4000; ++i) {
        auto* slot = static_cast<unsigned char*>(pool.Allocate());
        std::memset(slot, mark, size);
        mine.push_back(slot);
      }
      for (const unsigned char* slot : mine) {
        intact = intact && std::all_of(slot, slot + size, [mark](unsigned char b) { return b == mark; });
      }
      // Every other slot goes back, and some of the other thread's.
      std::vector<unsigned char*> kept;
      for (std::size_t i = 0; i < mine.size(); ++i) {
        if (i % 2 == 0) {
          pool.Free(mine[i]);
        } else {
          kept.push_back(mine[i]);
        }
      }
      mine = std::move(kept);
      for (int i = 0; i < 500 && !toFree.empty(); ++i) {
        pool.Free(toFree.back());
        toFree.pop_back();
      }
    }
    for (unsigned char* slot : mine) pool.Free(slot);
    return intact;
  };
  bool otherIntact = false;
  std::thread other([&] { otherIntact = work(0xB5, std::move(handedOver)); });
  const bool ownIntact = work(0xA3, {});
  other.join();
  EXPECT_TRUE(ownIntact);
  EXPECT_TRUE(otherIntact);
}

}  // namespace

}  // namespace block_pool_test
}  // namespace
