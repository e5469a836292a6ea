#include "prefs/ExtensionList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRegBinary = 3;

// text as the registry stores it: UTF-16, little-endian.
std::vector<uint8_t> Utf16(const std::u16string& text)
{
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

}  // namespace

TEST(ExtensionList, ExtsTextTable)
{
    const std::u16string zero(1, u'\0');
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<uint8_t> bytes;
        std::optional<std::u16string> text;
    } cases[] = {
        {"REG_SZ", kRegSz, Utf16(u"avi,mkv" + zero), u"avi,mkv"},
        {"REG_EXPAND_SZ", kRegExpandSz, Utf16(u"mp3;avi" + zero), u"mp3;avi"},
        {"only the zero", kRegSz, Utf16(zero), u""},
        {"not zero-terminated", kRegSz, Utf16(u"mp3"), std::nullopt},
        {"odd length", kRegSz, {'m', 0, 'p', 0, 0}, std::nullopt},
        {"empty", kRegSz, {}, std::nullopt},
        {"one byte", kRegSz, {0}, std::nullopt},
        {"REG_BINARY", kRegBinary, Utf16(u"mp3" + zero), std::nullopt},
        {"259 characters and the zero", kRegSz, Utf16(std::u16string(259, u'a') + zero), std::u16string(259, u'a')},
        {"260 characters and the zero", kRegSz, Utf16(std::u16string(260, u'a') + zero), std::nullopt},
        {"an inner zero stays", kRegSz, Utf16(u"a" + zero + u"b" + zero), u"a" + zero + u"b"},
        {"beyond Latin-1", kRegSz, Utf16(u"\u00e9\u4e2d\U0001F3B5" + zero), u"\u00e9\u4e2d\U0001F3B5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExtsText(c.type, c.bytes.data(), c.bytes.size()), c.text);
    }
}

TEST(ExtensionList, SplitTable)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> list;
    } cases[] = {
        {u" *.AVI; .mkv ,, mp3 ", {u"AVI", u"mkv", u"mp3"}},
        {u"", {}},
        {u",;, ;", {}},
        {u"*.*", {}},
        {u"mp3,mp3,MP3", {u"mp3", u"mp3", u"MP3"}},
        {u"m p.4", {u"mp4"}},
        {u"a\tb,c\x01", {u"a\tb", u"c\x01"}},
        {u"tar.gz", {u"targz"}},
        {u"\u00e9t\u00e9;\U0001F3B5", {u"\u00e9t\u00e9", u"\U0001F3B5"}},
        {u"avi,mkv,mp3,mp4,wmv,mpg,cue", {u"avi", u"mkv", u"mp3", u"mp4", u"wmv", u"mpg", u"cue"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitExtensionList(c.text), c.list);
}
