#include "engine/VideoRenderer.h"

#include "engine/EVR.h"
#include "engine/VMR.h"
#include "fw/ComPtr.h"

#include <new>

HRESULT NewVideoRenderer(unsigned kind, std::unique_ptr<CVideoRenderer>* renderer)
{
    renderer->reset();
    CVideoRenderer* made = nullptr;
    switch (kind) {
        case VIDEO_RENDERER_EVR:
            made = new (std::nothrow) CEVR();
            break;
        case VIDEO_RENDERER_VMR9:
            made = new (std::nothrow) CVMR9();
            break;
        case VIDEO_RENDERER_VMR7:
            made = new (std::nothrow) CVMR7();
            break;
        default:
            return E_INVALIDARG;
    }
    if (!made) return E_OUTOFMEMORY;
    renderer->reset(made);
    return S_OK;
}

namespace {

template <class Renderer>
HRESULT Attach(IUnknown* filter, HWND videoWindow, std::unique_ptr<CVideoRenderer>* renderer)
{
    std::unique_ptr<Renderer> made(new (std::nothrow) Renderer());
    if (!made) return E_OUTOFMEMORY;
    RETURN_IF_FAILED(made->AttachTo(filter, videoWindow));
    *renderer = std::move(made);
    return S_OK;
}

}  // namespace

HRESULT AttachVideoRenderer(unsigned kind, IUnknown* filter, HWND videoWindow,
                            std::unique_ptr<CVideoRenderer>* renderer)
{
    renderer->reset();
    switch (kind) {
        case VIDEO_RENDERER_EVR:
            return Attach<CEVR>(filter, videoWindow, renderer);
        case VIDEO_RENDERER_VMR9:
            return Attach<CVMR9>(filter, videoWindow, renderer);
        case VIDEO_RENDERER_VMR7:
            return Attach<CVMR7>(filter, videoWindow, renderer);
        default:
            return E_INVALIDARG;
    }
}

RECT DestOrClientRect(HWND window, const RECT* dest)
{
    RECT destination{};
    if (dest)
        destination = *dest;
    else
        GetClientRect(window, &destination);
    return destination;
}

RECT SourceRectInPixels(const MFVideoNormalizedRect& source, SIZE native)
{
    auto scale = [](float fraction, LONG length) {
        return static_cast<LONG>(fraction * static_cast<double>(length) + 0.5);
    };
    return {scale(source.left, native.cx), scale(source.top, native.cy), scale(source.right, native.cx),
            scale(source.bottom, native.cy)};
}

HRESULT AddRendererFilter(IGraphBuilder* graph, REFCLSID clsid, const wchar_t* name, IBaseFilter** filter)
{
    *filter = nullptr;
    ComPtr<IBaseFilter> created;
    RETURN_IF_FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                      reinterpret_cast<void**>(created.GetAddressOf())));
    RETURN_IF_FAILED(graph->AddFilter(created.Get(), name));
    *filter = created.Detach();
    return S_OK;
}
namespace {

// S_OK when an input pin of the filter is connected, otherwise VFW_E_NOT_FOUND.
HRESULT FindConnectedInputPin(IBaseFilter* filter)
{
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(&pins))) return VFW_E_NOT_FOUND;
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPin> peer;
        HRESULT hr = pin->ConnectedTo(&peer);
        if (hr == VFW_E_NOT_CONNECTED) continue;
        if (FAILED(hr)) break;
        PIN_DIRECTION direction;
        if (FAILED(pin->QueryDirection(&direction))) break;
        if (direction == PINDIR_INPUT) return S_OK;
    }
    return VFW_E_NOT_FOUND;
}

}  // namespace

HRESULT RemoveFilterIfUnconnected(IFilterGraph* graph, IBaseFilter* filter, bool* removed)
{
    *removed = false;
    if (SUCCEEDED(FindConnectedInputPin(filter))) return S_OK;
    *removed = true;
    return graph->RemoveFilter(filter);
}
