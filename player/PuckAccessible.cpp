#include "player/PuckAccessible.h"

namespace {

void SetChild(VARIANT* out, long part)
{
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = part;
}

}  // namespace

CPuckAccessible::CPuckAccessible(HWND window, PuckAccessSource& source) : window_(window), source_(&source) {}

HRESULT CPuckAccessible::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CPuckAccessible::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

ULONG CPuckAccessible::Release()
{
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT CPuckAccessible::GetTypeInfoCount(UINT* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CPuckAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT CPuckAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT CPuckAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT CPuckAccessible::Part(const VARIANT& child, long& part) const
{
    if (!source_) return RPC_E_DISCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    if (child.lVal < PUCK_SELF || child.lVal > PUCK_PART_COUNT) return E_INVALIDARG;
    part = child.lVal;
    return S_OK;
}

HRESULT CPuckAccessible::Info(const VARIANT& child, PuckPartInfo& info) const
{
    long part = 0;
    HRESULT hr = Part(child, part);
    if (FAILED(hr)) return hr;
    return source_->PartInfo(part, info) ? S_OK : E_INVALIDARG;
}

HRESULT CPuckAccessible::Text(const std::wstring& text, BSTR* out)
{
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CPuckAccessible::get_accParent(IDispatch** parent)
{
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!source_) return RPC_E_DISCONNECTED;
    // The window's own object, which the system makes.
    return AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(parent));
}

HRESULT CPuckAccessible::get_accChildCount(long* count)
{
    if (!count) return E_POINTER;
    if (!source_) return RPC_E_DISCONNECTED;
    *count = PUCK_PART_COUNT;
    return S_OK;
}

HRESULT CPuckAccessible::get_accChild(VARIANT child, IDispatch** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    long part = 0;
    HRESULT hr = Part(child, part);
    if (FAILED(hr)) return hr;
    // The parts are simple elements of this object, not objects of their own.
    return S_FALSE;
}

HRESULT CPuckAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    PuckPartInfo info;
    HRESULT hr = Info(child, info);
    return FAILED(hr) ? hr : Text(info.name, name);
}

HRESULT CPuckAccessible::get_accValue(VARIANT child, BSTR* value)
{
    if (!value) return E_POINTER;
    *value = nullptr;
    PuckPartInfo info;
    HRESULT hr = Info(child, info);
    return FAILED(hr) ? hr : Text(info.value, value);
}

HRESULT CPuckAccessible::get_accDescription(VARIANT child, BSTR* text)
{
    if (!text) return E_POINTER;
    *text = nullptr;
    long part = 0;
    HRESULT hr = Part(child, part);
    return FAILED(hr) ? hr : S_FALSE;
}

HRESULT CPuckAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role) return E_POINTER;
    VariantInit(role);
    PuckPartInfo info;
    HRESULT hr = Info(child, info);
    if (FAILED(hr)) return hr;
    role->vt = VT_I4;
    role->lVal = info.role;
    return S_OK;
}

HRESULT CPuckAccessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!state) return E_POINTER;
    VariantInit(state);
    PuckPartInfo info;
    HRESULT hr = Info(child, info);
    if (FAILED(hr)) return hr;
    state->vt = VT_I4;
    state->lVal = info.state;
    return S_OK;
}

HRESULT CPuckAccessible::get_accHelp(VARIANT child, BSTR* text)
{
    return get_accDescription(child, text);
}

HRESULT CPuckAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic)
{
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return source_ ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT CPuckAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* text)
{
    return get_accDescription(child, text);
}

HRESULT CPuckAccessible::get_accFocus(VARIANT* focus)
{
    if (!focus) return E_POINTER;
    VariantInit(focus);
    if (!source_) return RPC_E_DISCONNECTED;
    if (GetFocus() != window_) return S_FALSE;
    SetChild(focus, source_->FocusedPart());
    return S_OK;
}

HRESULT CPuckAccessible::get_accSelection(VARIANT* selection)
{
    if (!selection) return E_POINTER;
    VariantInit(selection);
    return source_ ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT CPuckAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!action) return E_POINTER;
    *action = nullptr;
    PuckPartInfo info;
    HRESULT hr = Info(child, info);
    return FAILED(hr) ? hr : Text(info.defaultAction, action);
}

HRESULT CPuckAccessible::accSelect(long, VARIANT child)
{
    long part = 0;
    HRESULT hr = Part(child, part);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

HRESULT CPuckAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (!left || !top || !width || !height) return E_POINTER;
    PuckPartInfo info;
    HRESULT hr = Info(child, info);
    if (FAILED(hr)) return hr;
    *left = info.screen.left;
    *top = info.screen.top;
    *width = info.screen.right - info.screen.left;
    *height = info.screen.bottom - info.screen.top;
    return S_OK;
}

HRESULT CPuckAccessible::accNavigate(long dir, VARIANT start, VARIANT* end)
{
    if (!end) return E_POINTER;
    VariantInit(end);
    long part = 0;
    HRESULT hr = Part(start, part);
    if (FAILED(hr)) return hr;
    long to = -1;
    switch (dir) {
        case NAVDIR_FIRSTCHILD:
            if (part == PUCK_SELF) to = 1;
            break;
        case NAVDIR_LASTCHILD:
            if (part == PUCK_SELF) to = PUCK_PART_COUNT;
            break;
        case NAVDIR_NEXT:
            if (part != PUCK_SELF && part < PUCK_PART_COUNT) to = part + 1;
            break;
        case NAVDIR_PREVIOUS:
            if (part > 1) to = part - 1;
            break;
        default:
            break;
    }
    if (to < 0) return S_FALSE;
    SetChild(end, to);
    return S_OK;
}

HRESULT CPuckAccessible::accHitTest(long x, long y, VARIANT* child)
{
    if (!child) return E_POINTER;
    VariantInit(child);
    if (!source_) return RPC_E_DISCONNECTED;
    const long part = source_->PartAt({x, y});
    if (part < 0) return S_FALSE;
    SetChild(child, part);
    return S_OK;
}

HRESULT CPuckAccessible::accDoDefaultAction(VARIANT child)
{
    long part = 0;
    HRESULT hr = Part(child, part);
    if (FAILED(hr)) return hr;
    return source_->RunPart(part) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT CPuckAccessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT CPuckAccessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}
