// The titles of tracker modules (MOD, S3M, XM, IT), found by their signatures.
#include "manager/media/TagTracker.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size, [](TagSource&, const TagRange& file, TagInfo& info) {
        const bool found = ReadTracker(file, info);
        if (info.title.size() > 28) fuzz::Fail("a title longer than the longest title field");
        if (!info.artist.empty() || !info.album.empty() || info.track != 0 || info.duration != 0)
            fuzz::Fail("a module with more than a title");
        return found;
    });
    return 0;
}
