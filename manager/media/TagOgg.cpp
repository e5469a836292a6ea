#include "manager/media/TagOgg.h"

#include "manager/media/TagXiph.h"

#include <cstring>
#include <vector>

namespace {

const size_t kPageHeaderSize = 27;
// Identification headers are a few dozen bytes.
const size_t kMaxHeadPacket = 4096;

uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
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

}  // namespace

bool ReadOgg(const TagRange& range, TagInfo& info)
{
    OggPackets packets(range);
    std::vector<uint8_t> head;
    if (!packets.NextPacket() || !packets.ReadPacket(head, kMaxHeadPacket) || !packets.NextPacket()) return false;
    auto startsWith = [&head](const char* prefix, size_t n) {
        return head.size() >= n && std::memcmp(head.data(), prefix, n) == 0;
    };
    uint8_t prefix[8];
    if (startsWith("\x01vorbis", 7)) {
        if (!packets.Read(prefix, 7) || std::memcmp(prefix, "\x03vorbis", 7) != 0) return false;
    } else if (startsWith("OpusHead", 8)) {
        if (!packets.Read(prefix, 8) || std::memcmp(prefix, "OpusTags", 8) != 0) return false;
    } else if (startsWith("Speex   ", 8)) {
        // The comment is the whole second packet.
    } else if (startsWith("\177FLAC", 5)) {
        // The metadata block after STREAMINFO, which the mapping requires to be the
        // comment.
        if (!packets.Read(prefix, 4) || (prefix[0] & 0x7F) != 4) return false;
    } else {
        return false;
    }
    return ReadXiphComment(packets, info);
}
