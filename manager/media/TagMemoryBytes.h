#pragma once
// A file's bytes served from memory, with a count of the reads made.
#include "manager/media/TagFileBytes.h"

#include <cstring>

class TagMemoryBytes : public TagFileBytes {
public:
    TagMemoryBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t ReadAt(uint64_t offset, uint8_t* dst, size_t size) override
    {
        ++reads_;
        if (offset >= size_) return 0;
        size_t n = size_ - static_cast<size_t>(offset);
        if (n > size) n = size;
        std::memcpy(dst, data_ + offset, n);
        return n;
    }
    bool Length(uint64_t& length) override
    {
        ++lengthQueries_;
        length = size_;
        return true;
    }

    int reads() const { return reads_; }
    int lengthQueries() const { return lengthQueries_; }

private:
    const uint8_t* data_;
    size_t size_;
    int reads_ = 0;
    int lengthQueries_ = 0;
};
