#include "ui/win32/VIDERURunit.h"

#include "Pages.h"
#include "about/Win32AboutBox.h"
#include "about/Win32SystemMenu.h"
#include "content/FormTexts.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"
#include "forms/WindowScale.h"
#include "win32/Controls.h"

#include <windows.h>

#include <windowsx.h>

#include <cstdio>
#include <optional>
#include <string>

namespace ui::win32 {

using ::win32::Wide;

namespace {

constexpr wchar_t ClassName[] = L"TForm1";

const forms::Window& Form() {
    return forms::MainForm();
}

// The screen's density, or the largest below it at which the maximised window fits the whole
// screen under its caption (the program makes the whole screen the work area). A screen too small
// for a readable window is told in one line and gets the least readable density.
int FittedDpi(DWORD style) {
    const int dpi = ::win32::ScreenDpi();
    RECT frame{};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    // Maximised, the borders go off the screen and the caption stays.
    const int caption = static_cast<int>(-frame.top - frame.bottom);
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    const forms::Window& form = Form();
    const forms::WindowScale fit =
        forms::FitScale(width, height, 0, caption, dpi, form.clientWidth, form.clientHeight);
    if (!fit.readable)
        std::fprintf(stderr,
                     "viderur: the screen (%d x %d pixels) is too small for the window, which is "
                     "drawn larger than the screen; a screen of at least %d x %d at 96 dpi is "
                     "needed\n",
                     width, height, forms::MinimumScreenWidth, forms::MinimumScreenHeight);
    return fit.density;
}

TForm1* Self(HWND window) {
    return static_cast<TForm1*>(::win32::InstanceOf(window));
}

using forms::MainControl;

// The pages take the table's controls a page at a time, in its order.
static_assert(forms::IndexOf(TopicPage::First) == 0);
static_assert(forms::IndexOf(SignInPage::First) == forms::IndexOf(TopicPage::Last) + 1);
static_assert(forms::IndexOf(InstructionPage::First) == forms::IndexOf(SignInPage::Last) + 1);
static_assert(forms::IndexOf(InstructionPage::Last) + 1 == forms::MainTableSize);

MainControl IdOf(exam::Panel panel) {
    switch (panel) {
    case exam::Panel::PaPassword:
        return MainControl::PaPassword;
    case exam::Panel::paInstruction:
        return MainControl::paInstruction;
    case exam::Panel::paStatments:
        break;
    }
    return MainControl::paStatments;
}

MainControl IdOf(exam::FocusTarget target) {
    switch (target) {
    case exam::FocusTarget::EditUser:
        return MainControl::EditUser;
    case exam::FocusTarget::EditPassword:
        return MainControl::EditPassword;
    case exam::FocusTarget::gbStatments:
        break;
    }
    return MainControl::gbStatments;
}

LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A page that changes whole is drawn once, when it is done: while it is held, nothing on it
// paints (a memo's refill, its scroll bar, the controls hidden and shown, the page coming to the
// front or coming out from under another), then all of it is drawn in the window's next paint.
// Only a shown page is held (redraw comes back as the page's visibility), and a page already held
// is left to its holder.
class HeldPage {
public:
    explicit HeldPage(HWND page)
        : page_((::GetWindowLongW(page, GWL_STYLE) & WS_VISIBLE) != 0 ? page : nullptr) {
        if (page_ != nullptr)
            SetWindowRedraw(page_, FALSE);
    }
    ~HeldPage() {
        if (page_ == nullptr)
            return;
        SetWindowRedraw(page_, TRUE);
        ::RedrawWindow(page_, nullptr, nullptr,
                       RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    HeldPage(const HeldPage&) = delete;
    HeldPage& operator=(const HeldPage&) = delete;

private:
    HWND page_;
};

void RegisterFormClass() {
    ::win32::RegisterWindowClass(ClassName, FormProcedure);
}

} // namespace

// The window's dispatch table, one handler a message; the creation data, the user data and the
// children's colours are the kit's (win32::WindowProcedureOf).
struct TForm1::Messages {
    using Instance = TForm1;
    static ::win32::ControlSet* Controls(TForm1& self) { return self.controls_.get(); }
    static LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            HANDLE_MSG(hwnd, WM_NCCREATE, OnNCCreate);
            HANDLE_MSG(hwnd, WM_CREATE, OnCreate);
            HANDLE_MSG(hwnd, WM_SIZE, OnSize);
        case WM_DPICHANGED:
            OnDpiChanged(hwnd, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_WINDOWPOSCHANGING:
            OnWindowPosChanging(hwnd, reinterpret_cast<LPWINDOWPOS>(lParam));
            break; // and on to the default handling
            HANDLE_MSG(hwnd, WM_COMMAND, OnCommand);
            HANDLE_MSG(hwnd, WM_ACTIVATE, OnActivate);
            HANDLE_MSG(hwnd, WM_CLOSE, OnClose);
            HANDLE_MSG(hwnd, WM_DESTROY, OnDestroy);
            HANDLE_MSG(hwnd, WM_NCDESTROY, OnNCDestroy);
        case WM_SYSCOMMAND:
            return OnSysCommand(hwnd, wParam, lParam);
        default:
            break;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }

    static BOOL OnNCCreate(HWND hwnd, LPCREATESTRUCTW create) {
        Self(hwnd)->window_ = hwnd;
        return FORWARD_WM_NCCREATE(hwnd, create, ::DefWindowProcW);
    }

    // The form's controls as its layout has them, then its creation handler. A control that
    // cannot be made fails the window's creation: a half-built window would show a blank page
    // with no way in.
    static BOOL OnCreate(HWND hwnd, LPCREATESTRUCTW) {
        TForm1* self = Self(hwnd);
        self->controls_ = std::make_unique<::win32::ControlSet>(Form(), hwnd);
        self->controls_->SetDpi(self->dpi_);
        if (self->building_ == PageBuilding::AfterFirstFrame) {
            // The three pages now, their controls recorded in their places for BuildPages.
            self->controls_->DeferInnerControls();
            self->controls_->BuildAll();
        } else {
            self->MakePages();
        }
        if (self->creationProblem_ = self->MissingControl(false); !self->creationProblem_.empty())
            return FALSE;
        self->exam_.FormCreate();
        if (self->creationProblem_ = self->MissingControl(true); !self->creationProblem_.empty())
            return FALSE;
        self->created_ = true;
        return TRUE;
    }

    static void OnSize(HWND hwnd, UINT, int, int) {
        if (Self(hwnd)->controls_)
            Self(hwnd)->controls_->Layout();
    }

    // On a monitor of another density, or when its scale changes: every control made for the
    // new one, then the window where the system suggests, which scales it with its frame. The
    // statement rows keep their lines, which were broken at the design's size.
    static void OnDpiChanged(HWND hwnd, int dpi, const RECT& suggested) {
        if (Self(hwnd)->controls_)
            Self(hwnd)->controls_->MoveToDpi(
                dpi, {suggested.left, suggested.top, suggested.right, suggested.bottom});
    }

    // Maximised, the window fills the work area as it stands now, the one the program made the
    // whole screen: on Windows the system places it so itself. Wine keeps the work area its
    // desktop had when the process started for every maximised window, which with a taskbar
    // there leaves the status line over the foot of bbContinue after the taskbar is gone.
    static void OnWindowPosChanging(HWND hwnd, LPWINDOWPOS place) {
        if ((::GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE) == 0 ||
            (place->flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE))
            return;
        RECT work{};
        if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
            return;
        RECT frame{};
        ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)));
        // The borders go off the work area, the caption stays on it.
        const LONG side = -frame.left;
        const LONG bottom = frame.bottom;
        place->x = work.left - side;
        place->y = work.top - bottom;
        place->cx = work.right - work.left + 2 * side;
        place->cy = work.bottom - work.top + 2 * bottom;
        place->flags &= ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE);
    }

    static void OnCommand(HWND hwnd, int id, HWND control, UINT code) {
        TForm1* self = Self(hwnd);
        // The buttons drawn by the program report a quick second click as a double click;
        // it is a click all the same.
        if (code != BN_CLICKED && code != BN_DOUBLECLICKED)
            return;
        const std::optional<MainControl> sender = self->controls_->IdOfCommand<MainControl>(id);
        if (!sender)
            return;
        // A window's notification comes from that window; a graphic control's from its parent.
        if (const HWND window = self->controls_->Handle(*sender);
            window != nullptr && window != control)
            return;
        switch (*sender) {
        case MainControl::BtnEnter:
            self->BtnEnterClick();
            return;
        case MainControl::BtnExit:
            self->BtnExitClick();
            return;
        case MainControl::bbTest:
            self->bbTestClick();
            return;
        case MainControl::bbContinue:
        case MainControl::bbEnterExample:
            self->bbContinueClick();
            return;
        case MainControl::Image1:
        case MainControl::Image2:
        case MainControl::Image3:
        case MainControl::Image4:
        case MainControl::Image5:
            self->ImageCheckBoxClick(self->controls_->Item(*sender));
            return;
        default:
            if (forms::IsStatementBox(*sender))
                self->ImageCheckBoxClick(self->controls_->Item(*sender));
            return;
        }
    }

    // The focus comes back to the control that had it; the releases of keys pressed before
    // the window lost the activation will not come here.
    static void OnActivate(HWND hwnd, UINT state, HWND, BOOL minimised) {
        TForm1* self = Self(hwnd);
        if (state == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (self->Owns(focus))
                self->lastFocus_ = focus;
            self->keysDown_.clear();
            return;
        }
        if (minimised)
            return;
        if (self->lastFocus_ != nullptr && ::IsWindow(self->lastFocus_) &&
            ::IsWindowVisible(self->lastFocus_))
            ::SetFocus(self->lastFocus_);
        else
            ::SetFocus(hwnd);
    }

    static void OnClose(HWND hwnd) {
        Self(hwnd)->FormClose();
        ::DestroyWindow(hwnd);
    }

    // A window whose creation failed ends no message loop: none runs for it.
    static void OnDestroy(HWND hwnd) {
        if (Self(hwnd)->created_)
            ::PostQuitMessage(0);
    }

    static void OnNCDestroy(HWND hwnd) { Self(hwnd)->window_ = nullptr; }

    // The whole command value is handed on; the default handling follows in every case.
    static LRESULT OnSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
        about::win32::FormSysCommand(command, Self(hwnd)->aboutBox_);
        return ::DefWindowProcW(hwnd, WM_SYSCOMMAND, command, lParam);
    }
};

namespace {
LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::win32::WindowProcedureOf<TForm1::Messages>(hwnd, message, wParam, lParam);
}
} // namespace

TForm1::TForm1(exam::Workstation& workstation, const exam::Clock& clock,
               const exam::Credentials& credentials, PageBuilding building)
    : exam_(*this, workstation, clock, credentials), building_(building) {
    RegisterFormClass();
    const forms::Window& form = Form();
    // A single fixed frame with the system menu, minimise and maximise buttons.
    const DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    dpi_ = FittedDpi(style);
    RECT frame{0, 0, ::win32::Scaled(form.clientWidth, dpi_),
               ::win32::Scaled(form.clientHeight, dpi_)};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    const HWND made =
        ::CreateWindowExW(0, ClassName, Wide(form.caption).c_str(), style, CW_USEDEFAULT,
                          CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                          nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    // A fault inside the creation handler that the system swallows leaves a window whose
    // handler never reached its end.
    if (made != nullptr && !created_) {
        if (creationProblem_.empty())
            creationProblem_ = "its creation was cut short";
        ::DestroyWindow(made);
    }
    if (made == nullptr && creationProblem_.empty())
        creationProblem_ =
            "the system refused the window (error " + std::to_string(::GetLastError()) + ")";
    if (!created_) {
        topic_.reset();
        signIn_.reset();
        instruction_.reset();
        controls_.reset();
    }
}

// The first control of the layout, or statement row, that was not made (a window, or a label or
// image of its parent's); empty when all were. Before the pages are made, only the pages
// themselves are looked at.
std::string TForm1::MissingControl(bool withRows) const {
    const forms::Window& form = Form();
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const MainControl id = forms::IdAt<MainControl>(i);
        if (!topic_ && form.controls[i].parent != form.name)
            continue;
        if (Control(id) == nullptr && Item(id) == nullptr)
            return "its control " + std::string(form.controls[i].name) + " cannot be made";
    }
    if (!withRows || !topic_)
        return {};
    for (int k = 1; k <= exam::RowCount; ++k)
        if (Item(forms::StatementLabel(k)) == nullptr || Item(forms::StatementBox(k)) == nullptr)
            return "its statement row " + std::to_string(k) + " cannot be made";
    return {};
}

// Each page builds its part of the table, in the table's order; in a set that recorded them
// already, each takes its controls as made.
void TForm1::MakePages() {
    topic_ = std::make_unique<TopicPage>(*controls_);
    signIn_ = std::make_unique<SignInPage>(*controls_);
    instruction_ = std::make_unique<InstructionPage>(*controls_);
}

bool TForm1::BuildPages() {
    if (topic_ || !controls_)
        return created_ && creationProblem_.empty();
    controls_->MakeDeferredControls();
    MakePages();
    // The creation steps that waited for the pages, in the creation handler's order.
    if (rowsWaiting_)
        topic_->BuildStatementRows();
    if (picturesWaiting_)
        instruction_->LoadExamplePictures();
    creationProblem_ = MissingControl(rowsWaiting_);
    return creationProblem_.empty();
}

TopicPage& TForm1::Topic() {
    BuildPages();
    return *topic_;
}

SignInPage& TForm1::SignIn() {
    BuildPages();
    return *signIn_;
}

InstructionPage& TForm1::Instruction() {
    BuildPages();
    return *instruction_;
}

TForm1::~TForm1() {
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    topic_.reset();
    signIn_.reset();
    instruction_.reset();
    controls_.reset();
}

HWND TForm1::Control(MainControl id) const {
    return controls_ ? controls_->Handle(id) : nullptr;
}

::win32::Graphic* TForm1::Item(MainControl id) const {
    return controls_ ? controls_->Item(id) : nullptr;
}

HWND TForm1::Control(std::string_view name) const {
    return controls_ ? controls_->Handle(name) : nullptr;
}

::win32::Graphic* TForm1::Item(std::string_view name) const {
    return controls_ ? controls_->Item(name) : nullptr;
}

bool TForm1::Owns(HWND window) const {
    return window_ != nullptr && window != nullptr &&
           (window == window_ || ::IsChild(window_, window));
}

// ---- the key preview

bool TForm1::PreviewMessage(tagMSG& message) {
    MSG& msg = message;
    if (!Owns(msg.hwnd))
        return false;
    const int key = static_cast<int>(msg.wParam);
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // Bit 30: the key was already down, a repeat.
        if ((msg.lParam & (LPARAM{1} << 30)) == 0)
            keysDown_.insert(key);
        if (key == VK_TAB) {
            const forms::Control* c = controls_->Description(msg.hwnd);
            const bool wantsTab = c != nullptr && c->Has(forms::WantTabs);
            if (!wantsTab && (::GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
                msg.message == WM_KEYDOWN) {
                MoveFocus((::GetKeyState(VK_SHIFT) & 0x8000) != 0);
                return true;
            }
        }
        if (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB) {
            // These keys make no character here: the window's key map acts on them.
            ::DispatchMessageW(&msg);
            return true;
        }
        return false;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const HWND receiver = msg.hwnd;
        if (keysDown_.erase(key) > 0)
            FormKeyUp(key);
        // The handler may have closed the window with its controls.
        if (::IsWindow(receiver))
            ::DispatchMessageW(&msg);
        return true;
    }
    default:
        return false;
    }
}

// The next control of the window's tab order that can take the focus, as the form's own Tab
// handling has it: shown and enabled, wherever its panel stands.
void TForm1::MoveFocus(bool backwards) {
    const std::vector<const forms::Control*> chain = forms::TabChain(Form());
    if (chain.empty())
        return;
    const auto n = static_cast<int>(chain.size());
    const HWND focus = ::GetFocus();
    int at = backwards ? n : -1;
    const auto handle = [this](const forms::Control* c) {
        return Control(forms::IdOf<MainControl>(Form(), *c));
    };
    for (int i = 0; i < n; ++i)
        if (handle(chain[static_cast<std::size_t>(i)]) == focus)
            at = i;
    for (int step = 1; step <= n; ++step) {
        const int i = ((at + (backwards ? -step : step)) % n + n) % n;
        const forms::Control* c = chain[static_cast<std::size_t>(i)];
        const HWND candidate = handle(c);
        if (candidate == nullptr || !::IsWindowVisible(candidate) || !::IsWindowEnabled(candidate))
            continue;
        ::SetFocus(candidate);
        // A one-line edit entered by Tab has its whole text selected; the prompt line not.
        if (c->kind == forms::Kind::Edit)
            Edit_SetSel(candidate, 0, -1);
        return;
    }
}

// ---- creation steps

void TForm1::ColourPages() {
    for (MainControl id : forms::PageColoured)
        controls_->SetColour(id, forms::PageColour);
}

void TForm1::BuildStatementRows() {
    if (topic_)
        topic_->BuildStatementRows();
    else
        rowsWaiting_ = true;
}

void TForm1::LoadExamplePictures() {
    if (instruction_)
        instruction_->LoadExamplePictures();
    else
        picturesWaiting_ = true;
}

void TForm1::AddAboutEntry() {
    about::win32::AddAboutEntry(window_);
}

// ---- panels and the sign-in

void TForm1::BringToFront(exam::Panel panel) {
    const HWND page = Control(IdOf(panel));
    const HeldPage held(page);
    ::SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm1::Hide(HWND control) {
    HideControl(control, window_);
}

void TForm1::HidePasswordPanel() {
    // The page it leaves showing is drawn once, in the next paint.
    const HeldPage instruction(Control(IdOf(exam::Panel::paInstruction)));
    const HeldPage topic(Control(IdOf(exam::Panel::paStatments)));
    Hide(Control(MainControl::PaPassword));
}

void TForm1::CloseWindow() {
    if (window_ != nullptr)
        ::SendMessageW(window_, WM_CLOSE, 0, 0);
}

void TForm1::PublishStage(exam::Stage stage) {
    tag_ = static_cast<int>(stage);
    if (window_ != nullptr)
        ::SetPropW(window_, ::win32::TagProperty,
                   reinterpret_cast<HANDLE>(static_cast<INT_PTR>(tag_)));
}

void TForm1::ShowSignInControl(exam::SignInControl control) {
    SignIn().ShowSignInControl(control);
}

void TForm1::SetGroupCaption(exam::SignInControl group, std::string_view caption) {
    SignIn().SetGroupCaption(group, caption);
}

std::string TForm1::UserText() const {
    return signIn_ ? signIn_->UserText() : std::string();
}

std::string TForm1::PasswordText() const {
    return signIn_ ? signIn_->PasswordText() : std::string();
}

exam::SignInTexts TForm1::FieldTexts() const {
    return {UserText(), PasswordText()};
}

void TForm1::ClearUser() {
    SignIn().ClearUser();
}

void TForm1::ClearPassword() {
    SignIn().ClearPassword();
}

void TForm1::SetPasswordMasked(bool masked) {
    SignIn().SetPasswordMasked(masked);
}

void TForm1::SetFocus(exam::FocusTarget target) {
    // A hidden control is not given the focus: what is typed would go where nobody sees it.
    const HWND control = Control(IdOf(target));
    if (control != nullptr && ::IsWindowVisible(control))
        ::SetFocus(control);
}

// ---- screens

void TForm1::ShowInstructionPage(int block) {
    const HeldPage held(Control(IdOf(exam::Panel::paInstruction)));
    Instruction().ShowInstructionPage(block);
    BringToFront(exam::Panel::paInstruction);
}

void TForm1::ShowFinishPage() {
    const HeldPage held(Control(IdOf(exam::Panel::paInstruction)));
    Instruction().ShowFinishPage();
    BringToFront(exam::Panel::paInstruction);
}

void TForm1::SetShortInstruction(std::string_view text) {
    Topic().SetShortInstruction(text);
}

void TForm1::SetPrompt(std::string_view text) {
    Topic().SetPrompt(text);
}

void TForm1::ShowTopic(int topic) {
    Topic().ShowTopic(topic);
}

void TForm1::ShowStatements(const std::array<std::string_view, exam::RowCount>& statements) {
    Topic().ShowStatements(statements);
}

bool TForm1::RowShown(int row) const {
    return topic_ && topic_->RowShown(row);
}

bool TForm1::BoxTicked(int row) const {
    return topic_ && topic_->BoxTicked(row);
}

exam::RowStates TForm1::Rows() const {
    exam::RowStates rows;
    for (int row = 1; row <= exam::RowCount; ++row)
        rows[static_cast<std::size_t>(row - 1)] = {RowShown(row), BoxTicked(row)};
    return rows;
}

// ---- handlers

void TForm1::BtnEnterClick() {
    exam_.BtnEnterClick();
}

void TForm1::BtnExitClick() {
    exam_.BtnExitClick();
}

void TForm1::bbTestClick() {
    exam_.bbTestClick();
}

void TForm1::bbContinueClick() {
    exam_.bbContinueClick();
}

void TForm1::FormKeyUp(int virtualKey) {
    exam_.FormKeyUp(virtualKey);
}

void TForm1::FormClose() {
    exam_.FormClose();
}

void TForm1::AboutOk() {
    exam_.AboutOk();
}

void TForm1::ImageCheckBoxClick(::win32::Graphic* sender) {
    if (::win32::Tag(sender) == 0) {
        ::win32::SetPicture(sender, forms::CheckedPicture);
        ::win32::SetTag(sender, 1);
    } else {
        ::win32::SetPicture(sender, forms::UncheckedPicture);
        ::win32::SetTag(sender, 0);
    }
    SetShortInstruction(FormTexts::Form1::HintAfterClick);
}

} // namespace ui::win32
