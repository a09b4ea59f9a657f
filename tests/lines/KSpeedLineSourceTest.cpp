// A drawing cache whose owner is marked changed builds its entries again
// only when what they are built from changed: a caret that crosses a line, or
// a layout pass, marks lines changed that are the same as before, and a
// repaint of such a line must not pay for a rebuild; any change of a column
// must still reach the entries.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SpeedLineTestSupport.h"
#include "support/CaseName.h"

namespace {
namespace k_speed_line_source_test {

using namespace ::speedline;

namespace {

// Every entry of a cache as text, in column order.
Texts AllEntries(const KSpeedLine& cache) {
  Texts out;
  const CObList* entries = cache.GetObjList();
  for (POSITION node = entries->GetHeadPosition(); node != nullptr;) {
    const auto* entry = static_cast<const KBigChord*>(entries->GetNext(node));
    std::string text =
        "column " + std::to_string(entry->GetPos()) + " style " + std::to_string(entry->columnStyle) + ":";
    for (const Texts& part : {Items(*entry), Stems(*entry), Beams(*entry)}) {
      for (const std::string& piece : part) text += " " + piece;
      text += " |";
    }
    for (int y : Ledgers(*entry)) text += " " + std::to_string(y);
    out.push_back(text);
  }
  return out;
}

class SpeedLineSource : public SpeedLineTest {
 protected:
  SpeedLineSource() {
    FillLine(owner, {StaffColumn(0, {{18, 8}}), StaffColumn(1, {{16, 8}}), StaffColumn(2, {{14, 1}})});
    owner.ClearChanged();
    cache = std::make_unique<KSpeedLine>(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  }
  // The entries a cache built now from the owner's columns holds.
  Texts Fresh() const { return AllEntries(KSpeedLine(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "")); }

  KListLine owner{0, kStaffKind, 0, -1, 0};
  std::unique_ptr<KSpeedLine> cache;
};

TEST_F(SpeedLineSource, AnOwnerMarkedChangedWhoseColumnsAreTheSameKeepsItsEntries) {
  const Texts before = AllEntries(*cache);
  owner.MarkChanged();
  EXPECT_FALSE(cache->Refresh(owner, 0, nullptr));
  EXPECT_EQ(owner.IsChanged(), 0);
  EXPECT_EQ(AllEntries(*cache), before);
}

struct Change {
  std::string name;
  std::function<void(KListLine& owner, KSpeedLine& cache)> make;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class SpeedLineSourceChange : public SpeedLineSource, public ::testing::WithParamInterface<Change> {};

TEST_P(SpeedLineSourceChange, IsBuiltAgainFromTheChangedColumns) {
  const Texts before = AllEntries(*cache);
  GetParam().make(owner, *cache);
  owner.MarkChanged();
  EXPECT_TRUE(cache->Refresh(owner, 0, nullptr));
  const Texts after = AllEntries(*cache);
  EXPECT_EQ(after, Fresh());
  EXPECT_NE(after, before);  // the change shows in the entries
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpeedLineSourceChange,
    ::testing::Values(
        Change{"a note moved to another step",
               [](KListLine& o, KSpeedLine&) { ColumnAt(o, 1)->SetNoteValue(0, 20); }},
        Change{"a note added to a column", [](KListLine& o, KSpeedLine&) { ColumnAt(o, 0)->AddNote(10, 8); }},
        Change{"a stem end set", [](KListLine& o, KSpeedLine&) { ColumnAt(o, 2)->SetStemEnd(0, 140); }},
        Change{"a column's note style changed",
               [](KListLine& o, KSpeedLine&) { ColumnAt(o, 0)->SetRhythmCode(3); }},
        Change{"a column moved along the line", [](KListLine& o, KSpeedLine&) { ColumnAt(o, 2)->SetPos(5); }},
        Change{"the last column taken out",
               [](KListLine& o, KSpeedLine&) { delete o.GetObjList()->RemoveTail(); }},
        Change{"a column added",
               [](KListLine& o, KSpeedLine&) {
                 o.GetObjList()->AddTail(StaffColumn(3, {{20, 8}}));
               }},
        // The cache holds entries for columns 0, 1 and 5 when a column comes
        // between them.
        Change{"a column put into a gap between two others",
               [](KListLine& o, KSpeedLine& c) {
                 ColumnAt(o, 2)->SetPos(5);
                 o.MarkChanged();
                 c.Refresh(o, 0, nullptr);
                 o.GetObjList()->InsertBefore(o.GetObjList()->GetTailPosition(), StaffColumn(3, {{20, 8}}));
               }},
        // Entries built from column 1 on keep column 0 as it was: what the
        // whole line was built from is no longer known.
        Change{"a column changed and the entries built from the next one on",
               [](KListLine& o, KSpeedLine& c) {
                 ColumnAt(o, 0)->SetNoteValue(0, 22);
                 c.Rebuild(o.GetObjList(), 1);
               }}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

namespace {

// A staff whose entries look along the line: a quarter, an eighth-note beam
// group over columns 1 to 5 whose sixteenth at its end points its stub by
// the length of the column after it, two quarters, and an eighth at the end
// that would open a group if a closing column followed it.
class SpeedLineSourceLooking : public SpeedLineTest {
 protected:
  SpeedLineSourceLooking() {
    Fill(owner);
    cache = std::make_unique<KSpeedLine>(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "");
  }
  static void Fill(KListLine& line) {
    FillLine(line, {StaffColumn(0, {{18, 8}}), StaffColumn(1, {{18, 0}}, 0, 0), StaffColumn(2, {{18, 0}}),
                    StaffColumn(3, {{18, 0}}), StaffColumn(4, {{18, 0}}), StaffColumn(5, {{18, 2}}),
                    StaffColumn(6, {{16, 8}}), StaffColumn(7, {{14, 8}}), StaffColumn(8, {{18, 0}})});
    for (int pos = 1; pos <= 5; ++pos)
      ColumnAt(line, pos)->SetStemEnd(1, pos == 1 ? 85 : pos == 5 ? 86 : -85);
    ColumnAt(line, 8)->SetStemEnd(1, 85);
    line.ClearChanged();
  }
  Texts Fresh() const { return AllEntries(KSpeedLine(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "")); }

  KListLine owner{0, kStaffKind, 0, -1, 0};
  std::unique_ptr<KSpeedLine> cache;
};

TEST_F(SpeedLineSourceLooking, TheGroupIsBeamedAndTheLastEighthFlagged) {
  ASSERT_GT(cache->GetEntryAt(1)->beamCount, 0);
  ASSERT_EQ(cache->GetEntryAt(8)->beamCount, 0);
}

class SpeedLineSourceLookingChange : public SpeedLineSourceLooking,
                                     public ::testing::WithParamInterface<Change> {};

// Each change reaches entries of columns before it, whose builds looked at
// the changed column.
TEST_P(SpeedLineSourceLookingChange, RebuildsTheEntriesThatLookedAtTheChangedColumn) {
  const Texts before = AllEntries(*cache);
  GetParam().make(owner, *cache);
  owner.MarkChanged();
  EXPECT_TRUE(cache->Refresh(owner, 0, nullptr));
  const Texts after = AllEntries(*cache);
  EXPECT_EQ(after, Fresh());
  EXPECT_NE(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpeedLineSourceLookingChange,
    ::testing::Values(Change{"the group's closing stem end moved (the beam's slope)",
                             [](KListLine& o, KSpeedLine&) { ColumnAt(o, 5)->SetStemEnd(1, 90); }},
                      Change{"the group's closing column no longer closing it",
                             [](KListLine& o, KSpeedLine&) { ColumnAt(o, 5)->SetVoiceStem(1, 0); }},
                      Change{"the column after the group a sixteenth (the closing stub turns back)",
                             [](KListLine& o, KSpeedLine&) { ColumnAt(o, 6)->SetNoteCode(0, 2); }},
                      Change{"a closing column added after the last eighth",
                             [](KListLine& o, KSpeedLine&) {
                               KChord* closing = StaffColumn(9, {{18, 0}});
                               closing->SetStemEnd(1, 86);
                               o.GetObjList()->AddTail(closing);
                             }}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

// An edit that puts a column in or takes one out moves the columns after
// it along the line: their entries are kept, moved along with them, but for
// those the walk comes to otherwise than before (inside a beam group): from
// the first one it comes to as before on they are kept. The entries before
// the edit whose builds did not look at it are kept too.
TEST_F(SpeedLineSourceLooking, KeepsTheEntriesOfTheColumnsAnEditOnlyMovedAlong) {
  struct Case {
    const char* what;
    std::function<void(KListLine&)> edit;
    std::vector<int> kept;  // the columns whose entries are kept, where they stand after the edit
  };
  // Every column from `pos` on moved `by` columns along.
  const auto move = [](KListLine& o, int pos, int by) {
    for (POSITION node = o.GetObjList()->GetHeadPosition(); node != nullptr;) {
      KChord* column = AsChord(o.GetObjList()->GetNext(node));
      if (column->GetPos() >= pos) column->SetPos(column->GetPos() + by);
    }
  };
  const Case cases[] = {
      {"a quarter put in before the first column",
       [&](KListLine& o) {
         move(o, 0, 1);
         o.GetObjList()->AddHead(StaffColumn(0, {{20, 8}}));
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"the quarter of column 7 taken out",
       [&](KListLine& o) {
         KChord* gone = ColumnAt(o, 7);
         o.GetObjList()->RemoveAt(o.GetObjList()->Find(gone));
         delete gone;
         move(o, 8, -1);
       },
       {0, 1, 2, 3, 4, 5, 6, 7}},
            // The group's closing column looked at column 6.
      {"a note of column 6 moved", [](KListLine& o) { ColumnAt(o, 6)->SetNoteValue(0, 20); }, {0, 1, 2, 3, 4, 7, 8}},
      // The group's columns are built again, the ones after it kept.
      {"a quarter put in inside the beam group",
       [&](KListLine& o) {
         move(o, 3, 1);
         o.GetObjList()->InsertBefore(o.GetObjList()->Find(ColumnAt(o, 4)), StaffColumn(3, {{20, 8}}));
       },
       {0, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KListLine line{0, kStaffKind, 0, -1, 0};
    Fill(line);
    KSpeedLine built(kStaffKind, 0, line.GetObjList(), 0, 0, 0, 0, "");
    // A mark on every entry that no rebuild would make.
    for (POSITION node = built.GetObjList()->GetHeadPosition(); node != nullptr;)
      static_cast<KBigChord*>(built.GetObjList()->GetNext(node))->columnStyle = 99;
    c.edit(line);
    line.MarkChanged();
    ASSERT_TRUE(built.Refresh(line, 0, nullptr));
    const KSpeedLine fresh(kStaffKind, 0, line.GetObjList(), 0, 0, 0, 0, "");
    std::vector<int> kept;
    for (POSITION node = built.GetObjList()->GetHeadPosition(); node != nullptr;) {
      auto* entry = static_cast<KBigChord*>(built.GetObjList()->GetNext(node));
      if (entry->columnStyle != 99) continue;
      kept.push_back(entry->GetPos());
      entry->columnStyle = fresh.GetEntryAt(entry->GetPos())->columnStyle;
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(AllEntries(built), AllEntries(fresh));
  }
}

TEST_F(SpeedLineSourceLooking, KeepsTheEntriesWhoseBuildsDidNotLookAtTheChangedColumn) {
  // A mark on the entries that no rebuild would make.
  for (int pos : {0, 4, 5}) const_cast<KBigChord*>(cache->GetEntryAt(pos))->columnStyle = 99;
  ColumnAt(owner, 7)->SetNoteValue(0, 12);
  owner.MarkChanged();
  ASSERT_TRUE(cache->Refresh(owner, 0, nullptr));
  EXPECT_EQ(cache->GetEntryAt(0)->columnStyle, 99);
  EXPECT_EQ(cache->GetEntryAt(4)->columnStyle, 99);
  // The group's last column looked at the quarter after it, not further.
  EXPECT_EQ(cache->GetEntryAt(5)->columnStyle, 99);
  EXPECT_EQ(Items(*cache->GetEntryAt(7)),
            Items(*KSpeedLine(kStaffKind, 0, owner.GetObjList(), 0, 0, 0, 0, "").GetEntryAt(7)));
}

}  // namespace

namespace {

// A line that replaces another of its kind (an undone edit put back) takes
// over that line's drawing cache: the cache must then hold the new line's
// settings and, once refreshed, the entries a cache made for it would hold.
struct Replacement {
  std::string name;
  std::function<void(KListLine& line)> make;
};

void PrintTo(const Replacement& c, std::ostream* os) { *os << c.name; }

class SpeedLineHandedOn : public SpeedLineTest, public ::testing::WithParamInterface<Replacement> {
 protected:
  static void Fill(KListLine& line) {
    FillLine(line, {StaffColumn(0, {{18, 8}}), StaffColumn(1, {{16, 8}}), StaffColumn(2, {{14, 1}})});
  }
};

TEST_P(SpeedLineHandedOn, HoldsTheNewLinesSettingsAndEntries) {
  KListLine was{0, kStaffKind, 0, -1, 0};
  Fill(was);
  was.SetLinkedLine(new KSpeedLine(kStaffKind, 0, was.GetObjList(), 0, 0, 0, 0, ""));
  KListLine now{0, kStaffKind, 0, -1, 0};
  Fill(now);
  GetParam().make(now);

  now.TakeLinkedLineOf(was);
  EXPECT_EQ(was.GetLinkedLine(), nullptr);
  KSpeedLine* cache = DrawingCacheOf(now);
  ASSERT_NE(cache, nullptr);
  cache->Refresh(now, 0, nullptr);
  EXPECT_EQ(cache->GetKey(), now.GetKey());
  EXPECT_EQ(cache->GetLayoutKey(), now.GetLayoutKey());
  EXPECT_EQ(cache->GetStoredIndent(), now.GetStoredIndent());
  EXPECT_EQ(cache->GetStaffLength(), now.GetStaffLength());
  EXPECT_EQ(cache->GetFlagWord(), now.GetFlagWord());
  EXPECT_EQ(cache->GetSpaceAbove(0), now.GetSpaceAbove(0));
  EXPECT_EQ(cache->GetSpaceBelow(0), now.GetSpaceBelow(0));
  KSpeedLine fresh(kStaffKind, now.GetKey(), now.GetObjList(), 0, now.GetStaffLength(), now.GetStoredIndent(),
                   now.GetFlagWord(), "");
  EXPECT_EQ(AllEntries(*cache), AllEntries(fresh));
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, SpeedLineHandedOn,
    ::testing::Values(Replacement{"the same line", [](KListLine&) {}},
                      Replacement{"a note moved", [](KListLine& l) { ColumnAt(l, 1)->SetNoteValue(0, 20); }},
                      Replacement{"another key", [](KListLine& l) { l.SetKeySignature(3, 0, 0); }},
                      Replacement{"another indent", [](KListLine& l) { l.SetIndent(40); }},
                      Replacement{"other spaces",
                                  [](KListLine& l) {
                                    l.SetSpaceAbove(30, 0);
                                    l.SetSpaceBelow(25, 0);
                                  }},
                      Replacement{"a staff length", [](KListLine& l) { l.SetStaffLength(500); }},
                      Replacement{"other flags", [](KListLine& l) { l.SetFlagWord(0x40); }}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace

}  // namespace k_speed_line_source_test
}  // namespace
