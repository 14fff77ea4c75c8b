// The graphic controls of a panel or group box for assistive technology: the container's client
// answers WM_GETOBJECT with an IAccessible whose children are its graphic controls, one each,
// child id = its place in the paint order from 1. A child's name is its text (a checkbox picture,
// which has none, is named by the label that stands beside it on its row), read with Cyrillic
// letters for the Latin look-alikes in Russian words (forms::SpokenText); its location the
// rectangle on the screen, its role static text, check box, graphic or separator, and its state
// invisible when it or its container is hidden, checked for a ticked box. A checkbox picture's
// default action, "toggle", does what a click does. The container itself is described by the
// system's standard object for its window, which this one hands every question about it.
#include "Widgets.h"

#include "forms/SpokenText.h"

#include <oleacc.h>

#include <utility>

namespace win32 {

namespace {

// The accessibility libraries are loaded when a reader first asks, not with the program: an
// examination seldom meets one, and every library loaded with the program comes before its
// first frame. From the system's folder only.
struct AccessibilityLibraries {
    using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using CreateStdAccessibleObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using SysAllocStringLenFn = BSTR(WINAPI*)(const OLECHAR*, UINT);

    // Each pointer stays null when its library or export can't be found, so every user tests the
    // one it needs before calling it.
    LresultFromObjectFn lresultFromObject = nullptr;
    CreateStdAccessibleObjectFn createStdAccessibleObject = nullptr;
    SysAllocStringLenFn sysAllocStringLen = nullptr;

    // Fills the pointers once. The two libraries are tried separately, so a missing oleaut32 costs
    // only the strings while objects can still be handed out, and the other way round. Neither
    // module is freed here, so the pointers stay valid after the constructor returns.
    AccessibilityLibraries() {
        const HMODULE oleacc =
            ::LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const HMODULE oleaut =
            ::LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (oleacc != nullptr) {
            // The step through void* keeps GCC from warning about a cast between unrelated
            // function types.
            lresultFromObject = reinterpret_cast<LresultFromObjectFn>(
                reinterpret_cast<void*>(::GetProcAddress(oleacc, "LresultFromObject")));
            createStdAccessibleObject = reinterpret_cast<CreateStdAccessibleObjectFn>(
                reinterpret_cast<void*>(::GetProcAddress(oleacc, "CreateStdAccessibleObject")));
        }
        if (oleaut != nullptr)
            sysAllocStringLen = reinterpret_cast<SysAllocStringLenFn>(
                reinterpret_cast<void*>(::GetProcAddress(oleaut, "SysAllocStringLen")));
    }
};

const AccessibilityLibraries& Libraries() {
    // A function-local static is built on the first call and only once, even if two threads arrive
    // together; this is what puts off the loading until someone asks.
    static const AccessibilityLibraries libraries;
    return libraries;
}

// A text for the reader, which frees it with SysFreeString; null when there is no allocator.
BSTR NewString(std::wstring_view text) {
    const auto allocate = Libraries().sysAllocStringLen;
    // The length is passed in characters, so the view needs no terminating null; the allocator
    // adds one to its copy. Null also comes back when memory runs out, and the callers turn either
    // case into E_OUTOFMEMORY.
    return allocate == nullptr ? nullptr : allocate(text.data(), static_cast<UINT>(text.size()));
}

// What VariantInit does: an empty variant.
void Empty(VARIANT* variant) {
    // Only the type tag is written. The caller's VARIANT may be uninitialised, so its old contents
    // must not be read or freed; methods call this before their first failure return after the
    // null check, so that the caller never finds garbage.
    variant->vt = VT_EMPTY;
}

} // namespace

// COM objects go by Release, never by a delete through the interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
struct Accessible final : IAccessible {
    // Asks the system for its standard object for the container's client area. If that fails,
    // standard_ stays null and questions about the container itself get S_FALSE, while the graphic
    // controls are still answered for.
    explicit Accessible(Widget& container) : container_(&container) {
        if (const auto create = Libraries().createStdAccessibleObject)
            create(container.window, OBJID_CLIENT, __uuidof(IAccessible),
                   reinterpret_cast<void**>(&standard_));
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    // Cuts the object off from a container that is going away, while readers may still hold
    // references to it. From then on Live() is false and the methods that need the container
    // answer RPC_E_DISCONNECTED instead of touching a dead Widget. Calling it twice does no harm,
    // which the destructor relies on.
    void Disconnect() {
        container_ = nullptr;
        if (standard_ != nullptr) {
            standard_->Release();
            standard_ = nullptr;
        }
    }

    // ---- IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        // IDispatch has to be accepted because IAccessible derives from it, even though the
        // dispatch methods below decline to work. The one object pointer serves all three
        // interfaces.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            // The caller receives a counted reference and owes one Release for it.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first because references_ no longer exists after the delete.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // ---- IDispatch: not offered; the calls come through the interface itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // ---- IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!Live())
            return RPC_E_DISCONNECTED;
        return standard_ != nullptr ? standard_->get_accParent(parent) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        // Hidden controls are counted too, so showing or hiding one doesn't renumber the others;
        // get_accState tells them apart.
        if (count == nullptr)
            return E_POINTER;
        if (!Live())
            return RPC_E_DISCONNECTED;
        *count = static_cast<long>(container_->graphics.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // This test has to come before Child(), which reads the container without checking it. The
        // same order holds in the other methods.
        if (!Live())
            return RPC_E_DISCONNECTED;
        // The graphic controls are simple elements, asked about through this object.
        return Child(child) != nullptr ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (name == nullptr)
            return E_POINTER;
        *name = nullptr;
        if (!Live())
            return RPC_E_DISCONNECTED;
        if (IsSelf(child))
            return standard_ != nullptr ? standard_->get_accName(child, name) : S_FALSE;
        const Graphic* g = Child(child);
        if (g == nullptr)
            return E_INVALIDARG;
        // SpokenText works on UTF-8, hence the conversion there and back. A control left without
        // any text answers S_FALSE with a null name, which means "no name" and is not a failure.
        const std::wstring text = Wide(forms::SpokenText(Utf8(NameOf(*g))));
        if (text.empty())
            return S_FALSE;
        *name = NewString(text);
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    // The question is passed on as a member pointer, so Delegated can do the checks once for all
    // the plain text properties.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return Delegated(child, value, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return Delegated(child, description, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (role == nullptr)
            return E_POINTER;
        Empty(role);
        if (!Live())
            return RPC_E_DISCONNECTED;
        if (IsSelf(child))
            return standard_ != nullptr ? standard_->get_accRole(child, role) : S_FALSE;
        const Graphic* g = Child(child);
        if (g == nullptr)
            return E_INVALIDARG;
        role->vt = VT_I4;
        // Kinds not listed, labels among them, are reported as static text.
        switch (g->kind) {
        case forms::Kind::CheckBoxPicture:
            role->lVal = ROLE_SYSTEM_CHECKBUTTON;
            break;
        case forms::Kind::Picture:
            role->lVal = ROLE_SYSTEM_GRAPHIC;
            break;
        case forms::Kind::Rule:
            role->lVal = ROLE_SYSTEM_SEPARATOR;
            break;
        default:
            role->lVal = ROLE_SYSTEM_STATICTEXT;
            break;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (state == nullptr)
            return E_POINTER;
        Empty(state);
        if (!Live())
            return RPC_E_DISCONNECTED;
        if (IsSelf(child))
            return standard_ != nullptr ? standard_->get_accState(child, state) : S_FALSE;
        const Graphic* g = Child(child);
        if (g == nullptr)
            return E_INVALIDARG;
        // A checkbox picture can be acted on, so it is not marked read-only; the other kinds are.
        // The flags add up: a ticked box in a hidden container is both invisible and checked.
        long flags = g->kind == forms::Kind::CheckBoxPicture ? 0 : STATE_SYSTEM_READONLY;
        // The control's own flag says nothing about its window. IsWindowVisible also takes in the
        // parents, so a control on a panel inside a hidden window counts as invisible.
        if (!g->visible || ::IsWindowVisible(container_->window) == 0)
            flags |= STATE_SYSTEM_INVISIBLE;
        if (g->kind == forms::Kind::CheckBoxPicture && g->tag == 1)
            flags |= STATE_SYSTEM_CHECKED;
        state->vt = VT_I4;
        state->lVal = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return Delegated(child, help, &IAccessible::get_accHelp);
    }
    // Both outputs are cleared when given, before anything can fail. Only the container can have a
    // help topic, taken from the standard object; otherwise the answer is S_FALSE with a null file
    // and topic 0.
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (file != nullptr)
            *file = nullptr;
        if (topic != nullptr)
            *topic = 0;
        if (!Live())
            return RPC_E_DISCONNECTED;
        if (IsSelf(child) && standard_ != nullptr)
            return standard_->get_accHelpTopic(file, child, topic);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return Delegated(child, shortcut, &IAccessible::get_accKeyboardShortcut);
    }
    // Focus is a matter for real windows, so the standard object answers alone and the graphic
    // controls are not consulted.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!Live())
            return RPC_E_DISCONNECTED;
        return standard_ != nullptr ? standard_->get_accFocus(focus) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!Live())
            return RPC_E_DISCONNECTED;
        return standard_ != nullptr ? standard_->get_accSelection(selection) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (action == nullptr)
            return E_POINTER;
        *action = nullptr;
        if (!Live())
            return RPC_E_DISCONNECTED;
        if (IsSelf(child))
            return standard_ != nullptr ? standard_->get_accDefaultAction(child, action) : S_FALSE;
        const Graphic* g = Child(child);
        if (g == nullptr)
            return E_INVALIDARG;
        if (g->kind != forms::Kind::CheckBoxPicture)
            return S_FALSE;
        *action = NewString(L"toggle");
        return *action != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!Live())
            return RPC_E_DISCONNECTED;
        if (IsSelf(child))
            return standard_ != nullptr ? standard_->accSelect(flags, child) : S_FALSE;
        // A graphic control can't be selected or focused: a valid id is told the action doesn't
        // exist, an invalid one that the argument is wrong.
        return Child(child) != nullptr ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        if (!Live())
            return RPC_E_DISCONNECTED;
        if (IsSelf(child))
            return standard_ != nullptr ? standard_->accLocation(left, top, width, height, child)
                                        : S_FALSE;
        const Graphic* g = Child(child);
        if (g == nullptr)
            return E_INVALIDARG;
        // The rectangle is in the container's client coordinates, so only the corner is converted;
        // the size carries over. With the client origin at screen (100, 200), a rectangle 10, 20,
        // 90, 36 gives left 110, top 220, width 80, height 16.
        POINT corner{g->rect.left, g->rect.top};
        ::ClientToScreen(container_->window, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = g->rect.right - g->rect.left;
        *height = g->rect.bottom - g->rect.top;
        return S_OK;
    }
    // Moves through the child ids in paint order, hidden controls included. The target is worked
    // out first and checked against the range once at the end. With three controls, next from 2
    // gives 3, next from 3 gives 4 and so S_FALSE.
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (end == nullptr)
            return E_POINTER;
        Empty(end);
        if (!Live())
            return RPC_E_DISCONNECTED;
        const auto count = static_cast<long>(container_->graphics.size());
        // Zero stands for "nowhere". It is kept for directions a graphic control doesn't know,
        // such as up or left, and is also what the last child of an empty container comes to; the
        // range check turns both into S_FALSE.
        long to = 0;
        if (IsSelf(start)) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = 1;
            else if (direction == NAVDIR_LASTCHILD)
                to = count;
            else
                return standard_ != nullptr ? standard_->accNavigate(direction, start, end)
                                            : S_FALSE;
        } else {
            // Besides refusing bad ids, this guarantees that start holds a VT_I4 in range, so lVal
            // may be read and stepped by one below.
            if (Child(start) == nullptr)
                return E_INVALIDARG;
            if (direction == NAVDIR_NEXT)
                to = start.lVal + 1;
            else if (direction == NAVDIR_PREVIOUS)
                to = start.lVal - 1;
        }
        if (to < 1 || to > count)
            return S_FALSE;
        end->vt = VT_I4;
        end->lVal = to;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* found) override {
        if (found == nullptr)
            return E_POINTER;
        Empty(found);
        if (!Live())
            return RPC_E_DISCONNECTED;
        POINT at{x, y};
        ::ScreenToClient(container_->window, &at);
        const auto& graphics = container_->graphics;
        // Goes from the last painted to the first, so where controls overlap the one on top is
        // found. The index runs one ahead of the array, which makes i the child id itself and lets
        // the unsigned counter stop at 0 without wrapping.
        for (std::size_t i = graphics.size(); i > 0; --i) {
            const Graphic* g = graphics[i - 1];
            if (g->visible && ::PtInRect(&g->rect, at)) {
                found->vt = VT_I4;
                found->lVal = static_cast<long>(i);
                return S_OK;
            }
        }
        // No visible graphic control lies under the point, so the standard object decides what
        // does.
        return standard_ != nullptr ? standard_->accHitTest(x, y, found) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!Live())
            return RPC_E_DISCONNECTED;
        if (IsSelf(child))
            return standard_ != nullptr ? standard_->accDoDefaultAction(child) : S_FALSE;
        const Graphic* g = Child(child);
        if (g == nullptr)
            return E_INVALIDARG;
        // A hidden box is refused like a control without an action, since it couldn't be clicked
        // either.
        if (g->kind != forms::Kind::CheckBoxPicture || !g->visible)
            return DISP_E_MEMBERNOTFOUND;
        // As a click: the container hands its parent the picture's BN_CLICKED, once the caller
        // is answered.
        ::PostMessageW(container_->window, WM_COMMAND, MAKEWPARAM(g->id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(container_->window));
        // The click is still in the queue at this point, so the new state can be read only after
        // the container has handled the message.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that the object can be destroyed only through Release. Disconnect gives back the
    // standard object if ReleaseAccessible hasn't already done so.
    ~Accessible() { Disconnect(); }

    [[nodiscard]] bool Live() const { return container_ != nullptr; }

    // CHILDID_SELF is 0, which is why the graphic controls are numbered from 1.
    static bool IsSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }

    // Turns a child id into its control, or null when the id isn't a VT_I4 or is out of range.
    // With three controls, 1 to 3 map to indexes 0 to 2, while 0 and 4 give null. Call it only
    // after Live(). The list is read afresh each time, so an id follows the current paint order
    // and is not tied to one control for good.
    [[nodiscard]] const Graphic* Child(const VARIANT& child) const {
        if (child.vt != VT_I4 || child.lVal < 1 ||
            static_cast<std::size_t>(child.lVal) > container_->graphics.size())
            return nullptr;
        return container_->graphics[static_cast<std::size_t>(child.lVal - 1)];
    }

    // A checkbox picture has no text: it goes by the label beside it on its row.
    [[nodiscard]] std::wstring NameOf(const Graphic& g) const {
        if (g.kind != forms::Kind::CheckBoxPicture || !g.text.empty())
            return g.text;
        // Takes the first match in paint order, not the nearest. The tops must be equal and the
        // label must start at or after the box's right edge: a box with top 40 and right 20
        // matches a label with top 40 and left 24, but not one with top 41. Equal visibility keeps
        // a shown box from taking the name of a hidden label at the same place.
        for (const Graphic* other : container_->graphics)
            if ((other->kind == forms::Kind::Label || other->kind == forms::Kind::ShadowLabel) &&
                other->rect.top == g.rect.top && other->rect.left >= g.rect.right &&
                other->visible == g.visible)
                return other->text;
        return {};
    }

    // A text property: the container's from the standard object; the graphic controls have none.
    HRESULT Delegated(VARIANT child, BSTR* out,
                      HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, BSTR*)) {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (!Live())
            return RPC_E_DISCONNECTED;
        // The member pointer names a virtual method, so the call reaches the standard object's own
        // version and doesn't come back into this class.
        if (IsSelf(child))
            return standard_ != nullptr ? (standard_->*ask)(child, out) : S_FALSE;
        return Child(child) != nullptr ? S_FALSE : E_INVALIDARG;
    }

    // Starts at one for the reference that ReleaseAccessible gives up; readers add theirs on top.
    ULONG references_ = 1; // the container's
    // Not owned. Null once disconnected, which is what Live() tests.
    Widget* container_;
    // Owned, one reference, released in Disconnect. May be null from the start, so each use is
    // guarded.
    IAccessible* standard_ = nullptr;
};
#pragma GCC diagnostic pop

namespace {
// Builds the container's object on first need and returns the same one afterwards. No reference is
// added: the one held belongs to the container, and a caller that passes the object on must count
// its own.
Accessible& ObjectOf(Widget& container) {
    if (container.accessible == nullptr)
        container.accessible = new Accessible(container);
    return *container.accessible;
}
} // namespace

LRESULT AccessibleObjectOf(Widget& container, WPARAM wParam, LPARAM lParam) {
    // The object id is a 32-bit value, negative for the client area, and may reach a 64-bit lParam
    // with or without its sign extended; cutting it to LONG makes both forms compare equal.
    // Questions about other parts, such as the title bar or scroll bars, go to the system.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || container.window == nullptr)
        return ::DefWindowProcW(container.window, WM_GETOBJECT, wParam, lParam);
    const auto lresultFromObject = Libraries().lresultFromObject;
    if (lresultFromObject == nullptr)
        return ::DefWindowProcW(container.window, WM_GETOBJECT, wParam, lParam);
    // The result is an encoded handle to the object and must be returned from the window procedure
    // unchanged. The library takes whatever references it needs, so the container's own is not
    // used up. A negative value is a failed HRESULT.
    const LRESULT answer = lresultFromObject(__uuidof(IAccessible), wParam,
                                             static_cast<IAccessible*>(&ObjectOf(container)));
    // Not to be marshalled here: the standard object, which knows the window at least.
    if (answer < 0)
        return ::DefWindowProcW(container.window, WM_GETOBJECT, wParam, lParam);
    return answer;
}

// Gives the object directly, without a WM_GETOBJECT message. The caller gets a reference of its
// own and must Release it; null means the window is not one of the containers.
IAccessible* AccessibleOf(HWND window) {
    Widget* container = ContainerOf(window);
    if (container == nullptr)
        return nullptr;
    Accessible& object = ObjectOf(*container);
    object.AddRef();
    return &object;
}

// Disconnect has to come before Release: readers may keep the object alive past this call, and
// without it they would go on reading the container. Clearing the pointer makes a second call do
// nothing, but a later request would build a new object, so this belongs at the end of the
// container's life.
void ReleaseAccessible(Widget& container) {
    if (container.accessible == nullptr)
        return;
    container.accessible->Disconnect();
    container.accessible->Release();
    container.accessible = nullptr;
}

} // namespace win32
