// The program under test as its user meets it: started as a user would start it, found on the
// screen by its process and caption, and driven with XTest through its window menu, about box,
// fields, keys and checkbox pictures. Positions come from the window's fixed layout (logical
// pixels relative to the client area) and the row layout rule of the topic page, computed here
// with the row font; nothing is read from inside the program.
#pragma once

#include "Desktop.h"
#include "Front.h"
#include "Process.h"

#include <QPoint>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace xdrive {

// Collects the checks of a run: each prints one line; the run fails if any failed.
class Report {
public:
    bool Check(bool ok, const std::string& what);
    void Note(const std::string& what);
    [[nodiscard]] int failures() const { return failures_; }
    [[nodiscard]] int checks() const { return checks_; }

private:
    int failures_ = 0;
    int checks_ = 0;
};

struct RowBox {
    int top = 0;    // within gbStatments
    int height = 0; // 22, 45, or more for a text of three lines
};
// The laid-out rows of a topic: top 20 for the first, each next one 3 below the one above;
// 45 high where the text is wider than 973 px in the row font, else 22. A text that needs three
// lines when wrapped at words is given 23 px for each line past the first two, as the program
// chooses for the one statement of the questionnaire that long.
std::vector<RowBox> TopicRows(int topic);

inline const Rgb PageColour{221, 219, 210};
inline bool IsGreen(Rgb c) {
    return c.g > 190 && c.r < 110 && c.b < 110;
}
inline bool IsWhite(Rgb c) {
    return c.r > 245 && c.g > 245 && c.b > 245;
}
inline bool IsBlue(Rgb c) {
    return c.b > 200 && c.r < 60 && c.g < 60;
}

struct Options {
    std::string program;
    std::string outDir;
    std::map<std::string, std::string> env;  // changes for the program's environment
    int timeoutMs = 5000;                    // for each wait on the program
    std::string caption = "DIVE - Тест DOD"; // of the main window
};

class Viderur {
public:
    // Meets the program through `front`, or through its own X windows when none is given.
    Viderur(Desktop& desk, Report& report, Options options, Front* front = nullptr);
    ~Viderur();

    // Starts the program and waits for its main window to be mapped and painted. The times are
    // from the start of the process.
    bool Start();
    double msToWindow = 0;
    double msToPainted = 0;
    Process& process() { return *process_; }
    [[nodiscard]] int pid() const;

    // The main window's client area on the screen, read afresh.
    QRect Client();
    QPoint At(int x, int y); // a client position on the screen
    QRect Area(int x, int y, int w, int h);
    QImage GrabClient();
    // Saves a screenshot of the whole screen under the run's folder; returns the file.
    std::string Shot(const std::string& name);

    // The window menu: opened by a right click (at a client position) or Alt+Space; an entry
    // is chosen by moving to it from the bottom with Up (as many as given), finding the
    // highlighted entry on the screen and clicking it.
    std::optional<QRect> OpenMenuByClick(QPoint client, int timeoutMs = 0);
    std::optional<QRect> OpenMenuByKey(int timeoutMs = 0);
    // By a click at a point of the screen (the title bar's icon, where the window has one).
    std::optional<QRect> OpenMenuByClickOnScreen(QPoint onScreen, int button = 1,
                                                 int timeoutMs = 0);
    bool ChooseFromBottom(int ups, const std::string& shotName = {});
    bool ChooseAbout() { return ChooseFromBottom(1, "menu-about"); }
    bool ChooseClose() { return ChooseFromBottom(2, "menu-close"); }
    // Closes an open menu without choosing anything.
    void CloseMenu();
    bool MenuOpen();
    std::optional<QRect> Menu();

    // The about box's client area on the screen while it is shown.
    std::optional<QRect> AboutBox();
    bool ClickAboutOk();

    // Fields of the sign-in panel.
    QRect CodeField() { return Area(303 + 16, 208 + 28, 305, 28); }
    QRect NameField() { return Area(303 + 16, 296 + 28, 305, 28); }
    int WhiteIn(const QRect& screenArea);
    // Clicks into an empty edit and waits until the click has reached the program and the edit
    // shows its caret: a window manager that holds the click in its own grab for a moment would
    // otherwise let the keys typed next overtake it.
    bool ClickField(const QRect& field);
    // Whether an empty edit shows its caret, the one mark of the focus in the classic look: a
    // thin upright dark line and no other ink inside its frame. It blinks; callers wait for it.
    bool CaretIn(const QRect& field);
    // What is wrong with the classic sunken edge of an edit or memo (its outer rectangle),
    // read down its middle from outside: above the white inside, a shadow row over a darker
    // one; below it, a white highlight row one row off the inside. Empty when it is right.
    std::string SunkenEdgeFault(const QRect& field);

    // The topic page.
    QRect Box(const RowBox& row) { return Area(6, 32 + row.top, 26, 22); }
    QRect StatusLine();
    QRect CaptionStrip() { return Area(4, 32, 1000, 14); }
    int GreenIn(const QRect& screenArea);
    bool ClickBox(const RowBox& row, bool expectTicked);
    // Enter pressed and released; the time of the release.
    Clock::time_point Enter();
    // The instruction page: the memo's area, and a spot inside the sample area.
    QRect Memo() { return Area(6 + 8, 8 + 24, 990, 345); }
    QPoint SampleSpot() { return At(16 + 16 + 350, 440 + 30 + 170); }

    // Waits for the screen area to differ from `before`, looking every pollMs (0: at once again).
    bool WaitChange(const QRect& area, const QImage& before, int timeoutMs, int pollMs = 1);
    // Waits until the program has ended and returns its status.
    std::optional<int> WaitExit(int timeoutMs);
    std::string StderrPath() const { return options_.outDir + "/program-stderr.txt"; }

    Desktop& desk;
    Report& report;

private:
    // Waits for the window menu to show and paint; its rectangle, or nothing by the timeout.
    std::optional<QRect> WaitForMenu(int timeoutMs);
    Options options_;
    std::unique_ptr<Front> ownFront_;
    Front& front_;
    std::unique_ptr<Process> process_;
    bool found_ = false;
    int shots_ = 0;
};

} // namespace xdrive
