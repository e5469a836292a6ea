// The header object of ASF files: the content description, the attribute objects and
// the duration of the file properties object.
#include "manager/media/TagAsf.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size, [](TagSource&, const TagRange& file, TagInfo& info) { return ReadAsf(file, info); });
    return 0;
}
