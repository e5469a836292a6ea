// libFuzzer target for the tag reader core and the durations it reads from headers.
// Each input is read three ways: in the usual 64 KiB blocks, in blocks of a few bytes
// (so that every range comes from its own read), and from a file whose length cannot be
// had. The first two must find the same; every duration must lie between 0 and the
// limit.
#include "manager/media/TagDuration.h"
#include "manager/media/TagMemoryBytes.h"
#include "manager/media/TagReader.h"

#include <cstdio>
#include <cstdlib>

namespace {

class LengthlessBytes : public TagMemoryBytes {
public:
    using TagMemoryBytes::TagMemoryBytes;
    bool Length(uint64_t&) override { return false; }
};

bool Same(const TagInfo& a, const TagInfo& b)
{
    return a.title == b.title && a.artist == b.artist && a.album == b.album && a.track == b.track &&
           a.duration == b.duration;
}

void CheckDuration(const TagInfo& info)
{
    if (info.duration < 0 || info.duration > kMaxMediaDuration) {
        std::fprintf(stderr, "duration %lld out of bounds\n", static_cast<long long>(info.duration));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TagMemoryBytes whole(data, size);
    TagSource wholeSource(whole);
    TagInfo wholeInfo;
    bool wholeFound = ReadTags(wholeSource, wholeInfo);
    CheckDuration(wholeInfo);

    TagMemoryBytes pieces(data, size);
    TagSource pieceSource(pieces, 1 + size % 13);
    TagInfo pieceInfo;
    bool pieceFound = ReadTags(pieceSource, pieceInfo);
    if (wholeFound != pieceFound || !Same(wholeInfo, pieceInfo)) {
        std::fprintf(stderr, "reading in small blocks found something else\n");
        std::abort();
    }

    LengthlessBytes lengthless(data, size);
    TagSource lengthlessSource(lengthless, 4096);
    TagInfo lengthlessInfo;
    ReadTags(lengthlessSource, lengthlessInfo);
    CheckDuration(lengthlessInfo);
    return 0;
}
