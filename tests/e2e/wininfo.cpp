// What a user sees of another program's window, for the end-to-end scripts: finds the
// visible top-level window whose title is exactly the first argument and prints it and
// each of its descendants on a line (UTF-8):
//     <depth> <control id> <class> <enabled 0|1> <visible 0|1> <x> <y> <w> <h> <text>
// with the rectangle in screen coordinates, so that a script can click a control's
// centre and read its text (an edit's contents, a combo box's selection, a static's
// words). Exits 1 when no such window is found.
//
//     wininfo.exe "Preferences"
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK FindTop(HWND hwnd, LPARAM param)
{
    Search* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(hwnd)) return TRUE;
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    if (wcscmp(text, search->title) != 0) return TRUE;
    search->found = hwnd;
    return FALSE;
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

// The text through WM_GETTEXT, which the system carries across processes (GetWindowText
// alone returns only a caption for another process's controls).
std::wstring TextOf(HWND hwnd)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 2000,
                             &copied)) {
        return std::wstring();
    }
    text.resize(static_cast<size_t>(copied));
    return text;
}

void Print(HWND hwnd, int depth)
{
    wchar_t cls[128] = {};
    GetClassNameW(hwnd, cls, 128);
    RECT r = {};
    GetWindowRect(hwnd, &r);
    std::printf("%d %d %s %d %d %ld %ld %ld %ld %s\n", depth, GetDlgCtrlID(hwnd), Utf8(cls).c_str(),
                IsWindowEnabled(hwnd) ? 1 : 0, IsWindowVisible(hwnd) ? 1 : 0, r.left, r.top, r.right - r.left,
                r.bottom - r.top, Utf8(TextOf(hwnd)).c_str());
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        Print(child, depth + 1);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    Search search = {argv[1], nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    Print(search.found, 0);
    std::fflush(stdout);
    return 0;
}
