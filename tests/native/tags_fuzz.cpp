// libFuzzer target for the tag reader core. Each input is read three ways: in the
// usual 64 KiB blocks, in blocks of a few bytes (so that every range comes from its own
// read), and from a file whose length cannot be had. The first two must find the same.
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
    return a.title == b.title && a.artist == b.artist && a.album == b.album && a.track == b.track;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TagMemoryBytes whole(data, size);
    TagSource wholeSource(whole);
    TagInfo wholeInfo;
    bool wholeFound = ReadTags(wholeSource, wholeInfo);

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
    return 0;
}
