#include "platform/qt/GsfCompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/Cp1252.h"
#include "platform/FileBytes.h"
#include "platform/qt/GsfFileInput.h"
#include "platform/qt/GsfFileOutput.h"

namespace {

// The first eight bytes of every OLE2 compound file.
constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Holds one reference to a GObject and drops it when it goes out of scope.
template <typename T>
class GObjectRef {
 public:
  explicit GObjectRef(T* object = nullptr) : object_(object) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() {
    if (object_) g_object_unref(object_);
  }
  T* get() const { return object_; }
  // Hands the reference to the caller.
  T* release() {
    T* object = object_;
    object_ = nullptr;
    return object;
  }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_;
};

// Takes the text of a libgsf error (and frees the error).
std::string TakeErrorText(GError* error) {
  if (!error) return "unknown error";
  std::string text = cp1252::FromUtf8(error->message ? error->message : "unknown error");
  g_error_free(error);
  return text;
}

bool IsStorage(GsfInput* child) {
  return GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
}

// Catches what libgsf reports while it reads a container, instead of letting it
// print to the terminal; the first report explains a read that then fails.
// libgsf warns about many flaws it can work around, so a report alone does not
// fail a read: a file with a flawed allocation table whose archive can still
// be read in full opens.
class GsfReports {
 public:
  GsfReports() {
    for (size_t i = 0; i < kDomains.size(); ++i) {
      handlers_[i] = g_log_set_handler(kDomains[i], kLevels, &GsfReports::Catch, this);
    }
  }
  GsfReports(const GsfReports&) = delete;
  GsfReports& operator=(const GsfReports&) = delete;
  ~GsfReports() {
    for (size_t i = 0; i < kDomains.size(); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
  }

  // The first report in parentheses, or nothing.
  std::string Explanation() const { return first_.empty() ? std::string() : " (" + first_ + ")"; }
  void Clear() { first_.clear(); }

 private:
  // libgsf's container code, its generic code, and the default domain that
  // some of its messages use.
  static constexpr std::array<const char*, 3> kDomains = {"libgsf:msole", "libgsf", nullptr};
  static constexpr GLogLevelFlags kLevels =
      static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);

  static void Catch(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    std::string& first = static_cast<GsfReports*>(self)->first_;
    if (first.empty()) first = cp1252::FromUtf8(message && *message ? message : "invalid container");
  }

  std::array<guint, kDomains.size()> handlers_{};
  std::string first_;
};

// A compound file that could not be read or opened (a KContainerRead or a
// KContainerOpen).
template <typename Result>
Result Failed(KContainerError error, std::string message) {
  Result result;
  result.error = error;
  result.message = std::move(message);
  result.compound = true;
  return result;
}

std::uint32_t LittleEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// Reads count bytes at offset of the open file; false when they are not all
// there.
bool ReadAt(int fd, std::uint64_t offset, std::uint8_t* out, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// Whether the directory's root entry names siblings. A valid compound file
// has none (its left and right sibling are "no stream"); libgsf reads any it
// names as further roots that belong nowhere and are never freed. The root is
// the first entry of the first directory sector; a header or directory that
// cannot hold it is left to libgsf to judge.
bool RootHasSiblings(int fd, std::uint64_t fileSize) {
  constexpr std::uint64_t kHeaderSize = 512;
  constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
  std::uint8_t header[kHeaderSize];
  if (fileSize < kHeaderSize || !ReadAt(fd, 0, header, kHeaderSize)) return false;
  const std::uint32_t shift = LittleEndian(header + 0x1E, 2);  // sector size as a power of two
  if (shift > 30) return false;
  const std::uint64_t firstDirectorySector = LittleEndian(header + 0x30, 4);
  const std::uint64_t root =
      std::max<std::uint64_t>(kHeaderSize, std::uint64_t{1} << shift) + (firstDirectorySector << shift);
  constexpr std::uint64_t kEntrySize = 128;
  if (root > fileSize || fileSize - root < kEntrySize) return false;
  std::uint8_t siblings[8];
  if (!ReadAt(fd, root + 0x44, siblings, sizeof siblings)) return false;
  return LittleEndian(siblings, 4) != kNoStream || LittleEndian(siblings + 4, 4) != kNoStream;
}

constexpr const char* kUnreadStream = "The file is damaged: its score stream cannot be read completely";

// The score stream of an open compound file as a file that is only read.
// libgsf's reports are caught for as long as the stream is read, and the
// first of them explains a read that fails.
class KGsfArchiveStream final : public CFile {
 public:
  // Takes over the reports and one reference each to the container and the
  // stream.
  KGsfArchiveStream(std::unique_ptr<GsfReports> reports, GsfInfile* root, GsfInput* stream)
      : m_reports(std::move(reports)), m_root(root), m_stream(stream) {}
  ~KGsfArchiveStream() override {
    g_object_unref(m_stream);
    g_object_unref(m_root);
  }

  UINT Read(void* buffer, UINT count) override {
    const gsf_off_t left = gsf_input_remaining(m_stream);
    const auto n =
        static_cast<UINT>(std::min<std::uint64_t>(count, left > 0 ? static_cast<std::uint64_t>(left) : 0));
    if (n == 0) return 0;
    if (gsf_input_read(m_stream, n, static_cast<guint8*>(buffer)) == nullptr) {
      throw CFileException(CFileException::hardIO);
    }
    return n;
  }
  void Write(const void*, UINT) override { throw CFileException(CFileException::accessDenied); }
  std::uint64_t Seek(std::int64_t offset, UINT from) override {
    const std::int64_t base = from == begin     ? 0
                              : from == current ? gsf_input_tell(m_stream)
                                                : gsf_input_size(m_stream);
    const std::int64_t target = base + offset;
    if (target < 0 || target > gsf_input_size(m_stream) || gsf_input_seek(m_stream, target, G_SEEK_SET)) {
      throw CFileException(CFileException::badSeek);
    }
    return static_cast<std::uint64_t>(target);
  }
  std::uint64_t GetPosition() const override { return static_cast<std::uint64_t>(gsf_input_tell(m_stream)); }
  std::uint64_t GetLength() const override { return static_cast<std::uint64_t>(gsf_input_size(m_stream)); }
  void SetLength(std::uint64_t) override { throw CFileException(CFileException::accessDenied); }

  std::string Explanation() const { return m_reports->Explanation(); }

 private:
  std::unique_ptr<GsfReports> m_reports;
  GsfInfile* m_root;
  GsfInput* m_stream;
};

}  // namespace

KContainerOpen KGsfCompoundFile::Open(const std::filesystem::path& path) const {
  fileio::OpenResult file = fileio::OpenForReading(path);
  if (!file.ok()) {
    KContainerOpen result;
    result.error = file.error == fileio::ReadError::kNotFound ? KContainerError::kNotFound
                                                              : KContainerError::kUnreadable;
    result.message = std::move(file.message);
    return result;
  }
  std::array<std::uint8_t, kSignature.size()> start{};
  if (file.size < kSignature.size() || !ReadAt(file.file.Get(), 0, start.data(), start.size()) ||
      start != kSignature) {
    // Not a compound file: the whole of it is the archive.
    fileio::ReadResult whole = fileio::ReadToEnd(file.file.Get(), file.size, SIZE_MAX);
    KContainerOpen result;
    if (!whole.ok()) {
      result.error = KContainerError::kUnreadable;
      result.message = std::move(whole.message);
      return result;
    }
    result.archive = std::make_unique<CMemFile>(std::move(whole.bytes));
    return result;
  }

  if (RootHasSiblings(file.file.Get(), file.size)) {
    return Failed<KContainerOpen>(
        KContainerError::kDamaged,
        "The file is damaged: its compound-file directory is not valid (the root entry has siblings).");
  }

  auto reports = std::make_unique<GsfReports>();
  const std::uint64_t fileSize = file.size;
  GObjectRef<GsfInput> input(NewGsfFileInput(file.file.Release(), fileSize));
  if (!input) return Failed<KContainerOpen>(KContainerError::kUnreadable, "The file could not be read.");
  GError* error = nullptr;
  GObjectRef<GsfInfile> root(gsf_infile_msole_new(input.get(), &error));
  if (!root) {
    return Failed<KContainerOpen>(
        KContainerError::kDamaged,
        "The file is damaged: its compound-file structure cannot be read (" + TakeErrorText(error) + ").");
  }
  if (error) g_error_free(error);

  // Storage names compare without regard to case, as in the systems that wrote
  // these files. Other storages are embedded items; other streams are too,
  // unless their name starts with a control character, which marks the
  // storage's own bookkeeping streams (class information, summaries).
  KContainerOpen result;
  result.compound = true;
  int contentsIndex = -1;
  const int count = gsf_infile_num_children(root.get());
  for (int i = 0; i < count; ++i) {
    const char* name = gsf_infile_name_by_index(root.get(), i);
    if (contentsIndex < 0 && name && g_ascii_strcasecmp(name, KCompoundFile::kContentsStream) == 0) {
      contentsIndex = i;
      continue;
    }
    GObjectRef<GsfInput> child(gsf_infile_child_by_index(root.get(), i));
    const bool systemStream =
        child && !IsStorage(child.get()) && name && static_cast<unsigned char>(name[0]) < 0x20;
    if (!systemStream) result.hasEmbeddedItems = true;
  }
  if (contentsIndex < 0) {
    return Failed<KContainerOpen>(KContainerError::kNoContents,
                                  "The file holds no score: its compound file has no \"Contents\" stream.");
  }

  reports->Clear();
  GObjectRef<GsfInput> stream(gsf_infile_child_by_index(root.get(), contentsIndex));
  if (!stream) {
    return Failed<KContainerOpen>(
        KContainerError::kDamaged,
        "The file is damaged: its score stream cannot be opened" + reports->Explanation() + ".");
  }
  if (IsStorage(stream.get())) {
    return Failed<KContainerOpen>(
        KContainerError::kNoContents,
        "The file holds no score: its \"Contents\" entry is a storage, not a stream.");
  }
  // Its size comes from the file's directory: no stream can hold more than
  // the whole file.
  const gsf_off_t size = gsf_input_size(stream.get());
  if (size < 0 || static_cast<std::uint64_t>(size) > fileSize) {
    return Failed<KContainerOpen>(KContainerError::kDamaged, kUnreadStream + reports->Explanation() + ".");
  }
  result.archive = std::make_unique<KGsfArchiveStream>(std::move(reports), root.release(), stream.release());
  return result;
}

KContainerRead KGsfCompoundFile::Read(const std::filesystem::path& path) const {
  KContainerOpen opened = Open(path);
  KContainerRead result;
  static_cast<KContainerStatus&>(result) = std::move(static_cast<KContainerStatus&>(opened));
  if (!result.ok()) return result;
  // The length is the directory's, bounded by the file's size.
  try {
    std::vector<std::uint8_t> bytes(static_cast<size_t>(opened.archive->GetLength()));
    size_t done = 0;
    while (done < bytes.size()) {
      const UINT got = opened.archive->Read(
          bytes.data() + done, static_cast<UINT>(std::min<size_t>(bytes.size() - done, 1u << 30)));
      if (got == 0) break;
      done += got;
    }
    bytes.resize(done);
    result.contents = std::move(bytes);
  } catch (const CFileException&) {
    const auto* stream = dynamic_cast<const KGsfArchiveStream*>(opened.archive.get());
    return Failed<KContainerRead>(
        KContainerError::kDamaged,
        kUnreadStream + (stream != nullptr ? stream->Explanation() : std::string()) + ".");
  } catch (const std::bad_alloc&) {
    return Failed<KContainerRead>(KContainerError::kDamaged, kUnreadStream + std::string("."));
  }
  return result;
}

KContainerWrite KGsfCompoundFile::Write(const std::filesystem::path& path,
                                        std::span<const std::uint8_t> contents) const {
  auto failed = [](std::string message) {
    return KContainerWrite{KContainerError::kWriteFailed, std::move(message)};
  };

  // The compound file is built straight into the new file, which replaces
  // the old one only once it is complete.
  std::string problem;
  const fileio::WriteResult saved = fileio::ReplaceFileWith(path, [&](int fd) {
    GObjectRef<GsfOutput> sink(NewGsfFileOutput(fd));
    if (!sink) {
      problem = "There is not enough memory to build the file.";
      return false;
    }
    bool built = false;
    {
      GObjectRef<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
      if (!root) {
        problem = "The compound file could not be started.";
        return false;
      }
      GObjectRef<GsfOutput> stream(gsf_outfile_new_child(root.get(), KCompoundFile::kContentsStream, FALSE));
      built =
          stream && (contents.empty() || gsf_output_write(stream.get(), contents.size(), contents.data()));
      if (stream) built = gsf_output_close(stream.get()) && built;
      // Closing the root writes the tables and the header, and closes the sink.
      built = gsf_output_close(GSF_OUTPUT(root.get())) && built;
    }
    if (!gsf_output_is_closed(sink.get())) built = gsf_output_close(sink.get()) && built;
    // A write the file refused is told by its own error; any other failure
    // is the container's.
    const int writeError = GsfFileOutputError(sink.get());
    if (!built && writeError == 0) problem = "The compound file could not be built.";
    if (writeError != 0) errno = writeError;
    return built && writeError == 0;
  });
  if (!saved.ok) return failed(problem.empty() ? saved.message : problem);
  return {};
}
