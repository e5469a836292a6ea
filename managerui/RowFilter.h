#pragma once
// The quick search of the item list: which entries of the shown list it shows while the
// user looks for some. An entry is shown when every word of the search text occurs in
// its title, artist, album or file name, without regard to case or accents (TextFold).
// The filter only reads the list; the rows it shows are the indices of their entries,
// ascending, found again whenever the list changes. Portable; manager thread only.
#include "managerui/TextFold.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PlayList;
struct PlayItem;

class RowFilter {
public:
    explicit RowFilter(const TextFold& fold) : fold_(fold) {}

    // Whether a search text with at least one word is set: only then are rows filtered.
    bool Active() const { return !words_.empty(); }
    const std::wstring& Text() const { return text_; }

    // Shows the entries of list that contain every word of text (no words: all). A text
    // that extends the one before only looks at the rows shown for it, and going back to
    // a shorter text takes its rows again, so typing and erasing stay cheap.
    void SetText(const PlayList& list, std::wstring_view text);
    // The list changed (entries added, removed or moved, or another list is shown): the
    // rows are found again for the same text.
    void Refresh(const PlayList& list);
    // No text any more: every entry is shown.
    void Clear();

    // The shown entries' indices, ascending; only while Active().
    const std::vector<uint32_t>& Entries() const;
    // The row that shows the entry at index, or -1 when it is not shown. While not
    // Active(), the index itself.
    int RowOf(size_t entry) const;

    // Whether item's texts contain every word of the text set.
    bool Matches(const PlayItem& item);

    // The words of a search text, folded, as SetText takes them apart.
    static std::vector<std::wstring> Words(const TextFold& fold, std::wstring_view text);

private:
    // The rows found for a folded text; each step's text begins with the one before it.
    struct Step {
        std::wstring folded;
        std::vector<uint32_t> entries;
    };

    void Scan(const PlayList& list, const std::vector<uint32_t>* among, std::vector<uint32_t>& out);

    const TextFold& fold_;
    std::wstring text_;
    std::vector<std::wstring> words_;
    std::vector<Step> steps_;
    std::wstring key_;  // room for the folded texts of the entry looked at
};
