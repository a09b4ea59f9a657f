#include "view/qt/KViewPictures.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

namespace {

#ifdef MADV_HUGEPAGE
constexpr size_t kHugePage = size_t{2} << 20;

// The memory of a store given up (its window lost the keyboard, changed its
// size or closed), kept for the next store: the window that takes the
// keyboard next keeps its strips in the same memory instead of memory never
// touched, whose first touch costs the system far more than the writing.
// One block is kept at most, the larger when two are given up.
class KSpareStore {
 public:
  static KSpareStore& Get() {
    static auto* spare = new KSpareStore;  // lives to the end: stores may outlive statics
    return *spare;
  }
  // The block kept when it holds at least `bytes`, else null (and the block
  // kept, too small, is freed: the store about to be made takes its place).
  void* Take(size_t bytes) {
    const std::lock_guard<std::mutex> lock(m_lock);
    void* block = std::exchange(m_block, nullptr);
    const size_t held = std::exchange(m_bytes, 0);
    if (block != nullptr && held >= bytes) return block;
    std::free(block);
    return nullptr;
  }
  void Give(void* block, size_t bytes) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_block != nullptr && m_bytes >= bytes) {
      std::free(block);
      return;
    }
    std::free(m_block);
    m_block = block;
    m_bytes = bytes;
  }

 private:
  std::mutex m_lock;
  void* m_block = nullptr;
  size_t m_bytes = 0;
};

std::atomic<long long> g_blocksMade{0};

// A block given to a store, and its size, for when the store lets it go.
struct KStoreBlock {
  void* memory;
  size_t bytes;
};
#endif

// The store's memory, backed by huge pages where the system gives them: a
// strip is kept in memory not touched before, and memory first touched 4 KiB
// at a time takes a page fault for each, which costs more than the writing
// (the store is some megabytes a window). A store given up leaves its
// memory to the next one (KSpareStore).
QImage NewStore(QSize size) {
#ifdef MADV_HUGEPAGE
  const size_t stride = static_cast<size_t>(size.width()) * 4;
  const size_t bytes = (stride * static_cast<size_t>(size.height()) + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = KSpareStore::Get().Take(bytes);
  if (memory == nullptr) {
    memory = std::aligned_alloc(kHugePage, bytes);
    if (memory != nullptr) {
      ::madvise(memory, bytes, MADV_HUGEPAGE);
      // Written through at once: each part of it first touched later, by
      // the strip kept there, would take its page fault in that key.
      std::memset(memory, 0, bytes);
      ++g_blocksMade;
    }
  }
  if (memory != nullptr) {
    auto* block = new KStoreBlock{memory, bytes};
    QImage image(
        static_cast<uchar*>(memory), size.width(), size.height(), static_cast<qsizetype>(stride),
        QImage::Format_RGB32,
        [](void* given) {
          const std::unique_ptr<KStoreBlock> held(static_cast<KStoreBlock*>(given));
          KSpareStore::Get().Give(held->memory, held->bytes);
        },
        block);
    if (!image.isNull()) return image;
    KSpareStore::Get().Give(memory, bytes);
    delete block;
  }
#endif
  return QImage(size, QImage::Format_RGB32);
}

}  // namespace

long long KViewPictures::StoreBlocksMade() {
#ifdef MADV_HUGEPAGE
  return g_blocksMade;
#else
  return 0;
#endif
}

void KViewPictures::Fit(QSize window) {
  if (window == m_window) return;
  DropAll();
  m_window = window;
  m_store = QImage();
}

void KViewPictures::Prepare() {
  if (m_store.isNull() && m_window.width() > 0 && m_window.height() > 0)
    m_store = NewStore(QSize(m_window.width(), StoreRows()));
}

int KViewPictures::StoreRows() const { return std::max(m_window.height(), 0) * kWindowsKept; }

std::vector<KViewPictures::Rows> KViewPictures::Show(int x, Rows rows, const KeyOf& keyOf, QImage& target,
                                                     QPoint at) {
  std::vector<Strip> met;
  std::erase_if(m_strips, [&](const Strip& strip) {
    if (strip.x != x || strip.rows.bottom <= rows.top || strip.rows.top >= rows.bottom) return false;
    const std::optional<std::uint64_t> key = keyOf(strip.rows);
    if (!key || *key != strip.key) return true;
    met.push_back(strip);
    return false;
  });
  std::sort(met.begin(), met.end(), [](const Strip& a, const Strip& b) { return a.rows.top < b.rows.top; });
  std::vector<Rows> missing;
  int y = rows.top;
  for (const Strip& strip : met) {
    const int from = std::max(strip.rows.top, y);
    const int to = std::min(strip.rows.bottom, rows.bottom);
    if (to <= from) continue;
    if (from > y) missing.push_back(Rows{y, from});
    CopyOut(strip.storeRow + (from - strip.rows.top), to - from, target,
            QPoint(at.x(), at.y() + from - rows.top));
    m_rowsShown += to - from;
    y = to;
  }
  if (y < rows.bottom) missing.push_back(Rows{y, rows.bottom});
  return missing;
}

int KViewPictures::Reserve(int x, Rows rows, std::uint64_t key) {
  const int count = rows.bottom - rows.top;
  if (count <= 0 || count > StoreRows() || m_window.width() <= 0) return -1;
  // Made when the first strip is kept, and kept while the window's size stays.
  if (m_store.isNull()) m_store = NewStore(QSize(m_window.width(), StoreRows()));
  if (m_store.isNull()) return -1;
  if (m_next + count > m_store.height()) m_next = 0;
  const int row = m_next;
  std::erase_if(m_strips, [&](const Strip& strip) {
    return strip.storeRow < row + count && strip.storeRow + (strip.rows.bottom - strip.rows.top) > row;
  });
  m_strips.push_back(Strip{x, rows, key, row});
  m_next += count;
  return row;
}

void KViewPictures::CopyOut(int storeRow, int count, QImage& target, QPoint at) const {
  const int width = std::min(m_store.width(), target.width() - at.x());
  if (width <= 0 || at.x() < 0 || target.depth() != 32) return;
  const size_t bytes = static_cast<size_t>(width) * 4;
  // The rows both images hold; their rows are reached from the images'
  // first bytes (asked for a row at a time, the target checks every time
  // whether it must stop sharing its pixels).
  const int first = std::max({0, -storeRow, -at.y()});
  const int last = std::min({count, m_store.height() - storeRow, target.height() - at.y()});
  if (first >= last) return;
  const qsizetype fromStride = m_store.bytesPerLine();
  const qsizetype toStride = target.bytesPerLine();
  const uchar* from = m_store.constBits() + (storeRow + first) * fromStride;
  uchar* to = target.bits() + (at.y() + first) * toStride + static_cast<qsizetype>(at.x()) * 4;
  for (int i = first; i < last; ++i, from += fromStride, to += toStride) std::memcpy(to, from, bytes);
}

std::vector<KViewPictures::Piece> KViewPictures::Plan(int x, const std::vector<Rows>& missing,
                                                      const KeyOf& keyOf) {
  // The rows drawn before at x whose drawing is still the same, in order.
  std::vector<Rows> seen;
  std::erase_if(m_drawn, [&](const Strip& drawn) {
    if (drawn.x != x) return false;
    const std::optional<std::uint64_t> key = keyOf(drawn.rows);
    if (!key || *key != drawn.key) return true;
    seen.push_back(drawn.rows);
    return false;
  });
  std::sort(seen.begin(), seen.end(), [](const Rows& a, const Rows& b) { return a.top < b.top; });
  // A piece drawn now and not kept is noted as drawn.
  std::vector<Piece> pieces;
  const auto add = [&](Rows rows, bool keep) {
    if (rows.bottom <= rows.top) return;
    const std::optional<std::uint64_t> key = keyOf(rows);
    pieces.push_back(Piece{rows, keep && key.has_value(), key.value_or(0)});
    if (key && !keep) m_drawn.push_back(Strip{x, rows, *key, 0});
  };
  for (const Rows& rows : missing) {
    int y = rows.top;
    for (const Rows& before : seen) {
      const int from = std::max(before.top, y);
      const int to = std::min(before.bottom, rows.bottom);
      if (to <= from) continue;
      add(Rows{y, from}, false);
      add(Rows{from, to}, true);
      y = to;
    }
    add(Rows{y, rows.bottom}, false);
  }
  // The oldest notes are given up past kWindowsKept windows of rows.
  long long rows = 0;
  for (const Strip& drawn : m_drawn) rows += drawn.rows.bottom - drawn.rows.top;
  while (!m_drawn.empty() && rows > static_cast<long long>(StoreRows())) {
    rows -= m_drawn.front().rows.bottom - m_drawn.front().rows.top;
    m_drawn.erase(m_drawn.begin());
  }
  return pieces;
}

void KViewPictures::Release() {
  DropAll();
  m_store = QImage();
}

void KViewPictures::DropAll() {
  m_drawn.clear();
  m_strips.clear();
  m_next = 0;
}
