#include "fw/CmdUI.h"

void CCmdUI::ApplyToMenu() const
{
    if (!menu_) return;
    EnableMenuItem(menu_, index_, MF_BYPOSITION | (enabled_ ? MF_ENABLED : MF_GRAYED));
    if (check_ >= 0) CheckMenuItem(menu_, index_, MF_BYPOSITION | (check_ ? MF_CHECKED : MF_UNCHECKED));
}
