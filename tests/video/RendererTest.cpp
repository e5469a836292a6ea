// The three renderers on real graphs under Wine: configuration in windowless mode, the
// walk from the configured kind upward, removal for media without video, and the
// picture itself. EVR is only configured and removed here, never connected: Wine 8
// crashes once it is (docs/wine-video.md).
#include "VideoTestSupport.h"

#include "engine/EVR.h"
#include "engine/EvrGuids.h"
#include "engine/MediaGraph.h"
#include "engine/MediaGraphHost.h"
#include "engine/PlayEngine.h"
#include "engine/VMR.h"

#include <memory>
#include <ostream>
#include <vector>

using videotest::Hex;
using videotest::Media;

namespace {

LRESULT CALLBACK NotifyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_GRAPHNOTIFY) {
        if (auto* graph = reinterpret_cast<CMediaGraph*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) graph->PumpEvents();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

const wchar_t* WindowClass()
{
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = NotifyProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = L"PlumoraVideoTest";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

// A host whose video window is a plain visible window in the screen's top-left corner.
class WindowHost : public CMediaGraphHost {
public:
    ~WindowHost() { DestroyVideoWindow(); }

    int VideoRendererIndex() const override { return rendererIndex; }
    HWND GetVideoWindow() override
    {
        ++windowRequests;
        if (!window)
            window = CreateWindowExW(WS_EX_TOPMOST, WindowClass(), L"video", WS_POPUP | WS_VISIBLE, 0, 0, 640, 360,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        return window;
    }
    void DestroyVideoWindow()
    {
        if (!window) return;
        ++windowDestroys;
        DestroyWindow(window);
        window = nullptr;
    }
    void OnGraphEvent(long, LONG_PTR, LONG_PTR) override {}

    int rendererIndex = 1;
    HWND window = nullptr;
    int windowRequests = 0;
    int windowDestroys = 0;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        notify_ = CreateWindowExW(0, WindowClass(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        engine_ = std::make_unique<CMediaGraph>(notify_, host_);
        SetWindowLongPtrW(notify_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine_.get()));
    }

    void TearDown() override
    {
        SetWindowLongPtrW(notify_, GWLP_USERDATA, 0);
        engine_.reset();
        DestroyWindow(notify_);
        host_.DestroyVideoWindow();
        CoUninitialize();
    }

    ComPtr<IBaseFilter> FilterNamed(const wchar_t* name) const
    {
        ComPtr<IBaseFilter> filter;
        if (IGraphBuilder* graph = engine_->GetGraph()) graph->FindFilterByName(name, filter.GetAddressOf());
        return filter;
    }

    int FilterCount() const
    {
        int count = 0;
        ComPtr<IEnumFilters> filters;
        if (!engine_->GetGraph() || FAILED(engine_->GetGraph()->EnumFilters(filters.GetAddressOf()))) return 0;
        ComPtr<IBaseFilter> filter;
        while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK)
            ++count;
        return count;
    }

    static bool InputConnected(IBaseFilter* filter)
    {
        ComPtr<IEnumPins> pins;
        filter->EnumPins(pins.GetAddressOf());
        ComPtr<IPin> pin;
        while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
            PIN_DIRECTION direction;
            ComPtr<IPin> peer;
            if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT &&
                SUCCEEDED(pin->ConnectedTo(peer.GetAddressOf())))
                return true;
        }
        return false;
    }

    RECT WindowRect() const
    {
        RECT r{};
        GetWindowRect(host_.window, &r);
        return r;
    }

    HWND notify_ = nullptr;
    WindowHost host_;
    std::unique_ptr<CMediaGraph> engine_;
};

struct Clip {
    const wchar_t* file;
    SIZE size;
};

std::ostream& operator<<(std::ostream& os, const Clip& c)
{
    for (const wchar_t* p = c.file; *p; ++p)
        os << static_cast<char>(*p);
    return os;
}

class VideoFormatTest : public RendererTest, public ::testing::WithParamInterface<Clip> {};

}  // namespace

TEST_P(VideoFormatTest, VmrNineConnectsReportsTheSizeAndShowsThePicture)
{
    const Clip& clip = GetParam();
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(clip.file).c_str())));
    CVideoRenderer* renderer = engine_->GetRenderer().get();
    ASSERT_NE(nullptr, renderer);
    EXPECT_TRUE(renderer->HasVideo());
    EXPECT_EQ(1, host_.windowRequests);
    EXPECT_EQ(0, host_.windowDestroys);
    ComPtr<IBaseFilter> vmr = FilterNamed(L"VMR-9");
    ASSERT_TRUE(vmr);
    EXPECT_TRUE(InputConnected(vmr.Get()));

    SIZE native{};
    SIZE aspect{};
    ASSERT_EQ(Hex(S_OK), Hex(renderer->GetNativeSize(&native, &aspect)));
    EXPECT_EQ(clip.size.cx, native.cx);
    EXPECT_EQ(clip.size.cy, native.cy);
    // Square pixels: the display size is the coded one.
    const SIZE display = CPlayEngine::DisplaySizeForAspect(native, aspect);
    EXPECT_EQ(clip.size.cx, display.cx);
    EXPECT_EQ(clip.size.cy, display.cy);

    // The whole frame over the whole window.
    const RECT dest = {0, 0, 640, 360};
    const MFVideoNormalizedRect whole = {0, 0, 1, 1};
    ASSERT_EQ(Hex(S_OK), Hex(renderer->SetVideoRect(&dest, &whole)));
    ASSERT_HRESULT_SUCCEEDED(engine_->Run());
    EXPECT_TRUE(videotest::WaitForQuadrants(WindowRect()));
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoFormatTest,
                         ::testing::Values(Clip{L"quad.mp4", {640, 360}}, Clip{L"quad.avi", {320, 240}},
                                           Clip{L"quad.wmv", {480, 272}}));

// Wine's VMR-7 cannot letter-box; it plays all the same, the frame stretched over the
// destination.
TEST_F(RendererTest, VmrSevenShowsThePicture)
{
    host_.rendererIndex = 2;
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"quad.avi").c_str())));
    CVideoRenderer* renderer = engine_->GetRenderer().get();
    ASSERT_NE(nullptr, renderer);
    EXPECT_TRUE(renderer->HasVideo());
    ASSERT_TRUE(FilterNamed(L"VMR-7"));
    EXPECT_FALSE(FilterNamed(L"VMR-9"));
    const RECT dest = {0, 0, 640, 360};
    const MFVideoNormalizedRect whole = {0, 0, 1, 1};
    ASSERT_EQ(Hex(S_OK), Hex(renderer->SetVideoRect(&dest, &whole)));
    ASSERT_HRESULT_SUCCEEDED(engine_->Run());
    EXPECT_TRUE(videotest::WaitForQuadrants(WindowRect()));
}

TEST_F(RendererTest, SoundOnlyMakesNoRendererAndNoVideoWindow)
{
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        host_.rendererIndex = index;
        host_.windowRequests = 0;
        ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"tone.wav").c_str())));
        EXPECT_EQ(0, host_.windowRequests);
        // The sound took every stream, so no video renderer was made.
        EXPECT_EQ(nullptr, engine_->GetRenderer());
        EXPECT_FALSE(FilterNamed(L"EVR"));
        EXPECT_FALSE(FilterNamed(L"VMR-9"));
        EXPECT_TRUE(FilterNamed(L"Audio Renderer"));
        EXPECT_EQ(nullptr, host_.window);
        ASSERT_HRESULT_SUCCEEDED(engine_->Run());
    }
}

TEST_F(RendererTest, IndexThreePlaysSoundOnly)
{
    host_.rendererIndex = 3;
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"quad.avi").c_str())));
    EXPECT_EQ(nullptr, engine_->GetRenderer());
    EXPECT_EQ(0, host_.windowRequests);
    EXPECT_FALSE(FilterNamed(L"VMR-9"));
    ComPtr<IBaseFilter> audio = FilterNamed(L"Audio Renderer");
    ASSERT_TRUE(audio);
    EXPECT_TRUE(InputConnected(audio.Get()));
    ASSERT_HRESULT_SUCCEEDED(engine_->Run());
    EXPECT_TRUE(videotest::PumpUntil([&] {
        LONGLONG position = 0;
        return SUCCEEDED(engine_->GetPosition(&position)) && position > 0;
    }));
}

TEST_F(RendererTest, FailingVmrNineFallsThroughToVmrSevenNeverToEvr)
{
    // What VMR-7 alone answers on this system.
    ASSERT_EQ(Hex(S_OK), Hex(engine_->CreateGraph()));
    host_.rendererIndex = 2;
    const HRESULT vmr7 = engine_->CreateVideoRenderer();
    ASSERT_EQ(1, host_.windowRequests);

    ASSERT_EQ(Hex(S_OK), Hex(engine_->CreateGraph()));
    host_.rendererIndex = 1;
    host_.windowRequests = 0;
    {
        videotest::BrokenClass noVmr9(CLSID_VideoMixingRenderer9);
        EXPECT_EQ(Hex(vmr7), Hex(engine_->CreateVideoRenderer()));
    }
    EXPECT_EQ(1, host_.windowRequests);  // once for VMR-9, then VMR-7; EVR lies below the setting
    EXPECT_EQ(SUCCEEDED(vmr7), FilterNamed(L"VMR-7") != nullptr);
    EXPECT_FALSE(FilterNamed(L"VMR-9"));
    EXPECT_FALSE(FilterNamed(L"EVR"));

    // Registered again, VMR-9 is taken at once.
    ASSERT_EQ(Hex(S_OK), Hex(engine_->CreateGraph()));
    host_.windowRequests = 0;
    EXPECT_EQ(Hex(S_OK), Hex(engine_->CreateVideoRenderer()));
    EXPECT_EQ(1, host_.windowRequests);
    EXPECT_TRUE(FilterNamed(L"VMR-9"));
}

TEST_F(RendererTest, AFilterThatCannotBeConfiguredLeavesTheGraph)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->CreateGraph()));
    HWND window = host_.GetVideoWindow();
    // No window to clip to: configuration fails after the filter was added.
    for (const HWND target : {HWND(nullptr), window}) {
        CVMR7 vmr7;
        const HRESULT hr = vmr7.AddToGraph(engine_->GetGraph(), target);
        EXPECT_EQ(SUCCEEDED(hr), vmr7.HasVideo() != 0) << Hex(hr);
        EXPECT_EQ(SUCCEEDED(hr), FilterNamed(L"VMR-7") != nullptr) << Hex(hr);
        if (SUCCEEDED(hr)) engine_->GetGraph()->RemoveFilter(FilterNamed(L"VMR-7").Get());
    }
    EXPECT_EQ(0, FilterCount());
}

TEST_F(RendererTest, SourceRectangleInPixels)
{
    struct Case {
        MFVideoNormalizedRect source;
        SIZE native;
        RECT pixels;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {720, 480}, {0, 0, 720, 480}},
        {{0.25f, 0.25f, 0.75f, 0.75f}, {640, 360}, {160, 90, 480, 270}},
        {{0.5f, 0.5f, 1, 1}, {325, 3}, {163, 2, 325, 3}},  // 162.5 and 1.5 round up
        {{0, 0, 1, 1}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = SourceRectInPixels(c.source, c.native);
        EXPECT_EQ(c.pixels.left, r.left) << c.native.cx;
        EXPECT_EQ(c.pixels.top, r.top) << c.native.cx;
        EXPECT_EQ(c.pixels.right, r.right) << c.native.cx;
        EXPECT_EQ(c.pixels.bottom, r.bottom) << c.native.cx;
    }
}

TEST_F(RendererTest, VmrGetsTheSourceInPixelsOfTheNativeSize)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"quad.mp4").c_str())));
    CVideoRenderer* renderer = engine_->GetRenderer().get();
    ASSERT_TRUE(renderer && renderer->HasVideo());
    ComPtr<IVMRWindowlessControl9> control;
    ASSERT_EQ(Hex(S_OK), Hex(renderer->QueryControl(__uuidof(IVMRWindowlessControl9),
                                                    reinterpret_cast<void**>(control.GetAddressOf()))));
    RECT source{};
    RECT destination{};

    // The whole frame in the whole client rectangle.
    ASSERT_EQ(Hex(S_OK), Hex(renderer->SetDestRect(host_.window, nullptr)));
    ASSERT_EQ(Hex(S_OK), Hex(control->GetVideoPosition(&source, &destination)));
    EXPECT_EQ(640, source.right);
    EXPECT_EQ(360, source.bottom);
    EXPECT_EQ(640, destination.right);
    EXPECT_EQ(360, destination.bottom);

    const RECT dest = {0, 0, 320, 180};
    const MFVideoNormalizedRect middle = {0.25f, 0.25f, 0.75f, 0.75f};
    ASSERT_EQ(Hex(S_OK), Hex(renderer->SetVideoRect(&dest, &middle)));
    ASSERT_EQ(Hex(S_OK), Hex(control->GetVideoPosition(&source, &destination)));
    EXPECT_EQ(160, source.left);
    EXPECT_EQ(90, source.top);
    EXPECT_EQ(480, source.right);
    EXPECT_EQ(270, source.bottom);
    EXPECT_EQ(320, destination.right);
    EXPECT_EQ(180, destination.bottom);

    // Only the middle of the frame, over the window's top-left quarter: the corners of
    // the quadrants meet in the middle of that quarter.
    ASSERT_HRESULT_SUCCEEDED(engine_->Run());
    RECT quarter = WindowRect();
    quarter.right = quarter.left + 320;
    quarter.bottom = quarter.top + 180;
    EXPECT_TRUE(videotest::WaitForQuadrants(quarter));
}

TEST_F(RendererTest, NothingHeldAnswersWithoutACall)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->CreateGraph()));
    for (unsigned kind = VIDEO_RENDERER_EVR; kind <= VIDEO_RENDERER_LAST; ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CVideoRenderer> renderer;
        ASSERT_EQ(Hex(S_OK), Hex(NewVideoRenderer(kind, &renderer)));
        const RECT dest = {0, 0, 10, 10};
        const MFVideoNormalizedRect whole = {0, 0, 1, 1};
        EXPECT_FALSE(renderer->HasVideo());
        EXPECT_EQ(Hex(S_OK), Hex(renderer->RemoveIfUnconnected(engine_->GetGraph())));
        EXPECT_EQ(Hex(S_OK), Hex(renderer->SetVideoRect(&dest, &whole)));
        EXPECT_EQ(Hex(S_OK), Hex(renderer->SetDestRect(nullptr, &dest)));
        EXPECT_EQ(Hex(S_OK), Hex(renderer->Repaint(nullptr, nullptr)));
        EXPECT_EQ(Hex(S_OK), Hex(renderer->OnDisplayChange()));
        void* out = nullptr;
        EXPECT_EQ(Hex(E_FAIL), Hex(renderer->QueryControl(IID_IUnknown, &out)));
        SIZE size;
        SIZE aspect;
        EXPECT_EQ(Hex(E_FAIL), Hex(renderer->GetNativeSize(&size, &aspect)));
    }
    std::unique_ptr<CVideoRenderer> none;
    EXPECT_EQ(Hex(E_INVALIDARG), Hex(NewVideoRenderer(VIDEO_RENDERER_LAST + 1, &none)));
    EXPECT_EQ(nullptr, none);
}

TEST_F(RendererTest, EvrConfiguresForTheWindowAndLeavesWhenUnconnected)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->CreateGraph()));
    CEVR evr;
    ASSERT_EQ(Hex(S_OK), Hex(evr.AddToGraph(engine_->GetGraph(), host_.GetVideoWindow())));
    EXPECT_TRUE(evr.HasVideo());
    ComPtr<IBaseFilter> added = FilterNamed(L"EVR");
    ASSERT_TRUE(added);
    CLSID clsid{};
    added->GetClassID(&clsid);
    EXPECT_TRUE(IsEqualCLSID(kClsidEnhancedVideoRenderer, clsid));

    // QueryControl asks the filter.
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(Hex(S_OK), Hex(evr.QueryControl(IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf()))));
    EXPECT_EQ(added.Get(), filter.Get());
    EXPECT_EQ(Hex(S_OK), Hex(evr.OnDisplayChange()));
    filter.Reset();
    added.Reset();

    EXPECT_EQ(Hex(S_OK), Hex(evr.RemoveIfUnconnected(engine_->GetGraph())));
    EXPECT_FALSE(evr.HasVideo());
    EXPECT_FALSE(FilterNamed(L"EVR"));
    void* out = nullptr;
    EXPECT_EQ(Hex(E_FAIL), Hex(evr.QueryControl(IID_IBaseFilter, &out)));
}

TEST_F(RendererTest, AttachToConfiguresAFilterMadeElsewhere)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->CreateGraph()));
    IGraphBuilder* graph = engine_->GetGraph();
    HWND window = host_.GetVideoWindow();

    ComPtr<IBaseFilter> vmr9;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IBaseFilter, reinterpret_cast<void**>(vmr9.GetAddressOf())));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(vmr9.Get(), L"made elsewhere"));
    ComPtr<IVMRFilterConfig9> config;
    ASSERT_HRESULT_SUCCEEDED(vmr9.As(&config));
    CVMR9 attached;
    ASSERT_EQ(Hex(S_OK), Hex(attached.AttachTo(config.Get(), window)));
    EXPECT_TRUE(attached.HasVideo());

    // Rendering to the existing renderers reaches it.
    ComPtr<IBaseFilter> source;
    ASSERT_HRESULT_SUCCEEDED(graph->AddSourceFilter(Media(L"quad.avi").c_str(), nullptr, source.GetAddressOf()));
    ComPtr<IFilterGraph2> graph2;
    ASSERT_HRESULT_SUCCEEDED(graph->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(graph2.GetAddressOf())));
    ComPtr<IEnumPins> pins;
    source->EnumPins(pins.GetAddressOf());
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK)
        graph2->RenderEx(pin.Get(), AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr);
    EXPECT_TRUE(InputConnected(vmr9.Get()));
    SIZE native{};
    SIZE aspect{};
    ASSERT_EQ(Hex(S_OK), Hex(attached.GetNativeSize(&native, &aspect)));
    EXPECT_EQ(320, native.cx);
    EXPECT_EQ(240, native.cy);
    EXPECT_EQ(Hex(S_OK), Hex(attached.RemoveIfUnconnected(graph)));
    EXPECT_TRUE(attached.HasVideo());  // connected: it stays

    // EVR keeps the filter it was given.
    ComPtr<IBaseFilter> evrFilter;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(kClsidEnhancedVideoRenderer, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IBaseFilter, reinterpret_cast<void**>(evrFilter.GetAddressOf())));
    ComPtr<IUnknown> evrConfig;
    ASSERT_HRESULT_SUCCEEDED(
        evrFilter->QueryInterface(kIidEVRFilterConfig, reinterpret_cast<void**>(evrConfig.GetAddressOf())));
    CEVR evr;
    ASSERT_EQ(Hex(S_OK), Hex(evr.AttachTo(evrConfig.Get(), window)));
    EXPECT_TRUE(evr.HasVideo());
    ComPtr<IBaseFilter> kept;
    ASSERT_EQ(Hex(S_OK), Hex(evr.QueryControl(IID_IBaseFilter, reinterpret_cast<void**>(kept.GetAddressOf()))));
    EXPECT_EQ(evrFilter.Get(), kept.Get());
}
