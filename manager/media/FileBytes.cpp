#include "manager/media/FileBytes.h"

#include "fw/ScopedHandle.h"

#include <algorithm>
#include <climits>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");

bool ReadOpenFileBytes(HANDLE file, size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t total = 0;
    while (total < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - total, 64u << 20));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + total, chunk, &read, nullptr)) {
            bytes.clear();
            return false;
        }
        if (read == 0) break;  // the file shrank meanwhile
        total += read;
    }
    bytes.resize(total);
    return true;
}

uint32_t WriteFileBytes(const std::wstring& path, std::string_view bytes)
{
    const std::wstring partial = path + L".part";
    DWORD error = ERROR_SUCCESS;
    {
        UniqueFile file(
            CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return GetLastError();
        size_t total = 0;
        while (total < bytes.size() && error == ERROR_SUCCESS) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - total, 64u << 20));
            DWORD written = 0;
            if (!WriteFile(file.get(), bytes.data() + total, chunk, &written, nullptr)) {
                error = GetLastError();
            } else if (written == 0) {
                error = ERROR_WRITE_FAULT;
            }
            total += written;
        }
        if (error == ERROR_SUCCESS && !FlushFileBuffers(file.get())) error = GetLastError();
    }
    if (error == ERROR_SUCCESS && !MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        error = GetLastError();
    if (error != ERROR_SUCCESS) DeleteFileW(partial.c_str());
    return error;
}

std::u16string DecodeAnsiCodePage(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    const int length = static_cast<int>(bytes.size());
    int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (units <= 0) return {};
    std::u16string text(static_cast<size_t>(units), u'\0');
    units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(text.data()), units);
    text.resize(units > 0 ? static_cast<size_t>(units) : 0);
    return text;
}
