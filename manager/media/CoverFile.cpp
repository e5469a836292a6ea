#include "manager/media/CoverFile.h"

#include "fw/ScopedHandle.h"
#include "manager/media/CoverPicture.h"
#include "manager/media/Win32FileBytes.h"

bool ReadCoverFile(const std::wstring& path, CoverPicture& picture)
{
    picture = CoverPicture();
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    Win32FileBytes bytes(file.get());
    TagSource source(bytes);
    return ReadCoverPicture(source, picture);
}
