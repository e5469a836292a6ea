#include "manager/media/PlaylistPls.h"

#include "manager/media/PlaylistText.h"

#include <cstdint>
#include <map>

namespace {

// The keys of one number, as far as the file gave them.
struct PlsKeys {
    bool haveFile = false, haveTitle = false, haveLength = false;
    std::u16string_view file, title, length;
};

// Reads "<name><N>"; false when key is not name followed by a number.
bool NumberedKey(std::u16string_view key, std::u16string_view name, uint32_t& number)
{
    if (!StartsWithIgnoringAsciiCase(key, name)) return false;
    uint64_t value;
    if (!ReadPlaylistNumber(key.substr(name.size()), UINT32_MAX, value)) return false;
    number = static_cast<uint32_t>(value);
    return true;
}

void Keep(bool& have, std::u16string_view& field, std::u16string_view value)
{
    if (have) return;
    have = true;
    field = value;
}

}  // namespace

std::vector<PlaylistEntry> ParsePls(std::u16string_view text)
{
    std::map<uint32_t, PlsKeys> numbered;
    bool inPlaylist = true;
    for (std::u16string_view line : PlaylistLines(text)) {
        if (line[0] == u'[') {
            inPlaylist = StartsWithIgnoringAsciiCase(line, u"[playlist]") && line.size() == 10;
            continue;
        }
        const size_t equals = line.find(u'=');
        if (!inPlaylist || equals == std::u16string_view::npos) continue;
        const std::u16string_view key = TrimPlaylistBlanks(line.substr(0, equals));
        const std::u16string_view value = TrimPlaylistBlanks(line.substr(equals + 1));
        uint32_t n;
        if (NumberedKey(key, u"File", n)) {
            PlsKeys& keys = numbered[n];
            Keep(keys.haveFile, keys.file, value);
        } else if (NumberedKey(key, u"Title", n)) {
            PlsKeys& keys = numbered[n];
            Keep(keys.haveTitle, keys.title, value);
        } else if (NumberedKey(key, u"Length", n)) {
            PlsKeys& keys = numbered[n];
            Keep(keys.haveLength, keys.length, value);
        }
    }
    std::vector<PlaylistEntry> entries;
    for (const auto& [n, keys] : numbered) {
        if (!keys.haveFile || keys.file.empty()) continue;
        PlaylistEntry entry;
        entry.location = keys.file;
        SplitDisplayTitle(keys.title, entry.artist, entry.title);
        if (!ReadPlaylistSeconds(keys.length, entry.duration)) entry.duration = 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}
