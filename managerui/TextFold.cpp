#include "managerui/TextFold.h"

TextFold::TextFold() : table_(kTableSize)
{
    for (size_t unit = 1; unit < kTableSize; ++unit)
        table_[unit] = static_cast<uint32_t>(unit);
}

TextFold::TextFold(Table table) : table_(std::move(table))
{
    table_.resize(kTableSize);
}

bool TextFold::StartsWith(std::wstring_view text, std::wstring_view prefix) const
{
    size_t matched = 0;
    for (const wchar_t unit : text) {
        if (matched == prefix.size()) return true;
        const uint32_t to = table_[static_cast<uint16_t>(unit)];
        if (to == 0) continue;
        if (static_cast<wchar_t>(to & 0xFFFF) != prefix[matched++]) return false;
        if (to > 0xFFFF && matched < prefix.size() && static_cast<wchar_t>(to >> 16) != prefix[matched++]) return false;
    }
    return matched == prefix.size();
}
