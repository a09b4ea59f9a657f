#pragma once
// The entry words of one note column as the clipboard stream carries them:
// a pair of words a note or mark. Most columns hold one or two (a note and
// its fret, an accidental), which are kept in the record itself; a column
// with more keeps them all in a block of its own. A copy or an undo
// snapshot of a long line holds hundreds of columns, so that a block for
// every column would cost an allocation each, and room besides.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

class ClipEntries {
 public:
  using value_type = std::pair<int, int>;

  ClipEntries() = default;
  ClipEntries(std::initializer_list<value_type> entries) {
    reserve(entries.size());
    for (const value_type& entry : entries) emplace_back(entry.first, entry.second);
  }
  ClipEntries(const ClipEntries& other) { *this = other; }
  ClipEntries(ClipEntries&& other) noexcept { *this = std::move(other); }
  ClipEntries& operator=(const ClipEntries& other) {
    if (this == &other) return *this;
    clear();
    reserve(other.size());
    for (const value_type& entry : other) emplace_back(entry.first, entry.second);
    return *this;
  }
  ClipEntries& operator=(ClipEntries&& other) noexcept {
    if (this == &other) return *this;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    std::copy(std::begin(other.m_inline), std::end(other.m_inline), std::begin(m_inline));
    m_block = std::move(other.m_block);
    other.m_size = 0;
    other.m_capacity = kInline;
    return *this;
  }
  ~ClipEntries() = default;

  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  const value_type& operator[](std::size_t i) const { return data()[i]; }
  const value_type* begin() const { return data(); }
  const value_type* end() const { return data() + m_size; }

  void clear() { m_size = 0; }
  // Room for `count` entries: past the ones kept in place, one block.
  void reserve(std::size_t count) {
    if (count > m_capacity) Grow(static_cast<std::uint32_t>(count));
  }
  void emplace_back(int first, int second) {
    if (m_size == m_capacity) Grow(m_capacity * 2);
    data()[m_size++] = value_type(first, second);
  }

  bool operator==(const ClipEntries& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
  }

 private:
  static constexpr std::uint32_t kInline = 2;

  value_type* data() { return m_block ? m_block.get() : m_inline; }
  const value_type* data() const { return m_block ? m_block.get() : m_inline; }

  void Grow(std::uint32_t capacity) {
    auto block = std::make_unique<value_type[]>(capacity);
    std::copy(begin(), end(), block.get());
    m_block = std::move(block);
    m_capacity = capacity;
  }

  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = kInline;
  value_type m_inline[kInline]{};
  std::unique_ptr<value_type[]> m_block;
};
