#include "manager/TagApe.h"

#include "manager/TagText.h"

#include <cstring>

namespace {

const size_t kFooterSize = 32;
// Values of an item that holds several are joined like this.
const char16_t kSeparator[] = u" ";

uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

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
    size_t n = tagSize - kFooterSize;
    const uint8_t* p = source.Get(end - tagSize, n);
    if (!p) return true;

    size_t pos = 0;
    for (uint32_t i = 0; i < count && n - pos >= 9; ++i) {
        uint32_t valueSize = LittleEndian32(p + pos);
        uint32_t flags = LittleEndian32(p + pos + 4);
        const uint8_t* key = p + pos + 8;
        const uint8_t* keyEnd = static_cast<const uint8_t*>(std::memchr(key, 0, n - pos - 8));
        if (!keyEnd) break;
        size_t keyLen = static_cast<size_t>(keyEnd - key);
        size_t valuePos = pos + 8 + keyLen + 1;
        if (valueSize > n - valuePos) break;
        // Only text items (type 0 in bits 1 and 2); a later item of a key replaces an
        // earlier one.
        if (((flags >> 1) & 3) == 0) {
            const uint8_t* value = p + valuePos;
            if (AsciiNameIs(key, keyLen, "Title")) {
                info.title = ItemText(value, valueSize);
            } else if (AsciiNameIs(key, keyLen, "Artist")) {
                info.artist = ItemText(value, valueSize);
            } else if (AsciiNameIs(key, keyLen, "Album")) {
                info.album = ItemText(value, valueSize);
            } else if (AsciiNameIs(key, keyLen, "Track")) {
                info.track = TrackNumber(ItemText(value, valueSize));
            }
        }
        pos = valuePos + valueSize;
    }
    return true;
}
