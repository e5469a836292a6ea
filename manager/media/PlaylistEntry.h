#pragma once
// One entry of a playlist file, as every format's parser gives it.
#include <cstdint>
#include <string>

struct PlaylistEntry {
    // Where the entry's file lies, as the list writes it: a path, relative or absolute,
    // or a URL. ResolvePlaylistLocation turns it into a path, or tells it is remote.
    std::u16string location;
    // The location is a URI reference (XSPF): percent escapes stand for UTF-8 bytes,
    // also in a relative one.
    bool uri = false;
    std::u16string title;
    std::u16string artist;
    std::u16string album;
    uint32_t track = 0;    // 0 = none
    int64_t duration = 0;  // 100-ns units; 0 = the list gives none
    // A stretch of the file (a CUE track): 100-ns units from its start; end 0 = to the
    // end of the file.
    int64_t begin = 0;
    int64_t end = 0;
};
