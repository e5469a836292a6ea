/*
 * Parses arbitrary bytes as a cue sheet in a fixed folder and aborts when an item breaks a rule on
 * its track number, times or path. Latin1 is the fallback decoder and turns each byte into one
 * character, so decoding accepts every input.
 */
#include "manager/media/CueSheet.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::u16string Latin1(std::string_view bytes)
{
    std::u16string text;
    for (unsigned char c : bytes)
        text += static_cast<char16_t>(c);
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
        // An item without a known end has end 0: begin 600000000 with end 0 must give 0, not a
        // negative duration.
        Check(item.duration == (item.end > item.begin ? item.end - item.begin : 0));
        // Inside the folder, or absolute: with a drive (a rooted name gets the
        // folder's), or a UNC name.
        const std::u16string& path = item.path;
        const bool slashes =
            path.size() >= 2 && (path[0] == u'\\' || path[0] == u'/') && (path[1] == u'\\' || path[1] == u'/');
        Check(path.empty() || path.compare(0, folder.size(), folder) == 0 || (path.size() >= 2 && path[1] == u':') ||
              slashes);
    }
    return 0;
}
