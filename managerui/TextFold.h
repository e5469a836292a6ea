#pragma once
// Folds text for searching: letters lose their case and their accents, compatibility
// forms (full-width letters, ligatures) become their plain letters, "ß" becomes "ss",
// in any script of the basic multilingual plane. Folding is a lookup per UTF-16 unit in
// a table made once from the system's case mapping and decomposition
// (TextFoldSystem.cpp), so folding a title costs a few nanoseconds per character.
// Portable: no system header here. Immutable once made; any thread may read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextFold {
public:
    // What one UTF-16 unit folds to: up to two units, the first in the low 16 bits and
    // the second (0: none) in the high 16 bits; 0 drops the unit (a combining accent).
    using Table = std::vector<uint32_t>;
    static constexpr size_t kTableSize = 0x10000;

    // The identity fold, for a table that cannot be made: only exact text matches.
    TextFold();
    // table: kTableSize entries.
    explicit TextFold(Table table);

    // The table from the system's case mapping and decomposition, with the few folds
    // the system lacks (final sigma, sharp s).
    static TextFold FromSystem();

    // Appends the folded text to out.
    void AppendFolded(std::wstring_view text, std::wstring& out) const
    {
        for (const wchar_t unit : text) {
            const uint32_t to = table_[static_cast<uint16_t>(unit)];
            if (to == 0) continue;
            out.push_back(static_cast<wchar_t>(to & 0xFFFF));
            if (to > 0xFFFF) out.push_back(static_cast<wchar_t>(to >> 16));
        }
    }
    // Writes the folded text from out on, which has room for two units per unit of
    // text; returns the end of what it wrote.
    wchar_t* FoldInto(std::wstring_view text, wchar_t* out) const
    {
        for (const wchar_t unit : text) {
            const uint32_t to = table_[static_cast<uint16_t>(unit)];
            if (to == 0) continue;
            *out++ = static_cast<wchar_t>(to & 0xFFFF);
            if (to > 0xFFFF) *out++ = static_cast<wchar_t>(to >> 16);
        }
        return out;
    }
    std::wstring Folded(std::wstring_view text) const
    {
        std::wstring out;
        out.reserve(text.size());
        AppendFolded(text, out);
        return out;
    }
    // Whether the folded text begins with prefix, which is folded already. Folds only
    // as much of text as the comparison needs.
    bool StartsWith(std::wstring_view text, std::wstring_view prefix) const;

private:
    Table table_;
};
