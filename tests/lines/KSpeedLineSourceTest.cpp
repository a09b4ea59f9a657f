// A drawing cache whose owner is marked changed builds its entries again
// only when what they are built from changed: a caret that crosses a line, or
// a layout pass, marks lines changed that are the same as before, and a
// repaint of such a line must not pay for a rebuild; any change of a column
// must still reach the entries.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "SpeedLineTestSupport.h"
#include "support/CaseName.h"

namespace speedline {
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
        // Entries built from column 1 on keep column 0 as it was: what the
        // whole line was built from is no longer known.
        Change{"a column changed and the entries built from the next one on",
               [](KListLine& o, KSpeedLine& c) {
                 ColumnAt(o, 0)->SetNoteValue(0, 22);
                 c.Rebuild(o.GetObjList(), 1);
               }}),
    [](const auto& info) { return viewtest::CaseName(info.param.name); });

}  // namespace
}  // namespace speedline
