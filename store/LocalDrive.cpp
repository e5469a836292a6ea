#include "store/LocalDrive.h"

#include <cwctype>
#include <vector>

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, wcslen(prefix), prefix) == 0;
}

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// "X:" at the start of the text gives "X:\".
std::wstring DriveLetterRoot(const std::wstring& text)
{
    if (text.size() < 2 || !IsDriveLetter(text[0]) || text[1] != L':') return std::wstring();
    if (text.size() > 2 && !IsSeparator(text[2])) return std::wstring();
    return std::wstring(1, static_cast<wchar_t>(std::towupper(text[0]))) + L":\\";
}

}  // namespace

std::wstring VolumeRoot(const std::wstring& path)
{
    // Device paths: "\\?\" and "\\.\" followed by a drive, UNC\, or a volume name.
    if (StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\")) {
        const std::wstring rest = path.substr(4);
        if (rest.size() >= 4 && _wcsnicmp(rest.c_str(), L"UNC", 3) == 0 && IsSeparator(rest[3])) return std::wstring();
        if (_wcsnicmp(rest.c_str(), L"Volume{", 7) == 0) {
            size_t close = rest.find(L'}');
            if (close == std::wstring::npos) return std::wstring();
            return L"\\\\?\\" + rest.substr(0, close + 1) + L"\\";
        }
        if (rest.size() == 2) return DriveLetterRoot(rest);
        return rest.size() > 2 && IsSeparator(rest[2]) ? DriveLetterRoot(rest) : std::wstring();
    }
    // "\\server\share\...": a network share.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return std::wstring();
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
        return DriveLetterRoot(path);
    }
    // Relative to the current folder or drive ("name", "\name", "C:name").
    if (path.empty()) return std::wstring();
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::wstring();
    std::vector<wchar_t> full(size);
    DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return std::wstring();
    std::wstring absolute(full.data(), length);
    // A full path always starts with a root; guard against going round again anyway.
    if (absolute.size() >= 3 && IsDriveLetter(absolute[0]) && absolute[1] == L':' && IsSeparator(absolute[2])) {
        return DriveLetterRoot(absolute);
    }
    return std::wstring();
}

bool OnLocalFixedDrive(const std::wstring& path, DriveTypeQuery driveType)
{
    const std::wstring root = VolumeRoot(path);
    return !root.empty() && driveType(root.c_str()) == DRIVE_FIXED;
}
