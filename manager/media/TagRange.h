#pragma once
// A stretch of bytes that one tag reader walks: part of the file, fetched on demand
// through a TagSource, or bytes in memory (a tag whose unsynchronisation was undone).
#include "manager/media/TagSource.h"

#include <cstddef>
#include <cstdint>

class TagRange {
public:
    TagRange(TagSource& source, uint64_t start, uint64_t size);
    TagRange(const uint8_t* data, size_t size);

    uint64_t size() const { return size_; }
    // n bytes at offset into the range; nullptr when they are not all inside it or not
    // in the file.
    const uint8_t* Get(uint64_t offset, size_t n) const;
    // Up to n bytes at offset, cut at the end of the range or of the file; got
    // receives how many.
    const uint8_t* GetUpTo(uint64_t offset, size_t n, size_t& got) const;
    // The part from offset on, of at most size bytes.
    TagRange Sub(uint64_t offset, uint64_t size) const;
    // The range's size cut at the end of the file; false when the file's length cannot
    // be had.
    bool SizeInFile(uint64_t& size) const;

private:
    TagSource* source_ = nullptr;
    const uint8_t* data_ = nullptr;
    uint64_t start_ = 0;
    uint64_t size_ = 0;
};
