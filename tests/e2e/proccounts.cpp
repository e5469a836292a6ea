// Watches a running plumora.exe from outside, for the soak script: counts the item
// transitions (changes of the title of its " - Plumora" window) and at every step-th
// one prints the process's handle count, GDI and USER object counts, its windows and
// its private bytes:
//     transitions 100 handles 212 gdi 41 user 37 windows 12 private 31457280 workingset 88080384
// Wine 8 answers GetProcessHandleCount, GetGuiResources and PrivateUsage with 0: the
// handles are then counted in the system's handle table, the private bytes taken from
// the page-file usage (the same figure on Windows), and the windows stand for the USER
// objects; GDI objects stay 0 there.
// It ends after the given number of transitions (status 0), or when the program ends
// or no transition comes for a minute (status 1).
//
//     proccounts.exe 1000 100
//
// With --baseline it measures what the platform itself keeps of every filter graph
// built on the files, run for a moment and released (Wine 8 keeps handles and memory
// of each): the growth per graph, over `count` graphs after two to warm up:
//     proccounts.exe --baseline 12 Z:\media\a.wav Z:\media\clip.mp4
//     baseline graphs 12 handles 73 private 65536
//
// With --titles it prints each new title of the program's " - Plumora" window as a
// line of UTF-8 (the X window names do not carry every script reliably), until it has
// printed `count` of them or none came for the given number of seconds:
//     proccounts.exe --titles 4 30
#include <windows.h>
#include <dshow.h>
#include <winternl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

DWORD FindProcess(const wchar_t* exe)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    DWORD pid = 0;
    for (BOOL ok = Process32FirstW(snapshot, &entry); ok && !pid; ok = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, exe) == 0) pid = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return pid;
}

struct TitleSearch {
    DWORD pid;
    std::wstring title;
};

BOOL CALLBACK OnWindow(HWND hwnd, LPARAM context)
{
    auto* search = reinterpret_cast<TitleSearch*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != search->pid || !IsWindowVisible(hwnd)) return TRUE;
    wchar_t text[512] = {};
    const int length = GetWindowTextW(hwnd, text, 512);
    const wchar_t suffix[] = L" - Plumora";
    const int suffixLength = static_cast<int>(wcslen(suffix));
    if (length > suffixLength && wcscmp(text + length - suffixLength, suffix) == 0) {
        search->title = text;
        return FALSE;
    }
    return TRUE;
}

// The handles of the process in the system's handle table (class 16), or 0 when the
// table cannot be read.
DWORD CountHandles(DWORD pid)
{
    struct Entry {
        USHORT process;
        USHORT creatorBackTraceIndex;
        UCHAR objectType;
        UCHAR attributes;
        USHORT handle;
        PVOID object;
        ULONG access;
    };
    struct Table {
        ULONG count;
        Entry entries[1];
    };
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    static auto query =
        reinterpret_cast<Query>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation"));
    if (!query) return 0;
    static std::string buffer(1 << 20, '\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        LONG status = query(16, &buffer[0], static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) {
            const auto* table = reinterpret_cast<const Table*>(buffer.data());
            DWORD count = 0;
            for (ULONG i = 0; i < table->count; ++i)
                count += table->entries[i].process == static_cast<USHORT>(pid);
            return count;
        }
        buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
    }
    return 0;
}

struct WindowCount {
    DWORD pid;
    DWORD count;
};

BOOL CALLBACK CountChild(HWND, LPARAM context)
{
    ++reinterpret_cast<WindowCount*>(context)->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM context)
{
    auto* windows = reinterpret_cast<WindowCount*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != windows->pid) return TRUE;
    ++windows->count;
    EnumChildWindows(hwnd, CountChild, context);
    return TRUE;
}

DWORD CountWindows(DWORD pid)
{
    WindowCount windows{pid, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
    return windows.count;
}

std::wstring CurrentTitle(DWORD pid)
{
    TitleSearch search{pid, L""};
    EnumWindows(OnWindow, reinterpret_cast<LPARAM>(&search));
    return search.title;
}

SIZE_T PrivateBytes(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    return memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
}

DWORD Handles(HANDLE process, DWORD pid)
{
    DWORD handles = 0;
    if (!GetProcessHandleCount(process, &handles) || handles == 0) handles = CountHandles(pid);
    return handles;
}

void RunGraph(const wchar_t* path)
{
    IGraphBuilder* graph = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&graph))))
        return;
    if (SUCCEEDED(graph->RenderFile(path, nullptr))) {
        IMediaControl* control = nullptr;
        if (SUCCEEDED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)))) {
            control->Run();
            Sleep(200);
            control->Stop();
            control->Release();
        }
    }
    graph->Release();
}

int Baseline(long count, int files, wchar_t** paths)
{
    if (count <= 0 || files <= 0) return 2;
    CoInitialize(nullptr);
    HANDLE self = GetCurrentProcess();
    const DWORD pid = GetCurrentProcessId();
    for (int i = 0; i < 2; ++i)
        RunGraph(paths[i % files]);
    const DWORD handlesBefore = Handles(self, pid);
    const SIZE_T privateBefore = PrivateBytes(self);
    for (long i = 0; i < count; ++i)
        RunGraph(paths[i % files]);
    const long handles = (static_cast<long>(Handles(self, pid)) - static_cast<long>(handlesBefore)) / count;
    const long long privateBytes =
        (static_cast<long long>(PrivateBytes(self)) - static_cast<long long>(privateBefore)) / count;
    printf("baseline graphs %ld handles %ld private %lld\n", count, handles, privateBytes);
    CoUninitialize();
    return 0;
}

}  // namespace

int PrintTitles(long count, long seconds)
{
    DWORD pid = 0;
    for (int i = 0; i < 300 && !pid; ++i) {
        pid = FindProcess(L"plumora.exe");
        if (!pid) Sleep(100);
    }
    if (!pid) return 1;
    std::wstring last;
    long printed = 0;
    DWORD lastChange = GetTickCount();
    while (printed < count && GetTickCount() - lastChange < static_cast<DWORD>(seconds) * 1000) {
        const std::wstring title = CurrentTitle(pid);
        if (!title.empty() && title != last) {
            last = title;
            lastChange = GetTickCount();
            ++printed;
            const std::wstring text = title.substr(0, title.size() - wcslen(L" - Plumora"));
            const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
            std::string utf8(size > 0 ? size : 1, '\0');
            WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &utf8[0], size, nullptr, nullptr);
            printf("%s\n", utf8.c_str());
            fflush(stdout);
        }
        Sleep(10);
    }
    return printed >= count ? 0 : 1;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) return 2;
    if (wcscmp(argv[1], L"--titles") == 0 && argc >= 4)
        return PrintTitles(wcstol(argv[2], nullptr, 10), wcstol(argv[3], nullptr, 10));
    if (wcscmp(argv[1], L"--baseline") == 0) return Baseline(wcstol(argv[2], nullptr, 10), argc - 3, argv + 3);
    const long total = wcstol(argv[1], nullptr, 10);
    const long step = wcstol(argv[2], nullptr, 10);
    if (total <= 0 || step <= 0) return 2;

    DWORD pid = 0;
    for (int i = 0; i < 300 && !pid; ++i) {
        pid = FindProcess(L"plumora.exe");
        if (!pid) Sleep(100);
    }
    if (!pid) return 1;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, pid);
    if (!process) return 1;

    std::wstring last;
    long transitions = 0;
    DWORD lastChange = GetTickCount();
    while (transitions < total) {
        if (WaitForSingleObject(process, 5) == WAIT_OBJECT_0) break;
        if (GetTickCount() - lastChange > 60000) break;
        const std::wstring title = CurrentTitle(pid);
        if (title.empty() || title == last) continue;
        // The first title is the first item, not a transition.
        if (!last.empty()) ++transitions;
        last = title;
        lastChange = GetTickCount();
        if (transitions == 0 || transitions % step != 0) continue;
        const DWORD handles = Handles(process, pid);
        PROCESS_MEMORY_COUNTERS_EX memory = {};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
        const SIZE_T privateBytes = PrivateBytes(process);
        printf("transitions %ld handles %lu gdi %lu user %lu windows %lu private %llu workingset %llu\n", transitions,
               handles, GetGuiResources(process, GR_GDIOBJECTS), GetGuiResources(process, GR_USEROBJECTS),
               CountWindows(pid), static_cast<unsigned long long>(privateBytes),
               static_cast<unsigned long long>(memory.WorkingSetSize));
        fflush(stdout);
    }
    CloseHandle(process);
    return transitions >= total ? 0 : 1;
}
