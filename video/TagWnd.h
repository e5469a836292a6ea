#pragma once
// The tag window: a one-line status text (the title, "Pause", "Vol. 50%" and the like)
// just above the video window for three seconds, so the player's status flashes are
// seen while the user watches the video. A borderless layered popup that takes neither
// the focus nor the mouse. There is at most one; it is owned by the video window, goes
// with it and follows it when it moves. Main thread only.
#include "fw/GdiHolders.h"
#include "fw/Wnd.h"
#include "settings/PuckColors.h"

#include <windows.h>

#include <string>

class CTagWnd : public CWnd {
public:
    static constexpr UINT_PTR kLifeTimer = 55;
    static constexpr UINT kLifetime = 3000;  // ms after the last ShowTag
    static constexpr BYTE kAlpha = 223;      // constant opacity of the whole tag

    // Shows text over owner and (re)starts the three seconds. Creates the tag window
    // when slot holds none (and records it there until its window is destroyed), with this owner and a font made from
    // the given description (the player's menu font); an existing tag keeps its owner and font. The colours are the
    // player's current set. False when the window cannot be created.
    static bool ShowTag(CTagWnd*& slot, const std::wstring& text, HWND owner, const PuckColors& colours,
                        const LOGFONTW& font);

    // Called by the owner after it moved: the tag goes along with the same text; the
    // running three seconds are not restarted.
    void FollowOwner();

    // The tag's top-left corner for a tag of tagSize over an owner's window rectangle:
    // centred over an owner narrower than the tag, otherwise flush with its right edge;
    // on top of the owner, but not above screenTop (the top of the owner's monitor).
    static POINT PlaceTag(const RECT& ownerRect, SIZE tagSize, LONG screenTop);

    const std::wstring& Text() const { return text_; }
    POINT TagPos() const { return tagPos_; }
    SIZE TagSize() const { return tagSize_; }
    HWND Owner() const { return owner_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    CTagWnd(CTagWnd*& slot, HWND owner, const LOGFONTW& font);

    // Measures the text, places the tag over the owner, paints it, shows it and
    // restarts the timer.
    void LayoutTag(const std::wstring& text);
    void Place();
    // Paints the gradient and the text and hands the picture to the layered window at
    // tagPos_.
    void Paint();
    void OnDestroy();

    std::wstring text_;
    GdiObject<HFONT> font_;
    POINT tagPos_ = {0, 0};
    SIZE tagSize_ = {0, 0};
    HWND owner_;
    CTagWnd*& slot_;
    PuckColors colours_;
};
