#pragma once
// The stored forms of the registry settings, and the decoding of a value's bytes as the
// registry hands them over (its type, its data, its size in bytes) into the words a
// setting is made of. Plain C++ without <windows.h>: the program and the native fuzz
// target run this same code.
//
// Every stored form is a run of little-endian 32-bit words: a REG_DWORD is one word, a
// REG_BINARY value a fixed number of signed words or, for the column arrays, any number
// from one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Registry value types, as the registry reports them.
constexpr uint32_t kRegBinary = 3;  // REG_BINARY
constexpr uint32_t kRegDword = 4;   // REG_DWORD

// Whether a value of another type than its form's is refused ("VidPos" and "MngrIdList"
// are read whatever their type; their size still has to be the form's).
enum class TypeRule { Checked, Unchecked };

constexpr size_t kAnyWords = 0;  // one word or more

struct BlobForm {
    uint32_t type;
    TypeRule typeRule;
    size_t words;  // a value is exactly words × 4 bytes; kAnyWords: any positive multiple of 4
};

constexpr BlobForm kDwordForm{kRegDword, TypeRule::Checked, 1};      // "Repeat", "Shuffle", "PlayerColor", ...
constexpr BlobForm kMainPosForm{kRegBinary, TypeRule::Checked, 2};   // x, then y
constexpr BlobForm kVidPosForm{kRegBinary, TypeRule::Unchecked, 2};  // x, then y
constexpr BlobForm kMngrRectForm{kRegBinary, TypeRule::Checked, 4};  // left, top, right, bottom
constexpr BlobForm kMngrColumnsForm{kRegBinary, TypeRule::Checked, kAnyWords};  // "MngrColOrder", "MngrColWidth"
constexpr BlobForm kMngrIdListForm{kRegDword, TypeRule::Unchecked, 1};

// Whether a value of this type and size in bytes has the form. The registry is asked
// for both before the data, so a value of another size is never read.
bool FitsForm(const BlobForm& form, uint32_t type, size_t size);

// The words of size bytes at data of a value of type; nothing when the value does not
// have the form. An odd length, a length that is not a multiple of 4, an empty value and
// a type the form checks and does not match all count as no value: the setting keeps
// its default.
std::optional<std::vector<int32_t>> DecodeWords(const BlobForm& form, uint32_t type, const uint8_t* data, size_t size);

// The bytes the words are stored as.
std::vector<uint8_t> EncodeWords(const std::vector<int32_t>& words);
