// The key and time signature in force at a column of a line.
//
// A time-signature column holds the code 225 in its first entry, the beats code
// in its second and the note-value code in its third; a key-signature column
// holds 254 in its first entry and the key in its second.
//
// The time signature has two parts: the start of the line (startBeats,
// startBeatTicks) and the signature in force (overrideBeats and its beat
// length): above 0 a user override that wins everywhere, below 0 the negated
// beats of the line's last time-signature column, 0 while not derived yet.

#include <cstdlib>

#include "model/KChord.h"
#include "model/KListLine.h"
#include "model/NoteValues.h"

namespace {

bool IsSignatureColumn(const CObject* object, int code, const KChord** column) {
  const KChord* chord = AsChord(object);
  if (chord == nullptr || chord->GetNoteCount() == 0 || chord->GetRawNote(0).code != code) return false;
  *column = chord;
  return true;
}

int Magnitude(int value) { return value == INT32_MIN ? INT32_MAX : std::abs(value); }

}  // namespace

void KListLine::DecodeTimeSignature(const KChord& column, int& beats, int& beatTicks) {
  const int beatsCode = column.GetRawNote(1).code;
  const int noteCode = column.GetRawNote(2).code;
  if (beatsCode == 98) {  // common time
    beats = kDefaultBeats;
    beatTicks = kQuarterTicks;
  } else if (beatsCode == 99) {  // cut time: two halves
    beats = 2;
    beatTicks = kWholeNoteTicks / 2;
  } else {
    beats = beatsCode - 99;
    // The lower number: a whole, a half, an eighth or a sixteenth; any
    // other is read as a quarter.
    switch (const int denominator = noteCode - 99; denominator) {
      case 1:
      case 2:
      case 8:
      case 16:
        beatTicks = kWholeNoteTicks / denominator;
        break;
      default:
        beatTicks = kQuarterTicks;
        break;
    }
  }
}

int KListLine::GetKeySignatureAt(int column) const {
  if (column == 0 || !TestFlags(kFlagKeyChanges)) return m_key;
  const KChord* found = nullptr;
  const KChord* keyColumn = nullptr;
  // Both walks give the same answer; the shorter one is taken.
  const int length = const_cast<KListLine*>(this)->GetLength();
  if (column < length / 2) {
    for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
      const CObject* object = m_objects.GetNext(node);
      if (static_cast<const KPosObj*>(object)->GetPos() >= column) break;
      if (IsSignatureColumn(object, KChord::kKeySignature, &keyColumn)) found = keyColumn;
    }
  } else {
    for (POSITION node = m_objects.GetTailPosition(); node != nullptr;) {
      const CObject* object = m_objects.GetPrev(node);
      if (static_cast<const KPosObj*>(object)->GetPos() >= column) continue;
      if (IsSignatureColumn(object, KChord::kKeySignature, &keyColumn)) {
        found = keyColumn;
        break;
      }
    }
  }
  if (found == nullptr) return m_key;
  const int key = found->GetRawNote(1).code;
  return key < 16 ? key : 0;
}

bool KListLine::AnswersWithoutColumns(int column, int& beats, int& beatTicks, int raw) const {
  beats = m_overrideBeats;
  beatTicks = m_overrideBeatTicks;
  const int family = GetFamily();
  if (m_overrideBeats > 0 || column == kWholeLineColumn || family == kFamilyChord ||
      family == kFamilyRhythm) {
    if (raw == 0) beats = Magnitude(m_overrideBeats);
    return true;
  }
  return false;
}

void KListLine::GetTimeSignatureAt(int column, int& beats, int& beatTicks, int raw) {
  if (AnswersWithoutColumns(column, beats, beatTicks, raw)) return;

  POSITION foundNode = nullptr;
  const KChord* found = nullptr;
  for (POSITION node = m_objects.GetTailPosition(); node != nullptr;) {
    const POSITION here = node;
    const CObject* object = m_objects.GetPrev(node);
    if (static_cast<const KPosObj*>(object)->GetPos() > column) continue;
    if (IsSignatureColumn(object, KChord::kTimeSignature, &found)) {
      foundNode = here;
      break;
    }
  }
  TakeTimeSignature(column, beats, beatTicks, found, foundNode);
}

std::vector<POSITION> KListLine::GetTimeSignatureNodes() const {
  std::vector<POSITION> nodes;
  const KChord* found = nullptr;
  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    if (IsSignatureColumn(m_objects.GetNext(node), KChord::kTimeSignature, &found)) nodes.push_back(here);
  }
  return nodes;
}

void KListLine::GetTimeSignatureAt(int column, int& beats, int& beatTicks, int raw,
                                   std::span<const POSITION> signatures) {
  if (AnswersWithoutColumns(column, beats, beatTicks, raw)) return;

  // The walk from the line's tail stops at the last time-signature column in
  // list order that stands at or before the column: the last such node.
  POSITION foundNode = nullptr;
  const KChord* found = nullptr;
  for (auto node = signatures.rbegin(); node != signatures.rend(); ++node) {
    const CObject* object = m_objects.GetAt(*node);
    if (static_cast<const KPosObj*>(object)->GetPos() > column) continue;
    if (IsSignatureColumn(object, KChord::kTimeSignature, &found)) {
      foundNode = *node;
      break;
    }
  }
  TakeTimeSignature(column, beats, beatTicks, found, foundNode);
}

void KListLine::TakeTimeSignature(int column, int& beats, int& beatTicks, const KChord* found,
                                  POSITION foundNode) {
  if (foundNode == nullptr) {
    beats = m_startBeats;
    beatTicks = m_startBeatTicks;
    return;
  }

  DecodeTimeSignature(*found, beats, beatTicks);
  const bool isFirst = foundNode == m_objects.GetHeadPosition();
  if (column == kDeriveColumn || m_overrideBeats == 0) {
    m_overrideBeats = -beats;
    m_overrideBeatTicks = beatTicks;
  }
  if (isFirst) {
    m_startBeats = beats;
    m_startBeatTicks = beatTicks;
  }
}

void KListLine::SetTimeSignature(int beats, int beatTicks, int initial) {
  m_changed = 1;
  if (initial == 0) {
    m_overrideBeats = beats;
    m_overrideBeatTicks = beatTicks;
    return;
  }
  m_startBeats = beats;
  m_startBeatTicks = beatTicks;
  m_overrideBeats = -1;
  const KChord* found = nullptr;
  for (POSITION node = m_objects.GetTailPosition(); node != nullptr;) {
    const POSITION here = node;
    if (IsSignatureColumn(m_objects.GetPrev(node), KChord::kTimeSignature, &found)) {
      int decodedBeats = 0;
      int decodedTicks = 0;
      DecodeTimeSignature(*found, decodedBeats, decodedTicks);
      m_overrideBeats = -decodedBeats;
      m_overrideBeatTicks = decodedTicks;
      if (here == m_objects.GetHeadPosition()) {
        m_startBeats = decodedBeats;
        m_startBeatTicks = decodedTicks;
      }
      return;
    }
  }
  m_overrideBeats = m_startBeats;
  m_overrideBeatTicks = m_startBeatTicks;
}
