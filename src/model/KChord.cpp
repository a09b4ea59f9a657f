/*
 * Builds KChord columns and reads or writes their packed four-byte entries. The constructors and
 * CopyFrom fill the entry slots, the count, the two voice stem fields and the rhythm code. The
 * accessors then decode those bytes by column kind: on a tablature column an entry's value holds
 * the string in its units and the duration in its tens. The constructors that start empty,
 * SetNoteCount, EraseEntry and Clear call MarkEmptyEntry, so entry 0 of an empty column reads as
 * the empty code. Setters check the index against the slot capacity, while readers treat any index
 * past the count as empty.
 */
#include "model/KChord.h"

#include "platform/BlockPool.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL(KChord, KPosObj, 90);

// Ties kMaxNotes to the slot capacity, so setters that check against kMaxNotes stay inside the
// slots.
static_assert(KChord::kMaxNotes == KNoteSlots::kSlots);
// The slots and the count fill the words beside the position: a score holds
// hundreds of thousands of columns, and the first open of one fills them all.
static_assert(sizeof(KChord) <= 40, "a note column grew");

void* KChord::operator new(std::size_t size) { return PooledNew<KChord>(size); }

void KChord::operator delete(void* column, std::size_t size) noexcept { PooledDelete<KChord>(column, size); }

namespace {

// Tests the code byte only; IsFretEntry also excludes flagged entries.
bool IsFretCode(int code) { return code >= KChord::kFirstFret && code <= KChord::kLastFret; }

}  // namespace

KChord::KChord() { MarkEmptyEntry(); }

KChord::KChord(int pos) : KPosObj(pos) { MarkEmptyEntry(); }

KChord::KChord(int pos, int rhythm) : KPosObj(pos), m_rhythm(rhythm) { MarkEmptyEntry(); }

// The code decides the stems before anything is stored: 9 or 11 gives voice 0 a plain stem, 8 or
// 10 gives voice 1 one, 26 gives both, and 21..25 or 10023 give both fields kStemBar.
KChord::KChord(int pos, int value, int code, int rhythm) : KPosObj(pos), m_rhythm(rhythm) {
  if (code == 9 || code == 11) {
    m_stem0 = kStemPlain;
  } else if (code == 8 || code == 10) {
    m_stem1 = kStemPlain;
  } else if (code == 26) {
    m_stem0 = m_stem1 = kStemPlain;
  } else if ((code >= 21 && code <= 25) || code == 10023) {
    m_stem0 = m_stem1 = kStemBar;
  }
  MarkEmptyEntry();
  // A value of 37 or more leaves the column empty, with only the stems and the rhythm set.
  if (value >= 37) return;

  NoteEntry& entry = m_notes[0];
  // The byte keeps the code modulo 10000, and the flag records the 10000: kBreve (10012) stores 12
  // with kFlagFlagged.
  int stored = code % kFlaggedBase;
  if (stored == 88 && IsTabColumn()) stored = 100;
  entry.code = static_cast<BYTE>(stored);
  entry.flag = code >= kFlaggedBase ? kFlagFlagged : 0;
  entry.extra = 0;
  entry.value = static_cast<BYTE>(value);
  // A tablature fret takes the column's duration as the tens of its value. Rhythm 92 gives (92 -
  // 70) / 10 = 2, so string 3 is stored as 23.
  if (IsTabColumn() && IsFretCode(code)) {
    const int duration = (m_rhythm - kTabRhythm) / 10;
    entry.value = static_cast<BYTE>(duration * 10 + value);
    if (duration == 9 || duration == 11) m_stem0 = kStemPlain;
    if (duration == 8 || duration == 10) m_stem1 = kStemPlain;
  }
  m_count = 1;
}

KChord::KChord(const KChord& source, int pos, bool keepStems)
    : KPosObj(pos), m_count(source.m_count), m_rhythm(source.m_rhythm) {
  m_notes = source.m_notes;
  if (keepStems) {
    m_stem0 = source.m_stem0;
    m_stem1 = source.m_stem1;
  } else {
    for (int voice = 0; voice < 2; ++voice) {
      // Keeps only a stem end of 1..6 from GetStemEnd; anything else becomes 0.
      const int stem = source.GetStemEnd(voice);
      StemField(voice) = stem >= 1 && stem <= 6 ? stem : 0;
    }
  }
}

void KChord::CopyFrom(const KChord& source) {
  // A self-copy returns at once and leaves the column untouched.
  if (&source == this) return;
  int stems[2];
  for (int voice = 0; voice < 2; ++voice) {
    const int stem = source.GetStemEnd(voice);
    stems[voice] = stem >= 1 && stem <= 6 ? stem : 0;
  }
  m_notes = source.m_notes;
  m_count = source.m_count;
  m_stem0 = stems[0];
  m_stem1 = stems[1];
  m_rhythm = source.m_rhythm;
  SetPos(source.GetPos());
}

// ---- Small helpers ----

int KChord::FullCode(int i) const {
  // Adds the 10000 back for a flagged entry, reversing what the constructor stored.
  const NoteEntry& e = m_notes[i];
  return (e.flag & kFlagFlagged) ? kFlaggedBase + e.code : e.code;
}

// Tablature value 23 reads as string 3; on a staff column the whole value is the step.
int KChord::EntryPosition(int i) const { return IsTabColumn() ? m_notes[i].value % 10 : m_notes[i].value; }

bool KChord::IsFretEntry(int i) const {
  return (m_notes[i].flag & kFlagFlagged) == 0 && IsFretCode(m_notes[i].code);
}

int KChord::TabDuration() const { return (m_rhythm - kTabRhythm) / 10; }

// A rhythm above 240 falls back to 70, the lowest tablature rhythm.
void KChord::ResetTabRhythm() {
  if (m_rhythm > kMaxTabRhythm) m_rhythm = kTabRhythm;
}

// Replaces the column's entries with one; slots past 0 keep their bytes but are no longer counted.
void KChord::MakeSingleEntry(int value, int code, int flag, int extra) {
  m_notes[0] = NoteEntry{static_cast<BYTE>(value), static_cast<BYTE>(code), static_cast<BYTE>(flag),
                         static_cast<BYTE>(extra)};
  m_count = 1;
}

// Shifts entries from at onward one slot right. The caller must keep at within 0..count and the
// count below kMaxNotes.
void KChord::InsertEntry(int at, const NoteEntry& entry) {
  for (int i = m_count; i > at; --i) m_notes[i] = m_notes[i - 1];
  m_notes[at] = entry;
  ++m_count;
}

// Erasing the only entry leaves count 0, and entry 0 is reset to the empty code.
void KChord::EraseEntry(int at) {
  for (int i = at; i + 1 < m_count; ++i) m_notes[i] = m_notes[i + 1];
  --m_count;
  MarkEmptyEntry();
}

// ---- Accessors ----

void KChord::SetNoteCount(int count) {
  // Clamps to 0..20: -3 gives 0 and 25 gives 20.
  m_count = static_cast<BYTE>(count < 0 ? 0 : (count > kMaxNotes ? kMaxNotes : count));
  MarkEmptyEntry();
}

NotePair KChord::GetNote(int i) const {
  if (i < 0 || i >= m_count) return {0, kEmptyCode};
  return {EntryPosition(i), FullCode(i)};
}

NotePair KChord::GetRawNote(int i) const {
  if (i < 0 || i >= m_count) return {0, kEmptyCode};
  // The value keeps the duration tens on tablature, and the code byte lacks the flagged 10000.
  return {m_notes[i].value, m_notes[i].code};
}

EntryWords KChord::GetEntry(int i) const {
  const NoteEntry& e = RawEntry(i);
  // Value 18 with code 5 gives 18 + 256 × 5 = 1298; SetEntry splits the words back with LOBYTE and
  // HIBYTE.
  return {static_cast<WORD>(e.value + 256 * e.code), static_cast<WORD>(e.flag + 256 * e.extra)};
}

const NoteEntry& KChord::RawEntry(int i) const {
  // A shared static empty entry answers indexes past the count, so the returned reference stays
  // valid.
  static const NoteEntry kEmpty{0, static_cast<BYTE>(kEmptyCode), 0, 0};
  return i >= 0 && i < m_count ? m_notes[i] : kEmpty;
}

void KChord::SetNoteCode(int i, int code) {
  if (i >= 0 && i < kMaxNotes) m_notes[i].code = static_cast<BYTE>(code);
}

void KChord::SetNoteValue(int i, int value) {
  if (i < 0 || i >= kMaxNotes) return;
  NoteEntry& e = m_notes[i];
  // On a fret only the string digit changes: value 23 set to 5 becomes 25. A string outside 0..9
  // is ignored.
  if (IsTabColumn() && IsFretEntry(i)) {
    if (value >= 0 && value <= 9) e.value = static_cast<BYTE>(e.value / 10 * 10 + value);
    return;
  }
  e.value = static_cast<BYTE>(value);
}

void KChord::SetEntry(int i, EntryWords words) {
  if (i < 0 || i >= kMaxNotes) return;
  m_notes[i] = NoteEntry{LOBYTE(words.valueAndCode), HIBYTE(words.valueAndCode), LOBYTE(words.flagAndExtra),
                         HIBYTE(words.flagAndExtra)};
}

void KChord::SetNoteFlags(int i, int flags) {
  if (i >= 0 && i < kMaxNotes) m_notes[i].flag = static_cast<BYTE>(flags);
}

bool KChord::IsNoteMarked(int i) const { return (RawEntry(i).flag & kFlagMark) != 0; }

void KChord::SetNoteMark(int i, bool on) {
  if (i < 0 || i >= kMaxNotes) return;
  if (on) {
    m_notes[i].flag |= kFlagMark;
  } else {
    m_notes[i].flag &= static_cast<BYTE>(~kFlagMark);
  }
}

int KChord::GetNoteOffset(int i, bool vertical) const {
  const int extra = RawEntry(i).extra;
  if (vertical) {
    // With extra 160, v is 5, so the offset is 3 - 5 = -2 (two pixels up).
    const int v = extra >> 5;
    return v <= 3 ? v : 3 - v;
  }
  // h = 19 gives -2 × 3 = -6. Values 0 and 16 give no nudge.
  const int h = extra & 31;
  if (h >= 1 && h <= 15) return 2 * h;
  if (h >= 17) return -2 * (h - 16);
  return 0;
}

int KChord::GetNoteStyleAt(int i) const {
  const int style = RawEntry(i).flag & kFlagStyleMask;
  // A stored style is the style plus 1, so that 0 can defer to the column's style, the rhythm's
  // units digit.
  return style ? style - 1 : GetNoteStyle();
}

void KChord::SetVoiceStem(int voice, int value) {
  if (voice == 0) {
    m_stem0 = value;
  } else {
    m_stem1 = value;
  }
}

int KChord::CountNotes() const {
  const int first = FirstCode();
  // Signature columns and a column led by code 26 count no notes. Otherwise staff codes below 14
  // count, and on tablature only fret codes count.
  if (first == kTimeSignature || first == kKeySignature || first == 26) return 0;
  int notes = 0;
  for (int i = 0; i < m_count; ++i) {
    if (IsTabColumn() ? IsFretCode(m_notes[i].code) : m_notes[i].code < 14) ++notes;
  }
  return notes;
}

int KChord::GetFretOnString(int string) const {
  for (int i = 0; i < m_count; ++i) {
    // Code 229 on string 2 gives fret 3; the lowest-indexed match wins.
    if (IsFretCode(m_notes[i].code) && EntryPosition(i) == string) return m_notes[i].code - kFirstFret;
  }
  return kNone;
}

int KChord::GetLowestFret() const {
  if (!IsTabColumn()) return 0;
  // Stays -1 when a tablature column holds no fret.
  int lowest = -1;
  for (int i = 0; i < m_count; ++i) {
    if (!IsFretCode(m_notes[i].code)) continue;
    const int fret = m_notes[i].code - kFirstFret;
    if (lowest < 0 || fret < lowest) lowest = fret;
  }
  return lowest;
}

int KChord::GetNoteRhythm(int i) {
  // This read may rewrite m_rhythm, which is why the method is not const.
  if (IsTabColumn()) ResetTabRhythm();
  if (i < 0 || i >= m_count || !IsFretCode(m_notes[i].code)) return kNoDuration;
  return m_notes[i].value / 10;
}

int KChord::GetCodeAt(int position) const {
  // Searches from the highest index, so that entry wins when several share a position.
  for (int i = m_count - 1; i >= 0; --i) {
    if (EntryPosition(i) == position) return FullCode(i);
  }
  return kNone;
}

void KChord::Clear() {
  // With rhythm 0 and both stems 0, the column becomes a staff column that is not a bar column.
  m_count = 0;
  MarkEmptyEntry();
  m_stem0 = m_stem1 = 0;
  m_rhythm = 0;
}
