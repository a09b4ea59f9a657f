#include "model/KBigChord.h"

#include "platform/BlockPool.h"

void* KBigChord::operator new(std::size_t size) {
  return size == sizeof(KBigChord) ? PoolOf<KBigChord>().Allocate() : ::operator new(size);
}

void KBigChord::operator delete(void* entry, std::size_t size) noexcept {
  if (size == sizeof(KBigChord)) {
    PoolOf<KBigChord>().Free(entry);
  } else {
    ::operator delete(entry);
  }
}
