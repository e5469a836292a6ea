#include "manager/MediaInfo.h"

bool ReadMediaInfo(PlayItem& item)
{
    if (item.title.empty()) {
        size_t slash = item.path.rfind(L'\\');
        std::wstring name = slash == std::wstring::npos ? item.path : item.path.substr(slash + 1);
        size_t dot = name.rfind(L'.');
        if (dot != std::wstring::npos) name.erase(dot);
        item.title = name;
    }
    return false;
}
