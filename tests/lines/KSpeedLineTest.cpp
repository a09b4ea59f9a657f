// The entries of the drawing cache: items, ledger lines, stems, flags and
// beams of staff and tablature columns, and when the cache rebuilds.

#include <memory>

#include "SpeedLineTestSupport.h"

namespace {
namespace k_speed_line_test {

namespace {

using namespace speedline;

// Each test builds a fresh line and cache through Only, so no state is carried from one case to
// the next.
class SpeedLineEntries : public SpeedLineTest {
 protected:
  // The entry of column 0 of a cache built over one column of the kind.
  const KBigChord& Only(KChord* column, int kind = kStaffKind, int size = 0, const char* tuning = "") {
    // Both unique pointers are reassigned on every call, which destroys the previous line and
    // cache. The reference returned last time is therefore valid only until the next call, and
    // each loop below uses it before building again.
    owner = std::make_unique<KListLine>(0, kind, 0, -1, 0);
    FillLine(*owner, {column});
    cache = std::make_unique<KSpeedLine>(kind, 0, owner->GetObjList(), size, 0, 0, 0, tuning);
    // Entries are looked up by the column's position, which is 0 for every column these tests
    // build.
    const KBigChord* entry = cache->GetEntryAt(column->GetPos());
    EXPECT_NE(entry, nullptr);
    // A missing entry fails the expectation above, but the shared static placeholder still gives
    // the caller a reference to read, so the test never dereferences null.
    static const KBigChord kNone(-1);
    return entry != nullptr ? *entry : kNone;
  }

  std::unique_ptr<KListLine> owner;
  // Declared after owner, so at fixture teardown the cache is destroyed before the line whose list
  // it was built over.
  std::unique_ptr<KSpeedLine> cache;
};

// Stem length follows from the cases. At size 0, voice 1 runs from 112 up to 93 (19 pixels) and
// voice 0 from 112 down to 132 (20). A whole note and a rest get no stem.
TEST_F(SpeedLineEntries, StemsHaveTheDefaultLengthsOfTheSizeFromTheirExtremeNotes) {
  struct Case {
    const char* what;
    int kind;
    int size;
    Entries entries;
    Texts stems;  // "x,note end kKind free end"
  };
  // In "both voices" each voice keeps its own extreme note. Voice 0 starts at step 20, y 118, and
  // voice 1 at step 14, y 100. Tablature stems all start at 162, whichever string the fret is on.
  const std::vector<Case> cases = {
      {"voice 1 quarter", kStaffKind, 0, {{18, 8}}, {"12,112 k1 93"}},
      {"voice 0 quarter", kStaffKind, 0, {{18, 9}}, {"5,112 k0 132"}},
      {"voice 1 quarter, large", kStaffKind, 1, {{18, 8}}, {"16,116 k1 93"}},
      {"voice 0 quarter, large", kStaffKind, 1, {{18, 9}}, {"6,116 k0 141"}},
      {"voice 1 chord", kStaffKind, 0, {{16, 8}, {20, 8}}, {"12,118 k1 87"}},
      {"both voices", kStaffKind, 0, {{14, 8}, {20, 9}}, {"5,118 k0 138", "12,100 k1 81"}},
      {"whole note", kStaffKind, 0, {{18, 12}}, {}},
      {"rest", kStaffKind, 0, {{18, 16}}, {}},
      {"own stem of a nudged half",
       kStaffKind,
       0,
       {{14, 8}, {20, 10, 0, 32}},
       {"12,100 k1 81", "12,118 k1 99"}},
      // Tablature stems hang under the bottom string (row 7 at 155, 210 large),
      // clear of its fret numbers, whatever the voice and the string.
      {"tab voice 1", kTabKind, 0, {Fret(3, 5, 8)}, {"9,162 k1 172"}},
      {"tab voice 0", kTabKind, 0, {Fret(5, 0, 9)}, {"9,162 k0 172"}},
      {"tab voice 1, large", kTabKind, 1, {Fret(3, 5, 8)}, {"11,178 k1 191"}},
      {"tab stemless quarter", kTabKind, 0, {Fret(3, 5, 14)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both builders get the same entries; only the tablature builder reads them as frets on
    // strings.
    KChord* column = c.kind == kTabKind ? TabColumn(0, c.entries) : StaffColumn(0, c.entries);
    // Every case is handed the guitar tuning, so only the kind and the size differ between the
    // caches.
    EXPECT_EQ(Stems(Only(column, c.kind, c.size, kGuitar)), c.stems);
  }
}

// The flag's x is encoded as 100 plus its offset. At size 0 voice 1 gives 112, which matches the
// stem x of 12 in the stem test, and voice 0 gives 105.
TEST_F(SpeedLineEntries, ShortNotesCarryAFlagAtTheStemsFreeEnd) {
  struct Case {
    const char* what;
    int size;
    Entry note;
    int stem1;
    Texts items;  // head, then flag ("symbol x,y"; x 100 + offset for a flag)
  };
  const std::vector<Case> cases = {
      {"voice 1 eighth", 0, {18, 0}, 0, {"0 5,109", "0 112,89"}},
      {"voice 0 eighth", 0, {18, 1}, 0, {"1 5,109", "1 105,117"}},
      {"voice 1 64th", 0, {18, 6}, 0, {"6 5,109", "6 112,83"}},
      {"voice 1 eighth, large", 1, {18, 0}, 0, {"112 6,112", "12 116,89"}},
      {"plain stem", 0, {18, 0}, KChord::kStemPlain, {"0 5,109"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fourth argument sets the voice-1 stem style. With kStemPlain the entry keeps the head
    // and drops the flag.
    EXPECT_EQ(Items(Only(StaffColumn(0, {c.note}, 0, c.stem1), kStaffKind, c.size)), c.items);
  }
}

// Ledger lines are 6 pixels apart at size 0, 3 per step. Step 12 lies at 94, so step 24 lies at 94
// + 12 × 3 = 130, and step 27 is rounded to 26, giving 130 and 136.
TEST_F(SpeedLineEntries, NotesOutsideTheStaffGetLedgerLinesUpToTheirStep) {
  struct Case {
    int size;
    Entries entries;
    std::vector<int> ledgers;
  };
  const std::vector<Case> cases = {
      {0, {{10, 8}}, {88, 94}},  // steps 10 and 12
      {0, {{11, 8}}, {94}},      // rounded towards the staff
      {0, {{12, 8}}, {94}},
      {0, {{13, 8}}, {}},
      {0, {{23, 8}}, {}},
      {0, {{24, 8}}, {130}},
      {0, {{27, 8}}, {130, 136}},  // steps 24 and 26
      {0, {{10, 8}, {26, 8}}, {88, 94, 130, 136}},
      {1, {{10, 8}}, {84, 92}},
      {0, {{8, 16}}, {}},  // a rest high above the staff
  };
  for (const Case& c : cases) {
    // The trace names the step of the first entry, which is the only one in most cases.
    SCOPED_TRACE(testing::Message() << "step " << c.entries.begin()->value << " size " << c.size);
    EXPECT_EQ(Ledgers(Only(StaffColumn(0, c.entries), kStaffKind, c.size)), c.ledgers);
  }
}

// Slot 0 takes the leftmost nudge of the notes above the staff, -8, while the unmoved note below
// leaves the other three slots at 0.
TEST_F(SpeedLineEntries, LedgerLinesSpanTheNudgesOfTheNotesOnTheirSide) {
  // A second above the staff with its lower note moved 8 pixels left; a note below unmoved.
  const KBigChord& entry = Only(StaffColumn(0, {{9, 9}, {10, 9, 0, 20}, {26, 8}}));
  EXPECT_EQ(entry.extent[0], -8);
  EXPECT_EQ(entry.extent[1], 0);
  EXPECT_EQ(entry.extent[2], 0);
  EXPECT_EQ(entry.extent[3], 0);
  // A note inside the staff draws no ledger line, so the unused sentinels stay in the slots.
  const KBigChord& inside = Only(StaffColumn(0, {{18, 8}}));
  EXPECT_EQ(inside.extent[0], KBigChord::kNoExtentMin);
  EXPECT_EQ(inside.extent[3], KBigChord::kNoExtentMax);
}

// Common and cut time give a single item, while a numeric signature gives one item per number,
// with the second lower down. On tablature the numbers sit lower than on the staff, and a key
// gives nothing there.
TEST_F(SpeedLineEntries, SignatureColumnsGiveTheirNumbersOrTheKeyAndNothingElse) {
  struct Case {
    const char* what;
    int kind;
    int size;
    Entries entries;
    Texts items;
  };
  const std::vector<Case> cases = {
      {"3/4", kStaffKind, 0, {{1, 225}, {1, 102}, {1, 103}}, {"102 -105,100", "103 -105,112"}},
      {"3/4 large", kStaffKind, 1, {{1, 225}, {1, 102}, {1, 103}}, {"120 -105,100", "121 -105,116"}},
      {"common time", kStaffKind, 0, {{1, 225}, {1, 98}, {1, 103}}, {"98 -105,106"}},
      {"cut time", kTabKind, 0, {{1, 225}, {1, 99}, {1, 101}}, {"99 -105,121"}},
      {"3/4 on tablature", kTabKind, 0, {{1, 225}, {1, 102}, {1, 103}}, {"102 -105,115", "103 -105,127"}},
      {"key", kStaffKind, 0, {{1, 254}, {1, 4}}, {"4 -104,100"}},
      {"key on tablature", kTabKind, 0, {{1, 254}, {1, 4}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KChord* column = c.kind == kTabKind ? TabColumn(0, c.entries) : StaffColumn(0, c.entries);
    const KBigChord& entry = Only(column, c.kind, c.size, kGuitar);
    EXPECT_EQ(Items(entry), c.items);
    // Whatever its items, a signature column produces no stem and no ledger line.
    EXPECT_EQ(entry.stemCount, 0);
    EXPECT_EQ(entry.ledgerCount, 0);
  }
}

// The item's id depends on both the string and the duration. Half and whole notes map to the same
// item, and a fret on the fifth string of the second tuning gets ids that differ from fret to
// fret.
TEST_F(SpeedLineEntries, FretsBecomeFretIdsWithTheMarkOfTheirDuration) {
  constexpr const char* kBanjo = "D D G B D   5594247515400!@@!22";
  struct Case {
    const char* what;
    const char* tuning;
    Entry entry;
    Texts items;
  };
  // The entry with style 2 in its third field is drawn as the staff symbol of its duration instead
  // of as a fret id.
  const std::vector<Case> cases = {
      {"quarter", kGuitar, Fret(4, 5, 8), {"229 0,122"}},
      {"half: hollow mark", kGuitar, Fret(4, 12, 10), {"236 -70,122"}},
      {"whole: hollow mark", kGuitar, Fret(4, 12, 12), {"236 -70,122"}},
      {"stemless quarter", kGuitar, Fret(4, 3, 15), {"227 -119,122"}},
      {"note style 1: the note of its duration", kGuitar, {84, 231, 2}, {"8 5,119"}},
      {"short fifth string from fret 5", kBanjo, Fret(7, 5, 8), {"224 0,155"}},
      {"short fifth string, another fret", kBanjo, Fret(7, 6, 8), {"230 0,155"}},
      {"nudged fret", kGuitar, {84, 231, 0, 2}, {"229 4,122"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Items(Only(TabColumn(0, {c.entry}), kTabKind, 0, c.tuning)), c.items);
  }
}

// An empty tuning falls back to six strings. The count of the other tunings is taken as the code
// reports it.
TEST_F(SpeedLineEntries, TheStringCountComesFromTheTuning) {
  owner = std::make_unique<KListLine>(0, kTabKind, 0, -1, 0);
  EXPECT_EQ(KSpeedLine(kTabKind, 0, owner->GetObjList(), 0, 0, 0, 0, "").GetStringCount(), 6);
  EXPECT_EQ(
      KSpeedLine(kTabKind, 0, owner->GetObjList(), 0, 0, 0, 0, "  E A D G   *002025303500").GetStringCount(),
      4);
  // The cache is built with a null list here, and its string count and fret labels are still
  // available.
  KSpeedLine seven(kTabKind, 0, nullptr, 0, 0, 0, 0, "E A D G B E  323742475156/");
  EXPECT_EQ(seven.GetStringCount(), 7);
  EXPECT_EQ(seven.GetFretLabel(12), CString("12"));
  // A fret beyond those the tuning labels gets an empty label rather than a number.
  EXPECT_EQ(seven.GetFretLabel(25), CString(""));
}

// Each flagged symbol fills two slots, marker 255 and then the symbol, so filling stops at
// kMaxItems with whole pairs only.
TEST_F(SpeedLineEntries, AnEntryHoldsAtMostItsItemsAndStems) {
  // Twenty flagged symbols take two items each: only eleven fit.
  const KBigChord& items = Only(StaffColumn(0, Entries(20, Entry{18, 22, 16})));
  ASSERT_EQ(items.itemCount, KBigChord::kMaxItems);
  for (int i = 0; i < KBigChord::kMaxItems; i += 2) {
    EXPECT_EQ(items.itemSymbol[i], 255);
    EXPECT_EQ(items.itemSymbol[i + 1], 22);
  }
  // Eight nudged quarters want a stem each; five fit.
  const KBigChord& stems = Only(StaffColumn(0, {{8, 8, 0, 32},
                                                {10, 8, 0, 32},
                                                {12, 8, 0, 32},
                                                {14, 8, 0, 32},
                                                {16, 8, 0, 32},
                                                {18, 8, 0, 32},
                                                {20, 8, 0, 32},
                                                {22, 8, 0, 32}}));
  // Each nudged quarter asks for its own stem, but the entry caps the stem count at five.
  EXPECT_EQ(stems.stemCount, 5);
}

// ---- Beams ---------------------------------------------------------------------

class SpeedLineBeams : public SpeedLineTest {
 protected:
  // Columns 0.. of voice-1 notes at step 18 of the codes, beamed from the
  // first to the last with the stem ends 85 (opening), -87 (inside; stored
  // for -85, as the column rounds it) and 86 (closing).
  void BeamVoice1(std::initializer_list<int> codes) {
    // Positions run 0, 1, 2 and so on. A single code is both first and last, and the first-column
    // test wins, so it gets 85.
    int pos = 0;
    for (int code : codes) {
      KChord* column = StaffColumn(pos, {{18, code}});
      const int last = static_cast<int>(codes.size()) - 1;
      // The inside value -85 marks the column as inside the beam; the check below reads it back as
      // -87 because the column rounds it.
      column->SetStemEnd(1, pos == 0 ? 85 : pos == last ? 86 : -85);
      owner.GetObjList()->AddTail(column);
      ++pos;
    }
    // This pass confirms the stored stem ends before any cache is built, so a failure in a beam
    // test points at the cache and not at the columns.
    for (POSITION node = owner.GetObjList()->GetHeadPosition(); node != nullptr;) {
      const KChord* column = AsChord(owner.GetObjList()->GetNext(node));
      const int last = static_cast<int>(codes.size()) - 1;
      ASSERT_EQ(column->GetStemEnd(1), column->GetPos() == 0 ? 85 : column->GetPos() == last ? 86 : -87);
    }
  }

  // One list is shared by all columns of a test; each test builds its caches from it afterwards.
  KListLine owner{0, kStaffKind, 0, -1, 0};
};

// All beams are stored in the opening column. The main beam runs from 12 to 12 + 3 × 18 = 66, and
// the second beam lies at 85 + 5 = 90.
TEST_F(SpeedLineBeams, AGroupOfSixteenthsGetsAMainAndASecondBeamAndNoFlags) {
  BeamVoice1({2, 2, 2, 2});
  KSpeedLine cache(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  // From the first stem (x 12) to the last (3 columns of 18 further), the
  // second beam 5 pixels nearer the heads.
  EXPECT_EQ(Beams(*cache.GetEntryAt(0)), (Texts{"12,85-66,85", "12,90-66,90"}));
  for (int pos = 1; pos < 4; ++pos) EXPECT_EQ(Beams(*cache.GetEntryAt(pos)), Texts{}) << pos;
  // Stems reach the stem end that was set, 85, 87 and 86 in turn, and each column keeps only its
  // head item because a beam replaces the flags.
  EXPECT_EQ(Stems(*cache.GetEntryAt(0)), Texts{"12,112 k1 85"});
  EXPECT_EQ(Stems(*cache.GetEntryAt(1)), Texts{"12,112 k1 87"});
  EXPECT_EQ(Stems(*cache.GetEntryAt(3)), Texts{"12,112 k1 86"});
  for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(cache.GetEntryAt(pos)->itemCount, 1) << "a flag at " << pos;
}

// A stub is 7 pixels long: x 12 to 19 when it points right and 12 to 5 when it points back.
TEST_F(SpeedLineBeams, ASecondLevelThatStopsAtOneColumnIsAStub) {
  // Eighth, sixteenth, eighth, sixteenth.
  BeamVoice1({0, 2, 0, 2});
  KSpeedLine cache(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  EXPECT_EQ(Beams(*cache.GetEntryAt(0)), Texts{"12,85-66,85"});
  // Inside the group: neighbours with equal flags, so the stub points right.
  EXPECT_EQ(Beams(*cache.GetEntryAt(1)), Texts{"12,90-19,90"});
  EXPECT_EQ(Beams(*cache.GetEntryAt(2)), Texts{});
  // The closing sixteenth completes six sixteenths: its stub points back.
  EXPECT_EQ(Beams(*cache.GetEntryAt(3)), Texts{"12,90-5,90"});
}

TEST_F(SpeedLineBeams, AGroupWithoutAClosingColumnDrawsFlags) {
  BeamVoice1({0, 0});
  // Clearing the stem of the second column leaves the group with no closing column, so no beam is
  // drawn and the first column's flag sits at y 81.
  ColumnAt(owner, 1)->SetVoiceStem(1, 0);
  KSpeedLine cache(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  EXPECT_EQ(cache.GetEntryAt(0)->beamCount, 0);
  EXPECT_EQ(Items(*cache.GetEntryAt(0)), (Texts{"0 5,109", "0 112,81"}));  // the flag follows the stem end
}

TEST_F(SpeedLineBeams, RebuildingFromTheMiddleOfAGroupGivesTheSameEntries) {
  BeamVoice1({0, 2, 0, 2});
  KSpeedLine whole(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  KSpeedLine part(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  // Rebuilding from position 2 keeps the entry object at position 1 at its address, so entries
  // before the start are reused. The entries from position 2 on must still beam exactly like a
  // full build.
  const KBigChord* kept = part.GetEntryAt(1);
  part.Rebuild(owner.GetObjList(), 2);
  EXPECT_EQ(part.GetEntryAt(1), kept);
  ASSERT_EQ(part.GetObjCount(), 4);
  for (int pos = 0; pos < 4; ++pos) {
    SCOPED_TRACE(pos);
    EXPECT_EQ(Beams(*part.GetEntryAt(pos)), Beams(*whole.GetEntryAt(pos)));
    EXPECT_EQ(Stems(*part.GetEntryAt(pos)), Stems(*whole.GetEntryAt(pos)));
    EXPECT_EQ(Items(*part.GetEntryAt(pos)), Items(*whole.GetEntryAt(pos)));
  }
}

TEST_F(SpeedLineBeams, Voice0HangsItsBeamAboveItsStemEnds) {
  for (int pos = 0; pos < 2; ++pos) {
    KChord* column = StaffColumn(pos, {{14, 1}});
    // Voice-0 stem ends are stored as 131 and 132; the cache reports both as 131, and the beam
    // lies 2 above at 129, spanning one column from 5 to 23.
    column->SetStemEnd(0, pos == 0 ? 131 : 132);
    owner.GetObjList()->AddTail(column);
  }
  ASSERT_EQ(ColumnAt(owner, 0)->GetStemEnd(0), 131);
  ASSERT_EQ(ColumnAt(owner, 1)->GetStemEnd(0), 132);
  KSpeedLine cache(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  EXPECT_EQ(Stems(*cache.GetEntryAt(0)), Texts{"5,100 k0 131"});
  EXPECT_EQ(Stems(*cache.GetEntryAt(1)), Texts{"5,100 k0 131"});  // rounded down to an odd end
  EXPECT_EQ(Beams(*cache.GetEntryAt(0)), Texts{"5,129-23,129"});  // its three lines end on the stem ends
}

// ---- When the cache rebuilds -------------------------------------------------

class SpeedLineRefresh : public SpeedLineTest {
 protected:
  SpeedLineRefresh() {
    FillLine(owner, {StaffColumn(0, {{18, 8}}), StaffColumn(1, {{16, 8}})});
    // The line is cleared before the cache is built, so a Refresh call finds nothing marked until
    // a test marks it.
    owner.ClearChanged();
    built = std::make_unique<KSpeedLine>(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  }
  // The y of the head at column 1, as the cache holds it.
  int HeadY() const { return built->GetEntryAt(1)->itemY[0]; }

  KListLine owner{0, kStaffKind, 0, -1, 0};
  std::unique_ptr<KSpeedLine> built;
};

TEST_F(SpeedLineRefresh, RebuildsWhenTheOwnerIsMarkedChangedAndNotOtherwise) {
  ASSERT_EQ(HeadY(), 103);
  // The change goes straight to the column, and Refresh returns false because the line is not
  // marked.
  ColumnAt(owner, 1)->SetNoteValue(0, 20);  // changed behind the line's back
  EXPECT_FALSE(built->Refresh(owner, 0, nullptr));
  EXPECT_EQ(HeadY(), 103);
  owner.MarkChanged();
  // After MarkChanged the rebuild places step 20 at 103 + 4 × 3 = 115, and Refresh clears the
  // mark, so the next call returns false again.
  EXPECT_TRUE(built->Refresh(owner, 0, nullptr));
  EXPECT_EQ(HeadY(), 115);
  EXPECT_EQ(owner.IsChanged(), 0);
  EXPECT_FALSE(built->Refresh(owner, 0, nullptr));
}

TEST_F(SpeedLineRefresh, RebuildsOnceAtAnotherSize) {
  // A different size index rebuilds even though nothing is marked, and the cache keeps that index,
  // so only a real change of size triggers another rebuild.
  EXPECT_TRUE(built->Refresh(owner, 1, nullptr));
  EXPECT_EQ(built->GetSizeIndex(), 1);
  EXPECT_EQ(HeadY(), 104);  // step 16 at the large size, head 4 above it
  EXPECT_FALSE(built->Refresh(owner, 1, nullptr));
  EXPECT_TRUE(built->Refresh(owner, 0, nullptr));
  EXPECT_EQ(HeadY(), 103);
}

TEST_F(SpeedLineRefresh, RebuildsWhenRetuned) {
  KListLine tab(0, kTabKind, 0, -1, 0);
  FillLine(tab, {TabColumn(0, {Fret(2, 0, 8)})});
  tab.ClearChanged();
  KSpeedLine tabCache(kTabKind, 0, tab.GetObjList(), 0, 0, 0, 0, kGuitar);
  const CString same(kGuitar);
  // Passing the current tuning is not a change, so nothing is rebuilt.
  EXPECT_FALSE(tabCache.Refresh(tab, 0, &same));
  // Four strings start at row 3.
  const CString bass("  E A D G   *002025303500");
  ColumnAt(tab, 0)->SetNoteValue(0, 3);
  // The new tuning alone triggers the rebuild and resets the string count to four. The fret's row
  // is then placed at y 111.
  EXPECT_TRUE(tabCache.Refresh(tab, 0, &bass));
  EXPECT_EQ(tabCache.GetStringCount(), 4);
  EXPECT_EQ(tabCache.GetEntryAt(0)->itemY[0], 111);
  EXPECT_FALSE(tabCache.Refresh(tab, 0, &bass));
}

TEST_F(SpeedLineRefresh, SettingsOfTheOwnerReachTheCache) {
  // The cache is handed to the line as its linked line; indent, key and space above set on the
  // line afterwards are expected to reach it.
  owner.SetLinkedLine(new KSpeedLine(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, ""));
  auto* linked = static_cast<KSpeedLine*>(owner.GetLinkedLine());
  owner.SetIndent(12);
  owner.SetKeySignature(4, 0, 0);
  owner.SetSpaceAbove(30, 0);
  EXPECT_EQ(linked->GetIndent(), 12);
  // After SetKeySignature the cache's lead-in is wider than the bare 34 by the key's share.
  EXPECT_EQ(linked->GetLeadInWidth(0), 34 + 5 * 3);
  EXPECT_EQ(linked->GetSpaceAbove(0), 30);
  // The cache reports the runtime class of KListLine.
  EXPECT_EQ(linked->GetRuntimeClass(), RUNTIME_CLASS(KListLine));
}

}  // namespace

}  // namespace k_speed_line_test
}  // namespace
