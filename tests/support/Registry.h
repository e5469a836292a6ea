#pragma once
// Test helpers for the real registry of the test's Wine prefix.
#include <windows.h>

#include <string>
#include <vector>

namespace testreg {

inline void DeleteTree(HKEY root, const wchar_t* path)
{
    RegDeleteTreeW(root, path);
    RegDeleteKeyW(root, path);
}

inline void SetValue(const wchar_t* name, DWORD type, const void* data, DWORD size,
                     const wchar_t* path = L"SOFTWARE\\Plumora")
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

inline void SetDword(const wchar_t* name, DWORD v)
{
    SetValue(name, REG_DWORD, &v, sizeof(v));
}

inline void SetString(const wchar_t* name, const std::wstring& s, DWORD type = REG_SZ)
{
    SetValue(name, type, s.c_str(), static_cast<DWORD>((s.size() + 1) * sizeof(wchar_t)));
}

// A string value at a key of the current user's, made when missing.
inline void SetStringAt(const std::wstring& path, const wchar_t* name, const std::wstring& s)
{
    SetValue(name, REG_SZ, s.c_str(), static_cast<DWORD>((s.size() + 1) * sizeof(wchar_t)), path.c_str());
}

struct Value {
    bool exists = false;
    DWORD type = 0;
    std::vector<BYTE> data;

    DWORD AsDword() const { return data.size() >= 4 ? *reinterpret_cast<const DWORD*>(data.data()) : 0xFFFFFFFF; }
    std::wstring AsString() const
    {
        std::wstring s(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        while (!s.empty() && s.back() == 0)
            s.pop_back();
        return s;
    }
};

inline Value Read(HKEY root, const std::wstring& path, const wchar_t* name)
{
    Value v;
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return v;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &v.type, nullptr, &size) == ERROR_SUCCESS) {
        v.data.resize(size);
        RegQueryValueExW(key, name, nullptr, &v.type, v.data.data(), &size);
        v.exists = true;
    }
    RegCloseKey(key);
    return v;
}

inline bool KeyExists(HKEY root, const std::wstring& path)
{
    HKEY key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

inline Value ReadSetting(const wchar_t* name)
{
    return Read(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora", name);
}

}  // namespace testreg
