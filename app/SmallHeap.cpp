#include "app/SmallHeap.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace smallheap {
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = kMaxSmall / kGranule;
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kRange = size_t{1} << 30;  // reserved once, committed a chunk at a time
constexpr size_t kChunks = kRange / kChunk;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    SRWLOCK lock;
    FreeBlock* free;  // blocks given back, taken first
    char* next;       // the unused rest of the class's newest chunk
    char* end;
};

// Everything here is constant-initialised (zero is SRWLOCK_INIT): operator new runs
// before any constructor of the program does.
SizeClass classes[kClasses];
std::atomic<char*> rangeBase{nullptr};
std::atomic<bool> noRange{false};
SRWLOCK chunkLock = SRWLOCK_INIT;
size_t chunksUsed = 0;                   // under chunkLock
unsigned char chunkClass[kChunks] = {};  // written before the chunk's first block is handed out

char* Base()
{
    char* base = rangeBase.load(std::memory_order_acquire);
    if (base || noRange.load(std::memory_order_relaxed)) return base;
    auto* reserved = static_cast<char*>(VirtualAlloc(nullptr, kRange, MEM_RESERVE, PAGE_NOACCESS));
    if (!reserved) {
        noRange.store(true, std::memory_order_relaxed);
        return nullptr;
    }
    char* expected = nullptr;
    if (!rangeBase.compare_exchange_strong(expected, reserved, std::memory_order_acq_rel)) {
        VirtualFree(reserved, 0, MEM_RELEASE);  // another thread was first
        return expected;
    }
    return reserved;
}

// A newly committed chunk for class index cls, or null when the range is used up.
char* NewChunk(size_t cls)
{
    char* base = Base();
    if (!base) return nullptr;
    AcquireSRWLockExclusive(&chunkLock);
    char* chunk = nullptr;
    if (chunksUsed < kChunks) {
        char* at = base + chunksUsed * kChunk;
        if (VirtualAlloc(at, kChunk, MEM_COMMIT, PAGE_READWRITE)) {
            chunkClass[chunksUsed] = static_cast<unsigned char>(cls);
            ++chunksUsed;
            chunk = at;
        }
    }
    ReleaseSRWLockExclusive(&chunkLock);
    return chunk;
}

void* AllocateSmall(size_t size)
{
    const size_t bytes = ClassSize(size);
    const size_t cls = bytes / kGranule - 1;
    SizeClass& c = classes[cls];
    AcquireSRWLockExclusive(&c.lock);
    void* block = nullptr;
    if (c.free) {
        block = c.free;
        c.free = c.free->next;
    } else {
        if (static_cast<size_t>(c.end - c.next) < bytes) {
            // What is left of the old chunk (less than one block) stays unused.
            if (char* chunk = NewChunk(cls)) {
                c.next = chunk;
                c.end = chunk + kChunk;
            }
        }
        if (static_cast<size_t>(c.end - c.next) >= bytes) {
            block = c.next;
            c.next += bytes;
        }
    }
    ReleaseSRWLockExclusive(&c.lock);
    return block;
}

void* Allocate(size_t size)
{
    if (size <= kMaxSmall) {
        if (void* block = AllocateSmall(size)) return block;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void Free(void* p)
{
    if (!p) return;
    if (!Owns(p)) {
        std::free(p);
        return;
    }
    const size_t index =
        static_cast<size_t>(static_cast<char*>(p) - rangeBase.load(std::memory_order_acquire)) / kChunk;
    SizeClass& c = classes[chunkClass[index]];
    auto* block = static_cast<FreeBlock*>(p);
    AcquireSRWLockExclusive(&c.lock);
    block->next = c.free;
    c.free = block;
    ReleaseSRWLockExclusive(&c.lock);
}

void* AllocateOrThrow(size_t size)
{
    for (;;) {
        if (void* p = Allocate(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

bool Owns(const void* p)
{
    const char* base = rangeBase.load(std::memory_order_acquire);
    const auto* at = static_cast<const char*>(p);
    return base && at >= base && at < base + kRange;
}

size_t ClassSize(size_t size)
{
    if (size > kMaxSmall) return 0;
    return size == 0 ? kGranule : (size + kGranule - 1) / kGranule * kGranule;
}

}  // namespace smallheap

void* operator new(std::size_t size)
{
    return smallheap::AllocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return smallheap::AllocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return smallheap::AllocateOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return smallheap::AllocateOrThrow(size);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    smallheap::Free(p);
}

void operator delete[](void* p) noexcept
{
    smallheap::Free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    smallheap::Free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    smallheap::Free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    smallheap::Free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    smallheap::Free(p);
}
