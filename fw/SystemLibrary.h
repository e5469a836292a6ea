#pragma once
// Libraries of the operating system are loaded from the system folder only: loaded by
// bare name, a DLL of the same name in the program's folder or the current folder
// would be taken in their place.
#include <windows.h>

// Loads fileName (for example L"wmvcore.dll") from the system folder, or returns null.
HMODULE LoadSystemLibrary(const wchar_t* fileName);
