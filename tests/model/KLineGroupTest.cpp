// Line groups: construction, bracket numbers, inserting and removing lines.

#include <algorithm>
#include <string>

#include "KLineGroupTestSupport.h"

namespace {
namespace k_line_group_test {

namespace {

// Fixture for the line-group tests. It calls ResetLineGroupServices both when built and when torn
// down, so no test sees group services left over by another test.
class KLineGroupTest : public LineTest {
 protected:
  KLineGroupTest() { ResetLineGroupServices(); }
  ~KLineGroupTest() override { ResetLineGroupServices(); }

  // Every group in these tests refers to lines by the POSITION that lines.Add returns, and
  // lines.Line(pos) gives the line object behind a position.
  LineList lines;
};

using Ints = std::vector<int>;

// Covers the three constructors. The pair form takes one position and type per slot, the array
// form takes vectors of both, and a copy is built from another group with a new id.
TEST_F(KLineGroupTest, ConstructorsFillTheirSlotsAndLeaveTheRestEmpty) {
  const POSITION a = lines.Add(kTreble);
  const POSITION b = lines.Add(kTab);

  KLineGroup pair(3, a, kTreble, 4, b, kTab, 9, 1);
  EXPECT_EQ(SlotTypes(pair), (Ints{kTreble, kTab}));
  EXPECT_EQ(SlotBrackets(pair), (Ints{1, 1}));
  EXPECT_EQ(pair.GetFlags(), 1u);
  EXPECT_EQ(pair.GetKeySignature(), 9);
  EXPECT_EQ(pair.GetNoteLineCount(), 2);
  EXPECT_EQ(pair.FindSlot(b), 1);
  EXPECT_EQ(pair.GetSlotType(2), KLineGroup::kEmptySlotType);

  // With 0 in the fourth argument and a text line in the second slot, the slots stay unbracketed
  // and the flags stay 0. Only the treble staff counts as a note line.
  KLineGroup unbracketed(3, a, kTreble, 0, b, kText, 0, 0);
  EXPECT_EQ(SlotBrackets(unbracketed), (Ints{0, 0}));
  EXPECT_EQ(unbracketed.GetFlags(), 0u);
  EXPECT_EQ(unbracketed.GetNoteLineCount(), 1);

  // The copy takes the slots' kinds, raw brackets and partners, not the lines.
  KLineGroup source(3, a, kTreble, 16, b, kBass, 0, 0);
  source.SetSlotBracket(0, 2);
  source.SetSlotLine(0, lines.Line(a));
  // Partners are slot offsets: +1 on slot 0 and -1 on slot 1 pair the two staves. The copy must
  // keep both values as they are.
  source.SetSlotPartner(0, 1);
  source.SetSlotPartner(1, -1);
  KLineGroup copy(8, source);
  EXPECT_EQ(copy.GetId(), 8);
  EXPECT_EQ(SlotTypes(copy), (Ints{kTreble, kBass}));
  EXPECT_EQ(SlotBrackets(copy), (Ints{2, 0}));
  EXPECT_EQ(SlotPartners(copy), (Ints{1, -1}));
  EXPECT_EQ(copy.GetKeySignature(), 0) << "a key above 15 reads as 0";
  EXPECT_EQ(copy.GetSlotLineRef(0), nullptr);
  EXPECT_EQ(copy.GetSlotLine(0), nullptr);

  // The array constructor stops at 20 slots.
  std::vector<POSITION> positions(25, a);
  std::vector<int> types(25, kTab);
  // The group receives 25 positions of the same tablature line but keeps only the first kMaxSlots.
  // Every kept slot is a tablature line, so all of them count as note lines.
  KLineGroup many(1, positions, types, 3);
  EXPECT_EQ(many.GetSlotCount(), KLineGroup::kMaxSlots);
  EXPECT_EQ(many.GetNoteLineCount(), KLineGroup::kMaxSlots);
  EXPECT_EQ(many.GetFlags(), 1u);

  // A default-built group has the default id and no slots.
  KLineGroup defaults;
  EXPECT_EQ(defaults.GetId(), KLineGroup::kDefaultId);
  EXPECT_EQ(defaults.GetSlotCount(), 0);
}

TEST_F(KLineGroupTest, EffectiveBracketIsZeroWhenTheBracketHoldsTwoLinesOfOneFamily) {
  struct Case {
    const char* name;
    Ints types;
    Ints brackets;
    Ints slotBrackets;  // GetSlotBracket without raw
    Ints lineBrackets;  // GetLineBracket without raw
  };
  // GetSlotBracket(i, 0) and GetLineBracket(pos, 0) give the effective bracket, and the two views
  // can disagree. For treble above bass, the slot view reads 1 and the line view reads 0. In the
  // alto case, treble and alto share bracket 2, so both staves read 0 while the tablature line
  // keeps 2.
  const std::vector<Case> cases = {
      {"staff and tablature translate", {kTreble, kTab}, {1, 1}, {1, 1}, {1, 1}},
      {"two treble staves only join", {kTreble, kTreble}, {1, 1}, {0, 0}, {0, 0}},
      {"treble above bass is a grand staff", {kTreble, kBass}, {1, 1}, {1, 1}, {0, 0}},
      {"bass above treble is not", {kBass, kTreble}, {1, 1}, {0, 0}, {0, 0}},
      {"the grand staff must be adjacent", {kTreble, kTab, kBass}, {1, 1, 1}, {0, 1, 0}, {0, 1, 0}},
      {"alto is a staff too", {kTreble, 9, kTab}, {2, 2, 2}, {0, 0, 2}, {0, 0, 2}},
      {"other numbers do not count", {kTreble, kTreble, kTab}, {1, 2, 2}, {1, 2, 2}, {1, 2, 2}},
      {"no bracket", {kTreble, kTab}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<POSITION> positions;
    auto group = MakeGroup(lines, {c.types, c.brackets}, &positions);
    Ints slot;
    Ints line;
    for (int i = 0; i < group->GetSlotCount(); ++i) {
      slot.push_back(group->GetSlotBracket(i, 0));
      line.push_back(group->GetLineBracket(positions[i], 0));
      // With raw set to 1, the line view always returns the stored number, whatever the family
      // rule would make of it.
      EXPECT_EQ(group->GetLineBracket(positions[i], 1), c.brackets[i]);
    }
    EXPECT_EQ(slot, c.slotBrackets);
    EXPECT_EQ(line, c.lineBrackets);
    // A line that was added to the list but not to the group reads 0, even in the raw view.
    EXPECT_EQ(group->GetLineBracket(lines.Add(kTreble), 1), 0) << "a line outside the group";
  }
}

TEST_F(KLineGroupTest, TripleBracketFlagsFollowTheBracketNumbers) {
  struct Case {
    const char* name;
    Ints types;
    Ints brackets;
    DWORD flags;
  };
  // Each bracket number that holds exactly three note lines sets its own bit: bracket 1 sets 2,
  // bracket 2 sets 4, bracket 3 sets 8. So the two full brackets in the last case give 2 | 4 = 6.
  // A rhythm line or an alto staff in the bracket, or a fourth line, leaves no bit.
  const std::vector<Case> cases = {
      {"three note lines in bracket 1", {kTreble, kTab, kBass}, {1, 1, 1}, 2},
      {"bracket 2", {kTreble, kTab, kBassTab}, {2, 2, 2}, 4},
      {"bracket 3", {kTreble, kTab, kBass, kText}, {3, 3, 3, 0}, 8},
      {"bracket 4 has no flag", {kTreble, kTab, kBass}, {4, 4, 4}, 0},
      {"a rhythm line does not count", {kTreble, kTab, kRhythm}, {1, 1, 1}, 0},
      {"an alto staff does not count", {kTreble, kTab, 9}, {1, 1, 1}, 0},
      {"four lines are not three", {kTreble, kTab, kBass, kTab}, {1, 1, 1, 1}, 0},
      {"two brackets of three", {kTreble, kTab, kBass, kTreble, kTab, kBass}, {1, 1, 1, 2, 2, 2}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto group = MakeGroup(lines, {c.types, c.brackets});
    // Bits 0x10 and 1 are set before the recount so the test can show the recount keeps them.
    group->ModifyFlags(0x10 | 1, 1);
    // Setting slot 0's bracket to the value it already holds is enough to make the group recount
    // the triple-bracket bits.
    group->SetSlotBracket(0, c.brackets[0]);
    EXPECT_EQ(group->GetFlags(), c.flags | 0x10 | 1) << "the view's bits stay";
  }

  auto group = MakeGroup(lines, {{kTreble, kTab, kBass}, {1, 1, 1}});
  // Taking slot 2 out of bracket 1 leaves two lines in it, so the flag for bracket 1 is cleared.
  group->SetSlotBracket(2, 0);
  EXPECT_EQ(group->TestFlags(KLineGroup::kTripleBracketFlags), 0u);
  // The group refuses 7, and slot 2 keeps its earlier 0.
  group->SetSlotBracket(2, 7);
  EXPECT_EQ(group->GetSlotBracket(2, 1), 0) << "numbers above 4 are refused";
}

TEST_F(KLineGroupTest, RemoveLineKeepsBracketsCompactAndPairsConsistent) {
  struct Case {
    const char* name;
    GroupRecipe recipe;
    int removed;  // slot
    Ints types;
    Ints brackets;
    Ints partners;
  };
  const std::vector<Case> cases = {
      {"a bracket left with one line is dissolved",
       {{kTreble, kTab, kText}, {1, 1, 0}},
       1,
       {kTreble, kText},
       {0, 0},
       {0, 0}},
      {"brackets 1 and 3 become 1 and 2",
       {{kTreble, kTab, kTreble, kTab, kText}, {1, 1, 3, 3, 0}},
       4,
       {kTreble, kTab, kTreble, kTab},
       {1, 1, 2, 2},
       {0, 0, 0, 0}},
      {"a dissolved bracket 1 leaves 3 to become 1",
       {{kTreble, kTab, kTreble, kTab, kTab}, {1, 1, 3, 3, 3}},
       0,
       {kTab, kTreble, kTab, kTab},
       {0, 1, 1, 1},
       {0, 0, 0, 0}},
      {"removing the upper staff unpairs the lower",
       {{kTreble, kBass, kText}, {}, {1, -1, 0}},
       0,
       {kBass, kText},
       {0, 0},
       {0, 0}},
      {"removing the lower staff unpairs the upper",
       {{kText, kTreble, kBass}, {}, {0, 1, -1}},
       2,
       {kText, kTreble},
       {0, 0},
       {0, 0}},
      {"a pair around the removed slot closes up",
       {{kTreble, kText, kBass}, {}, {2, 0, -2}},
       1,
       {kTreble, kBass},
       {0, 0},
       {1, -1}},
      {"the joined-bars mark stays on the upper offset",
       {{kTreble, kText, kBass}, {}, {102, 0, -2}},
       1,
       {kTreble, kBass},
       {0, 0},
       {101, -1}},
      {"a pair that moves up whole keeps its offsets",
       {{kText, kTreble, kText, kBass}, {}, {0, 2, 0, -2}},
       0,
       {kTreble, kText, kBass},
       {0, 0, 0},
       {2, 0, -2}},
  };
  // Removal renumbers brackets so no number is skipped, dissolves a bracket left with one line,
  // and keeps partner offsets in step. In the joined-bars case, the upper value 102 is offset 2
  // carrying the mark. Closing up the slot between the staves gives 101 on the upper staff and -1
  // on the lower.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<POSITION> positions;
    auto group = MakeGroup(lines, c.recipe, &positions);
    // remaining starts out non-null so the test can show RemoveLine writes null while more than
    // one slot is left.
    POSITION remaining = positions[0];
    const int count = group->RemoveLine(positions[c.removed], remaining);
    EXPECT_EQ(count, int(c.types.size()));
    EXPECT_EQ(remaining, nullptr);
    EXPECT_EQ(SlotTypes(*group), c.types);
    EXPECT_EQ(SlotBrackets(*group), c.brackets);
    EXPECT_EQ(SlotPartners(*group), c.partners);
    EXPECT_EQ(group->FindSlot(positions[c.removed]), -1);
    // The slot past the new count reads as empty, so the last slot freed by the shift was cleared.
    EXPECT_EQ(group->GetSlotType(count), KLineGroup::kEmptySlotType) << "the freed slot is empty";
    // The note-line count is recomputed after removal: every remaining slot except text lines.
    EXPECT_EQ(group->GetNoteLineCount(),
              int(std::count_if(c.types.begin(), c.types.end(), [](int t) { return t != kText; })));
  }
}

TEST_F(KLineGroupTest, RemoveLineHandsBackTheLastLineOfTheGroup) {
  std::vector<POSITION> positions;
  auto group = MakeGroup(lines, {{kTreble, kTab}, {1, 1}}, &positions);
  POSITION remaining = nullptr;
  // Removing one line of two reports count 1 and writes the last line's position into remaining.
  EXPECT_EQ(group->RemoveLine(positions[1], remaining), 1);
  EXPECT_EQ(remaining, positions[0]);
  EXPECT_EQ(SlotBrackets(*group), (Ints{0})) << "the remaining line loses the bracket too";

  // A one-line group keeps its line.
  remaining = nullptr;
  // A group with one line refuses to lose it. The count stays 1, the slot stays, and remaining
  // still names that line.
  EXPECT_EQ(group->RemoveLine(positions[0], remaining), 1);
  EXPECT_EQ(remaining, positions[0]);
  EXPECT_EQ(group->GetSlotCount(), 1);

  // A line that is not in the group changes nothing.
  auto other = MakeGroup(lines, {{kTreble, kTab, kText}, {1, 1, 0}}, &positions);
  remaining = positions[0];
  // For a line outside the group, the count is unchanged at 3 and the slots are untouched, but
  // remaining is still set to null.
  EXPECT_EQ(other->RemoveLine(lines.Add(kText), remaining), 3);
  EXPECT_EQ(remaining, nullptr);
  EXPECT_EQ(SlotTypes(*other), (Ints{kTreble, kTab, kText}));
  EXPECT_EQ(SlotBrackets(*other), (Ints{1, 1, 0}));
}

TEST_F(KLineGroupTest, RemoveLineRecomputesTheTripleBracketFlags) {
  std::vector<POSITION> positions;
  // Four note lines in bracket 1 are not three, so flag 2 starts clear. Removing the fourth line
  // leaves treble, tablature and bass, which sets it.
  auto group = MakeGroup(lines, {{kTreble, kTab, kBass, kTab}, {1, 1, 1, 1}}, &positions);
  EXPECT_EQ(group->TestFlags(2), 0u);
  POSITION remaining = nullptr;
  group->RemoveLine(positions[3], remaining);
  EXPECT_EQ(group->TestFlags(2), 2u);
}

TEST_F(KLineGroupTest, InsertLinePlacesTheLineAndWidensPairsAroundIt) {
  struct Case {
    const char* name;
    GroupRecipe recipe;
    int neighbour;  // slot
    int before;
    int type;
    Ints types;
    Ints partners;
  };
  const std::vector<Case> cases = {
      {"after the upper staff",
       {{kTreble, kBass}, {}, {1, -1}},
       0,
       0,
       kText,
       {kTreble, kText, kBass},
       {2, 0, -2}},
      {"before the lower staff",
       {{kTreble, kBass}, {}, {1, -1}},
       1,
       1,
       kTab,
       {kTreble, kTab, kBass},
       {2, 0, -2}},
      {"before the upper staff",
       {{kTreble, kBass}, {}, {1, -1}},
       0,
       1,
       kText,
       {kText, kTreble, kBass},
       {0, 1, -1}},
      {"after the lower staff",
       {{kTreble, kBass}, {}, {1, -1}},
       1,
       0,
       kText,
       {kTreble, kBass, kText},
       {1, -1, 0}},
      {"the joined-bars mark widens too",
       {{kTreble, kBass}, {}, {101, -1}},
       0,
       0,
       kText,
       {kTreble, kText, kBass},
       {102, 0, -2}},
      {"a later pair moves whole",
       {{kText, kTreble, kBass}, {}, {0, 1, -1}},
       0,
       0,
       kText,
       {kText, kText, kTreble, kBass},
       {0, 0, 1, -1}},
  };
  // An insert between the two staves of a pair widens the offsets from 1/-1 to 2/-2, and the
  // joined-bars mark stays on the upper value (101 becomes 102). An insert before the pair, or
  // after it, moves the pair whole with its offsets unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<POSITION> positions;
    auto group = MakeGroup(lines, c.recipe, &positions);
    const POSITION added = lines.Add(c.type);
    const int count =
        group->InsertLine(positions[c.neighbour], added, lines.Line(added), c.type, 0, c.before, 0);
    EXPECT_EQ(count, int(c.types.size()));
    EXPECT_EQ(SlotTypes(*group), c.types);
    EXPECT_EQ(SlotPartners(*group), c.partners);
    const int slot = group->FindSlot(added);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(group->GetSlotLine(slot), lines.Line(added));
    // When before is 0, the new line goes one slot after the neighbour. Otherwise it takes the
    // neighbour's slot and pushes the neighbour down.
    EXPECT_EQ(slot, c.neighbour + (c.before != 0 ? 0 : 1));
  }
}

TEST_F(KLineGroupTest, InsertLineWithTranslationSharesAFreeBracketNumber) {
  struct Case {
    const char* name;
    GroupRecipe recipe;
    int neighbour;
    int before;
    Ints brackets;  // after inserting a tablature line
    bool refused;   // message 7154
  };
  const std::vector<Case> cases = {
      {"a neighbour without a bracket", {{kTreble, kTreble, kTab}, {1, 0, 1}}, 1, 0, {1, 2, 2, 1}, false},
      {"inserted before it", {{kTreble, kTreble, kTab}, {1, 0, 1}}, 1, 1, {1, 2, 2, 1}, false},
      {"a bracket that only joins staves is dissolved",
       {{kTreble, kTreble, kText}, {1, 1, 0}},
       1,
       0,
       {0, 1, 1, 0},
       false},
      {"a translating bracket refuses the new line", {{kTreble, kTab}, {1, 1}}, 0, 0, {1, 0, 1}, true},
      {"all four numbers taken: no bracket for the new line",
       {{kTreble, kTab, kTreble, kTab, kTreble, kTab, kTreble, kTab, kText}, {1, 1, 2, 2, 3, 3, 4, 4, 0}},
       8,
       0,
       {1, 1, 2, 2, 3, 3, 4, 4, 0, 0},
       false},
  };
  // Inserting a tablature line with the last argument set to 1 looks for a bracket number the
  // neighbour and the new line can share. The neighbour's slot decides. An unbracketed treble gets
  // bracket 2 when 1 is taken. A staves-only bracket is cleared from the staff left outside, and
  // the neighbour and new line share its number. A treble-and-tablature bracket refuses the new
  // line with kMsgNoMutualTranslation. With 1 to 4 all taken, the new line stays at 0 and no
  // message is shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // m_ui keeps its records across loop passes, so they are cleared per case before the message
    // counts are checked.
    m_ui.ClearRecords();
    std::vector<POSITION> positions;
    auto group = MakeGroup(lines, c.recipe, &positions);
    const POSITION added = lines.Add(kTab);
    group->InsertLine(positions[c.neighbour], added, lines.Line(added), kTab, 0, c.before, 1);
    EXPECT_EQ(SlotBrackets(*group), c.brackets);
    EXPECT_EQ(m_ui.CountOf(KLineGroup::kMsgNoMutualTranslation), c.refused ? 1 : 0);
    EXPECT_EQ(m_ui.Messages().size(), c.refused ? 1u : 0u);
  }
}

TEST_F(KLineGroupTest, InsertedLineLinesUpWithTheGroup) {
  std::vector<POSITION> positions;
  auto group = MakeGroup(lines, {{kText, kTreble, kTab}}, &positions);
  lines.Line(positions[0])->SetIndent(-40);  // read as 40
  lines.Line(positions[1])->SetStaffLength(300);
  lines.Line(positions[1])->ModifyFlags(16, 1);
  lines.Line(positions[2])->SetStaffLength(500);
  // A text slot with no line is inserted after the tablature line, giving four slots before the
  // bass staff goes in.
  group->InsertLine(positions[2], nullptr, nullptr, kText, 0, 0, 0);  // a slot without a line is allowed

  const POSITION staff = lines.Add(kBass);
  lines.Line(staff)->SetIndent(3);
  // The new staff goes in after the text slot, giving five slots. It takes indent 40 and flag 16.
  // Its staff length is 300, from the treble staff that is the group's first note line, not 500
  // from the tablature line. Key 11 becomes the group's key.
  EXPECT_EQ(group->InsertLine(positions[0], staff, lines.Line(staff), kBass, 11, 0, 0), 5);
  EXPECT_EQ(lines.Line(staff)->GetIndent(), 40);
  EXPECT_EQ(lines.Line(staff)->GetStaffLength(), 300) << "from the first note line";
  EXPECT_EQ(lines.Line(staff)->TestFlags(16), 1);
  EXPECT_EQ(group->GetKeySignature(), 11);
  EXPECT_EQ(group->GetNoteLineCount(), 3);

  const POSITION text = lines.Add(kText);
  lines.Line(text)->ModifyFlags(16, 1);
  // A text line inserted before slot 0 with key 2 gets the indent and flag but no staff length. It
  // leaves the group key at 11 and the note-line count at 3.
  group->InsertLine(positions[0], text, lines.Line(text), kText, 2, 1, 0);
  EXPECT_EQ(lines.Line(text)->GetIndent(), 40);
  EXPECT_EQ(lines.Line(text)->GetStaffLength(), 0) << "only note lines take the staff length";
  EXPECT_EQ(lines.Line(text)->TestFlags(16), 1);
  EXPECT_EQ(group->GetKeySignature(), 11);
  EXPECT_EQ(group->GetNoteLineCount(), 3);
  EXPECT_EQ(group->FindSlot(text), 0);
}

TEST_F(KLineGroupTest, FullGroupOrForeignNeighbourRefusesTheLine) {
  std::vector<POSITION> positions;
  auto full = MakeGroup(lines, {std::vector<int>(20, kTab)}, &positions);
  const POSITION added = lines.Add(kTab);
  // A group already holding 20 slots returns 0, shows kMsgGroupFull once, and leaves its slots
  // unchanged.
  EXPECT_EQ(full->InsertLine(positions[3], added, lines.Line(added), kTab, 0, 0, 1), 0);
  EXPECT_EQ(m_ui.MessageIds(), (std::vector<UINT>{KLineGroup::kMsgGroupFull}));
  EXPECT_EQ(full->GetSlotCount(), 20);
  EXPECT_EQ(full->FindSlot(added), -1);

  auto group = MakeGroup(lines, {{kTreble, kTab}, {1, 1}});
  // The neighbour passed here is the line that was just refused, and it is not in this group. The
  // call returns the unchanged count 2, ignores key 5, and adds no message to the one already
  // recorded.
  EXPECT_EQ(group->InsertLine(added, lines.Add(kText), nullptr, kText, 5, 0, 1), 2);
  EXPECT_EQ(SlotTypes(*group), (Ints{kTreble, kTab}));
  EXPECT_EQ(group->GetKeySignature(), 0);
  EXPECT_EQ(m_ui.Messages().size(), 1u);
}

TEST_F(KLineGroupTest, InsertLineToTripleBracketRaisesItsFlag) {
  std::vector<POSITION> positions;
  auto group = MakeGroup(lines, {{kTreble, kTab, kText}, {0, 0, 0}}, &positions);
  const POSITION tab = lines.Add(kTab);
  // The new tablature line goes after the treble staff with the last argument 1. The treble staff
  // has no bracket, so the two share bracket 1. That is two note lines, so no triple flag yet.
  group->InsertLine(positions[0], tab, lines.Line(tab), kTab, 0, 0, 1);  // treble and new tab: bracket 1
  EXPECT_EQ(group->TestFlags(2), 0u);
  group->SetSlotBracket(2, 1);  // the old tab joins: three note lines
  EXPECT_EQ(group->TestFlags(2), 2u);
  const POSITION text = lines.Add(kText);
  // A text line added to the group does not change the note count in bracket 1, so flag 2 stays
  // set.
  group->InsertLine(positions[2], text, lines.Line(text), kText, 0, 0, 0);
  EXPECT_EQ(group->TestFlags(2), 2u);
}

}  // namespace

}  // namespace k_line_group_test
}  // namespace
