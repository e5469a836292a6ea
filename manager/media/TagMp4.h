#pragma once
// iTunes-style metadata of MP4 files (the items of moov/udta/meta/ilst) and their
// duration (the movie header's, or the longest track's).
#include "manager/media/CoverChoice.h"
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"

// Reads the MP4 file that range holds from its first atom to its end. True when the
// file has an ilst atom.
bool ReadMp4(const TagRange& range, TagInfo& info);

// Offers the pictures of the covr item to choice. True when the file has one.
bool ReadMp4Pictures(const TagRange& range, CoverChoice& choice);
