#include "manager/media/ItemFormat.h"

#include "manager/media/ByteOrder.h"

namespace {

constexpr size_t kHeaderSize = 4;

size_t WrittenUnits(const std::u16string& text)
{
    if (text.size() <= kItemMaxTextUnits) return text.size();
    size_t units = kItemMaxTextUnits;
    const char16_t last = text[units - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --units;
    return units;
}

uint8_t* Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}

uint8_t* Put32(uint8_t* p, uint32_t v)
{
    p = Put16(p, static_cast<uint16_t>(v));
    return Put16(p, static_cast<uint16_t>(v >> 16));
}

uint8_t* Put64(uint8_t* p, uint64_t v)
{
    p = Put32(p, static_cast<uint32_t>(v));
    return Put32(p, static_cast<uint32_t>(v >> 32));
}

uint8_t* PutText(uint8_t* p, uint16_t type, const std::u16string& text)
{
    const size_t units = WrittenUnits(text);
    if (units == 0) return p;
    p = Put16(p, type);
    p = Put16(p, static_cast<uint16_t>(units * 2));
    for (size_t i = 0; i < units; ++i)
        p = Put16(p, static_cast<uint16_t>(text[i]));
    return p;
}

std::u16string ReadText(const uint8_t* p, size_t bytes)
{
    std::u16string text(bytes / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(LittleEndian16(p + 2 * i));
    return text;
}

}  // namespace

size_t ItemDescriptionSize(const ItemRecord& item)
{
    size_t size = kHeaderSize + kItemFixedSize + kHeaderSize;
    for (const std::u16string* text : {&item.path, &item.title, &item.album, &item.artist}) {
        const size_t units = WrittenUnits(*text);
        if (units != 0) size += kHeaderSize + 2 * units;
    }
    return size;
}

size_t WriteItemDescription(const ItemRecord& item, uint8_t* out)
{
    uint8_t* p = Put16(out, RecFixed);
    p = Put16(p, static_cast<uint16_t>(kItemFixedSize));
    p = Put32(p, static_cast<uint32_t>(item.id));
    p = Put32(p, 0);
    p = Put32(p, item.track);
    p = Put32(p, 0);
    p = Put64(p, static_cast<uint64_t>(item.duration));
    p = Put64(p, static_cast<uint64_t>(item.begin));
    p = Put64(p, static_cast<uint64_t>(item.end));
    p = PutText(p, RecPath, item.path);
    p = PutText(p, RecTitle, item.title);
    p = PutText(p, RecAlbum, item.album);
    p = PutText(p, RecArtist, item.artist);
    p = Put16(p, RecEnd);
    p = Put16(p, 0);
    return static_cast<size_t>(p - out);
}

std::vector<uint8_t> WriteItemBlock(const std::vector<ItemRecord>& items)
{
    size_t size = 0;
    for (const ItemRecord& item : items)
        size += ItemDescriptionSize(item);
    std::vector<uint8_t> block(size);
    size_t at = 0;
    for (const ItemRecord& item : items)
        at += WriteItemDescription(item, block.data() + at);
    return block;
}

bool ReadItemBlock(const uint8_t* data, size_t size, std::vector<ItemRecord>& out)
{
    size_t at = 0;
    while (at < size) {
        ItemRecord item;
        for (;;) {
            if (size - at < kHeaderSize) return false;
            const uint16_t type = LittleEndian16(data + at);
            const size_t n = LittleEndian16(data + at + 2);
            at += kHeaderSize;
            if (size - at < n) return false;
            const uint8_t* p = data + at;
            at += n;
            if (type == RecEnd) break;
            switch (type) {
                case RecFixed:
                    if (n != kItemFixedSize) break;
                    item.id = static_cast<int32_t>(LittleEndian32(p));
                    item.track = LittleEndian32(p + 8);
                    item.duration = static_cast<int64_t>(LittleEndian64(p + 16));
                    item.begin = static_cast<int64_t>(LittleEndian64(p + 24));
                    item.end = static_cast<int64_t>(LittleEndian64(p + 32));
                    break;
                case RecPath:
                    item.path = ReadText(p, n);
                    break;
                case RecTitle:
                    item.title = ReadText(p, n);
                    break;
                case RecAlbum:
                    item.album = ReadText(p, n);
                    break;
                case RecArtist:
                    item.artist = ReadText(p, n);
                    break;
                default:
                    break;
            }
        }
        out.push_back(std::move(item));
    }
    return true;
}
