#include "manager/media/TagAsf.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagDuration.h"
#include "manager/media/TagText.h"

#include <cstring>
#include <string>

namespace {

// GUIDs as stored: the first three fields little-endian.
const uint8_t kHeaderGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const uint8_t kContentDescriptionGuid[16] = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const uint8_t kExtendedContentGuid[16] = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                          0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
const uint8_t kFilePropertiesGuid[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                         0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const uint8_t kHeaderExtensionGuid[16] = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                          0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const uint8_t kMetadataGuid[16] = {0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48,
                                   0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C, 0xCA};
const uint8_t kMetadataLibraryGuid[16] = {0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49,
                                          0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54};

const uint64_t kObjectHeaderSize = 24;  // GUID and 64-bit size
const uint64_t kUnitsPerMillisecond = 10000;

enum ValueType { kUnicode = 0, kBytes = 1, kBool = 2, kDword = 3, kQword = 4, kWord = 5 };

bool NameIs(const uint8_t* p, size_t n, const char* name)
{
    size_t len = std::strlen(name);
    // Names are NUL-terminated UTF-16LE.
    if (n < len * 2) return false;
    for (size_t i = 0; i < len; ++i) {
        if (p[2 * i] != static_cast<uint8_t>(name[i]) || p[2 * i + 1] != 0) return false;
    }
    for (size_t i = len * 2; i + 1 < n; i += 2) {
        if (p[i] != 0 || p[i + 1] != 0) return false;
    }
    return true;
}

// Attributes come from three kinds of objects; the first value of a name counts.
class AsfAttributes {
public:
    explicit AsfAttributes(TagInfo& info) : info_(info) {}

    void Add(const TagRange& object, uint64_t pos, size_t nameLen, uint16_t type, uint64_t valuePos, uint64_t valueLen)
    {
        const uint8_t* name = object.Get(pos, nameLen);
        if (!name) return;
        bool album = NameIs(name, nameLen, "WM/AlbumTitle");
        bool track = NameIs(name, nameLen, "WM/TrackNumber");
        if ((!album || haveAlbum_) && (!track || haveTrack_)) return;
        if (valueLen > 0xFFFFFFFFu) return;
        const uint8_t* v = object.Get(valuePos, static_cast<size_t>(valueLen));
        if (!v) return;
        size_t n = static_cast<size_t>(valueLen);
        if (album) {
            haveAlbum_ = true;
            if (type == kUnicode) info_.album = Utf16Text(v, n, false);
        } else {
            haveTrack_ = true;
            if (type == kUnicode) {
                info_.track = TrackNumber(Utf16Text(v, n, false));
            } else if (type == kDword && n >= 4) {
                info_.track = LittleEndian32(v);
            } else if (type == kWord && n >= 2) {
                info_.track = LittleEndian16(v);
            } else if (type == kQword && n >= 8) {
                uint64_t value = LittleEndian64(v);
                info_.track = value <= 0xFFFFFFFFu ? static_cast<uint32_t>(value) : 0;
            }
        }
    }

private:
    TagInfo& info_;
    bool haveAlbum_ = false;
    bool haveTrack_ = false;
};

// The WM/Picture attributes: the picture type, the data's length, the MIME type and a
// description (NUL-terminated UTF-16LE), then the data.
class AsfPictures {
public:
    explicit AsfPictures(CoverChoice& choice) : choice_(choice) {}

    void Add(const TagRange& object, uint64_t pos, size_t nameLen, uint16_t type, uint64_t valuePos, uint64_t valueLen)
    {
        const uint8_t* name = object.Get(pos, nameLen);
        if (!name || type != kBytes || choice_.Done() || !NameIs(name, nameLen, "WM/Picture")) return;
        const TagRange value = object.Sub(valuePos, valueLen);
        size_t got;
        const uint8_t* head = value.GetUpTo(0, kHeadPeek, got);
        if (!head || got < 5) return;
        const uint8_t pictureType = head[0];
        const uint64_t size = LittleEndian32(head + 1);
        size_t at = 5;
        std::string mime;
        // The MIME type, kept where it is ASCII, and the description.
        for (int text = 0; text < 2; ++text) {
            for (;; at += 2) {
                if (at + 1 >= got) return;
                if (head[at] == 0 && head[at + 1] == 0) break;
                if (text == 0) mime += head[at + 1] == 0 && head[at] < 0x80 ? static_cast<char>(head[at]) : '?';
            }
            at += 2;
        }
        if (!choice_.Wants(pictureType, size) || size > valueLen - at) return;
        const uint8_t* data = value.Get(at, static_cast<size_t>(size));
        if (data) choice_.Offer(pictureType, data, static_cast<size_t>(size), mime);
    }

private:
    // Enough of a picture's value to hold its head with a description of common length.
    static constexpr size_t kHeadPeek = 4096;
    CoverChoice& choice_;
};

void ReadContentDescription(const TagRange& object, TagInfo& info)
{
    const uint8_t* p = object.Get(0, 10);
    if (!p) return;
    uint64_t titleLen = LittleEndian16(p), authorLen = LittleEndian16(p + 2);
    const uint8_t* title = object.Get(10, static_cast<size_t>(titleLen));
    const uint8_t* author = object.Get(10 + titleLen, static_cast<size_t>(authorLen));
    if (title) info.title = Utf16Text(title, static_cast<size_t>(titleLen), false);
    if (author) info.artist = Utf16Text(author, static_cast<size_t>(authorLen), false);
}

template <class Attributes>
void ReadExtendedContent(const TagRange& object, Attributes& attributes)
{
    const uint8_t* p = object.Get(0, 2);
    if (!p) return;
    unsigned count = LittleEndian16(p);
    uint64_t pos = 2;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* n = object.Get(pos, 2);
        if (!n) return;
        uint64_t nameLen = LittleEndian16(n);
        const uint8_t* t = object.Get(pos + 2 + nameLen, 4);
        if (!t) return;
        uint16_t type = LittleEndian16(t);
        uint64_t valueLen = LittleEndian16(t + 2);
        uint64_t valuePos = pos + 2 + nameLen + 4;
        if (valueLen > object.size() - valuePos) return;
        attributes.Add(object, pos + 2, static_cast<size_t>(nameLen), type, valuePos, valueLen);
        pos = valuePos + valueLen;
    }
}

// Metadata and metadata library objects share one record layout.
template <class Attributes>
void ReadMetadata(const TagRange& object, Attributes& attributes)
{
    const uint8_t* p = object.Get(0, 2);
    if (!p) return;
    unsigned count = LittleEndian16(p);
    uint64_t pos = 2;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* r = object.Get(pos, 12);
        if (!r) return;
        uint64_t nameLen = LittleEndian16(r + 4);
        uint16_t type = LittleEndian16(r + 6);
        uint64_t valueLen = LittleEndian32(r + 8);
        uint64_t namePos = pos + 12;
        if (nameLen > object.size() - namePos || valueLen > object.size() - namePos - nameLen) return;
        attributes.Add(object, namePos, static_cast<size_t>(nameLen), type, namePos + nameLen, valueLen);
        pos = namePos + nameLen + valueLen;
    }
}

// The file properties' play duration (100-ns units) less the preroll (milliseconds)
// that the play duration includes. A broadcast (flags bit 0) has no known duration.
int64_t FilePropertiesDuration(const TagRange& object)
{
    // File id, file size, creation date and packet count come first.
    const uint8_t* p = object.Get(40, 28);
    if (!p) return 0;
    const uint64_t play = LittleEndian64(p);
    const uint64_t preroll = LittleEndian64(p + 16);
    if (LittleEndian32(p + 24) & 1) return 0;
    if (preroll > play / kUnitsPerMillisecond) return 0;
    const uint64_t duration = play - preroll * kUnitsPerMillisecond;
    return duration <= uint64_t(kMaxMediaDuration) ? static_cast<int64_t>(duration) : 0;
}

// Calls f(guid, content) for each object in range from pos on.
template <class F>
void ForEachObject(const TagRange& range, uint64_t pos, F f)
{
    while (pos <= range.size() && range.size() - pos >= kObjectHeaderSize) {
        const uint8_t* h = range.Get(pos, kObjectHeaderSize);
        if (!h) return;
        uint64_t size = LittleEndian64(h + 16);
        if (size < kObjectHeaderSize || size > range.size() - pos) return;
        f(h, range.Sub(pos + kObjectHeaderSize, size - kObjectHeaderSize));
        pos += size;
    }
}

}  // namespace

bool IsAsf(const uint8_t* p, size_t n)
{
    return p && n >= 16 && std::memcmp(p, kHeaderGuid, 16) == 0;
}

bool ReadAsf(const TagRange& range, TagInfo& info)
{
    const uint8_t* h = range.Get(0, 30);
    if (!h || std::memcmp(h, kHeaderGuid, 16) != 0) return false;
    uint64_t headerSize = LittleEndian64(h + 16);
    if (headerSize < 30) return false;
    TagRange header = range.Sub(0, headerSize);

    bool found = false;
    AsfAttributes attributes(info);
    TagInfo described;
    ForEachObject(header, 30, [&](const uint8_t* guid, const TagRange& object) {
        if (std::memcmp(guid, kFilePropertiesGuid, 16) == 0) {
            info.duration = FilePropertiesDuration(object);
        } else if (std::memcmp(guid, kContentDescriptionGuid, 16) == 0) {
            found = true;
            ReadContentDescription(object, described);
        } else if (std::memcmp(guid, kExtendedContentGuid, 16) == 0) {
            found = true;
            ReadExtendedContent(object, attributes);
        } else if (std::memcmp(guid, kHeaderExtensionGuid, 16) == 0) {
            // Reserved GUID, reserved word and data size, then objects.
            ForEachObject(object, 22, [&](const uint8_t* inner, const TagRange& data) {
                bool metadata = std::memcmp(inner, kMetadataGuid, 16) == 0;
                if (metadata || std::memcmp(inner, kMetadataLibraryGuid, 16) == 0) {
                    found = true;
                    ReadMetadata(data, attributes);
                }
            });
        }
    });
    info.title = described.title;
    info.artist = described.artist;
    return found;
}

bool ReadAsfPictures(const TagRange& range, CoverChoice& choice)
{
    const uint8_t* h = range.Get(0, 30);
    if (!h || std::memcmp(h, kHeaderGuid, 16) != 0) return false;
    const uint64_t headerSize = LittleEndian64(h + 16);
    if (headerSize < 30) return false;
    AsfPictures pictures(choice);
    ForEachObject(range.Sub(0, headerSize), 30, [&](const uint8_t* guid, const TagRange& object) {
        if (std::memcmp(guid, kExtendedContentGuid, 16) == 0) {
            ReadExtendedContent(object, pictures);
        } else if (std::memcmp(guid, kHeaderExtensionGuid, 16) == 0) {
            ForEachObject(object, 22, [&](const uint8_t* inner, const TagRange& data) {
                if (std::memcmp(inner, kMetadataGuid, 16) == 0 || std::memcmp(inner, kMetadataLibraryGuid, 16) == 0)
                    ReadMetadata(data, pictures);
            });
        }
    });
    return true;
}
