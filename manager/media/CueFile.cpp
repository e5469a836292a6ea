#include "manager/media/CueFile.h"

#include "fw/ScopedHandle.h"
#include "manager/media/TagFile.h"

#include <windows.h>

#include <iterator>
#include <map>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");

namespace {

std::u16string DecodeAnsi(std::string_view bytes)
{
    // The caller keeps bytes under kCueSheetMaxBytes, so the length fits an int.
    const int length = static_cast<int>(bytes.size());
    int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (units <= 0) return {};
    std::u16string text(static_cast<size_t>(units), u'\0');
    units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(text.data()), units);
    text.resize(units > 0 ? static_cast<size_t>(units) : 0);
    return text;
}

// The whole file in as few reads as the system needs; empty when a read fails.
std::string ReadWhole(HANDLE file, size_t size)
{
    std::string bytes(size, '\0');
    size_t total = 0;
    while (total < size) {
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + total, static_cast<DWORD>(size - total), &read, nullptr)) return {};
        if (read == 0) break;
        total += read;
    }
    bytes.resize(total);
    return bytes;
}

// A track that plays to the end of its file (the last of the file) lasts as long as
// the file less its begin; each such file's headers are read once.
void FillOpenEndedDurations(std::vector<CueItem>& items)
{
    std::map<std::u16string, int64_t> fileDurations;
    for (CueItem& item : items) {
        if (item.end != 0 || item.path.empty()) continue;
        auto known = fileDurations.find(item.path);
        if (known == fileDurations.end()) {
            CTagFile file;
            file.Open(reinterpret_cast<const wchar_t*>(item.path.c_str()));
            known = fileDurations.emplace(item.path, file.duration).first;
        }
        item.duration = known->second > item.begin ? known->second - item.begin : 0;
    }
}

}  // namespace

bool ReadCueFile(const std::wstring& path, std::vector<CueItem>& out)
{
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;

    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > kCueSheetMaxBytes)
        return true;
    const std::string bytes = ReadWhole(file.get(), static_cast<size_t>(size.QuadPart));

    const std::wstring folder = path.substr(0, path.rfind(L'\\') + 1);
    std::vector<CueItem> items = ParseCueSheet(bytes, std::u16string(folder.begin(), folder.end()), DecodeAnsi);
    FillOpenEndedDurations(items);
    out.insert(out.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    return true;
}
