#pragma once
// Starting the real program from a test, and looking at its windows.
#include <windows.h>

#include <string>
#include <vector>

namespace testproc {

// The folder of the running test program, with a trailing backslash; the program and
// the test programs are built into the same folder.
inline std::wstring BinDir()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.rfind(L'\\') + 1);
}

inline std::wstring PlayerExe()
{
    return BinDir() + L"plumora.exe";
}

inline std::wstring Quote(const std::wstring& s)
{
    return L"\"" + s + L"\"";
}

class Process {
public:
    // Starts exe with the arguments (each quoted).
    bool Start(const std::wstring& exe, const std::vector<std::wstring>& args)
    {
        std::wstring cmd = Quote(exe);
        for (const auto& a : args)
            cmd += L" " + Quote(a);
        STARTUPINFOW si = {sizeof(si)};
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return false;
        CloseHandle(pi.hThread);
        process_ = pi.hProcess;
        pid_ = pi.dwProcessId;
        return true;
    }
    ~Process()
    {
        if (process_) {
            if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
            CloseHandle(process_);
        }
    }
    // True when the process ended within ms; code receives its exit code.
    bool WaitExit(DWORD ms, DWORD* code = nullptr)
    {
        if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return false;
        if (code) GetExitCodeProcess(process_, code);
        return true;
    }
    DWORD Pid() const { return pid_; }

    // Top-level windows of the process (visible or not) whose class starts with the prefix.
    std::vector<HWND> Windows(const std::wstring& classPrefix = L"Plumora") const
    {
        struct Ctx {
            DWORD pid;
            const std::wstring* prefix;
            std::vector<HWND> found;
        } ctx{pid_, &classPrefix, {}};
        EnumWindows(
            [](HWND hwnd, LPARAM lp) -> BOOL {
                auto* c = reinterpret_cast<Ctx*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                wchar_t cls[128] = L"";
                GetClassNameW(hwnd, cls, 128);
                if (pid == c->pid && std::wstring(cls).rfind(*c->prefix, 0) == 0) c->found.push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&ctx));
        return ctx.found;
    }

    // Waits up to ms for a visible top-level window of the process with this title.
    HWND WaitVisibleWindow(const std::wstring& title, DWORD ms) const
    {
        for (DWORD waited = 0; waited <= ms; waited += 50) {
            for (HWND h : Windows()) {
                wchar_t text[256] = L"";
                GetWindowTextW(h, text, 256);
                if (IsWindowVisible(h) && title == text) return h;
            }
            Sleep(50);
        }
        return nullptr;
    }

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

}  // namespace testproc
