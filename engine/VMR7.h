#pragma once
// The Video Mixing Renderer 7 in windowless mode, drawing into the video window.
// Main thread only.
#include <windows.h>

#include <dshow.h>

#include "engine/VideoRenderer.h"
#include "fw/ComPtr.h"

class CVMR7 : public CVideoRenderer {
public:
    bool HasVideo() const override { return control_ != nullptr; }
    HRESULT AddToGraph(IGraphBuilder* graph, HWND videoWindow) override;
    HRESULT RemoveIfUnconnected(IGraphBuilder* graph) override;
    HRESULT SetVideoRect(const RECT* dest, const MFVideoNormalizedRect* source) override;
    HRESULT SetDestRect(HWND window, const RECT* dest) override;
    HRESULT Repaint(HWND window, HDC dc) override;
    HRESULT OnDisplayChange() override;
    HRESULT QueryControl(REFIID iid, void** out) override;
    HRESULT GetNativeSize(SIZE* videoSize, SIZE* aspectRatio) override;

    // Configures a renderer filter that already exists (one the DVD graph builder
    // made), given any of its interfaces.
    HRESULT AttachTo(IUnknown* filter, HWND videoWindow);

private:
    ComPtr<IVMRWindowlessControl> control_;
    // The native size last reported, which source rectangles are scaled to.
    SIZE nativeSize_{};
};
