// The string-keyed object map.

#include <gtest/gtest.h>

#include <vector>

#include "platform/CMapStringToOb.h"

namespace {
namespace c_map_string_to_ob_test {

namespace {

// Counts its deletions, so that the map's ownership rules show.
struct Counted : CObject {
  // Each instance adds one to a counter it shares, so a test can see whether the map deleted it.
  explicit Counted(int* deleted) : m_deleted(deleted) {}
  ~Counted() override { ++*m_deleted; }
  int* m_deleted;
};

TEST(CMapStringToOb, LookupSetReplaceAndRemove) {
  int deleted = 0;
  Counted a(&deleted), b(&deleted);
  CMapStringToOb map(4);
  CObject* found = &a;
  EXPECT_FALSE(map.Lookup("key", found));
  EXPECT_EQ(found, &a);  // untouched on a miss
  map.SetAt("key", &a);
  map.SetAt("Key", &b);  // keys are case sensitive
  ASSERT_TRUE(map.Lookup("key", found));
  EXPECT_EQ(found, &a);
  map.SetAt("key", &b);
  ASSERT_TRUE(map.Lookup("key", found));
  EXPECT_EQ(found, &b);
  // The second SetAt on "key" replaced the value, so two keys remain, not three.
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_TRUE(map.RemoveKey("key"));
  EXPECT_FALSE(map.RemoveKey("key"));
  EXPECT_EQ(map.GetCount(), 1);
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(deleted, 0);  // the map never deletes what it holds
}

TEST(CMapStringToOb, IterationVisitsEveryKeyInByteOrder) {
  CMapStringToOb map;
  int deleted = 0;
  Counted one(&deleted), two(&deleted), three(&deleted);
  map.SetAt("b", &two);
  // The length argument keeps the NUL inside the key.
  map.SetAt(CString("a\0x", 3), &one);  // keys may hold any byte
  // operator[] gives a slot that can be assigned, adding the key if it is new.
  map[CString("c")] = &three;
  std::vector<std::string> keys;
  std::vector<CObject*> values;
  for (POSITION position = map.GetStartPosition(); position != nullptr;) {
    CString key;
    CObject* value = nullptr;
    // Fills key and value, and moves position on, to null after the last entry.
    map.GetNextAssoc(position, key, value);
    keys.push_back(key.Str());
    values.push_back(value);
  }
  // Byte order puts "a\0x" before "b".
  EXPECT_EQ(keys, (std::vector<std::string>{std::string("a\0x", 3), "b", "c"}));
  EXPECT_EQ(values, (std::vector<CObject*>{&one, &two, &three}));
  EXPECT_EQ(CMapStringToOb().GetStartPosition(), nullptr);
}

TEST(CMapStringToOb, DeleteAllValuesDeletesAndEmpties) {
  int deleted = 0;
  CMapStringToOb map;
  map.SetAt("x", new Counted(&deleted));
  map.SetAt("y", new Counted(&deleted));
  // Unlike RemoveAll, DeleteAllValues deletes each value before emptying the map.
  map.DeleteAllValues();
  EXPECT_EQ(deleted, 2);
  EXPECT_TRUE(map.IsEmpty());
}

}  // namespace

}  // namespace c_map_string_to_ob_test
}  // namespace
