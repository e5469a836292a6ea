#pragma once
// Serves a file's bytes to the tag readers in few, large reads. A range that is not in
// memory yet is read as one block of at least blockSize bytes (a block that would run
// past the end of the file starts that much before its end instead, so the tail tags
// come in one read), and every block is kept: headers, frames and tails are then
// served from memory. Pointers handed out stay valid as long as the source lives.
#include "manager/media/TagBlockPool.h"
#include "manager/media/TagFileBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TagSource {
public:
    static constexpr size_t kBlockSize = 64 * 1024;
    // Bytes read at most for one file, whatever its tags claim.
    static constexpr uint64_t kReadBudget = 32 * 1024 * 1024;

    explicit TagSource(TagFileBytes& file, size_t blockSize = kBlockSize);
    // Blocks of the pool's block size come from the pool and go back to it; other
    // sizes, and every block without a pool, are allocated to their exact size.
    TagSource(TagFileBytes& file, TagBlockPool& pool);
    ~TagSource();
    TagSource(const TagSource&) = delete;
    TagSource& operator=(const TagSource&) = delete;

    // size bytes at offset; nullptr when the range is not wholly in the file, a read
    // fails or the budget is spent.
    const uint8_t* Get(uint64_t offset, size_t size);
    // Like Get, but a range running past the end of the file is cut there; got
    // receives the number of bytes available (0 with nullptr when there are none).
    const uint8_t* GetUpTo(uint64_t offset, size_t size, size_t& got);
    // The file's length; asked of the file only when no short read has told it yet.
    bool Length(uint64_t& length);

private:
    struct Block {
        uint64_t start;
        size_t size;  // bytes read
        bool pooled;
        std::unique_ptr<uint8_t[]> bytes;
    };

    const uint8_t* Find(uint64_t offset, size_t size) const;
    const uint8_t* Load(uint64_t offset, size_t size);

    TagFileBytes& file_;
    TagBlockPool* pool_ = nullptr;
    size_t blockSize_;
    std::vector<Block> blocks_;
    uint64_t length_ = 0;
    bool lengthKnown_ = false;
    bool lengthAsked_ = false;
    uint64_t spent_ = 0;
};
