#pragma once
// The bytes of one Vorbis comment, read front to back: from a FLAC metadata block in
// place, or across the pages of an Ogg packet. Fields that are not wanted (pictures,
// mostly) are passed over without being copied.
#include <cstddef>
#include <cstdint>

class TagXiphStream {
public:
    virtual ~TagXiphStream() = default;
    // Copies the next n bytes to dst; false when the comment ends before them.
    virtual bool Read(uint8_t* dst, size_t n) = 0;
    // Passes over the next n bytes; false when the comment ends before them.
    virtual bool Skip(uint64_t n) = 0;
};
