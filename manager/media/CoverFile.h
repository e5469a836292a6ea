#pragma once
// The cover picture of a media file on disk (CoverPicture.h says where it is looked
// for). Any thread but a window's: it waits on the disk.
#include "manager/media/CoverChoice.h"

#include <string>

// False when the file cannot be opened or has no picture; picture is empty then.
bool ReadCoverFile(const std::wstring& path, CoverPicture& picture);
