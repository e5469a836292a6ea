#pragma once
// Identifiers of the enhanced video renderer and its Media Foundation control
// interfaces. Some SDKs (mingw-w64 among them) declare them without defining them in
// an import library, so the program carries its own copies under its own names.
#include <windows.h>

extern const CLSID kClsidEnhancedVideoRenderer;
extern const IID kIidMFGetService;
extern const IID kIidMFVideoDisplayControl;
extern const IID kIidEVRFilterConfig;
extern const GUID kMrVideoRenderService;
