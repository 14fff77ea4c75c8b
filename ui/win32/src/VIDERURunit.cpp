#include "ui/win32/VIDERURunit.h"

#include "about/Win32AboutBox.h"
#include "about/Win32SystemMenu.h"
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"
#include "forms/WindowScale.h"
#include "win32/Controls.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <cstdio>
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

std::string TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return ::win32::Utf8(text);
}

void SetText(HWND window, std::string_view utf8) {
    ::SetWindowTextW(window, Wide(utf8).c_str());
}

// The memo's lines as the edit control holds them: one text, CR LF between the lines.
std::wstring MemoText(const std::vector<std::string_view>& lines) {
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += Wide(lines[i]);
    }
    return text;
}

std::vector<std::string_view> BlockLines(int block) {
    std::vector<std::string_view> lines;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        lines.push_back(Resource::InstructionLine(block, line));
    return lines;
}

std::string_view NameOf(exam::SignInControl control) {
    switch (control) {
    case exam::SignInControl::GroupBoxUser:
        return "GroupBoxUser";
    case exam::SignInControl::GroupBoxPasswrd:
        return "GroupBoxPasswrd";
    case exam::SignInControl::BtnExit:
        return "BtnExit";
    case exam::SignInControl::BtnEnter:
        return "BtnEnter";
    }
    return {};
}

std::string_view NameOf(exam::Panel panel) {
    switch (panel) {
    case exam::Panel::PaPassword:
        return "PaPassword";
    case exam::Panel::paInstruction:
        return "paInstruction";
    case exam::Panel::paStatments:
        return "paStatments";
    }
    return {};
}

std::string_view NameOf(exam::FocusTarget target) {
    switch (target) {
    case exam::FocusTarget::EditUser:
        return "EditUser";
    case exam::FocusTarget::EditPassword:
        return "EditPassword";
    case exam::FocusTarget::gbStatments:
        return "gbStatments";
    }
    return {};
}

LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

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
        self->controls_->BuildAll();
        if (self->creationProblem_ = self->MissingControl(false); !self->creationProblem_.empty())
            return FALSE;
        // What the form holds in the memo before the first instruction page replaces it.
        std::vector<std::string_view> design = BlockLines(1);
        design.push_back(forms::MemoTextAfterDesignLines);
        ::SetWindowTextW(self->Control("mInstruction"), MemoText(design).c_str());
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
        if (::win32::Graphic* g = self->controls_->ItemOfId(id)) {
            if (::win32::KindOf(g) == forms::Kind::CheckBoxPicture)
                self->ImageCheckBoxClick(g);
            return;
        }
        const forms::Control* c = self->controls_->Description(control);
        if (c == nullptr)
            return;
        if (c->name == "BtnEnter")
            self->BtnEnterClick();
        else if (c->name == "BtnExit")
            self->BtnExitClick();
        else if (c->name == "bbTest")
            self->bbTestClick();
        else if (c->name == "bbContinue" || c->name == "bbEnterExample")
            self->bbContinueClick();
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
               const exam::Credentials& credentials)
    : exam_(*this, workstation, clock, credentials) {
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
    if (!created_)
        controls_.reset();
}

// The first control of the layout, or statement row, that was not made (a window, or a label or
// image of its parent's); empty when all were.
std::string TForm1::MissingControl(bool withRows) const {
    for (const forms::Control& c : Form().controls)
        if (Control(c.name) == nullptr && Item(c.name) == nullptr)
            return "its control " + std::string(c.name) + " cannot be made";
    if (!withRows)
        return {};
    for (std::size_t k = 0; k < statementLabels_.size(); ++k)
        if (statementLabels_[k] == nullptr || statementBoxes_[k] == nullptr)
            return "its statement row " + std::to_string(k + 1) + " cannot be made";
    return {};
}

TForm1::~TForm1() {
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    controls_.reset();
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
    for (int i = 0; i < n; ++i)
        if (Control(chain[static_cast<std::size_t>(i)]->name) == focus)
            at = i;
    for (int step = 1; step <= n; ++step) {
        const int i = ((at + (backwards ? -step : step)) % n + n) % n;
        const forms::Control* c = chain[static_cast<std::size_t>(i)];
        const HWND candidate = Control(c->name);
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
    for (forms::MainControl id : forms::PageColoured)
        controls_->SetColour(forms::Name(id), forms::PageColour);
}

void TForm1::BuildStatementRows() {
    const forms::RowTemplate& row = forms::StatementRow();
    for (int k = 1; k <= exam::RowCount; ++k) {
        const std::string number = std::to_string(k);
        const std::string labelName = std::string(row.labelName) + number;
        const std::string boxName = std::string(row.boxName) + number;
        const forms::Control label{labelName,
                                   forms::Kind::Label,
                                   row.parent,
                                   forms::Align::None,
                                   {row.labelLeft, 0, row.labelWidth, row.oneLine},
                                   row.font,
                                   row.textColour,
                                   row.colour,
                                   {},
                                   true,
                                   forms::NoTabStop};
        const forms::Control box{boxName,
                                 forms::Kind::CheckBoxPicture,
                                 row.parent,
                                 forms::Align::None,
                                 {row.boxLeft, 0, row.boxWidth, row.boxHeight},
                                 forms::ParentFont,
                                 row.textColour,
                                 row.colour,
                                 {},
                                 true,
                                 forms::NoTabStop};
        const auto index = static_cast<std::size_t>(k - 1);
        controls_->Add(label);
        controls_->Add(box);
        statementLabels_[index] = controls_->Item(labelName);
        statementBoxes_[index] = controls_->Item(boxName);
        rowPlaces_[index] = {true, 0, row.oneLine, 0};
    }
    rowMeasure_ = std::make_unique<::win32::TextMeasure>(row.font);
}

void TForm1::LoadExamplePictures() {
    for (const forms::Control* c : forms::Children(Form(), "paImage"))
        if (c->kind == forms::Kind::CheckBoxPicture)
            ::win32::SetPicture(Item(c->name), c->picture);
}

void TForm1::AddAboutEntry() {
    about::win32::AddAboutEntry(window_);
}

// ---- panels and the sign-in

void TForm1::BringToFront(exam::Panel panel) {
    ::SetWindowPos(Control(NameOf(panel)), HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm1::Hide(HWND control) {
    // The system leaves the focus in a control that is hidden, where typing would land unseen;
    // the form takes it, as a form does when its active control goes.
    const HWND focus = ::GetFocus();
    ::ShowWindow(control, SW_HIDE);
    if (focus != nullptr && (focus == control || ::IsChild(control, focus)))
        ::SetFocus(window_);
}

void TForm1::HidePasswordPanel() {
    Hide(Control("PaPassword"));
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
    ::ShowWindow(Control(NameOf(control)), SW_SHOWNA);
}

void TForm1::SetGroupCaption(exam::SignInControl group, std::string_view caption) {
    SetText(Control(NameOf(group)), caption);
}

std::string TForm1::UserText() const {
    return TextOf(Control("EditUser"));
}

std::string TForm1::PasswordText() const {
    return TextOf(Control("EditPassword"));
}

exam::SignInTexts TForm1::FieldTexts() const {
    return {UserText(), PasswordText()};
}

void TForm1::ClearUser() {
    ::SetWindowTextW(Control("EditUser"), L"");
}

void TForm1::ClearPassword() {
    ::SetWindowTextW(Control("EditPassword"), L"");
}

void TForm1::SetPasswordMasked(bool masked) {
    const HWND edit = Control("EditPassword");
    Edit_SetPasswordChar(edit, masked ? L'*' : 0);
    ::InvalidateRect(edit, nullptr, TRUE);
}

void TForm1::SetFocus(exam::FocusTarget target) {
    // A hidden control is not given the focus: what is typed would go where nobody sees it.
    const HWND control = Control(NameOf(target));
    if (control != nullptr && ::IsWindowVisible(control))
        ::SetFocus(control);
}

// ---- screens

// The about window's OK restarts the examination from the thank-you page too: the first
// instruction page then comes back as it was before the thank-you page changed it.
void TForm1::RestoreInstructionPage() {
    if (!finishShown_)
        return;
    finishShown_ = false;
    const forms::Control& memo = *forms::Find(Form(), "mInstruction");
    controls_->SetFont(memo.name, memo.font);
    controls_->SetTextColour(memo.name, memo.textColour);
    controls_->Recreate(memo.name, forms::NoOption, forms::Centred);
    for (std::string_view name : {"bbTest", "gbExample", "bbEnterExample"})
        ::ShowWindow(Control(name), SW_SHOWNA);
}

void TForm1::ShowInstructionPage(int block) {
    RestoreInstructionPage();
    const HWND memo = Control("mInstruction");
    ::SetWindowTextW(memo, L"");
    SetText(Control("gbInstr"), Resource::InstructionHeading(block));
    // All lines at once and one redraw, from the top of the text.
    SetWindowRedraw(memo, FALSE);
    ::SetWindowTextW(memo, MemoText(BlockLines(block)).c_str());
    Edit_SetSel(memo, 0, 0);
    Edit_ScrollCaret(memo);
    SetWindowRedraw(memo, TRUE);
    ::RedrawWindow(memo, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    BringToFront(exam::Panel::paInstruction);
}

void TForm1::ShowFinishPage() {
    finishShown_ = true;
    ::SetWindowTextW(Control("mInstruction"), L"");
    controls_->SetFont("mInstruction", forms::FinishFont);
    controls_->SetTextColour("mInstruction", forms::FinishColour);
    // An edit control takes its alignment at creation only: it is made afresh, centred.
    const HWND memo = controls_->Recreate("mInstruction", forms::Centred);
    ::SetWindowTextW(
        memo, MemoText({"", "", "", FormTexts::Form1::FinishLine1, FormTexts::Form1::FinishLine2})
                  .c_str());
    for (std::string_view name : {"bbTest", "gbExample", "bbEnterExample"})
        Hide(Control(name));
    BringToFront(exam::Panel::paInstruction);
}

void TForm1::SetShortInstruction(std::string_view text) {
    // A leading tab is the status bar's own mark for a centred text.
    const std::wstring centred = L"\t" + Wide(text);
    ::SendMessageW(Control("sbShotInstr"), SB_SETTEXTW, 0,
                   reinterpret_cast<LPARAM>(centred.c_str()));
}

void TForm1::SetPrompt(std::string_view text) {
    SetText(Control("ceTopInstr"), text);
}

void TForm1::ShowTopic(int topic) {
    std::array<std::string_view, exam::RowCount> statements;
    for (int k = 1; k <= exam::RowCount; ++k)
        statements[static_cast<std::size_t>(k - 1)] = Resource::Statement(topic, k);
    ShowStatements(statements);
    SetText(Control("gbStatments"), Resource::TopicTitle(topic));
}

void TForm1::ShowStatements(const std::array<std::string_view, exam::RowCount>& statements) {
    const forms::RowTemplate& row = forms::StatementRow();

    // Broken into lines as the system draws the row font at the design's size, whatever the
    // screen's density: a statement breaks alike at every density, and its row's place is the
    // design's scaled. The font at the screen's density is no wider a character than that
    // scaled, so each line still fits its scaled row.
    std::array<std::vector<std::wstring>, exam::RowCount> broken;
    std::array<int, exam::RowCount> lineCounts{};
    const forms::WidthOf width = [this](std::string_view s) { return rowMeasure_->Width(s); };
    for (std::size_t k = 0; k < statements.size(); ++k) {
        if (statements[k].empty())
            continue;
        for (std::string_view line : forms::Lines(statements[k], row.labelWidth, width))
            broken[k].push_back(Wide(line));
        lineCounts[k] = static_cast<int>(broken[k].size());
    }
    const std::array<forms::RowPlace, forms::RowCount> places = forms::StackRows(lineCounts);

    // The rows are graphic controls of the group box: each change below invalidates the parts
    // of the box it touches (a moved row's old and new place, a new text or picture), and the
    // box paints them all at once when the window next paints. A row that keeps its place and
    // its picture is not painted again.
    for (std::size_t k = 0; k < statements.size(); ++k) {
        ::win32::Graphic* label = statementLabels_[k];
        ::win32::Graphic* box = statementBoxes_[k];
        const bool unchanged = rowPlaces_[k] == places[k];
        rowPlaces_[k] = places[k];
        if (!places[k].shown) {
            // Hidden, the row keeps its text, place, picture and Tag.
            ::win32::Show(label, false);
            ::win32::Show(box, false);
            continue;
        }
        ::win32::SetPicture(box, forms::UncheckedPicture);
        ::win32::SetText(label, statements[k]);
        ::win32::SetLines(label, std::move(broken[k]));
        if (!unchanged) {
            const int top = places[k].top;
            controls_->Place(label, {row.labelLeft, top, row.labelWidth, places[k].height});
            controls_->Place(box, {row.boxLeft, top, row.boxWidth, row.boxHeight});
        }
        ::win32::Show(label, true);
        ::win32::Show(box, true);
        ::win32::SetTag(box, 0);
    }
}

bool TForm1::RowShown(int row) const {
    return ::win32::IsShown(statementLabels_[static_cast<std::size_t>(row - 1)]);
}

bool TForm1::BoxTicked(int row) const {
    return ::win32::Tag(statementBoxes_[static_cast<std::size_t>(row - 1)]) == 1;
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
