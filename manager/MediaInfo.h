#pragma once
#include "manager/PlayItem.h"

// Fills title, artist, album, track (and, from the platform reader, duration) of an
// item from its media file; an item left without a title gets its file name.
// True when one of the readers succeeded. Manager thread only.
bool ReadMediaInfo(PlayItem& item);
