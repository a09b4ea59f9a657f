// Bytes with no structure a file format could mistake for its own: an
// xorshift sequence from the seed given, the same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stavlin_test {

inline std::vector<std::uint8_t> BytePattern(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t x = seed;
  for (std::uint8_t& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<std::uint8_t>(x);
  }
  return bytes;
}

}  // namespace stavlin_test
