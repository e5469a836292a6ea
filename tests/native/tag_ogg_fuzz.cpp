// Ogg pages and the comment packets and durations of Vorbis, Opus, Speex and Ogg FLAC streams.
#include "manager/media/TagOgg.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size, [](TagSource&, const TagRange& file, TagInfo& info) { return ReadOgg(file, info); });
    return 0;
}
