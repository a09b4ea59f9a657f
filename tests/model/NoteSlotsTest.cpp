// The entry slots of a note column: the first four live in the column, the
// others in a block of their own once one of them is written. Whatever the
// slots' home, a column keeps every entry through its copies and its record,
// a slot past the count keeps what was written there, and a slot never
// written reads as empty.

#include "ModelTestSupport.h"

namespace {
namespace note_slots_test {

namespace {

class NoteSlots : public ModelTest {};

// A distinct entry for slot i (no escape, signature or marked code).
NoteEntry EntryOf(int i) { return NoteEntry{BYTE(i + 1), BYTE(40 + i), BYTE(i % 3), BYTE(i % 5)}; }

EntryWords WordsOf(const NoteEntry& e) {
  return {static_cast<WORD>(e.value + 256 * e.code), static_cast<WORD>(e.flag + 256 * e.extra)};
}

void FillSlots(KChord& column, int count) {
  column.SetNoteCount(count);
  for (int i = 0; i < count; ++i) column.SetEntry(i, WordsOf(EntryOf(i)));
}

// Every entry of the column, as (value + 256 code, flag + 256 extra) pairs.
std::vector<std::pair<int, int>> EntriesOf(const KChord& column) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < column.GetNoteCount(); ++i)
    out.emplace_back(column.GetEntry(i).valueAndCode, column.GetEntry(i).flagAndExtra);
  return out;
}

TEST_F(NoteSlots, EveryEntryGoesThroughCopiesAndTheRecordWhereverItsSlotLives) {
  struct Case {
    const char* name;
    int count;
  };
  const Case cases[] = {{"no entry", 0},
                        {"one", 1},
                        {"four, all in the column", 4},
                        {"five, one past the column's own", 5},
                        {"the full twenty", KChord::kMaxNotes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KChord source(3);
    FillSlots(source, c.count);
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < c.count; ++i)
      expected.emplace_back(WordsOf(EntryOf(i)).valueAndCode, WordsOf(EntryOf(i)).flagAndExtra);
    ASSERT_EQ(EntriesOf(source), expected);

    const KChord copied(source, 9, true);
    EXPECT_EQ(EntriesOf(copied), expected);
    KChord onto(1);
    FillSlots(onto, KChord::kMaxNotes - c.count);  // slots of its own to lose
    onto.CopyFrom(source);
    EXPECT_EQ(EntriesOf(onto), expected);

    KChord loaded(0);
    FillSlots(loaded, 7);
    LoadFields(loaded, StoreFields(source));
    EXPECT_EQ(EntriesOf(loaded), expected);
    EXPECT_EQ(StoreFields(loaded), StoreFields(source));
  }
}

TEST_F(NoteSlots, ASlotPastTheCountKeepsWhatWasWrittenThereAndOthersReadEmpty) {
  KChord column(2);
  FillSlots(column, 2);
  column.SetEntry(6, WordsOf(EntryOf(6)));
  column.SetNoteCode(17, 99);

  KChord copy(column, 2, true);
  for (KChord* c : {&column, &copy}) {
    c->SetNoteCount(18);
    EXPECT_EQ(c->GetEntry(6).valueAndCode, WordsOf(EntryOf(6)).valueAndCode);
    EXPECT_EQ(c->GetEntry(6).flagAndExtra, WordsOf(EntryOf(6)).flagAndExtra);
    EXPECT_EQ(c->GetRawNote(17).code, 99);
    for (int i : {2, 3, 4, 5, 7, 16}) {
      EXPECT_EQ(c->GetEntry(i).valueAndCode, 0) << i;
      EXPECT_EQ(c->GetEntry(i).flagAndExtra, 0) << i;
    }
  }

  // A record read into the column leaves nothing of the old slots behind.
  FillColumn(column, 0, {{12, 8}, {14, 8}});
  column.SetNoteCount(18);
  EXPECT_EQ(column.GetEntry(6).valueAndCode, 0);
  EXPECT_EQ(column.GetRawNote(17).code, 0);
}

TEST_F(NoteSlots, ABlockGoesBackWhenTheSlotsAreAssignedWithFourOrFewer) {
  KNoteSlots slots;
  EXPECT_FALSE(slots.OnBlock());
  slots[1] = EntryOf(1);
  EXPECT_FALSE(slots.OnBlock()) << "the first four slots need no block";
  EXPECT_EQ(static_cast<const KNoteSlots&>(slots)[12].code, 0) << "reading a later slot makes no block";
  EXPECT_FALSE(slots.OnBlock());
  slots[12] = EntryOf(12);
  ASSERT_TRUE(slots.OnBlock());
  EXPECT_EQ(slots[1].code, EntryOf(1).code) << "the column's own slots move into the block";

  const NoteEntry three[] = {EntryOf(5), EntryOf(6), EntryOf(7)};
  slots.Assign(three, 3);
  EXPECT_FALSE(slots.OnBlock());
  EXPECT_EQ(slots[2].code, EntryOf(7).code);
  EXPECT_EQ(static_cast<const KNoteSlots&>(slots)[12].code, 0);

  KNoteSlots grown;
  grown[19] = EntryOf(19);
  grown = slots;
  EXPECT_FALSE(grown.OnBlock()) << "copying slots of the column's own lets the block go";
  EXPECT_EQ(grown[0].code, EntryOf(5).code);
  slots[19] = EntryOf(19);
  grown = slots;
  EXPECT_TRUE(grown.OnBlock());
  EXPECT_EQ(grown[19].code, EntryOf(19).code);
}

}  // namespace

}  // namespace note_slots_test
}  // namespace
