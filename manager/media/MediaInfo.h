#pragma once
#include "manager/model/PlayItem.h"

#include <cstdint>

// Fills title, artist, album, track (and, from the platform reader, duration) of an
// item from its media file: first from its tags (CTagFile), else from the header
// attributes of the Windows Media Format reader. An item left without a title gets its
// file name without extension. True when one of the readers succeeded.
// Manager thread only (it needs COM, which the thread initialises).
bool ReadMediaInfo(PlayItem& item);

// The platform reader's part of ReadMediaInfo: title, album, artist, track and duration
// from the header attributes of the Windows Media Format reader. Only files that begin
// with an ASF header object are handed to it. True when it opened the file.
// Manager thread only.
bool ReadHeaderAttributes(PlayItem& item);

// The length of the part of a file that an item plays (from begin to end, 0 = to the
// end of the file), given the whole file's length; never below 0.
int64_t SliceDuration(int64_t fileDuration, int64_t begin, int64_t end);
