#include "manager/media/TagApe.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagRange.h"
#include "manager/media/TagText.h"

#include <cstring>

namespace {

const size_t kFooterSize = 32;
const size_t kMaxKey = 255;
// Values of an item that holds several are joined like this.
const char16_t kSeparator[] = u" ";

// An item's text: UTF-8 values separated by NUL bytes.
std::u16string ItemText(const uint8_t* p, size_t n)
{
    std::u16string text;
    size_t begin = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || p[i] == 0) {
            AppendValue(text, Utf8Text(p + begin, i - begin), kSeparator);
            begin = i + 1;
        }
    }
    return text;
}

}  // namespace

bool ReadApe(TagSource& source, uint64_t end, TagInfo& info)
{
    if (end < kFooterSize) return false;
    const uint8_t* f = source.Get(end - kFooterSize, kFooterSize);
    if (!f || std::memcmp(f, "APETAGEX", 8) != 0) return false;
    uint32_t tagSize = LittleEndian32(f + 12);  // items and footer
    uint32_t count = LittleEndian32(f + 16);
    if (tagSize < kFooterSize || tagSize > end) return true;
    // Items are fetched one by one, so that pictures before them are not read.
    TagRange items(source, end - tagSize, tagSize - kFooterSize);

    uint64_t pos = 0;
    for (uint32_t i = 0; i < count && items.size() - pos >= 9; ++i) {
        const uint8_t* h = items.Get(pos, 8);
        if (!h) break;
        uint32_t valueSize = LittleEndian32(h);
        uint32_t flags = LittleEndian32(h + 4);
        size_t got;
        const uint8_t* key = items.GetUpTo(pos + 8, kMaxKey + 1, got);
        const uint8_t* keyEnd = key ? static_cast<const uint8_t*>(std::memchr(key, 0, got)) : nullptr;
        if (!keyEnd) break;
        size_t keyLen = static_cast<size_t>(keyEnd - key);
        uint64_t valuePos = pos + 8 + keyLen + 1;
        if (valueSize > items.size() - valuePos) break;
        // Only text items (type 0 in bits 1 and 2); a later item of a key replaces an
        // earlier one.
        std::u16string* field = nullptr;
        bool track = false;
        if (((flags >> 1) & 3) == 0) {
            if (AsciiNameIs(key, keyLen, "Title")) {
                field = &info.title;
            } else if (AsciiNameIs(key, keyLen, "Artist")) {
                field = &info.artist;
            } else if (AsciiNameIs(key, keyLen, "Album")) {
                field = &info.album;
            } else {
                track = AsciiNameIs(key, keyLen, "Track");
            }
        }
        if (field || track) {
            const uint8_t* value = items.Get(valuePos, valueSize);
            if (!value) break;
            std::u16string text = ItemText(value, valueSize);
            if (track) {
                info.track = TrackNumber(text);
            } else {
                *field = text;
            }
        }
        pos = valuePos + valueSize;
    }
    return true;
}
