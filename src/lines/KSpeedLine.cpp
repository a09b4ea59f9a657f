#include "lines/KSpeedLine.h"

#include <algorithm>
#include <string>

#include "common/StaffGeometry.h"
#include "common/TuningCodec.h"
#include "lines/KStaffLine.h"
#include "model/DocServices.h"
#include "model/KBigChord.h"
#include "model/KChord.h"
#include "platform/BlockPool.h"

int g_fretBoxMargin = 2;

void* KSpeedLine::operator new(std::size_t size) { return PooledNew<KSpeedLine>(size); }

void KSpeedLine::operator delete(void* line, std::size_t size) noexcept {
  PooledDelete<KSpeedLine>(line, size);
}

int KSpeedLine::BeatTicks(const KChord& column, int voice) {
  const int ticks = column.GetTicks(voice, false);
  switch (ticks) {
    case 360:
      return 240;
    case 180:
      return 120;
    case 90:
      return 60;
    case 45:
      return 30;
    default:
      return ticks;
  }
}

KSpeedLine::KSpeedLine(int type, int key, const CObList* ownerList, int sizeIndex, int staffLength,
                       int indent, DWORD flags, const CString& tuning)
    : KListLine(key, type, staffLength, kNoGroup, flags), m_sizeIndex(sizeIndex != 0 ? 1 : 0) {
  m_indent = indent;
  SetTuning(tuning);
  Rebuild(ownerList, 0);
}

KSpeedLine::~KSpeedLine() = default;

KSpeedLine* DrawingCacheOf(KListLine& line) {
  if (auto* staff = dynamic_cast<KStaffLine*>(&line)) return staff->GetSpeedLine();
  return dynamic_cast<KSpeedLine*>(line.GetLinkedLine());
}

const CString& KSpeedLine::GetFretLabel(int fret) const {
  static const CString kNone;
  return fret >= 0 && fret < kFretLabelCount && m_fretLabels != nullptr ? (*m_fretLabels)[fret] : kNone;
}

const KBigChord* KSpeedLine::GetEntryAt(int column) const {
  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
    const auto* entry = static_cast<const KBigChord*>(m_objects.GetNext(node));
    if (entry->GetPos() == column) return entry;
    if (entry->GetPos() > column) break;
  }
  return nullptr;
}

void KSpeedLine::SetSizeIndex(const CObList* ownerList, int sizeIndex) {
  m_sizeIndex = sizeIndex != 0 ? 1 : 0;
  DeleteObjsFrom(0);
  Rebuild(ownerList, 0, TabStringSpacing(m_sizeIndex));
}

void KSpeedLine::SetTuning(const CString& tuning) {
  m_builtFrom.clear();
  m_tuning = tuning;
  m_stringCount = tuning.IsEmpty() ? 6 : GetTuningStringCount(tuning);
  using Labels = std::array<CString, kFretLabelCount>;
  static_assert(kFretLabelCount <= kFretMapSize);
  // The plain numbers are one table for all lines.
  static const std::shared_ptr<const Labels> kPlain = [] {
    auto numbers = std::make_shared<Labels>();
    for (int i = 0; i < kFretLabelCount; ++i) (*numbers)[i] = CString(std::to_string(i).c_str());
    return numbers;
  }();
  FretLabels labels;
  // No half-fret label set: the plain numbers, with nothing to compare.
  if (GetFretLabels(tuning, labels) == 0) {
    m_fretLabels = kPlain;
    return;
  }
  Labels own;
  for (int i = 0; i < kFretLabelCount; ++i) own[i] = labels[i];
  m_fretLabels = own == *kPlain ? kPlain : std::make_shared<const Labels>(std::move(own));
}

void KSpeedLine::DeleteObjsFrom(int column) {
  m_builtFrom.clear();
  if (column <= 0) m_leftReach = LeftReach{};
  POSITION node = m_objects.GetTailPosition();
  while (node != nullptr) {
    const POSITION here = node;
    auto* entry = static_cast<KBigChord*>(m_objects.GetPrev(node));
    if (entry->GetPos() < column) break;
    m_objects.RemoveAt(here);
    delete entry;
  }
}

bool KSpeedLine::Refresh(KListLine& owner, int sizeIndex, const CString* tuning) {
  bool rebuild = owner.IsChanged() != 0;
  bool rebuilt = false;
  if ((sizeIndex != 0 ? 1 : 0) != m_sizeIndex) {
    SetSizeIndex(owner.GetObjList(), sizeIndex);
    rebuilt = true;
  }
  if (tuning != nullptr && tuning->Compare(m_tuning) != 0) {
    SetTuning(*tuning);
    rebuild = true;
  }
  if (rebuild && !rebuilt) {
    DescribeSource(owner.GetObjList(), -1, m_sourceScratch);
    if (m_builtFrom.empty() || m_sourceScratch != m_builtFrom) {
      Rebuild(owner.GetObjList(), 0);
      rebuilt = true;
    }
  }
  owner.ClearChanged();
  return rebuilt;
}

int KSpeedLine::Spacing(int spacing) const { return spacing >= 0 ? spacing : TabStringSpacing(m_sizeIndex); }

int KSpeedLine::RowY(int row, int spacing) const {
  if (IsTab()) return 100 + TabRowOffset(row, Spacing(spacing));
  return 100 + StaffRowOffset(row, m_sizeIndex);
}

void KSpeedLine::Rebuild(const CObList* ownerList, int fromColumn, int spacing) {
  DeleteObjsFrom(fromColumn);
  if (ownerList == nullptr) return;
  spacing = Spacing(spacing);
  VoiceState voices[2];
  for (POSITION node = ownerList->GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    const KChord* column = AsChord(ownerList->GetNext(node));
    if (column == nullptr) continue;
    for (int voice = 0; voice < 2; ++voice) {
      if (column->GetStemEnd(voice, m_sizeIndex, spacing) != 0) {
        voices[voice].tickSum += BeatTicks(*column, voice);
      } else {
        voices[voice].tickSum = 0;
      }
    }
    KBigChord* entry = nullptr;
    if (column->GetPos() >= fromColumn) {
      entry = new KBigChord(column->GetPos());
      entry->columnStyle = static_cast<BYTE>(column->GetNoteStyle());
      for (int i = 0; i < 4; ++i)
        entry->extent[i] = i % 2 == 0 ? KBigChord::kNoExtentMin : KBigChord::kNoExtentMax;
      AddItems(*entry, *column, spacing);
      if (!IsTab()) AddLedgerLines(*entry, *column);
    }
    // Beam groups are followed over the columns before fromColumn too, so that
    // a rebuild from the middle of a group continues it.
    for (int voice = 0; voice < 2; ++voice) {
      AddVoice(entry, *column, voice, here, *ownerList, voices[voice], spacing);
    }
    if (entry != nullptr) {
      if (!IsTab()) AddOwnStems(*entry, *column);
      m_leftReach |= EntryLeftReach(*entry);
      m_objects.AddTail(entry);
    }
  }
  // Built whole: what from is known.
  if (fromColumn <= 0) DescribeSource(ownerList, spacing, m_builtFrom);
}

void KSpeedLine::DescribeSource(const CObList* ownerList, int spacing, std::vector<int>& out) const {
  out.clear();
  // The line's own settings (a marker first, so that a description is never empty).
  out.insert(out.end(),
             {1, m_sizeIndex, Spacing(spacing), m_stringCount, GetType(), static_cast<int>(GetFlagWord()),
              GetStoredIndent(), GetStaffLength(), GetKey(), GetGroupId()});
  if (ownerList == nullptr) return;
  for (POSITION node = ownerList->GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(ownerList->GetNext(node));
    if (column == nullptr) {
      out.push_back(-1);  // something else stands between the columns
      continue;
    }
    const int count = column->GetNoteCount();
    out.insert(out.end(), {column->GetPos(), count, column->GetRhythmCode(), column->GetVoiceStem(0),
                           column->GetVoiceStem(1)});
    for (int i = 0; i < count; ++i) {
      const NoteEntry& note = column->RawEntry(i);
      out.push_back(static_cast<int>(note.value | (static_cast<unsigned>(note.code) << 8) |
                                     (static_cast<unsigned>(note.flag) << 16) |
                                     (static_cast<unsigned>(note.extra) << 24)));
    }
  }
}
