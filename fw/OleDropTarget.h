#pragma once
// A window's OLE drop target: an IDropTarget that turns the drag-and-drop calls into
// virtual OnDragEnter/OnDragOver/OnDragLeave/OnDrop with the window, the data object,
// the key state and the point in the window's client coordinates. The object belongs
// to its owner (usually a member of a window object): OLE's references are counted but
// never delete it, so Revoke before the object goes (the destructor does). The thread
// must have initialised OLE. Runs in the window's thread.
#include <ole2.h>
#include <windows.h>

class COleDropTarget : public IDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // RegisterDragDrop for the window; false when it failed or another window is
    // registered already.
    bool Register(HWND hwnd);
    // RevokeDragDrop; nothing when not registered.
    void Revoke();
    HWND Window() const { return hwnd_; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDropTarget: the effect reported is the handler's, limited to what the source
    // allows (none when the source does not allow it).
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL screen, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL screen, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL screen, DWORD* effect) override;

protected:
    // The effect the drop would have here (DROPEFFECT_*).
    virtual DWORD OnDragEnter(HWND hwnd, IDataObject* data, DWORD keyState, POINT client);
    virtual DWORD OnDragOver(HWND hwnd, IDataObject* data, DWORD keyState, POINT client);
    virtual void OnDragLeave(HWND hwnd);
    // Carries out the drop; the effect performed, DROPEFFECT_NONE when nothing was.
    virtual DWORD OnDrop(HWND hwnd, IDataObject* data, DWORD keyState, POINT client);

private:
    POINT ToClient(POINTL screen) const;

    HWND hwnd_ = nullptr;
    LONG refs_ = 0;
    // The data object of the drag under way (DragOver is not given it).
    IDataObject* dragData_ = nullptr;
};
