#pragma once
#include "manager/model/PlayItem.h"

#include <cstdint>

// Fills title, artist, album, track and duration of an item from its media file:
// first from its tags and headers (CTagFile), else from the header attributes of the
// Windows Media Format reader. The headers' duration goes to an item that plays to the
// end of its file (end 0), less its begin. An item left without a title gets its file
// name without extension. True when one of the readers succeeded.
// Manager thread only (it needs COM, which the thread initialises).
bool ReadMediaInfo(PlayItem& item);

// The length of the part of a file that an item plays (from begin to end, 0 = to the
// end of the file), given the whole file's length; never below 0.
int64_t SliceDuration(int64_t fileDuration, int64_t begin, int64_t end);
