// SPDX-License-Identifier: MIT
// A table of a mesh's undirected edges, each with a record of the caller's: open
// addressing, at most half full, so that each of a mesh's edge uses finds its edge in
// a probe or two. An edge {a, b} is one entry whichever way a triangle walks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvik::mesh {

// The key of the edge between two vertices: the lower number above the higher.
inline uint64_t UndirectedEdgeKey(uint32_t a, uint32_t b) {
  return a <= b ? uint64_t{a} << 32 | b : uint64_t{b} << 32 | a;
}

template <typename Record>
class EdgeTable {
 public:
  static constexpr uint64_t kNoEdge = UINT64_MAX;

  struct Entry {
    uint64_t key = kNoEdge;
    Record record{};
  };

  // Room for `uses` edge uses, which are at most as many edges.
  explicit EdgeTable(std::size_t uses) {
    std::size_t capacity = 16;
    while (capacity < 2 * uses) capacity *= 2;
    entries_.resize(capacity);
    mask_ = capacity - 1;
  }

  // The record of the edge between `a` and `b`, new (value-initialised) on first use.
  Record& At(uint32_t a, uint32_t b) {
    const uint64_t key = UndirectedEdgeKey(a, b);
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
    while (entries_[slot].key != key && entries_[slot].key != kNoEdge) slot = (slot + 1) & mask_;
    entries_[slot].key = key;
    return entries_[slot].record;
  }

  // Every slot; those of no edge have the key kNoEdge.
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::size_t mask_ = 0;
};

}  // namespace torvik::mesh
