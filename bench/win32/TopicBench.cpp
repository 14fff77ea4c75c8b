// Page changes inside the program: the real main window, maximised, taken through the sign-in to
// the first topic; then, for several examinations, every page change is timed from the posted
// key through the key preview, the handler, the window's repaint (UpdateWindow, GdiFlush) and
// the hand-over of what was painted to the window system, which Wine makes when the program next
// waits for a message. Each topic step first ticks one box. Prints the median and the slowest
// of each kind of page change.
// What the screen shows a moment later (Wine's copy to X, the X server) is not in these numbers.
//
// To profile only the timed part, give perf a control pipe and name it, as Wine sees it, in
// VIDERUR_PERF_CTL: perf record -D -1 --control=fifo:FIFO ... with VIDERUR_PERF_CTL=Z:\path\FIFO.
// VIDERUR_BENCH_EXAMINATIONS sets how many examinations are taken (5 by default).
#include "about/Win32AboutBox.h"
#include "ui/win32/MessageLoop.h"
#include "ui/win32/VIDERURunit.h"
#include "win32/Controls.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class NoDesktop final : public exam::Workstation {
public:
    void PlayCue(std::string_view) override {}
    void SwitchKeyboardLayout(std::string_view) override {}
    void HideTaskbar() override {}
    void ExpandWorkArea() override {}
    void MoveCursorTo(std::uint16_t, std::uint16_t) override {}
};

std::wstring Environment(const wchar_t* name) {
    wchar_t value[512] = {};
    const DWORD n = ::GetEnvironmentVariableW(name, value, 512);
    return n == 0 || n >= 512 ? std::wstring() : std::wstring(value, n);
}

// Switches a profiler that listens on the pipe named by VIDERUR_PERF_CTL on and off.
class Profiler {
public:
    Profiler() {
        const std::wstring path = Environment(L"VIDERUR_PERF_CTL");
        if (!path.empty())
            pipe_ =
                ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~Profiler() {
        if (pipe_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(pipe_);
    }
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;
    void Set(bool on) {
        if (pipe_ == INVALID_HANDLE_VALUE)
            return;
        const std::string line = on ? "enable\n" : "disable\n";
        DWORD written = 0;
        ::WriteFile(pipe_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }

private:
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
};

void Pump(ui::win32::TForm1& form, about::win32::TAboutBox& about) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            ui::win32::HandleMessage(msg, form, &about);
}

// What the message loop does once the key is handled: the paints, then the wait for the next
// message, at which Wine hands the window's new pixels to X.
void Settle(ui::win32::TForm1& form, about::win32::TAboutBox& about) {
    Pump(form, about);
    ::UpdateWindow(form.handle());
    ::GdiFlush();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

void PostPress(HWND window, UINT key) {
    const auto scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    ::PostMessageW(window, WM_KEYDOWN, key, 1 | scan << 16);
    ::PostMessageW(window, WM_KEYUP, key, 1 | scan << 16 | LPARAM{3} << 30);
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Times {
    const char* what;
    std::vector<double> ms;
};

void Print(const Times& t) {
    std::vector<double> sorted = t.ms;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty())
        return;
    std::printf("  %-52s %4zu  %8.2f  %8.2f\n", t.what, sorted.size(), sorted[sorted.size() / 2],
                sorted.back());
}

} // namespace

int main() {
    NoDesktop desk;
    const exam::SystemClock clock;
    const exam::EmptyCredentials credentials;
    ui::win32::TForm1 form(desk, clock, credentials);
    about::win32::TAboutBox about([&form] { form.AboutOk(); }, form.handle());
    form.SetAboutBox(&about);
    ::ShowWindow(form.handle(), SW_SHOWMAXIMIZED);
    ::UpdateWindow(form.handle());
    Profiler profiler;
    int examinations = 5;
    if (const std::wstring n = Environment(L"VIDERUR_BENCH_EXAMINATIONS"); !n.empty())
        examinations = std::max(1, std::stoi(n));

    Times signIn{"subject's details to the first instruction page", {}};
    Times start{"F1 on an instruction page to the first topic", {}};
    Times topics{"Enter to the next topic", {}};
    Times second{"Enter on topic 25 to the second instruction page", {}};
    Times finish{"Enter on the last topic to the thank-you page", {}};
    // A page change posted to `target`, timed to the moment the program would wait again.
    const auto timed = [&](Times& into, HWND target, UINT key) {
        Settle(form, about);
        const auto t0 = std::chrono::steady_clock::now();
        profiler.Set(true);
        PostPress(target, key);
        Settle(form, about);
        profiler.Set(false);
        into.ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
    };

    // The operator's sign-in (an empty name and password), as the about window's OK gives it.
    form.AboutOk();
    Settle(form, about);
    for (int round = 0; round < examinations; ++round) {
        if (round == 0) {
            ::SetWindowTextW(form.Control("EditUser"), L"1");
            ::SetWindowTextW(form.Control("EditPassword"), L"Bench");
            timed(signIn, form.Control("EditPassword"), VK_RETURN);
        } else {
            // The about window's OK on the thank-you page: the subject's details are kept, and
            // the first instruction page comes back.
            form.AboutOk();
            Settle(form, about);
        }
        timed(start, form.handle(), VK_F1);
        for (int step = 1; step <= exam::StepCount; ++step) {
            if (step == exam::TopicsPerPass + 1)
                timed(start, form.handle(), VK_F1);
            form.ImageCheckBoxClick(form.Item("StatementBox1"));
            Times& kind = step == exam::TopicsPerPass ? second
                          : step == exam::StepCount   ? finish
                                                      : topics;
            timed(kind, form.Control("gbStatments"), VK_RETURN);
        }
        if (form.Tag() != static_cast<int>(exam::Stage::Finished)) {
            std::fprintf(stderr, "topic-bench: the examination did not reach its end\n");
            return 1;
        }
    }
    std::printf("Page changes in process (the key, its handler, the repaint, GdiFlush, the wait "
                "for the next message), %d examinations:\n",
                examinations);
    std::printf("  %-52s %4s  %8s  %8s\n", "page change", "n", "median ms", "worst ms");
    for (const Times* t : {&signIn, &start, &topics, &second, &finish})
        Print(*t);
    return 0;
}
