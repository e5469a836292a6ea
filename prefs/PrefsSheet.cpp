// The preferences sheet over the common controls' PropertySheetW: each page is a
// dialog whose procedure reaches its page object through the PROPSHEETPAGEW's lParam;
// the sheet window is subclassed, once its first page exists, for ToSheet codes.
#include "prefs/PrefsSheet.h"

#include "manager/Protocol.h"
#include "manager/SharedState.h"
#include "prefs/Associations.h"
#include "res/resource.h"
#include "settings/Settings.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cwchar>
#include <memory>
#include <string>

namespace {

std::wstring LoadText(UINT id)
{
    wchar_t text[256] = L"";
    LoadStringW(GetModuleHandleW(nullptr), id, text, 256);
    return text;
}

class CSheetProp {
public:
    CSheetProp(SheetSlot& slot, HWND player, const SharedState& shared) : slot_(slot), player_(player), shared_(shared)
    {
    }

    HWND Player() const { return player_; }
    // The player's values the pages start from.
    const SharedState& Shared() const { return shared_; }

    // Called by every page as it initialises; the first call subclasses the sheet.
    void Attach(HWND sheet)
    {
        if (hwnd_) return;
        hwnd_ = sheet;
        SetWindowSubclass(sheet, &SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
        slot_.SetWindow(sheet);
    }

    // The result ToSheet::Close gave, or the sheet's own.
    INT_PTR Result(INT_PTR own) const { return closedBy_ ? closeResult_ : own; }

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
    {
        auto* self = reinterpret_cast<CSheetProp*>(data);
        switch (msg) {
            case WM_APPMSG:
                if (static_cast<ToSheet>(wp) == ToSheet::Close && !self->closedBy_) {
                    self->closedBy_ = true;
                    self->closeResult_ = lp;
                    PropSheet_PressButton(hwnd, PSBTN_CANCEL);
                }
                return 0;
            case WM_NCDESTROY:
                self->slot_.SetWindow(nullptr);
                RemoveWindowSubclass(hwnd, &SubclassProc, 0);
                break;
            default:
                break;
        }
        return DefSubclassProc(hwnd, msg, wp, lp);
    }

    SheetSlot& slot_;
    HWND player_;
    const SharedState& shared_;
    HWND hwnd_ = nullptr;
    bool closedBy_ = false;
    INT_PTR closeResult_ = 0;
};

// A page: its dialog procedure, the initialized and modified flags and the change
// handler. Pages that edit nothing (About) simply never mark themselves modified.
class CPageBase {
public:
    CPageBase(CSheetProp& sheet, UINT templateId) : sheet_(sheet)
    {
        psp_.dwSize = sizeof(psp_);
        psp_.hInstance = GetModuleHandleW(nullptr);
        psp_.pszTemplate = MAKEINTRESOURCEW(templateId);
        psp_.pfnDlgProc = &DlgProc;
        psp_.lParam = reinterpret_cast<LPARAM>(this);
    }
    virtual ~CPageBase() = default;
    const PROPSHEETPAGEW& Page() const { return psp_; }

protected:
    virtual void OnInitDialog() {}
    virtual void OnCommand(UINT id, UINT code) {}
    // Apply (OK and Apply): false keeps the sheet open.
    virtual bool OnOK() { return true; }
    // Leaving the page (also before OK): false keeps it.
    virtual bool OnKillActive() { return true; }
    virtual bool OnDrawItem(const DRAWITEMSTRUCT&) { return false; }
    virtual void OnLinkClick(UINT id) {}

    void OnChange()
    {
        if (initialized_ && !modified_) {
            modified_ = true;
            PropSheet_Changed(GetParent(hwnd_), hwnd_);
        }
    }
    void ClearModified()
    {
        modified_ = false;
        PropSheet_UnChanged(GetParent(hwnd_), hwnd_);
    }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

    CSheetProp& sheet_;
    HWND hwnd_ = nullptr;
    bool initialized_ = false;
    bool modified_ = false;

private:
    static INT_PTR CALLBACK DlgProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_INITDIALOG) {
            auto* page = reinterpret_cast<CPageBase*>(reinterpret_cast<PROPSHEETPAGEW*>(lp)->lParam);
            SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
            page->hwnd_ = hwnd;
            page->sheet_.Attach(GetParent(hwnd));
            page->OnInitDialog();
            page->initialized_ = true;
            return TRUE;
        }
        auto* page = reinterpret_cast<CPageBase*>(GetWindowLongPtrW(hwnd, DWLP_USER));
        if (!page) return FALSE;
        switch (msg) {
            case WM_COMMAND:
                page->OnCommand(LOWORD(wp), HIWORD(wp));
                return TRUE;
            case WM_DRAWITEM:
                return page->OnDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp)) ? TRUE : FALSE;
            case WM_NOTIFY: {
                const auto* nm = reinterpret_cast<NMHDR*>(lp);
                LONG_PTR answer = 0;
                switch (nm->code) {
                    case PSN_APPLY:
                        answer = page->OnOK() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
                        break;
                    case PSN_KILLACTIVE:
                        answer = page->OnKillActive() ? FALSE : TRUE;
                        break;
                    case NM_CLICK:
                    case NM_RETURN:
                        page->OnLinkClick(static_cast<UINT>(nm->idFrom));
                        break;
                    default:
                        return FALSE;
                }
                SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, answer);
                return TRUE;
            }
            default:
                return FALSE;
        }
    }

    PROPSHEETPAGEW psp_{};
};

class CPageGen : public CPageBase {
public:
    static constexpr int kMinSeconds = 1;
    static constexpr int kMaxSeconds = 9999;

    explicit CPageGen(CSheetProp& sheet) : CPageBase(sheet, IDD_PAGE_GENERAL) {}

private:
    void OnInitDialog() override
    {
        colour_ = ArgbToColorRef(sheet_.Shared().playerColor.load());
        seconds_ = sheet_.Shared().wheelSeeking.load();
        SetDlgItemInt(hwnd_, IDC_WHEEL_SECONDS, static_cast<UINT>(seconds_), TRUE);
        SendMessageW(Item(IDC_WHEEL_SPIN), UDM_SETRANGE, 0, MAKELPARAM(kMaxSeconds, kMinSeconds));
    }

    void OnCommand(UINT id, UINT code) override
    {
        if (id == IDC_WHEEL_SECONDS && code == EN_CHANGE) {
            OnChange();
        } else if (id == IDC_CHANGE_COLOR && code == BN_CLICKED) {
            OnChangeColour();
        } else if (id == IDC_ASSOCIATE && code == BN_CLICKED) {
            RunFileTypesDialog(hwnd_);
        }
    }

    void OnChangeColour()
    {
        CHOOSECOLORW cc = {};
        cc.lStructSize = sizeof(cc);
        cc.hwndOwner = hwnd_;
        cc.rgbResult = colour_;
        cc.lpCustColors = custom_;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (!ChooseColorW(&cc)) return;
        colour_ = cc.rgbResult;
        InvalidateRect(Item(IDC_COLOR_SWATCH), nullptr, TRUE);
        OnChange();
    }

    bool OnDrawItem(const DRAWITEMSTRUCT& di) override
    {
        if (di.CtlID != IDC_COLOR_SWATCH) return false;
        SetBkColor(di.hDC, colour_);
        ExtTextOutW(di.hDC, 0, 0, ETO_OPAQUE, &di.rcItem, nullptr, 0, nullptr);
        return true;
    }

    // The range validation of the seconds: the usual message, and the edit keeps the
    // focus with its text selected.
    bool ExchangeSeconds()
    {
        BOOL ok = FALSE;
        const int value = static_cast<int>(GetDlgItemInt(hwnd_, IDC_WHEEL_SECONDS, &ok, TRUE));
        if (ok && value >= kMinSeconds && value <= kMaxSeconds) {
            seconds_ = value;
            return true;
        }
        wchar_t text[256];
        std::swprintf(text, 256, LoadText(IDS_INT_RANGE).c_str(), kMinSeconds, kMaxSeconds);
        MessageBoxW(hwnd_, text, L"Plumora", MB_OK | MB_ICONEXCLAMATION);
        HWND edit = Item(IDC_WHEEL_SECONDS);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        return false;
    }

    bool OnKillActive() override { return !modified_ || ExchangeSeconds(); }

    bool OnOK() override
    {
        if (!modified_) return true;
        if (!ExchangeSeconds()) return false;
        auto change = std::make_unique<PrefsChange>();
        change->appearance = true;
        change->playerColor = ColorRefToArgb(colour_);
        change->wheelSeeking = seconds_;
        PostAppMsg<ToPlayer::ApplyPrefs>(sheet_.Player(), std::move(change));
        ClearModified();
        return true;
    }

    COLORREF colour_ = 0;
    int32_t seconds_ = 0;
    COLORREF custom_[16] = {};
};

class CPageVideo : public CPageBase {
public:
    explicit CPageVideo(CSheetProp& sheet) : CPageBase(sheet, IDD_PAGE_VIDEO) {}

private:
    void OnInitDialog() override
    {
        HWND combo = Item(IDC_RENDERER);
        for (const wchar_t* name :
             {L"Enhanced Video Renderer (EVR)", L"Video Mixing Renderer 9 (VMR-9)", L"Video Mixing Filter 7 (VMR-7)"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        const int32_t index = sheet_.Shared().vidRenderer.load();
        SendMessageW(combo, CB_SETCURSEL, index >= 0 && index <= 2 ? index : -1, 0);
    }

    void OnCommand(UINT id, UINT code) override
    {
        if (id == IDC_RENDERER && code == CBN_SELCHANGE) OnChange();
    }

    bool OnOK() override
    {
        if (!modified_) return true;
        const LRESULT index = SendMessageW(Item(IDC_RENDERER), CB_GETCURSEL, 0, 0);
        if (index != CB_ERR) {
            auto change = std::make_unique<PrefsChange>();
            change->renderer = true;
            change->vidRenderer = static_cast<int32_t>(index);
            PostAppMsg<ToPlayer::ApplyPrefs>(sheet_.Player(), std::move(change));
        }
        ClearModified();
        return true;
    }
};

class CPageAbout : public CPageBase {
public:
    explicit CPageAbout(CSheetProp& sheet) : CPageBase(sheet, IDD_PAGE_ABOUT) {}

private:
    void OnLinkClick(UINT id) override
    {
        if (id == IDC_WEBSITE_LINK)
            ShellExecuteW(nullptr, nullptr, LoadWebsite().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
};

INT_PTR CALLBACK FileTypesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
        case WM_INITDIALOG: {
            std::wstring text;
            if (!LoadExts(text)) text = kDefaultExts;
            SetDlgItemTextW(hwnd, IDC_WHEEL_SECONDS, text.c_str());
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK) {
                HWND edit = GetDlgItem(hwnd, IDC_WHEEL_SECONDS);
                std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
                text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
                SaveExts(text);
                ParseExtensions(text);
                EndDialog(hwnd, IDOK);
                OpenDefaultAppsSettings();
                return TRUE;
            }
            if (LOWORD(wp) == IDCANCEL) {
                EndDialog(hwnd, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool RunFileTypesDialog(HWND owner)
{
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_FILE_TYPES), owner, &FileTypesProc, 0) ==
           IDOK;
}

INT_PTR ShowPreferences(SheetSlot& slot, HWND owner, int page, HWND player, const SharedState& shared)
{
    if (!slot.Claim()) {
        if (HWND open = slot.Window()) SetForegroundWindow(open);
        return -1;
    }
    CSheetProp sheet(slot, player, shared);
    CPageGen general(sheet);
    CPageVideo video(sheet);
    CPageAbout about(sheet);
    PROPSHEETPAGEW pages[] = {general.Page(), video.Page(), about.Page()};
    const std::wstring caption = LoadText(IDS_PREFERENCES);
    PROPSHEETHEADERW psh = {};
    psh.dwSize = sizeof(psh);
    psh.dwFlags = PSH_PROPSHEETPAGE | PSH_NOCONTEXTHELP;
    psh.hwndParent = owner;
    psh.hInstance = GetModuleHandleW(nullptr);
    psh.pszCaption = caption.c_str();
    psh.nPages = 3;
    psh.nStartPage = static_cast<UINT>(page);
    psh.ppsp = pages;
    const INT_PTR result = sheet.Result(PropertySheetW(&psh));
    slot.Release();
    if (result == 3 && player) PostMessageW(player, WM_CLOSE, 0, 0);
    return result;
}
