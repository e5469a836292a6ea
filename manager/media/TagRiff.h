#pragma once
// Tags in RIFF WAVE files (a LIST INFO chunk and an "id3 " chunk) and AIFF files (an
// "ID3 " chunk); the duration of those (RF64 WAVE files included) and of AVI files.
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"

// Reads the WAVE, AIFF or AVI file that begins range. True when one of the tag chunks
// is there.
bool ReadRiff(const TagRange& range, TagInfo& info);
