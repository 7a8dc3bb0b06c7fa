// SPDX-License-Identifier: MIT
// Sorting of a grid's nearly ordered records (edges, triangle corners) keyed by a
// vertex number: bucketed by that number, then each short bucket sorted on its own.
// A general sort of such records runs into its slow cases.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvik::mesh {

// Sorts `items` by `bucketOf(item)`, a number below `bucketCount`, and within one
// bucket by `less`; items that both leave equal keep no particular order.
template <typename Item, typename BucketOf, typename Less>
void SortInBuckets(std::vector<Item>& items, std::size_t bucketCount, BucketOf bucketOf,
                   Less less) {
  std::vector<uint32_t> start(bucketCount + 1, 0);
  for (const Item& item : items) ++start[bucketOf(item)];
  uint32_t sum = 0;
  for (uint32_t& bucket : start) {
    const uint32_t size = bucket;
    bucket = sum;
    sum += size;
  }
  std::vector<Item> sorted(items.size());
  std::vector<uint32_t> next(start.begin(), start.end() - 1);
  for (const Item& item : items) sorted[next[bucketOf(item)]++] = item;
  for (std::size_t bucket = 0; bucket < bucketCount; ++bucket) {
    std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(start[bucket]),
              sorted.begin() + static_cast<std::ptrdiff_t>(start[bucket + 1]), less);
  }
  items.swap(sorted);
}

}  // namespace torvik::mesh
