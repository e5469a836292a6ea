#include "settings/Strings.h"

#include <cwchar>

std::wstring LoadResString(UINT id)
{
    const wchar_t* text = nullptr;
    int len = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return len > 0 ? std::wstring(text, len) : std::wstring();
}

std::wstring FormatResString(UINT id, int value)
{
    wchar_t buf[256];
    swprintf(buf, 256, LoadResString(id).c_str(), value);
    return buf;
}
