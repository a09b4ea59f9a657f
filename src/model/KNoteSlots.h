#pragma once
// The 20 entry slots of a note column. A column nearly always holds at most
// four entries (a note or two with a dot or an accidental), so the first four
// slots live in the column itself; the first write to a later slot moves all
// 20 into a block of their own, which the column keeps until its slots are
// assigned afresh with at most four. A slot never written reads as zero, as
// in a column that holds all 20 itself. Indexes are not checked: 0..19.

#include <cstddef>

#include "platform/WinTypes.h"

struct NoteEntry {
  BYTE value = 0;
  BYTE code = 0;
  BYTE flag = 0;
  BYTE extra = 0;
};

class KNoteSlots {
 public:
  static constexpr int kSlots = 20;
  static constexpr int kInline = 4;

  KNoteSlots() : m_inline{} {}
  ~KNoteSlots();
  KNoteSlots(const KNoteSlots&) = delete;
  // Copies all 20 slots.
  KNoteSlots& operator=(const KNoteSlots& other);

  const NoteEntry& operator[](int i) const {
    if (m_onBlock) return m_block[i];
    return i < kInline ? m_inline[i] : Zero();
  }
  NoteEntry& operator[](int i) {
    if (m_onBlock) return m_block[i];
    return i < kInline ? m_inline[i] : Grow()[i];
  }

  // Slots 0..count-1 take entries[0..count-1]; every other slot becomes zero.
  void Assign(const NoteEntry* entries, int count);

  // Whether the slots have a block of their own (exposed for tests).
  bool OnBlock() const { return m_onBlock; }

 private:
  static const NoteEntry& Zero();
  // Moves the slots into a block of their own and returns it.
  NoteEntry* Grow();
  // Back to the column's own four slots, all zero.
  void Release() noexcept;

  union {
    NoteEntry m_inline[kInline];
    NoteEntry* m_block;
  };
  bool m_onBlock = false;
};
