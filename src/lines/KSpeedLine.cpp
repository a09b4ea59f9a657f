#include "lines/KSpeedLine.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

KSpeedLine::~KSpeedLine() { LeaveKept(); }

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
    if (!m_entryWalks.empty()) m_entryWalks.pop_back();
  }
  if (column <= 0 && m_objects.IsEmpty()) m_entryWalks.clear();
}

bool KSpeedLine::Refresh(KListLine& owner, int sizeIndex, const CString* tuning) {
  // A cache that let go of its entries is built again whole (its
  // description is gone with them).
  const bool letGo = std::exchange(m_letGo, false);
  bool rebuild = owner.IsChanged() != 0 || letGo;
  KeepInUse(static_cast<size_t>(std::max(owner.GetObjList()->GetCount(), 0)));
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
      // Anything but columns in ascending order under the same settings is
      // built again whole.
      std::vector<size_t> wasStarts;
      std::vector<size_t> nowStarts;
      const bool indexed = IndexColumns(m_builtFrom, m_sourceScratch, wasStarts, nowStarts);
      const int from = indexed ? RebuildStart(m_builtFrom, m_sourceScratch, wasStarts, nowStarts) : 0;
      // The walk's state at the first entry built again: what it knew after
      // the columns before it, which are the columns before `from`.
      std::optional<EntryWalk> arrival;
      if (from > 0 && m_entryWalks.size() == static_cast<size_t>(m_objects.GetCount())) {
        size_t i = 0;
        for (POSITION node = m_objects.GetHeadPosition(); node != nullptr; ++i) {
          if (static_cast<const KBigChord*>(m_objects.GetNext(node))->GetPos() < from) continue;
          arrival = m_entryWalks[i];
          break;
        }
      }
      // The entries of the columns at the line's end that the edit only
      // moved along are kept, moved along with them, when the walk comes to
      // them as it came before.
      const std::optional<KeptTail> tail =
          indexed ? KeptTailOf(m_builtFrom, m_sourceScratch, wasStarts, nowStarts) : std::nullopt;
      std::vector<KBigChord*> keptEntries;  // from the line's end back
      std::vector<EntryWalk> keptWalks;
      if (tail && tail->nowColumn >= from && m_entryWalks.size() == static_cast<size_t>(m_objects.GetCount())) {
        // Room for the kept entries and their walks at once, not grown by
        // doubling: a long line's walks make a large block.
        size_t keeps = 0;
        for (POSITION node = m_objects.GetTailPosition(); node != nullptr; ++keeps) {
          const int pos = static_cast<const KBigChord*>(m_objects.GetPrev(node))->GetPos();
          if (pos < tail->wasColumn || pos < from) break;
        }
        keptEntries.reserve(keeps);
        keptWalks.reserve(keeps);
        while (!m_objects.IsEmpty()) {
          auto* entry = static_cast<KBigChord*>(m_objects.GetTail());
          if (entry->GetPos() < tail->wasColumn || entry->GetPos() < from) break;
          m_objects.RemoveTail();
          keptEntries.push_back(entry);
          keptWalks.push_back(m_entryWalks.back());
          m_entryWalks.pop_back();
        }
      }
      // The walk may come to any kept entry as it came before: from there on
      // the entries are the kept ones.
      std::optional<Resume> resume;
      if (!keptEntries.empty() && keptEntries.back()->GetPos() == tail->wasColumn)
        resume = Resume{keptEntries, keptWalks, tail->nowColumn - tail->wasColumn};
      DeleteObjsFrom(from);
      const std::optional<size_t> resumedAt = BuildEntries(
          owner.GetObjList(), from, Spacing(-1), arrival ? &*arrival : nullptr, resume ? &*resume : nullptr);
      const int moved = resume ? resume->moved : 0;
      const int movedX = ColumnX(moved);
      for (size_t k = keptEntries.size(); k-- > 0;) {
        KBigChord* entry = keptEntries[k];
        // Built again: the walk stopped at a kept entry after this one, or
        // at none.
        if (!resumedAt || keptEntries.size() - 1 - k < *resumedAt) {
          delete entry;
          continue;
        }
        entry->SetPos(entry->GetPos() + moved);
        m_objects.AddTail(entry);
        EntryWalk walk = keptWalks[k];
        if (walk.reach != kToLineEnd) walk.reach += moved;
        for (EntryWalk::Voice& voice : walk.voices) {
          if (!voice.inGroup) continue;
          voice.endColumn += moved;
          voice.startX += movedX;
        }
        m_entryWalks.push_back(walk);
      }
      // The entries are now built from the owner as described.
      m_builtFrom.swap(m_sourceScratch);
      rebuilt = true;
    }
  }
  owner.ClearChanged();
  CountKept();
  return rebuilt;
}

int KSpeedLine::Spacing(int spacing) const { return spacing >= 0 ? spacing : TabStringSpacing(m_sizeIndex); }

int KSpeedLine::RowY(int row, int spacing) const {
  if (IsTab()) return 100 + TabRowOffset(row, Spacing(spacing));
  return 100 + StaffRowOffset(row, m_sizeIndex);
}

void KSpeedLine::Rebuild(const CObList* ownerList, int fromColumn, int spacing) {
  if (std::exchange(m_letGo, false)) fromColumn = 0;
  DeleteObjsFrom(fromColumn);
  if (ownerList == nullptr) return;
  spacing = Spacing(spacing);
  BuildEntries(ownerList, fromColumn, spacing);
  // Built whole: what from is known.
  if (fromColumn <= 0) DescribeSource(ownerList, spacing, m_builtFrom);
}

namespace {

// Where each column's record of a description starts, after the settings:
// its position, its note count, three more numbers and one a note. False
// for anything but columns in ascending order.
bool ColumnRecords(const std::vector<int>& d, size_t settingsWords, std::vector<size_t>& starts) {
  constexpr size_t kColumnWords = 5;
  // Room for as many records as the words could hold, taken once.
  if (d.size() > settingsWords) starts.reserve(starts.size() + (d.size() - settingsWords) / kColumnWords);
  int last = -1;
  for (size_t at = settingsWords; at < d.size();) {
    if (d[at] <= last || at + 1 >= d.size() || d[at + 1] < 0) return false;
    const size_t words = kColumnWords + static_cast<size_t>(d[at + 1]);
    if (words > d.size() - at) return false;
    starts.push_back(at);
    last = d[at];
    at += words;
  }
  return true;
}

}  // namespace

bool KSpeedLine::IndexColumns(const std::vector<int>& was, const std::vector<int>& now,
                              std::vector<size_t>& wasStarts, std::vector<size_t>& nowStarts) const {
  wasStarts.clear();
  nowStarts.clear();
  return was.size() >= kSettingsWords && now.size() >= kSettingsWords &&
         std::equal(was.begin(), was.begin() + kSettingsWords, now.begin()) &&
         ColumnRecords(was, kSettingsWords, wasStarts) && ColumnRecords(now, kSettingsWords, nowStarts);
}

int KSpeedLine::RebuildStart(const std::vector<int>& was, const std::vector<int>& now,
                             const std::vector<size_t>& wasStarts, const std::vector<size_t>& nowStarts) const {
  if (m_entryWalks.size() != static_cast<size_t>(m_objects.GetCount())) return 0;
  // The first column whose record differs, or that one of them lacks.
  int changed = INT_MAX;
  for (size_t k = 0; k < std::max(wasStarts.size(), nowStarts.size()); ++k) {
    if (k >= wasStarts.size() || k >= nowStarts.size()) {
      changed = k < wasStarts.size() ? was[wasStarts[k]] : now[nowStarts[k]];
      break;
    }
    const auto wasRecord = was.begin() + static_cast<std::ptrdiff_t>(wasStarts[k]);
    const auto nowRecord = now.begin() + static_cast<std::ptrdiff_t>(nowStarts[k]);
    const auto wasEnd =
        k + 1 < wasStarts.size() ? was.begin() + static_cast<std::ptrdiff_t>(wasStarts[k + 1]) : was.end();
    const auto nowEnd =
        k + 1 < nowStarts.size() ? now.begin() + static_cast<std::ptrdiff_t>(nowStarts[k + 1]) : now.end();
    if (!std::equal(wasRecord, wasEnd, nowRecord, nowEnd)) {
      changed = std::min(*wasRecord, *nowRecord);
      break;
    }
  }
  if (changed == INT_MAX) return 0;  // the same columns: the settings differ elsewhere
  // The first entry whose build looked at the changed column or past it is
  // built again, and every one after it.
  size_t i = 0;
  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr; ++i) {
    const auto* entry = static_cast<const KBigChord*>(m_objects.GetNext(node));
    if (entry->GetPos() >= changed || m_entryWalks[i].reach >= changed)
      return std::min(entry->GetPos(), changed);
  }
  return changed;
}

std::optional<KSpeedLine::KeptTail> KSpeedLine::KeptTailOf(const std::vector<int>& was,
                                                           const std::vector<int>& now,
                                                           const std::vector<size_t>& wasStarts,
                                                           const std::vector<size_t>& nowStarts) const {
  if (wasStarts.empty() || nowStarts.empty()) return std::nullopt;
  // A record from its start to the next record's (or the end).
  const auto record = [](const std::vector<int>& d, const std::vector<size_t>& starts, size_t k) {
    const auto end = k + 1 < starts.size() ? d.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]) : d.end();
    return std::make_pair(d.begin() + static_cast<std::ptrdiff_t>(starts[k]), end);
  };
  // The records the two share from the start.
  size_t same = 0;
  while (same < wasStarts.size() && same < nowStarts.size()) {
    const auto [a, aEnd] = record(was, wasStarts, same);
    const auto [b, bEnd] = record(now, nowStarts, same);
    if (!std::equal(a, aEnd, b, bEnd)) break;
    ++same;
  }
  // From the end back: the same records but for a position moved by the
  // same number of columns, down to the first one that differs.
  const int moved = now[nowStarts.back()] - was[wasStarts.back()];
  size_t wasK = wasStarts.size();
  size_t nowK = nowStarts.size();
  while (wasK > same && nowK > same) {
    const auto [a, aEnd] = record(was, wasStarts, wasK - 1);
    const auto [b, bEnd] = record(now, nowStarts, nowK - 1);
    if (*b - *a != moved || !std::equal(a + 1, aEnd, b + 1, bEnd)) break;
    --wasK;
    --nowK;
  }
  if (wasK == wasStarts.size()) return std::nullopt;
  return KeptTail{was[wasStarts[wasK]], now[nowStarts[nowK]]};
}

namespace {

// The node of the first column of the list at or after the position, or null.
POSITION FirstColumnFrom(const CObList& list, POSITION node, int pos) {
  while (node != nullptr) {
    const POSITION here = node;
    const KChord* column = AsChord(list.GetNext(node));
    if (column != nullptr && column->GetPos() >= pos) return here;
  }
  return nullptr;
}

}  // namespace

std::optional<size_t> KSpeedLine::BuildEntries(const CObList* ownerList, int fromColumn, int spacing,
                                               const EntryWalk* arrival, const Resume* resume) {
  if (ownerList == nullptr) return std::nullopt;
  // The kept entry, in the line's order, that the walk may stop at next.
  const size_t keptCount = resume != nullptr ? resume->entries.size() : 0;
  size_t nextKept = 0;
  const auto keptColumn = [resume, keptCount](size_t i) {
    return resume->entries[keptCount - 1 - i]->GetPos() + resume->moved;
  };
  // A whole line's walks take their room at once, not grown by doubling: a
  // line drawn for the first time takes memory never touched before, and
  // the first touch of each page of it costs more than building its entries.
  if (m_entryWalks.capacity() == 0) m_entryWalks.reserve(static_cast<size_t>(ownerList->GetCount()));
  VoiceState voices[2];
  POSITION start = ownerList->GetHeadPosition();
  if (arrival != nullptr && fromColumn > 0) {
    const POSITION at = FirstColumnFrom(*ownerList, start, fromColumn);
    bool known = true;
    for (int voice = 0; voice < 2 && at != nullptr; ++voice) {
      const EntryWalk::Voice& was = arrival->voices[voice];
      VoiceState& state = voices[voice];
      state.tickSum = was.tickSum;
      state.inGroup = was.inGroup;
      state.startX = was.startX;
      state.startY = was.startY;
      state.slope = was.slope;
      if (!was.inGroup) continue;
      // The group's closing column lies at or after the start.
      state.endNode = FirstColumnFrom(*ownerList, at, was.endColumn);
      const KChord* closing = state.endNode != nullptr ? AsChord(ownerList->GetAt(state.endNode)) : nullptr;
      known = known && closing != nullptr && closing->GetPos() == was.endColumn;
    }
    if (known) {
      start = at;
    } else {
      voices[0] = voices[1] = VoiceState{};
    }
  }
  for (POSITION node = start; node != nullptr;) {
    const POSITION here = node;
    const KChord* column = AsChord(ownerList->GetNext(node));
    if (column == nullptr) continue;
    EntryWalk walk;
    if (column->GetPos() >= fromColumn) {
      for (int voice = 0; voice < 2; ++voice) {
        const VoiceState& state = voices[voice];
        const KChord* closing =
            state.inGroup && state.endNode != nullptr ? AsChord(ownerList->GetAt(state.endNode)) : nullptr;
        walk.voices[voice] = {state.tickSum, state.inGroup, closing != nullptr ? closing->GetPos() : 0,
                              state.startX,  state.startY,  state.slope};
      }
      // Outside beam groups a column's entry looks at no column before it,
      // and only the tick sums carry over from them.
      while (nextKept < keptCount && keptColumn(nextKept) < column->GetPos()) ++nextKept;
      if (nextKept < keptCount && keptColumn(nextKept) == column->GetPos()) {
        const EntryWalk& kept = resume->walks[keptCount - 1 - nextKept];
        const auto carries = [&walk, &kept](int voice) {
          const EntryWalk::Voice& a = walk.voices[voice];
          const EntryWalk::Voice& b = kept.voices[voice];
          return !a.inGroup && !b.inGroup && a.tickSum == b.tickSum;
        };
        if (carries(0) && carries(1)) return nextKept;
      }
    }
    for (int voice = 0; voice < 2; ++voice) {
      voices[voice].lookedTo = column->GetPos();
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
      walk.reach = std::max(voices[0].lookedTo, voices[1].lookedTo);
      m_entryWalks.push_back(walk);
    }
  }
  return std::nullopt;
}

void KSpeedLine::DescribeSource(const CObList* ownerList, int spacing, std::vector<int>& out) const {
  out.clear();
  // The line's own settings (a marker first, so that a description is never empty).
  out.insert(out.end(),
             {1, m_sizeIndex, Spacing(spacing), m_stringCount, GetType(), static_cast<int>(GetFlagWord()),
              GetStoredIndent(), GetStaffLength(), GetKey(), GetGroupId()});
  if (ownerList == nullptr) return;
  // The first description takes its room at once (see BuildEntries); later
  // ones grow by doubling, as the line grows, so that an edit a key does not
  // take a new block each time.
  if (out.capacity() <= kSettingsWords) {
    size_t words = out.size();
    for (POSITION node = ownerList->GetHeadPosition(); node != nullptr;) {
      const KChord* column = AsChord(ownerList->GetNext(node));
      words += column != nullptr ? 5 + static_cast<size_t>(std::max(column->GetNoteCount(), 0)) : 1;
    }
    out.reserve(words);
  }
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
