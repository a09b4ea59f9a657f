/*
 * Holds the user chords of one tuning in a list where each root's chords are consecutive and,
 * within a root, each name's variations are consecutive. AddChord's insertion keeps this order,
 * and every lookup starts at FirstOfRoot and stops at the first chord of another root. Two masks,
 * one bit per root index, record the roots that are listed and the roots that are loaded. AddChord
 * sets both bits, and RemoveChord clears both when a root's last chord goes. The list owns its
 * chords, which RemoveChord and the destructor delete.
 */
#include "chords/ChordRecordTuningInfo.h"

#include <algorithm>

#include "chords/ChordDictionary.h"
#include "common/Globals.h"
#include "platform/FileBytes.h"
#include "platform/UiPort.h"

namespace {

CString WithoutStar(const CString& name) {
  return !name.IsEmpty() && name[name.GetLength() - 1] == '*' ? name.Left(name.GetLength() - 1) : name;
}

const KUserChordData* ChordAt(const CObList& list, POSITION position) {
  return static_cast<const KUserChordData*>(list.GetAt(position));
}

}  // namespace

KTuningInfo::KTuningInfo(const CString& tuningKey, const CString& pitchText)
    : m_tuningKey(tuningKey), m_pitchText(pitchText) {}

KTuningInfo::~KTuningInfo() {
  while (!m_chords.IsEmpty()) delete m_chords.RemoveHead();
}

// A negative root index becomes 0, so a bad code searches the chords of root 0 instead of failing.
int KTuningInfo::ListIndex(const CString& rootCode) { return std::max(ChordRecordRootIndex(rootCode), 0); }

// Each caller passes its own location code to the report. The result 0 leaves the masks unchanged
// and makes HasKey and IsKeyLoaded answer 0.
std::uint32_t KTuningInfo::RootBit(const CString& rootCode, const char* locationCode) {
  const int index = ChordRecordRootIndex(rootCode);
  if (index >= 0) return 1u << index;
  ReportChordRootError(locationCode);
  return 0;
}

void KTuningInfo::AddKey(const CString& rootCode) { m_listedMask |= RootBit(rootCode, "OC2-1"); }

int KTuningInfo::HasKey(const CString& rootCode) {
  return (m_listedMask & RootBit(rootCode, "OC2-2")) != 0 ? 1 : 0;
}

int KTuningInfo::IsKeyLoaded(const CString& rootCode) {
  return (m_loadedMask & RootBit(rootCode, "OC2-3")) != 0 ? 1 : 0;
}

POSITION KTuningInfo::FirstOfRoot(int rootIndex) const {
  for (POSITION position = m_chords.GetHeadPosition(); position != nullptr;) {
    // GetNext moves position on, so the chord's own position is saved first.
    const POSITION here = position;
    if (static_cast<const KUserChordData*>(m_chords.GetNext(position))->GetKeyIndex() == rootIndex)
      return here;
  }
  return nullptr;
}

void KTuningInfo::AddChord(const CString& record) {
  auto* chord = new KUserChordData(record);
  const int root = chord->GetKeyIndex();
  m_listedMask |= 1u << root;
  m_loadedMask |= 1u << root;
  // For a root holding Am, Am, A7, a new Am marks the name at the Ams, stops at A7 and goes before
  // it. A new Asus reaches the next root or the list end and goes last in the root. A root not yet
  // present goes at the tail.
  POSITION position = FirstOfRoot(root);
  bool nameMet = false;
  while (position != nullptr) {
    const KUserChordData* other = ChordAt(m_chords, position);
    if (other->GetKeyIndex() != root) break;
    if (other->GetName() == chord->GetName()) {
      nameMet = true;
    } else if (nameMet) {
      break;
    }
    m_chords.GetNext(position);
  }
  if (position == nullptr)
    m_chords.AddTail(chord);
  else
    m_chords.InsertBefore(position, chord);
}

void KTuningInfo::LoadChords(const CString& tuningKey, const CString& rootCode) {
  const fileio::ReadResult file = fileio::ReadWholeFile(g_ChordFilePath.Str());
  if (!file.ok()) {
    MessageBeep(MB_ICONASTERISK);
    return;
  }
  const auto* bytes = reinterpret_cast<const char*>(file.bytes.data());
  const std::size_t size = file.bytes.size();
  // Records follow each other at a fixed size. A last record with its text but not its full size
  // is still read, while a shorter tail is skipped. An unreadable file only beeps.
  for (std::size_t offset = 0; size - offset >= static_cast<std::size_t>(kChordRecordTextSize);
       offset += kChordRecordSize) {
    const CString record(bytes + offset, kChordRecordTextSize);
    // The root is two characters at a fixed place; the tuning key is made
    // from the whole record, so it is made only for the root's records.
    if (ChordRecordRootCode(record) == rootCode && ChordRecordTuningKey(record) == tuningKey)
      AddChord(record);
    // Stopping here keeps offset from passing size, where the unsigned size - offset would wrap
    // round.
    if (size - offset < static_cast<std::size_t>(kChordRecordSize)) break;
  }
}

bool KTuningInfo::HasChord(const CString& rootCode, const CString& nameText, const CString& shape) const {
  // A trailing star is dropped first, so "Am*" matches a chord named "Am".
  const CString name = WithoutStar(nameText);
  const int root = ListIndex(rootCode);
  for (POSITION position = FirstOfRoot(root); position != nullptr;) {
    const KUserChordData* chord = ChordAt(m_chords, position);
    if (chord->GetKeyIndex() != root) break;
    if (chord->GetName() == name && chord->GetShape() == shape) return true;
    m_chords.GetNext(position);
  }
  return false;
}

int KTuningInfo::RemoveChord(const CString& rootCode, const CString& nameText, const CString& shape,
                             int& listEmpty, int& nameRemains) {
  listEmpty = 0;
  nameRemains = 1;
  const CString name = WithoutStar(nameText);
  const int root = ListIndex(rootCode);
  POSITION position = FirstOfRoot(root);
  if (position == nullptr) return 0;
  // The walk first passes the root's other names, then the name's other shapes. Either search
  // failing returns 0 with the masks untouched, nameRemains 1 and listEmpty 0.
  bool otherNameBefore = false;
  while (position != nullptr && ChordAt(m_chords, position)->GetKeyIndex() == root &&
         ChordAt(m_chords, position)->GetName() != name) {
    otherNameBefore = true;
    m_chords.GetNext(position);
  }
  if (position == nullptr || ChordAt(m_chords, position)->GetKeyIndex() != root) return 0;
  bool otherVariationBefore = false;
  while (position != nullptr && ChordAt(m_chords, position)->GetKeyIndex() == root &&
         ChordAt(m_chords, position)->GetName() == name && ChordAt(m_chords, position)->GetShape() != shape) {
    otherVariationBefore = true;
    m_chords.GetNext(position);
  }
  if (position == nullptr || ChordAt(m_chords, position)->GetKeyIndex() != root ||
      ChordAt(m_chords, position)->GetName() != name) {
    return 0;
  }
  POSITION next = position;
  m_chords.GetNext(next);
  // The next position is taken before RemoveAt, so the chord that followed can still be inspected.
  delete m_chords.GetAt(position);
  m_chords.RemoveAt(position);
  const KUserChordData* following = next != nullptr ? ChordAt(m_chords, next) : nullptr;
  const bool nextOfRoot = following != nullptr && following->GetKeyIndex() == root;
  nameRemains = otherVariationBefore || (nextOfRoot && following->GetName() == name) ? 1 : 0;
  // The root is emptied only when nothing of it stood before the removed chord and nothing of it
  // follows.
  if (!otherNameBefore && !otherVariationBefore && !nextOfRoot) {
    m_listedMask &= ~(1u << root);
    m_loadedMask &= ~(1u << root);
  }
  if (next == nullptr && m_chords.IsEmpty()) listEmpty = 1;
  return 1;
}

int KTuningInfo::CountVariations(const CString& rootCode, const CString& nameText) const {
  const CString name = WithoutStar(nameText);
  const int root = ListIndex(rootCode);
  int count = 0;
  for (POSITION position = FirstOfRoot(root); position != nullptr;) {
    const KUserChordData* chord = static_cast<const KUserChordData*>(m_chords.GetNext(position));
    if (chord->GetKeyIndex() != root) break;
    // Because variations are consecutive, the count stops at the first other name after the run.
    if (chord->GetName() == name)
      ++count;
    else if (count > 0)
      break;
  }
  return count;
}

CString KTuningInfo::GetChordField(const CString& rootCode, const CString& nameText, int n,
                                   int selector) const {
  const CString name = WithoutStar(nameText);
  const int root = ListIndex(rootCode);
  const KUserChordData* last = nullptr;
  int count = 0;
  for (POSITION position = FirstOfRoot(root); position != nullptr;) {
    const KUserChordData* chord = static_cast<const KUserChordData*>(m_chords.GetNext(position));
    last = chord;
    if (chord->GetKeyIndex() != root) break;
    // n counts the name's variations from 1. An n of 0 or past the count falls through to the
    // message below.
    if (chord->GetName() != name || ++count != n) continue;
    switch (selector) {
      case kChordFieldShape:
        return chord->GetShape();
      case kChordFieldDescription:
        return chord->GetDescription();
      case kChordFieldVariationHint:
        return chord->GetVariationHint();
      case kChordFieldFlagText:
        return chord->GetFlagText();
      case kChordFieldExtraStrings:
        return chord->GetExtraStrings();
      default:
        return CString();
    }
  }
  AfxMessageBox(kMsgChordConfusion);
  // The fallback is the shape of the last chord visited, which may be the next root's first chord.
  // With no chord of the root it is the tail's shape, and with an empty list it is an empty text.
  if (last == nullptr && !m_chords.IsEmpty()) last = static_cast<const KUserChordData*>(m_chords.GetTail());
  return last != nullptr ? last->GetShape() : CString();
}

CString KTuningInfo::GetNextChordName(const CString& rootCode, const CString& name) const {
  const int root = ListIndex(rootCode);
  POSITION position = FirstOfRoot(root);
  if (position == nullptr) return CString();
  // An empty name gives the root's first name. Otherwise the result is the first different name
  // after the given name's run, or empty when the name is last or absent.
  if (name.IsEmpty()) return ChordAt(m_chords, position)->GetName();
  bool nameMet = false;
  while (position != nullptr) {
    const KUserChordData* chord = static_cast<const KUserChordData*>(m_chords.GetNext(position));
    if (chord->GetKeyIndex() != root) break;
    if (chord->GetName() == name)
      nameMet = true;
    else if (nameMet)
      return chord->GetName();
  }
  return CString();
}
