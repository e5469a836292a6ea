#pragma once
// Finds the tags of a media file by its content and reads title, artist, album and
// track from them: ID3v2, APE and ID3v1 tags of MPEG and other plain audio files,
// Vorbis comments of FLAC and Ogg files, MP4 items, ASF attributes and the tags of
// WAVE and AIFF files. When a file has several tags, each field comes from the
// highest-ranking tag that has it.
#include "manager/media/TagInfo.h"
#include "manager/media/TagSource.h"

// True when the file holds at least one tag of those kinds, even an empty one.
bool ReadTags(TagSource& source, TagInfo& info);
