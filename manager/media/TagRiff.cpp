#include "manager/media/TagRiff.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagDuration.h"
#include "manager/media/TagId3.h"
#include "manager/media/TagText.h"

#include <cstring>

namespace {

const uint32_t kMicrosecondsPerSecond = 1000000;

// An AIFF sample rate: an 80-bit extended float (sign, 15-bit exponent biased by
// 16383, 64-bit mantissa with its integer bit). Only whole rates from 1 Hz to below
// 2^32 Hz count; anything else gives 0.
uint32_t ExtendedRate(const uint8_t* p)
{
    if (p[0] & 0x80) return 0;
    const int shift = ((p[0] & 0x7F) << 8 | p[1]) - 16383;
    if (shift < 0 || shift > 31) return 0;
    const uint64_t mantissa = uint64_t(BigEndian32(p + 2)) << 32 | BigEndian32(p + 6);
    return static_cast<uint32_t>(mantissa >> (63 - shift));
}

// What the header chunks of the three kinds of files tell about their length.
struct RiffLength {
    uint32_t byteRate = 0;  // WAVE: fmt's average bytes a second
    uint64_t dataStart = 0;
    uint64_t dataSize = 0;  // WAVE: the data chunk's, or ds64's for RF64
    bool haveData = false;
    uint64_t ds64DataSize = 0;
    bool haveDs64 = false;
    uint64_t sampleFrames = 0;  // AIFF: COMM
    uint32_t sampleRate = 0;
    uint64_t videoFrames = 0;  // AVI: avih, or the OpenDML header's count over all parts
    uint32_t frameMicroseconds = 0;
};

// The AVI headers in LIST hdrl, after its "hdrl": the main header avih (microseconds a
// frame, then the frame count 16 bytes in) and, in a LIST odml, dmlh (the frame count
// of a file of several RIFF parts).
void ReadAviHeaders(const TagRange& list, RiffLength& length)
{
    uint64_t pos = 4;
    while (pos <= list.size() && list.size() - pos >= 8) {
        const uint8_t* h = list.Get(pos, 8);
        if (!h) return;
        const uint32_t size = LittleEndian32(h + 4);
        if (size > list.size() - pos - 8) return;
        if (std::memcmp(h, "avih", 4) == 0 && size >= 20) {
            if (const uint8_t* p = list.Get(pos + 8, 20)) {
                length.frameMicroseconds = LittleEndian32(p);
                if (length.videoFrames == 0) length.videoFrames = LittleEndian32(p + 16);
            }
        } else if (std::memcmp(h, "LIST", 4) == 0 && size >= 16) {
            const uint8_t* p = list.Get(pos + 8, 12);
            if (p && std::memcmp(p, "odmldmlh", 8) == 0) {
                if (const uint8_t* frames = list.Get(pos + 8 + 12, 4)) {
                    if (LittleEndian32(frames) > 0) length.videoFrames = LittleEndian32(frames);
                }
            }
        }
        pos += 8 + uint64_t(size) + (size & 1);
    }
}

int64_t WaveDuration(const TagRange& range, const RiffLength& length)
{
    if (!length.haveData) return 0;
    uint64_t bytes = length.dataSize;
    // A data chunk that claims more than the file holds ends with the file.
    uint64_t fileSize;
    if (range.SizeInFile(fileSize)) {
        const uint64_t inFile = fileSize > length.dataStart ? fileSize - length.dataStart : 0;
        if (bytes > inFile) bytes = inFile;
    }
    return TicksToDuration(bytes, length.byteRate);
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
    // RF64 (and its EBU twin BW64) keeps the sizes that do not fit 32 bits in ds64.
    const bool rf64 = std::memcmp(h, "RF64", 4) == 0 || std::memcmp(h, "BW64", 4) == 0;
    const bool riff = std::memcmp(h, "RIFF", 4) == 0;
    const bool wave = (riff || rf64) && std::memcmp(h + 8, "WAVE", 4) == 0;
    const bool avi = riff && std::memcmp(h + 8, "AVI ", 4) == 0;
    const bool aiff =
        std::memcmp(h, "FORM", 4) == 0 && (std::memcmp(h + 8, "AIFF", 4) == 0 || std::memcmp(h + 8, "AIFC", 4) == 0);
    if (!wave && !aiff && !avi) return false;
    const bool bigEndian = aiff;
    uint32_t formSize = bigEndian ? BigEndian32(h + 4) : LittleEndian32(h + 4);
    TagRange form = rf64 ? range : range.Sub(0, 8 + uint64_t(formSize));

    bool found = false;
    TagInfo id3, list;
    bool haveId3 = false;
    RiffLength length;
    uint64_t pos = 12;
    while (pos <= form.size() && form.size() - pos >= 8) {
        const uint8_t* c = form.Get(pos, 8);
        if (!c) break;
        uint64_t size = bigEndian ? BigEndian32(c + 4) : LittleEndian32(c + 4);
        const bool data = wave && std::memcmp(c, "data", 4) == 0;
        if (data) {
            if (rf64 && size == UINT32_MAX && length.haveDs64) size = length.ds64DataSize;
            length.dataStart = pos + 8;
            length.dataSize = size;
            length.haveData = true;
        }
        if (size > form.size() - pos - 8) break;
        TagRange chunk = form.Sub(pos + 8, size);
        if (std::memcmp(c, "id3 ", 4) == 0 || std::memcmp(c, "ID3 ", 4) == 0) {
            uint64_t tagLength;
            if (!haveId3 && ReadId3v2(chunk, id3, tagLength)) found = haveId3 = true;
        } else if (wave && std::memcmp(c, "fmt ", 4) == 0) {
            // Format tag, channels and sample rate come before the byte rate.
            if (const uint8_t* p = chunk.Get(8, 4)) length.byteRate = LittleEndian32(p);
        } else if (rf64 && std::memcmp(c, "ds64", 4) == 0) {
            // The RIFF size, then the data size.
            if (const uint8_t* p = chunk.Get(8, 8)) {
                length.ds64DataSize = LittleEndian64(p);
                length.haveDs64 = true;
            }
        } else if (aiff && std::memcmp(c, "COMM", 4) == 0) {
            // Channels, sample frames, sample size, sample rate.
            if (const uint8_t* p = chunk.Get(2, 16)) {
                length.sampleFrames = BigEndian32(p);
                length.sampleRate = ExtendedRate(p + 6);
            }
        } else if (std::memcmp(c, "LIST", 4) == 0) {
            const uint8_t* type = chunk.Get(0, 4);
            if (wave && type && std::memcmp(type, "INFO", 4) == 0) {
                found = true;
                ReadInfoList(chunk, list);
            } else if (avi && type && std::memcmp(type, "hdrl", 4) == 0) {
                ReadAviHeaders(chunk, length);
                // An AVI file has no tags read here; its frames need not be walked.
                break;
            }
        }
        pos += 8 + size + (size & 1);
    }
    // An ID3v2 tag outranks the INFO list.
    id3.FillFrom(list);
    info = id3;
    if (wave) {
        info.duration = WaveDuration(range, length);
    } else if (aiff) {
        info.duration = TicksToDuration(length.sampleFrames, length.sampleRate);
    } else {
        info.duration = TicksToDuration(length.videoFrames * length.frameMicroseconds, kMicrosecondsPerSecond);
    }
    return found;
}
