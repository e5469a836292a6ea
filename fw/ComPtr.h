#pragma once
// COM references are held by Microsoft::WRL::ComPtr, which the platform headers ship.
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

// HRESULTs pass up unchanged.
#define RETURN_IF_FAILED(expr)       \
    do {                             \
        HRESULT hr_ = (expr);        \
        if (FAILED(hr_)) return hr_; \
    } while (0)
