#include "managerui/RowFilter.h"

#include "manager/model/PlayList.h"

#include <algorithm>

namespace {

// Words are separated by spaces of any kind (the fold makes most of them a plain
// space) and control characters.
bool IsSeparator(wchar_t unit)
{
    return unit <= L' ' || unit == 0x3000;
}

std::wstring_view FileName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring_view(path) : std::wstring_view(path).substr(slash + 1);
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<std::wstring> RowFilter::Words(const TextFold& fold, std::wstring_view text)
{
    const std::wstring folded = fold.Folded(text);
    std::vector<std::wstring> words;
    size_t i = 0;
    while (i < folded.size()) {
        while (i < folded.size() && IsSeparator(folded[i]))
            ++i;
        const size_t start = i;
        while (i < folded.size() && !IsSeparator(folded[i]))
            ++i;
        if (i > start) words.emplace_back(folded, start, i - start);
    }
    return words;
}

bool RowFilter::Matches(const PlayItem& item)
{
    // The texts are folded only as far as the words need them: most entries a short
    // text finds are found in their title.
    const std::wstring_view texts[] = {item.title, item.artist, item.album, FileName(item.path)};
    constexpr size_t kTexts = sizeof(texts) / sizeof(texts[0]);
    size_t most = 0;
    for (const std::wstring_view text : texts)
        most += 2 * text.size();  // a unit folds to two at most
    if (key_.size() < most) key_.resize(most);
    std::wstring_view folded[kTexts];
    size_t foldedCount = 0;
    wchar_t* free = key_.data();
    for (const std::wstring& word : words_) {
        bool found = false;
        for (size_t i = 0; i < kTexts && !found; ++i) {
            if (i == foldedCount) {
                wchar_t* end = fold_.FoldInto(texts[i], free);
                folded[i] = std::wstring_view(free, static_cast<size_t>(end - free));
                free = end;
                ++foldedCount;
            }
            found = folded[i].find(word) != std::wstring_view::npos;
        }
        if (!found) return false;
    }
    return true;
}

void RowFilter::Scan(const PlayList& list, const std::vector<uint32_t>* among, std::vector<uint32_t>& out)
{
    out.clear();
    if (among) {
        for (const uint32_t index : *among) {
            if (index < list.Count() && Matches(*list.At(index).item)) out.push_back(index);
        }
        return;
    }
    const size_t count = list.Count();
    for (size_t index = 0; index < count; ++index) {
        if (Matches(*list.At(index).item)) out.push_back(static_cast<uint32_t>(index));
    }
}

void RowFilter::SetText(const PlayList& list, std::wstring_view text)
{
    text_.assign(text);
    words_ = Words(fold_, text);
    if (words_.empty()) {
        steps_.clear();
        return;
    }
    // The words joined by single spaces: a text that begins with another one shows a
    // part of its rows.
    std::wstring folded;
    for (const std::wstring& word : words_) {
        if (!folded.empty()) folded.push_back(L' ');
        folded += word;
    }
    while (!steps_.empty() && !StartsWith(folded, steps_.back().folded))
        steps_.pop_back();
    if (!steps_.empty() && steps_.back().folded == folded) return;
    Step step;
    step.folded = std::move(folded);
    Scan(list, steps_.empty() ? nullptr : &steps_.back().entries, step.entries);
    steps_.push_back(std::move(step));
}

void RowFilter::Refresh(const PlayList& list)
{
    if (!Active()) return;
    Step step;
    step.folded = std::move(steps_.back().folded);
    steps_.clear();
    Scan(list, nullptr, step.entries);
    steps_.push_back(std::move(step));
}

void RowFilter::Clear()
{
    text_.clear();
    words_.clear();
    steps_.clear();
}

const std::vector<uint32_t>& RowFilter::Entries() const
{
    static const std::vector<uint32_t> none;
    return steps_.empty() ? none : steps_.back().entries;
}

int RowFilter::RowOf(size_t entry) const
{
    if (!Active()) return static_cast<int>(entry);
    const std::vector<uint32_t>& shown = Entries();
    const auto at = std::lower_bound(shown.begin(), shown.end(), static_cast<uint32_t>(entry));
    return at != shown.end() && *at == entry ? static_cast<int>(at - shown.begin()) : -1;
}
