#include "EngineTestSupport.h"

#include <cstdio>
#include <cstdlib>

#include "engine/MediaGraph.h"

namespace {

LRESULT CALLBACK NotifyWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_GRAPHNOTIFY) {
        auto* graph = reinterpret_cast<CMediaGraph*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (graph) graph->PumpEvents();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

const wchar_t* NotifyWindowClass()
{
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = NotifyWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PlumoraEngineTestNotify";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

}  // namespace

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += *text < 128 ? static_cast<char>(*text) : '?';
    return narrow;
}

std::string Hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

void EngineTest::SetUp()
{
    ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    window_ = CreateWindowExW(0, NotifyWindowClass(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    graph_ = std::make_unique<CMediaGraph>(window_, host_);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(graph_.get()));
}

void EngineTest::TearDown()
{
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    graph_.reset();
    if (window_) DestroyWindow(window_);
    CoUninitialize();
}

bool EngineTest::WaitForGraphState(OAFilterState wanted)
{
    return PumpUntil([&] {
        OAFilterState state;
        return graph_->GetGraphState(&state) == S_OK && state == wanted;
    });
}

std::vector<CLSID> EngineTest::FilterClasses() const
{
    std::vector<CLSID> classes;
    IGraphBuilder* graph = graph_->GetGraph();
    ComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(filters.ReleaseAndGetAddressOf()))) return classes;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        CLSID clsid;
        if (SUCCEEDED(filter->GetClassID(&clsid))) classes.push_back(clsid);
    }
    return classes;
}

bool EngineTest::GraphHasFilter(const CLSID& clsid) const
{
    for (const CLSID& c : FilterClasses())
        if (IsEqualCLSID(c, clsid)) return true;
    return false;
}

ComPtr<IBaseFilter> EngineTest::FilterNamed(const wchar_t* name) const
{
    ComPtr<IBaseFilter> filter;
    if (IGraphBuilder* graph = graph_->GetGraph()) graph->FindFilterByName(name, filter.ReleaseAndGetAddressOf());
    return filter;
}

std::vector<std::wstring> EngineTest::RendererNames() const
{
    std::vector<std::wstring> names;
    IGraphBuilder* graph = graph_->GetGraph();
    ComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(filters.ReleaseAndGetAddressOf()))) return names;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        bool hasInput = false;
        bool hasOutput = false;
        ComPtr<IEnumPins> pins;
        if (FAILED(filter->EnumPins(pins.ReleaseAndGetAddressOf()))) continue;
        ComPtr<IPin> pin;
        while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
            PIN_DIRECTION direction;
            if (FAILED(pin->QueryDirection(&direction))) continue;
            (direction == PINDIR_INPUT ? hasInput : hasOutput) = true;
        }
        if (!hasInput || hasOutput) continue;
        FILTER_INFO info{};
        if (FAILED(filter->QueryFilterInfo(&info))) continue;
        if (info.pGraph) info.pGraph->Release();
        names.emplace_back(info.achName);
    }
    return names;
}

bool EngineTest::HasConnectedPin(IBaseFilter* filter)
{
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.ReleaseAndGetAddressOf()))) return false;
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPin> peer;
        if (SUCCEEDED(pin->ConnectedTo(peer.ReleaseAndGetAddressOf()))) return true;
    }
    return false;
}
