#include "view/qt/KViewPictures.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The memory the strips live in, shared by the program's windows and held
// for the window whose strips it keeps (KViewPictures.h).
struct KSharedStore {
  uchar* memory = nullptr;
  size_t bytes = 0;
  const KViewPictures* owner = nullptr;
  QImage image;  // the owner's store, over the memory
  KSharedStore() = default;
  KSharedStore(const KSharedStore&) = delete;
  KSharedStore& operator=(const KSharedStore&) = delete;
  ~KSharedStore() {
    image = QImage();
    std::free(memory);
  }
};

KSharedStore& Shared() {
  static KSharedStore store;
  return store;
}

constexpr size_t kHugePage = size_t{2} << 20;

size_t StoreBytes(QSize window) {
  return static_cast<size_t>(std::max(window.width(), 0)) * 4 *
         static_cast<size_t>(std::max(window.height(), 0)) * KViewPictures::kWindowsKept;
}

// Makes the shared memory at least `bytes` long. A longer block replaces it
// (the strips kept in the old one are given up), a quarter longer at least,
// so that a window resized a step at a time does not take new memory at
// every step. The block is backed by huge pages where the system gives them
// and written through at once: memory first touched while a strip is kept
// takes a page fault for each page (a huge page cleared in one go), which
// costs the key that keeps it more than its drawing.
void MakeRoom(size_t bytes) {
  KSharedStore& shared = Shared();
  if (bytes <= shared.bytes) return;
  const size_t wanted = std::max(bytes, shared.bytes + shared.bytes / 4);
  const size_t rounded = (wanted + kHugePage - 1) / kHugePage * kHugePage;
  shared.owner = nullptr;
  shared.image = QImage();
  std::free(shared.memory);
  shared.memory = nullptr;
  shared.bytes = 0;
  void* memory = std::aligned_alloc(kHugePage, rounded);
  if (memory == nullptr) return;
  bool written = false;
#ifdef MADV_HUGEPAGE
  ::madvise(memory, rounded, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  written = ::madvise(memory, rounded, MADV_POPULATE_WRITE) == 0;
#endif
  if (!written) std::memset(memory, 0, rounded);
  shared.memory = static_cast<uchar*>(memory);
  shared.bytes = rounded;
}

}  // namespace

KViewPictures::~KViewPictures() {
  if (HoldsStore()) {
    Shared().owner = nullptr;
    Shared().image = QImage();
  }
}

void KViewPictures::Fit(QSize window) {
  if (window == m_window) return;
  DropAll();
  if (HoldsStore()) {
    Shared().owner = nullptr;
    Shared().image = QImage();
  }
  m_window = window;
  MakeRoom(StoreBytes(window));
}

size_t KViewPictures::SharedBytes() { return Shared().bytes; }

bool KViewPictures::HoldsStore() const { return Shared().owner == this; }

bool KViewPictures::TakeStore() {
  KSharedStore& shared = Shared();
  if (shared.owner == this) return true;
  m_strips.clear();
  m_next = 0;
  const size_t bytes = StoreBytes(m_window);
  if (bytes == 0) return false;
  MakeRoom(bytes);
  if (shared.bytes < bytes) return false;
  shared.image = QImage(shared.memory, m_window.width(), StoreRows(),
                        static_cast<qsizetype>(m_window.width()) * 4, QImage::Format_RGB32);
  if (shared.image.isNull()) return false;
  shared.owner = this;
  return true;
}

QImage& KViewPictures::Store() {
  static QImage none;
  return HoldsStore() ? Shared().image : none;
}

int KViewPictures::StoreRows() const { return std::max(m_window.height(), 0) * kWindowsKept; }

std::vector<KViewPictures::Rows> KViewPictures::Show(int x, Rows rows, const KeyOf& keyOf, QImage& target,
                                                     QPoint at) {
  // Another window's strips kept since took the place of these.
  if (!HoldsStore()) m_strips.clear();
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
    m_cameBack = true;
    y = to;
  }
  if (y < rows.bottom) missing.push_back(Rows{y, rows.bottom});
  return missing;
}

int KViewPictures::Reserve(int x, Rows rows, std::uint64_t key) {
  const int count = rows.bottom - rows.top;
  if (count <= 0 || count > StoreRows() || m_window.width() <= 0 || !TakeStore()) return -1;
  if (m_next + count > StoreRows()) m_next = 0;
  const int row = m_next;
  std::erase_if(m_strips, [&](const Strip& strip) {
    return strip.storeRow < row + count && strip.storeRow + (strip.rows.bottom - strip.rows.top) > row;
  });
  m_strips.push_back(Strip{x, rows, key, row});
  m_next += count;
  return row;
}

void KViewPictures::CopyIn(int storeRow, int count, const QImage& source, QPoint at) {
  if (!HoldsStore()) return;
  QImage& store = Shared().image;
  const int width = std::min(store.width(), source.width() - at.x());
  if (width <= 0 || at.x() < 0 || source.depth() != 32) return;
  const size_t bytes = static_cast<size_t>(width) * 4;
  const int first = std::max({0, -storeRow, -at.y()});
  const int last = std::min({count, store.height() - storeRow, source.height() - at.y()});
  if (first >= last) return;
  const qsizetype toStride = store.bytesPerLine();
  const qsizetype fromStride = source.bytesPerLine();
  uchar* to = store.bits() + (storeRow + first) * toStride;
  const uchar* from = source.constBits() + (at.y() + first) * fromStride + static_cast<qsizetype>(at.x()) * 4;
  for (int i = first; i < last; ++i, from += fromStride, to += toStride) std::memcpy(to, from, bytes);
}

void KViewPictures::CopyOut(int storeRow, int count, QImage& target, QPoint at) const {
  if (!HoldsStore()) return;
  const QImage& store = Shared().image;
  const int width = std::min(store.width(), target.width() - at.x());
  if (width <= 0 || at.x() < 0 || target.depth() != 32) return;
  const size_t bytes = static_cast<size_t>(width) * 4;
  // The rows both images hold; their rows are reached from the images'
  // first bytes (asked for a row at a time, the target checks every time
  // whether it must stop sharing its pixels).
  const int first = std::max({0, -storeRow, -at.y()});
  const int last = std::min({count, store.height() - storeRow, target.height() - at.y()});
  if (first >= last) return;
  const qsizetype fromStride = store.bytesPerLine();
  const qsizetype toStride = target.bytesPerLine();
  const uchar* from = store.constBits() + (storeRow + first) * fromStride;
  uchar* to = target.bits() + (at.y() + first) * toStride + static_cast<qsizetype>(at.x()) * 4;
  for (int i = first; i < last; ++i, from += fromStride, to += toStride) std::memcpy(to, from, bytes);
}

std::vector<KViewPictures::Piece> KViewPictures::Plan(int x, const std::vector<Rows>& missing,
                                                      const KeyOf& keyOf, bool keepNew) {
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
  for (const Rows& rows : missing) {
    for (const Rows& before : seen) {
      if (before.top < rows.bottom && rows.top < before.bottom) m_cameBack = true;
    }
  }
  keepNew = keepNew && m_cameBack;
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
      add(Rows{y, from}, keepNew);
      add(Rows{from, to}, true);
      y = to;
    }
    add(Rows{y, rows.bottom}, keepNew);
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

void KViewPictures::DropAll() {
  m_cameBack = false;
  m_drawn.clear();
  m_strips.clear();
  m_next = 0;
}
