// The Windows program viderur.exe: the start-up order of the examination workstation. It titles
// the application, creates the main window (whose creation handler takes the desktop over), shows
// it maximised, then makes its pages' controls and the hidden about window and runs the message
// loop, with the main window's key preview, until the main window is closed.
#include "about/Win32AboutBox.h"
#include "content/FormTexts.h"
#include "exam/Clock.h"
#include "forms/AboutForm.h"
#include "ui/win32/MessageLoop.h"
#include "ui/win32/VIDERURunit.h"
#include "win32/Controls.h"
#include "workstation/ShellKeyHook.h"
#include "workstation/SingleInstance.h"
#include "workstation/Win32Workstation.h"

#ifdef VIDERUR_OPERATOR_CREDENTIALS
#include "credentials/OperatorCredentials.h"
#endif

#include <windows.h>

#include <commctrl.h>
#include <shobjidl.h>

#include <iostream>
#include <memory>
#include <string>

namespace {

// The application's title: what the taskbar groups the program's windows under, and the title
// of its message boxes. The main window keeps its own caption.
constexpr wchar_t ApplicationTitle[] = L"ZIDI.ZOV.Evid";

// The operator credentials. Until the Windows store of them is built, this edition's
// configuration stands in: an empty user name and password.
#ifdef VIDERUR_OPERATOR_CREDENTIALS
using ProgramCredentials = credentials::OperatorCredentials;
#else
using ProgramCredentials = exam::EmptyCredentials;
#endif

// A broken setting was told on standard error when it was read; a program without a console
// tells it on the screen as well, once the main window is up: to the operator, in Russian, under
// the caption the window shows.
void TellCredentialsProblem(const ProgramCredentials& operatorCredentials, HWND window) {
#ifdef VIDERUR_OPERATOR_CREDENTIALS
    if (const auto& problem = operatorCredentials.problem())
        ::MessageBoxW(window, win32::Wide(credentials::OperatorNotice(*problem)).c_str(),
                      win32::Wide(FormTexts::Form1::Caption).c_str(), MB_OK | MB_ICONWARNING);
#else
    (void)operatorCredentials;
    (void)window;
#endif
}

// viderur-session.exe, the shell of an examination account, starts the program with
// VIDERUR_SESSION=1: the shell's keys are then kept from the examined person, and the session
// tells the operator's end from every other by the status.
bool InExaminationSession() {
    wchar_t value[4] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"VIDERUR_SESSION", value, 4);
    return length == 1 && value[0] == L'1';
}

// Tells the session to end instead of readying the next examination.
constexpr int EndOfSessionStatus = 3;

// In the session nothing else is on the screen, so a minimised window would leave the examined
// person an empty desktop: the window menu's Minimize does nothing there, and a window minimised
// otherwise is brought back at once. Put in front of the window's own procedure (the subclass
// helpers of the common controls come with their version 6 only, which the program does not use).
WNDPROC windowProcedure = nullptr;

LRESULT CALLBACK StayOnScreen(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE)
        return 0;
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED)
        ::PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    return ::CallWindowProcW(windowProcedure, window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // 1. The application object: its title, and the common controls (status bar, tooltips).
    ::SetCurrentProcessExplicitAppUserModelID(ApplicationTitle);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    // A second start on a desktop that a running program holds changes nothing there.
    if (!workstation::ClaimSingleInstance()) {
        std::cerr << "viderur: already running on this display for this user; it is left as it "
                     "is\n";
        return 2;
    }

    const bool inSession = InExaminationSession();
    // Before the window exists, so no key reaches the shell while it is made.
    std::unique_ptr<workstation::ShellKeyHook> shellKeys;
    if (inSession) {
        shellKeys = workstation::InstallShellKeyHook();
        if (!shellKeys)
            std::cerr << "viderur: the shell's keys cannot be held back (no keyboard hook)\n";
    }

    const std::unique_ptr<exam::Workstation> workstation = workstation::MakeWin32Workstation();
    const exam::SystemClock clock;
    const ProgramCredentials operatorCredentials;

    // 2. The main window; its creation runs FormCreate. Its first frame shows the empty sign-in
    // page alone, so the pages' controls are made once it is painted.
    ui::win32::TForm1 form(*workstation, clock, operatorCredentials,
                           ui::win32::PageBuilding::AfterFirstFrame);
    if (form.handle() == nullptr) {
        std::cerr << "viderur: the main window cannot be created: " << form.creationProblem()
                  << "\n";
        return 1;
    }
    if (inSession)
        windowProcedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            form.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StayOnScreen)));
    ::ShowWindow(form.handle(), SW_SHOWMAXIMIZED);
    ::UpdateWindow(form.handle());
    // The pages' controls, before any input is handled. A page without all of its controls
    // would leave the examined person a blank page with no way on.
    if (!form.BuildPages()) {
        std::cerr << "viderur: the main window cannot be created: " << form.creationProblem()
                  << "\n";
        return 1;
    }

    // 3. The about window, hidden: made once the first frame is painted, before any input is
    // handled, so it is there for the first key or click and does not delay the first frame.
    about::win32::TAboutBox aboutBox([&form] { form.AboutOk(); }, form.handle());
    // Its OK is the only way to the sign-in: a box without all of its controls is no way in.
    if (aboutBox.handle() == nullptr) {
        std::cerr << "viderur: the about window cannot be created\n";
        return 1;
    }
    for (const forms::Control& c : forms::AboutForm().controls)
        if (const auto id = forms::IdOf<forms::AboutControl>(forms::AboutForm(), c);
            aboutBox.Control(id) == nullptr && aboutBox.Item(id) == nullptr) {
            std::cerr << "viderur: the about window cannot be created: its control " << c.name
                      << " cannot be made\n";
            return 1;
        }
    form.SetAboutBox(&aboutBox);
    TellCredentialsProblem(operatorCredentials, form.handle());

    // 4. The message loop, until the main window has closed.
    const int status = ui::win32::RunMessageLoop(form, &aboutBox);
    // The subject's details are asked only after the operator has signed in, so a close there is
    // the operator's.
    if (inSession && status == 0 && form.examination().subjectEntry() &&
        form.examination().stage() == exam::Stage::SubjectDetails)
        return EndOfSessionStatus;
    return status;
}
