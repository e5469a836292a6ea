// Asks the program's windows, again and again, whether their threads answer: a WM_NULL
// sent with a time-out of a second to every top-level window titled "Plumora" or
// "... - Plumora", ten rounds a second, until the stop file exists or the time is up.
// Prints the slowest answer and the windows that did not answer in time; exits 1 when
// one did not.
//   e2e_ping.exe SECONDS STOPFILE
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

bool IsProgramTitle(const std::wstring& title)
{
    const std::wstring suffix = L" - Plumora";
    return title == L"Plumora" ||
           (title.size() > suffix.size() && title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0);
}

std::vector<HWND> ProgramWindows()
{
    std::vector<HWND> found;
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            wchar_t title[512];
            const int n = GetWindowTextW(hwnd, title, 512);
            if (n > 0 && IsProgramTitle(std::wstring(title, n)))
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: e2e_ping SECONDS STOPFILE\n");
        return 2;
    }
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(_wtoi(argv[1])) * 1000;
    const wchar_t* stop = argv[2];
    ULONGLONG slowest = 0;
    long rounds = 0;
    long missed = 0;
    while (GetTickCount64() < end && GetFileAttributesW(stop) == INVALID_FILE_ATTRIBUTES) {
        for (HWND hwnd : ProgramWindows()) {
            const ULONGLONG start = GetTickCount64();
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) {
                // A window destroyed meanwhile has nothing to answer.
                if (!IsWindow(hwnd)) continue;
                wchar_t title[512] = L"";
                GetWindowTextW(hwnd, title, 512);
                std::printf("no answer within 1 s from '%ls'\n", title);
                std::fflush(stdout);
                ++missed;
                continue;
            }
            const ULONGLONG took = GetTickCount64() - start;
            if (took > slowest) slowest = took;
        }
        ++rounds;
        Sleep(100);
    }
    std::printf("rounds %ld slowest %llu ms missed %ld\n", rounds, slowest, missed);
    return missed == 0 ? 0 : 1;
}
