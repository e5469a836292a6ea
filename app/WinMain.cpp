#include "app/VekPlayerApp.h"

#include <windows.h>

// The one application object, constructed statically.
static CVekPlayerApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCmd)
{
    return theApp.WinMain(instance, showCmd);
}
