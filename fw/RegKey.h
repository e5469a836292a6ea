#pragma once
// A registry key holder with the few typed reads and writes the program uses. Every
// read reports whether it succeeded with the expected type; callers keep their
// defaults otherwise.
#include <windows.h>

#include <string>
#include <vector>

class RegKey {
public:
    RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&& o) noexcept : key_(o.key_) { o.key_ = nullptr; }
    ~RegKey() { Close(); }

    LSTATUS Open(HKEY root, const wchar_t* subKey, REGSAM access);
    // RegCreateKeyExW, non-volatile.
    LSTATUS Create(HKEY root, const wchar_t* subKey, REGSAM access);
    void Close();
    HKEY get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }

    // True when the value exists, has exactly the given type and fits into size bytes;
    // size receives the value's size.
    bool QueryRaw(const wchar_t* name, DWORD type, void* data, DWORD& size) const;
    bool QueryDword(const wchar_t* name, DWORD& value) const;

    LSTATUS SetDword(const wchar_t* name, DWORD value) const;
    LSTATUS SetBinary(const wchar_t* name, const void* data, DWORD size) const;
    // REG_SZ including the terminating zero.
    LSTATUS SetString(const wchar_t* name, const std::wstring& value) const;
    LSTATUS DeleteValue(const wchar_t* name) const;

private:
    HKEY key_ = nullptr;
};
