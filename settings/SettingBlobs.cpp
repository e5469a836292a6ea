#include "settings/SettingBlobs.h"

bool FitsForm(const BlobForm& form, uint32_t type, size_t size)
{
    if (form.typeRule == TypeRule::Checked && type != form.type) return false;
    if (form.words == kAnyWords) return size != 0 && size % 4 == 0;
    return size == form.words * 4;
}

std::optional<std::vector<int32_t>> DecodeWords(const BlobForm& form, uint32_t type, const uint8_t* data, size_t size)
{
    if (!FitsForm(form, type, size) || !data) return std::nullopt;
    std::vector<int32_t> words(size / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = data + i * 4;
        words[i] =
            static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    return words;
}

std::vector<uint8_t> EncodeWords(const std::vector<int32_t>& words)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * 4);
    for (int32_t w : words) {
        const uint32_t u = static_cast<uint32_t>(w);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(u >> shift));
    }
    return bytes;
}
