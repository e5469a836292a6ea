#include "manager/media/TagReader.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagApe.h"
#include "manager/media/TagAsf.h"
#include "manager/media/TagId3.h"
#include "manager/media/TagMatroska.h"
#include "manager/media/TagMp4.h"
#include "manager/media/TagMpeg.h"
#include "manager/media/TagOgg.h"
#include "manager/media/TagRiff.h"
#include "manager/media/TagTracker.h"
#include "manager/media/TagXiph.h"

#include <cstring>

namespace {

const uint64_t kId3v1Size = 128;
const size_t kApeFooterSize = 32;
const uint32_t kApeHasHeader = 0x80000000;

bool Is(const uint8_t* p, size_t n, size_t at, const char* text)
{
    size_t len = std::strlen(text);
    return p && n >= at + len && std::memcmp(p + at, text, len) == 0;
}

// APE and ID3v1 tags at the end of the file, ranked in that order below info's.
bool ReadTailTags(TagSource& source, TagInfo& info)
{
    uint64_t length;
    if (!source.Length(length)) return false;
    bool found = false;
    TagInfo v1;
    uint64_t end = length;
    if (length >= kId3v1Size) {
        const uint8_t* p = source.Get(length - kId3v1Size, kId3v1Size);
        if (p && ReadId3v1(p, v1)) {
            found = true;
            end -= kId3v1Size;
        }
    }
    TagInfo ape;
    if (ReadApe(source, end, ape)) found = true;
    info.FillFrom(ape);
    info.FillFrom(v1);
    return found;
}

// Where the tags at the end of a file of the given length begin: an ID3v1 tag, and an
// APE tag (with its header, when it has one) before it.
uint64_t TailTagsStart(TagSource& source, uint64_t length)
{
    uint64_t end = length;
    if (length >= kId3v1Size) {
        const uint8_t* p = source.Get(length - kId3v1Size, kId3v1Size);
        if (p && std::memcmp(p, "TAG", 3) == 0) end -= kId3v1Size;
    }
    if (end >= kApeFooterSize) {
        const uint8_t* f = source.Get(end - kApeFooterSize, kApeFooterSize);
        if (f && std::memcmp(f, "APETAGEX", 8) == 0) {
            uint64_t size = LittleEndian32(f + 12);  // items and footer
            if (LittleEndian32(f + 20) & kApeHasHeader) size += kApeFooterSize;
            if (size <= end) end -= size;
        }
    }
    return end;
}

// An ID3v2 tag behind bytes that belong to no tag (a broken download, a tool that put
// something before the tag): looked for as TagLib looks for it, up to the first MPEG
// frame, but only in the first block, which the reader has read anyway. at receives
// where the tag's header begins.
bool FindLateId3v2(const TagRange& file, uint64_t& at)
{
    size_t got;
    const uint8_t* p = file.GetUpTo(0, TagSource::kBlockSize, got);
    for (size_t i = 0; p && i + 3 <= got; ++i) {
        if (p[i] == 0xFF && IsMpegFrame(file, i)) return false;
        uint64_t length;
        const uint8_t* h = p[i] == 'I' && p[i + 1] == 'D' && p[i + 2] == '3' ? file.Get(i, 10) : nullptr;
        if (h && Id3v2Header(h, length)) {
            at = i;
            return true;
        }
    }
    return false;
}

// The duration of MPEG audio whose frames begin at or shortly after start: by the
// frame count of its first frame when it has one, else at the bit rate of its first
// frames over the bytes up to the tags at the end.
int64_t MpegFileDuration(TagSource& source, const TagRange& file, uint64_t start)
{
    MpegStream stream;
    if (!FindMpegStream(file, start, stream)) return 0;
    uint64_t length;
    const bool lengthKnown = source.Length(length);
    if (int64_t duration = MpegCountedDuration(stream, lengthKnown ? length : UINT64_MAX)) return duration;
    return lengthKnown ? MpegEstimatedDuration(stream, TailTagsStart(source, length)) : 0;
}

}  // namespace

bool ReadTags(TagSource& source, TagInfo& info)
{
    info = TagInfo();
    const TagRange file(source, 0, UINT64_MAX);

    // An ID3v2 tag may stand before MPEG audio and, against the rules, before FLAC.
    TagInfo id3v2;
    uint64_t start = 0;
    bool found = ReadId3v2(file, id3v2, start);

    size_t got;
    const uint8_t* head = source.GetUpTo(start, 16, got);
    if (Is(head, got, 0, "fLaC")) {
        found = ReadFlac(file.Sub(start, UINT64_MAX), info) || found;
        info.FillFrom(id3v2);
        if (!info.Complete()) {
            TagInfo v1;
            uint64_t length;
            const uint8_t* p = nullptr;
            if (source.Length(length) && length >= kId3v1Size) p = source.Get(length - kId3v1Size, kId3v1Size);
            if (p && ReadId3v1(p, v1)) found = true;
            info.FillFrom(v1);
        }
        return found;
    }
    if (start == 0) {
        if (Is(head, got, 0, "OggS")) return ReadOgg(file, info);
        // QuickTime files of old writers begin with the movie, its data or padding.
        if (Is(head, got, 4, "ftyp") || Is(head, got, 4, "moov") || Is(head, got, 4, "mdat") ||
            Is(head, got, 4, "wide") || Is(head, got, 4, "free"))
            return ReadMp4(file, info);
        if (Is(head, got, 0, "RIFF") || Is(head, got, 0, "FORM") || Is(head, got, 0, "RF64") ||
            Is(head, got, 0, "BW64"))
            return ReadRiff(file, info);
        if (IsAsf(head, got)) return ReadAsf(file, info);
        if (IsMatroska(head, got)) {
            info.duration = MatroskaDuration(file);
            return false;
        }
        if (ReadTracker(file, info)) return true;
        uint64_t at;
        if (FindLateId3v2(file, at)) {
            const TagRange tag = file.Sub(at, UINT64_MAX);
            found = ReadId3v2(tag, id3v2, start);
            start += at;
        }
    }
    info = id3v2;
    if (!info.Complete()) found = ReadTailTags(source, info) || found;
    info.duration = MpegFileDuration(source, file, start);
    return found;
}
