#pragma once
// Whether a file lies on a local fixed drive. The database is memory-mapped only there:
// a read error in a mapped view is raised as an access violation, which on a network
// share or a removable drive that goes away would end the program instead of failing
// a statement.
#include <windows.h>

#include <string>

// The drive-type query, GetDriveTypeW in the program; tests give their own.
using DriveTypeQuery = UINT(WINAPI*)(LPCWSTR root);

// The root of the volume that holds the path, as GetDriveTypeW takes it ("C:\",
// "\\?\Volume{...}\"); empty for a network path (UNC, also in its "\\?\UNC\" form) and
// for anything else whose drive cannot be told. A relative path counts from the
// current folder.
std::wstring VolumeRoot(const std::wstring& path);

// True when the path's volume is a fixed drive of this machine.
bool OnLocalFixedDrive(const std::wstring& path, DriveTypeQuery driveType = GetDriveTypeW);
