#pragma once
// The private clipboard and drag format of play items ("VekPlayer_PlayItem"): one item
// description after another in one block, nothing before, between or after them. A
// description is a run of little-endian records (type u16, n u16, n bytes of data):
//   RecFixed  (103, 40 bytes) id i32, 0, track u32, 0, duration i64, begin i64, end i64
//   RecPath   (7)  RecTitle (2)  RecAlbum (3)  RecArtist (4): UTF-16 text, n = 2 × units
//   RecEnd    (104, 0 bytes) ends the description.
// Plain portable C++: the block may come from another process, so the reader trusts
// none of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The fields of a play item that travel in the format.
struct ItemRecord {
    int32_t id = 0;  // 0 when the item is not stored
    uint32_t track = 0;
    int64_t duration = 0;  // 100-ns units
    int64_t begin = 0;
    int64_t end = 0;  // 0 = end of file
    std::u16string path;
    std::u16string title;
    std::u16string album;
    std::u16string artist;
};

enum ItemRecordType : uint16_t {
    RecTitle = 2,
    RecAlbum = 3,
    RecArtist = 4,
    RecPath = 7,
    RecFixed = 103,
    RecEnd = 104,
};

constexpr size_t kItemFixedSize = 40;
// The longest text a record carries: n is 16 bits. A longer text is written shortened
// to this many code units, one fewer when that would end on the first half of a
// surrogate pair, so the written text stays valid UTF-16.
constexpr size_t kItemMaxTextUnits = 32767;

// The bytes one description takes: 48 plus 4 + 2 × units for every non-empty text.
size_t ItemDescriptionSize(const ItemRecord& item);
// Writes one description (RecFixed, the non-empty texts in the order path, title,
// album, artist, RecEnd) at out, which has ItemDescriptionSize(item) bytes; returns the
// bytes written.
size_t WriteItemDescription(const ItemRecord& item, uint8_t* out);
// The whole block for the items, in order.
std::vector<uint8_t> WriteItemBlock(const std::vector<ItemRecord>& items);

// Reads the descriptions of a block into out, in order. Records of a description may
// come in any order; a text record sets its field to n ÷ 2 units (an odd last byte is
// ignored); RecFixed sets the fixed part only when n is 40 (any other length is skipped
// like an unknown type, leaving the fixed part zero); unknown types are skipped by their
// length. A record whose header or data would run past the block's end makes the
// description broken: it is not added, reading stops and the result is false; the items
// before it stay in out. True when the block ends exactly after a description (also
// for an empty block).
bool ReadItemBlock(const uint8_t* data, size_t size, std::vector<ItemRecord>& out);
