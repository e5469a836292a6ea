#pragma once
// Vorbis comments, as FLAC files and Ogg streams carry them, and the FLAC metadata
// blocks that hold them.
#include "manager/media/CoverChoice.h"
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"
#include "manager/media/TagXiphStream.h"

#include <cstddef>
#include <cstdint>

// Reads a Vorbis comment (vendor string, then FIELD=value pairs). True when its
// vendor string and count are there.
bool ReadXiphComment(TagXiphStream& comment, TagInfo& info);

// Offers the pictures of a Vorbis comment's METADATA_BLOCK_PICTURE fields (FLAC
// picture blocks in base64) to choice. True when its vendor string and count are there.
bool ReadXiphPictures(TagXiphStream& comment, CoverChoice& choice);

// Reads the comment block of the FLAC stream that begins range ("fLaC" and metadata
// blocks), and its duration from the STREAMINFO block. True when the stream has a
// comment.
bool ReadFlac(const TagRange& range, TagInfo& info);

// Offers the PICTURE blocks of the FLAC stream that begins range to choice. True when
// range begins with "fLaC".
bool ReadFlacPictures(const TagRange& range, CoverChoice& choice);

constexpr size_t kFlacStreamInfoSize = 34;

// The duration that the body of a STREAMINFO block gives (its total samples over its
// sample rate); 0 when either is 0.
int64_t FlacStreamInfoDuration(const uint8_t* streamInfo);
