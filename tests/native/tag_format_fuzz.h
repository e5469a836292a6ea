#pragma once
// What every tag format's fuzz target checks: one reader, pinned to its format, reads
// the input in the usual 64 KiB blocks, in blocks of a few bytes (so that every range
// comes from a read of its own) and from a file whose length cannot be had. The first
// two must find the same, and no reading may give a duration outside 0 to the limit.
// The large blocks come from pools kept across inputs, as the program keeps one per
// thread, which also spares each input the allocation of 64 KiB.
#include "manager/media/TagBlockPool.h"
#include "manager/media/TagDuration.h"
#include "manager/media/TagInfo.h"
#include "manager/media/TagMemoryBytes.h"
#include "manager/media/TagRange.h"
#include "manager/media/TagSource.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

inline void CheckDuration(int64_t duration)
{
    if (duration < 0 || duration > kMaxMediaDuration) Fail("duration out of bounds");
}

class LengthlessBytes : public TagMemoryBytes {
public:
    using TagMemoryBytes::TagMemoryBytes;
    bool Length(uint64_t&) override { return false; }
};

// read(source, file, info) reads the whole file as one format and returns whether it
// found a tag.
template <class Reader>
void ReadEveryWay(const uint8_t* data, size_t size, Reader read)
{
    static TagBlockPool wholePool(TagSource::kBlockSize);
    static TagBlockPool lengthlessPool(4096);

    TagMemoryBytes whole(data, size);
    TagSource wholeSource(whole, wholePool);
    TagInfo wholeInfo;
    const bool wholeFound = read(wholeSource, TagRange(wholeSource, 0, UINT64_MAX), wholeInfo);
    CheckDuration(wholeInfo.duration);

    TagMemoryBytes pieces(data, size);
    TagSource pieceSource(pieces, 1 + size % 13);
    TagInfo pieceInfo;
    const bool pieceFound = read(pieceSource, TagRange(pieceSource, 0, UINT64_MAX), pieceInfo);
    if (wholeFound != pieceFound || wholeInfo.title != pieceInfo.title || wholeInfo.artist != pieceInfo.artist ||
        wholeInfo.album != pieceInfo.album || wholeInfo.track != pieceInfo.track ||
        wholeInfo.duration != pieceInfo.duration)
        Fail("reading in small blocks found something else");

    LengthlessBytes lengthless(data, size);
    TagSource lengthlessSource(lengthless, lengthlessPool);
    TagInfo lengthlessInfo;
    read(lengthlessSource, TagRange(lengthlessSource, 0, UINT64_MAX), lengthlessInfo);
    CheckDuration(lengthlessInfo.duration);
}

}  // namespace fuzz
