#include "settings/SettingBlobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRegNone = 0;
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegDwordBigEndian = 5;

std::vector<uint8_t> Bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> bytes;
    for (int b : list)
        bytes.push_back(static_cast<uint8_t>(b));
    return bytes;
}

std::vector<uint8_t> Repeated(size_t n, uint8_t b)
{
    return std::vector<uint8_t>(n, b);
}

}  // namespace

// Which values each form takes, and the words it makes of them.
TEST(SettingBlobs, DecodeWordsTable)
{
    using Words = std::optional<std::vector<int32_t>>;
    struct Case {
        const char* what;
        const BlobForm& form;
        uint32_t type;
        std::vector<uint8_t> bytes;
        Words words;
    } cases[] = {
        {"MainPos x, y little-endian, signed", kMainPosForm, kRegBinary,
         Bytes({0x2C, 0x01, 0, 0, 0xEC, 0xFF, 0xFF, 0xFF}), Words({300, -20})},
        {"MainPos as REG_DWORD", kMainPosForm, kRegDword, Repeated(8, 1), std::nullopt},
        {"MainPos of 7 bytes", kMainPosForm, kRegBinary, Repeated(7, 1), std::nullopt},
        {"MainPos of 12 bytes", kMainPosForm, kRegBinary, Repeated(12, 1), std::nullopt},
        {"VidPos of any type", kVidPosForm, kRegDwordBigEndian, Bytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
         Words({1, INT32_MAX})},
        {"VidPos as REG_NONE", kVidPosForm, kRegNone, Repeated(8, 0xFF), Words({-1, -1})},
        {"VidPos of 4 bytes", kVidPosForm, kRegBinary, Repeated(4, 0), std::nullopt},
        {"MngrRect", kMngrRectForm, kRegBinary, Bytes({0, 0, 0, 0x80, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}),
         Words({INT32_MIN, 1, 2, 3})},
        {"MngrRect of 15 bytes", kMngrRectForm, kRegBinary, Repeated(15, 0), std::nullopt},
        {"MngrRect as REG_SZ", kMngrRectForm, kRegSz, Repeated(16, 0), std::nullopt},
        {"MngrColOrder of one word", kMngrColumnsForm, kRegBinary, Bytes({5, 0, 0, 0}), Words({5})},
        {"MngrColOrder of six words", kMngrColumnsForm, kRegBinary,
         Bytes({1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0}), Words({1, 2, 0, 3, 4, 5})},
        {"MngrColOrder of 0 bytes", kMngrColumnsForm, kRegBinary, {}, std::nullopt},
        {"MngrColOrder of 10 bytes", kMngrColumnsForm, kRegBinary, Repeated(10, 0), std::nullopt},
        {"MngrColOrder of 3 bytes", kMngrColumnsForm, kRegBinary, Repeated(3, 0), std::nullopt},
        {"MngrColOrder as REG_DWORD", kMngrColumnsForm, kRegDword, Repeated(4, 0), std::nullopt},
        {"MngrIdList", kMngrIdListForm, kRegDword, Bytes({42, 0, 0, 0}), Words({42})},
        {"MngrIdList as REG_BINARY", kMngrIdListForm, kRegBinary, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Words({-1})},
        {"MngrIdList of 8 bytes", kMngrIdListForm, kRegDword, Repeated(8, 0), std::nullopt},
        {"MngrIdList of 2 bytes", kMngrIdListForm, kRegDword, Repeated(2, 0), std::nullopt},
        {"a REG_DWORD setting", kDwordForm, kRegDword, Bytes({7, 0, 0, 0}), Words({7})},
        {"a REG_DWORD setting as REG_BINARY", kDwordForm, kRegBinary, Bytes({7, 0, 0, 0}), std::nullopt},
        {"a REG_DWORD setting as big-endian DWORD", kDwordForm, kRegDwordBigEndian, Bytes({0, 0, 0, 7}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeWords(c.form, c.type, c.bytes.data(), c.bytes.size()), c.words);
        EXPECT_EQ(FitsForm(c.form, c.type, c.bytes.size()), c.words.has_value());
        if (c.words) EXPECT_EQ(EncodeWords(*c.words), c.bytes);
    }
}

TEST(SettingBlobs, NoDataIsNoValue)
{
    EXPECT_EQ(DecodeWords(kMainPosForm, kRegBinary, nullptr, 8), std::nullopt);
}
