#include "manager/media/TagFile.h"

#include "fw/ScopedHandle.h"
#include "manager/media/TagFileBytes.h"
#include "manager/media/TagReader.h"
#include "manager/media/TagSource.h"
#include "manager/media/Win32FileBytes.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide strings are UTF-16 on Windows");

namespace {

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
