// What the benchmark programs share: a clock in seconds, the best of a benchmark's
// rounds, and a model host that ignores what the model tells it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "manager/model/ModelHost.h"

namespace bench {

inline double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// The best of the rounds: other work on the machine only ever adds time.
inline double Best(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

class NoHost : public ModelHost {
public:
    void PostPlay(std::unique_ptr<NowPlaying>) override {}
    void PostStop() override {}
    bool ShuffleOn() const override { return false; }
    bool HasManagerWindow() const override { return false; }
    void RedrawItemRows(int32_t) override {}
    void RefreshListView(uint32_t, size_t) override {}
    void AddListTab(uint32_t, const std::wstring&) override {}
};

}  // namespace bench
