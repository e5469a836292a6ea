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
    int order[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            order[i][j] = Sign(CompareNatural(names[i], names[j], fold));
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Check(order[i][j] == -order[j][i], "not antisymmetric");
            Check((order[i][j] == 0) == (names[i] == names[j]), "different names compare equal");
            for (int k = 0; k < 3; ++k) {
                if (order[i][j] < 0 && order[j][k] < 0) Check(order[i][k] < 0, "not transitive");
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
