#pragma once
// Tags in RIFF WAVE files (a LIST INFO chunk and an "id3 " chunk) and AIFF files (an
// "ID3 " chunk).
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"

// Reads the WAVE or AIFF file that begins range. True when one of those chunks is
// there.
bool ReadRiff(const TagRange& range, TagInfo& info);
