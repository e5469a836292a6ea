#include "settings/Settings.h"

#include "fw/RegKey.h"

const wchar_t kSettingsKey[] = L"SOFTWARE\\Plumora";

namespace {

const wchar_t kDefaultWebsite[] = L"https://plumora.org/";

RegKey OpenForReading()
{
    RegKey key;
    key.Open(HKEY_CURRENT_USER, kSettingsKey, KEY_READ);
    return key;
}

RegKey CreateForWriting()
{
    RegKey key;
    key.Create(HKEY_CURRENT_USER, kSettingsKey, KEY_WRITE);
    return key;
}

bool QueryPoint(const RegKey& key, const wchar_t* name, POINT& pt)
{
    int32_t xy[2];
    DWORD size = sizeof(xy);
    if (!key.QueryRaw(name, REG_BINARY, xy, size) || size != sizeof(xy)) return false;
    pt = {xy[0], xy[1]};
    return true;
}

void SetPoint(const RegKey& key, const wchar_t* name, POINT pt)
{
    int32_t xy[2] = {static_cast<int32_t>(pt.x), static_cast<int32_t>(pt.y)};
    key.SetBinary(name, xy, sizeof(xy));
}

bool QueryIntArray(const RegKey& key, const wchar_t* name, std::vector<int32_t>& out)
{
    DWORD size = 0, type = 0;
    if (!key || RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (type != REG_BINARY || size < 4 || size % 4 != 0) return false;
    std::vector<int32_t> values(size / 4);
    if (!key.QueryRaw(name, REG_BINARY, values.data(), size) || size != values.size() * 4) return false;
    out = std::move(values);
    return true;
}

void SetIntArray(const RegKey& key, const wchar_t* name, const std::vector<int32_t>& values)
{
    key.SetBinary(name, values.data(), static_cast<DWORD>(values.size() * sizeof(int32_t)));
}

}  // namespace

uint32_t ColorRefToArgb(COLORREF c)
{
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

COLORREF ArgbToColorRef(uint32_t argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

RECT PrimaryWorkArea()
{
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return r;
}

static RECT WorkAreaOf(HMONITOR monitor)
{
    MONITORINFO mi = {sizeof(mi)};
    if (monitor && GetMonitorInfoW(monitor, &mi)) return mi.rcWork;
    return PrimaryWorkArea();
}

RECT WorkAreaNearWindow(HWND hwnd)
{
    return WorkAreaOf(hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST) : nullptr);
}

RECT WorkAreaNearPoint(POINT pt)
{
    return WorkAreaOf(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST));
}

void MoveIntoArea(RECT& r, const RECT& area)
{
    if (r.left < area.left)
        OffsetRect(&r, area.left - r.left, 0);
    else if (r.right > area.right)
        OffsetRect(&r, area.right - r.right, 0);
    if (r.top < area.top)
        OffsetRect(&r, 0, area.top - r.top);
    else if (r.bottom > area.bottom)
        OffsetRect(&r, 0, area.bottom - r.bottom);
}

PlayerSettings LoadPlayerSettings()
{
    PlayerSettings s;
    RECT work = PrimaryWorkArea();
    s.mainPos = {(work.left + work.right) / 2, (work.top + work.bottom) / 2};
    s.playerColor = ColorRefToArgb(kDefaultPlayerColorRef);

    RegKey key = OpenForReading();
    if (!key) return s;
    DWORD v;
    QueryPoint(key, L"MainPos", s.mainPos);
    if (key.QueryDword(L"Repeat", v)) s.repeat = static_cast<int32_t>(v);
    if (key.QueryDword(L"Shuffle", v)) s.shuffle = v != 0;
    if (key.QueryDword(L"PlayerColor", v)) s.playerColor = ColorRefToArgb(v);
    if (key.QueryDword(L"VidRenderer", v)) s.vidRenderer = static_cast<int32_t>(v);
    if (key.QueryDword(L"WheelSeeking", v)) s.wheelSeeking = static_cast<int32_t>(v);
    if (key.QueryDword(L"MainOnTop", v)) s.mainOnTop = v != 0;
    return s;
}

void SavePlayerWindowGroup(const PlayerSettings& s)
{
    RegKey key = CreateForWriting();
    if (!key) return;
    SetPoint(key, L"MainPos", s.mainPos);
    key.SetDword(L"Repeat", static_cast<DWORD>(s.repeat));
    key.SetDword(L"Shuffle", s.shuffle ? 1 : 0);
    key.SetDword(L"MainOnTop", s.mainOnTop ? 1 : 0);
}

void SaveAppearanceGroup(uint32_t playerColorArgb, int32_t wheelSeeking)
{
    RegKey key = CreateForWriting();
    if (!key) return;
    key.SetDword(L"PlayerColor", ArgbToColorRef(playerColorArgb));
    key.SetDword(L"WheelSeeking", static_cast<DWORD>(wheelSeeking));
}

void SaveVidRenderer(int32_t index)
{
    RegKey key = CreateForWriting();
    if (key) key.SetDword(L"VidRenderer", static_cast<DWORD>(index));
}

VideoSettings LoadVideoSettings()
{
    VideoSettings s;
    RegKey key = OpenForReading();
    if (!key) return s;
    int32_t xy[2];
    if (key.QueryAny(L"VidPos", xy, sizeof(xy))) s.vidPos = {xy[0], xy[1]};
    DWORD v;
    if (key.QueryDword(L"VidOnTop", v)) s.vidOnTop = v != 0;
    return s;
}

void SaveVideoSettings(const VideoSettings& s)
{
    RegKey key = CreateForWriting();
    if (!key) return;
    SetPoint(key, L"VidPos", s.vidPos);
    key.SetDword(L"VidOnTop", s.vidOnTop ? 1 : 0);
}

MngrSettings LoadMngrSettings(HWND nearWindow, const std::vector<int32_t>& defaultWidths)
{
    MngrSettings s;
    RECT work = WorkAreaNearWindow(nearWindow);
    LONG cx = (work.left + work.right) / 2, cy = (work.top + work.bottom) / 2;
    s.rect = {cx - 280, cy - 255, cx + 280, cy + 255};
    s.colOrder = {1, 2, 0, 3, 4, 5};
    s.colWidth = defaultWidths;

    RegKey key = OpenForReading();
    if (!key) {
        MoveIntoArea(s.rect, work);
        return s;
    }
    int32_t r[4];
    DWORD size = sizeof(r);
    if (key.QueryRaw(L"MngrRect", REG_BINARY, r, size) && size == sizeof(r)) s.rect = {r[0], r[1], r[2], r[3]};
    QueryIntArray(key, L"MngrColOrder", s.colOrder);
    QueryIntArray(key, L"MngrColWidth", s.colWidth);
    DWORD id;
    if (key.QueryAny(L"MngrIdList", &id, sizeof(id))) s.idList = id;
    MoveIntoArea(s.rect, work);
    return s;
}

void SaveMngrSettings(const MngrSettings& s)
{
    RegKey key = CreateForWriting();
    if (!key) return;
    int32_t r[4] = {static_cast<int32_t>(s.rect.left), static_cast<int32_t>(s.rect.top),
                    static_cast<int32_t>(s.rect.right), static_cast<int32_t>(s.rect.bottom)};
    key.SetBinary(L"MngrRect", r, sizeof(r));
    SetIntArray(key, L"MngrColOrder", s.colOrder);
    SetIntArray(key, L"MngrColWidth", s.colWidth);
    key.SetDword(L"MngrIdList", s.idList);
}

std::wstring LoadWebsite()
{
    RegKey key = OpenForReading();
    wchar_t buf[1024];
    DWORD size = sizeof(buf) - sizeof(wchar_t);
    if (key && key.QueryRaw(L"Website", REG_SZ, buf, size) && size >= sizeof(wchar_t)) {
        buf[size / sizeof(wchar_t)] = 0;
        if (buf[0]) return buf;
    }
    return kDefaultWebsite;
}
