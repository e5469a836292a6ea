// The fold table from the system: the invariant locale's lower case, after the
// compatibility decomposition with the combining accents taken out.
#include "managerui/TextFold.h"

#include <windows.h>

namespace {

bool IsSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The combining accents that a decomposition splits off a letter, and that typed text
// may carry on its own: they are left out of folded text.
bool IsCombiningAccent(wchar_t unit)
{
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF) ||
           (unit >= 0x1DC0 && unit <= 0x1DFF) || (unit >= 0x20D0 && unit <= 0x20FF) ||
           (unit >= 0xFE20 && unit <= 0xFE2F);
}

}  // namespace

TextFold TextFold::FromSystem()
{
    // Lower case of every unit in one call: the mapping is one unit to one unit.
    std::wstring units(kTableSize - 1, L'\0');
    for (uint32_t unit = 1; unit < kTableSize; ++unit)
        units[unit - 1] = IsSurrogate(unit) ? L'a' : static_cast<wchar_t>(unit);
    std::wstring lower(units.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, units.data(), static_cast<int>(units.size()),
                      lower.data(), static_cast<int>(lower.size()), nullptr, nullptr,
                      0) != static_cast<int>(units.size()))
        return TextFold();
    auto lowerOf = [&](wchar_t unit) { return unit == 0 ? unit : lower[static_cast<uint16_t>(unit) - 1]; };

    Table table(kTableSize, 0);
    for (uint32_t unit = 1; unit < kTableSize; ++unit) {
        const auto self = static_cast<wchar_t>(unit);
        if (IsSurrogate(unit)) {
            table[unit] = unit;
            continue;
        }
        wchar_t parts[18];
        int count = unit < 0x80 ? 0 : NormalizeString(NormalizationKD, &self, 1, parts, 18);
        if (count <= 0) {
            parts[0] = self;
            count = 1;
        }
        wchar_t folded[2];
        int kept = 0;
        bool fits = true;
        for (int i = 0; i < count; ++i) {
            if (IsCombiningAccent(parts[i])) continue;
            if (kept == 2) {
                fits = false;
                break;
            }
            wchar_t part = lowerOf(parts[i]);
            if (part == 0x03C2) part = 0x03C3;  // final sigma is sigma
            folded[kept++] = part;
        }
        if (!fits) {
            // A longer expansion (a few ligatures and symbols): the unit stands for itself.
            table[unit] = lowerOf(self);
        } else if (kept == 0) {
            table[unit] = 0;
        } else {
            table[unit] = static_cast<uint32_t>(static_cast<uint16_t>(folded[0])) |
                          (kept == 2 ? static_cast<uint32_t>(static_cast<uint16_t>(folded[1])) << 16 : 0);
        }
    }
    // Sharp s, small and capital, is "ss" as its upper case is.
    table[0x00DF] = table[0x1E9E] = 's' | ('s' << 16);
    return TextFold(std::move(table));
}
