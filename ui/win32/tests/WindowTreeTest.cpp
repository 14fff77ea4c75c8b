// The main window as it stands right after its creation, read back through the window system
// the way a program outside would read it: every control of the layout with its class, parent,
// place, text, visibility and font; the pages' order and colours; the sample pictures; the
// system menu's entry. Run under a Russian and an English locale: every text goes through the
// W functions and reads back the same under both.
#include "Harness.h"
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windowsx.h>

#include <functional>

namespace ui::win32::harness {
namespace {

using ::win32::Wide;

const forms::Window& Form() {
    return forms::MainForm();
}

// The font a control draws with, as the layout gives it: its own, else its parent's.
forms::Font FontOf(const forms::Control& c) {
    if (!c.font.face.empty())
        return c.font;
    if (const forms::Control* parent = forms::Find(Form(), c.parent))
        return FontOf(*parent);
    return Form().font;
}

std::wstring DesignMemoText() {
    std::wstring text;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        text += Wide(Resource::InstructionLine(1, line)) + L"\r\n";
    return text + Wide(forms::MemoTextAfterDesignLines);
}

struct WindowTree : testing::Test {
    Harness h;
};

TEST_F(WindowTree, EveryControlAsTheLayoutHasIt) {
    for (const forms::Control& c : Form().controls) {
        SCOPED_TRACE(std::string(c.name));
        const Ref control = h[c.name];
        ASSERT_TRUE(control);
        EXPECT_EQ(control.graphic != nullptr, ::win32::IsGraphic(c.kind)) << "no window";
        EXPECT_EQ(NameOf(control), c.name);
        EXPECT_EQ(ClassOf(control), ::win32::ClassOf(c.kind));

        const HWND parent = c.parent == Form().name ? h.form.handle() : h[c.parent];
        EXPECT_EQ(ParentOf(control), parent);
        RECT area{};
        ::GetClientRect(parent, &area);
        const forms::Rect expected = forms::Placed(c, area.right, area.bottom);
        const RECT r = PlaceInParent(control);
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        EXPECT_EQ(r.right - r.left, expected.width);
        EXPECT_EQ(r.bottom - r.top, expected.height);

        std::wstring text = Wide(c.text);
        if (c.kind == forms::Kind::Memo)
            text = DesignMemoText();
        if (c.kind == forms::Kind::StatusBar)
            text = L"\t" + text; // the status bar's mark for a centred text
        EXPECT_EQ(TextOf(control), text);
        EXPECT_EQ(OwnStyleVisible(control), c.visible);

        LOGFONTW font{};
        ASSERT_GT(::GetObjectW(FontOf(control), sizeof font, &font), 0);
        const forms::Font wanted = FontOf(c);
        EXPECT_EQ(std::wstring(font.lfFaceName), Wide(wanted.face));
        EXPECT_EQ(font.lfHeight, -wanted.pixels);
        EXPECT_EQ(font.lfWeight, wanted.bold ? FW_BOLD : FW_NORMAL);
    }
}

TEST_F(WindowTree, TheWindowItself) {
    EXPECT_EQ(ClassOf(h.form.handle()), L"TForm1");
    EXPECT_EQ(TextOf(h.form.handle()), Wide(FormTexts::Form1::Caption));
    const LONG style = ::GetWindowLongW(h.form.handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "a single border, not resizable by dragging";
    RECT client{};
    ::GetClientRect(h.form.handle(), &client);
    EXPECT_EQ(client.right, Form().clientWidth);
    EXPECT_EQ(client.bottom, Form().clientHeight);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropW(h.form.handle(), ::win32::TagProperty)), 0);
    EXPECT_EQ(::win32::NameOf(h.form.handle()), "");
}

TEST_F(WindowTree, SignInPageInFrontAndEmpty) {
    EXPECT_EQ(::GetWindow(h.form.handle(), GW_CHILD), h["PaPassword"]);
    for (const char* name : {"GroupBoxUser", "GroupBoxPasswrd", "BtnEnter", "BtnExit"})
        EXPECT_FALSE(::IsWindowVisible(h[name])) << name;
    EXPECT_EQ(Edit_GetPasswordChar(h["EditPassword"]), L'*');
    EXPECT_EQ(Edit_GetPasswordChar(h["EditUser"]), 0);
    EXPECT_TRUE(::GetWindowLongW(h["ceTopInstr"], GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongW(h["mInstruction"], GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongW(h["mInstruction"], GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(::GetWindowLongW(h["sbShotInstr"], GWL_STYLE) & SBARS_SIZEGRIP);
}

TEST_F(WindowTree, PagesTakeTheirColoursAtCreation) {
    const COLORREF page = RGB(221, 219, 210);
    const DrawColours prompt = ColoursOf(h["ceTopInstr"], WM_CTLCOLORSTATIC);
    EXPECT_EQ(prompt.background, page);
    EXPECT_EQ(prompt.text, RGB(128, 0, 0));
    const DrawColours edit = ColoursOf(h["EditUser"], WM_CTLCOLOREDIT);
    EXPECT_EQ(edit.background, RGB(255, 255, 255));
    EXPECT_EQ(edit.text, RGB(0, 0, 0));
    const DrawColours memo = ColoursOf(h["mInstruction"], WM_CTLCOLORSTATIC);
    EXPECT_EQ(memo.background, RGB(255, 255, 255));
    EXPECT_EQ(memo.text, ::GetSysColor(COLOR_WINDOWTEXT));

    // Drawn: the sample area in the page colour, the sign-in page in the button face.
    for (const auto& [name, colour] :
         {std::pair{"paImage", page}, std::pair{"PaPassword", ::GetSysColor(COLOR_BTNFACE)},
          std::pair{"gbStatments", page}}) {
        const Printed printed(h[name]);
        EXPECT_EQ(printed.Pixel(printed.width() - 10, printed.height() - 10), colour) << name;
    }
}

TEST_F(WindowTree, SamplePicturesLoadedToMatchTheirTags) {
    for (const forms::Control* c : forms::Children(Form(), "paImage")) {
        if (c->kind != forms::Kind::CheckBoxPicture)
            continue;
        SCOPED_TRACE(std::string(c->name));
        EXPECT_EQ(::win32::Tag(h[c->name]), c->spacing);
        EXPECT_EQ(::win32::PictureOf(h[c->name]), c->picture);
    }
}

// Each control is known by its typed id, which is also the control id its notifications carry:
// the main window's and the about window's, the statement rows after the table's controls.
TEST_F(WindowTree, TypedIdsAreTheControlIds) {
    const auto commandOf = [](Ref r) {
        return r.graphic != nullptr ? ::win32::IdOf(r.graphic) : ::GetDlgCtrlID(r.window);
    };
    for (std::size_t i = 0; i < forms::MainControlCount; ++i) {
        const auto id = forms::IdAt<forms::MainControl>(i);
        const int row = forms::StatementRowOf(id);
        const std::string name =
            row == 0 ? std::string(forms::Name(id))
                     : std::string(forms::IsStatementBox(id) ? forms::StatementRow().boxName
                                                             : forms::StatementRow().labelName) +
                           std::to_string(row);
        SCOPED_TRACE(name);
        const Ref byName = h[name];
        ASSERT_TRUE(byName);
        EXPECT_EQ(h.form.Control(id), byName.window);
        EXPECT_EQ(h.form.Item(id), byName.graphic);
        EXPECT_EQ(commandOf(byName), ::win32::ControlSet::CommandId(id));
    }
    for (std::size_t i = 0; i < forms::AboutControlNames.size(); ++i) {
        const auto id = forms::IdAt<forms::AboutControl>(i);
        SCOPED_TRACE(std::string(forms::Name(id)));
        const Ref byName{h.about.Control(forms::Name(id)), h.about.Item(forms::Name(id))};
        ASSERT_TRUE(byName);
        EXPECT_EQ(h.about.Control(id), byName.window);
        EXPECT_EQ(h.about.Item(id), byName.graphic);
        EXPECT_EQ(commandOf(byName), ::win32::ControlSet::CommandId(id));
    }
}

TEST_F(WindowTree, StatementRowsMadeOnceBeforeTheFirstTopic) {
    for (int k = 1; k <= forms::RowCount; ++k) {
        const std::string n = std::to_string(k);
        const Ref label = h["StatementLabel" + n];
        const Ref box = h["StatementBox" + n];
        ASSERT_TRUE(label) << k;
        ASSERT_TRUE(box) << k;
        EXPECT_EQ(ParentOf(label), h["gbStatments"].window);
        EXPECT_EQ(NameOf(box), "StatementBox" + n);
        EXPECT_EQ(::win32::Tag(box), 0);
        EXPECT_TRUE(h.form.RowShown(k));
        EXPECT_EQ(h.form.Item(forms::StatementLabel(k)), label.graphic);
        EXPECT_EQ(h.form.Item(forms::StatementBox(k)), box.graphic);
    }
    // The rows have no windows: the button is the group box's one child window, above them.
    EXPECT_EQ(::GetWindow(h["gbStatments"], GW_CHILD), h["bbContinue"].window);
    EXPECT_EQ(::GetWindow(h["bbContinue"], GW_HWNDNEXT), nullptr);
}

TEST_F(WindowTree, SystemMenuEndsWithSeparatorAndTheEntry) {
    const HMENU menu = ::GetSystemMenu(h.form.handle(), FALSE);
    const int count = ::GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(::GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(::GetMenuItemID(menu, count - 1), forms::AboutCommandId);
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), Wide(forms::AboutEntryText())) << "code page " << ::GetACP();
}

// Maximised, the window fills the work area as the program left it, and its pages follow.
TEST_F(WindowTree, MaximisedItFillsTheWorkAreaAsItIsNow) {
    RECT before{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &before, 0);
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    for (const int bottom : {height - 40, height}) {
        SCOPED_TRACE("work area bottom " + std::to_string(bottom));
        RECT work{0, 0, width, bottom};
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
        ::ShowWindow(h.form.handle(), SW_RESTORE);
        ::ShowWindow(h.form.handle(), SW_MAXIMIZE);
        h.Pump();
        RECT client{};
        ::GetClientRect(h.form.handle(), &client);
        ::MapWindowPoints(h.form.handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.right, width);
        EXPECT_EQ(client.bottom, bottom);
        RECT page{};
        ::GetClientRect(h["paStatments"], &page);
        EXPECT_EQ(page.bottom, client.bottom - client.top);
        EXPECT_EQ(PlaceInParent(h["sbShotInstr"]).bottom, page.bottom);
    }
    ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &before, 0);
}

// Built after the first frame, as the program builds it, the window stands as one built with
// its controls: before, its three pages alone and empty; after BuildPages, the same windows in the
// same order with the same ids, classes, styles, places and texts, the same labels and images,
// and the creation steps that waited done, with the desktop taken over in the same order.
TEST(Creation, PagesBuiltAfterTheFirstFrameStandAsPagesBuiltWithTheWindow) {
    const auto tree = [](TForm1& form) {
        std::vector<std::wstring> lines;
        const std::function<void(HWND, int)> walk = [&](HWND parent, int depth) {
            for (HWND w = ::GetWindow(parent, GW_CHILD); w != nullptr;
                 w = ::GetWindow(w, GW_HWNDNEXT)) {
                wchar_t type[64] = {};
                ::GetClassNameW(w, type, 64);
                const RECT r = PlaceInParent(w);
                lines.push_back(std::to_wstring(depth) + L" " + type + L" " +
                                std::to_wstring(::GetDlgCtrlID(w)) + L" " +
                                std::to_wstring(::GetWindowLongW(w, GWL_STYLE)) + L" " +
                                std::to_wstring(::GetWindowLongW(w, GWL_EXSTYLE)) + L" " +
                                std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," +
                                std::to_wstring(r.right) + L"," + std::to_wstring(r.bottom) + L" " +
                                TextOf(w));
                walk(w, depth + 1);
            }
        };
        walk(form.handle(), 0);
        for (std::size_t i = 0; i < forms::MainControlCount; ++i) {
            const ::win32::Graphic* g = form.Item(forms::IdAt<forms::MainControl>(i));
            if (g == nullptr)
                continue;
            const forms::Rect r = ::win32::PlaceOf(g);
            lines.push_back(Wide(::win32::NameOf(g)) + L" " + std::to_wstring(::win32::IdOf(g)) +
                            L" " + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," +
                            std::to_wstring(r.width) + L"," + std::to_wstring(r.height) + L" " +
                            (::win32::IsShown(g) ? L"shown " : L"hidden ") +
                            Wide(::win32::PictureOf(g)) + L" " + std::to_wstring(::win32::Tag(g)) +
                            L" " + ::win32::TextOf(g));
        }
        return lines;
    };
    const exam::EmptyCredentials credentials;

    exam::testing::FakeDesk withDesk;
    TForm1 with(withDesk, withDesk, credentials);
    ASSERT_NE(with.handle(), nullptr) << with.creationProblem();
    EXPECT_TRUE(with.BuildPages()) << "nothing left to build";

    exam::testing::FakeDesk afterDesk;
    TForm1 after(afterDesk, afterDesk, credentials, PageBuilding::AfterFirstFrame);
    ASSERT_NE(after.handle(), nullptr) << after.creationProblem();
    for (const forms::MainControl page :
         {forms::MainControl::paStatments, forms::MainControl::PaPassword,
          forms::MainControl::paInstruction}) {
        ASSERT_NE(after.Control(page), nullptr);
        EXPECT_EQ(::GetWindow(after.Control(page), GW_CHILD), nullptr) << "an empty page";
    }
    EXPECT_EQ(after.Item(forms::MainControl::Image1), nullptr);
    EXPECT_EQ(after.Item(forms::StatementLabel(1)), nullptr);
    EXPECT_EQ(afterDesk.log, withDesk.log);
    ::ShowWindow(with.handle(), SW_SHOWMAXIMIZED);
    ::ShowWindow(after.handle(), SW_SHOWMAXIMIZED);
    ::UpdateWindow(after.handle());

    ASSERT_TRUE(after.BuildPages()) << after.creationProblem();
    EXPECT_TRUE(after.BuildPages()) << "built once";
    harness::Pump(with, nullptr);
    harness::Pump(after, nullptr);
    const std::vector<std::wstring> expected = tree(with);
    const std::vector<std::wstring> built = tree(after);
    EXPECT_GT(expected.size(), forms::MainTableSize);
    ASSERT_EQ(built.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(built[i], expected[i]);
}

TEST_F(WindowTree, CreationTookTheDesktopOverInOrder) {
    const std::vector<std::string> expected{"PlayCue ID_start", "SwitchKeyboardLayout 00000409",
                                            "HideTaskbar", "ExpandWorkArea"};
    EXPECT_EQ(h.desk.log, expected);
}

// The title bar's buttons are drawn with the Marlett font: where it is missing (a Wine prefix
// without it) they show as the letters "0 2 r", and the screenshots show what no Windows user
// sees.
TEST(TitleBar, ButtonsHaveTheirFont) {
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HFONT font = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     DEFAULT_PITCH, L"Marlett");
    const HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    EXPECT_EQ(std::wstring(face), L"Marlett");
}

// Child windows refused by the system, as when it runs out of what a window needs: a thread's
// CBT hook that cancels the creation of the n-th child window of this thread (0: none), and
// counts the children asked for.
struct RefusedChild {
    static inline int refuse = 0;
    static inline int asked = 0;
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
            if ((create->lpcs->style & WS_CHILD) != 0 && ++asked == refuse)
                return 1;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    explicit RefusedChild(int n)
        : hook_(::SetWindowsHookExW(WH_CBT, Hook, nullptr, ::GetCurrentThreadId())) {
        refuse = n;
        asked = 0;
    }
    ~RefusedChild() { ::UnhookWindowsHookEx(hook_); }
    RefusedChild(const RefusedChild&) = delete;
    RefusedChild& operator=(const RefusedChild&) = delete;
    HHOOK hook_;
};

// A main window with a control missing is no window at all: the program would otherwise show a
// blank page with no way in. Nothing of it is left, and no message loop is ended by it.
TEST(Creation, AControlThatCannotBeMadeFailsTheWindow) {
    int children = 0;
    {
        const RefusedChild count(0);
        exam::testing::FakeDesk desk;
        const exam::EmptyCredentials credentials;
        const TForm1 form(desk, desk, credentials);
        ASSERT_NE(form.handle(), nullptr);
        EXPECT_TRUE(form.creationProblem().empty());
        children = RefusedChild::asked;
    }
    MSG whole{};
    ::PeekMessageW(&whole, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE); // that of the whole window
    // Labels, images and the statement rows are painted by their parents: no windows.
    int windows = 0;
    for (const forms::Control& c : Form().controls)
        windows += ::win32::IsGraphic(c.kind) ? 0 : 1;
    ASSERT_EQ(children, windows);
    // The first panel, a control on a page, the last window of the layout.
    for (const int n : {1, 12, children}) {
        SCOPED_TRACE("child window " + std::to_string(n) + " of " + std::to_string(children));
        const RefusedChild refused(n);
        exam::testing::FakeDesk desk;
        const exam::EmptyCredentials credentials;
        const TForm1 form(desk, desk, credentials);
        EXPECT_EQ(form.handle(), nullptr);
        EXPECT_EQ(form.Control(forms::MainControl::paStatments), nullptr);
        EXPECT_NE(form.creationProblem().find("cannot be made"), std::string::npos)
            << form.creationProblem();
        MSG quit{};
        EXPECT_FALSE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

} // namespace
} // namespace ui::win32::harness
