#pragma once
// A registry key holder with the few typed reads and writes the program uses. Every
// read reports whether it succeeded with the expected type; callers keep their
// defaults otherwise.
#include <windows.h>

#include "fw/UniqueResource.h"

#include <string>
#include <vector>

struct RegKeyTraits {
    using Handle = HKEY;
    static HKEY Invalid() { return nullptr; }
    void Close(HKEY key) const { RegCloseKey(key); }
};

class RegKey {
public:
    LSTATUS Open(HKEY root, const wchar_t* subKey, REGSAM access);
    // RegCreateKeyExW, non-volatile.
    LSTATUS Create(HKEY root, const wchar_t* subKey, REGSAM access);
    void Close() { key_.reset(); }
    HKEY get() const { return key_.get(); }
    explicit operator bool() const { return static_cast<bool>(key_); }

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
    UniqueResource<RegKeyTraits> key_;
};
