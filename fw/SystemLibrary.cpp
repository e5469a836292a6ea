#include "fw/SystemLibrary.h"

#include <string>

HMODULE LoadSystemLibrary(const wchar_t* fileName)
{
    wchar_t folder[MAX_PATH];
    const UINT len = GetSystemDirectoryW(folder, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, len) + L"\\" + fileName;
    // A full path, and the library's own imports searched from its folder too.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
