// The Win32 about window on the real system: made from its layout (every control's class,
// place, text and visibility), hidden until shown, centred on the screen when shown, one window
// however often it is shown, Enter pressing OK on its release, Esc doing nothing, the close box
// only hiding it; and the main window's system command 1025 showing it.
#include "about/Win32AboutBox.h"
#include "about/Win32SystemMenu.h"
#include "forms/AboutForm.h"
#include "win32/Controls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace about::win32 {
namespace {

using ::win32::Wide;

// The program's loop, reduced to the about window: its keys first, then the usual dispatch.
void Pump(TAboutBox& box) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT || box.PreviewMessage(msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void PostKey(HWND window, UINT key, bool down) {
    const UINT scan = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    LPARAM l = 1 | static_cast<LPARAM>(scan) << 16;
    if (!down)
        l |= LPARAM{1} << 30 | LPARAM{1} << 31;
    ::PostMessageW(window, down ? WM_KEYDOWN : WM_KEYUP, key, l);
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

RECT PlaceInParent(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

struct AboutBoxTest : testing::Test {
    HWND owner = ::CreateWindowExW(0, L"Static", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                   nullptr, nullptr, nullptr, nullptr);
    int oks = 0;
    bool hiddenAtOk = false;
    TAboutBox box{[this] {
                      ++oks;
                      hiddenAtOk = !::IsWindowVisible(box.handle());
                  },
                  owner};

    void SetUp() override {
        ::ShowWindow(owner, SW_SHOW);
        ASSERT_NE(box.handle(), nullptr);
    }
    void TearDown() override { ::DestroyWindow(owner); }
};

TEST_F(AboutBoxTest, IsMadeFromItsLayout) {
    const forms::Window& form = forms::AboutForm();
    EXPECT_EQ(ClassOf(box.handle()), L"TAboutBox");
    EXPECT_EQ(TextOf(box.handle()), Wide(form.caption));
    RECT client{};
    ::GetClientRect(box.handle(), &client);
    EXPECT_EQ(client.right, form.clientWidth);
    EXPECT_EQ(client.bottom, form.clientHeight);
    // A dialog frame: a close box only, no resizing.
    const LONG style = ::GetWindowLongW(box.handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_EQ(::GetWindow(box.handle(), GW_OWNER), owner);

    for (const forms::Control& c : form.controls) {
        SCOPED_TRACE(std::string(c.name));
        const HWND parent = c.parent == form.name ? box.handle() : box.Control(c.parent);
        if (::win32::IsGraphic(c.kind)) {
            // A label or an image: no window, kept and painted by its parent.
            const ::win32::Graphic* graphic = box.Item(c.name);
            ASSERT_NE(graphic, nullptr);
            EXPECT_EQ(box.Control(c.name), nullptr);
            EXPECT_EQ(::win32::NameOf(graphic), c.name);
            EXPECT_TRUE(forms::StandsAsPlaced(c, c.rect, ::win32::PlaceOf(graphic)));
            EXPECT_EQ(::win32::TextOf(graphic), Wide(c.text));
            EXPECT_EQ(::win32::IsShown(graphic), c.visible);
            EXPECT_EQ(::win32::ParentOf(graphic), parent);
            continue;
        }
        const HWND control = box.Control(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(box.Control(forms::IdOf<forms::AboutControl>(form, c)), control);
        EXPECT_EQ(::win32::NameOf(control), c.name);
        EXPECT_EQ(ClassOf(control), ::win32::ClassOf(c.kind));
        const RECT r = PlaceInParent(control);
        const forms::Rect actual{r.left, r.top, r.right - r.left, r.bottom - r.top};
        EXPECT_TRUE(forms::StandsAsPlaced(c, c.rect, actual))
            << "at " << actual.left << ", " << actual.top << " " << actual.width << " x "
            << actual.height;
        EXPECT_EQ(TextOf(control), Wide(c.text));
        EXPECT_EQ((::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0, c.visible);
        EXPECT_EQ(::GetParent(control), parent);
    }
    EXPECT_TRUE(::GetWindowLongW(box.Control(forms::AboutControl::OKButton), GWL_STYLE) &
                BS_DEFPUSHBUTTON);
}

TEST_F(AboutBoxTest, HiddenUntilShownThenCentredOnTheScreen) {
    EXPECT_FALSE(::IsWindowVisible(box.handle()));
    box.ShowModeless();
    Pump(box);
    ASSERT_TRUE(::IsWindowVisible(box.handle()));
    RECT frame{};
    ::GetWindowRect(box.handle(), &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    EXPECT_EQ(frame.left, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(frame.top, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    EXPECT_EQ(::GetFocus(), box.Control(forms::AboutControl::OKButton));

    // Shown again while visible: the same one window, left where it is.
    ::SetWindowPos(box.handle(), nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    box.ShowModeless();
    Pump(box);
    ::GetWindowRect(box.handle(), &frame);
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(oks, 0);
}

TEST_F(AboutBoxTest, EnterPressesOkWhenReleased) {
    box.ShowModeless();
    Pump(box);
    const HWND ok = box.Control(forms::AboutControl::OKButton);
    PostKey(ok, VK_RETURN, true);
    Pump(box);
    EXPECT_TRUE(::IsWindowVisible(box.handle())) << "acted on the press";
    EXPECT_EQ(oks, 0);
    PostKey(ok, VK_RETURN, false);
    Pump(box);
    EXPECT_FALSE(::IsWindowVisible(box.handle()));
    EXPECT_EQ(oks, 1);
}

TEST_F(AboutBoxTest, ReleaseOfAnEnterPressedElsewhereDoesNothing) {
    box.ShowModeless();
    Pump(box);
    PostKey(box.Control(forms::AboutControl::OKButton), VK_RETURN, false);
    Pump(box);
    EXPECT_TRUE(::IsWindowVisible(box.handle()));
    EXPECT_EQ(oks, 0);
}

TEST_F(AboutBoxTest, EscDoesNothing) {
    box.ShowModeless();
    Pump(box);
    PostKey(box.Control(forms::AboutControl::OKButton), VK_ESCAPE, true);
    PostKey(box.Control(forms::AboutControl::OKButton), VK_ESCAPE, false);
    Pump(box);
    EXPECT_TRUE(::IsWindowVisible(box.handle()));
    EXPECT_EQ(oks, 0);
}

TEST_F(AboutBoxTest, CloseBoxOnlyHides) {
    box.ShowModeless();
    Pump(box);
    ::SendMessageW(box.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(box);
    EXPECT_TRUE(::IsWindow(box.handle()));
    EXPECT_FALSE(::IsWindowVisible(box.handle()));
    EXPECT_EQ(oks, 0);
    box.ShowModeless();
    EXPECT_TRUE(::IsWindowVisible(box.handle()));
}

TEST_F(AboutBoxTest, OkClickHidesThenHandsOver) {
    box.ShowModeless();
    Pump(box);
    ::SendMessageW(box.Control(forms::AboutControl::OKButton), BM_CLICK, 0, 0);
    Pump(box);
    EXPECT_FALSE(::IsWindowVisible(box.handle()));
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(hiddenAtOk) << "the box is hidden before the examination is handed over";
}

TEST_F(AboutBoxTest, SystemCommand1025ShowsTheBox) {
    FormSysCommand(1024, &box);
    FormSysCommand(1025 | 0x10000, &box);
    EXPECT_FALSE(::IsWindowVisible(box.handle()));
    FormSysCommand(1025, &box);
    EXPECT_TRUE(::IsWindowVisible(box.handle()));
    FormSysCommand(1025, nullptr); // no box yet: nothing happens
}

} // namespace
} // namespace about::win32
