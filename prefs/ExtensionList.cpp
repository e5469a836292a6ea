#include "prefs/ExtensionList.h"

std::optional<std::u16string> ExtsText(uint32_t type, const uint8_t* data, size_t size)
{
    if (type != kRegSz && type != kRegExpandSz) return std::nullopt;
    if (size % 2 != 0 || size < 2 || size > kExtsBufferChars * 2 || !data) return std::nullopt;
    const size_t length = size / 2;
    std::u16string text(length, u'\0');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    if (text.back() != 0) return std::nullopt;
    text.pop_back();
    return text;
}

std::vector<std::u16string> SplitExtensionList(const std::u16string& text)
{
    std::vector<std::u16string> list;
    std::u16string token;
    for (char16_t c : text) {
        if (c == u',' || c == u';') {
            if (!token.empty()) list.push_back(std::move(token));
            token.clear();
        } else if (c != u' ' && c != u'*' && c != u'.') {
            token += c;
        }
    }
    if (!token.empty()) list.push_back(std::move(token));
    return list;
}
