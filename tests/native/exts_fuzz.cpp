// The extension list "Exts". The first byte of an input is the value's registry type,
// the rest its data. ExtsText takes only what the program's buffer and rules take; the
// split list, of that text and of the whole data read as UTF-16, holds non-empty
// extensions without separators or dropped characters which, joined, give the text
// without those.
#include "prefs/ExtensionList.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool Dropped(char16_t c)
{
    return c == u',' || c == u';' || c == u' ' || c == u'*' || c == u'.';
}

void CheckSplit(const std::u16string& text)
{
    const std::vector<std::u16string> list = SplitExtensionList(text);
    std::u16string joined;
    for (const std::u16string& ext : list) {
        Check(!ext.empty(), "an empty extension");
        for (char16_t c : ext)
            Check(!Dropped(c), "a separator or dropped character in an extension");
        joined += ext;
    }
    std::u16string kept;
    for (char16_t c : text) {
        if (!Dropped(c)) kept += c;
    }
    Check(joined == kept, "characters lost or added");
    Check(list.size() <= text.size() / 2 + 1, "more extensions than room for separators");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint32_t type = data[0] < 16 ? data[0] : 0x100u + data[0];
    const uint8_t* value = data + 1;
    const size_t valueSize = size - 1;

    std::u16string whole(valueSize / 2, u'\0');
    for (size_t i = 0; i < whole.size(); ++i)
        whole[i] = static_cast<char16_t>(value[2 * i] | value[2 * i + 1] << 8);

    const std::optional<std::u16string> text = ExtsText(type, value, valueSize);
    const bool readable = (type == kRegSz || type == kRegExpandSz) && valueSize % 2 == 0 && valueSize >= 2 &&
                          valueSize <= kExtsBufferChars * 2 && whole.back() == 0;
    Check(text.has_value() == readable, "a value taken against the rules");
    if (text) {
        Check(*text == whole.substr(0, whole.size() - 1), "the text is not the value without its zero");
        CheckSplit(*text);
    }
    CheckSplit(whole);
    return 0;
}
