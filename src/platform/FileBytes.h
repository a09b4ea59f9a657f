#pragma once
// Reading a whole file into memory, and replacing a file in a way that never
// leaves it half-written: the new bytes go to a temporary file in the same
// folder, are flushed to the disk, and only then renamed over the old file. A
// failure at any step removes the temporary file and leaves the old file as it
// was. Messages are Windows-1252 texts for the user.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace fileio {

enum class ReadError {
  kNone,
  kNotFound,    // no file at that path
  kNotAFile,    // a folder, device or pipe
  kUnreadable,  // exists, but opening or reading it failed
  kTooLarge,    // larger than the reader's limit: nothing was read
};

struct ReadResult {
  ReadError error = ReadError::kNone;
  std::string message;  // empty on success
  std::vector<std::uint8_t> bytes;

  bool ok() const { return error == ReadError::kNone; }
};

// An open file descriptor, closed when this goes (or handed on by Release).
class OpenFile {
 public:
  explicit OpenFile(int fd = -1) : fd_(fd) {}
  OpenFile(OpenFile&& other) noexcept : fd_(other.Release()) {}
  OpenFile& operator=(OpenFile&& other) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();
  int Get() const { return fd_; }
  // The descriptor, which the caller now closes.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now and reports whether the close succeeded (a late write error
  // on some file systems shows only here).
  bool Close();

 private:
  int fd_;
};

struct OpenResult {
  ReadError error = ReadError::kNone;
  std::string message;  // empty on success
  OpenFile file;
  std::uint64_t size = 0;  // as the file system reports it

  bool ok() const { return error == ReadError::kNone; }
};

// Opens a regular file for reading (not a folder, device or pipe).
OpenResult OpenForReading(const std::filesystem::path& path);
// Reads an open file from its current offset to its end, however long it is
// (sizeHint, the size the file system reported, only sets the first room), but
// not past maxBytes: a file that grows beyond it is refused (kTooLarge).
ReadResult ReadToEnd(int fd, std::uint64_t sizeHint, std::uintmax_t maxBytes);

// Reads every byte of a regular file. The size the file system reports is only
// a hint: the read goes on until the end of the file, however long it is.
ReadResult ReadWholeFile(const std::filesystem::path& path);
// Reads every byte of a regular file of at most maxBytes. A larger file is
// refused (kTooLarge) by the size the file system reports, before anything is
// read, or as soon as the bytes read pass the limit.
ReadResult ReadFileUpTo(const std::filesystem::path& path, std::uintmax_t maxBytes);

struct WriteResult {
  bool ok = false;
  std::string message;  // empty on success
};

// Whether a file that is there may not be written over: the user (or another
// program) made it read-only. False when there is no such file.
bool IsReadOnlyFile(const std::filesystem::path& file);

// Writes every byte to an open descriptor, going on where a signal cut a write
// short; false when a write fails, with errno telling why.
bool WriteAll(int fd, std::span<const std::byte> bytes);

// Replaces the file at target (or creates it) with bytes, atomically. A
// read-only file is never replaced: renaming a new file over it would go round
// the protection the user gave it. An existing file keeps its permissions; a symbolic link keeps pointing to
// the file it names, which is the one replaced. Temporary files that an earlier replacement of the same file
// left behind (its process was killed midway) are removed once the new file is in place.
WriteResult ReplaceFile(const std::filesystem::path& target, std::span<const std::byte> bytes);
// The same replacement with the new content written by write, which gets the
// temporary file open for writing (and positioned at its start) and says
// whether every byte was written; when not, errno tells why. A writer that
// builds its content as it goes puts it in the file without a copy in memory.
WriteResult ReplaceFileWith(const std::filesystem::path& target, const std::function<bool(int fd)>& write);

// Writes bytes read from source as its copy at target, as ReplaceFile writes
// a file (a signal that cuts a write short does not stop it; a failure
// leaves no half-written copy). A new copy takes source's permissions, as a
// copy of the file does.
WriteResult WriteCopyOf(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::span<const std::byte> bytes);
// Copies the regular file source to target: reads it whole, then writes the
// copy as WriteCopyOf does.
WriteResult CopyWholeFile(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace fileio
