#pragma once
// The tag library's class: reads title, artist, album and track number of a media file
// from its tags (ID3v2, ID3v1, APE, Vorbis comments of FLAC and Ogg, MP4 items, ASF
// attributes, WAVE and AIFF chunks), and its duration from its headers in the same
// reads. One object per file, created on the stack.
#include <cstdint>
#include <string>

class CTagFile {
public:
    CTagFile() = default;
    CTagFile(const CTagFile&) = delete;
    CTagFile& operator=(const CTagFile&) = delete;

    // Opens the file, reads the few byte ranges its tags and headers lie in and closes
    // it again. True when the file's tags were read; false when it cannot be opened or
    // has none of the tags above. The fields are cleared first and keep what the tags
    // hold, empty texts and track 0 included; duration is filled in also when the file
    // has no tags.
    bool Open(const wchar_t* path);
    bool Open(const std::wstring& path) { return Open(path.c_str()); }

    std::wstring title;
    std::wstring artist;
    std::wstring album;
    unsigned track = 0;    // 0 = none
    int64_t duration = 0;  // the whole file's, in 100-ns units; 0 = the headers give none
};
