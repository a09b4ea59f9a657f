#include "model/KNoteSlots.h"

#include <algorithm>
#include <new>

#include "platform/BlockPool.h"

namespace {

// All 20 slots of a column that outgrew its own four; from a pool of their own.
struct KNoteBlock {
  NoteEntry entries[KNoteSlots::kSlots];
};

}  // namespace

KNoteSlots::~KNoteSlots() {
  if (m_onBlock) PoolOf<KNoteBlock>().Free(m_block);
}

const NoteEntry& KNoteSlots::Zero() {
  static const NoteEntry zero{};
  return zero;
}

NoteEntry* KNoteSlots::Grow() {
  auto* block = new (PoolOf<KNoteBlock>().Allocate()) KNoteBlock{};
  std::copy(m_inline, m_inline + kInline, block->entries);
  m_block = block->entries;
  m_onBlock = true;
  return m_block;
}

void KNoteSlots::Release() noexcept {
  if (!m_onBlock) return;
  PoolOf<KNoteBlock>().Free(m_block);
  m_onBlock = false;
  for (NoteEntry& e : m_inline) e = NoteEntry{};
}

KNoteSlots& KNoteSlots::operator=(const KNoteSlots& other) {
  if (&other == this) return *this;
  if (other.m_onBlock) {
    NoteEntry* own = m_onBlock ? m_block : Grow();
    std::copy(other.m_block, other.m_block + kSlots, own);
  } else {
    Release();
    std::copy(other.m_inline, other.m_inline + kInline, m_inline);
  }
  return *this;
}

void KNoteSlots::Assign(const NoteEntry* entries, int count) {
  count = std::clamp(count, 0, kSlots);
  if (count <= kInline) {
    Release();
    // Slot by slot, each whole or zero: a copy of a length known only here
    // would be a call into the library for every column loaded.
    for (int i = 0; i < kInline; ++i) m_inline[i] = i < count ? entries[i] : NoteEntry{};
    return;
  }
  NoteEntry* own = m_onBlock ? m_block : Grow();
  std::copy(entries, entries + count, own);
  std::fill(own + count, own + kSlots, NoteEntry{});
}
