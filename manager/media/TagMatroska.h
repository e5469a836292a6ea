#pragma once
// The duration of Matroska and WebM files: the segment information's duration times
// its timecode scale.
#include "manager/media/TagRange.h"

#include <cstddef>
#include <cstdint>

// Whether n bytes at p begin an EBML header.
bool IsMatroska(const uint8_t* p, size_t n);

// The duration of the file that range holds from its first byte; 0 when its segment
// information gives none or comes only after the first cluster.
int64_t MatroskaDuration(const TagRange& range);
