#pragma once
// The generated media of a test program: its folder's setup.sh writes them into the
// folder that tools/wine-test names in PLUMORA_TEST_MEDIA (a Windows path).
#include <windows.h>

#include <string>

// The media folder, empty when PLUMORA_TEST_MEDIA is not set.
inline std::wstring TestMediaDir()
{
    wchar_t dir[MAX_PATH] = L"";
    const DWORD n = GetEnvironmentVariableW(L"PLUMORA_TEST_MEDIA", dir, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(dir, n) : std::wstring();
}

// A file of the media folder.
inline std::wstring TestMedia(const std::wstring& name)
{
    return TestMediaDir() + L"\\" + name;
}
