/*
 * Implements a doubly linked list of CObject pointers. Its nodes come from a pool kept for the
 * Node type, and a POSITION is a node handle. Link and Unlink are the only places where
 * neighbours, head, tail and count change one node at a time. The bulk moves (move construction,
 * move assignment and TakeTail) hand whole chains over and leave the source empty. Serialize
 * writes the count and then each element; loading appends what it reads.
 */
#include "platform/CObList.h"

#include "platform/BlockPool.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL(CObList, CObject, 0);

// The size argument is ignored; the pool hands out blocks for Node.
void* CObList::Node::operator new(std::size_t) { return PoolOf<Node>().Allocate(); }

void CObList::Node::operator delete(void* node) noexcept { PoolOf<Node>().Free(node); }

CObList::CObList(int) {}

CObList::~CObList() { RemoveAll(); }

CObList::CObList(CObList&& other) noexcept
    : CObject(other), m_head(other.m_head), m_tail(other.m_tail), m_count(other.m_count) {
  other.m_head = other.m_tail = nullptr;
  other.m_count = 0;
}

CObList& CObList::operator=(CObList&& other) noexcept {
  if (this != &other) {
    RemoveAll();
    m_head = other.m_head;
    m_tail = other.m_tail;
    m_count = other.m_count;
    other.m_head = other.m_tail = nullptr;
    other.m_count = 0;
  }
  return *this;
}

CObList::Node* CObList::Link(Node* before, Node* after, CObject* element) {
  // A null before makes the node the new head, and a null after makes it the new tail. Example:
  // AddHead on an empty list sets both m_head and m_tail to the node.
  Node* node = new Node{after, before, element};
  (before != nullptr ? before->next : m_head) = node;
  (after != nullptr ? after->prev : m_tail) = node;
  ++m_count;
  return node;
}

// Patches the neighbours, or head and tail at the ends, then frees only the node. The element
// pointer goes back to callers such as RemoveHead.
void CObList::Unlink(Node* node) {
  (node->prev != nullptr ? node->prev->next : m_head) = node->next;
  (node->next != nullptr ? node->next->prev : m_tail) = node->prev;
  delete node;
  --m_count;
}

CObject* CObList::RemoveHead() {
  if (m_head == nullptr) return nullptr;
  CObject* element = m_head->element;
  Unlink(m_head);
  return element;
}

CObject* CObList::RemoveTail() {
  if (m_tail == nullptr) return nullptr;
  CObject* element = m_tail->element;
  Unlink(m_tail);
  return element;
}

POSITION CObList::AddHead(CObject* element) { return PositionOf(Link(nullptr, m_head, element)); }

POSITION CObList::AddTail(CObject* element) { return PositionOf(Link(m_tail, nullptr, element)); }

void CObList::AddHead(const CObList* list) {
  if (list == nullptr) return;
  // Walk from the tail, counting, so that adding a list to itself ends.
  Node* node = list->m_tail;
  // Adding in reverse at the head keeps the order: A,B,C goes in as C, then B, then A, which
  // leaves A,B,C in front.
  for (int n = list->m_count; n > 0; --n, node = node->prev) AddHead(node->element);
}

void CObList::AddTail(const CObList* list) {
  if (list == nullptr) return;
  Node* node = list->m_head;
  // The count is read once, so adding a list to itself doubles it and stops.
  for (int n = list->m_count; n > 0; --n, node = node->next) AddTail(node->element);
}

void CObList::TakeTail(CObList& other) {
  // Splices the whole chain in constant time and empties the other list; taking from itself or
  // from an empty list does nothing.
  if (&other == this || other.m_head == nullptr) return;
  if (m_tail == nullptr) {
    m_head = other.m_head;
  } else {
    m_tail->next = other.m_head;
    other.m_head->prev = m_tail;
  }
  m_tail = other.m_tail;
  m_count += other.m_count;
  other.m_head = other.m_tail = nullptr;
  other.m_count = 0;
}

void CObList::RemoveAll() {
  while (m_head != nullptr) {
    Node* next = m_head->next;
    delete m_head;
    m_head = next;
  }
  m_tail = nullptr;
  m_count = 0;
}

void CObList::SetAt(POSITION position, CObject* element) {
  if (Node* node = NodeOf(position)) node->element = element;
}

void CObList::RemoveAt(POSITION position) {
  if (Node* node = NodeOf(position)) Unlink(node);
}

POSITION CObList::InsertBefore(POSITION position, CObject* element) {
  Node* node = NodeOf(position);
  // A null position inserts at the head, and InsertAfter likewise appends at the tail.
  if (node == nullptr) return AddHead(element);
  return PositionOf(Link(node->prev, node, element));
}

POSITION CObList::InsertAfter(POSITION position, CObject* element) {
  Node* node = NodeOf(position);
  if (node == nullptr) return AddTail(element);
  return PositionOf(Link(node, node->next, element));
}

POSITION CObList::Find(const CObject* element, POSITION startAfter) const {
  // The search begins after startAfter, so repeated calls step through duplicates of the same
  // element.
  Node* node = startAfter != nullptr ? NodeOf(startAfter)->next : m_head;
  for (; node != nullptr; node = node->next) {
    if (node->element == element) return PositionOf(node);
  }
  return nullptr;
}

POSITION CObList::FindIndex(int index) const {
  // Walks from the head: index 2 takes two steps and yields the third node. Out-of-range indexes
  // give null.
  if (index < 0 || index >= m_count) return nullptr;
  Node* node = m_head;
  while (index-- > 0) node = node->next;
  return PositionOf(node);
}

// Loading appends to whatever the list already holds; it does not clear the list first.
void CObList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD>(m_count));
    for (Node* node = m_head; node != nullptr; node = node->next) ar.WriteObject(node->element);
  } else {
    // Each element read needs at least two bytes, so a huge count in a
    // damaged file ends at the end of the data, not in memory.
    for (DWORD n = ar.ReadCount(); n > 0; --n) AddTail(ar.ReadObject(nullptr));
  }
}
