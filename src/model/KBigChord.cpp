/*
 * Sends every KBigChord allocation and release through the block pool for that type.
 */
#include "model/KBigChord.h"

#include "platform/BlockPool.h"

void* KBigChord::operator new(std::size_t size) { return PooledNew<KBigChord>(size); }

void KBigChord::operator delete(void* entry, std::size_t size) noexcept { PooledDelete<KBigChord>(entry, size); }
