#include "manager/media/XmlScanner.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// The longest reference worth looking at: "&#x10FFFF;" and the five names fit.
constexpr size_t kMaxReference = 12;

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsNameChar(char16_t c)
{
    return !IsSpace(c) && c != u'/' && c != u'>' && c != u'<' && c != u'=' && c != u'"' && c != u'\'';
}

std::u16string_view LocalName(std::u16string_view name)
{
    const size_t colon = name.rfind(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The character of a reference's name (what lies between "&" and ";"), or -1 when the
// name is no reference; 0 stands for a character reference to a character not allowed.
int32_t ReferenceValue(std::u16string_view name)
{
    static constexpr std::pair<std::u16string_view, char16_t> kEntities[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''},
    };
    for (const auto& entity : kEntities) {
        if (name == entity.first) return entity.second;
    }
    if (name.size() < 2 || name[0] != u'#') return -1;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const std::u16string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return -1;
    int32_t value = 0;
    for (char16_t c : digits) {
        const int digit = hex ? HexValue(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
        if (digit < 0) return -1;
        // Past the last code point the value only has to stay past it.
        if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + digit;
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return value;
}

}  // namespace

std::u16string DecodeXmlReferences(std::u16string_view raw)
{
    std::u16string text;
    text.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        const size_t amp = raw.find(u'&', i);
        if (amp == std::u16string_view::npos) {
            text.append(raw.substr(i));
            break;
        }
        text.append(raw.substr(i, amp - i));
        const size_t semicolon = raw.substr(amp, kMaxReference).find(u';');
        const int32_t value =
            semicolon == std::u16string_view::npos ? -1 : ReferenceValue(raw.substr(amp + 1, semicolon - 1));
        if (value < 0) {
            text += u'&';
            i = amp + 1;
            continue;
        }
        if (value == 0) {
            text += kReplacement;
        } else if (value < 0x10000) {
            text += static_cast<char16_t>(value);
        } else {
            text += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        }
        i = amp + semicolon + 1;
    }
    return text;
}

std::u16string_view TrimXmlBlanks(std::u16string_view text)
{
    const size_t begin = text.find_first_not_of(u" \t\r\n");
    if (begin == std::u16string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(u" \t\r\n") - begin + 1);
}

bool XmlScanner::StartsWith(std::u16string_view markup) const
{
    return text_.compare(pos_, markup.size(), markup) == 0;
}

void XmlScanner::SkipPast(std::u16string_view end)
{
    const size_t at = text_.find(end, pos_);
    pos_ = at == std::u16string_view::npos ? text_.size() : at + end.size();
}

// "<!DOCTYPE ...>" and its kin, which may hold quoted text and an internal subset in
// brackets with declarations and comments of its own.
void XmlScanner::SkipDeclaration()
{
    size_t depth = 0;
    char16_t quote = 0;
    for (pos_ += 2; pos_ < text_.size(); ++pos_) {
        const char16_t c = text_[pos_];
        if (!quote && StartsWith(u"<!--")) {
            pos_ += 4;
            SkipPast(u"-->");
            --pos_;
        } else if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && depth > 0) {
            --depth;
        } else if (c == u'>' && depth == 0) {
            ++pos_;
            return;
        }
    }
}

std::u16string_view XmlScanner::ReadName()
{
    const size_t begin = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_]))
        ++pos_;
    return text_.substr(begin, pos_ - begin);
}

// Reads the start tag at "<" and its attributes; true when it ends with "/>".
bool XmlScanner::ReadStartTag()
{
    ++pos_;
    const std::u16string_view name = LocalName(ReadName());
    attributes_.clear();
    bool selfClosing = false;
    while (pos_ < text_.size()) {
        const char16_t c = text_[pos_];
        if (IsSpace(c)) {
            ++pos_;
        } else if (c == u'>') {
            ++pos_;
            break;
        } else if (c == u'/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'>') {
            pos_ += 2;
            selfClosing = true;
            break;
        } else if (!IsNameChar(c)) {
            ++pos_;
        } else {
            const std::u16string_view attribute = LocalName(ReadName());
            while (pos_ < text_.size() && IsSpace(text_[pos_]))
                ++pos_;
            std::u16string_view value;
            if (pos_ < text_.size() && text_[pos_] == u'=') {
                ++pos_;
                while (pos_ < text_.size() && IsSpace(text_[pos_]))
                    ++pos_;
                if (pos_ < text_.size() && (text_[pos_] == u'"' || text_[pos_] == u'\'')) {
                    const size_t close = text_.find(text_[pos_], pos_ + 1);
                    const size_t end = close == std::u16string_view::npos ? text_.size() : close;
                    value = text_.substr(pos_ + 1, end - pos_ - 1);
                    pos_ = close == std::u16string_view::npos ? end : end + 1;
                } else {
                    const size_t begin = pos_;
                    while (pos_ < text_.size() && !IsSpace(text_[pos_]) && text_[pos_] != u'>')
                        ++pos_;
                    value = text_.substr(begin, pos_ - begin);
                }
            }
            attributes_.emplace_back(attribute, value);
        }
    }
    if (ignoredDepth_ > 0 || path_.size() >= kMaxDepth) {
        if (!selfClosing) ++ignoredDepth_;
        return false;
    }
    path_.push_back(name);
    if (selfClosing) closing_ = 1;
    return true;
}

// Reads the end tag at "</"; true when it closes elements on the path, and then
// closing_ counts them.
bool XmlScanner::ReadEndTag()
{
    pos_ += 2;
    const std::u16string_view name = LocalName(ReadName());
    SkipPast(u">");
    if (ignoredDepth_ > 0) {
        --ignoredDepth_;
        return false;
    }
    for (size_t k = path_.size(); k-- > 0;) {
        if (path_[k] == name) {
            closing_ = path_.size() - k;
            return true;
        }
    }
    return false;
}

XmlScanner::Token XmlScanner::Close()
{
    --closing_;
    popPending_ = true;
    return Token::Close;
}

XmlScanner::Token XmlScanner::Next()
{
    if (popPending_) {
        path_.pop_back();
        popPending_ = false;
    }
    if (closing_ > 0) return Close();
    while (pos_ < text_.size()) {
        if (text_[pos_] == u'<') {
            if (StartsWith(u"<!--")) {
                pos_ += 4;
                SkipPast(u"-->");
                continue;
            }
            if (StartsWith(u"<![CDATA[")) {
                pos_ += 9;
                const size_t end = text_.find(u"]]>", pos_);
                const size_t stop = end == std::u16string_view::npos ? text_.size() : end;
                value_.assign(text_.substr(pos_, stop - pos_));
                pos_ = end == std::u16string_view::npos ? stop : stop + 3;
                if (ignoredDepth_ == 0) return Token::Text;
                continue;
            }
            if (StartsWith(u"<?")) {
                pos_ += 2;
                SkipPast(u"?>");
                continue;
            }
            if (StartsWith(u"<!")) {
                SkipDeclaration();
                continue;
            }
            if (StartsWith(u"</")) {
                if (ReadEndTag()) return Close();
                continue;
            }
            if (pos_ + 1 < text_.size() && IsNameChar(text_[pos_ + 1])) {
                if (ReadStartTag()) return Token::Open;
                continue;
            }
        }
        // Character data, and a "<" that begins no markup, up to the next "<".
        const size_t end = text_.find(u'<', pos_ + 1);
        const size_t stop = end == std::u16string_view::npos ? text_.size() : end;
        value_ = DecodeXmlReferences(text_.substr(pos_, stop - pos_));
        pos_ = stop;
        if (ignoredDepth_ == 0) return Token::Text;
    }
    if (!path_.empty()) {
        closing_ = path_.size();
        return Close();
    }
    return Token::End;
}

bool XmlScanner::Attribute(std::u16string_view name, std::u16string& value) const
{
    for (const auto& attribute : attributes_) {
        if (attribute.first == name) {
            value = DecodeXmlReferences(attribute.second);
            return true;
        }
    }
    return false;
}
