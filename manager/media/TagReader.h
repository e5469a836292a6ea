#pragma once
// Finds the tags of a media file by its content and reads title, artist, album and
// track from them: ID3v2, APE and ID3v1 tags of MPEG and other plain audio files (an
// ID3v2 tag also behind other bytes, up to the first MPEG frame in the first 64 KiB),
// Vorbis comments of FLAC and Ogg files, MP4 items, ASF attributes, the tags of WAVE
// and AIFF files and the titles of tracker modules (MOD, S3M, XM, IT). When a file has
// several tags, each field comes from the highest-ranking tag that has it.
//
// The duration comes from the headers of the same blocks, or of one more small block
// when a header lies outside them: MPEG audio (Xing, Info or VBRI frame, else the
// bit rate of the first frames), FLAC, Ogg Vorbis, Opus, Speex and FLAC (the last page),
// MP4 and QuickTime, ASF, WAVE (RF64 too), AIFF, AVI, Matroska and WebM.
#include "manager/media/TagInfo.h"
#include "manager/media/TagSource.h"

// True when the file holds at least one tag of those kinds, even an empty one; the
// duration is filled in either way.
bool ReadTags(TagSource& source, TagInfo& info);
