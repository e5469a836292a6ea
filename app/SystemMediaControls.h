#pragma once
// The system's media transport controls of Windows 10 and later, reached through
// ISystemMediaTransportControlsInterop for the player window. The runtime's functions
// are looked up in combase.dll when the controls are attached, so the program starts
// where they are missing; there, and where the system has no such controls (older
// Windows, Wine), Attach fails. The thumbnail needs shcore.dll's stream functions too
// (Windows 8 and later), looked up the same way; without them the controls show none. Main thread only; the system
// raises the events on threads of its own, which post them to the window.
#include "fw/ComPtr.h"
#include "player/MediaControls.h"

#include <eventtoken.h>

#include <memory>
#include <string>
#include <vector>

namespace smtc {
struct Controls;
struct Controls2;
struct DisplayUpdater;
}  // namespace smtc
struct IInspectable;

class SystemMediaControls : public MediaControls {
public:
    SystemMediaControls();
    ~SystemMediaControls() override;
    SystemMediaControls(const SystemMediaControls&) = delete;
    SystemMediaControls& operator=(const SystemMediaControls&) = delete;

    bool Attach(HWND window) override;
    void Detach() override;
    void SetPlayback(MediaPlayback state) override;
    void SetTrack(const MediaTrack* track) override;
    void SetTimeline(const MediaTimeline& timeline) override;
    void SetRepeat(int mode) override;
    void SetShuffle(bool on) override;
    void SetThumbnail(const std::vector<uint8_t>& bytes, const std::string& mime) override;

    class EventSink;  // the events' handler, shared with the system's threads

private:
    struct Runtime;  // combase.dll's functions
    HRESULT Connect(HWND window);
    HRESULT Activate(const wchar_t* className, IInspectable** instance) const;
    // A stream reference over a copy of bytes, for the thumbnail.
    HRESULT StreamReference(const std::vector<uint8_t>& bytes, IInspectable** reference) const;

    std::unique_ptr<Runtime> runtime_;
    ComPtr<smtc::Controls> controls_;
    ComPtr<smtc::Controls2> controls2_;  // null before Windows 10
    ComPtr<smtc::DisplayUpdater> updater_;
    ComPtr<EventSink> sink_;
    EventRegistrationToken buttonToken_{};
    EventRegistrationToken positionToken_{};
    EventRegistrationToken shuffleToken_{};
    EventRegistrationToken repeatToken_{};
};
