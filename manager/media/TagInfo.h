#pragma once
// What the tag readers find in a file: its tags, and its duration from its headers.
#include <cstdint>
#include <string>

struct TagInfo {
    std::u16string title;
    std::u16string artist;
    std::u16string album;
    uint32_t track = 0;    // 0 = none
    int64_t duration = 0;  // 100-ns units; 0 = the headers give none

    bool Complete() const { return !title.empty() && !artist.empty() && !album.empty() && track != 0; }

    // Fills the tag fields still empty from a tag of lower rank in the same file.
    void FillFrom(const TagInfo& other)
    {
        if (title.empty()) title = other.title;
        if (artist.empty()) artist = other.artist;
        if (album.empty()) album = other.album;
        if (track == 0) track = other.track;
    }
};
