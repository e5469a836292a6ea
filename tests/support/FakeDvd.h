/*
 * Lets DVD playback code run in tests without a disc. A test creates the builder, passes it on
 * through HandOut, and the code under test then asks it for the graph, the control and information
 * objects and a renderer's configuration. Answers are set through public fields, and calls are
 * kept in vectors in the order they came, to be checked afterwards. COM must be initialised on the
 * thread before a builder is created, since its constructor creates the filter graph.
 */
#pragma once
// Stand-ins for the DVD navigator and the DVD graph builder, which this platform lacks:
// they record the calls made to them, hand out a real (empty) filter graph and real
// renderer filters, and raise navigator events through that graph's event queue.
#include <windows.h>

#include <dshow.h>
#include <d3d9.h>
#include <vmr9.h>

#include <string>
#include <vector>

#include "fw/ComPtr.h"

// Reference counting and QueryInterface for one interface besides IUnknown.
template <class Interface>
class FakeComObject : public Interface {
public:
    // Only a reference to the id is kept, so the argument must outlive the object. The global IID
    // constants passed here do; a temporary would not.
    explicit FakeComObject(const IID& iid) : iid_(iid) {}
    // Release deletes through this base class, so the destructor must be virtual for the vectors
    // and pointers of the derived fakes to be freed.
    virtual ~FakeComObject() = default;
    HRESULT WINAPI QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        // IUnknown and the one interface share a pointer, so asking for IUnknown twice gives the
        // same address, as COM identity requires.
        if (riid == IID_IUnknown || riid == iid_) {
            *out = static_cast<Interface*>(this);
            // The caller receives its own reference and has to release it.
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG WINAPI Release() override
    {
        // The decision uses the value returned by the decrement. Reading the field again could see
        // a change made by another thread, or touch an object already deleted.
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

private:
    const IID& iid_;
    // The creator holds the first reference. Because the last Release calls delete, these objects
    // must be made with new, never on the stack.
    LONG refs_ = 1;
};

// Every method of the navigator's control not implemented.
class DvdControl2Stub : public FakeComObject<IDvdControl2> {
public:
    // The interface is abstract, so every method needs a body before a fake can be created. Having
    // them here lets a derived fake override just the calls it cares about.
    DvdControl2Stub() : FakeComObject<IDvdControl2>(IID_IDvdControl2) {}
    // E_NOTIMPL is a failure code, so a call that no fake has overridden shows up as an error in
    // the caller. The command pointer is left untouched, here and in the methods below.
    HRESULT WINAPI PlayTitle(ULONG ulTitle, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayChapterInTitle(ULONG ulTitle, ULONG ulChapter, DWORD dwFlags, IDvdCmd** ppCmd) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI PlayAtTimeInTitle(ULONG ulTitle, DVD_HMSF_TIMECODE* pStartTime, DWORD dwFlags,
                                     IDvdCmd** ppCmd) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI Stop(void) override { return E_NOTIMPL; }
    HRESULT WINAPI ReturnFromSubmenu(DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayAtTime(DVD_HMSF_TIMECODE* pTime, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayChapter(ULONG ulChapter, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayPrevChapter(DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI ReplayChapter(DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayNextChapter(DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayForwards(double dSpeed, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayBackwards(double dSpeed, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI ShowMenu(DVD_MENU_ID MenuID, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI Resume(DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectRelativeButton(DVD_RELATIVE_BUTTON buttonDir) override { return E_NOTIMPL; }
    HRESULT WINAPI ActivateButton(void) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectButton(ULONG ulButton) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectAndActivateButton(ULONG ulButton) override { return E_NOTIMPL; }
    HRESULT WINAPI StillOff(void) override { return E_NOTIMPL; }
    // WINBOOL is the name the MinGW headers use for BOOL; the signatures must match those headers
    // for override to compile.
    HRESULT WINAPI Pause(WINBOOL bState) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectAudioStream(ULONG ulAudio, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectSubpictureStream(ULONG ulSubPicture, DWORD dwFlags, IDvdCmd** ppCmd) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetSubpictureState(WINBOOL bState, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectAngle(ULONG ulAngle, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectParentalLevel(ULONG ulParentalLevel) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectParentalCountry(BYTE bCountry[2]) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectKaraokeAudioPresentationMode(ULONG ulMode) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectVideoModePreference(ULONG ulPreferredDisplayMode) override { return E_NOTIMPL; }
    HRESULT WINAPI SetDVDDirectory(LPCWSTR pszwPath) override { return E_NOTIMPL; }
    HRESULT WINAPI ActivateAtPosition(POINT point) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectAtPosition(POINT point) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayChaptersAutoStop(ULONG ulTitle, ULONG ulChapter, ULONG ulChaptersToPlay, DWORD dwFlags,
                                        IDvdCmd** ppCmd) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI AcceptParentalLevelChange(WINBOOL bAccept) override { return E_NOTIMPL; }
    HRESULT WINAPI SetOption(DVD_OPTION_FLAG flag, WINBOOL fState) override { return E_NOTIMPL; }
    HRESULT WINAPI SetState(IDvdState* pState, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI PlayPeriodInTitleAutoStop(ULONG ulTitle, DVD_HMSF_TIMECODE* pStartTime, DVD_HMSF_TIMECODE* pEndTime,
                                             DWORD dwFlags, IDvdCmd** ppCmd) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetGPRM(ULONG ulIndex, WORD wValue, DWORD dwFlags, IDvdCmd** ppCmd) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectDefaultMenuLanguage(LCID Language) override { return E_NOTIMPL; }
    HRESULT WINAPI SelectDefaultAudioLanguage(LCID Language, DVD_AUDIO_LANG_EXT audioExtension) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SelectDefaultSubpictureLanguage(LCID Language, DVD_SUBPICTURE_LANG_EXT subpictureExtension) override
    {
        return E_NOTIMPL;
    }
};

// Every method of the navigator's information not implemented.
class DvdInfo2Stub : public FakeComObject<IDvdInfo2> {
public:
    // Works like the control stub: failing calls write nothing, so output variables keep what the
    // caller put in them.
    DvdInfo2Stub() : FakeComObject<IDvdInfo2>(IID_IDvdInfo2) {}
    HRESULT WINAPI GetCurrentDomain(DVD_DOMAIN* pDomain) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentLocation(DVD_PLAYBACK_LOCATION2* pLocation) override { return E_NOTIMPL; }
    HRESULT WINAPI GetTotalTitleTime(DVD_HMSF_TIMECODE* pTotalTime, ULONG* ulTimeCodeFlags) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetCurrentButton(ULONG* pulButtonsAvailable, ULONG* pulCurrentButton) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentAngle(ULONG* pulAnglesAvailable, ULONG* pulCurrentAngle) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentAudio(ULONG* pulStreamsAvailable, ULONG* pulCurrentStream) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentSubpicture(ULONG* pulStreamsAvailable, ULONG* pulCurrentStream,
                                        WINBOOL* pbIsDisabled) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetCurrentUOPS(ULONG* pulUOPs) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAllSPRMs(SPRMARRAY* pRegisterArray) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAllGPRMs(GPRMARRAY* pRegisterArray) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAudioLanguage(ULONG ulStream, LCID* pLanguage) override { return E_NOTIMPL; }
    HRESULT WINAPI GetSubpictureLanguage(ULONG ulStream, LCID* pLanguage) override { return E_NOTIMPL; }
    HRESULT WINAPI GetTitleAttributes(ULONG ulTitle, DVD_MenuAttributes* pMenu, DVD_TitleAttributes* pTitle) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetVMGAttributes(DVD_MenuAttributes* pATR) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentVideoAttributes(DVD_VideoAttributes* pATR) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAudioAttributes(ULONG ulStream, DVD_AudioAttributes* pATR) override { return E_NOTIMPL; }
    HRESULT WINAPI GetKaraokeAttributes(ULONG ulStream, DVD_KaraokeAttributes* pAttributes) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetSubpictureAttributes(ULONG ulStream, DVD_SubpictureAttributes* pATR) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDVDVolumeInfo(ULONG* pulNumOfVolumes, ULONG* pulVolume, DVD_DISC_SIDE* pSide,
                                    ULONG* pulNumOfTitles) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDVDTextNumberOfLanguages(ULONG* pulNumOfLangs) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDVDTextLanguageInfo(ULONG ulLangIndex, ULONG* pulNumOfStrings, LCID* pLangCode,
                                          enum DVD_TextCharSet* pbCharacterSet) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDVDTextStringAsNative(ULONG ulLangIndex, ULONG ulStringIndex, BYTE* pbBuffer,
                                            ULONG ulMaxBufferSize, ULONG* pulActualSize,
                                            enum DVD_TextStringType* pType) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDVDTextStringAsUnicode(ULONG ulLangIndex, ULONG ulStringIndex, WCHAR* pchwBuffer,
                                             ULONG ulMaxBufferSize, ULONG* pulActualSize,
                                             enum DVD_TextStringType* pType) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetPlayerParentalLevel(ULONG* pulParentalLevel, BYTE pbCountryCode[2]) override { return E_NOTIMPL; }
    HRESULT WINAPI GetNumberOfChapters(ULONG ulTitle, ULONG* pulNumOfChapters) override { return E_NOTIMPL; }
    HRESULT WINAPI GetTitleParentalLevels(ULONG ulTitle, ULONG* pulParentalLevels) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDVDDirectory(LPWSTR pszwPath, ULONG ulMaxSize, ULONG* pulActualSize) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI IsAudioStreamEnabled(ULONG ulStreamNum, WINBOOL* pbEnabled) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDiscID(LPCWSTR pszwPath, ULONGLONG* pullDiscID) override { return E_NOTIMPL; }
    HRESULT WINAPI GetState(IDvdState** pStateData) override { return E_NOTIMPL; }
    HRESULT WINAPI GetMenuLanguages(LCID* pLanguages, ULONG ulMaxLanguages, ULONG* pulActualLanguages) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetButtonAtPosition(POINT point, ULONG* pulButtonIndex) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCmdFromEvent(LONG_PTR lParam1, IDvdCmd** pCmdObj) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDefaultMenuLanguage(LCID* pLanguage) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDefaultAudioLanguage(LCID* pLanguage, DVD_AUDIO_LANG_EXT* pAudioExtension) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDefaultSubpictureLanguage(LCID* pLanguage, DVD_SUBPICTURE_LANG_EXT* pSubpictureExtension) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDecoderCaps(DVD_DECODER_CAPS* pCaps) override { return E_NOTIMPL; }
    HRESULT WINAPI GetButtonRect(ULONG ulButton, RECT* pRect) override { return E_NOTIMPL; }
    HRESULT WINAPI IsSubpictureStreamEnabled(ULONG ulStreamNum, WINBOOL* pbEnabled) override { return E_NOTIMPL; }
};

// Records options, seeks, menus and the positions of clicks and moves.
class FakeDvdControl : public DvdControl2Stub {
public:
    HRESULT WINAPI SetOption(DVD_OPTION_FLAG flag, WINBOOL state) override
    {
        // Calls are appended, not merged, so setting one option twice leaves two entries and the
        // order can be checked.
        options.emplace_back(flag, state);
        return S_OK;
    }
    HRESULT WINAPI PlayAtTime(DVD_HMSF_TIMECODE* time, DWORD flags, IDvdCmd** cmd) override
    {
        // The time is copied because the caller's structure may be a local variable. It must not
        // be null.
        seeks.push_back(*time);
        // The three seek vectors grow together: index i in each describes the same call.
        seekFlags.push_back(flags);
        // Notes whether a command object was asked for, but does not supply one. A caller that
        // passes a pointer gets S_OK with the pointer unchanged, so it has to set it to null
        // beforehand.
        seekCmdAsked.push_back(cmd != nullptr);
        return S_OK;
    }
    HRESULT WINAPI ShowMenu(DVD_MENU_ID menu, DWORD flags, IDvdCmd** cmd) override
    {
        // Recorded like a seek, with one entry for each call in the three menu vectors.
        menus.push_back(menu);
        menuFlags.push_back(flags);
        menuCmdAsked.push_back(cmd != nullptr);
        return S_OK;
    }
    HRESULT WINAPI ActivateAtPosition(POINT point) override
    {
        // Stored before the result is returned, so a click set up to miss the buttons is recorded
        // as well.
        activations.push_back(point);
        return activateResult;
    }
    HRESULT WINAPI SelectAtPosition(POINT point) override
    {
        // Moves are kept apart from clicks and always succeed.
        selections.push_back(point);
        return S_OK;
    }

    std::vector<std::pair<DVD_OPTION_FLAG, WINBOOL>> options;
    std::vector<DVD_HMSF_TIMECODE> seeks;
    std::vector<DWORD> seekFlags;
    std::vector<bool> seekCmdAsked;
    std::vector<DVD_MENU_ID> menus;
    std::vector<DWORD> menuFlags;
    std::vector<bool> menuCmdAsked;
    std::vector<POINT> activations;
    std::vector<POINT> selections;
    // VFW_E_DVD_NO_BUTTON: the click fell beside the buttons.
    HRESULT activateResult = S_OK;
};

// Answers the location and the title time it is given.
class FakeDvdInfo : public DvdInfo2Stub {
public:
    HRESULT WINAPI GetCurrentLocation(DVD_PLAYBACK_LOCATION2* location) override
    {
        // The count lets a test see how often the position was asked for, or that it was not asked
        // for at all.
        ++locationCalls;
        *location = this->location;
        return S_OK;
    }
    HRESULT WINAPI GetTotalTitleTime(DVD_HMSF_TIMECODE* time, ULONG* flags) override
    {
        *time = titleTime;
        *flags = titleFlags;
        // The time and flags are written even when a failure is set as the result, so a caller
        // that ignores the result would see these values.
        return titleResult;
    }

    // Starts as all zeros, including its time code flags; a test fills in the title, chapter and
    // time it needs.
    DVD_PLAYBACK_LOCATION2 location{};
    int locationCalls = 0;
    DVD_HMSF_TIMECODE titleTime{};
    // Tells the caller how to read the frame part of the time. A test for another frame rate
    // changes this together with the time.
    ULONG titleFlags = DVD_TC_FLAG_30fps;
    HRESULT titleResult = S_OK;
};

// A DVD graph builder over a real, empty filter graph. It offers the configuration
// interfaces of real VMR-9 and VMR-7 filters it adds to that graph (EVR only when
// asked to, since it crashes in running graphs here) and records every question.
class FakeDvdBuilder : public FakeComObject<IDvdGraphBuilder> {
public:
    FakeDvdBuilder() : FakeComObject<IDvdGraphBuilder>(IID_IDvdGraphBuilder)
    {
        // If this fails, the graph pointer stays null and GetFiltergraph reports E_FAIL.
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                         reinterpret_cast<void**>(graph.GetAddressOf()));
        // A new object already has one reference. Attach takes that one over; adding another would
        // keep the object alive for ever.
        control.Attach(new FakeDvdControl());
        info.Attach(new FakeDvdInfo());
    }

    HRESULT WINAPI GetFiltergraph(IGraphBuilder** out) override
    {
        *out = graph.Get();
        // COM output pointers carry a reference of their own, so the caller may release the graph
        // without affecting the builder's.
        if (graph) graph->AddRef();
        return graph ? S_OK : E_FAIL;
    }

    HRESULT WINAPI GetDvdInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        // Recorded before the answer is decided, so questions that end in E_NOINTERFACE are found
        // by Asked too.
        asked.push_back(iid);
        // A test can clear this pointer to act as a navigator without the interface. No renderer
        // class matches the id then, and the call ends in E_NOINTERFACE.
        if (iid == IID_IDvdControl2 && control) return control->QueryInterface(iid, out);
        if (iid == IID_IDvdInfo2 && info) return info->QueryInterface(iid, out);
        const CLSID* clsid = nullptr;
        // Turning an offer off makes its id look unsupported, which leads the caller on to its
        // next choice of renderer. With VMR-9 off and VMR-7 on, the first question fails and the
        // second succeeds.
        if (iid == IID_IVMRFilterConfig9 && offerVmr9) clsid = &CLSID_VideoMixingRenderer9;
        if (iid == IID_IVMRFilterConfig && offerVmr7) clsid = &CLSID_VideoMixingRenderer;
        // Any id not matched above is refused here, before a filter is created.
        if (!clsid) return E_NOINTERFACE;
        ComPtr<IBaseFilter> filter;
        // A new filter is made for every successful question, so asking twice puts two into the
        // graph. The filter graph accepts a repeated name with a success code after altering it.
        HRESULT hr = CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                      reinterpret_cast<void**>(filter.GetAddressOf()));
        if (FAILED(hr)) return hr;
        // The graph takes its own reference, so the filter lives on in it when the local pointer
        // is released.
        hr = graph->AddFilter(filter.Get(), L"DVD video");
        if (FAILED(hr)) return hr;
        return filter->QueryInterface(iid, out);
    }

    HRESULT WINAPI RenderDvdVideoVolume(LPCWSTR path, DWORD flags, AM_DVD_RENDERSTATUS* status) override
    {
        // A null path and an empty one would look alike in the string, so the flag keeps them
        // apart. The entry is made before any failure is returned, so failed tries count.
        renders.push_back({path != nullptr, path ? path : L"", flags});
        if (status) *status = AM_DVD_RENDERSTATUS{};
        // The flags must be equal as a whole; single bits are not tested. Listing the flags of the
        // first try makes that one fail, while a second try with other flags still reaches
        // renderResult.
        for (DWORD failing : failRenderFlags)
            if (failing == flags) return VFW_E_DVD_DECNOTENOUGH;
        return renderResult;
    }

    // As a builder factory gives it: one more reference.
    HRESULT HandOut(IDvdGraphBuilder** out)
    {
        // The test keeps its own reference, so it can still read what was recorded after the code
        // under test has released the builder.
        AddRef();
        *out = this;
        return S_OK;
    }

    // Queues an event on the graph, as the navigator does.
    HRESULT Raise(long code, LONG_PTR param1, LONG_PTR param2 = 0)
    {
        // The sink belongs to the same graph that GetFiltergraph hands out, so the event arrives
        // wherever the player listens for that graph's events.
        ComPtr<IMediaEventSink> sink;
        HRESULT hr = graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(sink.GetAddressOf()));
        if (FAILED(hr)) return hr;
        // Notify puts the event in the queue; handling it is up to whoever reads the queue, so a
        // test has to let that happen before checking the effect.
        return sink->Notify(code, param1, param2);
    }

    // Was an interface of this id asked for?
    bool Asked(const IID& iid) const
    {
        // A plain search is enough for the few ids recorded. It tells whether an id was asked for,
        // not how often or in which order; the vector itself holds that.
        for (const IID& a : asked)
            if (a == iid) return true;
        return false;
    }

    // One call to RenderDvdVideoVolume, with the path copied so that it stays valid after the
    // caller's string is gone.
    struct Render {
        bool hasPath;
        std::wstring path;
        DWORD flags;
    };

    // Shared by everything the builder does: renderers are added to it and events are raised on
    // it.
    ComPtr<IGraphBuilder> graph;
    ComPtr<FakeDvdControl> control;
    ComPtr<FakeDvdInfo> info;
    bool offerVmr9 = true;
    bool offerVmr7 = true;
    std::vector<IID> asked;
    std::vector<Render> renders;
    std::vector<DWORD> failRenderFlags;
    // Returned for flags not listed in failRenderFlags. The status stays zeroed whatever is set
    // here.
    HRESULT renderResult = S_OK;
};
