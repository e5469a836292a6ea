// CompareNatural on three names cut from the input (UTF-16, little-endian, at each
// 0xFFFF unit), with the default fold and with one that folds letters onto digits: the
// order must be total (antisymmetric, 0 only for the same names, transitive).
#include "manager/media/NaturalOrder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

char16_t FoldOntoDigits(char16_t c)
{
    return c >= u'a' && c <= u'j' ? static_cast<char16_t>(c - u'a' + u'0') : FoldLatin1Case(c);
}

void CheckOrder(const std::u16string (&names)[3], NaturalCaseFold fold)
{
    for (const std::u16string& a : names) {
        Check(CompareNatural(a, a, fold) == 0, "a name is not equal to itself");
        for (const std::u16string& b : names) {
            const int ab = Sign(CompareNatural(a, b, fold));
            Check(ab == -Sign(CompareNatural(b, a, fold)), "not antisymmetric");
            Check((ab == 0) == (a == b), "different names compare equal");
            for (const std::u16string& c : names) {
                if (ab < 0 && CompareNatural(b, c, fold) < 0) Check(CompareNatural(a, c, fold) < 0, "not transitive");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string names[3];
    size_t n = 0;
    for (size_t i = 0; i + 1 < size && n < 3; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 0xFFFF) {
            ++n;
        } else {
            names[n] += unit;
        }
    }
    CheckOrder(names, FoldLatin1Case);
    CheckOrder(names, FoldOntoDigits);
    return 0;
}
