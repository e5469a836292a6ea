#include "fw/CmdUI.h"

void CCmdUI::ApplyToMenu() const
{
    if (!menu_) return;
    EnableMenuItem(menu_, index_, MF_BYPOSITION | (enabled_ ? MF_ENABLED : MF_GRAYED));
    if (check_ >= 0) CheckMenuItem(menu_, index_, MF_BYPOSITION | (check_ ? MF_CHECKED : MF_UNCHECKED));
    if (hasText_) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<wchar_t*>(text_.c_str());
        SetMenuItemInfoW(menu_, index_, TRUE, &info);
    }
}
