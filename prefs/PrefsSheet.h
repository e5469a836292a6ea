#pragma once
// The modal preferences sheet "Preferences" with its pages General, Video and About,
// and the File Types dialog that the General page opens. The sheet runs on the thread
// of the window that owns it (the player's main thread or the manager thread); the
// pages start from the values the player keeps in SharedState and hand what they apply
// to the player window with a posted ToPlayer::ApplyPrefs, so the player's members are
// only ever touched on the main thread, and the sheet never waits for the player.
#include <windows.h>

#include <atomic>

class SharedState;

// Whether a sheet is open in the process, and its window. There is at most one; the
// application owns the slot, both threads use it.
class SheetSlot {
public:
    // Takes the slot for a new sheet; false while another sheet holds it.
    bool Claim() { return !claimed_.exchange(true); }
    void Release()
    {
        window_.store(nullptr);
        claimed_.store(false);
    }
    // The sheet's window once it exists, else null.
    HWND Window() const { return window_.load(); }
    void SetWindow(HWND sheet) { window_.store(sheet); }

private:
    std::atomic<bool> claimed_{false};
    std::atomic<HWND> window_{nullptr};
};

// The sheet's start pages.
enum PrefsPage { kPageGeneral = 0, kPageVideo = 1, kPageAbout = 2 };

// Runs the sheet modally, owned by owner, at page; player is the player window whose
// values it edits, shared where the player keeps them. When a sheet is already open
// that one comes to the foreground and the result is -1. A sheet ended with
// ToSheet::Close returns that code's value, and for 3 the player window is sent
// WM_CLOSE again (posted) so the program ends.
INT_PTR ShowPreferences(SheetSlot& slot, HWND owner, int page, HWND player, const SharedState& shared);

// The File Types dialog (modal, owned by owner): preset with the remembered list; on
// OK the text is remembered exactly as typed and its extensions are associated.
// True when OK was pressed.
bool RunFileTypesDialog(HWND owner);
