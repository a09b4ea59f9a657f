#pragma once
// A libgsf input that reads an open file in pieces, with pread at the
// input's own offset. A compound file's reader asks for its header, its
// allocation tables and its directory a sector at a time and a stream's bytes
// as they are wanted, so a score file is never held in memory whole.
//
// Unlike libgsf's own file input, a duplicate (libgsf makes one for every
// stream it opens) shares the open file instead of opening the path again:
// every stream read belongs to the file that was opened, even if another
// program puts a new file at the path meanwhile. A file that shrinks while it
// is read gives a failed read, never a crash.

#include <gsf/gsf-input.h>

#include <cstdint>

// A new input (one reference, for the caller) over the open file descriptor
// fd, of size bytes; it takes over fd and closes it when the last input that
// shares it goes. Null when libgsf cannot make the object (fd is then
// closed).
GsfInput* NewGsfFileInput(int fd, std::uint64_t size);
