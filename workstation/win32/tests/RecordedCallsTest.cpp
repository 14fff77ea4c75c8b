// The Win32 calls each operation makes, in order and with their arguments, through a table of
// recorders in place of user32 and winmm. The expected values are written as the numbers the
// platform defines, so a wrong constant in the backend shows up here.
#include "CallLog.h"
#include "Win32Api.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace workstation {
namespace {

// What the recorders answer and what they saw; one test at a time uses it.
struct Desk {
    int width = 1024;
    int height = 768;
    bool taskbar = true;
    std::vector<std::string> calls;
};
Desk desk;

HWND const TaskbarHandle = reinterpret_cast<HWND>(0x1234);
HMODULE const ProgramModule = reinterpret_cast<HMODULE>(0x400000);

using win32test::Call;
using win32test::Flags;
using win32test::Number;
using win32test::Text;

std::string Handle(HWND window) {
    return window == TaskbarHandle ? "taskbar" : "other";
}

HWND WINAPI RecordFindWindowW(LPCWSTR className, LPCWSTR windowName) {
    desk.calls.push_back(Call("FindWindowW", {Text(className), Text(windowName)}));
    return desk.taskbar ? TaskbarHandle : nullptr;
}
BOOL WINAPI RecordShowWindow(HWND window, int command) {
    desk.calls.push_back(Call("ShowWindow", {Handle(window), Number(command)}));
    return TRUE;
}
int WINAPI RecordGetSystemMetrics(int index) {
    desk.calls.push_back(Call("GetSystemMetrics", {Number(index)}));
    return index == 0 ? desk.width : index == 1 ? desk.height : 0;
}
BOOL WINAPI RecordSystemParametersInfoW(UINT action, UINT param, PVOID data, UINT flags) {
    std::string rect = "null";
    if (data != nullptr) {
        const RECT& r = *static_cast<const RECT*>(data);
        rect = "{";
        for (const LONG side : {r.left, r.top, r.right, r.bottom})
            rect.append(std::to_string(side)).append(",");
        rect.back() = '}';
    }
    desk.calls.push_back(
        Call("SystemParametersInfoW", {Number(action), Number(param), rect, Flags(flags)}));
    return TRUE;
}
HKL WINAPI RecordLoadKeyboardLayoutW(LPCWSTR id, UINT flags) {
    desk.calls.push_back(Call("LoadKeyboardLayoutW", {Text(id), Flags(flags)}));
    return nullptr;
}
void WINAPI RecordMouseEvent(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extra) {
    desk.calls.push_back(
        Call("mouse_event", {Flags(flags), Number(dx), Number(dy), Number(data), Number(extra)}));
}
BOOL WINAPI RecordPlaySoundW(LPCWSTR name, HMODULE module, DWORD flags) {
    desk.calls.push_back(Call(
        "PlaySoundW", {Text(name), module == ProgramModule ? "program" : "other", Flags(flags)}));
    return TRUE;
}

const Win32Api Recorders{RecordFindWindowW,         RecordShowWindow,
                         RecordGetSystemMetrics,    RecordSystemParametersInfoW,
                         RecordLoadKeyboardLayoutW, RecordMouseEvent,
                         RecordPlaySoundW};

struct CallCase {
    const char* name;
    int width;
    int height;
    bool taskbar;
    std::function<void(exam::Workstation&)> operation;
    std::vector<std::string> calls;
};

class RecordedCalls : public testing::TestWithParam<CallCase> {};

TEST_P(RecordedCalls, MakesExactlyTheseCalls) {
    const CallCase& c = GetParam();
    desk = Desk{c.width, c.height, c.taskbar, {}};
    auto station = MakeWin32Workstation(Recorders, ProgramModule);
    c.operation(*station);
    EXPECT_EQ(desk.calls, c.calls);
}

// SND_RESOURCE is 0x40004 and SND_ASYNC 1; SM_CXSCREEN 0, SM_CYSCREEN 1; SPI_SETWORKAREA 47,
// SPIF_SENDCHANGE 2; KLF_ACTIVATE 1; MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE 0x8001.
const CallCase callCases[] = {
    {"StartCue",
     1024,
     768,
     true,
     [](exam::Workstation& w) { w.PlayCue("ID_start"); },
     {R"(PlaySoundW("ID_start",program,0x40005))"}},
    {"FinishCue",
     1024,
     768,
     true,
     [](exam::Workstation& w) { w.PlayCue("ID_Finish"); },
     {R"(PlaySoundW("ID_Finish",program,0x40005))"}},
    {"EnglishLayout",
     1024,
     768,
     true,
     [](exam::Workstation& w) { w.SwitchKeyboardLayout("00000409"); },
     {R"(LoadKeyboardLayoutW("00000409",0x1))"}},
    {"RussianLayout",
     1024,
     768,
     true,
     [](exam::Workstation& w) { w.SwitchKeyboardLayout("00000419"); },
     {R"(LoadKeyboardLayoutW("00000419",0x1))"}},
    {"NameNotTerminatedAfterView",
     1024,
     768,
     true,
     [](exam::Workstation& w) { w.SwitchKeyboardLayout(std::string_view("000004190", 8)); },
     {R"(LoadKeyboardLayoutW("00000419",0x1))"}},
    {"HideTaskbarThenWholeScreen",
     1024,
     768,
     true,
     [](exam::Workstation& w) { w.HideTaskbar(); },
     {R"(FindWindowW("Shell_TrayWnd",null))", "ShowWindow(taskbar,0)", "GetSystemMetrics(1)",
      "GetSystemMetrics(0)", "SystemParametersInfoW(47,0,{0,0,1024,768},0x2)"}},
    {"NoTaskbarNothingElse",
     1024,
     768,
     false,
     [](exam::Workstation& w) { w.HideTaskbar(); },
     {R"(FindWindowW("Shell_TrayWnd",null))"}},
    {"WorkAreaHeightFirst",
     1280,
     1024,
     false,
     [](exam::Workstation& w) { w.ExpandWorkArea(); },
     {"GetSystemMetrics(1)", "GetSystemMetrics(0)",
      "SystemParametersInfoW(47,0,{0,0,1280,1024},0x2)"}},
    {"CursorHalfWayRoundsToEven",
     1024,
     768,
     true,
     [](exam::Workstation& w) { w.MoveCursorTo(512, 384); },
     {"GetSystemMetrics(0)", "GetSystemMetrics(1)", "mouse_event(0x8001,32768,32768,0,0)"}},
    {"CursorFarCorner",
     1024,
     768,
     true,
     [](exam::Workstation& w) { w.MoveCursorTo(1024, 768); },
     {"GetSystemMetrics(0)", "GetSystemMetrics(1)", "mouse_event(0x8001,65535,65535,0,0)"}},
    {"CursorOrigin",
     1920,
     1080,
     true,
     [](exam::Workstation& w) { w.MoveCursorTo(0, 0); },
     {"GetSystemMetrics(0)", "GetSystemMetrics(1)", "mouse_event(0x8001,0,0,0,0)"}},
    {"CursorOnZeroSizedScreen",
     0,
     0,
     true,
     [](exam::Workstation& w) { w.MoveCursorTo(10, 10); },
     {"GetSystemMetrics(0)", "GetSystemMetrics(1)", "mouse_event(0x8001,0,0,0,0)"}},
};

INSTANTIATE_TEST_SUITE_P(Win32, RecordedCalls, testing::ValuesIn(callCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RecordedCalls, ScreenSizeIsReadAfreshAtEachCall) {
    desk = Desk{};
    auto station = MakeWin32Workstation(Recorders, ProgramModule);
    station->ExpandWorkArea();
    desk.width = 2048;
    desk.height = 1536;
    station->ExpandWorkArea();
    station->MoveCursorTo(1024, 768);
    ASSERT_EQ(desk.calls.size(), 9u);
    EXPECT_EQ(desk.calls[2], "SystemParametersInfoW(47,0,{0,0,1024,768},0x2)");
    EXPECT_EQ(desk.calls[5], "SystemParametersInfoW(47,0,{0,0,2048,1536},0x2)");
    EXPECT_EQ(desk.calls[8], "mouse_event(0x8001,32768,32768,0,0)");
}

} // namespace
} // namespace workstation
