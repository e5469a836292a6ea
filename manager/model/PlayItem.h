#pragma once
#include <cstdint>
#include <string>

// One media file, or one track of a CUE sheet. The fields from id to end form the
// 40-byte fixed part that the clipboard item format copies as it stands.
struct PlayItem {
    int32_t id = 0;  // row id in the playitem table; 0 while not stored
    int32_t reserved1 = 0;
    uint32_t track = 0;  // 0 = none
    int32_t reserved2 = 0;
    int64_t duration = 0;  // 100-ns units; 0 = not measured
    int64_t begin = 0;     // offset in the file, 100-ns units
    int64_t end = 0;       // offset in the file, 100-ns units; 0 = end of file
    std::wstring path;
    std::wstring title;
    std::wstring album;
    std::wstring artist;
    int32_t refs = 0;
    // The last try to play it failed: the list greys it and tells why (openError, the
    // system's HRESULT of that try). Stored with the item until a try opens it.
    bool openFailed = false;
    int32_t openError = 0;
};
