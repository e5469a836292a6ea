// How long opening a file takes a media graph (graph building, the ASF-reader attempt
// for ".mp3", rendering) and how long the graph then needs to run, per file.
//   bench_engine_open.exe file... (Windows paths), or with PLUMORA_TEST_MEDIA set to a
//   folder made by tests/engine/setup.sh, the tone files there.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/MediaGraph.h"
#include "engine/MediaGraphHost.h"

namespace {

class SoundOnlyHost : public CMediaGraphHost {
public:
    int VideoRendererIndex() const override { return 3; }
    HWND GetVideoWindow() override { return nullptr; }
    void OnGraphEvent(long, LONG_PTR, LONG_PTR) override {}
};

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> files(argv + 1, argv + argc);
    LocalFree(argv);
    if (files.empty()) {
        const wchar_t* folder = _wgetenv(L"PLUMORA_TEST_MEDIA");
        if (!folder) {
            std::fprintf(stderr, "usage: bench_engine_open file...  (or set PLUMORA_TEST_MEDIA)\n");
            return 2;
        }
        for (const wchar_t* name : {L"tone.wav", L"tone.mp3", L"tone.ogg", L"tone.flac", L"tone.m4a", L"tone.wma"})
            files.push_back(std::wstring(folder) + L"\\" + name);
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    SoundOnlyHost host;
    {
        CMediaGraph engine(window, host);
        constexpr int kRounds = 10;
        std::printf("%-40s %12s %12s\n", "file", "open ms", "to run ms");
        for (const std::wstring& file : files) {
            double openTotal = 0;
            double runTotal = 0;
            int rounds = 0;
            for (int i = 0; i < kRounds; ++i) {
                LARGE_INTEGER t0, t1, t2;
                QueryPerformanceCounter(&t0);
                if (FAILED(engine.OpenFile(file.c_str()))) break;
                QueryPerformanceCounter(&t1);
                if (FAILED(engine.Run())) break;
                OAFilterState state = State_Stopped;
                while (engine.GetGraphState(&state) != S_OK || state != State_Running)
                    Sleep(1);
                QueryPerformanceCounter(&t2);
                openTotal += Milliseconds(t0, t1);
                runTotal += Milliseconds(t1, t2);
                ++rounds;
            }
            const size_t slash = file.find_last_of(L"\\/");
            std::string name;
            for (wchar_t c : file.substr(slash == std::wstring::npos ? 0 : slash + 1))
                name += c < 128 ? static_cast<char>(c) : '?';
            if (rounds == 0)
                std::printf("%-40s %12s\n", name.c_str(), "fails");
            else
                std::printf("%-40s %12.1f %12.1f\n", name.c_str(), openTotal / rounds, runTotal / rounds);
        }
        engine.ReleaseGraph();
    }
    DestroyWindow(window);
    CoUninitialize();
    return 0;
}
