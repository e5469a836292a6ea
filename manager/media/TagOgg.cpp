#include "manager/media/TagOgg.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagDuration.h"
#include "manager/media/TagXiph.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const size_t kPageHeaderSize = 27;
// Identification headers are a few dozen bytes.
const size_t kMaxHeadPacket = 4096;
// The largest page: header, 255 lacing values and 255 full segments. The last page
// begins within this many bytes of the end.
const size_t kMaxPageSize = kPageHeaderSize + 255 + 255 * 255;
// Opus granule positions count at 48 kHz, whatever the input rate was.
const uint32_t kOpusRate = 48000;

// How a stream's granule positions turn into time: samples at rate, of which the
// first preSkip are not played.
struct OggClock {
    uint32_t rate = 0;
    uint64_t preSkip = 0;
};

// The granule position of the stream's last page over its rate. The page is looked
// for back from the end of the file, among the bytes of the largest page; a page of
// another stream, one on which no packet ends (granule -1) and one that runs past the
// end are passed over.
int64_t OggDuration(const TagRange& range, uint32_t serial, const OggClock& clock)
{
    uint64_t size;
    if (clock.rate == 0 || !range.SizeInFile(size) || size < kPageHeaderSize) return 0;
    const size_t span = static_cast<size_t>(std::min<uint64_t>(size, kMaxPageSize));
    const uint8_t* tail = range.Get(size - span, span);
    if (!tail) return 0;
    for (size_t i = span - kPageHeaderSize + 1; i-- > 0;) {
        const uint8_t* h = tail + i;
        if (std::memcmp(h, "OggS", 4) != 0 || h[4] != 0 || LittleEndian32(h + 14) != serial) continue;
        const uint64_t granule = LittleEndian64(h + 6);
        const size_t count = h[26];
        if (granule == UINT64_MAX || count > span - i - kPageHeaderSize) continue;
        size_t body = 0;
        for (size_t k = 0; k < count; ++k)
            body += h[kPageHeaderSize + k];
        if (body > span - i - kPageHeaderSize - count) continue;
        if (granule > uint64_t(INT64_MAX) || granule <= clock.preSkip) return 0;
        return TicksToDuration(granule - clock.preSkip, clock.rate);
    }
    return 0;
}

// The packets of the first logical stream, read front to back across its pages; pages
// of other streams are passed over. Bytes that are skipped are not fetched.
class OggPackets : public TagXiphStream {
public:
    explicit OggPackets(const TagRange& range) : range_(range) {}

    // Moves to the start of the next packet, past what is left of the current one.
    bool NextPacket()
    {
        if (started_) {
            while (!PacketEnded()) {
                if (segmentLeft_) {
                    dataPos_ += segmentLeft_;
                    segmentLeft_ = 0;
                } else if (!NextSegment()) {
                    return false;
                }
            }
        }
        started_ = true;
        return NextSegment();
    }

    // The rest of the current packet, when it has at most max bytes.
    bool ReadPacket(std::vector<uint8_t>& packet, size_t max)
    {
        packet.clear();
        uint8_t byte;
        while (!PacketEnded()) {
            if (packet.size() == max || !Read(&byte, 1)) return false;
            packet.push_back(byte);
        }
        return true;
    }

    bool Read(uint8_t* dst, size_t n) override
    {
        while (n > 0) {
            if (!segmentLeft_ && !NextSegmentInPacket()) return false;
            size_t take = n < segmentLeft_ ? n : segmentLeft_;
            const uint8_t* p = range_.Get(dataPos_, take);
            if (!p) return false;
            std::memcpy(dst, p, take);
            dst += take;
            n -= take;
            dataPos_ += take;
            segmentLeft_ -= take;
        }
        return true;
    }

    // The serial number of the stream, once its first page was read.
    uint32_t serial() const { return serial_; }

    bool Skip(uint64_t n) override
    {
        while (n > 0) {
            if (!segmentLeft_ && !NextSegmentInPacket()) return false;
            size_t take = n < segmentLeft_ ? static_cast<size_t>(n) : segmentLeft_;
            n -= take;
            dataPos_ += take;
            segmentLeft_ -= take;
        }
        return true;
    }

private:
    // A segment shorter than 255 bytes ends its packet.
    bool PacketEnded() const { return segmentLeft_ == 0 && lace_ < 255; }

    bool NextSegmentInPacket() { return !PacketEnded() && NextSegment(); }

    bool NextSegment()
    {
        while (segment_ == segmentCount_) {
            if (!NextPage()) return false;
        }
        lace_ = lacing_[segment_++];
        segmentLeft_ = lace_;
        return true;
    }

    bool NextPage()
    {
        for (;;) {
            const uint8_t* h = range_.Get(pagePos_, kPageHeaderSize);
            if (!h || std::memcmp(h, "OggS", 4) != 0 || h[4] != 0) return false;
            uint32_t serial = LittleEndian32(h + 14);
            size_t count = h[26];
            const uint8_t* lacing = range_.Get(pagePos_ + kPageHeaderSize, count);
            if (!lacing) return false;
            uint64_t body = 0;
            for (size_t i = 0; i < count; ++i)
                body += lacing[i];
            uint64_t data = pagePos_ + kPageHeaderSize + count;
            pagePos_ = data + body;
            if (first_) {
                first_ = false;
                serial_ = serial;
            } else if (serial != serial_) {
                continue;
            }
            lacing_ = lacing;
            segmentCount_ = count;
            segment_ = 0;
            dataPos_ = data;
            return true;
        }
    }

    TagRange range_;
    uint64_t pagePos_ = 0;
    uint64_t dataPos_ = 0;  // of the next byte of the current segment
    const uint8_t* lacing_ = nullptr;
    size_t segmentCount_ = 0;
    size_t segment_ = 0;
    size_t lace_ = 0;  // size of the current segment
    size_t segmentLeft_ = 0;
    bool started_ = false;
    bool first_ = true;
    uint32_t serial_ = 0;
};

// Moves packets to the vendor string of the first logical stream's comment, past the
// packet's own prefix. duration, when not null, receives the stream's (from its last
// page). False when the stream is none of the kinds above or its comment packet is
// missing.
bool FindComment(OggPackets& packets, const TagRange& range, int64_t* duration)
{
    std::vector<uint8_t> head;
    if (!packets.NextPacket() || !packets.ReadPacket(head, kMaxHeadPacket)) return false;
    auto startsWith = [&head](const char* prefix, size_t n) {
        return head.size() >= n && std::memcmp(head.data(), prefix, n) == 0;
    };
    // The prefix of the comment packet, and where the identification header keeps the
    // rate.
    const char* commentPrefix = nullptr;
    size_t commentPrefixSize = 0;
    OggClock clock;
    if (startsWith("\x01vorbis", 7)) {
        commentPrefix = "\x03vorbis";
        commentPrefixSize = 7;
        if (head.size() >= 16) clock.rate = LittleEndian32(&head[12]);
    } else if (startsWith("OpusHead", 8)) {
        commentPrefix = "OpusTags";
        commentPrefixSize = 8;
        if (head.size() >= 12) {
            clock.rate = kOpusRate;
            clock.preSkip = LittleEndian16(&head[10]);
        }
    } else if (startsWith("Speex   ", 8)) {
        // The comment is the whole second packet.
        if (head.size() >= 40) clock.rate = LittleEndian32(&head[36]);
    } else if (startsWith("\177FLAC", 5)) {
        // Mapping version, header count and "fLaC" come before the STREAMINFO block;
        // its rate is 20 bits, 10 bytes into the block's body.
        const size_t body = 13 + 4;
        if (head.size() >= body + kFlacStreamInfoSize)
            clock.rate = uint32_t(head[body + 10]) << 12 | uint32_t(head[body + 11]) << 4 | head[body + 12] >> 4;
    } else {
        return false;
    }
    if (duration) *duration = OggDuration(range, packets.serial(), clock);

    if (!packets.NextPacket()) return false;
    uint8_t prefix[8];
    if (commentPrefix) {
        if (!packets.Read(prefix, commentPrefixSize) || std::memcmp(prefix, commentPrefix, commentPrefixSize) != 0)
            return false;
    } else if (startsWith("\177FLAC", 5)) {
        // The metadata block after STREAMINFO, which the mapping requires to be the
        // comment.
        if (!packets.Read(prefix, 4) || (prefix[0] & 0x7F) != 4) return false;
    }
    return true;
}

}  // namespace

bool ReadOgg(const TagRange& range, TagInfo& info)
{
    OggPackets packets(range);
    return FindComment(packets, range, &info.duration) && ReadXiphComment(packets, info);
}

bool ReadOggPictures(const TagRange& range, CoverChoice& choice)
{
    OggPackets packets(range);
    return FindComment(packets, range, nullptr) && ReadXiphPictures(packets, choice);
}
