#pragma once
// Orders file names the way people count: "2 x" before "10 x". Plain portable C++; the
// folder walk sorts the names of each folder with it.
#include <string_view>

// Maps one UTF-16 unit to the unit it is compared as. FoldLatin1Case is the default; a
// caller that wants letters beyond Latin-1 folded too passes the platform's mapping.
// Any function gives a strict weak ordering, as long as it always maps a unit alike.
using NaturalCaseFold = char16_t (*)(char16_t);

// Upper-case ASCII and Latin-1 letters (and Ÿ, whose small form is Latin-1) to small;
// every other unit as it is.
char16_t FoldLatin1Case(char16_t c);

// Negative when a sorts before b, positive after, 0 only when they are the same units.
//
// A name is read as a row of parts: each run of ASCII digits is one part, every other
// unit one part of its own. Parts compare in turn: two digit runs by their value (of
// any length, without overflow), two other units by their folded values, and a digit
// run against another unit as if it were the unit '0' (and before a unit that folds to
// '0'). A name whose parts are the first parts of the other sorts first. When
// the rows are equal so, the first digit run of different length sorts its shorter
// form ("1" before "01") first; then the units as they are ("A" before "a").
int CompareNatural(std::u16string_view a, std::u16string_view b, NaturalCaseFold fold = FoldLatin1Case);

// CompareNatural as the "less" of the standard sorts and ordered containers.
struct NaturalLess {
    NaturalCaseFold fold = FoldLatin1Case;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return CompareNatural(a, b, fold) < 0; }
};
