#include "manager/media/ItemFormat.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

// Any block reads without leaving it; what was read writes back to a block that reads
// the same again, completely.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<ItemRecord> items;
    const bool whole = ReadItemBlock(data, size, items);
    Check(!whole || size != 0 || items.empty());
    for (const ItemRecord& item : items) {
        for (const std::u16string* text : {&item.path, &item.title, &item.album, &item.artist})
            Check(text->size() * 2 <= size);
    }
    const std::vector<uint8_t> block = WriteItemBlock(items);
    std::vector<ItemRecord> again;
    Check(ReadItemBlock(block.data(), block.size(), again));
    Check(again.size() == items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemRecord& a = items[i];
        const ItemRecord& b = again[i];
        Check(a.id == b.id && a.track == b.track && a.duration == b.duration && a.begin == b.begin && a.end == b.end &&
              a.path == b.path && a.title == b.title && a.album == b.album && a.artist == b.artist);
    }
    return 0;
}
