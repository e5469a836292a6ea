#pragma once
// The program's own operator new and delete for small blocks (up to 256 bytes): a
// 100,000-entry list is half a million of them, and the system heap under Wine spends
// about half a microsecond on every allocation. Blocks come from 64 KiB chunks of one
// reserved range, one size class per chunk, each class with a free list under its own
// lock; larger blocks, and small ones once the range is used up, go to malloc. Freed
// small blocks are kept for reuse by their class, not given back to the system.
// Linked into the program, the test programs and the benchmarks (plumora_heap).
#include <cstddef>

namespace smallheap {

// The largest size served from the chunks.
constexpr size_t kMaxSmall = 256;

// Whether p was served from the chunks.
bool Owns(const void* p);

// The bytes a size class hands out for a request of size (size rounded up to 16), or 0
// when the request is not small.
size_t ClassSize(size_t size);

}  // namespace smallheap
