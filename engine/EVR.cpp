#include "engine/EVR.h"

#include "engine/EvrGuids.h"

CEVR::~CEVR()
{
    Release();
}

void CEVR::Release()
{
    filter_.Reset();
    display_.Reset();
}

HRESULT CEVR::Configure(IBaseFilter* filter, HWND videoWindow)
{
    ComPtr<IMFGetService> service;
    RETURN_IF_FAILED(filter->QueryInterface(kIidMFGetService, reinterpret_cast<void**>(service.GetAddressOf())));
    ComPtr<IMFVideoDisplayControl> display;
    RETURN_IF_FAILED(service->GetService(kMrVideoRenderService, kIidMFVideoDisplayControl,
                                         reinterpret_cast<void**>(display.GetAddressOf())));
    RETURN_IF_FAILED(display->SetVideoWindow(videoWindow));
    RETURN_IF_FAILED(display->SetAspectRatioMode(MFVideoARMode_PreservePicture));
    display_ = std::move(display);
    return S_OK;
}

HRESULT CEVR::AddToGraph(IGraphBuilder* graph, HWND videoWindow)
{
    ComPtr<IBaseFilter> filter;
    RETURN_IF_FAILED(AddRendererFilter(graph, kClsidEnhancedVideoRenderer, L"EVR", filter.GetAddressOf()));
    HRESULT hr = Configure(filter.Get(), videoWindow);
    // Left in the graph unconfigured, the filter would still take the video stream.
    if (FAILED(hr)) {
        graph->RemoveFilter(filter.Get());
        return hr;
    }
    filter_ = std::move(filter);
    return hr;
}

HRESULT CEVR::AttachTo(IUnknown* any, HWND videoWindow)
{
    ComPtr<IBaseFilter> filter;
    RETURN_IF_FAILED(any->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf())));
    RETURN_IF_FAILED(Configure(filter.Get(), videoWindow));
    filter_ = std::move(filter);
    return S_OK;
}

HRESULT CEVR::RemoveIfUnconnected(IGraphBuilder* graph)
{
    if (!filter_) return S_OK;
    bool removed = false;
    HRESULT hr = RemoveFilterIfUnconnected(graph, filter_.Get(), &removed);
    if (removed) Release();
    return hr;
}

HRESULT CEVR::SetVideoRect(const RECT* dest, const MFVideoNormalizedRect* source)
{
    if (!display_) return S_OK;
    RECT destination = *dest;  // some SDKs declare the destination without const
    return display_->SetVideoPosition(source, &destination);
}

HRESULT CEVR::SetDestRect(HWND window, const RECT* dest)
{
    if (!display_) return S_OK;
    RECT destination = DestOrClientRect(window, dest);
    return display_->SetVideoPosition(nullptr, &destination);
}

HRESULT CEVR::Repaint(HWND, HDC)
{
    return display_ ? display_->RepaintVideo() : S_OK;
}

HRESULT CEVR::OnDisplayChange()
{
    return S_OK;
}

HRESULT CEVR::QueryControl(REFIID iid, void** out)
{
    return filter_ ? filter_->QueryInterface(iid, out) : E_FAIL;
}

HRESULT CEVR::GetNativeSize(SIZE* videoSize, SIZE* aspectRatio)
{
    return display_ ? display_->GetNativeVideoSize(videoSize, aspectRatio) : E_FAIL;
}
