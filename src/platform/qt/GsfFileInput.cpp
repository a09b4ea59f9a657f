#include "platform/qt/GsfFileInput.h"

#include <gsf/gsf-input-impl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

// The open file that an input and its duplicates share.
struct KSharedFile {
  int fd;
  std::atomic<int> users;
};

struct KGsfFileInput {
  GsfInput parent;
  KSharedFile* file;
  // What a read into no buffer of the caller's returns; valid until the next
  // read, as libgsf expects of an input.
  guint8* buffer;
  size_t bufferSize;
};

struct KGsfFileInputClass {
  GsfInputClass parent;
};

GObjectClass* g_parentClass = nullptr;

GType FileInputType();

KGsfFileInput* AsFileInput(GsfInput* input) { return reinterpret_cast<KGsfFileInput*>(input); }

void ReleaseFile(KSharedFile* file) {
  if (file == nullptr || file->users.fetch_sub(1) != 1) return;
  ::close(file->fd);
  delete file;
}

void FinalizeInput(GObject* object) {
  KGsfFileInput* self = AsFileInput(reinterpret_cast<GsfInput*>(object));
  ReleaseFile(self->file);
  self->file = nullptr;
  g_free(self->buffer);
  self->buffer = nullptr;
  self->bufferSize = 0;
  g_parentClass->finalize(object);
}

GsfInput* ShareFile(KSharedFile* file, gsf_off_t size) {
  auto* input = static_cast<KGsfFileInput*>(g_object_new(FileInputType(), nullptr));
  if (input == nullptr) return nullptr;
  file->users.fetch_add(1);
  input->file = file;
  gsf_input_set_size(&input->parent, size);
  return &input->parent;
}

GsfInput* DupInput(GsfInput* input, GError**) {
  return ShareFile(AsFileInput(input)->file, gsf_input_size(input));
}

const guint8* ReadInput(GsfInput* input, size_t count, guint8* buffer) {
  KGsfFileInput* self = AsFileInput(input);
  if (buffer == nullptr) {
    if (self->bufferSize < count) {
      auto* larger = static_cast<guint8*>(g_try_malloc(count));
      if (larger == nullptr) return nullptr;
      g_free(self->buffer);
      self->buffer = larger;
      self->bufferSize = count;
    }
    buffer = self->buffer;
  }
  const auto start = static_cast<off_t>(input->cur_offset);
  size_t done = 0;
  while (done < count) {
    const ssize_t got =
        ::pread(self->file->fd, buffer + done, count - done, start + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    // An error, or a file that has become shorter since it was opened.
    if (got <= 0) return nullptr;
    done += static_cast<size_t>(got);
  }
  return buffer;
}

// Every read goes to the input's own offset, which libgsf keeps: a seek only
// moves that.
gboolean SeekInput(GsfInput*, gsf_off_t, GSeekType) { return FALSE; }

void InitClass(gpointer klass, gpointer) {
  g_parentClass = static_cast<GObjectClass*>(g_type_class_peek_parent(klass));
  static_cast<GObjectClass*>(klass)->finalize = FinalizeInput;
  auto* input = static_cast<GsfInputClass*>(klass);
  input->Dup = DupInput;
  input->Read = ReadInput;
  input->Seek = SeekInput;
}

GType FileInputType() {
  static const GType type =
      g_type_register_static_simple(GSF_INPUT_TYPE, "StavlinGsfFileInput", sizeof(KGsfFileInputClass),
                                    InitClass, sizeof(KGsfFileInput), nullptr, static_cast<GTypeFlags>(0));
  return type;
}

}  // namespace

GsfInput* NewGsfFileInput(int fd, std::uint64_t size) {
  auto* file = new KSharedFile{fd, 0};
  GsfInput* input = ShareFile(file, static_cast<gsf_off_t>(size));
  if (input == nullptr) {
    ::close(fd);
    delete file;
  }
  return input;
}
