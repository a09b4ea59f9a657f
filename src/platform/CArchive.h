#pragma once
// CArchive: reads or writes a binary stream of values and objects on a CFile,
// in the framework's persistent-object format, so that score files written by
// either program open in the other.
//
// Format (all numbers little-endian):
// - BYTE, char: 1 byte; WORD, short: 2; DWORD, LONG, int: 4; float: 4 and
//   double: 8 (IEEE 754).
// - A string: its length as one BYTE when below 255, else 0xFF and a WORD
//   when below 0xFFFE, else 0xFF, 0xFFFF and a DWORD; then the bytes. Loading
//   also takes the wide form (0xFF, 0xFFFE, then a length of the same form
//   counting UTF-16 units, then UTF-16LE data), converted to Windows-1252.
// - A count: a WORD when below 0xFFFF, else 0xFFFF and a DWORD.
// - An object: a WORD tag. 0x0000 is a null pointer. 0xFFFF introduces a
//   class met for the first time, followed by its record (WORD schema, WORD
//   name length, name bytes) and then the object's own data. 0x8000 | n
//   refers to the class stored as entry n, followed by the object's data. A
//   plain n refers back to object entry n, stored before (no data follows).
//   Classes and objects share one entry counter that starts at 1, in the
//   order they first appear. An entry of 0x7FFF or more takes the long form:
//   the WORD 0x7FFF, then a DWORD (with 0x80000000 set for a class).
//
// Loading treats the stream as untrusted: every read is bounds-checked and
// every failure throws CArchiveException (endOfFile, badIndex, badClass,
// badSchema, generic). An object whose Serialize throws while it is being
// read is deleted before the exception goes on, so a failed load leaks
// nothing as long as each class's destructor frees what it had read.
//
// Object back-references: the format lets an object appear in several places,
// stored once and referred to afterwards. Classes that own their children
// cannot share them, so a damaged or hostile file could make two owners of
// one object. SetObjectReferencesAllowed(false) makes any back-reference to
// an already loaded object fail with badIndex; documents switch it on. When
// storing, it makes the archive keep no record of the objects it wrote: each
// object is written whole wherever it is met, and the stream is that of an
// archive with references for any stream whose objects appear once each (as
// a stream to be read with references refused must be).
//
// Archives buffer: Flush or Close (or the destructor, unless an exception is
// unwinding) pushes stored bytes to the file. The file stays open after Close.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode, int bufferSize = 4096);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  ~CArchive();

  bool IsLoading() const { return (m_mode & load) != 0; }
  bool IsStoring() const { return (m_mode & load) == 0; }
  CFile* GetFile() const { return m_file; }

  // Loading: whether a back-reference to an object already read is accepted
  // (true by default, as in the framework). Null references are always fine.
  // Storing: whether objects written are recorded, to be written again as
  // references.
  void SetObjectReferencesAllowed(bool allowed) { m_objectReferencesAllowed = allowed; }
  bool ObjectReferencesAllowed() const { return m_objectReferencesAllowed; }

  // Raw bytes. Read fills the whole buffer or throws endOfFile; it returns
  // `count`.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);

  // Storing: writes buffered bytes to the file. Loading: moves the file back
  // to the archive's logical position.
  void Flush();
  // Flush, then detach from the file.
  void Close();
  // Detach from the file without flushing.
  void Abort();

  // Storing the integers is inline too: a score is mostly small numbers.
  CArchive& operator<<(BYTE value) { return Store<std::uint8_t>(value); }
  CArchive& operator<<(char value) { return Store<std::uint8_t>(value); }
  CArchive& operator<<(WORD value) { return Store<std::uint16_t>(value); }
  CArchive& operator<<(short value) { return Store<std::uint16_t>(value); }
  CArchive& operator<<(DWORD value) { return Store<std::uint32_t>(value); }
  CArchive& operator<<(int value) { return Store<std::uint32_t>(value); }  // LONG too: 32 bits
  CArchive& operator<<(float value);
  CArchive& operator<<(double value);
  CArchive& operator<<(bool) = delete;  // no stored width: say BYTE or int

  // Loading the integers is inline: a score is mostly small numbers.
  CArchive& operator>>(BYTE& value) { return Load<std::uint8_t>(value); }
  CArchive& operator>>(char& value) { return Load<std::uint8_t>(value); }
  CArchive& operator>>(WORD& value) { return Load<std::uint16_t>(value); }
  CArchive& operator>>(short& value) { return Load<std::uint16_t>(value); }
  CArchive& operator>>(DWORD& value) { return Load<std::uint32_t>(value); }
  CArchive& operator>>(int& value) { return Load<std::uint32_t>(value); }
  CArchive& operator>>(float& value);
  CArchive& operator>>(double& value);

  // Loading: the bytes read ahead from the file and not taken yet (none when
  // storing), for a reader that takes a short record straight from them;
  // Skip then takes `count` of them (never more than there are).
  const BYTE* Ahead(std::size_t& count) const {
    count = (m_mode & load) != 0 && m_file != nullptr ? m_bufferEnd - m_bufferPos : 0;
    return m_buffer.data() + m_bufferPos;
  }
  void Skip(std::size_t count) {
    std::size_t ahead = 0;
    Ahead(ahead);
    m_bufferPos += count < ahead ? count : ahead;
  }

  void WriteCount(DWORD count);
  DWORD ReadCount();

  void WriteObject(const CObject* object);
  // Reads an object written by WriteObject: a new object (owned by the
  // caller), a back-reference, or null. When `requested` is given the object
  // must be of that class or derive from it, else badClass.
  CObject* ReadObject(const CRuntimeClass* requested);

  friend CArchive& operator<<(CArchive& ar, const CString& text);
  friend CArchive& operator>>(CArchive& ar, CString& text);

 private:
  enum class EntryKind : std::uint8_t { null, cls, object, gone };
  // A recorded entry of a stream being loaded: its number and one pointer,
  // to the class or to the object as the kind says (16 bytes an entry).
  struct LoadEntry {
    DWORD number;
    EntryKind kind;
    const void* target;
    const CRuntimeClass* Class() const { return static_cast<const CRuntimeClass*>(target); }
    CObject* Object() const { return static_cast<CObject*>(const_cast<void*>(target)); }
  };

  // Reads a little-endian integer of the stored type into value.
  template <typename Stored, typename T>
  CArchive& Load(T& value) {
    BYTE bytes[sizeof(Stored)];
    ReadBytes(bytes, sizeof(bytes));
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < sizeof(Stored); ++i) word |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    value = static_cast<T>(static_cast<Stored>(word));
    return *this;
  }
  // Writes value as a little-endian integer of the stored type; straight
  // into the buffer when it has room.
  template <typename Stored, typename T>
  CArchive& Store(T value) {
    BYTE bytes[sizeof(Stored)];
    const auto word = static_cast<std::uint32_t>(static_cast<Stored>(value));
    for (std::size_t i = 0; i < sizeof(Stored); ++i) bytes[i] = static_cast<BYTE>(word >> (8 * i));
    if ((m_mode & load) == 0 && m_file != nullptr && sizeof(Stored) <= m_buffer.size() - m_bufferPos) {
      std::memcpy(m_buffer.data() + m_bufferPos, bytes, sizeof(Stored));
      m_bufferPos += sizeof(Stored);
      return *this;
    }
    WriteBytes(bytes, sizeof(Stored));
    return *this;
  }
  [[noreturn]] void Fail(int cause) const;
  void CheckStoring() const;
  void CheckLoading() const;
  // Bytes already read ahead are copied here; the rest goes to ReadMore.
  void ReadBytes(void* buffer, std::size_t count) {
    if (count <= m_bufferEnd - m_bufferPos && (m_mode & load) != 0 && m_file != nullptr) {
      std::memcpy(buffer, m_buffer.data() + m_bufferPos, count);
      m_bufferPos += count;
      return;
    }
    ReadMore(buffer, count);
  }
  void ReadMore(void* buffer, std::size_t count);
  void WriteBytes(const void* buffer, std::size_t count);
  void FlushStoreBuffer();
  BYTE ReadByte();
  WORD ReadWord();
  DWORD ReadDword();
  DWORD ReadStringLength(bool& wide);
  void WriteReference(DWORD index, bool isClass);
  void WriteClass(const CRuntimeClass* cls);
  const CRuntimeClass* LoadClassRecord();
  void CheckEntryCount(std::size_t count) const;

  CFile* m_file;
  UINT m_mode;
  bool m_objectReferencesAllowed = true;
  int m_uncaughtAtStart;

  std::vector<BYTE> m_buffer;
  std::size_t m_bufferPos = 0;  // next byte to read or write
  std::size_t m_bufferEnd = 0;  // loading: end of the bytes read ahead

  // Storing: the entry numbers given to objects, by address. An open table
  // (a score stores hundreds of thousands of objects, each looked up once).
  class KObjectIndex {
   public:
    // The table of the last archive of this thread is taken over when it is
    // large, and handed back at the end: its pages are already present, where
    // a new table of a large score's size costs a page fault per 4 KB.
    KObjectIndex();
    ~KObjectIndex();
    KObjectIndex(const KObjectIndex&) = delete;
    KObjectIndex& operator=(const KObjectIndex&) = delete;
    struct Slot {
      const CObject* object;  // null: free
      DWORD entry;
    };
    // The slot of the object: its own, or the free one where it belongs.
    // Valid until the next call.
    Slot& Find(const CObject* object);
    // Takes the object into the slot Find gave for it.
    void Fill(Slot& slot, const CObject* object, DWORD entry);

   private:
    void Grow();
    static thread_local std::vector<Slot> t_spared;
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
  };

  // Storing: the entry numbers given to classes and objects. Objects of one
  // class mostly come in runs: the last class met is looked at first.
  std::unordered_map<const CRuntimeClass*, DWORD> m_storedClasses;
  const CRuntimeClass* m_lastStoredClass = nullptr;
  DWORD m_lastStoredEntry = 0;
  KObjectIndex m_storedObjects;
  DWORD m_nextEntry = 1;
  // Loading: the entries numbered so far (entry 0 being null), and those
  // recorded, in the order of their numbers. While object references are
  // refused an object is only numbered, not recorded: a score has hundreds of
  // thousands of them, and only its few classes are ever referred to.
  std::size_t m_loadedCount = 1;
  std::vector<LoadEntry> m_loaded;
  // Room for the objects a stream of this length holds, reserved when the
  // first one is recorded.
  std::size_t m_loadedGuess = 0;
  // Loading: the class entry referred to last (number 0: none yet).
  DWORD m_lastLoadedClassIndex = 0;
  const CRuntimeClass* m_lastLoadedClass = nullptr;
  // The recorded entry of number n; null when n was not recorded.
  const LoadEntry* FindLoaded(std::size_t n) const;
};

CArchive& operator<<(CArchive& ar, const CString& text);
CArchive& operator<<(CArchive& ar, const char* text);  // stored as a string
CArchive& operator>>(CArchive& ar, CString& text);
CArchive& operator<<(CArchive& ar, const CObject* object);
CArchive& operator>>(CArchive& ar, CObject*& object);
CArchive& operator>>(CArchive& ar, const CObject*& object);
