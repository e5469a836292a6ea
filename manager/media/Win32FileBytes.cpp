#include "manager/media/Win32FileBytes.h"

#include <algorithm>
#include <limits>

size_t Win32FileBytes::ReadAt(uint64_t offset, uint8_t* dst, size_t size)
{
    size_t done = 0;
    while (done < size) {
        OVERLAPPED at = {};
        uint64_t pos = offset + done;
        at.Offset = static_cast<DWORD>(pos);
        at.OffsetHigh = static_cast<DWORD>(pos >> 32);
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, std::numeric_limits<DWORD>::max()));
        DWORD got = 0;
        // A file gives fewer bytes than asked only at its end (where ReadFile fails with
        // ERROR_HANDLE_EOF); asking again would cost a call for nothing.
        if (!ReadFile(file_, dst + done, chunk, &got, &at)) break;
        done += got;
        if (got < chunk) break;
    }
    return done;
}

bool Win32FileBytes::Length(uint64_t& length)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_, &size)) return false;
    length = static_cast<uint64_t>(size.QuadPart);
    return true;
}
