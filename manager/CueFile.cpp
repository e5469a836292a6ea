#include "manager/CueFile.h"

bool ReadCueFile(const std::wstring& path, std::vector<CueItem>& out)
{
    return false;
}
