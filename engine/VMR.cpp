#include "engine/VMR.h"

#include <utility>

// Windowless mode and letter-boxing, clipped to the window. The control is kept only
// when every step succeeds.
template <class Traits>
HRESULT CVmrRenderer<Traits>::Configure(IBaseFilter* filter, HWND videoWindow)
{
    constexpr DWORD kWindowless = 2;  // VMR9Mode_Windowless, VMRMode_Windowless
    constexpr DWORD kLetterBox = 1;   // VMR9ARMode_LetterBox, VMR_ARMODE_LETTER_BOX
    ComPtr<typename Traits::Config> config;
    RETURN_IF_FAILED(filter->QueryInterface(Traits::ConfigIid(), reinterpret_cast<void**>(config.GetAddressOf())));
    RETURN_IF_FAILED(config->SetRenderingMode(kWindowless));
    ComPtr<typename Traits::Control> windowless;
    RETURN_IF_FAILED(filter->QueryInterface(Traits::ControlIid(), reinterpret_cast<void**>(windowless.GetAddressOf())));
    RETURN_IF_FAILED(windowless->SetVideoClippingWindow(videoWindow));
    // Letter-boxing is a nicety: a renderer without it (Wine's VMR-7 has none) still
    // plays, stretched to the destination rectangle.
    const HRESULT aspect = windowless->SetAspectRatioMode(kLetterBox);
    if (FAILED(aspect) && aspect != E_NOTIMPL) return aspect;
    control_ = std::move(windowless);
    return S_OK;
}

// A filter that cannot be configured is taken out of the graph again: left there
// unconfigured it would still take the video stream and open a window of its own.
template <class Traits>
HRESULT CVmrRenderer<Traits>::AddToGraph(IGraphBuilder* graph, HWND videoWindow)
{
    ComPtr<IBaseFilter> filter;
    RETURN_IF_FAILED(AddRendererFilter(graph, Traits::Clsid(), Traits::Name(), filter.GetAddressOf()));
    HRESULT hr = Configure(filter.Get(), videoWindow);
    if (FAILED(hr)) graph->RemoveFilter(filter.Get());
    return hr;
}

template <class Traits>
HRESULT CVmrRenderer<Traits>::AttachTo(IUnknown* any, HWND videoWindow)
{
    ComPtr<IBaseFilter> filter;
    RETURN_IF_FAILED(any->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf())));
    return Configure(filter.Get(), videoWindow);
}

// The filter is not held: the windowless control is one of its interfaces.
template <class Traits>
HRESULT CVmrRenderer<Traits>::RemoveIfUnconnected(IGraphBuilder* graph)
{
    if (!control_) return S_OK;
    ComPtr<IBaseFilter> filter;
    RETURN_IF_FAILED(control_->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf())));
    bool removed = false;
    HRESULT hr = RemoveFilterIfUnconnected(graph, filter.Get(), &removed);
    if (removed) control_.Reset();
    return hr;
}

template <class Traits>
HRESULT CVmrRenderer<Traits>::SetVideoRect(const RECT* dest, const MFVideoNormalizedRect* source)
{
    if (!control_) return S_OK;
    // The size is known once the sizes were asked for; the first rectangle may come
    // before that.
    if (nativeSize_.cx <= 0 || nativeSize_.cy <= 0) {
        SIZE video{};
        SIZE aspect{};
        GetNativeSize(&video, &aspect);
    }
    RECT pixels = SourceRectInPixels(*source, nativeSize_);
    RECT destination = *dest;
    return control_->SetVideoPosition(&pixels, &destination);
}

template <class Traits>
HRESULT CVmrRenderer<Traits>::SetDestRect(HWND window, const RECT* dest)
{
    if (!control_) return S_OK;
    RECT destination = DestOrClientRect(window, dest);
    return control_->SetVideoPosition(nullptr, &destination);
}

template <class Traits>
HRESULT CVmrRenderer<Traits>::Repaint(HWND window, HDC dc)
{
    return control_ ? control_->RepaintVideo(window, dc) : S_OK;
}

template <class Traits>
HRESULT CVmrRenderer<Traits>::OnDisplayChange()
{
    return control_ ? control_->DisplayModeChanged() : S_OK;
}

template <class Traits>
HRESULT CVmrRenderer<Traits>::QueryControl(REFIID iid, void** out)
{
    return control_ ? control_->QueryInterface(iid, out) : E_FAIL;
}

template <class Traits>
HRESULT CVmrRenderer<Traits>::GetNativeSize(SIZE* videoSize, SIZE* aspectRatio)
{
    if (!control_) return E_FAIL;
    HRESULT hr = control_->GetNativeVideoSize(&videoSize->cx, &videoSize->cy, &aspectRatio->cx, &aspectRatio->cy);
    if (SUCCEEDED(hr)) nativeSize_ = *videoSize;
    return hr;
}

template class CVmrRenderer<Vmr9Traits>;
template class CVmrRenderer<Vmr7Traits>;
