#include "manager/TagXiph.h"

#include "manager/TagText.h"

#include <cstring>

namespace {

// A field given more than once is joined like this.
const char16_t kSeparator[] = u" ";
const uint8_t kFlacComment = 4;
const uint8_t kFlacInvalid = 127;

uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

}  // namespace

bool ReadXiphComment(const uint8_t* p, size_t n, TagInfo& info)
{
    if (n < 4) return false;
    uint32_t vendor = LittleEndian32(p);
    if (vendor > n - 4 || n - 4 - vendor < 4) return false;
    size_t pos = 4 + vendor;
    uint32_t count = LittleEndian32(p + pos);
    pos += 4;
    bool haveTrack = false;
    for (uint32_t i = 0; i < count && n - pos >= 4; ++i) {
        uint32_t len = LittleEndian32(p + pos);
        pos += 4;
        if (len > n - pos) break;
        const uint8_t* field = p + pos;
        pos += len;
        const uint8_t* eq = static_cast<const uint8_t*>(std::memchr(field, '=', len));
        if (!eq) continue;
        size_t nameLen = static_cast<size_t>(eq - field);
        const uint8_t* value = eq + 1;
        size_t valueLen = len - nameLen - 1;
        if (AsciiNameIs(field, nameLen, "TITLE")) {
            AppendValue(info.title, Utf8Text(value, valueLen), kSeparator);
        } else if (AsciiNameIs(field, nameLen, "ARTIST")) {
            AppendValue(info.artist, Utf8Text(value, valueLen), kSeparator);
        } else if (AsciiNameIs(field, nameLen, "ALBUM")) {
            AppendValue(info.album, Utf8Text(value, valueLen), kSeparator);
        } else if (!haveTrack && AsciiNameIs(field, nameLen, "TRACKNUMBER")) {
            info.track = TrackNumber(Utf8Text(value, valueLen));
            haveTrack = true;
        }
    }
    return true;
}

bool ReadFlac(const TagRange& range, TagInfo& info)
{
    const uint8_t* magic = range.Get(0, 4);
    if (!magic || std::memcmp(magic, "fLaC", 4) != 0) return false;
    uint64_t pos = 4;
    for (;;) {
        const uint8_t* h = range.Get(pos, 4);
        if (!h) return false;
        uint8_t type = h[0] & 0x7F;
        uint32_t len = uint32_t(h[1]) << 16 | uint32_t(h[2]) << 8 | h[3];
        if (type == kFlacInvalid) return false;
        if (type == kFlacComment) {
            const uint8_t* p = range.Get(pos + 4, len);
            return p && ReadXiphComment(p, len, info);
        }
        if (h[0] & 0x80) return false;  // the last block
        pos += 4 + uint64_t(len);
    }
}
