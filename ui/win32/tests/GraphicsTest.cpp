// The labels and images of the main window as graphic controls: no window of their own; a change
// repaints their rectangles and nothing else; a screen reader finds them through their parent's
// IAccessible (name, place, role, states, the boxes' "toggle"); a reader in another process
// through the parent's report of them.
#include "Harness.h"
#include "content/FormTexts.h"
#include "content/Resource.h"
#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "forms/SpokenText.h"
#include "forms/StatementRows.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <set>
#include <string>
#include <vector>

namespace ui::win32::harness {
namespace {

using ::win32::Wide;

struct Graphics : testing::Test {
    Harness h;
    void SetUp() override {
        h.form.ShowTopic(1);
        h.form.BringToFront(exam::Panel::paStatments);
        ::UpdateWindow(h.form.handle());
        h.Pump();
    }
};

TEST_F(Graphics, TheMainWindowHasNoWindowForALabelOrAnImage) {
    int windows = 0;
    std::vector<HWND> pending{h.form.handle()};
    while (!pending.empty()) {
        const HWND parent = pending.back();
        pending.pop_back();
        for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            ++windows;
            pending.push_back(child);
            const std::wstring cls = ClassOf(child);
            EXPECT_NE(cls, ::win32::LabelClass);
            EXPECT_NE(cls, ::win32::CheckBoxPictureClass);
        }
    }
    // Three pages, two group boxes of the sign-in, the edits, the buttons, the memo, the prompt
    // line, the status bar, the sample panel: the layout's windows, not its 50 graphics.
    EXPECT_LE(windows, 20);
}

bool Same(const RECT& a, const RECT& b) {
    return ::EqualRect(&a, &b) != 0;
}

// The part of the group box waiting to be painted, as one rectangle.
RECT Waiting(HWND window) {
    RECT r{};
    ::GetUpdateRect(window, &r, FALSE);
    return r;
}

TEST_F(Graphics, AChangeRepaintsItsOldAndNewRectangleOnly) {
    const HWND box = h["gbStatments"];
    ::UpdateWindow(box);
    ASSERT_FALSE(::GetUpdateRect(box, nullptr, FALSE));

    ::win32::SetPicture(Box(h, 3), forms::CheckedPicture);
    EXPECT_TRUE(Same(Waiting(box), PlaceInParent(Box(h, 3))));
    ::ValidateRect(box, nullptr);

    ::win32::SetPicture(Box(h, 3), forms::CheckedPicture);
    EXPECT_FALSE(::GetUpdateRect(box, nullptr, FALSE)) << "the same picture again";

    ::win32::Show(Label(h, 4), false);
    EXPECT_TRUE(Same(Waiting(box), PlaceInParent(Label(h, 4))));
    ::ValidateRect(box, nullptr);
    ::win32::SetText(Label(h, 4), "hidden, so nothing shows");
    EXPECT_FALSE(::GetUpdateRect(box, nullptr, FALSE)) << "a hidden control";

    // Another topic: only the rows and the caption's strip.
    ::ValidateRect(box, nullptr);
    h.form.ShowTopic(2);
    RECT rows{};
    for (int k = 1; k <= forms::RowCount; ++k) {
        RECT united{};
        const RECT label = PlaceInParent(Label(h, k));
        const RECT picture = PlaceInParent(Box(h, k));
        ::UnionRect(&united, &rows, &label);
        ::UnionRect(&rows, &united, &picture);
    }
    RECT client{};
    ::GetClientRect(box, &client);
    const HRGN waiting = ::CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(box, waiting, FALSE);
    const HRGN allowed = ::CreateRectRgnIndirect(&rows);
    const HRGN caption = ::CreateRectRgn(0, 0, client.right, forms::StatementRow().firstTop);
    ::CombineRgn(allowed, allowed, caption, RGN_OR);
    EXPECT_EQ(::CombineRgn(waiting, waiting, allowed, RGN_DIFF), NULLREGION)
        << "nothing but the rows and the caption";
    ::DeleteObject(caption);
    ::DeleteObject(allowed);
    ::DeleteObject(waiting);
}

TEST_F(Graphics, APressAndReleaseOnABoxIsItsClickAndNothingElseIs) {
    const HWND group = h["gbStatments"];
    const RECT box = PlaceInParent(Box(h, 2));
    const RECT label = PlaceInParent(Label(h, 2));
    // Pressed on the box, released beside it: no click.
    ::PostMessageW(group, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.left + 2, box.top + 2));
    ::PostMessageW(group, WM_LBUTTONUP, 0, MAKELPARAM(label.left + 20, label.top + 2));
    h.Pump();
    EXPECT_EQ(::win32::Tag(Box(h, 2)), 0);
    // On the box's last pixel: a click.
    ::PostMessageW(group, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.right - 1, box.bottom - 1));
    ::PostMessageW(group, WM_LBUTTONUP, 0, MAKELPARAM(box.right - 1, box.bottom - 1));
    h.Pump();
    EXPECT_EQ(::win32::Tag(Box(h, 2)), 1);
    // A hidden box is not there to be clicked.
    h.form.ShowTopic(Resource::TopicCount);
    const int hidden = Resource::FilledSlots(Resource::TopicCount) + 1;
    if (hidden <= forms::RowCount) {
        ::win32::SetTag(Box(h, hidden), 0);
        PostClick(Box(h, hidden));
        h.Pump();
        EXPECT_EQ(::win32::Tag(Box(h, hidden)), 0);
    }
}

// ---- the screen reader's view

struct Com {
    Com() { ::CoInitialize(nullptr); }
    ~Com() { ::CoUninitialize(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
};

VARIANT Child(long id) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring Text(BSTR text) {
    std::wstring out = text == nullptr ? std::wstring() : std::wstring(text);
    ::SysFreeString(text);
    return out;
}

TEST_F(Graphics, AScreenReaderReadsEveryRowThroughTheGroupBox) {
    const Com com;
    // The object WM_GETOBJECT hands out, taken directly: Wine cannot marshal it.
    IAccessible* group = ::win32::AccessibleOf(h["gbStatments"]);
    ASSERT_NE(group, nullptr);
    long count = 0;
    ASSERT_EQ(group->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2 * forms::RowCount);

    // The rows in their paint order: the label, then its box.
    for (int k = 1; k <= forms::RowCount; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        const long labelId = 2 * k - 1;
        const long boxId = 2 * k;
        BSTR name = nullptr;
        group->get_accName(Child(labelId), &name);
        // As a speech synthesiser should read it: Cyrillic letters for the look-alikes.
        const std::wstring statement = Wide(forms::SpokenText(Resource::Statement(1, k)));
        EXPECT_EQ(Text(name), statement);
        name = nullptr;
        group->get_accName(Child(boxId), &name);
        EXPECT_EQ(Text(name), statement) << "a box goes by the statement beside it";

        VARIANT role;
        group->get_accRole(Child(labelId), &role);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
        group->get_accRole(Child(boxId), &role);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_CHECKBUTTON);

        long left = 0;
        long top = 0;
        long width = 0;
        long height = 0;
        ASSERT_EQ(group->accLocation(&left, &top, &width, &height, Child(boxId)), S_OK);
        RECT place = PlaceInParent(Box(h, k));
        ::MapWindowPoints(h["gbStatments"], nullptr, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(left, place.left);
        EXPECT_EQ(top, place.top);
        EXPECT_EQ(width, place.right - place.left);
        EXPECT_EQ(height, place.bottom - place.top);

        VARIANT state;
        group->get_accState(Child(boxId), &state);
        EXPECT_EQ(state.lVal & STATE_SYSTEM_INVISIBLE,
                  h.form.RowShown(k) ? 0 : STATE_SYSTEM_INVISIBLE);
        EXPECT_EQ(state.lVal & STATE_SYSTEM_CHECKED, 0);
    }

    // The box's default action is a click.
    BSTR action = nullptr;
    ASSERT_EQ(group->get_accDefaultAction(Child(4), &action), S_OK);
    EXPECT_EQ(Text(action), L"toggle");
    ASSERT_EQ(group->accDoDefaultAction(Child(4)), S_OK);
    h.Pump();
    EXPECT_TRUE(h.form.BoxTicked(2));
    EXPECT_EQ(TextOf(h["sbShotInstr"]), L"\t" + Wide(FormTexts::Form1::HintAfterClick));
    VARIANT state;
    group->get_accState(Child(4), &state);
    EXPECT_EQ(state.lVal & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);
    action = nullptr;
    EXPECT_EQ(group->get_accDefaultAction(Child(3), &action), S_FALSE) << "a label has none";

    // Past the last child, and after the window is gone: refused, never a crash.
    BSTR name = nullptr;
    EXPECT_EQ(group->get_accName(Child(count + 1), &name), E_INVALIDARG);
    ::DestroyWindow(h.form.handle());
    EXPECT_NE(group->get_accChildCount(&count), S_OK);
    group->Release();
}

// ---- the other process's view

std::string reported;
LRESULT CALLBACK Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data->dwData == ::win32::GraphicsCopyData)
            reported.assign(static_cast<const char*>(data->lpData), data->cbData);
        return TRUE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(Graphics, AReaderInAnotherProcessIsToldTheirNamesPlacesTagsAndTexts) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Receive;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GraphicsTestReader";
    ::RegisterClassW(&wc);
    const HWND reader = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                          HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(reader, nullptr);
    PostClick(h["Image1"]);
    h.Pump();
    const UINT message = ::RegisterWindowMessageW(::win32::GraphicsMessage);
    reported.clear();
    EXPECT_EQ(::SendMessageW(h["paImage"], message, reinterpret_cast<WPARAM>(reader), 0), 10);
    // Topmost first: the last of the layout's, Label5, then Image5 ... Image1.
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < reported.size();) {
        const std::size_t end = reported.find('\n', start);
        lines.push_back(reported.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 10U);
    const RECT image1 = PlaceInParent(h["Image1"]);
    const int tag = ::win32::Tag(h["Image1"]);
    EXPECT_EQ(lines.back(), "Image1 ViderurCheckBoxPicture 1 " + std::to_string(image1.left) + " " +
                                std::to_string(image1.top) + " 26 22 " + std::to_string(tag) + " ");
    EXPECT_EQ(lines.front().rfind("Label5 ViderurLabel 1 ", 0), 0U) << lines.front();
    EXPECT_NE(lines.front().find(" - " + std::string(Resource::ExampleStatement(5))),
              std::string::npos)
        << lines.front();
    ::DestroyWindow(reader);
}

// The rows of a picture that hold ink (dark pixels).
template <class Picture> std::set<int> InkRows(const Picture& pixel, int width, int height) {
    std::set<int> rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                rows.insert(y);
                break;
            }
        }
    return rows;
}

// A label of several lines, sized to them, keeps the layout's step between its lines (its
// height over its lines: 52 / 4 in the about window) where the stand-in face's own lines stand
// closer: the ink of each line is where that line drawn alone at its step puts it.
TEST(Labels, LinesOfALabelStandAtTheLayoutsStep) {
    Harness h;
    const Ref label{h.about.Control("Label3"), h.about.Item("Label3")};
    ASSERT_TRUE(label.graphic != nullptr);
    const forms::Control* design = nullptr;
    for (const forms::Control& c : forms::AboutForm().controls)
        if (c.name == "Label3")
            design = &c;
    ASSERT_NE(design, nullptr);
    const std::wstring text = Wide(design->text);
    std::vector<std::wstring> lines{{}};
    for (wchar_t c : text)
        if (c == L'\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    const int step = design->rect.height / static_cast<int>(lines.size());
    ASSERT_EQ(step, 13);

    const Printed printed(label);
    const std::set<int> drawn = InkRows([&](int x, int y) { return printed.Pixel(x, y); },
                                        printed.width(), printed.height());
    std::set<int> expected;
    const HDC screen = ::GetDC(nullptr);
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, printed.width(), step * 2);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = ::SelectObject(dc, FontOf(label));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        RECT all{0, 0, printed.width(), step * 2};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::DrawTextW(dc, lines[i].c_str(), static_cast<int>(lines[i].size()), &all,
                    DT_CENTER | DT_TOP | DT_NOPREFIX);
        for (int y : InkRows([dc](int x, int y) { return ::GetPixel(dc, x, y); }, printed.width(),
                             step * 2))
            expected.insert(y + static_cast<int>(i) * step);
    }
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(drawn, expected);
}

} // namespace
} // namespace ui::win32::harness
