#pragma once
// CUE sheet scanning: a pure function of the sheet's bytes, no platform calls.
#include <cstdint>
#include <string>
#include <vector>

// One playable track of a sheet.
struct CueItem {
    uint32_t track = 0;
    int64_t begin = 0;     // 100-ns units inside the audio file
    int64_t end = 0;       // 0 = end of file
    int64_t duration = 0;  // end - begin when end is later, else 0
    std::u16string path;   // the sheet's folder followed by the FILE text
    std::u16string title;
    std::u16string album;
    std::u16string artist;
};
