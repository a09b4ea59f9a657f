#include "platform/qt/GsfFileOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Writes smaller than this gather in the buffer.
constexpr size_t kBufferSize = 64 * 1024;

struct KGsfFileOutput {
  GsfOutput parent;
  int fd;
  bool failed;
  int error;  // errno of the first failed write
  // The bytes gathered for the file from offset start on.
  gsf_off_t start;
  size_t held;
  guint8* buffer;
};

struct KGsfFileOutputClass {
  GsfOutputClass parent;
};

GObjectClass* g_parentClass = nullptr;

GType FileOutputType();

KGsfFileOutput* AsFileOutput(GsfOutput* output) { return reinterpret_cast<KGsfFileOutput*>(output); }

bool WriteAt(KGsfFileOutput* self, const guint8* data, size_t count, gsf_off_t at) {
  size_t done = 0;
  while (done < count) {
    const ssize_t put =
        ::pwrite(self->fd, data + done, count - done, static_cast<off_t>(at) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (!self->failed) self->error = put == 0 ? EIO : errno;
      self->failed = true;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

bool FlushBuffer(KGsfFileOutput* self) {
  const size_t held = self->held;
  self->held = 0;
  return held == 0 || WriteAt(self, self->buffer, held, self->start);
}

// A write always succeeds towards libgsf: the container's writer keeps its
// offsets by the writes that succeeded and, where one fails, goes on with
// tables that no longer add up (it may loop for a very long time). A failure
// is kept instead, later writes are dropped, and closing reports it.
gboolean WriteOutput(GsfOutput* output, size_t count, const guint8* data) {
  KGsfFileOutput* self = AsFileOutput(output);
  if (self->failed) return TRUE;
  const gsf_off_t at = output->cur_offset;
  // Bytes that follow those held, and fit, join them.
  if (self->held > 0 && at == self->start + static_cast<gsf_off_t>(self->held) &&
      count <= kBufferSize - self->held) {
    std::memcpy(self->buffer + self->held, data, count);
    self->held += count;
    return TRUE;
  }
  if (!FlushBuffer(self)) return TRUE;
  if (count >= kBufferSize) {
    WriteAt(self, data, count, at);
    return TRUE;
  }
  if (self->buffer == nullptr) {
    self->buffer = static_cast<guint8*>(g_try_malloc(kBufferSize));
    if (self->buffer == nullptr) {
      WriteAt(self, data, count, at);
      return TRUE;
    }
  }
  std::memcpy(self->buffer, data, count);
  self->start = at;
  self->held = count;
  return TRUE;
}

// Every write goes to the output's own offset: a seek only moves that.
gboolean SeekOutput(GsfOutput*, gsf_off_t, GSeekType) { return TRUE; }

gboolean CloseOutput(GsfOutput* output) {
  KGsfFileOutput* self = AsFileOutput(output);
  FlushBuffer(self);
  return self->failed ? FALSE : TRUE;
}

void FinalizeOutput(GObject* object) {
  KGsfFileOutput* self = AsFileOutput(reinterpret_cast<GsfOutput*>(object));
  g_free(self->buffer);
  self->buffer = nullptr;
  self->held = 0;
  g_parentClass->finalize(object);
}

void InitClass(gpointer klass, gpointer) {
  g_parentClass = static_cast<GObjectClass*>(g_type_class_peek_parent(klass));
  static_cast<GObjectClass*>(klass)->finalize = FinalizeOutput;
  auto* output = static_cast<GsfOutputClass*>(klass);
  output->Close = CloseOutput;
  output->Seek = SeekOutput;
  output->Write = WriteOutput;
}

GType FileOutputType() {
  static const GType type =
      g_type_register_static_simple(GSF_OUTPUT_TYPE, "StavlinGsfFileOutput", sizeof(KGsfFileOutputClass),
                                    InitClass, sizeof(KGsfFileOutput), nullptr, static_cast<GTypeFlags>(0));
  return type;
}

}  // namespace

GsfOutput* NewGsfFileOutput(int fd) {
  auto* output = static_cast<KGsfFileOutput*>(g_object_new(FileOutputType(), nullptr));
  if (output == nullptr) return nullptr;
  output->fd = fd;
  output->failed = false;
  output->error = 0;
  output->start = 0;
  output->held = 0;
  output->buffer = nullptr;
  return &output->parent;
}

int GsfFileOutputError(GsfOutput* output) {
  return AsFileOutput(output)->failed ? AsFileOutput(output)->error : 0;
}
