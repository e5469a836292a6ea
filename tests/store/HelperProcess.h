#pragma once
// Another process on the same database file: this test program started again, running
// the helper test StoreHelper.DISABLED_Run in the mode given in its environment. The
// helper sets <prefix>-ready when it holds the file or has done its first part,
// <prefix>-midway half-way through a big append, and waits for <prefix>-release before
// it ends.
#include "fw/ScopedHandle.h"

#include <windows.h>

#include <string>

namespace storehelper {

inline const wchar_t ModeVariable[] = L"PLUMORA_STORE_HELPER_MODE";
inline const wchar_t PathVariable[] = L"PLUMORA_STORE_HELPER_DB";
inline const wchar_t EventsVariable[] = L"PLUMORA_STORE_HELPER_EVENTS";
constexpr DWORD HelperTimeoutMs = 120000;  // a safety net only

inline std::wstring Environment(const wchar_t* name)
{
    wchar_t value[1024] = {};
    DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? value : L"";
}

class HelperProcess {
public:
    HelperProcess(const std::wstring& mode, const std::wstring& path)
    {
        static int counter = 0;
        const std::wstring prefix =
            L"Local\\plumora-store-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        ready_.reset(CreateEventW(nullptr, TRUE, FALSE, (prefix + L"-ready").c_str()));
        midway_.reset(CreateEventW(nullptr, TRUE, FALSE, (prefix + L"-midway").c_str()));
        release_.reset(CreateEventW(nullptr, TRUE, FALSE, (prefix + L"-release").c_str()));

        wchar_t exe[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring command =
            L"\"" + std::wstring(exe) + L"\" --gtest_also_run_disabled_tests --gtest_filter=StoreHelper.DISABLED_Run";
        SetEnvironmentVariableW(ModeVariable, mode.c_str());
        SetEnvironmentVariableW(PathVariable, path.c_str());
        SetEnvironmentVariableW(EventsVariable, prefix.c_str());
        // The helper's own test report would only clutter this program's output.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        UniqueFile nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   OPEN_EXISTING, 0, nullptr));
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
        PROCESS_INFORMATION info = {};
        if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
            process_.reset(info.hProcess);
            CloseHandle(info.hThread);
        }
        SetEnvironmentVariableW(ModeVariable, nullptr);
        SetEnvironmentVariableW(PathVariable, nullptr);
        SetEnvironmentVariableW(EventsVariable, nullptr);
    }
    ~HelperProcess()
    {
        if (!process_) return;
        SetEvent(release_.get());
        if (WaitForSingleObject(process_.get(), HelperTimeoutMs) != WAIT_OBJECT_0) Kill();
    }

    bool Started() const { return static_cast<bool>(process_); }
    // False when the helper ended first.
    bool WaitReady() { return WaitFor(ready_.get()); }
    bool WaitMidway() { return WaitFor(midway_.get()); }
    // Lets the helper end and returns its exit code.
    DWORD Finish()
    {
        SetEvent(release_.get());
        WaitForSingleObject(process_.get(), HelperTimeoutMs);
        DWORD code = 0;
        GetExitCodeProcess(process_.get(), &code);
        process_.reset();
        return code;
    }
    void Kill()
    {
        TerminateProcess(process_.get(), 9);
        WaitForSingleObject(process_.get(), INFINITE);
        process_.reset();
    }

private:
    bool WaitFor(HANDLE event)
    {
        HANDLE handles[] = {event, process_.get()};
        return WaitForMultipleObjects(2, handles, FALSE, HelperTimeoutMs) == WAIT_OBJECT_0;
    }

    UniqueHandle process_;
    UniqueHandle ready_;
    UniqueHandle midway_;
    UniqueHandle release_;
};

// The second instance's part, run in the helper process with mode "instance": a model
// on the file the test's own model owns. Defined with the test that starts it.
void RunSecondInstance(const std::wstring& path, HANDLE ready, HANDLE release);

// Modes "kill-tabs", "kill-sort", "kill-paste" and "kill-cut": the change, stopped for
// good half-way after setting midway. Defined with the test that kills it.
void RunKilledChange(const std::wstring& mode, const std::wstring& path, HANDLE midway);

}  // namespace storehelper
