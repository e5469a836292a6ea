#include "manager/media/NaturalOrder.h"

#include <cstddef>

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// One part of a name: a run of digits, or one other unit, from begin to end.
struct Part {
    size_t begin;
    size_t end;
    bool digits;
};

Part PartAt(std::u16string_view name, size_t pos)
{
    if (!IsDigit(name[pos])) return {pos, pos + 1, false};
    size_t end = pos + 1;
    while (end < name.size() && IsDigit(name[end]))
        ++end;
    return {pos, end, true};
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Compares two digit runs by value: the one with more digits after its leading zeros is
// larger, and runs of as many are compared digit by digit.
int CompareValues(std::u16string_view a, std::u16string_view b)
{
    a.remove_prefix(a.find_first_not_of(u'0') == std::u16string_view::npos ? a.size() : a.find_first_not_of(u'0'));
    b.remove_prefix(b.find_first_not_of(u'0') == std::u16string_view::npos ? b.size() : b.find_first_not_of(u'0'));
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return Sign(a.compare(b));
}

// A digit run takes the place of the unit '0'; against a unit that folds to '0' the run
// comes first.
int CompareParts(std::u16string_view a, const Part& p, std::u16string_view b, const Part& q, NaturalCaseFold fold)
{
    if (p.digits && q.digits)
        return CompareValues(a.substr(p.begin, p.end - p.begin), b.substr(q.begin, q.end - q.begin));
    const char16_t x = p.digits ? u'0' : fold(a[p.begin]);
    const char16_t y = q.digits ? u'0' : fold(b[q.begin]);
    if (x != y) return x < y ? -1 : 1;
    if (p.digits != q.digits) return p.digits ? -1 : 1;
    return 0;
}

}  // namespace

char16_t FoldLatin1Case(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    if (c == 0x178) return 0xFF;
    return c;
}

int CompareNatural(std::u16string_view a, std::u16string_view b, NaturalCaseFold fold)
{
    size_t i = 0, j = 0;
    int zeros = 0;
    while (i < a.size() && j < b.size()) {
        const Part p = PartAt(a, i);
        const Part q = PartAt(b, j);
        if (int order = CompareParts(a, p, b, q, fold)) return order;
        const size_t pLength = p.end - p.begin, qLength = q.end - q.begin;
        if (zeros == 0 && pLength != qLength) zeros = pLength < qLength ? -1 : 1;
        i = p.end;
        j = q.end;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    if (zeros != 0) return zeros;
    return Sign(a.compare(b));
}
