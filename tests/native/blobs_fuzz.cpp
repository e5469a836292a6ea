// The stored forms of the registry settings. The first byte of an input is the value's
// registry type, the rest its data; every form decodes it. A form takes the value
// exactly when its type check and size rule let it, and then its words are the bytes,
// little-endian, all of them.
#include "settings/SettingBlobs.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct NamedForm {
    const char* name;
    const BlobForm& form;
};

const NamedForm kForms[] = {
    {"MainPos", kMainPosForm},          {"VidPos", kVidPosForm},         {"MngrRect", kMngrRectForm},
    {"MngrColOrder", kMngrColumnsForm}, {"MngrIdList", kMngrIdListForm}, {"REG_DWORD", kDwordForm},
};

void Check(bool condition, const char* name, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "%s: %s\n", name, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The registry's types run from REG_NONE (0) to REG_QWORD (11); others are kept too.
    const uint32_t type = data[0] < 16 ? data[0] : 0x100u + data[0];
    const uint8_t* value = data + 1;
    const size_t valueSize = size - 1;
    for (const NamedForm& f : kForms) {
        const std::optional<std::vector<int32_t>> words = DecodeWords(f.form, type, value, valueSize);
        const bool typeOk = f.form.typeRule == TypeRule::Unchecked || type == f.form.type;
        const bool sizeOk =
            f.form.words == kAnyWords ? valueSize >= 4 && valueSize % 4 == 0 : valueSize == f.form.words * 4;
        Check(words.has_value() == (typeOk && sizeOk), f.name, "taken against its rules");
        Check(FitsForm(f.form, type, valueSize) == words.has_value(), f.name, "FitsForm and DecodeWords disagree");
        if (!words) continue;
        Check(words->size() * 4 == valueSize, f.name, "not every byte is in a word");
        Check(f.form.words == kAnyWords ? !words->empty() : words->size() == f.form.words, f.name, "word count");
        Check(EncodeWords(*words) == std::vector<uint8_t>(value, value + valueSize), f.name, "words do not store back");
        for (size_t i = 0; i < words->size(); ++i) {
            const uint8_t* p = value + 4 * i;
            Check(static_cast<uint32_t>((*words)[i]) ==
                      (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24),
                  f.name, "not little-endian");
        }
    }
    return 0;
}
