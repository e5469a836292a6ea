#include "manager/media/TagFile.h"

#include "fw/ScopedHandle.h"
#include "manager/media/TagFileBytes.h"
#include "manager/media/TagReader.h"
#include "manager/media/TagSource.h"

#include <windows.h>

#include <algorithm>
#include <limits>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide strings are UTF-16 on Windows");

namespace {

// Positioned reads on one handle: each ReadFile carries its offset, so no call moves
// the file pointer, and a block costs a single call.
class Win32FileBytes : public TagFileBytes {
public:
    explicit Win32FileBytes(HANDLE file) : file_(file) {}

    size_t ReadAt(uint64_t offset, uint8_t* dst, size_t size) override
    {
        size_t done = 0;
        while (done < size) {
            OVERLAPPED at = {};
            uint64_t pos = offset + done;
            at.Offset = static_cast<DWORD>(pos);
            at.OffsetHigh = static_cast<DWORD>(pos >> 32);
            DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, std::numeric_limits<DWORD>::max()));
            DWORD got = 0;
            // A file gives fewer bytes than asked only at its end (where ReadFile fails
            // with ERROR_HANDLE_EOF); asking again would cost a call for nothing.
            if (!ReadFile(file_, dst + done, chunk, &got, &at)) break;
            done += got;
            if (got < chunk) break;
        }
        return done;
    }

    bool Length(uint64_t& length) override
    {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(file_, &size)) return false;
        length = static_cast<uint64_t>(size.QuadPart);
        return true;
    }

private:
    HANDLE file_;
};

std::wstring Wide(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}

}  // namespace

bool CTagFile::Open(const wchar_t* path)
{
    title.clear();
    artist.clear();
    album.clear();
    track = 0;
    duration = 0;
    UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // The readers of added files call this on several threads: each has its own pool.
    thread_local TagBlockPool pool(TagSource::kBlockSize);
    Win32FileBytes bytes(file.get());
    TagSource source(bytes, pool);
    TagInfo info;
    const bool found = ReadTags(source, info);
    duration = info.duration;
    if (!found) return false;
    title = Wide(info.title);
    artist = Wide(info.artist);
    album = Wide(info.album);
    track = info.track;
    return true;
}
