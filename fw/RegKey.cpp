#include "fw/RegKey.h"

LSTATUS RegKey::Open(HKEY root, const wchar_t* subKey, REGSAM access)
{
    Close();
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(root, subKey, 0, access, &key);
    if (status == ERROR_SUCCESS) key_.reset(key);
    return status;
}

LSTATUS RegKey::Create(HKEY root, const wchar_t* subKey, REGSAM access)
{
    Close();
    HKEY key = nullptr;
    const LSTATUS status =
        RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) key_.reset(key);
    return status;
}

bool RegKey::QueryRaw(const wchar_t* name, DWORD type, void* data, DWORD& size) const
{
    if (!key_) return false;
    DWORD actual = 0;
    if (RegQueryValueExW(key_.get(), name, nullptr, &actual, static_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
        return false;
    return actual == type;
}

bool RegKey::QueryDword(const wchar_t* name, DWORD& value) const
{
    DWORD v = 0, size = sizeof(v);
    if (!QueryRaw(name, REG_DWORD, &v, size) || size != sizeof(v)) return false;
    value = v;
    return true;
}

LSTATUS RegKey::SetDword(const wchar_t* name, DWORD value) const
{
    return RegSetValueExW(key_.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

LSTATUS RegKey::SetBinary(const wchar_t* name, const void* data, DWORD size) const
{
    return RegSetValueExW(key_.get(), name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
}

LSTATUS RegKey::SetString(const wchar_t* name, const std::wstring& value) const
{
    return RegSetValueExW(key_.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LSTATUS RegKey::DeleteValue(const wchar_t* name) const
{
    return RegDeleteValueW(key_.get(), name);
}
