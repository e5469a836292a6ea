#pragma once
// The cover picture a media file carries in its tags, found by the file's content: the
// APIC frames of an ID3v2 tag at its start (PIC in version 2.2; before MPEG audio, or
// against the rules before FLAC), the PICTURE blocks of FLAC, the METADATA_BLOCK_PICTURE
// comments of Ogg Vorbis, Opus, Speex and FLAC streams, the covr item of MP4 files and
// the WM/Picture attributes of ASF files. Read only when a picture is wanted: the tag
// reader leaves pictures alone.
#include "manager/media/CoverChoice.h"
#include "manager/media/TagSource.h"

// The front cover when the file has one, else its first picture (CoverChoice). False
// when it has none.
bool ReadCoverPicture(TagSource& source, CoverPicture& picture);
