#pragma once
// Comments of Ogg streams: Vorbis, Opus, Speex and Ogg FLAC.
#include "manager/media/CoverChoice.h"
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"

// Reads the comment packet of the first logical stream in range. True when the stream
// is one of the kinds above and its comment packet is there.
bool ReadOgg(const TagRange& range, TagInfo& info);

// Offers the pictures of the first logical stream's comment to choice. True when the
// stream is one of the kinds above and its comment packet is there.
bool ReadOggPictures(const TagRange& range, CoverChoice& choice);
