#pragma once
// What the two mixing renderers do alike. Their configuration interfaces
// (IVMRFilterConfig9, IVMRFilterConfig) and windowless controls
// (IVMRWindowlessControl9, IVMRWindowlessControl) have the same methods in the same
// order, so CVMR9 and CVMR7 share these templates over the interface types.
#include <windows.h>

#include <dshow.h>

#include <utility>

#include "engine/VideoRenderer.h"
#include "fw/ComPtr.h"

namespace vmr {

// Windowless mode and letter-boxing, clipped to the window. The control is kept only
// when every step succeeds.
template <class Config, class Control>
HRESULT Configure(IBaseFilter* filter, REFIID configIid, REFIID controlIid, HWND window, ComPtr<Control>& control)
{
    constexpr DWORD kWindowless = 2;  // VMR9Mode_Windowless, VMRMode_Windowless
    constexpr DWORD kLetterBox = 1;   // VMR9ARMode_LetterBox, VMR_ARMODE_LETTER_BOX
    ComPtr<Config> config;
    RETURN_IF_FAILED(filter->QueryInterface(configIid, reinterpret_cast<void**>(config.GetAddressOf())));
    RETURN_IF_FAILED(config->SetRenderingMode(kWindowless));
    ComPtr<Control> windowless;
    RETURN_IF_FAILED(filter->QueryInterface(controlIid, reinterpret_cast<void**>(windowless.GetAddressOf())));
    RETURN_IF_FAILED(windowless->SetVideoClippingWindow(window));
    RETURN_IF_FAILED(windowless->SetAspectRatioMode(kLetterBox));
    control = std::move(windowless);
    return S_OK;
}

// Creates the filter, adds it under name and configures it. A filter that cannot be
// configured is taken out of the graph again: left there unconfigured it would still
// take the video stream and open a window of its own.
template <class Config, class Control>
HRESULT AddToGraph(IGraphBuilder* graph, REFCLSID clsid, const wchar_t* name, REFIID configIid, REFIID controlIid,
                   HWND window, ComPtr<Control>& control)
{
    ComPtr<IBaseFilter> filter;
    RETURN_IF_FAILED(AddRendererFilter(graph, clsid, name, filter.GetAddressOf()));
    HRESULT hr = Configure<Config>(filter.Get(), configIid, controlIid, window, control);
    if (FAILED(hr)) graph->RemoveFilter(filter.Get());
    return hr;
}

template <class Config, class Control>
HRESULT AttachTo(IUnknown* any, REFIID configIid, REFIID controlIid, HWND window, ComPtr<Control>& control)
{
    ComPtr<IBaseFilter> filter;
    RETURN_IF_FAILED(any->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf())));
    return Configure<Config>(filter.Get(), configIid, controlIid, window, control);
}

template <class Control>
HRESULT RemoveIfUnconnected(IGraphBuilder* graph, ComPtr<Control>& control)
{
    if (!control) return S_OK;
    ComPtr<IBaseFilter> filter;
    RETURN_IF_FAILED(control->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf())));
    bool removed = false;
    HRESULT hr = RemoveFilterIfUnconnected(graph, filter.Get(), &removed);
    if (removed) control.Reset();
    return hr;
}

template <class Control>
HRESULT SetVideoRect(Control* control, SIZE native, const RECT* dest, const MFVideoNormalizedRect* source)
{
    if (!control) return S_OK;
    RECT pixels = SourceRectInPixels(*source, native);
    RECT destination = *dest;
    return control->SetVideoPosition(&pixels, &destination);
}

template <class Control>
HRESULT SetDestRect(Control* control, HWND window, const RECT* dest)
{
    if (!control) return S_OK;
    RECT destination{};
    if (dest)
        destination = *dest;
    else
        GetClientRect(window, &destination);
    return control->SetVideoPosition(nullptr, &destination);
}

template <class Control>
HRESULT GetNativeSize(Control* control, SIZE* videoSize, SIZE* aspectRatio)
{
    if (!control) return E_FAIL;
    return control->GetNativeVideoSize(&videoSize->cx, &videoSize->cy, &aspectRatio->cx, &aspectRatio->cy);
}

}  // namespace vmr
