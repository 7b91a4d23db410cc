#include "accessible_object.h"

#include "control.h"
#include "system_library.h"
#include "text.h"

#include <oleacc.h>
#include <wrl/client.h>

#include <optional>
#include <string>
#include <utility>

namespace {

using Microsoft::WRL::ComPtr;

// Neither DLL is one that Windows always takes from the system folder, so
// both are loaded from there by hand; and only once a screen reader asks,
// as most runs have none. They stay loaded: objects handed out use them.
class AccessibilityLibrary {
public:
    AccessibilityLibrary()
        : createStandard_(reinterpret_cast<decltype(createStandard_)>(oleacc_.Function("CreateStdAccessibleObject"))),
          resultFromObject_(reinterpret_cast<decltype(resultFromObject_)>(oleacc_.Function("LresultFromObject"))),
          allocateString_(reinterpret_cast<decltype(allocateString_)>(automation_.Function("SysAllocString"))) {}

    bool Loaded() const noexcept { return createStandard_ && resultFromObject_ && allocateString_; }
    HRESULT CreateStandard(HWND window, ComPtr<IAccessible>& object) const noexcept {
        return createStandard_(window, OBJID_CLIENT, __uuidof(IAccessible),
                               reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()));
    }
    LRESULT ResultFromObject(WPARAM flags, IAccessible* object) const noexcept {
        return resultFromObject_(__uuidof(IAccessible), flags, object);
    }
    BSTR AllocateString(const std::wstring& text) const noexcept { return allocateString_(text.c_str()); }

private:
    const TSystemLibrary& oleacc_ = SystemLibrary(L"oleacc.dll");
    const TSystemLibrary& automation_ = SystemLibrary(L"oleaut32.dll");
    decltype(&CreateStdAccessibleObject) createStandard_;
    decltype(&LresultFromObject) resultFromObject_;
    decltype(&SysAllocString) allocateString_;
};

// The role in MSAA's terms; none for a top-level window, whose system
// objects are right as they are: a frame of role window named by its
// caption, with its client area inside.
std::optional<long> MsaaRole(TAccessibleRole role) noexcept {
    switch (role) {
        case TAccessibleRole::Client:
            return ROLE_SYSTEM_CLIENT;
        case TAccessibleRole::Window:
            return std::nullopt;
        case TAccessibleRole::PageTabList:
            return ROLE_SYSTEM_PAGETABLIST;
        case TAccessibleRole::Page:
            return ROLE_SYSTEM_PROPERTYPAGE;
        case TAccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case TAccessibleRole::Graphic:
            return ROLE_SYSTEM_GRAPHIC;
    }
    return std::nullopt;
}

bool IsSelf(const VARIANT& child) noexcept { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's object for a window's client area, which knows its place,
// state, children and default action, with the control's own name and role
// in place of the system's guess: a window that paints itself has no name,
// and Wine's oleacc calls every window, push buttons included, a client
// area. Its other interfaces are the system object's, where it has them: a
// screen reader finds the window through IOleWindow and the children
// through IEnumVARIANT. The system's own annotation of a standard control
// (IAccPropServices::SetHwndPropStr) would spare this object on Windows, but
// Wine's oleacc answers it E_NOTIMPL: there a reader would get neither the
// name nor the role.
class AccessibleProxy final : public IAccessible, public IOleWindow, public IEnumVARIANT {
public:
    AccessibleProxy(const AccessibilityLibrary& library, ComPtr<IAccessible> system, std::wstring name, long role,
                    std::wstring description)
        : library_(library),
          system_(std::move(system)),
          name_(std::move(name)),
          role_(role),
          description_(std::move(description)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
        } else if (id == __uuidof(IOleWindow) && Has(__uuidof(IOleWindow))) {
            *object = static_cast<IOleWindow*>(this);
        } else if (id == __uuidof(IEnumVARIANT) && Has(__uuidof(IEnumVARIANT))) {
            *object = static_cast<IEnumVARIANT*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: screen readers call IAccessible's own methods; late binding
    // would bypass the name and role given here.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: the name and role of the control itself are ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child) || name_.empty()) return system_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = library_.AllocateString(name_);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child)) return system_->get_accRole(child, role);
        if (!role) return E_POINTER;
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return system_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return system_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return system_->get_accValue(child, value);
    }
    // The control's description is its own and its elements' (a tab
    // control's tabs, one of which Windows names in the focus event as the
    // focus comes to the control), not its child windows'.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        if (child.vt != VT_I4 || description_.empty()) return system_->get_accDescription(child, text);
        if (!text) return E_POINTER;
        *text = library_.AllocateString(description_);
        return *text ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return system_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return system_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override { return system_->get_accFocus(focused); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
        return system_->get_accSelection(selected);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return system_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return system_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return system_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return system_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override { return As<IOleWindow>()->GetWindow(window); }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override {
        return As<IOleWindow>()->ContextSensitiveHelp(enter);
    }

    // IEnumVARIANT
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* children, ULONG* fetched) override {
        return As<IEnumVARIANT>()->Next(count, children, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return As<IEnumVARIANT>()->Skip(count); }
    HRESULT STDMETHODCALLTYPE Reset() override { return As<IEnumVARIANT>()->Reset(); }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override { return As<IEnumVARIANT>()->Clone(copy); }

private:
    ~AccessibleProxy() = default;

    bool Has(REFIID id) const noexcept {
        ComPtr<IUnknown> found;
        return SUCCEEDED(system_->QueryInterface(id, reinterpret_cast<void**>(found.GetAddressOf())));
    }
    // Asked for only through QueryInterface, which made sure the system's
    // object has it.
    template <typename Interface>
    ComPtr<Interface> As() const noexcept {
        ComPtr<Interface> found;
        system_.As(&found);
        return found;
    }

    const AccessibilityLibrary& library_;
    ComPtr<IAccessible> system_;
    std::wstring name_;
    long role_;
    std::wstring description_;
    LONG references_ = 1;
};

}  // namespace

LRESULT AccessibleObjectOf(HWND window, const TControl& control, WPARAM flags, LPARAM objectId) noexcept {
    // Object ids are 32-bit values, however wide the parameter.
    if (static_cast<DWORD>(objectId) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
    const std::optional<long> role = MsaaRole(control.AccessibleRole());
    if (!role) return 0;
    try {
        static const AccessibilityLibrary library;
        if (!library.Loaded()) return 0;
        ComPtr<IAccessible> system;
        if (FAILED(library.CreateStandard(window, system))) return 0;
        ComPtr<IAccessible> proxy;
        proxy.Attach(new AccessibleProxy(library, std::move(system), WideFromText(control.AccessibleName()), *role,
                                         WideFromText(control.AccessibleDescription())));
        // A failure comes back as a negative error code; the system's own object answers then.
        const LRESULT result = library.ResultFromObject(flags, proxy.Get());
        return result > 0 ? result : 0;
    } catch (...) {
        // Out of memory, or a name that is not UTF-8: the system's own object answers.
        return 0;
    }
}
