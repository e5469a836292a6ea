#include "manager/media/TagMpeg.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagDuration.h"

#include <cstring>

namespace {

// How far past start a first frame is looked for: room for the zero padding that a
// tagger may leave after its tag.
const size_t kSearchSpan = 8192;
// The frames whose average size estimates the stream's length without a frame count:
// those in this many bytes from the first.
const size_t kSampleSpan = 16384;
const size_t kHeaderSize = 4;

enum MpegVersion { kMpeg25 = 0, kMpeg2 = 2, kMpeg1 = 3 };

struct FrameHeader {
    int version;       // MpegVersion
    int layer;         // 1, 2 or 3
    uint32_t bitRate;  // bits a second
    uint32_t sampleRate;
    uint32_t samples;  // a frame
    uint32_t size;     // bytes, header included
    bool mono;
};

// kbit/s by [MPEG 1][layer - 1][index] and [MPEG 2 and 2.5][layer - 1][index].
const uint16_t kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
const uint32_t kSampleRates[3] = {44100, 48000, 32000};  // MPEG 1; halved for 2, quartered for 2.5

uint32_t SamplesPerFrame(int version, int layer)
{
    if (layer == 1) return 384;
    if (layer == 2 || version == kMpeg1) return 1152;
    return 576;
}

uint32_t FrameSize(int layer, uint32_t samples, uint32_t bitRate, uint32_t sampleRate, bool padded)
{
    if (layer == 1) return (12 * bitRate / sampleRate + (padded ? 1 : 0)) * 4;
    return samples / 8 * bitRate / sampleRate + (padded ? 1 : 0);
}

// A header with a known bit rate (free format is not measured), sample rate and
// emphasis.
bool ParseHeader(const uint8_t* p, FrameHeader& h)
{
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    h.version = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int rateIndex = p[2] >> 4;
    const int sampleIndex = (p[2] >> 2) & 3;
    if (h.version == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3 || (p[3] & 3) == 2)
        return false;
    h.layer = 4 - layerBits;
    h.bitRate = kBitRates[h.version == kMpeg1 ? 0 : 1][h.layer - 1][rateIndex] * 1000u;
    h.sampleRate = kSampleRates[sampleIndex] >> (h.version == kMpeg1 ? 0 : (h.version == kMpeg2 ? 1 : 2));
    h.samples = SamplesPerFrame(h.version, h.layer);
    h.size = FrameSize(h.layer, h.samples, h.bitRate, h.sampleRate, (p[2] >> 1) & 1);
    h.mono = (p[3] >> 6) == 3;
    return true;
}

bool SameKind(const FrameHeader& a, const FrameHeader& b)
{
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// The smallest frame of a version and layer: the lowest bit rate at the highest sample
// rate, unpadded.
uint32_t MinFrameSize(const FrameHeader& h)
{
    const uint32_t bitRate = kBitRates[h.version == kMpeg1 ? 0 : 1][h.layer - 1][1] * 1000u;
    const uint32_t sampleRate = kSampleRates[1] >> (h.version == kMpeg1 ? 0 : (h.version == kMpeg2 ? 1 : 2));
    return FrameSize(h.layer, h.samples, bitRate, sampleRate, false);
}

// Whether the frame at pos holds the stream's length: a Xing or Info header after the
// side information (with a LAME tag after it, when its writer added one), or a VBRI
// header 32 bytes after the frame header.
bool ReadLengthHeader(const TagRange& range, uint64_t pos, const FrameHeader& h, MpegStream& stream)
{
    size_t got;
    const uint8_t* f = range.GetUpTo(pos, h.size, got);
    if (!f) return false;
    const size_t sideInfo = h.version == kMpeg1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    size_t x = kHeaderSize + sideInfo;
    if (got >= x + 8 && (std::memcmp(f + x, "Xing", 4) == 0 || std::memcmp(f + x, "Info", 4) == 0)) {
        const uint32_t flags = BigEndian32(f + x + 4);
        size_t at = x + 8;
        uint32_t frames = 0;
        if (flags & 1) {
            if (got < at + 4) return false;
            frames = BigEndian32(f + at);
            at += 4;
        }
        if (flags & 2) at += 4;    // byte count
        if (flags & 4) at += 100;  // seek table
        if (flags & 8) at += 4;    // quality
        stream.frames = frames;
        // The LAME tag: a 9-byte encoder version, 12 bytes, then the delay and the
        // padding as two 12-bit numbers.
        if (got >= at + 24 && (std::memcmp(f + at, "LAME", 4) == 0 || std::memcmp(f + at, "Lavf", 4) == 0 ||
                               std::memcmp(f + at, "Lavc", 4) == 0)) {
            const uint8_t* d = f + at + 21;
            stream.trimmed = (uint32_t(d[0]) << 4 | d[1] >> 4) + ((uint32_t(d[1]) & 0xF) << 8 | d[2]);
        }
        return true;
    }
    const size_t v = kHeaderSize + 32;
    if (got >= v + 18 && std::memcmp(f + v, "VBRI", 4) == 0) {
        stream.frames = BigEndian32(f + v + 14);
        return true;
    }
    return false;
}

// Counts the whole frames of the stream's kind in kSampleSpan bytes from audioStart,
// up to the first that is not one; the first frame stands in when there are none.
void SampleFrames(const TagRange& range, const FrameHeader& first, MpegStream& stream)
{
    size_t got;
    const uint8_t* p = range.GetUpTo(stream.audioStart, kSampleSpan, got);
    size_t at = 0;
    FrameHeader h;
    while (p && got - at >= kHeaderSize && ParseHeader(p + at, h) && SameKind(h, first) && h.size <= got - at) {
        ++stream.sampledFrames;
        stream.sampledBytes += h.size;
        at += h.size;
    }
    if (stream.sampledFrames == 0) {
        stream.sampledFrames = 1;
        stream.sampledBytes = first.size;
    }
}

// The header of the frame at pos, when IsMpegFrame holds there.
bool FrameAt(const TagRange& range, uint64_t pos, FrameHeader& frame)
{
    const uint8_t* p = range.Get(pos, kHeaderSize);
    if (!p || !ParseHeader(p, frame)) return false;
    size_t n;
    const uint8_t* q = range.GetUpTo(pos + frame.size, kHeaderSize, n);
    FrameHeader next;
    return n == 0 || (n == kHeaderSize && ParseHeader(q, next) && SameKind(frame, next));
}

}  // namespace

bool IsMpegFrame(const TagRange& range, uint64_t pos)
{
    FrameHeader frame;
    return FrameAt(range, pos, frame);
}

bool FindMpegStream(const TagRange& range, uint64_t start, MpegStream& stream)
{
    size_t got;
    const uint8_t* p = range.GetUpTo(start, kSearchSpan + kHeaderSize, got);
    if (!p) return false;
    // Only zero bytes may come before the first frame: in other formats (an MPEG
    // program stream, say) frames of MPEG audio lie between other data, and their bit
    // rate would be taken for the whole file's.
    size_t i = 0;
    while (i + kHeaderSize <= got && p[i] == 0)
        ++i;
    FrameHeader first;
    if (i + kHeaderSize > got || !FrameAt(range, start + i, first)) return false;
    const uint64_t pos = start + i;

    stream = MpegStream();
    stream.sampleRate = first.sampleRate;
    stream.samplesPerFrame = first.samples;
    stream.minFrameSize = MinFrameSize(first);
    stream.audioStart = pos;
    // A frame with a length header holds no audio.
    if (ReadLengthHeader(range, pos, first, stream)) stream.audioStart = pos + first.size;
    SampleFrames(range, first, stream);
    return true;
}

int64_t MpegCountedDuration(const MpegStream& stream, uint64_t fileEnd)
{
    if (stream.frames == 0 || stream.minFrameSize == 0) return 0;
    const uint64_t bytes = fileEnd > stream.audioStart ? fileEnd - stream.audioStart : 0;
    if (stream.frames > bytes / stream.minFrameSize + 1) return 0;
    uint64_t samples = uint64_t(stream.frames) * stream.samplesPerFrame;
    if (stream.trimmed < samples) samples -= stream.trimmed;
    return TicksToDuration(samples, stream.sampleRate);
}

int64_t MpegEstimatedDuration(const MpegStream& stream, uint64_t audioEnd)
{
    if (audioEnd <= stream.audioStart || stream.sampledBytes == 0) return 0;
    // bytes × sampled samples / sampled bytes, without overflow: the sampled samples
    // are below 2^21 (16 KiB of frames of at least 24 bytes, 1152 samples each).
    const uint64_t bytes = audioEnd - stream.audioStart;
    const uint64_t sampledSamples = uint64_t(stream.sampledFrames) * stream.samplesPerFrame;
    const uint64_t whole = bytes / stream.sampledBytes;
    if (whole > UINT64_MAX / sampledSamples) return 0;
    const uint64_t samples =
        whole * sampledSamples + bytes % stream.sampledBytes * sampledSamples / stream.sampledBytes;
    return TicksToDuration(samples, stream.sampleRate);
}
