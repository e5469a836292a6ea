#include "engine/VideoRenderer.h"

#include "fw/ComPtr.h"

HRESULT NewVideoRenderer(unsigned kind, std::unique_ptr<CVideoRenderer>* renderer)
{
    renderer->reset();
    // No renderer class is built in yet: every kind fails, so media open with sound
    // only and the video stream stays unrendered.
    return E_NOTIMPL;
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
