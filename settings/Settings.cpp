#include "settings/Settings.h"

#include "fw/Dpi.h"
#include "fw/RegKey.h"
#include "settings/SettingBlobs.h"

#include <optional>
#include <utility>

const wchar_t kSettingsKey[] = L"SOFTWARE\\Plumora";

static_assert(kRegBinary == REG_BINARY && kRegDword == REG_DWORD, "the registry's value types");

namespace {

const wchar_t kDefaultWebsite[] = L"https://plumora.org/";

// Every stored form is a run of 32-bit words (SettingBlobs.h). A codec turns a field into
// its words and back; kWords is how many it reads at least.
struct Int {
    using Value = int32_t;
    static constexpr size_t kWords = 1;
    static Value FromWords(const std::vector<int32_t>& w) { return w[0]; }
    static std::vector<int32_t> ToWords(Value v) { return {v}; }
};

struct Unsigned {
    using Value = uint32_t;
    static constexpr size_t kWords = 1;
    static Value FromWords(const std::vector<int32_t>& w) { return static_cast<uint32_t>(w[0]); }
    static std::vector<int32_t> ToWords(Value v) { return {static_cast<int32_t>(v)}; }
};

// On when nonzero; written as 0 or 1.
struct Flag {
    using Value = bool;
    static constexpr size_t kWords = 1;
    static Value FromWords(const std::vector<int32_t>& w) { return w[0] != 0; }
    static std::vector<int32_t> ToWords(Value v) { return {v ? 1 : 0}; }
};

// ARGB in memory, a COLORREF on disk.
struct Colour {
    using Value = uint32_t;
    static constexpr size_t kWords = 1;
    static Value FromWords(const std::vector<int32_t>& w) { return ColorRefToArgb(static_cast<COLORREF>(w[0])); }
    static std::vector<int32_t> ToWords(Value v) { return {static_cast<int32_t>(ArgbToColorRef(v))}; }
};

// x, then y.
struct Point {
    using Value = POINT;
    static constexpr size_t kWords = 2;
    static Value FromWords(const std::vector<int32_t>& w) { return {w[0], w[1]}; }
    static std::vector<int32_t> ToWords(Value v) { return {static_cast<int32_t>(v.x), static_cast<int32_t>(v.y)}; }
};

// left, top, right, bottom.
struct Rect {
    using Value = RECT;
    static constexpr size_t kWords = 4;
    static Value FromWords(const std::vector<int32_t>& w) { return {w[0], w[1], w[2], w[3]}; }
    static std::vector<int32_t> ToWords(const Value& v)
    {
        return {static_cast<int32_t>(v.left), static_cast<int32_t>(v.top), static_cast<int32_t>(v.right),
                static_cast<int32_t>(v.bottom)};
    }
};

struct Words {
    using Value = std::vector<int32_t>;
    static constexpr size_t kWords = 1;
    static Value FromWords(std::vector<int32_t> w) { return w; }
    static const Value& ToWords(const Value& v) { return v; }
};

// What some defaults depend on: the work area that places the windows, the item list's
// column widths at 96 dpi, which the manager window knows, and the dpi sizes are for.
struct Surroundings {
    RECT work;
    const std::vector<int32_t>* colWidths;
    UINT dpi;
};

template <class Codec>
struct Setting {
    const wchar_t* name;
    const BlobForm& form;
    typename Codec::Value (*fallback)(const Surroundings&);  // when missing or invalid
};

// The settings: name, stored form (registry type and size, and whether the type is
// checked), and the default.
const Setting<Point> kMainPos{L"MainPos", kMainPosForm, [](const Surroundings& s) {
                                  // The centre of the primary work area is the puck's top-left corner.
                                  return POINT{(s.work.left + s.work.right) / 2, (s.work.top + s.work.bottom) / 2};
                              }};
const Setting<Int> kRepeat{L"Repeat", kDwordForm, [](const Surroundings&) { return 0; }};
const Setting<Flag> kShuffle{L"Shuffle", kDwordForm, [](const Surroundings&) { return false; }};
const Setting<Flag> kMainOnTop{L"MainOnTop", kDwordForm, [](const Surroundings&) { return false; }};
const Setting<Colour> kPlayerColor{L"PlayerColor", kDwordForm, [](const Surroundings&) {
                                       return ColorRefToArgb(0xFF8000);  // red 0, green 128, blue 255
                                   }};
const Setting<Int> kWheelSeeking{L"WheelSeeking", kDwordForm, [](const Surroundings&) { return 2; }};
const Setting<Int> kOpenLimit{L"OpenLimit", kDwordForm, [](const Surroundings&) { return 8; }};
const Setting<Flag> kMediaHotKeys{L"MediaHotKeys", kDwordForm, [](const Surroundings&) { return true; }};
const Setting<Int> kVidRenderer{L"VidRenderer", kDwordForm, [](const Surroundings&) { return 0; }};  // EVR
const Setting<Point> kVidPos{L"VidPos", kVidPosForm, [](const Surroundings&) { return POINT{-1, -1}; }};
const Setting<Flag> kVidOnTop{L"VidOnTop", kDwordForm, [](const Surroundings&) { return false; }};
const Setting<Rect> kMngrRect{L"MngrRect", kMngrRectForm, [](const Surroundings& s) {
                                  // 560 by 510 (at 96 dpi) centred in the work area.
                                  const LONG cx = (s.work.left + s.work.right) / 2;
                                  const LONG cy = (s.work.top + s.work.bottom) / 2;
                                  const LONG w = ScaleForDpi(560, s.dpi), h = ScaleForDpi(510, s.dpi);
                                  return RECT{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
                              }};
const Setting<Words> kMngrColOrder{L"MngrColOrder", kMngrColumnsForm,
                                   [](const Surroundings&) { return std::vector<int32_t>{1, 2, 0, 3, 4, 5}; }};
const Setting<Words> kMngrColWidth{L"MngrColWidth", kMngrColumnsForm, [](const Surroundings& s) {
                                       return ScaleColumnWidths(*s.colWidths, s.dpi, kDesignDpi);
                                   }};
const Setting<Unsigned> kMngrIdList{L"MngrIdList", kMngrIdListForm, [](const Surroundings&) { return 1u; }};
// The dpi the manager's stored size and column widths were measured at; values stored
// before it existed were measured at 96 dpi.
const Setting<Unsigned> kMngrDpi{L"MngrDpi", kDwordForm, [](const Surroundings&) { return unsigned{kDesignDpi}; }};
// Beyond this range a stored dpi is taken as damaged.
constexpr UINT kLowestDpi = 48;
constexpr UINT kHighestDpi = 960;

// The words of a value that has the form; type and size are asked first, so a value of
// another size is never read.
bool QueryWords(const RegKey& key, const wchar_t* name, const BlobForm& form, std::vector<int32_t>& out)
{
    if (!key) return false;
    DWORD actualType = 0, size = 0;
    if (RegQueryValueExW(key.get(), name, nullptr, &actualType, nullptr, &size) != ERROR_SUCCESS) return false;
    if (!FitsForm(form, actualType, size)) return false;
    std::vector<BYTE> bytes(size);
    DWORD read = size;
    if (RegQueryValueExW(key.get(), name, nullptr, &actualType, bytes.data(), &read) != ERROR_SUCCESS || read != size)
        return false;
    std::optional<std::vector<int32_t>> words = DecodeWords(form, actualType, bytes.data(), read);
    if (!words) return false;
    out = std::move(*words);
    return true;
}

template <class Codec>
std::optional<typename Codec::Value> ReadStored(const RegKey& key, const Setting<Codec>& setting)
{
    std::vector<int32_t> words;
    if (!QueryWords(key, setting.name, setting.form, words) || words.size() < Codec::kWords) return std::nullopt;
    return Codec::FromWords(std::move(words));
}

template <class Codec>
typename Codec::Value Read(const RegKey& key, const Setting<Codec>& setting, const Surroundings& around)
{
    std::optional<typename Codec::Value> stored = ReadStored(key, setting);
    return stored ? std::move(*stored) : setting.fallback(around);
}

// Failures of single writes are ignored.
template <class Codec>
void Write(const RegKey& key, const Setting<Codec>& setting, const typename Codec::Value& value)
{
    const std::vector<int32_t>& words = Codec::ToWords(value);
    if (setting.form.type == kRegDword) {
        key.SetDword(setting.name, static_cast<DWORD>(words[0]));
    } else {
        const std::vector<uint8_t> bytes = EncodeWords(words);
        key.SetBinary(setting.name, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
}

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
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
        r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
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
    const Surroundings around{PrimaryWorkArea(), nullptr, kDesignDpi};
    RegKey key = OpenForReading();
    PlayerSettings s;
    s.mainPos = Read(key, kMainPos, around);
    s.repeat = Read(key, kRepeat, around);
    s.shuffle = Read(key, kShuffle, around);
    s.playerColor = Read(key, kPlayerColor, around);
    s.vidRenderer = Read(key, kVidRenderer, around);
    s.wheelSeeking = Read(key, kWheelSeeking, around);
    s.mainOnTop = Read(key, kMainOnTop, around);
    s.openLimit = Read(key, kOpenLimit, around);
    if (s.openLimit < 1 || s.openLimit > 600) s.openLimit = 8;
    s.mediaHotKeys = Read(key, kMediaHotKeys, around);
    return s;
}

void SavePlayerWindowGroup(const PlayerSettings& s)
{
    RegKey key = CreateForWriting();
    if (!key) return;
    Write(key, kMainPos, s.mainPos);
    Write(key, kRepeat, s.repeat);
    Write(key, kShuffle, s.shuffle);
    Write(key, kMainOnTop, s.mainOnTop);
}

void SaveAppearanceGroup(uint32_t playerColorArgb, int32_t wheelSeeking)
{
    RegKey key = CreateForWriting();
    if (!key) return;
    Write(key, kPlayerColor, playerColorArgb);
    Write(key, kWheelSeeking, wheelSeeking);
}

void SaveVidRenderer(int32_t index)
{
    RegKey key = CreateForWriting();
    if (key) Write(key, kVidRenderer, index);
}

VideoSettings LoadVideoSettings()
{
    const Surroundings around{PrimaryWorkArea(), nullptr, kDesignDpi};
    RegKey key = OpenForReading();
    VideoSettings s;
    s.vidPos = Read(key, kVidPos, around);
    s.vidOnTop = Read(key, kVidOnTop, around);
    return s;
}

void SaveVideoSettings(const VideoSettings& s)
{
    RegKey key = CreateForWriting();
    if (!key) return;
    Write(key, kVidPos, s.vidPos);
    Write(key, kVidOnTop, s.vidOnTop);
}

std::vector<int32_t> ScaleColumnWidths(const std::vector<int32_t>& widths, UINT to, UINT from)
{
    if (to == from) return widths;
    std::vector<int32_t> scaled;
    scaled.reserve(widths.size());
    for (int32_t width : widths)
        scaled.push_back(ScaleForDpi(LOWORD(static_cast<DWORD>(width)), to, from));
    return scaled;
}

MngrSettings LoadMngrSettings(HWND nearWindow, const std::vector<int32_t>& defaultWidths)
{
    return LoadMngrSettings(nearWindow, defaultWidths, DpiNearWindow(nearWindow));
}

MngrSettings LoadMngrSettings(HWND nearWindow, const std::vector<int32_t>& defaultWidths, UINT dpi)
{
    const Surroundings around{WorkAreaNearWindow(nearWindow), &defaultWidths, dpi};
    RegKey key = OpenForReading();
    MngrSettings s;
    s.dpi = dpi;
    UINT storedDpi = Read(key, kMngrDpi, around);
    if (storedDpi < kLowestDpi || storedDpi > kHighestDpi) storedDpi = kDesignDpi;
    if (std::optional<RECT> rect = ReadStored(key, kMngrRect))
        s.rect = ScaleRectSizeForDpi(*rect, dpi, storedDpi);
    else
        s.rect = kMngrRect.fallback(around);
    s.colOrder = Read(key, kMngrColOrder, around);
    if (std::optional<std::vector<int32_t>> widths = ReadStored(key, kMngrColWidth))
        s.colWidth = ScaleColumnWidths(*widths, dpi, storedDpi);
    else
        s.colWidth = kMngrColWidth.fallback(around);
    s.idList = Read(key, kMngrIdList, around);
    MoveIntoArea(s.rect, around.work);
    return s;
}

void SaveMngrSettings(const MngrSettings& s)
{
    RegKey key = CreateForWriting();
    if (!key) return;
    Write(key, kMngrRect, s.rect);
    Write(key, kMngrColOrder, s.colOrder);
    Write(key, kMngrColWidth, s.colWidth);
    Write(key, kMngrIdList, s.idList);
    Write(key, kMngrDpi, static_cast<uint32_t>(s.dpi));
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
