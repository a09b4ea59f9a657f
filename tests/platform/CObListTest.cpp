/*
 * These tests cover CObList, a doubly linked list of CObject pointers that callers reach through
 * POSITION handles. The fixture supplies numbered TNote objects and keeps ownership of them, so
 * the lists only hold borrowed pointers. Contents reads a list from both ends and checks that the
 * two walks and GetCount agree, so every expectation on it also checks the back links. The cases
 * check that positions survive edits to other nodes, search by element and by index, appending
 * whole lists (including a list to itself), null positions on an empty list, and moves that keep
 * positions valid.
 */
#include "ArchiveTestClasses.h"

#include "platform/CObList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace c_ob_list_test {

namespace {

// Notes numbered 0..n-1 that outlive the lists in a test.
class CObListTest : public testing::Test {
 protected:
  // Grows m_notes on demand until note i exists, giving each new note its own index, which
  // Contents later reads back through pos. Calling Note(3) on a fresh fixture creates notes 0 to
  // 3. Later calls with the same i return the same pointer, so tests can compare elements by
  // identity.
  TNote* Note(int i) {
    while (static_cast<int>(m_notes.size()) <= i) {
      m_notes.push_back(std::make_unique<TNote>(static_cast<WORD>(m_notes.size()), ""));
    }
    return m_notes[static_cast<std::size_t>(i)].get();
  }

  // The list's note numbers, head to tail, checked against a walk from the tail.
  static std::string Contents(const CObList& list) {
    std::string forward;
    std::string backward;
    // GetNext returns the element at pos and moves pos to the next node, or to null after the
    // tail, which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      forward += std::to_string(static_cast<const TNote*>(list.GetNext(pos))->pos);
    }
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
      // The walk from the tail yields numbers in reverse, so each one is inserted at the front to
      // build a string comparable with forward.
      backward.insert(0, std::to_string(static_cast<const TNote*>(list.GetPrev(pos))->pos));
    }
    EXPECT_EQ(forward, backward);
    // One character per note holds only while note numbers stay below 10, as they do in every test
    // here.
    EXPECT_EQ(static_cast<int>(forward.size()), list.GetCount());
    return forward;
  }

 private:
  // Owning the notes here keeps them alive until after each test's local lists are destroyed,
  // because those lists hold raw pointers.
  std::vector<std::unique_ptr<TNote>> m_notes;
};

TEST_F(CObListTest, PositionsStayValidWhileOthersAreInsertedAndRemoved) {
  CObList list;
  const POSITION p1 = list.AddTail(Note(1));
  const POSITION p2 = list.AddTail(Note(2));
  const POSITION p3 = list.AddTail(Note(3));
  const POSITION p0 = list.AddHead(Note(0));
  list.InsertBefore(p2, Note(4));
  list.InsertAfter(p2, Note(5));
  // Trace: the tail adds give 123, the head add gives 0123, inserting 4 before note 2 gives 01423,
  // and inserting 5 after note 2 gives 014253.
  EXPECT_EQ(Contents(list), "014253");

  // Removing other nodes must leave p2 still addressing note 2.
  list.RemoveAt(p1);
  list.RemoveAt(p3);
  list.RemoveAt(p0);
  EXPECT_EQ(Contents(list), "425");
  EXPECT_EQ(list.GetAt(p2), Note(2));

  // The copy walk starts at p2; GetNext returns 2 and moves to 5, and because 5 is now the tail
  // the next GetNext leaves walk null.
  POSITION walk = p2;
  EXPECT_EQ(list.GetNext(walk), Note(2));
  EXPECT_EQ(list.GetAt(walk), Note(5));
  EXPECT_EQ(list.GetNext(walk), Note(5));
  EXPECT_EQ(walk, nullptr);

  list.SetAt(p2, Note(6));
  // GetAt returns a reference, so assigning through it replaces the head element just as SetAt
  // does.
  list.GetAt(list.GetHeadPosition()) = Note(7);
  EXPECT_EQ(Contents(list), "765");
  EXPECT_EQ(list.RemoveHead(), Note(7));
  EXPECT_EQ(list.RemoveTail(), Note(5));
  // Once the head and the tail are removed, only p2's node is left, so it is both the head and the
  // tail.
  EXPECT_EQ(list.GetHeadPosition(), p2);
  EXPECT_EQ(list.GetTailPosition(), p2);
}

TEST_F(CObListTest, SearchesByElementAndIndex) {
  CObList list;
  for (int i : {0, 1, 2, 1}) list.AddTail(Note(i));
  // Find searches from the head and returns the first match, which here is index 1.
  const POSITION first = list.Find(Note(1));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, list.FindIndex(1));
  // With a start position, Find searches only after that node, so it finds the second 1 at index
  // 3, and nothing after index 3.
  EXPECT_EQ(list.Find(Note(1), first), list.FindIndex(3));
  EXPECT_EQ(list.Find(Note(1), list.FindIndex(3)), nullptr);
  EXPECT_EQ(list.Find(Note(9)), nullptr);

  struct Case {
    int index;
    int note;  // -1: no position
  };
  // FindIndex gives null for an index at or past the count (4) and for a negative index.
  const Case cases[] = {{0, 0}, {2, 2}, {3, 1}, {4, -1}, {-1, -1}};
  for (const Case& c : cases) {
    const POSITION pos = list.FindIndex(c.index);
    EXPECT_EQ(pos != nullptr ? static_cast<TNote*>(list.GetAt(pos))->pos : -1, c.note) << c.index;
  }
}

TEST_F(CObListTest, AddsWholeListsInOrderEvenToThemselves) {
  CObList list;
  CObList other;
  list.AddTail(Note(1));
  other.AddTail(Note(2));
  other.AddTail(Note(3));
  // Appending copies other's elements after the 1 to give 123, and prepending them then gives
  // 23123.
  list.AddTail(&other);
  list.AddHead(&other);
  EXPECT_EQ(Contents(list), "23123");
  // Appending a list to itself adds its five elements exactly once, giving ten, rather than also
  // copying the elements it is adding.
  list.AddTail(&list);
  EXPECT_EQ(Contents(list), "2312323123");
  other.AddHead(&other);
  EXPECT_EQ(Contents(other), "2323");
}

TEST_F(CObListTest, NullPositionsAndEmptyListsAreHarmless) {
  CObList list;
  EXPECT_EQ(list.GetHead(), nullptr);
  EXPECT_EQ(list.GetTail(), nullptr);
  EXPECT_EQ(list.RemoveHead(), nullptr);
  EXPECT_EQ(list.RemoveTail(), nullptr);
  POSITION none = nullptr;
  EXPECT_EQ(list.GetNext(none), nullptr);
  EXPECT_EQ(list.GetPrev(none), nullptr);
  list.GetAt(nullptr) = Note(1);  // lands nowhere
  EXPECT_EQ(list.GetAt(nullptr), nullptr);
  list.SetAt(nullptr, Note(1));
  list.RemoveAt(nullptr);
  EXPECT_TRUE(list.IsEmpty());

  // A null position makes InsertAfter append at the tail and InsertBefore prepend at the head: 2,
  // then 12, then 123.
  list.InsertAfter(nullptr, Note(2));   // at the tail
  list.InsertBefore(nullptr, Note(1));  // at the head
  list.InsertAfter(nullptr, Note(3));
  EXPECT_EQ(Contents(list), "123");
}

TEST_F(CObListTest, MovingKeepsPositions) {
  CObList list;
  list.AddTail(Note(1));
  const POSITION p2 = list.AddTail(Note(2));
  // The move hands over the nodes themselves, so p2, taken from the source list, still works on
  // moved and later on list again.
  CObList moved(std::move(list));
  EXPECT_TRUE(list.IsEmpty());  // a moved-from list is empty
  EXPECT_EQ(moved.GetAt(p2), Note(2));
  moved.InsertBefore(p2, Note(3));
  EXPECT_EQ(Contents(moved), "132");
  list = std::move(moved);
  EXPECT_EQ(Contents(list), "132");
  EXPECT_EQ(list.GetTailPosition(), p2);
}

}  // namespace

}  // namespace c_ob_list_test
}  // namespace
