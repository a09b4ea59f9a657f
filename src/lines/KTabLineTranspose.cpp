// Transposing a tablature line. Every fretted note of the range moves by the
// same number of semitones and the column is fingered again on the strings of
// the tuning, within the line's frets: every note that a string reaches keeps
// a string of its own, the fretted notes stay within a hand's reach, and each
// lies as near the hand position as it can (at the lowest fret when none is
// given). A shift of nothing leaves the fingering as it is. The source line
// stays as it is; the copy is returned.

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "lines/KTabLine.h"
#include "lines/TranslationServices.h"
#include "model/KChord.h"
#include "model/KExtendedObj.h"

namespace {

constexpr int kKeyCount = 16;
constexpr int kKeyToSignature[kKeyCount] = {9, 6, 5, 10, 15, 0, 14, 11, 4, 7, 8, 3, 12, 13, 2, 0};
constexpr int kSignatureToKey[kKeyCount] = {5, 5, 14, 11, 8, 2, 1, 9, 10, 0, 3, 7, 12, 13, 6, 4};
constexpr int kKeyPitchClass[kKeyCount] = {0, 1, 2, 3, 3, 4, 5, 5, 6, 7, 8, 9, 10, 10, 11, 0};
// The key signature of a key-change column after the shift, by pitch class.
constexpr int kShiftedSignature[12] = {9, 6, 5, 10, 0, 11, 4, 7, 8, 3, 13, 2};
constexpr int kWholeLine = 31000;
constexpr int kRowOffset = 2;
constexpr int kRowCount = 10;
constexpr int kAttachmentRowLimit = 100;
constexpr int kBeamOpenAbove = 6;
constexpr int kBeamForward = 21;

bool IsFretCode(int code) { return code >= KChord::kFirstFret && code <= KChord::kLastFret; }

// The semitone shift from the source to the target key in the direction:
// to the same key, up or down is an octave and the nearer way is no shift.
int ShiftBetween(int sourceKey, int targetKey, int direction) {
  int shift = (kKeyPitchClass[targetKey] - kKeyPitchClass[sourceKey] + 12) % 12;
  if (shift == 0) return direction == 2 ? 0 : (direction == 1 ? -12 : 12);
  if (direction == 1 || (direction == 2 && shift > 5)) shift -= 12;
  return shift;
}

// The key signature of a key-change column of the old signature after the shift.
int ShiftedKeySignature(int oldSignature, int shift) {
  const int old = std::clamp(oldSignature, 0, kKeyCount - 1);
  const int index = ((kKeyPitchClass[kSignatureToKey[old]] + 24 + shift) % 12 + 12) % 12;
  if (old % 2 == 0 && index == 5) return 14;
  if (old % 2 == 0 && index == 10) return 12;
  return kShiftedSignature[index];
}

// A way of laying the notes of a column on the strings, with the values by
// which fingerings are compared, most telling first: every note placed that
// any string reaches, no fret below the hand position the user fixed, the
// fretted notes within the hand's reach, the frets nearest the hand (the
// lowest frets when no position is given), and the fewest notes moved off
// their own string.
struct Fingering {
  std::vector<int> stringOf;  // per note: string index, -1 when not placed
  int placed = -1;
  int belowHand = 0;
  int overReach = 0;
  int distance = 0;
  int moved = 0;

  bool BetterThan(const Fingering& other) const {
    if (placed != other.placed) return placed > other.placed;
    if (belowHand != other.belowHand) return belowHand < other.belowHand;
    if (overReach != other.overReach) return overReach < other.overReach;
    if (distance != other.distance) return distance < other.distance;
    return moved < other.moved;
  }
};

// The fingerings the search chose, by everything it chose from: the hand
// position, its floor, the strings the notes stood on, and the frets each
// note finds on each string. A song repeats its chords and runs from line to
// line, so a long score is fingered mostly from here. The choice depends on
// nothing else, so what is kept is never out of date; the table is emptied
// when it is full.
class FingeringMemo {
 public:
  const Fingering* Find(const std::vector<int>& key) const {
    const auto found = m_chosen.find(key);
    return found != m_chosen.end() ? &found->second : nullptr;
  }
  void Keep(const std::vector<int>& key, const Fingering& chosen) {
    if (m_chosen.size() >= kMostKept) m_chosen.clear();
    m_chosen.emplace(key, chosen);
  }

 private:
  static constexpr std::size_t kMostKept = 8192;
  struct Hash {
    std::size_t operator()(const std::vector<int>& cells) const {
      std::size_t h = cells.size();
      for (const int cell : cells) h = h * 1000003u ^ static_cast<std::size_t>(cell + 2);
      return h;
    }
  };
  std::unordered_map<std::vector<int>, Fingering, Hash> m_chosen;
};

FingeringMemo& ChosenFingerings() {
  static FingeringMemo memo;
  return memo;
}

// One search serves every column of a line: it tries every way of giving the
// notes distinct strings (a note may also stay unplaced) and keeps the best.
class FingeringSearch {
 public:
  // reference: the hand position (negative for none); floor: the lowest fret
  // a fretted note may take without counting against the fingering (0 for
  // none).
  FingeringSearch(int stringCount, int reference, int floor)
      : m_strings(stringCount), m_reference(std::max(reference, 0)), m_floor(floor) {}

  // candidates[note][string]: the fret, -1 for none; home[note]: the string
  // the note stood on before the shift.
  const Fingering& Run(const std::vector<std::vector<int>>& candidates, const std::vector<int>& home) {
    m_cand = &candidates;
    m_home = &home;
    m_notes = static_cast<int>(candidates.size());
    m_key.assign({m_reference, m_floor, m_strings, m_notes});
    m_key.insert(m_key.end(), home.begin(), home.end());
    for (const std::vector<int>& note : candidates) m_key.insert(m_key.end(), note.begin(), note.end());
    if (const Fingering* known = ChosenFingerings().Find(m_key)) {
      m_best = *known;
      return m_best;
    }
    m_best = Fingering{};
    m_best.stringOf.assign(static_cast<size_t>(m_notes), -1);
    m_trial.stringOf.assign(static_cast<size_t>(m_notes), -1);
    m_used.assign(static_cast<size_t>(m_strings), false);
    Place(0, 0);
    ChosenFingerings().Keep(m_key, m_best);
    return m_best;
  }

 private:
  int Cand(int note, int string) const {
    return (*m_cand)[static_cast<size_t>(note)][static_cast<size_t>(string)];
  }

  void Place(int note, int placed) {
    if (placed + (m_notes - note) < m_best.placed) return;  // cannot place as many
    if (note == m_notes) {
      Measure(m_trial, placed);
      if (m_trial.BetterThan(m_best)) m_best = m_trial;
      return;
    }
    for (int s = 0; s < m_strings; ++s) {
      if (m_used[static_cast<size_t>(s)] || Cand(note, s) < 0) continue;
      m_used[static_cast<size_t>(s)] = true;
      m_trial.stringOf[static_cast<size_t>(note)] = s;
      Place(note + 1, placed + 1);
      m_used[static_cast<size_t>(s)] = false;
    }
    m_trial.stringOf[static_cast<size_t>(note)] = -1;
    Place(note + 1, placed);
  }

  void Measure(Fingering& f, int placed) const {
    f.placed = placed;
    f.belowHand = 0;
    f.distance = 0;
    f.moved = 0;
    int low = -1;
    int high = -1;
    for (int n = 0; n < m_notes; ++n) {
      const int s = f.stringOf[static_cast<size_t>(n)];
      if (s < 0) continue;
      const int fret = Cand(n, s);
      if (s != (*m_home)[static_cast<size_t>(n)]) ++f.moved;
      if (fret == 0) {
        // An open string rings wherever the hand is.
        f.distance += m_reference > 0 ? 1 : 0;
        continue;
      }
      if (fret < m_floor) ++f.belowHand;
      f.distance += std::abs(fret - m_reference);
      low = low < 0 ? fret : std::min(low, fret);
      high = std::max(high, fret);
    }
    const int reach = high > 4 ? 3 : 4;
    f.overReach = low < 0 ? 0 : std::max(high - low - reach, 0);
  }

  const std::vector<std::vector<int>>* m_cand = nullptr;
  const std::vector<int>* m_home = nullptr;
  std::vector<int> m_key;
  std::vector<bool> m_used;
  Fingering m_trial;
  int m_notes = 0;
  int m_strings;
  int m_reference;
  int m_floor;
  Fingering m_best;
};

}  // namespace

std::unique_ptr<KLineObj> KTabLine::Transpose(int first, int last, int keySwitch, int targetKey,
                                              int sourceKey, int direction, int keepHand, int,
                                              int handPosition) {
  if (targetKey < 0 || targetKey >= kKeyCount || sourceKey < 0 || sourceKey >= kKeyCount) return nullptr;
  MarkChanged();
  auto target = std::make_unique<KTabLine>(m_key, m_tuning, m_flags);
  // The copy takes this line's place: it keeps its length, indent and spaces.
  target->SetStaffLength(m_staffLength);
  target->SetIndent(m_indent);
  target->SetSpaceAbove(m_spaceAbove, 0);
  target->SetSpaceBelow(m_spaceBelow, 0);
  target->SetLabel(m_label);
  if (keySwitch < kWholeLine) target->SetKeySignature(kKeyToSignature[targetKey], 0, 0);
  m_unplaced.clear();
  if (m_objects.IsEmpty()) {
    target->CopyAttachmentsFrom(*this);
    return target;
  }
  if (m_group != nullptr) sourceKey = kSignatureToKey[std::clamp(m_key, 0, kKeyCount - 1)];
  if (last >= kWholeLine) last = INT32_MAX;
  const int shift = ShiftBetween(sourceKey, targetKey, direction);
  int reference = handPosition;
  if (keepHand == 0 && reference >= 0) reference = std::max(reference - 2, 0);
  const int floor = keepHand != 0 && handPosition > 0 ? handPosition : 0;

  TuningPitches open{};
  GetStringPitches(open);
  std::vector<int> stringRows;
  for (int row = GetStringRowLimit(kFirstRow); row <= GetStringRowLimit(kLastRow); ++row) {
    if (row >= kRowOffset && row < kRowCount && open[row - kRowOffset] != kNoString)
      stringRows.push_back(row);
  }
  const bool fretList = HasFretList();
  FingeringSearch search(static_cast<int>(stringRows.size()), reference, floor);
  // Per column in the range: the change of string of its first moved note.
  std::vector<std::pair<int, int>> rowChanges;
  // Work lists of one column, kept across columns so that a long line is
  // transposed without allocating for every column.
  std::vector<int> entries;
  std::vector<int> pitches;
  std::vector<int> home;
  std::vector<std::vector<int>> candidates;
  std::vector<int> action;

  for (POSITION node = m_objects.GetHeadPosition(); node != nullptr;) {
    const KChord* column = AsChord(m_objects.GetNext(node));
    if (column == nullptr) continue;
    const int pos = column->GetPos();
    auto* out = new KChord(*column, pos, true);
    if (pos < first || pos > last || column->IsBarColumn() || shift == 0) {
      target->m_objects.AddTail(out);
      continue;
    }
    if (column->GetNoteCount() >= 2 && column->GetRawNote(0).code == KChord::kKeySignature) {
      if (shift % 12 != 0) out->SetNoteCode(1, ShiftedKeySignature(column->GetRawNote(1).code, shift));
      target->m_objects.AddTail(out);
      continue;
    }
    if (column->IsSignatureColumn()) {
      target->m_objects.AddTail(out);
      continue;
    }

    // The fretted notes, from the first string down, with their new pitches.
    entries.clear();
    for (int i = 0; i < column->GetNoteCount(); ++i) {
      const NotePair note = column->GetNote(i);
      if (!IsFretCode(note.code) || note.position < kRowOffset || note.position >= kRowCount) continue;
      if (open[note.position - kRowOffset] == kNoString) continue;
      entries.push_back(i);
    }
    std::stable_sort(entries.begin(), entries.end(), [column](int a, int b) {
      return column->GetNote(a).position < column->GetNote(b).position;
    });
    pitches.clear();
    home.clear();
    for (int i : entries) {
      const NotePair note = column->GetNote(i);
      pitches.push_back(open[note.position - kRowOffset] + m_fretMap[note.code - KChord::kFirstFret] + shift);
      const auto own = std::find(stringRows.begin(), stringRows.end(), note.position);
      home.push_back(own != stringRows.end() ? static_cast<int>(own - stringRows.begin()) : -1);
    }
    if (entries.empty()) {
      target->m_objects.AddTail(out);
      continue;
    }
    candidates.resize(entries.size());
    for (std::vector<int>& row : candidates) row.assign(stringRows.size(), -1);
    for (size_t n = 0; n < entries.size(); ++n) {
      for (size_t s = 0; s < stringRows.size(); ++s) {
        candidates[n][s] = FretForSemitone(pitches[n] - open[stringRows[s] - kRowOffset], fretList);
      }
    }
    const Fingering& best = search.Run(candidates, home);

    // Each entry of a string row follows the note of its row; the entries of a
    // dropped note go with it.
    int rowTarget[kRowCount];
    bool rowDropped[kRowCount] = {};
    std::fill(std::begin(rowTarget), std::end(rowTarget), -1);
    action.assign(static_cast<size_t>(column->GetNoteCount()), -1);  // new row, or -2 to remove
    bool changeNoted = false;
    for (size_t n = 0; n < entries.size(); ++n) {
      const int i = entries[n];
      const int oldRow = column->GetNote(i).position;
      const int s = n < best.stringOf.size() ? best.stringOf[n] : -1;
      if (s < 0) {
        action[i] = -2;
        rowDropped[oldRow] = true;
        m_unplaced.push_back(pos);
        continue;
      }
      action[i] = stringRows[s];
      out->SetNoteCode(i, KChord::kFirstFret + candidates[n][s]);
      if (rowTarget[oldRow] < 0) rowTarget[oldRow] = stringRows[s];
      if (!changeNoted) {
        rowChanges.emplace_back(pos, stringRows[s] - oldRow);
        changeNoted = true;
      }
    }
    bool onlyNotes = true;
    for (int i = column->GetNoteCount() - 1; i >= 0; --i) {
      const int raw = column->GetRawNote(i).position;
      const int row = column->GetNote(i).position;
      if (action[i] >= 0) {
        out->SetNoteValue(i, action[i]);  // a fret keeps its own duration
        continue;
      }
      if (action[i] == -2) {
        out->RemoveEntry(i);
        continue;
      }
      onlyNotes = false;
      if (row >= 0 && row < kRowCount && rowTarget[row] >= 0) {
        out->SetNoteValue(i, raw / 10 * 10 + rowTarget[row]);
      } else if (row >= 0 && row < kRowCount && rowDropped[row]) {
        out->RemoveEntry(i);
      }
    }
    if (out->GetNoteCount() == 0 || (onlyNotes && best.placed <= 0)) {
      delete out;
      continue;
    }
    target->m_objects.AddTail(out);
  }
  target->UpdateTimeSigCache();
  target->MarkChanged();

  if (g_tabTransposeBeams != 0) {
    for (int voice = 0; voice < 2; ++voice) {
      for (POSITION node = target->m_objects.GetHeadPosition(); node != nullptr;) {
        const POSITION here = node;
        const KChord* column = AsChord(target->m_objects.GetNext(node));
        if (column == nullptr) continue;
        const int stem = column->GetStemEnd(voice);
        if (stem <= kBeamOpenAbove || stem % 2 == 0) continue;
        const POSITION end = target->FindBeamGroupEdge(here, voice, kBeamForward);
        if (end == nullptr) continue;
        target->ApplyToNodeRange(here, end, voice, 0);
        node = end;
        target->m_objects.GetNext(node);
      }
    }
  }

  // Attachments: those on moved columns follow the first moved note's string.
  // Attachments outside the range are kept as they are (the copy replaces the
  // whole line, so leaving them out would lose them).
  target->CopyAttachmentsFrom(*this);
  for (POSITION node = target->m_attachments.GetHeadPosition(); node != nullptr;) {
    auto* attachment = static_cast<KExtendedObj*>(target->m_attachments.GetNext(node));
    const int pos = attachment->GetPos();
    if (pos < first || pos > last || pos >= kAttachmentRowLimit || attachment->GetKind() < 0 ||
        attachment->GetKind() > 2)
      continue;
    const auto change = std::find_if(rowChanges.begin(), rowChanges.end(),
                                     [pos](const std::pair<int, int>& c) { return c.first == pos; });
    if (change == rowChanges.end()) continue;
    attachment->SetRow(std::clamp(attachment->GetRow() + change->second, 0, kRowCount - 1));
  }
  return target;
}
