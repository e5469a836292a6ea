// Quick search in the manager: the time each keystroke of a typed search takes to find
// the rows of a list of 100,000 and of 1,000,000 entries, next to a floor measured in
// the same run: a bare scan with wcsstr of the same words over keys folded beforehand
// (every entry's title, artist, album and file name folded and joined), with no
// folding and no narrowing. Each keystroke runs in several rounds; a keystroke's figure
// is its median, and the figure printed is the slowest keystroke's:
//   @result search_100k <ms> <floor ms> 50 ms abs
//   @result search_1m <ms> <floor ms> 300 ms abs
// It also prints the typing-to-find worst case (a title prefix no row has, every title
// looked at). Runs anywhere: tools/wine-test build/bin/bench_search.exe [rounds]
#include "bench/BenchSupport.h"
#include "manager/model/ItemTable.h"
#include "manager/model/PlayList.h"
#include "managerui/RowFilter.h"
#include "managerui/TextFold.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using bench::Now;

// Texts like a music collection's, with a few accented and non-Latin names among them.
void Fill(PlayList& list, size_t count)
{
    static const wchar_t* const kWords[] = {L"Love",  L"Night", L"Caf\u00e9",
                                            L"Dream", L"Blue",  L"\u041d\u043e\u0447\u044c",
                                            L"Heart", L"Fire",  L"\u039f\u03b4\u03cc\u03c2",
                                            L"River", L"Song",  L"Time"};
    constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
    list.Reserve(count);
    for (size_t i = 0; i < count; ++i) {
        auto item = std::make_unique<PlayItem>();
        const size_t t = (i * 2654435761u) % count;
        item->title =
            std::wstring(kWords[t % kWordCount]) + L" " + kWords[(t / 7) % kWordCount] + L" " + std::to_wstring(t);
        item->artist = L"Artist " + std::to_wstring(i % 3000);
        item->album = std::wstring(kWords[(i / 12) % kWordCount]) + L" Album " + std::to_wstring(i % 10000);
        item->path = L"C:\\Users\\someone\\Music\\Artist " + std::to_wstring(i % 3000) + L"\\Album " +
                     std::to_wstring(i % 10000) + L"\\" + std::to_wstring(i % 20 + 1) + L" " + item->title + L".mp3";
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        list.Append(std::move(entry));
    }
}

// The texts a user types, one keystroke at a time, erasing and typing again.
std::vector<std::wstring> Keystrokes()
{
    std::vector<std::wstring> texts;
    auto type = [&](const std::wstring& text) {
        std::wstring base = texts.empty() ? std::wstring() : texts.back();
        for (wchar_t c : text)
            texts.push_back(base += c);
    };
    auto erase = [&](size_t n) {
        std::wstring base = texts.back();
        for (size_t i = 0; i < n && !base.empty(); ++i) {
            base.pop_back();
            texts.push_back(base);
        }
    };
    type(L"cafe nig");
    erase(3);
    type(L"dre 12");
    erase(20);
    type(L"\u043d\u043e\u0447");
    return texts;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
    double slowest = 0;       // the slowest keystroke's median, ms
    double median = 0;        // the median keystroke's median, ms
    double floorSlowest = 0;  // the same for the bare scan
    double floorMedian = 0;
    double find = 0;  // typing-to-find with no row found, ms
};

Figures Measure(size_t count, int rounds)
{
    PlayList list;
    Fill(list, count);
    const TextFold fold = TextFold::FromSystem();
    const std::vector<std::wstring> texts = Keystrokes();

    // The floor's keys, folded beforehand with the same fold.
    std::vector<std::wstring> keys;
    keys.reserve(count);
    for (const PlayEntry& entry : list) {
        const PlayItem& item = *entry.item;
        const size_t slash = item.path.find_last_of(L'\\');
        keys.push_back(fold.Folded(item.title) + L"\x1" + fold.Folded(item.artist) + L"\x1" + fold.Folded(item.album) +
                       L"\x1" + fold.Folded(std::wstring_view(item.path).substr(slash + 1)));
    }

    std::vector<std::vector<double>> times(texts.size()), floors(texts.size());
    size_t shown = 0, bareShown = 0;
    for (int round = 0; round < rounds; ++round) {
        RowFilter filter(fold);
        for (size_t k = 0; k < texts.size(); ++k) {
            const double start = Now();
            filter.SetText(list, texts[k]);
            times[k].push_back((Now() - start) * 1000.0);
            shown += filter.Entries().size();
        }
        for (size_t k = 0; k < texts.size(); ++k) {
            const std::vector<std::wstring> words = RowFilter::Words(fold, texts[k]);
            std::vector<uint32_t> found;
            const double start = Now();
            for (size_t i = 0; i < keys.size(); ++i) {
                bool all = true;
                for (const std::wstring& word : words) {
                    if (!std::wcsstr(keys[i].c_str(), word.c_str())) {
                        all = false;
                        break;
                    }
                }
                if (all) found.push_back(static_cast<uint32_t>(i));
            }
            floors[k].push_back((Now() - start) * 1000.0);
            bareShown += found.size();
        }
    }
    Figures f;
    std::vector<double> medians, floorMedians;
    for (size_t k = 0; k < texts.size(); ++k) {
        medians.push_back(Median(times[k]));
        floorMedians.push_back(Median(floors[k]));
    }
    f.slowest = *std::max_element(medians.begin(), medians.end());
    f.median = Median(medians);
    f.floorSlowest = *std::max_element(floorMedians.begin(), floorMedians.end());
    f.floorMedian = Median(floorMedians);

    // Typing-to-find: no title begins so, so every title is looked at.
    const std::wstring prefix = fold.Folded(L"zzz");
    std::vector<double> finds;
    size_t hits = 0;
    for (int round = 0; round < rounds; ++round) {
        const double start = Now();
        for (const PlayEntry& entry : list)
            hits += fold.StartsWith(entry.item->title, prefix);
        finds.push_back((Now() - start) * 1000.0);
    }
    f.find = Median(finds);
    std::fprintf(stderr, "  %zu entries, %zu keystrokes: search %zu rows, bare %zu rows, find %zu\n", count,
                 texts.size(), shown / rounds, bareShown / rounds, hits);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    struct Size {
        size_t count;
        const char* name;
        int goal;
    };
    for (const Size& size : {Size{100000, "search_100k", 50}, Size{1000000, "search_1m", 300}}) {
        const Figures f = Measure(size.count, rounds);
        std::fprintf(stderr,
                     "  per keystroke, ms: slowest %.1f, median %.1f; bare scan slowest %.1f, median %.1f; "
                     "typing-to-find through every title %.1f\n",
                     f.slowest, f.median, f.floorSlowest, f.floorMedian, f.find);
        std::printf("@result %s %.2f %.2f %d ms abs\n", size.name, f.slowest, f.floorSlowest, size.goal);
        std::fflush(stdout);
    }
    return 0;
}
