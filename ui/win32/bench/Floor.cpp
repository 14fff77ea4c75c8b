// The floor of any Win32 program under this Wine: one maximised window with the plain button-face
// background of the program's first page and one label, nothing else. The program's start is
// measured against it (start-bench.sh). With --keep it makes a hidden window only and stays:
// it keeps Wine's virtual desktop up between the measured starts.
#include <windows.h>

#include <cwchar>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const bool keep = std::wcscmp(commandLine, L"--keep") == 0;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"ViderurFloor";
    ::RegisterClassExW(&wc);
    const HWND window = ::CreateWindowExW(
        0, wc.lpszClassName, L"floor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    ::CreateWindowExW(0, L"Static", L"floor", WS_CHILD | WS_VISIBLE, 8, 8, 100, 20, window, nullptr,
                      instance, nullptr);
    if (!keep) {
        ::ShowWindow(window, SW_SHOWMAXIMIZED);
        ::UpdateWindow(window);
    }
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
