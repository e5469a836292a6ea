#pragma once
// Windows Media (ASF) files: the content description object and the attributes of the
// extended content description, metadata and metadata library objects, and the
// duration from the file properties object.
#include "manager/media/CoverChoice.h"
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"

#include <cstddef>
#include <cstdint>

// Whether n bytes at p begin an ASF header object.
bool IsAsf(const uint8_t* p, size_t n);

// Reads the header object that begins range. True when it holds a content description
// or an attribute object.
bool ReadAsf(const TagRange& range, TagInfo& info);

// Offers the pictures of the WM/Picture attributes to choice. True when range begins
// with an ASF header object.
bool ReadAsfPictures(const TagRange& range, CoverChoice& choice);
