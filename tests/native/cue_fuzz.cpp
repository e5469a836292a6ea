#include "manager/media/CueSheet.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::u16string Latin1(std::string_view bytes)
{
    std::u16string text;
    for (unsigned char c : bytes) text += static_cast<char16_t>(c);
    return text;
}

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string folder = u"C:\\Music\\";
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const CueItem& item : ParseCueSheet(bytes, folder, Latin1)) {
        Check(item.track <= INT32_MAX);
        Check(item.begin >= 0 && item.end >= 0);
        Check(item.duration == (item.end > item.begin ? item.end - item.begin : 0));
        Check(item.path.empty() || item.path.compare(0, folder.size(), folder) == 0);
    }
    return 0;
}
