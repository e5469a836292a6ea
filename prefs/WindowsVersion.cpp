#include "prefs/WindowsVersion.h"

#include <windows.h>

namespace {

// The fields RtlGetVersion fills, as RTL_OSVERSIONINFOW lays them out.
struct OsVersionInfo {
    ULONG size;
    ULONG major;
    ULONG minor;
    ULONG build;
    ULONG platform;
    WCHAR servicePack[128];
};
using RtlGetVersionFn = LONG(WINAPI*)(OsVersionInfo*);

}  // namespace

WindowsVersion RealWindowsVersion()
{
    WindowsVersion version;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return version;
    auto get = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (!get) return version;
    OsVersionInfo info = {};
    info.size = sizeof(info);
    if (get(&info) != 0) return version;
    version.major = info.major;
    version.minor = info.minor;
    version.build = info.build;
    return version;
}

bool HonoursPlainUserChoice(const WindowsVersion& version)
{
    // Unknown counts as current Windows: a UserChoice written in vain there does harm.
    if (version.major == 0) return false;
    return version.major < 6 || (version.major == 6 && version.minor < 2);
}
