// A drawing cache refreshed after an edit builds again only the entries the
// edit reaches. Random lines of staff and tablature columns (beam groups of
// eighths and sixteenths, rests, bars, chords, gaps between columns) take
// random sequences of the edits an editor makes; after each one the refreshed
// cache must hold what a cache built fresh from the same columns holds, and
// so must a cache handed over to an edited copy of its line. Every run starts
// from a fixed seed, named in the failure message, so that a difference can
// be replayed.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SpeedLineTestSupport.h"
#include "model/KChord.h"
#include "support/CaseName.h"

namespace {
namespace k_speed_line_random_edits_test {

using namespace ::speedline;

namespace {

// Every field of every entry as numbers, in column order: quick to compare
// after every edit.
std::vector<int> EveryField(const KSpeedLine& cache) {
  std::vector<int> out;
  const CObList* entries = cache.GetObjList();
  out.reserve(static_cast<size_t>(entries->GetCount()) * 48);
  for (POSITION node = entries->GetHeadPosition(); node != nullptr;) {
    const auto* e = static_cast<const KBigChord*>(entries->GetNext(node));
    out.insert(out.end(), {-1, e->GetPos(), e->columnStyle, e->itemCount, e->stemCount, e->beamCount,
                           e->ledgerCount});
    for (int i = 0; i < e->itemCount; ++i)
      out.insert(out.end(), {e->itemSymbol[i], e->itemStyle[i], e->itemX[i], e->itemY[i]});
    for (int i = 0; i < e->stemCount; ++i)
      out.insert(out.end(), {e->stemX[i], e->stemY1[i], e->stemKind[i], e->stemY2[i]});
    for (int i = 0; i < e->beamCount; ++i)
      out.insert(out.end(), {e->beamX1[i], e->beamY1[i], e->beamX2[i], e->beamY2[i]});
    out.insert(out.end(), e->ledgerY, e->ledgerY + e->ledgerCount);
    out.insert(out.end(), std::begin(e->extent), std::end(e->extent));
  }
  return out;
}

// The entries as text, to show where two caches differ.
Texts EntryTexts(const KSpeedLine& cache) {
  Texts out;
  const CObList* entries = cache.GetObjList();
  for (POSITION node = entries->GetHeadPosition(); node != nullptr;) {
    const auto* e = static_cast<const KBigChord*>(entries->GetNext(node));
    std::string text = "column " + std::to_string(e->GetPos()) + " style " + std::to_string(e->columnStyle) + ":";
    for (int i = 0; i < e->itemCount; ++i) text += " s" + std::to_string(e->itemStyle[i]);
    for (const Texts& part : {Items(*e), Stems(*e), Beams(*e)}) {
      for (const std::string& piece : part) text += " " + piece;
      text += " |";
    }
    for (int y : Ledgers(*e)) text += " " + std::to_string(y);
    text += " |";
    for (int bound : e->extent) text += " " + std::to_string(bound);
    out.push_back(text);
  }
  return out;
}

// Whether the cache holds what a fresh one holds; if not, both as text.
::testing::AssertionResult SameEntries(const KSpeedLine& cache, const KSpeedLine& fresh) {
  if (EveryField(cache) == EveryField(fresh)) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "refreshed:";
  for (const std::string& text : EntryTexts(cache)) failure << "\n  " << text;
  failure << "\nfresh:";
  for (const std::string& text : EntryTexts(fresh)) failure << "\n  " << text;
  return failure;
}

// A random source of one seed.
class Dice {
 public:
  explicit Dice(unsigned seed) : m_engine(seed) {}
  int Roll(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
  bool Chance(int percent) { return Roll(1, 100) <= percent; }
  template <typename T>
  T Pick(std::initializer_list<T> choices) {
    return *std::next(choices.begin(), Roll(0, static_cast<int>(choices.size()) - 1));
  }

 private:
  std::mt19937 m_engine;
};

// A line's kind and what its columns are made of.
struct LineKind {
  std::string name;
  int kind;
  const char* tuning;
};

// A stem end as the editor stores it: the default length, a bar or a plain
// stem now and then, otherwise an explicit end whose lowest bit opens (odd),
// continues (negative) or closes (even) a beam group.
void SetRandomStem(Dice& dice, KChord& column, int voice) {
  const int roll = dice.Roll(1, 100);
  if (roll <= 20) {
    column.SetStemEnd(voice, dice.Pick({0, -1, 6}));
  } else if (roll <= 23) {
    column.SetStemEnd(voice, KChord::kStemBar);
  } else {
    const int magnitude = dice.Roll(70, 120);
    column.SetStemEnd(voice, dice.Roll(0, 2) == 0 ? -magnitude : magnitude);
  }
}

// A note value of a staff: mostly flagged notes (codes 0..7), quarters,
// halves, wholes and rests.
int StaffCode(Dice& dice) {
  return dice.Roll(1, 100) <= 60 ? dice.Roll(0, 7) : dice.Pick({8, 9, 10, 11, 12, 14, 15, 16, 18});
}

Entry RandomEntry(Dice& dice, int kind) {
  if (kind == kTabKind) return Fret(dice.Roll(2, 7), dice.Roll(0, 12), dice.Roll(0, 13));
  return {dice.Roll(6, 28), StaffCode(dice)};
}

KChord* RandomColumn(Dice& dice, int kind, int pos) {
  Entries entries;
  const int notes = dice.Roll(1, 100) <= 70 ? 1 : dice.Roll(2, 4);
  for (int i = 0; i < notes; ++i) entries.push_back(RandomEntry(dice, kind));
  KChord* column = kind == kTabKind ? TabColumn(pos, entries) : StaffColumn(pos, entries);
  for (int voice = 0; voice < 2; ++voice) SetRandomStem(dice, *column, voice);
  return column;
}

// The columns of the line in order.
std::vector<KChord*> Columns(KListLine& line) {
  std::vector<KChord*> out;
  CObList* list = line.GetObjList();
  for (POSITION node = list->GetHeadPosition(); node != nullptr;) {
    if (KChord* column = AsChord(list->GetNext(node))) out.push_back(column);
  }
  return out;
}

POSITION NodeOf(KListLine& line, const KChord* column) {
  CObList* list = line.GetObjList();
  for (POSITION node = list->GetHeadPosition(); node != nullptr;) {
    const POSITION here = node;
    if (list->GetNext(node) == column) return here;
  }
  return nullptr;
}

// A column of a beam group of the voice: a flagged note (an eighth to a
// sixty-fourth, the voice told by the value's parity), its stem end opening
// (odd), continuing (negative) or closing (even) the group.
KChord* GroupColumn(Dice& dice, int kind, int pos, int voice, int role) {
  const int value = 2 * dice.Roll(0, 3) + (voice == 0 ? 1 : 0);
  const Entry entry = kind == kTabKind ? Fret(dice.Roll(2, 7), dice.Roll(0, 12), value)
                                       : Entry{dice.Roll(8, 24), value};
  Entries entries{entry};
  // Now and then a chord with a note of the other voice, which has a stem of its own.
  if (dice.Chance(25)) entries.push_back(RandomEntry(dice, kind));
  KChord* column = kind == kTabKind ? TabColumn(pos, entries) : StaffColumn(pos, entries);
  const int end = 2 * dice.Roll(40, 60);
  column->SetStemEnd(voice, role < 0 ? end + 1 : role == 0 ? -end : end);
  if (entries.size() > 1) SetRandomStem(dice, *column, 1 - voice);
  return column;
}

// A column an edit brings in: now and then one that opens, continues or
// closes a beam group.
KChord* NewColumn(Dice& dice, int kind, int pos) {
  if (dice.Chance(30)) return GroupColumn(dice, kind, pos, dice.Roll(0, 1), dice.Roll(-1, 1));
  return RandomColumn(dice, kind, pos);
}

// Random columns with gaps between some, and now and then a beam group of
// two to five columns.
void FillRandomLine(Dice& dice, KListLine& line, int kind) {
  const int count = dice.Roll(3, 10);
  int pos = dice.Roll(0, 2);
  for (int i = 0; i < count; ++i) {
    if (dice.Chance(30)) {
      const int voice = dice.Roll(0, 1);
      const int length = dice.Roll(2, 5);
      for (int j = 0; j < length; ++j, ++pos) {
        line.GetObjList()->AddTail(GroupColumn(dice, kind, pos, voice, j == 0 ? -1 : j + 1 == length ? 1 : 0));
      }
      continue;
    }
    line.GetObjList()->AddTail(RandomColumn(dice, kind, pos));
    pos += dice.Chance(75) ? 1 : dice.Roll(2, 4);
  }
}

// One random edit of the kinds an editor makes; returns what it did.
std::string RandomEdit(Dice& dice, KListLine& line, int kind) {
  std::vector<KChord*> columns = Columns(line);
  CObList* list = line.GetObjList();
  if (columns.empty()) {
    list->AddTail(NewColumn(dice, kind, 0));
    return "a column added to an empty line";
  }
  const int k = dice.Roll(0, static_cast<int>(columns.size()) - 1);
  KChord& column = *columns[k];
  const std::string at = " at column " + std::to_string(column.GetPos());
  const int count = column.GetNoteCount();
  switch (dice.Roll(0, 10)) {
    case 0: {
      const int i = dice.Roll(0, count - 1);
      if (kind == kTabKind) {
        column.SetNoteValue(i, dice.Roll(0, 13) * 10 + column.RawEntry(i).value % 10);
        return "a fret's duration changed" + at;
      }
      column.SetNoteCode(i, StaffCode(dice));
      return "a note's value changed" + at;
    }
    case 1: {
      const int i = dice.Roll(0, count - 1);
      if (kind == kTabKind) {
        column.SetNoteValue(i, column.RawEntry(i).value / 10 * 10 + dice.Roll(2, 7));
        return "a fret moved to another string" + at;
      }
      column.SetNoteValue(i, dice.Roll(6, 28));
      return "a note moved to another step" + at;
    }
    case 2: {
      if (count >= KChord::kMaxNotes) return "nothing";
      const Entry entry = RandomEntry(dice, kind);
      column.SetNoteCount(count + 1);
      column.SetNoteValue(count, entry.value);
      column.SetNoteCode(count, entry.code);
      return "a note added" + at;
    }
    case 3:
      if (count < 2) return "nothing";
      column.RemoveEntry(dice.Roll(0, count - 1));
      return "a note taken out" + at;
    case 4:
    case 5:
      SetRandomStem(dice, column, dice.Roll(0, 1));
      return "a stem end set" + at;
    case 6:
      column.SetRhythmCode((kind == kTabKind ? KChord::kTabRhythm : 0) + dice.Roll(0, 9));
      return "the column's style changed" + at;
    case 7: {
      // Inserted before the column, the columns from there on moved along.
      const int pos = column.GetPos();
      for (size_t j = static_cast<size_t>(k); j < columns.size(); ++j) columns[j]->SetPos(columns[j]->GetPos() + 1);
      list->InsertBefore(NodeOf(line, &column), NewColumn(dice, kind, pos));
      return "a column inserted" + at;
    }
    case 8: {
      const bool close = dice.Chance(50);
      list->RemoveAt(NodeOf(line, &column));
      delete &column;
      if (close) {
        for (size_t j = static_cast<size_t>(k) + 1; j < columns.size(); ++j)
          columns[j]->SetPos(columns[j]->GetPos() - 1);
      }
      return std::string(close ? "a column taken out and the rest moved back" : "a column taken out") + at;
    }
    case 9: {
      // Moved within the room its neighbours leave.
      const int low = k > 0 ? columns[k - 1]->GetPos() + 1 : 0;
      const int high = k + 1 < static_cast<int>(columns.size()) ? columns[k + 1]->GetPos() - 1 : column.GetPos() + 3;
      column.SetPos(dice.Roll(low, high));
      return "a column moved" + at + " to " + std::to_string(column.GetPos());
    }
    default: {
      // Into a gap after the column (past the last column: added at the end).
      const int next = k + 1 < static_cast<int>(columns.size()) ? columns[k + 1]->GetPos() : column.GetPos() + 3;
      if (next - column.GetPos() < 2) return "nothing";
      const int pos = dice.Roll(column.GetPos() + 1, next - 1);
      list->InsertAfter(NodeOf(line, &column), NewColumn(dice, kind, pos));
      return "a column put into the gap at " + std::to_string(pos);
    }
  }
}

class SpeedLineRandomEdits : public SpeedLineTest, public ::testing::WithParamInterface<LineKind> {
 protected:
  static constexpr unsigned kSeeds = 150;
  static constexpr int kEditsPerSeed = 10;

  // A cache built now from the line's columns and settings at the size index.
  std::unique_ptr<KSpeedLine> NewCache(const KListLine& line, int sizeIndex = 0) const {
    return std::make_unique<KSpeedLine>(GetParam().kind, line.GetKey(), line.GetObjList(), sizeIndex,
                                        line.GetStaffLength(), line.GetStoredIndent(), line.GetFlagWord(),
                                        CString(GetParam().tuning));
  }
};

void PrintTo(const LineKind& c, std::ostream* os) { *os << c.name; }

TEST_P(SpeedLineRandomEdits, RefreshedAfterEachEditOrRunOfEditsHoldTheEntriesOfAFreshBuild) {
  const int kind = GetParam().kind;
  const CString tuning(GetParam().tuning);
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    Dice dice(seed);
    KListLine owner{0, kind, 0, -1, 0};
    FillRandomLine(dice, owner, kind);
    owner.ClearChanged();
    int sizeIndex = dice.Roll(0, 1);
    const std::unique_ptr<KSpeedLine> cache = NewCache(owner, sizeIndex);
    std::string edits;
    for (int step = 0; step < kEditsPerSeed; ++step) {
      // Now and then the line is drawn at the other size too.
      if (dice.Chance(10)) {
        sizeIndex = 1 - sizeIndex;
        edits += "\n  drawn at size " + std::to_string(sizeIndex);
      }
      edits += "\n  " + RandomEdit(dice, owner, kind);
      owner.MarkChanged();
      // Now and then several edits come before the line is drawn again.
      if (step + 1 < kEditsPerSeed && dice.Chance(20)) {
        edits += "\n  (not drawn)";
        continue;
      }
      cache->Refresh(owner, sizeIndex, kind == kTabKind ? &tuning : nullptr);
      ASSERT_TRUE(SameEntries(*cache, *NewCache(owner, sizeIndex))) << "seed " << seed << ", after:" << edits;
    }
  }
}

TEST_P(SpeedLineRandomEdits, HandedToAnEditedCopyOfItsLineHoldTheEntriesOfAFreshBuild) {
  const int kind = GetParam().kind;
  const CString tuning(GetParam().tuning);
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    Dice dice(seed);
    KListLine was{0, kind, 0, -1, 0};
    FillRandomLine(dice, was, kind);
    was.ClearChanged();
    const int wasSize = dice.Roll(0, 1);
    was.SetLinkedLine(NewCache(was, wasSize).release());
    KListLine now{0, kind, 0, -1, 0};
    for (KChord* column : Columns(was)) {
      auto* copy = new KChord(column->GetPos());
      copy->CopyFrom(*column);
      // A copy for the clipboard leaves explicit stem ends out; an undone line keeps them.
      for (int voice = 0; voice < 2; ++voice) copy->SetVoiceStem(voice, column->GetVoiceStem(voice));
      now.GetObjList()->AddTail(copy);
    }
    std::string edits;
    for (int step = dice.Roll(0, 4); step > 0; --step) edits += "\n  " + RandomEdit(dice, now, kind);
    // Now and then the line put back has other settings.
    if (dice.Chance(20)) {
      now.SetKeySignature(dice.Roll(-7, 7), 0, 0);
      edits += "\n  another key";
    }
    if (dice.Chance(20)) {
      now.SetIndent(dice.Roll(1, 60));
      edits += "\n  another indent";
    }
    if (dice.Chance(20)) {
      now.SetStaffLength(dice.Roll(100, 900));
      edits += "\n  a staff length";
    }
    const int nowSize = dice.Roll(0, 1);
    edits += "\n  drawn at size " + std::to_string(nowSize) + " after " + std::to_string(wasSize);
    // The hand-over itself has the line's drawing brought up to date.
    now.ClearChanged();
    now.TakeLinkedLineOf(was);
    KSpeedLine* cache = DrawingCacheOf(now);
    ASSERT_NE(cache, nullptr) << "seed " << seed;
    cache->Refresh(now, nowSize, kind == kTabKind ? &tuning : nullptr);
    ASSERT_TRUE(SameEntries(*cache, *NewCache(now, nowSize))) << "seed " << seed << ", after:" << edits;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, SpeedLineRandomEdits,
                         ::testing::Values(LineKind{"a staff", kStaffKind, ""},
                                           LineKind{"a tablature line", kTabKind, kGuitar}),
                         [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace k_speed_line_random_edits_test
}  // namespace
