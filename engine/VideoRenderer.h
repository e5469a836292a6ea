#pragma once
// The video renderer behind the video window: one filter of the graph (EVR, VMR-9 or
// VMR-7) in windowless mode, drawing into the video window's client area. The engine
// creates one object per opened medium and deletes it with the graph.
#include <windows.h>

#include <dshow.h>
#include <evr.h>

#include <memory>

class CVideoRenderer {
public:
    CVideoRenderer() = default;
    CVideoRenderer(const CVideoRenderer&) = delete;
    CVideoRenderer& operator=(const CVideoRenderer&) = delete;
    virtual ~CVideoRenderer() = default;

    // Nonzero while the renderer holds its control interface, that is while its filter
    // is configured and connected in the graph.
    virtual bool HasVideo() const = 0;
    // Creates the filter, adds it to the graph and configures it for the window.
    virtual HRESULT AddToGraph(IGraphBuilder* graph, HWND videoWindow) = 0;
    // Takes the filter out of the graph when no input pin of it is connected and
    // releases what is held; S_OK when nothing is held.
    virtual HRESULT RemoveIfUnconnected(IGraphBuilder* graph) = 0;
    // Shows the source part of the frame (fractions of the frame) in dest (client
    // coordinates of the video window).
    virtual HRESULT SetVideoRect(const RECT* dest, const MFVideoNormalizedRect* source) = 0;
    // The whole frame in dest, or in the window's client rectangle when dest is null.
    virtual HRESULT SetDestRect(HWND window, const RECT* dest) = 0;
    virtual HRESULT Repaint(HWND window, HDC dc) = 0;
    virtual HRESULT OnDisplayChange() = 0;
    // QueryInterface on the held control (VMR) or filter (EVR); E_FAIL when nothing is held.
    virtual HRESULT QueryControl(REFIID iid, void** out) = 0;
    // The coded video size and the picture aspect ratio; E_FAIL when nothing is held.
    virtual HRESULT GetNativeSize(SIZE* videoSize, SIZE* aspectRatio) = 0;
};

// Renderer kinds in the order of the "VidRenderer" setting.
enum VideoRendererKind : unsigned {
    VIDEO_RENDERER_EVR = 0,
    VIDEO_RENDERER_VMR9 = 1,
    VIDEO_RENDERER_VMR7 = 2,
    VIDEO_RENDERER_LAST = VIDEO_RENDERER_VMR7,
};

// Creates the unconfigured renderer object of one kind. E_OUTOFMEMORY when the
// allocation fails, E_INVALIDARG for a kind above the last.
HRESULT NewVideoRenderer(unsigned kind, std::unique_ptr<CVideoRenderer>* renderer);

// Creates the renderer object of one kind for a renderer filter that already exists
// (one the DVD graph builder made), given any of its interfaces, and configures it for
// the window. E_OUTOFMEMORY when the allocation fails.
HRESULT AttachVideoRenderer(unsigned kind, IUnknown* filter, HWND videoWindow,
                            std::unique_ptr<CVideoRenderer>* renderer);

// dest, or the window's client rectangle when dest is null.
RECT DestOrClientRect(HWND window, const RECT* dest);

// The source part of a frame in pixels of a native size: every edge scaled and rounded
// to the nearest pixel, as the mixing renderers want it.
RECT SourceRectInPixels(const MFVideoNormalizedRect& source, SIZE native);

// Creates the renderer filter of a class and adds it to the graph under name.
HRESULT AddRendererFilter(IGraphBuilder* graph, REFCLSID clsid, const wchar_t* name, IBaseFilter** filter);

// Removes filter from graph unless one of its input pins is connected. A pin whose
// connection cannot be queried ends the search as if nothing were connected.
// *removed tells whether the filter was found unconnected (and RemoveFilter called);
// the result is S_OK when it stays, otherwise RemoveFilter's result.
HRESULT RemoveFilterIfUnconnected(IFilterGraph* graph, IBaseFilter* filter, bool* removed);
