/*
 * Builds the sign-in controls, keeps their window handles, and shows, captions, reads and clears
 * them through these. Callers name a group box or button by exam::SignInControl, which Handle
 * turns into its window. The two edit fields have no case there and are reached by methods of
 * their own.
 */
#include "Pages.h"

#include "win32/Controls.h"

#include <windows.h>
#include <windowsx.h>

namespace ui::win32 {

using forms::MainControl;

SignInPage::SignInPage(::win32::ControlSet& controls) {
    // Build goes first, so that the lookups below find the controls.
    controls.Build(First, Last);
    GroupBoxUser_ = controls.Handle(MainControl::GroupBoxUser);
    EditUser_ = controls.Handle(MainControl::EditUser);
    GroupBoxPasswrd_ = controls.Handle(MainControl::GroupBoxPasswrd);
    EditPassword_ = controls.Handle(MainControl::EditPassword);
    BtnEnter_ = controls.Handle(MainControl::BtnEnter);
    BtnExit_ = controls.Handle(MainControl::BtnExit);
}

HWND SignInPage::Handle(exam::SignInControl control) const {
    switch (control) {
    case exam::SignInControl::GroupBoxUser:
        return GroupBoxUser_;
    case exam::SignInControl::GroupBoxPasswrd:
        return GroupBoxPasswrd_;
    case exam::SignInControl::BtnExit:
        return BtnExit_;
    case exam::SignInControl::BtnEnter:
        return BtnEnter_;
    }
    // Reached only by a value outside the four cases.
    return nullptr;
}

void SignInPage::ShowSignInControl(exam::SignInControl control) {
    ::ShowWindow(Handle(control), SW_SHOWNA);
}

void SignInPage::SetGroupCaption(exam::SignInControl group, std::string_view caption) {
    SetText(Handle(group), caption);
}

std::string SignInPage::UserText() const {
    return TextOf(EditUser_);
}

std::string SignInPage::PasswordText() const {
    return TextOf(EditPassword_);
}

void SignInPage::ClearUser() {
    ::SetWindowTextW(EditUser_, L"");
}

void SignInPage::ClearPassword() {
    ::SetWindowTextW(EditPassword_, L"");
}

void SignInPage::SetPasswordMasked(bool masked) {
    // A password character of 0 shows the text as typed; the whole field is then invalidated, so
    // that characters already entered are repainted in the new form.
    Edit_SetPasswordChar(EditPassword_, masked ? L'*' : 0);
    ::InvalidateRect(EditPassword_, nullptr, TRUE);
}

} // namespace ui::win32
