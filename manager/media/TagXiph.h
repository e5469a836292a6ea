#pragma once
// Vorbis comments, as FLAC files and Ogg streams carry them, and the FLAC metadata
// blocks that hold them.
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"
#include "manager/media/TagXiphStream.h"

// Reads a Vorbis comment (vendor string, then FIELD=value pairs). True when its
// vendor string and count are there.
bool ReadXiphComment(TagXiphStream& comment, TagInfo& info);

// Reads the comment block of the FLAC stream that begins range ("fLaC" and metadata
// blocks). True when the stream has one.
bool ReadFlac(const TagRange& range, TagInfo& info);
