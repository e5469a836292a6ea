#include "manager/media/TagRiff.h"

#include "manager/media/TagId3.h"
#include "manager/media/TagText.h"

#include <cstring>

namespace {

uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The text chunks of a LIST INFO chunk, after its "INFO".
void ReadInfoList(const TagRange& list, TagInfo& info)
{
    uint64_t pos = 4;
    while (pos <= list.size() && list.size() - pos >= 8) {
        const uint8_t* h = list.Get(pos, 8);
        if (!h) return;
        uint32_t size = LittleEndian32(h + 4);
        if (size > list.size() - pos - 8) return;
        std::u16string* field = nullptr;
        bool track = false;
        if (std::memcmp(h, "INAM", 4) == 0) {
            field = &info.title;
        } else if (std::memcmp(h, "IART", 4) == 0) {
            field = &info.artist;
        } else if (std::memcmp(h, "IPRD", 4) == 0) {
            field = &info.album;
        } else if (std::memcmp(h, "IPRT", 4) == 0 || std::memcmp(h, "ITRK", 4) == 0) {
            track = true;
        }
        if (field || (track && info.track == 0)) {
            const uint8_t* p = list.Get(pos + 8, size);
            if (!p) return;
            std::u16string text = Utf8Text(p, size);
            if (track) {
                info.track = TrackNumber(text);
            } else if (field->empty()) {
                *field = text;
            }
        }
        pos += 8 + uint64_t(size) + (size & 1);
    }
}

}  // namespace

bool ReadRiff(const TagRange& range, TagInfo& info)
{
    const uint8_t* h = range.Get(0, 12);
    if (!h) return false;
    bool wave = std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVE", 4) == 0;
    bool aiff =
        std::memcmp(h, "FORM", 4) == 0 && (std::memcmp(h + 8, "AIFF", 4) == 0 || std::memcmp(h + 8, "AIFC", 4) == 0);
    if (!wave && !aiff) return false;
    uint32_t formSize = wave ? LittleEndian32(h + 4) : BigEndian32(h + 4);
    TagRange form = range.Sub(0, 8 + uint64_t(formSize));

    bool found = false;
    TagInfo id3, list;
    bool haveId3 = false;
    uint64_t pos = 12;
    while (pos <= form.size() && form.size() - pos >= 8) {
        const uint8_t* c = form.Get(pos, 8);
        if (!c) break;
        uint32_t size = wave ? LittleEndian32(c + 4) : BigEndian32(c + 4);
        if (size > form.size() - pos - 8) break;
        TagRange chunk = form.Sub(pos + 8, size);
        if (std::memcmp(c, "id3 ", 4) == 0 || std::memcmp(c, "ID3 ", 4) == 0) {
            uint64_t length;
            if (!haveId3 && ReadId3v2(chunk, id3, length)) found = haveId3 = true;
        } else if (wave && std::memcmp(c, "LIST", 4) == 0) {
            const uint8_t* type = chunk.Get(0, 4);
            if (type && std::memcmp(type, "INFO", 4) == 0) {
                found = true;
                ReadInfoList(chunk, list);
            }
        }
        pos += 8 + uint64_t(size) + (size & 1);
    }
    // An ID3v2 tag outranks the INFO list.
    id3.FillFrom(list);
    info = id3;
    return found;
}
