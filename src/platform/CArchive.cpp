#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/Cp1252.h"

namespace {

constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// Highest number of classes and objects in one archive, as the framework.
constexpr std::size_t kMaxEntries = 0x3FFFFFFE;
// Longest stored class name plus one.
constexpr WORD kClassNameLimit = 64;
// Long strings are read in pieces of this size, so a damaged length costs no
// more memory than the data that is really there.
constexpr std::size_t kStringChunk = 64 * 1024;
// Largest single transfer handed to the file.
constexpr std::size_t kMaxTransfer = 1u << 30;

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4, "float must be IEEE 754 single");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "double must be IEEE 754 double");

template <typename T>
void PutLittleEndian(BYTE* out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i)
    out[i] = static_cast<BYTE>(static_cast<std::uint64_t>(value) >> (8 * i));
}

template <typename T>
T GetLittleEndian(const BYTE* in) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return static_cast<T>(value);
}

// UTF-16LE units to Windows-1252; unpaired surrogates and characters the code
// page lacks become '?'.
std::string Utf16ToCp1252(const std::string& units) {
  const std::size_t count = units.size() / 2;
  const auto unit = [&units](std::size_t i) {
    return static_cast<char32_t>(static_cast<BYTE>(units[2 * i]) |
                                 (static_cast<BYTE>(units[2 * i + 1]) << 8));
  };
  std::string out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
      const char32_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    out += static_cast<char>(cp1252::FromUnicode(c));
  }
  return out;
}

}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file),
      m_mode(mode),
      m_uncaughtAtStart(std::uncaught_exceptions()),
      m_buffer(static_cast<std::size_t>(std::max(bufferSize, 128))),
      m_loaded{{0, EntryKind::null, nullptr}} {
  if (m_file == nullptr) throw CArchiveException(CArchiveException::generic);
  // The entries a stream of this length holds, as a score holds them (about
  // one object per 16 bytes): the table then rarely moves while it fills. A
  // stream's bytes bound the guess, whatever they hold.
  if (IsLoading()) {
    try {
      const std::uint64_t length = m_file->GetLength();
      const std::uint64_t remaining = length - std::min(length, m_file->GetPosition());
      m_loadedGuess = static_cast<std::size_t>(std::min<std::uint64_t>(remaining / 16, kMaxEntries)) + 1;
    } catch (const CFileException&) {
      // A file that cannot tell its length is read all the same.
    }
  }
}

CArchive::~CArchive() {
  // Flushing while an exception unwinds would write a half-stored archive.
  if (m_file == nullptr || (m_mode & bNoFlushOnDelete) || std::uncaught_exceptions() > m_uncaughtAtStart)
    return;
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; callers that care call Close themselves.
  }
}

void CArchive::Fail(int cause) const {
  throw CArchiveException(cause, m_file != nullptr ? CString::FromUtf8(m_file->GetFilePath()) : CString());
}

void CArchive::CheckStoring() const {
  if (m_file == nullptr) Fail(CArchiveException::generic);
  if (!IsStoring()) Fail(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const {
  if (m_file == nullptr) Fail(CArchiveException::generic);
  if (!IsLoading()) Fail(CArchiveException::writeOnly);
}

void CArchive::ReadMore(void* buffer, std::size_t count) {
  CheckLoading();
  auto* out = static_cast<BYTE*>(buffer);
  while (count > 0) {
    if (m_bufferPos == m_bufferEnd) {
      if (count >= m_buffer.size()) {
        // Large reads go straight into the caller's memory.
        const UINT got = m_file->Read(out, static_cast<UINT>(std::min(count, kMaxTransfer)));
        if (got == 0) Fail(CArchiveException::endOfFile);
        out += got;
        count -= got;
        continue;
      }
      m_bufferPos = 0;
      m_bufferEnd = m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
      if (m_bufferEnd == 0) Fail(CArchiveException::endOfFile);
    }
    const std::size_t n = std::min(count, m_bufferEnd - m_bufferPos);
    std::memcpy(out, m_buffer.data() + m_bufferPos, n);
    m_bufferPos += n;
    out += n;
    count -= n;
  }
}

void CArchive::WriteBytes(const void* buffer, std::size_t count) {
  CheckStoring();
  const auto* in = static_cast<const BYTE*>(buffer);
  if (count > m_buffer.size() - m_bufferPos) FlushStoreBuffer();
  if (count >= m_buffer.size()) {
    while (count > 0) {
      const std::size_t n = std::min(count, kMaxTransfer);
      m_file->Write(in, static_cast<UINT>(n));
      in += n;
      count -= n;
    }
    return;
  }
  if (count > 0) std::memcpy(m_buffer.data() + m_bufferPos, in, count);
  m_bufferPos += count;
}

void CArchive::FlushStoreBuffer() {
  if (m_bufferPos == 0) return;
  m_file->Write(m_buffer.data(), static_cast<UINT>(m_bufferPos));
  m_bufferPos = 0;
}

UINT CArchive::Read(void* buffer, UINT count) {
  ReadBytes(buffer, count);
  return count;
}

void CArchive::Write(const void* buffer, UINT count) { WriteBytes(buffer, count); }

void CArchive::Flush() {
  if (m_file == nullptr) return;
  if (IsStoring()) {
    FlushStoreBuffer();
  } else {
    if (m_bufferEnd > m_bufferPos)
      m_file->Seek(-static_cast<std::int64_t>(m_bufferEnd - m_bufferPos), CFile::current);
    m_bufferPos = m_bufferEnd = 0;
  }
}

void CArchive::Close() {
  Flush();
  m_file = nullptr;
}

void CArchive::Abort() { m_file = nullptr; }

// ---- Numbers ----

CArchive& CArchive::operator<<(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return *this << static_cast<DWORD>(bits);
}

CArchive& CArchive::operator>>(float& value) {
  DWORD bits;
  *this >> bits;
  std::memcpy(&value, &bits, sizeof(value));
  return *this;
}

CArchive& CArchive::operator<<(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  BYTE bytes[8];
  PutLittleEndian(bytes, bits);
  WriteBytes(bytes, sizeof(bytes));
  return *this;
}

CArchive& CArchive::operator>>(double& value) {
  BYTE bytes[8];
  ReadBytes(bytes, sizeof(bytes));
  const auto bits = GetLittleEndian<std::uint64_t>(bytes);
  std::memcpy(&value, &bits, sizeof(value));
  return *this;
}

BYTE CArchive::ReadByte() {
  BYTE value;
  *this >> value;
  return value;
}

WORD CArchive::ReadWord() {
  WORD value;
  *this >> value;
  return value;
}

DWORD CArchive::ReadDword() {
  DWORD value;
  *this >> value;
  return value;
}

void CArchive::WriteCount(DWORD count) {
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
  } else {
    *this << static_cast<WORD>(0xFFFF) << count;
  }
}

DWORD CArchive::ReadCount() {
  const WORD count = ReadWord();
  return count != 0xFFFF ? count : ReadDword();
}

// ---- Strings ----

DWORD CArchive::ReadStringLength(bool& wide) {
  wide = false;
  BYTE shortLength = ReadByte();
  if (shortLength < 0xFF) return shortLength;
  WORD length = ReadWord();
  if (length == 0xFFFE) {
    // The wide-string marker; the real length follows in the same form.
    wide = true;
    shortLength = ReadByte();
    if (shortLength < 0xFF) return shortLength;
    length = ReadWord();
    if (length == 0xFFFE) Fail(CArchiveException::generic);
  }
  return length < 0xFFFF ? length : ReadDword();
}

CArchive& operator<<(CArchive& ar, const CString& text) {
  const auto length = static_cast<DWORD>(text.GetLength());
  if (length < 0xFF) {
    ar << static_cast<BYTE>(length);
  } else if (length < 0xFFFE) {
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
  } else {
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
  }
  ar.WriteBytes(text.View().data(), length);
  return ar;
}

CArchive& operator<<(CArchive& ar, const char* text) { return ar << CString(text); }

CArchive& operator>>(CArchive& ar, CString& text) {
  bool wide = false;
  const DWORD length = ar.ReadStringLength(wide);
  const std::uint64_t byteCount = wide ? 2 * static_cast<std::uint64_t>(length) : length;
  if (!wide && byteCount <= kStringChunk) {
    // Most strings: read straight into a string of their length, which the
    // text takes over once it is whole.
    CString read;
    char* out = read.GetBufferSetLength(static_cast<int>(byteCount));
    ar.ReadBytes(out, static_cast<std::size_t>(byteCount));
    text = std::move(read);
    return ar;
  }
  std::string bytes;
  while (bytes.size() < byteCount) {
    const std::size_t done = bytes.size();
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kStringChunk, byteCount - done));
    bytes.resize(done + n);
    ar.ReadBytes(bytes.data() + done, n);
  }
  text = CString(wide ? Utf16ToCp1252(bytes) : bytes);
  return ar;
}

// ---- Objects ----

// The largest table an archive of this thread has let go of, kept for the
// next one. A table of under 64 K slots is cheap to make and is not kept.
thread_local std::vector<CArchive::KObjectIndex::Slot> CArchive::KObjectIndex::t_spared;
namespace {
constexpr std::size_t kSparedTableMin = std::size_t{1} << 16;
}  // namespace

CArchive::KObjectIndex::KObjectIndex() = default;

CArchive::KObjectIndex::~KObjectIndex() {
  if (m_slots.size() < kSparedTableMin || m_slots.size() <= t_spared.size()) return;
  std::fill(m_slots.begin(), m_slots.end(), Slot{nullptr, 0});
  t_spared = std::move(m_slots);
}

CArchive::KObjectIndex::Slot& CArchive::KObjectIndex::Find(const CObject* object) {
  if (m_slots.empty()) Grow();
  // Objects stored one after the other mostly lie near each other in memory,
  // and a table of a large score's size is far larger than the caches: a
  // slot picked at random costs a cache and address-translation miss per
  // object. So each 4 KB page of addresses gets a run of 256 slots of its
  // own, picked by the page number mixed (the finaliser of MurmurHash3), and
  // an object's slot in the run is its place in the page: the objects of one
  // page share a few lines of the table.
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
  std::uint64_t page = address >> 12;
  page ^= page >> 33;
  page *= UINT64_C(0xff51afd7ed558ccd);
  page ^= page >> 33;
  page *= UINT64_C(0xc4ceb9fe1a85ec53);
  page ^= page >> 33;
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = static_cast<std::size_t>((page << 8) | ((address >> 4) & 0xFF)) & mask;
  while (m_slots[i].object != nullptr && m_slots[i].object != object) i = (i + 1) & mask;
  return m_slots[i];
}

void CArchive::KObjectIndex::Fill(Slot& slot, const CObject* object, DWORD entry) {
  slot = {object, entry};
  // Kept at most half full, so that a probe ends soon.
  if (++m_used * 2 > m_slots.size()) Grow();
}

void CArchive::KObjectIndex::Grow() {
  std::vector<Slot> old = std::move(m_slots);
  const std::size_t size = old.empty() ? 1024 : 2 * old.size();
  if (size >= kSparedTableMin && t_spared.size() >= size) {
    // Kept empty; a table larger than needed only spreads the objects wider.
    m_slots = std::move(t_spared);
    t_spared = {};
  } else {
    m_slots.assign(size, Slot{nullptr, 0});
  }
  m_used = 0;
  for (const Slot& s : old) {
    if (s.object != nullptr) Fill(Find(s.object), s.object, s.entry);
  }
}

void CArchive::CheckEntryCount(std::size_t count) const {
  if (count >= kMaxEntries) Fail(CArchiveException::badIndex);
}

void CArchive::WriteReference(DWORD index, bool isClass) {
  if (index < kBigObjectTag) {
    *this << static_cast<WORD>(isClass ? (kClassTag | index) : index);
  } else {
    *this << kBigObjectTag << (isClass ? (kBigClassTag | index) : index);
  }
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
  if (cls == m_lastStoredClass) {
    WriteReference(m_lastStoredEntry, true);
    return;
  }
  const auto found = m_storedClasses.find(cls);
  if (found != m_storedClasses.end()) {
    m_lastStoredClass = cls;
    m_lastStoredEntry = found->second;
    WriteReference(found->second, true);
    return;
  }
  // A class that could not be read back is refused when storing.
  const std::size_t nameLength = std::strlen(cls->m_lpszClassName);
  if (!cls->IsSerializable() || nameLength >= kClassNameLimit) Fail(CArchiveException::badClass);
  CheckEntryCount(m_nextEntry);
  *this << kNewClassTag << static_cast<WORD>(cls->m_wSchema) << static_cast<WORD>(nameLength);
  WriteBytes(cls->m_lpszClassName, nameLength);
  m_lastStoredClass = cls;
  m_lastStoredEntry = m_nextEntry;
  m_storedClasses.emplace(cls, m_nextEntry++);
}

void CArchive::WriteObject(const CObject* object) {
  CheckStoring();
  if (object == nullptr) {
    *this << kNullTag;
    return;
  }
  if (!m_objectReferencesAllowed) {
    // No object is looked up or recorded; it still takes its entry number,
    // so that the classes after it are numbered as in any other stream.
    WriteClass(object->GetRuntimeClass());
    CheckEntryCount(m_nextEntry);
    ++m_nextEntry;
    const_cast<CObject*>(object)->Serialize(*this);
    return;
  }
  KObjectIndex::Slot& slot = m_storedObjects.Find(object);
  if (slot.object != nullptr) {
    WriteReference(slot.entry, false);
    return;
  }
  WriteClass(object->GetRuntimeClass());
  CheckEntryCount(m_nextEntry);
  m_storedObjects.Fill(slot, object, m_nextEntry++);
  // Storing does not change the object; Serialize serves both directions.
  const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::LoadClassRecord() {
  const WORD schema = ReadWord();
  const WORD nameLength = ReadWord();
  if (nameLength >= kClassNameLimit) Fail(CArchiveException::badClass);
  char name[kClassNameLimit];
  ReadBytes(name, nameLength);
  const CRuntimeClass* cls = CRuntimeClass::FromName(std::string_view(name, nameLength));
  if (cls == nullptr) Fail(CArchiveException::badClass);
  if (cls->m_wSchema != schema) Fail(CArchiveException::badSchema);
  if (!cls->IsSerializable()) Fail(CArchiveException::badClass);
  return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested) {
  CheckLoading();
  const WORD tag = ReadWord();
  bool isClass;
  DWORD index = 0;
  if (tag == kBigObjectTag) {
    const DWORD bigTag = ReadDword();
    isClass = (bigTag & kBigClassTag) != 0;
    index = bigTag & ~kBigClassTag;
  } else if (tag == kNewClassTag) {
    isClass = true;
  } else {
    isClass = (tag & kClassTag) != 0;
    index = tag & ~kClassTag;
  }

  if (!isClass) {
    // A reference to an object read before (or null).
    if (index >= m_loadedCount) Fail(CArchiveException::badIndex);
    const LoadEntry* entry = FindLoaded(index);
    if (entry != nullptr && entry->kind == EntryKind::null) return nullptr;
    if (entry == nullptr || entry->kind != EntryKind::object || !m_objectReferencesAllowed) {
      Fail(CArchiveException::badIndex);
    }
    if (requested != nullptr && !entry->Object()->IsKindOf(requested)) Fail(CArchiveException::badClass);
    return entry->Object();
  }

  const CRuntimeClass* cls;
  if (tag == kNewClassTag) {
    CheckEntryCount(m_loadedCount);
    cls = LoadClassRecord();
    m_loaded.push_back({static_cast<DWORD>(m_loadedCount++), EntryKind::cls, cls});
  } else if (index != 0 && index == m_lastLoadedClassIndex) {
    // Objects of one class mostly come in runs: the class met last is
    // known without a search.
    cls = m_lastLoadedClass;
  } else {
    const LoadEntry* entry = index == 0 || index >= m_loadedCount ? nullptr : FindLoaded(index);
    if (entry == nullptr || entry->kind != EntryKind::cls) Fail(CArchiveException::badIndex);
    cls = entry->Class();
    m_lastLoadedClassIndex = index;
    m_lastLoadedClass = cls;
  }
  if (requested != nullptr && !cls->IsDerivedFrom(requested)) Fail(CArchiveException::badClass);

  CheckEntryCount(m_loadedCount);
  std::unique_ptr<CObject> object(cls->CreateObject());
  if (object == nullptr) Fail(CArchiveException::badClass);
  const std::size_t first = m_loaded.size();
  if (m_objectReferencesAllowed) {
    if (m_loadedGuess > m_loaded.capacity()) m_loaded.reserve(m_loadedGuess);
    m_loadedGuess = 0;
    m_loaded.push_back({static_cast<DWORD>(m_loadedCount), EntryKind::object, object.get()});
  }
  ++m_loadedCount;
  try {
    object->Serialize(*this);
  } catch (...) {
    // The object goes, and with it whatever it had read; no later reference
    // may reach any of them.
    for (std::size_t i = first; i < m_loaded.size(); ++i) {
      if (m_loaded[i].kind == EntryKind::object) m_loaded[i].kind = EntryKind::gone;
    }
    throw;
  }
  return object.release();
}

const CArchive::LoadEntry* CArchive::FindLoaded(std::size_t n) const {
  // Every entry recorded: the table is indexed by number.
  if (m_loaded.size() == m_loadedCount) return n < m_loaded.size() ? &m_loaded[n] : nullptr;
  const auto found =
      std::lower_bound(m_loaded.begin(), m_loaded.end(), n,
                       [](const LoadEntry& e, std::size_t number) { return e.number < number; });
  return found != m_loaded.end() && found->number == n ? &*found : nullptr;
}

CArchive& operator<<(CArchive& ar, const CObject* object) {
  ar.WriteObject(object);
  return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& object) {
  object = ar.ReadObject(nullptr);
  return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& object) {
  object = ar.ReadObject(nullptr);
  return ar;
}
