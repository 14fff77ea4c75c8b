// The floors of any Win32 program under this Wine, against which viderur.exe is measured, the
// same as the Qt floors (bench/floor) in plain Win32:
//   - start: one maximised window of the page colour with one label, nothing else;
//   - a page change, with VIDERUR_FLOOR_STEP set, each release of Enter changing what the window
//     shows the plainest way Win32 offers:
//       label  the text of one static control at the top of the window (the fixed cost of any
//              repaint measured from outside);
//       rows   the texts of 20 word-wrapped static controls, the statements of the next topic,
//              each placed by hand at the height DrawText gives its text (no layout), 3 pixels
//              apart, in the program's row font (Courier New, 21 pixels).
#include "content/Resource.h"

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr wchar_t ClassName[] = L"ViderurFloor";
constexpr COLORREF PageColour = RGB(221, 219, 210);
constexpr int Left = 36, Top = 52, Width = 973, Gap = 3;

enum class Step { None, Label, Rows };

struct Floor {
    Step step = Step::None;
    HBRUSH page = nullptr;
    HFONT font = nullptr;
    int topic = 1;
    HWND label = nullptr;
    std::array<HWND, Resource::SlotCount> rows{};
};

std::wstring Wide(std::string_view text) {
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

Step StepFromEnvironment() {
    wchar_t value[16] = {};
    if (::GetEnvironmentVariableW(L"VIDERUR_FLOOR_STEP", value, 16) == 0)
        return Step::None;
    const std::wstring_view v(value);
    return v == L"rows" ? Step::Rows : v == L"label" ? Step::Label : Step::None;
}

HWND Static(HWND parent, HFONT font) {
    const HWND s = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | SS_LEFT, Left, Top, Width, 22,
                                     parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(s, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return s;
}

// The topic's texts into the controls; the rows each placed below the one above.
void Show(Floor& f) {
    if (f.step == Step::Label) {
        ::SetWindowTextW(f.label, Wide(Resource::TopicTitle(f.topic)).c_str());
        return;
    }
    const HDC dc = ::GetDC(f.rows[0]);
    const HGDIOBJ old = ::SelectObject(dc, f.font);
    int top = Top;
    for (std::size_t k = 0; k < f.rows.size(); ++k) {
        const HWND row = f.rows[k];
        const std::string_view text = Resource::Statement(f.topic, static_cast<int>(k) + 1);
        if (text.empty()) {
            ::ShowWindow(row, SW_HIDE);
            continue;
        }
        const std::wstring wide = Wide(text);
        RECT r{0, 0, Width, 0};
        ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
                    DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        ::SetWindowTextW(row, wide.c_str());
        ::SetWindowPos(row, nullptr, Left, top, Width, r.bottom,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        top += r.bottom + Gap;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(f.rows[0], dc);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* f = reinterpret_cast<Floor*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: {
        f = static_cast<Floor*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(f));
        if (f->step == Step::None) {
            const HWND s = ::CreateWindowExW(0, L"Static", L"floor", WS_CHILD | WS_VISIBLE, 8, 8,
                                             100, 20, window, nullptr, nullptr, nullptr);
            ::SendMessageW(s, WM_SETFONT,
                           reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
            return 0;
        }
        f->font = ::CreateFontW(-21, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, L"Courier New");
        if (f->step == Step::Label) {
            f->label = Static(window, f->font);
            ::ShowWindow(f->label, SW_SHOWNA);
        } else {
            for (HWND& row : f->rows)
                row = Static(window, f->font);
        }
        Show(*f);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        // The controls filled with the page colour, as the window is.
        ::SetBkColor(reinterpret_cast<HDC>(wParam), PageColour);
        return reinterpret_cast<LRESULT>(f->page);
    case WM_KEYUP:
        if (wParam == VK_RETURN && f->step != Step::None) {
            f->topic = f->topic % Resource::TopicCount + 1;
            Show(*f);
        }
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    Floor floor;
    floor.step = StepFromEnvironment();
    floor.page = ::CreateSolidBrush(PageColour);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = floor.page;
    wc.lpszClassName = ClassName;
    ::RegisterClassExW(&wc);
    const HWND window = ::CreateWindowExW(
        0, ClassName, L"floor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, &floor);
    ::ShowWindow(window, SW_SHOWMAXIMIZED);
    ::UpdateWindow(window);
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
