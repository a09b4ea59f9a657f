// The score-file record of a note column.
//
// After the position word: the two stem fields (32-bit each), the entry count
// (one byte), the entries, and the rhythm code (one byte). An entry is its
// value byte, then, when its flag byte is not 0, the escape 106 and the flag,
// when its nudge byte is not 0, the escape 105 and the nudge, and last its code
// byte. The escape 104 opens a block of unknown data that the reader skips;
// its entry keeps its value with the code of an empty entry.
//
// From an entry whose code byte (read right after its value) is a time or key
// signature on, the bytes 104 to 106 are plain codes: signature columns store
// numbers there (a time signature of 6 beats is the code 105).

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "common/AppServices.h"
#include "model/KChord.h"
#include "model/ModelGlobals.h"
#include "platform/CArchive.h"

namespace {

constexpr BYTE kEscapeBlock = 104;
constexpr BYTE kEscapeExtra = 105;
constexpr BYTE kEscapeFlag = 106;
// The longest stored column: position, two stems, count, rhythm, and each
// entry with both escapes.
constexpr int kMaxStoredRecord = 2 + 4 + 4 + 1 + 1 + KChord::kMaxNotes * 6;
constexpr BYTE kMarkedCode = 70;

bool IsEscape(BYTE b) { return b == kEscapeBlock || b == kEscapeExtra || b == kEscapeFlag; }
bool IsSignatureCode(BYTE b) { return b == KChord::kTimeSignature || b == KChord::kKeySignature; }
bool IsFretCode(BYTE b) { return b >= KChord::kFirstFret && b <= KChord::kLastFret; }

// A column's record as read, before the column takes it.
struct KColumnRecord {
  WORD pos = 0;
  int stem0 = 0;
  int stem1 = 0;
  int kept = 0;
  BYTE rhythm = 0;
  bool marked = false;

  // The entries read, made one by one in room of their own: room for twenty
  // made zero for every column cost more than reading the column.
  void Put(const NoteEntry& entry) { new (m_room + sizeof(NoteEntry) * kept++) NoteEntry(entry); }
  const NoteEntry* Entries() const { return std::launder(reinterpret_cast<const NoteEntry*>(m_room)); }

 private:
  alignas(NoteEntry) unsigned char m_room[sizeof(NoteEntry) * KChord::kMaxNotes];
};

// Little-endian numbers from bytes in memory; false when they end first.
struct KRecordBytes {
  const BYTE* at;
  const BYTE* end;

  bool Get(BYTE& value) {
    if (at == end) return false;
    value = *at++;
    return true;
  }
  bool Get(WORD& value) {
    if (end - at < 2) return false;
    value = static_cast<WORD>(at[0] | at[1] << 8);
    at += 2;
    return true;
  }
  bool Get(int& value) {
    if (end - at < 4) return false;
    value =
        static_cast<int>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
    at += 4;
    return true;
  }
};

// The same numbers from the archive, which reads on or throws at the end.
struct KArchiveBytes {
  CArchive& ar;

  template <typename T>
  bool Get(T& value) {
    ar >> value;
    return true;
  }
};

// Reads a column's record (see the top of the file). false when the bytes
// ended first; a record that cannot be a column's throws.
template <typename Bytes>
bool ReadColumnRecord(Bytes& in, KColumnRecord& r) {
  BYTE count = 0;
  if (!in.Get(r.pos) || !in.Get(r.stem0) || !in.Get(r.stem1) || !in.Get(count)) return false;
  // The format holds at most 20 entries; a larger count is a damaged record.
  if (count > KChord::kMaxNotes) AfxThrowArchiveException(CArchiveException::generic);

  r.kept = 0;
  r.marked = false;
  bool signature = false;
  for (int k = 0; k < count; ++k) {
    NoteEntry e;
    BYTE b = 0;
    if (!in.Get(e.value) || !in.Get(b)) return false;
    if (IsSignatureCode(b)) signature = true;
    if (b == kMarkedCode) {
      e.code = kMarkedCode;
      r.marked = true;
    } else if (!IsEscape(b) || signature) {
      e.code = b;
    } else if (b == kEscapeFlag) {
      BYTE c = 0;
      if (!in.Get(e.flag) || !in.Get(c)) return false;
      if (c == kEscapeExtra) {
        if (!in.Get(e.extra) || !in.Get(e.code)) return false;
      } else {
        e.code = c;
      }
    } else if (b == kEscapeExtra) {
      if (!in.Get(e.extra) || !in.Get(e.code)) return false;
    } else {
      // A block written by a newer program in place of the entry's symbol:
      // skip it. The entry keeps its value and holds no symbol (the code of
      // an empty entry), so the column keeps its entries and their order.
      BYTE length = 0;
      if (!in.Get(length)) return false;
      for (int i = 0; i < length; ++i) {
        if (!in.Get(b)) return false;
      }
      e.code = static_cast<BYTE>(KChord::kEmptyCode);
    }
    r.Put(e);
  }
  return in.Get(r.rhythm);
}

// Thresholds of older file layouts.
constexpr int kVersionEntryDurations = 20;   // before: a tablature column's duration was the column's only
constexpr int kVersionArrangedHeads = 32;    // before: note heads were not arranged on entry
constexpr int kVersionSortedStrings = 3494;  // before: tablature entries were not kept in string order

}  // namespace

void KChord::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The record is gathered here and handed to the archive in one piece:
    // a score is mostly columns. Its fields are those of the archive's own
    // writes: the position word, the stems as 32-bit numbers, the count, the
    // entries and the rhythm byte, little-endian.
    BYTE record[kMaxStoredRecord];
    int at = 0;
    auto put = [&](std::uint32_t value, int bytes) {
      for (int k = 0; k < bytes; ++k) record[at++] = static_cast<BYTE>(value >> (8 * k));
    };
    put(static_cast<std::uint32_t>(GetPos()) & 0xFFFF, 2);
    put(static_cast<std::uint32_t>(m_stem0), 4);
    put(static_cast<std::uint32_t>(m_stem1), 4);
    record[at++] = static_cast<BYTE>(m_count);
    // An entry that carries a flag or nudge cannot follow a signature code
    // written plainly (the reader would take the escapes as codes), so such a
    // column writes its signature entry through an escape too. The escape 105
    // also carries the codes 104..106 of signature numbers whose column is not
    // read as a signature column. The bytes stay those of the plain layout for
    // every column that needs none of this.
    bool extrasFrom[kMaxNotes + 1] = {};
    for (int i = m_count - 1; i >= 0; --i) {
      extrasFrom[i] = extrasFrom[i + 1] || m_notes[i].flag != 0 || m_notes[i].extra != 0;
    }
    bool signature = false;
    for (int i = 0; i < m_count; ++i) {
      const NoteEntry& e = m_notes[i];
      record[at++] = e.value;
      if (signature || (IsSignatureCode(e.code) && !extrasFrom[i])) {
        signature = true;
        record[at++] = e.code;
        continue;
      }
      if (e.flag != 0) {
        record[at++] = kEscapeFlag;
        record[at++] = e.flag;
      }
      if (e.extra != 0 || IsEscape(e.code) || IsSignatureCode(e.code)) {
        record[at++] = kEscapeExtra;
        record[at++] = e.extra;
      }
      record[at++] = e.code;
    }
    record[at++] = static_cast<BYTE>(m_rhythm);
    ar.Write(record, static_cast<UINT>(at));
    return;
  }

  // The record is read whole before the column changes. It mostly lies in the
  // bytes the archive has read ahead and is taken from there in place; one
  // that runs past them (once in each piece of the file) is read again from
  // the archive, which reads on.
  KColumnRecord record;
  std::size_t ahead = 0;
  const BYTE* start = ar.Ahead(ahead);
  KRecordBytes inPlace{start, start + ahead};
  if (ReadColumnRecord(inPlace, record)) {
    ar.Skip(static_cast<std::size_t>(inPlace.at - start));
  } else {
    KArchiveBytes stream{ar};
    ReadColumnRecord(stream, record);
  }

  // Everything is read: take it over.
  SetPos(record.pos);
  m_notes.Assign(record.Entries(), record.kept);
  m_count = static_cast<BYTE>(record.kept);
  MarkEmptyEntry();
  m_stem0 = record.stem0;
  m_stem1 = record.stem1;
  const BYTE rhythmByte = record.rhythm;
  m_rhythm = rhythmByte % 10 > 7 ? rhythmByte - rhythmByte % 10 : rhythmByte;
  if (record.marked) g_loadMarker = 1;

  // Older layouts.
  if (g_fileVersion < kVersionEntryDurations && IsTabColumn()) {
    const int duration = TabDuration();
    for (int i = 0; i < m_count; ++i) {
      if (IsFretCode(m_notes[i].code)) m_notes[i].value = static_cast<BYTE>(m_notes[i].value + 10 * duration);
    }
  }
  if (g_fileVersion < kVersionSortedStrings && IsTabColumn() && m_count >= 2) SortTabEntriesByString();
  if (g_fileVersion < kVersionArrangedHeads) {
    ArrangeNoteHeads();
    for (int voice = 0; voice < 2; ++voice) {
      const int duration = GetVoiceDuration(voice);
      if (StemField(voice) == 0 && duration >= 8 && duration <= 11) StemField(voice) = kStemPlain;
    }
  }
  if (IsSignatureColumn()) {
    for (int i = 0; i < 3; ++i) m_notes[i].value = 1;
  }
}

void KChord::SortTabEntriesByString() {
  int head = 0;
  while (m_count - head > 1) {
    int lowest = -1;
    for (int i = head; i < m_count; ++i) {
      if (IsFretCode(m_notes[i].code) && (lowest < 0 || EntryString(i) < EntryString(lowest))) lowest = i;
    }
    if (lowest < 0) break;
    std::swap(m_notes[head], m_notes[lowest]);
    const int string = EntryString(head);
    ++head;
    for (int i = head; i < m_count; ++i) {
      if (EntryString(i) == string) std::swap(m_notes[head++], m_notes[i]);
    }
  }
}
