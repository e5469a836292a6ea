#include "app/SystemMediaControls.h"

#include "app/SmtcAbi.h"
#include "fw/SystemLibrary.h"

#include <shlwapi.h>
#include <winstring.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// IAgileObject: the sink may be called on any thread.
constexpr GUID kAgileObjectIid = {0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

constexpr int64_t kTicksPerMs = 10000;

// The interfaces here have no compiler-known identifiers: each is asked for by its own.
template <class T>
HRESULT QueryAs(IUnknown* from, REFIID iid, ComPtr<T>& to)
{
    return from->QueryInterface(iid, reinterpret_cast<void**>(to.ReleaseAndGetAddressOf()));
}

}  // namespace

struct SystemMediaControls::Runtime {
    using GetFactoryFn = HRESULT(WINAPI*)(HSTRING, REFIID, void**);
    using ActivateFn = HRESULT(WINAPI*)(HSTRING, IInspectable**);
    using CreateStringFn = HRESULT(WINAPI*)(PCNZWCH, UINT32, HSTRING*);
    using DeleteStringFn = HRESULT(WINAPI*)(HSTRING);

    // CreateRandomAccessStreamOverStream; its options 0 are BSOS_DEFAULT.
    using StreamOverStreamFn = HRESULT(WINAPI*)(IStream*, int, REFIID, void**);

    HMODULE module = nullptr;
    HMODULE shcore = nullptr;
    GetFactoryFn getFactory = nullptr;
    ActivateFn activate = nullptr;
    CreateStringFn createString = nullptr;
    DeleteStringFn deleteString = nullptr;
    StreamOverStreamFn streamOverStream = nullptr;  // null: no thumbnails

    Runtime() : module(LoadSystemLibrary(L"combase.dll")), shcore(LoadSystemLibrary(L"shcore.dll"))
    {
        if (shcore) {
            streamOverStream =
                reinterpret_cast<StreamOverStreamFn>(GetProcAddress(shcore, "CreateRandomAccessStreamOverStream"));
        }
        if (!module) return;
        getFactory = reinterpret_cast<GetFactoryFn>(GetProcAddress(module, "RoGetActivationFactory"));
        activate = reinterpret_cast<ActivateFn>(GetProcAddress(module, "RoActivateInstance"));
        createString = reinterpret_cast<CreateStringFn>(GetProcAddress(module, "WindowsCreateString"));
        deleteString = reinterpret_cast<DeleteStringFn>(GetProcAddress(module, "WindowsDeleteString"));
    }
    ~Runtime()
    {
        if (shcore) FreeLibrary(shcore);
        if (module) FreeLibrary(module);
    }
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    bool Complete() const { return getFactory && activate && createString && deleteString; }

    // A string of the runtime for the length of one call.
    class String {
    public:
        String(const Runtime& rt, const std::wstring& text) : rt_(rt)
        {
            if (FAILED(rt.createString(text.c_str(), static_cast<UINT32>(text.size()), &value_))) value_ = nullptr;
        }
        ~String()
        {
            if (value_) rt_.deleteString(value_);
        }
        String(const String&) = delete;
        String& operator=(const String&) = delete;
        HSTRING get() const { return value_; }

    private:
        const Runtime& rt_;
        HSTRING value_ = nullptr;
    };
};

// Turns the system's events into posted requests to the player window. The system
// holds it, calls it on its own threads, and may call it after the controls let go of
// it: Disconnect makes it post nothing from then on.
class SystemMediaControls::EventSink final : public smtc::EventHandler {
public:
    explicit EventSink(HWND window) : window_(window) {}

    void Disconnect()
    {
        std::lock_guard<std::mutex> lock(lock_);
        window_ = nullptr;
    }

    // One sink object stands for each of the four events: the interface asked for
    // says which, and the arguments' interface tells the events apart when called.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, kAgileObjectIid) ||
            IsEqualGUID(riid, smtc::kButtonPressedHandlerIid) ||
            IsEqualGUID(riid, smtc::kPositionRequestedHandlerIid) ||
            IsEqualGUID(riid, smtc::kShuffleRequestedHandlerIid) ||
            IsEqualGUID(riid, smtc::kRepeatRequestedHandlerIid)) {
            *out = static_cast<smtc::EventHandler*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Invoke(IInspectable*, IInspectable* args) override
    {
        if (!args) return S_OK;
        ComPtr<smtc::ButtonPressedArgs> button;
        ComPtr<smtc::PositionRequestedArgs> position;
        ComPtr<smtc::ShuffleRequestedArgs> shuffle;
        ComPtr<smtc::RepeatRequestedArgs> repeat;
        if (SUCCEEDED(QueryAs(args, smtc::kButtonPressedArgsIid, button))) {
            smtc::Button which{};
            if (SUCCEEDED(button->get_Button(&which))) OnButton(which);
        } else if (SUCCEEDED(QueryAs(args, smtc::kPositionRequestedArgsIid, position))) {
            smtc::TimeSpan at{};
            if (SUCCEEDED(position->get_RequestedPlaybackPosition(&at)) && at.duration >= 0)
                Post(MediaRequest::Seek, static_cast<LPARAM>(at.duration / kTicksPerMs));
        } else if (SUCCEEDED(QueryAs(args, smtc::kShuffleRequestedArgsIid, shuffle))) {
            boolean on = 0;
            if (SUCCEEDED(shuffle->get_RequestedShuffleEnabled(&on))) Post(MediaRequest::Shuffle, on ? 1 : 0);
        } else if (SUCCEEDED(QueryAs(args, smtc::kRepeatRequestedArgsIid, repeat))) {
            smtc::AutoRepeatMode mode{};
            if (SUCCEEDED(repeat->get_RequestedAutoRepeatMode(&mode)))
                Post(MediaRequest::Repeat, static_cast<LPARAM>(mode));
        }
        return S_OK;
    }

private:
    ~EventSink() = default;

    void OnButton(smtc::Button which)
    {
        switch (which) {
            case smtc::Button::Play:
                Post(MediaRequest::Play);
                break;
            case smtc::Button::Pause:
                Post(MediaRequest::Pause);
                break;
            case smtc::Button::Stop:
                Post(MediaRequest::Stop);
                break;
            case smtc::Button::Next:
                Post(MediaRequest::Next);
                break;
            case smtc::Button::Previous:
                Post(MediaRequest::Previous);
                break;
            default:
                break;
        }
    }

    void Post(MediaRequest request, LPARAM value = 0)
    {
        std::lock_guard<std::mutex> lock(lock_);
        PostMediaRequest(window_, request, value);
    }

    std::atomic<ULONG> refs_{1};
    std::mutex lock_;
    HWND window_;
};

SystemMediaControls::SystemMediaControls() = default;

SystemMediaControls::~SystemMediaControls()
{
    Detach();
}

bool SystemMediaControls::Attach(HWND window)
{
    Detach();
    if (SUCCEEDED(Connect(window))) return true;
    Detach();
    return false;
}

HRESULT SystemMediaControls::Connect(HWND window)
{
    runtime_ = std::make_unique<Runtime>();
    if (!runtime_->Complete()) return E_NOINTERFACE;
    Runtime::String className(*runtime_, L"Windows.Media.SystemMediaTransportControls");
    ComPtr<smtc::Interop> interop;
    RETURN_IF_FAILED(runtime_->getFactory(className.get(), smtc::kInteropIid,
                                          reinterpret_cast<void**>(interop.ReleaseAndGetAddressOf())));
    RETURN_IF_FAILED(interop->GetForWindow(window, smtc::kControlsIid,
                                           reinterpret_cast<void**>(controls_.ReleaseAndGetAddressOf())));
    ComPtr<IInspectable> updater;
    RETURN_IF_FAILED(controls_->get_DisplayUpdater(updater.ReleaseAndGetAddressOf()));
    RETURN_IF_FAILED(QueryAs(updater.Get(), smtc::kDisplayUpdaterIid, updater_));

    // Without the button events the controls would show what cannot be used: the
    // program then takes the media keys as hot keys instead.
    sink_.Attach(new EventSink(window));
    RETURN_IF_FAILED(controls_->add_ButtonPressed(sink_.Get(), &buttonToken_));
    controls_->put_IsEnabled(true);
    controls_->put_IsPlayEnabled(true);
    controls_->put_IsPauseEnabled(true);
    controls_->put_IsStopEnabled(true);
    controls_->put_IsNextEnabled(true);
    controls_->put_IsPreviousEnabled(true);

    // Repeat, shuffle and the timeline came with Windows 10: without them the rest works.
    if (SUCCEEDED(QueryAs(controls_.Get(), smtc::kControls2Iid, controls2_))) {
        controls2_->add_PlaybackPositionChangeRequested(sink_.Get(), &positionToken_);
        controls2_->add_ShuffleEnabledChangeRequested(sink_.Get(), &shuffleToken_);
        controls2_->add_AutoRepeatModeChangeRequested(sink_.Get(), &repeatToken_);
    }
    return S_OK;
}

void SystemMediaControls::Detach()
{
    if (sink_) sink_->Disconnect();
    if (controls2_) {
        if (positionToken_.value) controls2_->remove_PlaybackPositionChangeRequested(positionToken_);
        if (shuffleToken_.value) controls2_->remove_ShuffleEnabledChangeRequested(shuffleToken_);
        if (repeatToken_.value) controls2_->remove_AutoRepeatModeChangeRequested(repeatToken_);
    }
    if (controls_) {
        if (buttonToken_.value) controls_->remove_ButtonPressed(buttonToken_);
        controls_->put_PlaybackStatus(smtc::PlaybackStatus::Closed);
        controls_->put_IsEnabled(false);
    }
    buttonToken_ = positionToken_ = shuffleToken_ = repeatToken_ = EventRegistrationToken{};
    sink_.Reset();
    updater_.Reset();
    controls2_.Reset();
    controls_.Reset();
    // The library goes after the last of its objects.
    runtime_.reset();
}

HRESULT SystemMediaControls::Activate(const wchar_t* className, IInspectable** instance) const
{
    Runtime::String name(*runtime_, className);
    return runtime_->activate(name.get(), instance);
}

void SystemMediaControls::SetPlayback(MediaPlayback state)
{
    if (!controls_) return;
    controls_->put_PlaybackStatus(static_cast<smtc::PlaybackStatus>(state));
}

void SystemMediaControls::SetTrack(const MediaTrack* track)
{
    if (!updater_) return;
    if (!track) {
        updater_->ClearAll();
        updater_->Update();
        return;
    }
    updater_->put_Type(smtc::PlaybackType::Music);
    ComPtr<IInspectable> properties;
    ComPtr<smtc::MusicProperties> music;
    if (SUCCEEDED(updater_->get_MusicProperties(properties.ReleaseAndGetAddressOf())) &&
        SUCCEEDED(QueryAs(properties.Get(), smtc::kMusicPropertiesIid, music))) {
        music->put_Title(Runtime::String(*runtime_, track->title).get());
        music->put_Artist(Runtime::String(*runtime_, track->artist).get());
        ComPtr<smtc::MusicProperties2> music2;
        if (SUCCEEDED(QueryAs(properties.Get(), smtc::kMusicProperties2Iid, music2)))
            music2->put_AlbumTitle(Runtime::String(*runtime_, track->album).get());
    }
    updater_->Update();
}

void SystemMediaControls::SetTimeline(const MediaTimeline& timeline)
{
    if (!controls2_) return;
    ComPtr<IInspectable> instance;
    ComPtr<smtc::TimelineProperties> properties;
    if (FAILED(Activate(L"Windows.Media.SystemMediaTransportControlsTimelineProperties",
                        instance.ReleaseAndGetAddressOf())) ||
        FAILED(QueryAs(instance.Get(), smtc::kTimelinePropertiesIid, properties)))
        return;
    const int64_t end = std::max(timeline.end, timeline.position);
    properties->put_StartTime({0});
    properties->put_EndTime({end});
    properties->put_MinSeekTime({0});
    properties->put_MaxSeekTime({end});
    properties->put_Position({timeline.position});
    controls2_->UpdateTimelineProperties(instance.Get());
}

void SystemMediaControls::SetRepeat(int mode)
{
    if (controls2_) controls2_->put_AutoRepeatMode(static_cast<smtc::AutoRepeatMode>(mode));
}

void SystemMediaControls::SetShuffle(bool on)
{
    if (controls2_) controls2_->put_ShuffleEnabled(on);
}

void SystemMediaControls::SetThumbnail(const std::vector<uint8_t>& bytes, const std::string&)
{
    if (!updater_) return;
    // The system reads the type of the picture from its bytes. One it cannot be given
    // leaves none rather than the last track's.
    ComPtr<IInspectable> reference;
    if (!bytes.empty() && FAILED(StreamReference(bytes, reference.ReleaseAndGetAddressOf()))) reference.Reset();
    updater_->put_Thumbnail(reference.Get());
    updater_->Update();
}

HRESULT SystemMediaControls::StreamReference(const std::vector<uint8_t>& bytes, IInspectable** reference) const
{
    *reference = nullptr;
    if (!runtime_->streamOverStream) return E_NOTIMPL;
    ComPtr<IStream> memory;
    memory.Attach(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
    if (!memory) return E_OUTOFMEMORY;
    ComPtr<IInspectable> stream;
    RETURN_IF_FAILED(runtime_->streamOverStream(memory.Get(), 0, smtc::kRandomAccessStreamIid,
                                                reinterpret_cast<void**>(stream.ReleaseAndGetAddressOf())));
    Runtime::String className(*runtime_, L"Windows.Storage.Streams.RandomAccessStreamReference");
    ComPtr<smtc::StreamReferenceStatics> statics;
    RETURN_IF_FAILED(runtime_->getFactory(className.get(), smtc::kStreamReferenceStaticsIid,
                                          reinterpret_cast<void**>(statics.ReleaseAndGetAddressOf())));
    return statics->CreateFromStream(stream.Get(), reference);
}
