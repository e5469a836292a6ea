#include "manager/media/CueFile.h"

#include "fw/ScopedHandle.h"
#include "manager/media/FileBytes.h"

#include <windows.h>

#include <cwchar>
#include <iterator>
#include <map>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");

namespace {

std::u16string Utf16(const std::wstring& text)
{
    return std::u16string(text.begin(), text.end());
}

// What the tracks need of the audio files they name, each file read once: the
// duration of a track that plays to its file's end, the texts of a track without a
// title.
void FillFromAudioFiles(std::vector<CueItem>& items, const MediaReader& readFile)
{
    struct AudioFile {
        MediaFields fields;
        bool read = false;
    };
    std::map<std::u16string, AudioFile> files;
    for (CueItem& item : items) {
        const bool openEnded = item.end == 0;
        const bool untitled = item.title.empty();
        if ((!openEnded && !untitled) || item.path.empty()) continue;
        auto known = files.find(item.path);
        if (known == files.end()) {
            AudioFile file;
            file.fields.path.assign(item.path.begin(), item.path.end());
            file.read = readFile(file.fields);
            if (file.fields.title.empty()) file.fields.title = FileTitle(file.fields.path);
            known = files.emplace(item.path, std::move(file)).first;
        }
        const AudioFile& file = known->second;
        if (openEnded) item.duration = SliceDuration(file.fields.duration, item.begin, 0);
        if (untitled) {
            item.title = Utf16(file.fields.title);
            if (file.read) {
                item.artist = Utf16(file.fields.artist);
                item.album = Utf16(file.fields.album);
                item.track = file.fields.track;
            }
        }
    }
}

}  // namespace

bool IsCueSheetPath(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    return dot != std::wstring::npos && _wcsicmp(path.c_str() + dot, L".cue") == 0;
}

bool ReadCueFile(const std::wstring& path, const MediaReader& readFile, std::vector<CueItem>& out)
{
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;

    // A sheet larger than any real one gives no tracks.
    std::string bytes;
    if (!ReadOpenFileBytes(file.get(), kCueSheetMaxBytes, bytes)) return true;

    const std::wstring folder = path.substr(0, path.rfind(L'\\') + 1);
    std::vector<CueItem> items = ParseCueSheet(bytes, std::u16string(folder.begin(), folder.end()), DecodeAnsiCodePage);
    FillFromAudioFiles(items, readFile);
    out.insert(out.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    return true;
}
