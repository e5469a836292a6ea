#pragma once
// Reading fixed-size integers of either byte order out of a file's bytes.
#include <cstdint>

inline uint16_t LittleEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[1] << 8 | p[0]);
}

inline uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

inline uint64_t LittleEndian64(const uint8_t* p)
{
    return uint64_t(LittleEndian32(p + 4)) << 32 | LittleEndian32(p);
}

inline uint16_t BigEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

inline uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline uint64_t BigEndian64(const uint8_t* p)
{
    return uint64_t(BigEndian32(p)) << 32 | BigEndian32(p + 4);
}
