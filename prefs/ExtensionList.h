#pragma once
// The extension list "Exts": the text of its registry value, and the extensions that
// text names. Plain C++ without <windows.h>: the program and the native fuzz target run
// this same code.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Registry value types, as the registry reports them.
constexpr uint32_t kRegSz = 1;        // REG_SZ
constexpr uint32_t kRegExpandSz = 2;  // REG_EXPAND_SZ

// The value is read into a buffer of this many characters, its terminating zero
// included; a longer value cannot be read.
constexpr size_t kExtsBufferChars = 260;

// The text of an "Exts" value of type with size bytes of UTF-16 (little-endian) at data;
// nothing unless the type is REG_SZ or REG_EXPAND_SZ, the size is even, not zero and at
// most the buffer's, and the last character is the terminating zero. Characters after
// an earlier zero stay in the text.
std::optional<std::u16string> ExtsText(uint32_t type, const uint8_t* data, size_t size);

// Splits text at ',' and ';', dropping ' ', '*' and '.' wherever they stand (so "*.avi"
// gives "avi" and "m p.4" gives "mp4"); every other character, control characters
// included, belongs to its extension. Empty extensions are skipped, duplicates and
// letter case kept.
std::vector<std::u16string> SplitExtensionList(const std::u16string& text);
