/*
 * Turns counts, durations and error codes into text for the user, with the wording taken from
 * string resources. ListStatusText first builds its parts with LengthText and GroupedCount, then
 * has Format put them into the resource string that suits the case. Where filling in a resource
 * string fails, the unfilled string is returned, so the caller still gets a text.
 */
#include "managerui/EntryTexts.h"

#include "engine/PlayEngine.h"
#include "res/resource.h"
#include "settings/Strings.h"

#include <cwchar>
#include <vfwmsgs.h>

namespace {

std::wstring Format(UINT id, const wchar_t* a, const wchar_t* b = L"", const wchar_t* c = L"")
{
    const std::wstring format = LoadResString(id);
    wchar_t text[256];
    // Holds 255 characters and the terminator; a longer result makes swprintf return a negative
    // value. Arguments a format does not use are passed as empty strings.
    if (swprintf(text, 256, format.c_str(), a, b, c) < 0) return format;
    return text;
}

}  // namespace

std::wstring GroupedCount(size_t count)
{
    wchar_t separator[8] = L",";
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8) <= 0) wcscpy(separator, L",");
    const std::wstring digits = std::to_wstring(count);
    std::wstring out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the digits left, this one included, are a multiple
        // of three: 1234567 gets one at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The
        // test i > 0 keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::wstring LengthText(int64_t duration)
{
    // Fractions of a second are dropped, and zero or negative durations show as 0:00. For example
    // 37250000000 units are 3725 seconds: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so
    // 1:02:05.
    const int64_t seconds = duration > 0 ? duration / 10000000 : 0;
    wchar_t text[32];
    if (seconds >= 3600) {
        swprintf(text, 32, L"%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                 static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    } else {
        swprintf(text, 32, L"%d:%02d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
    }
    return text;
}

std::wstring ListStatusText(size_t shown, size_t total, int64_t duration, bool someUnknown)
{
    std::wstring length = LengthText(duration);
    if (someUnknown) length += L'+';
    // Tested before the single-entry case, so a search that finds nothing in a list of one still
    // shows both counts.
    if (shown != total)
        return Format(IDS_STATUS_FOUND, GroupedCount(shown).c_str(), GroupedCount(total).c_str(), length.c_str());
    if (total == 1) return Format(IDS_STATUS_ONE_ENTRY, length.c_str());
    return Format(IDS_STATUS_ENTRIES, GroupedCount(total).c_str(), length.c_str());
}

// Groups codes by what the user can be told: unreachable network paths and malformed names count
// as not found, and files locked by another program count as denied access. Codes outside the
// groups appear as a number in the text.
std::wstring OpenFailureText(HRESULT error)
{
    switch (error) {
        case HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND):
        case HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND):
        case HRESULT_FROM_WIN32(ERROR_BAD_NETPATH):
        case HRESULT_FROM_WIN32(ERROR_BAD_NET_NAME):
        case HRESULT_FROM_WIN32(ERROR_INVALID_NAME):
        case VFW_E_NOT_FOUND:
            return LoadResString(IDS_FAIL_NOT_FOUND);
        case E_ACCESSDENIED:
        case HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION):
        case HRESULT_FROM_WIN32(ERROR_LOCK_VIOLATION):
            return LoadResString(IDS_FAIL_ACCESS);
        case VFW_E_UNKNOWN_FILE_TYPE:
        case VFW_E_UNSUPPORTED_STREAM:
        case VFW_E_INVALID_FILE_FORMAT:
        case VFW_E_CANNOT_RENDER:
        case VFW_E_CANNOT_CONNECT:
        case VFW_E_NO_ACCEPTABLE_TYPES:
        case VFW_E_TYPE_NOT_ACCEPTED:
        case VFW_E_NOT_CONNECTED:
        case VFW_E_INVALIDMEDIATYPE:
        case VFW_E_NO_DECOMPRESSOR:
        case VFW_E_CANNOT_LOAD_SOURCE_FILTER:
        case VFW_E_FILE_TOO_SHORT:
            return LoadResString(IDS_FAIL_FORMAT);
        case CPlayEngine::kOpenTimedOut:
            return LoadResString(IDS_FAIL_TIMEOUT);
        case CPlayEngine::kTooManyStuck:
            return LoadResString(IDS_FAIL_BUSY);
        default: {
            const std::wstring format = LoadResString(IDS_FAIL_OTHER);
            wchar_t text[160];
            if (swprintf(text, 160, format.c_str(), static_cast<unsigned>(error)) < 0) return format;
            return text;
        }
    }
}
