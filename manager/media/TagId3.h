#pragma once
// ID3v2 (versions 2.2, 2.3 and 2.4) and ID3v1 tags.
#include "manager/media/CoverChoice.h"
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"

#include <cstdint>

// Whether the 10 bytes at p are an ID3v2 header; length receives the whole tag's
// length (header, frames, padding and footer).
bool Id3v2Header(const uint8_t* p, uint64_t& length);

// Reads the ID3v2 tag that begins range. True when the range begins with an ID3v2
// header, even if no frame can be read; length as for Id3v2Header.
bool ReadId3v2(const TagRange& range, TagInfo& info, uint64_t& length);

// Offers the pictures of the ID3v2 tag that begins range to choice. True and length as
// for ReadId3v2.
bool ReadId3v2Pictures(const TagRange& range, CoverChoice& choice, uint64_t& length);

// Reads the 128 bytes of an ID3v1 tag at p. True when they are one.
bool ReadId3v1(const uint8_t* p, TagInfo& info);
