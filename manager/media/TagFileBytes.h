#pragma once
// The bytes of one open media file as the tag readers get them. The Win32 side reads
// them with ReadFile; tests and the fuzzer serve them from memory.
#include <cstddef>
#include <cstdint>

class TagFileBytes {
public:
    virtual ~TagFileBytes() = default;
    // Reads up to size bytes at offset into dst and returns how many were read: fewer
    // only at the end of the file, 0 also when the read fails.
    virtual size_t ReadAt(uint64_t offset, uint8_t* dst, size_t size) = 0;
    // The file's length in bytes; false when it cannot be had.
    virtual bool Length(uint64_t& length) = 0;
};
