#pragma once
// Vorbis comments, as FLAC files and Ogg streams carry them, and the FLAC metadata
// blocks that hold them.
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"
#include "manager/media/TagXiphStream.h"

#include <cstddef>
#include <cstdint>

// Reads a Vorbis comment (vendor string, then FIELD=value pairs). True when its
// vendor string and count are there.
bool ReadXiphComment(TagXiphStream& comment, TagInfo& info);

// Reads the comment block of the FLAC stream that begins range ("fLaC" and metadata
// blocks), and its duration from the STREAMINFO block. True when the stream has a
// comment.
bool ReadFlac(const TagRange& range, TagInfo& info);

constexpr size_t kFlacStreamInfoSize = 34;

// The duration that the body of a STREAMINFO block gives (its total samples over its
// sample rate); 0 when either is 0.
int64_t FlacStreamInfoDuration(const uint8_t* streamInfo);
