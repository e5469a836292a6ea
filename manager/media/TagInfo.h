#pragma once
// What the tag readers find in a file.
#include <cstdint>
#include <string>

struct TagInfo {
    std::u16string title;
    std::u16string artist;
    std::u16string album;
    uint32_t track = 0;  // 0 = none

    bool Complete() const { return !title.empty() && !artist.empty() && !album.empty() && track != 0; }

    // Fills the fields still empty from a tag of lower rank in the same file.
    void FillFrom(const TagInfo& other)
    {
        if (title.empty()) title = other.title;
        if (artist.empty()) artist = other.artist;
        if (album.empty()) album = other.album;
        if (track == 0) track = other.track;
    }
};
