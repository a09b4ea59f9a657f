// The account of the drawing caches kept in use (KSpeedLine.h, "Letting go
// of caches out of use"): a list of the caches refreshed, the one refreshed
// last first, and the entries they hold. A long score drawn page by page
// would otherwise keep the entries of every line ever drawn, and each line
// coming into view would build its entries in memory never touched.

#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

#include "lines/KSpeedLine.h"

namespace {

struct KeptCaches {
  KSpeedLine* newest = nullptr;
  KSpeedLine* oldest = nullptr;
  size_t entries = 0;
  size_t count = 0;
  size_t limit = KSpeedLine::kDefaultKeptEntries;
  size_t least = KSpeedLine::kLeastKept;
  // The thread that keeps the account: the first that refreshed a cache.
  bool claimed = false;
  std::thread::id thread;
};

// Trivially destroyed: caches may outlive other statics.
KeptCaches& Kept() {
  static KeptCaches kept;
  return kept;
}

bool OnKeepingThread() {
  KeptCaches& kept = Kept();
  if (!kept.claimed) {
    kept.claimed = true;
    kept.thread = std::this_thread::get_id();
  }
  return kept.thread == std::this_thread::get_id();
}

}  // namespace

KSpeedLine::KeptLimits KSpeedLine::SetKeptLimits(KeptLimits limits) {
  KeptCaches& kept = Kept();
  return {std::exchange(kept.limit, limits.entries), std::exchange(kept.least, limits.leastCaches)};
}

void KSpeedLine::KeepInUse(size_t coming) {
  if (!OnKeepingThread()) return;
  KeptCaches& kept = Kept();
  if (m_kept) {
    // Out of its place in the list (its entries stay counted).
    (m_keptNewer != nullptr ? m_keptNewer->m_keptOlder : kept.newest) = m_keptOlder;
    (m_keptOlder != nullptr ? m_keptOlder->m_keptNewer : kept.oldest) = m_keptNewer;
  } else {
    m_kept = true;
    m_keptCount = 0;
    ++kept.count;
  }
  m_keptNewer = nullptr;
  m_keptOlder = kept.newest;
  (kept.newest != nullptr ? kept.newest->m_keptNewer : kept.oldest) = this;
  kept.newest = this;
  // Room for what the build is about to hold, from the caches used longest
  // ago; the caches refreshed last stay whatever they hold, so that lines
  // longer than the limit, drawn together, are not built again at each draw.
  while (kept.count > kept.least && kept.entries - m_keptCount + coming > kept.limit) kept.oldest->LetGo();
}

void KSpeedLine::CountKept() {
  if (!m_kept) return;
  KeptCaches& kept = Kept();
  const auto now = static_cast<size_t>(m_objects.GetCount());
  kept.entries = kept.entries - m_keptCount + now;
  m_keptCount = now;
}

void KSpeedLine::LeaveKept() {
  if (!m_kept) return;
  KeptCaches& kept = Kept();
  (m_keptNewer != nullptr ? m_keptNewer->m_keptOlder : kept.newest) = m_keptOlder;
  (m_keptOlder != nullptr ? m_keptOlder->m_keptNewer : kept.oldest) = m_keptNewer;
  kept.entries -= m_keptCount;
  --kept.count;
  m_keptNewer = nullptr;
  m_keptOlder = nullptr;
  m_keptCount = 0;
  m_kept = false;
}

void KSpeedLine::LetGo() {
  LeaveKept();
  if (m_letGo) return;
  m_letGoRows = DrawnRows(0);
  DeleteObjsFrom(0);
  // Their memory goes back for the caches built next.
  std::vector<EntryWalk>().swap(m_entryWalks);
  std::vector<int>().swap(m_builtFrom);
  std::vector<int>().swap(m_sourceScratch);
  m_letGo = true;
}
