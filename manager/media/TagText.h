#pragma once
// Text decoding shared by the tag readers. Every decoder takes raw bytes as stored in a
// tag, stops at the first NUL character and turns malformed sequences into U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>

std::u16string Latin1Text(const uint8_t* p, size_t n);
std::u16string Utf8Text(const uint8_t* p, size_t n);
std::u16string Utf16Text(const uint8_t* p, size_t n, bool bigEndian);

// Evidence of the byte order of UTF-16 text without a byte-order mark: positive for
// big-endian, negative for little-endian. ASCII characters (a zero byte first or
// second) count, and surrogates that pair up, or break, in one order.
int Utf16OrderEvidence(const uint8_t* p, size_t n);

// UTF-16 that should begin with a byte-order mark. Without one, the order is taken
// from Utf16OrderEvidence, and is little-endian when that says nothing: the writers
// that leave the mark out are Windows programs writing their own order.
std::u16string Utf16BomText(const uint8_t* p, size_t n);

// A track number as tags write it ("7", "07", "7/12", " 7"): the leading decimal
// digits; 0 when there are none or the number does not fit 32 bits.
uint32_t TrackNumber(const std::u16string& text);

// Leading and trailing blanks (space, tab, CR, LF, FF, VT) removed.
std::u16string TrimBlanks(const std::u16string& text);

// Whether n bytes at p spell name (ASCII letters compared without regard to case).
bool AsciiNameIs(const uint8_t* p, size_t n, const char* name);

// Adds one value of a field that a tag may hold several times: values after the first
// are joined with separator.
void AppendValue(std::u16string& field, const std::u16string& value, const char16_t* separator);
