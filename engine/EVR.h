#pragma once
// The Enhanced Video Renderer, drawing into the video window through its Media
// Foundation display control. Main thread only.
#include <windows.h>

#include <dshow.h>
#include <evr.h>

#include "engine/VideoRenderer.h"
#include "fw/ComPtr.h"

class CEVR : public CVideoRenderer {
public:
    ~CEVR() override;

    bool HasVideo() const override { return display_ != nullptr; }
    HRESULT AddToGraph(IGraphBuilder* graph, HWND videoWindow) override;
    HRESULT RemoveIfUnconnected(IGraphBuilder* graph) override;
    HRESULT SetVideoRect(const RECT* dest, const MFVideoNormalizedRect* source) override;
    HRESULT SetDestRect(HWND window, const RECT* dest) override;
    // The display control repaints its own window: window and dc are not used.
    HRESULT Repaint(HWND window, HDC dc) override;
    HRESULT OnDisplayChange() override;
    HRESULT QueryControl(REFIID iid, void** out) override;
    HRESULT GetNativeSize(SIZE* videoSize, SIZE* aspectRatio) override;

    // Configures a renderer filter that already exists (one the DVD graph builder
    // made), given any of its interfaces, and keeps the filter.
    HRESULT AttachTo(IUnknown* filter, HWND videoWindow);

private:
    HRESULT Configure(IBaseFilter* filter, HWND videoWindow);
    void Release();

    ComPtr<IBaseFilter> filter_;
    ComPtr<IMFVideoDisplayControl> display_;
};
