// APE tags by their footer at the end of the input.
#include "manager/media/TagApe.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(
        data, size, [size](TagSource& source, const TagRange&, TagInfo& info) { return ReadApe(source, size, info); });
    return 0;
}
