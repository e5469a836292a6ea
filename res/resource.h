#pragma once
// Resource ids shared by the resource script and the code.

#define IDR_MAINFRAME 128      // player: icon, menu, accelerators
#define IDR_MNGRFRAME 310      // manager frame: menu, accelerators
#define IDM_MNGRCONTEXT 311    // manager item list context menu

#define IDS_OLE_INIT_FAILED 100
#define IDS_QUEUE 110
