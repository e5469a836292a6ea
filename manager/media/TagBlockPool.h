#pragma once
// Block buffers that a TagSource gives back when it is done, for the next file's source
// to take again: reading a file then allocates nothing in the common case. Under Wine
// this matters: with one 64 KiB block alive, allocating a second costs more than
// reading it. One pool per thread; not to be shared between threads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TagBlockPool {
public:
    explicit TagBlockPool(size_t blockSize, size_t kept = 4) : blockSize_(blockSize), kept_(kept) {}
    TagBlockPool(const TagBlockPool&) = delete;
    TagBlockPool& operator=(const TagBlockPool&) = delete;

    size_t blockSize() const { return blockSize_; }
    // A buffer of blockSize bytes, a kept one when there is one.
    std::unique_ptr<uint8_t[]> Take();
    // Keeps a buffer of blockSize bytes for the next Take, while fewer than kept are.
    void Give(std::unique_ptr<uint8_t[]> buffer);

private:
    size_t blockSize_;
    size_t kept_;
    std::vector<std::unique_ptr<uint8_t[]>> buffers_;
};
