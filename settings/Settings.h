#pragma once
// The per-user settings under HKEY_CURRENT_USER "SOFTWARE\Plumora". Each window reads
// the values it owns when its object is constructed and writes them back when its
// window is destroyed or the session ends. A value that is missing, of the wrong type
// or of another size than its form keeps its default.
#include "fw/Dpi.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

extern const wchar_t kSettingsKey[];  // L"SOFTWARE\\Plumora"

// The structures below are filled by their Load functions, which take every value's
// default from the one table of settings in Settings.cpp.

// The player window's values.
struct PlayerSettings {
    POINT mainPos{};     // top-left corner of the puck
    int32_t repeat = 0;  // 0 off, 1 the current item, 2 the whole list
    bool shuffle = false;
    uint32_t playerColor = 0;  // opaque ARGB 0xFFRRGGBB
    int32_t vidRenderer = 0;   // 0 EVR, 1 VMR-9, 2 VMR-7
    int32_t wheelSeeking = 0;  // seconds per wheel notch
    bool mainOnTop = false;
    // Seconds an open may take before it counts as failed ("OpenLimit", 1 to 600;
    // read only, never written).
    int32_t openLimit = 8;
    // Whether the media keys work while another program has the focus, as global hot
    // keys where the system media controls are missing ("MediaHotKeys", read only).
    bool mediaHotKeys = true;
};

// The video window's values.
struct VideoSettings {
    POINT vidPos{};  // centre of the windowed video window; -1, -1 not set
    bool vidOnTop = false;
};

// The manager window's values. Its size and the column widths are pixels at dpi; they
// are stored with that dpi ("MngrDpi"; a store without it was written at 96 dpi) and
// loaded at the dpi of the monitor the window opens on. Its place is a place on the
// screen and stays as it is.
struct MngrSettings {
    RECT rect{};  // as stored or the default, moved into the work area
    std::vector<int32_t> colOrder;
    std::vector<int32_t> colWidth;
    uint32_t idList = 0;    // the list shown
    UINT dpi = kDesignDpi;  // of rect's size and of colWidth
};

uint32_t ColorRefToArgb(COLORREF c);
COLORREF ArgbToColorRef(uint32_t argb);

// Reads "MainPos", "Repeat", "Shuffle", "PlayerColor", "VidRenderer", "WheelSeeking"
// and "MainOnTop", in this order.
PlayerSettings LoadPlayerSettings();
// The window group: "MainPos", "Repeat", "Shuffle", "MainOnTop".
void SavePlayerWindowGroup(const PlayerSettings& s);
// The appearance group: "PlayerColor", then "WheelSeeking".
void SaveAppearanceGroup(uint32_t playerColorArgb, int32_t wheelSeeking);
void SaveVidRenderer(int32_t index);

VideoSettings LoadVideoSettings();
void SaveVideoSettings(const VideoSettings& s);

// nearWindow picks the monitor whose work area centres the default rectangle; sizes
// come at that monitor's dpi, or at dpi. defaultWidths are the item list's column
// widths at 96 dpi.
MngrSettings LoadMngrSettings(HWND nearWindow, const std::vector<int32_t>& defaultWidths);
MngrSettings LoadMngrSettings(HWND nearWindow, const std::vector<int32_t>& defaultWidths, UINT dpi);
void SaveMngrSettings(const MngrSettings& s);

// Column widths measured at from dpi, at to dpi. A width is applied by its low 16 bits
// (a list view column is no wider), so those are what is scaled.
std::vector<int32_t> ScaleColumnWidths(const std::vector<int32_t>& widths, UINT to, UINT from);

// The address the Help menu's "&Website" opens ("Website", REG_SZ).
std::wstring LoadWebsite();

// Work areas, falling back to the primary one when the monitor cannot be asked.
RECT PrimaryWorkArea();
RECT WorkAreaNearWindow(HWND hwnd);
RECT WorkAreaNearPoint(POINT pt);
// Moves r into area: left before right, top before bottom.
void MoveIntoArea(RECT& r, const RECT& area);
