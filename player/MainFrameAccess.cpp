// The puck for screen readers and the keyboard: its parts as an accessible object, and
// a keyboard focus that Tab moves among its buttons.
#include "engine/PlayEngine.h"
#include "fw/Dpi.h"
#include "player/MainFrame.h"
#include "player/PuckAccessible.h"
#include "player/PuckGeometry.h"
#include "player/PuckPainter.h"
#include "res/resource.h"

#include <oleacc.h>

#include <iterator>

namespace {

// The buttons in the order Tab visits them, with their parts.
struct ButtonPart {
    int region;
    long part;
};
constexpr ButtonPart kButtonParts[] = {
    {HOT_PLAYPAUSE, PUCK_PLAYPAUSE}, {HOT_PREVIOUS, PUCK_PREVIOUS}, {HOT_NEXT, PUCK_NEXT},
    {HOT_REPEAT, PUCK_REPEAT},       {HOT_SHUFFLE, PUCK_SHUFFLE},
};

int RegionOfPart(long part)
{
    for (const ButtonPart& b : kButtonParts)
        if (b.part == part) return b.region;
    return 0;
}

long PartOfRegion(int region)
{
    for (const ButtonPart& b : kButtonParts)
        if (b.region == region) return b.part;
    return PUCK_SELF;
}

}  // namespace

void CMainFrame::RunHotRegion(int id)
{
    switch (id) {
        case HOT_PLAYPAUSE:
            OnPlayPause(0);
            break;
        case HOT_NEXT:
            OnNext(0);
            break;
        case HOT_PREVIOUS:
            OnPrevious(0);
            break;
        case HOT_REPEAT:
            OnRepeat(ID_REPEAT_CYCLE);
            break;
        case HOT_SHUFFLE:
            OnShuffle(0);
            break;
        default:
            break;
    }
    // A name or state a reader shows may have changed.
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, PartOfRegion(id));
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd_, OBJID_CLIENT, PartOfRegion(id));
}

void CMainFrame::MoveButtonFocus(bool back)
{
    const int count = static_cast<int>(std::size(kButtonParts));
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (kButtonParts[i].region == focusedRegion_) index = i;
    if (index < 0)
        index = back ? count - 1 : 0;
    else
        index = (index + (back ? count - 1 : 1)) % count;
    focusedRegion_ = kButtonParts[index].region;
    painter_.DropButtonImage();
    RedrawPuck();
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, kButtonParts[index].part);
}

bool CMainFrame::PartInfo(long part, PuckPartInfo& info) const
{
    RECT client = {};
    GetClientRect(hwnd_, &client);
    auto toScreen = [&](RECT r) {
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const bool running = engine_ && engine_->GetState() == CPlayEngine::STATE_RUNNING;
    info = PuckPartInfo{};
    if (part == PUCK_SELF) {
        info.name = L"Plumora";
        info.role = ROLE_SYSTEM_CLIENT;
        info.state = STATE_SYSTEM_FOCUSABLE | (GetFocus() == hwnd_ ? STATE_SYSTEM_FOCUSED : 0);
        info.screen = toScreen(client);
        return true;
    }
    if (const int region = RegionOfPart(part)) {
        for (const HotRegion& r : hotRegions_)
            if (r.id == region) info.screen = toScreen(ScaleRectForDpi(r.rect, painter_.Dpi()));
        info.role = ROLE_SYSTEM_PUSHBUTTON;
        info.state = STATE_SYSTEM_FOCUSABLE;
        if (region == focusedRegion_ && GetFocus() == hwnd_) info.state |= STATE_SYSTEM_FOCUSED;
        info.defaultAction = L"Press";
        switch (region) {
            case HOT_PLAYPAUSE:
                info.name = running ? L"Pause" : L"Play";
                break;
            case HOT_PREVIOUS:
                info.name = L"Previous";
                break;
            case HOT_NEXT:
                info.name = L"Next";
                break;
            case HOT_REPEAT:
                info.name = L"Repeat";
                info.value = settings_.repeat == 1 ? L"One" : settings_.repeat == 2 ? L"All" : L"Off";
                if (settings_.repeat != 0) info.state |= STATE_SYSTEM_PRESSED;
                break;
            case HOT_SHUFFLE:
                info.name = L"Shuffle";
                if (ShuffleOn()) info.state |= STATE_SYSTEM_PRESSED;
                break;
            default:
                break;
        }
        return true;
    }
    if (part == PUCK_RING) {
        info.name = L"Position";
        info.role = ROLE_SYSTEM_SLIDER;
        info.screen = toScreen(client);
        if (current_) {
            const int64_t duration = clock_.Duration();
            const auto elapsed = static_cast<int32_t>(clock_.Elapsed() / 10000000);
            info.value = CPuckPainter::FormatTime(elapsed);
            if (duration > 0)
                info.value += L" of " + CPuckPainter::FormatTime(static_cast<int32_t>(duration / 10000000));
        } else {
            info.state = STATE_SYSTEM_UNAVAILABLE;
        }
        return true;
    }
    if (part == PUCK_TITLE) {
        info.role = ROLE_SYSTEM_STATICTEXT;
        info.name = current_ ? current_->title : std::wstring();
        info.state = STATE_SYSTEM_READONLY;
        // The title runs across the middle of the puck, above the buttons.
        info.screen = toScreen(ScaleRectForDpi({14, 20, 94, 40}, painter_.Dpi()));
        return true;
    }
    return false;
}

bool CMainFrame::RunPart(long part)
{
    const int region = RegionOfPart(part);
    if (!region) return false;
    RunHotRegion(region);
    return true;
}

long CMainFrame::FocusedPart() const
{
    return PartOfRegion(focusedRegion_);
}

long CMainFrame::PartAt(POINT screen) const
{
    POINT p = screen;
    ScreenToClient(hwnd_, &p);
    RECT client = {};
    GetClientRect(hwnd_, &client);
    if (!PtInRect(&client, p)) return -1;
    for (const HotRegion& r : hotRegions_)
        if (OnButton(r.rect, p, painter_.Dpi())) return PartOfRegion(r.id);
    return PUCK_RING;
}

LRESULT CMainFrame::OnGetObject(WPARAM wp, LPARAM lp)
{
    if (static_cast<LONG>(lp) != static_cast<LONG>(OBJID_CLIENT)) return Default();
    if (!accessible_) accessible_ = new CPuckAccessible(hwnd_, *this);
    return LresultFromObject(__uuidof(IAccessible), wp, accessible_);
}
