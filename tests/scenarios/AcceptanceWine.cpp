// The acceptance run of the Windows program under Wine: the examination of the Linux run (the
// same steps and screen checks, Examination.cpp), on Wine's virtual desktop, with each stage also
// checked through the program's window tree (read inside the prefix by viderur_wintree) against
// the window's layout and texts, the takeover as Win32 sees it, the cues in the capture, a clean
// end of everything in the prefix; and the kept screens set beside the Qt window's, whose
// control rectangles must be the same.
//
// What Wine cannot show is checked where the program makes its call: the keyboard layout (a
// stub under Wine's X11 driver, so the driver switches the X group itself) and the work area
// (Wine keeps a process's work area to itself) through the calls Wine logs for the program.
#include "Plan.h"
#include "Scenarios.h"

#include "../driver/WineFront.h"

#include "content/FormTexts.h"
#include "content/Resource.h"
#include "exam/Examination.h"
#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "forms/StatementRows.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace xdrive {

namespace {

// The panels that take turns in front of the main window. WinTree::Front picks the shown one by
// these design names, so their spelling has to match the window's exactly.
const std::vector<std::string> kPanels{"paStatments", "PaPassword", "paInstruction"};

// What Wine writes on the program's standard error for the calls that it cannot carry out or
// that only the calling process sees: LoadKeyboardLayoutW (a stub) and SystemParametersInfo.
const char* const kProgramDebug = "-all,fixme+keyboard,trace+system";

// A string_view does not turn into a std::string by itself and cannot be joined to one with +,
// hence this short helper for the many texts that come as views.
std::string S(std::string_view text) {
    return std::string(text);
}

// Gives position and size as the messages show them: QRect(0, 748, 1024, 20) becomes "0,748
// 1024x20".
std::string RectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Built from width and height, not from two corners: QRect's right and bottom are the last pixels
// inside, one less than left plus width and top plus height.
QRect ToQRect(const forms::Rect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

forms::Rect FromQRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Puts a block together as the memo returns it: lines counted from 1, CR LF between them and none
// after the last, so the result can be compared with the control's text as a whole.
std::string BlockText(int block) {
    std::string text;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        text += (line > 1 ? "\r\n" : "") + S(Resource::InstructionLine(block, line));
    return text;
}

// Moves on by one character after a hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The program's calls that set the work area (SPI_SETWORKAREA, 47) with SPIF_SENDCHANGE (2), as
// Wine logs them: once a call, whether it came through the A or the W function.
int WorkAreaCalls(const std::string& log) {
    // Both fragments must stand on the same line. The second one leaves out calls with other flags
    // and calls that did not return 1.
    int n = 0;
    for (const std::string& line : Lines(log))
        if (line.find("NtUserSystemParametersInfo (47, 0, ") != std::string::npos &&
            line.find(", 2) ret 1") != std::string::npos)
            ++n;
    return n;
}

// Where the tree differs from the layout: each control's rectangle for its parent's size as the
// tree has it, and with `atStart` its visibility and its text as the window is created.
std::vector<std::string> LayoutDifferences(const WinTree& tree, const forms::Window& window,
                                           bool atStart) {
    std::vector<std::string> out;
    // A control that is missing or inside the wrong parent gives one entry and is then left alone,
    // since its rectangle would mean nothing. Any other control can give up to three: place,
    // visibility and text.
    for (const forms::Control& c : window.controls) {
        const std::string name = S(c.name);
        const WinControl* w = tree.Find(name);
        if (w == nullptr) {
            out.push_back(name + " is missing");
            continue;
        }
        // The expected place is worked out from the parent's real size, not its design size, so
        // the check holds for whatever client height Wine gave the window. For a direct child that
        // is the client area, for a nested control the rectangle of its parent control.
        QSize parent = tree.client.size();
        if (c.parent != window.name) {
            const WinControl* p = tree.Find(S(c.parent));
            if (p == nullptr || w->parent != p->name) {
                out.push_back(name + " is not inside " + S(c.parent));
                continue;
            }
            parent = p->rect.size();
        }
        const QRect expected = ToQRect(forms::Placed(c, parent.width(), parent.height()));
        // StandsAsPlaced has the last word, not plain equality, because it is given the control's
        // own description along with both rectangles.
        if (!forms::StandsAsPlaced(c, FromQRect(expected), FromQRect(w->rect)))
            out.push_back(name + " at " + RectText(w->rect) + ", not " + RectText(expected));
        if (atStart && w->visible != c.visible)
            out.push_back(name + (w->visible ? " shown" : " hidden") + " at the start");
        // Memos and controls whose layout has no text are not compared. The tabs that centre a
        // status bar's text are taken off first, as the layout's text is compared without them.
        if (atStart && !c.text.empty() && c.kind != forms::Kind::Memo &&
            Untabbed(w->text) != S(c.text))
            out.push_back(name + " reads \"" + w->text + "\"");
    }
    return out;
}

// Made to be appended to a check's message: an empty list adds nothing, otherwise the text starts
// with ": ". After 12 items the rest is only counted, so 14 differences end with "; and 2 more".
std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size() && i < 12; ++i)
        s += (i == 0 ? ": " : "; ") + items[i];
    if (items.size() > 12)
        s += "; and " + std::to_string(items.size() - 12) + " more";
    return s;
}

// For a control that is not in the tree the answer is a marker such as "<no gbInstr>". It equals
// none of the expected texts, is not empty either, and names the culprit in the report.
std::string Text(const WinTree& t, const std::string& name) {
    const WinControl* c = t.Find(name);
    return c != nullptr ? Untabbed(c->text) : "<no " + name + ">";
}

// Tells the control's own visibility. A button inside a hidden panel can still count as shown, so
// the checks combine this with WinTree::Front where the panel matters.
bool IsShown(const WinTree& t, const std::string& name) {
    const WinControl* c = t.Find(name);
    return c != nullptr && c->visible;
}

// Desktop::Type takes whole characters, not bytes: two Cyrillic letters are four bytes in UTF-8
// and become two elements here.
std::u32string U32(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
}

// Follows the examination through the window tree. AnswerAllSteps calls its StepWatch methods
// while it works through the steps, and the run itself calls Keep at the moments in between. Keep
// leaves a picture and a tree file for the screens that are compared with the Qt window. The
// object holds references to the report, the front and the driver, so it must not outlive them.
class WineRun final : public StepWatch {
public:
    // The directory has to exist before Keep writes into it. The body uses out_ because the
    // parameter has already been moved from.
    WineRun(Report& r, WineFront& front, Viderur& v, std::string out)
        : r_(r), front_(front), v_(v), out_(std::move(out)) {
        std::filesystem::create_directories(out_ + "/win32");
    }

    // Reads the whole file again at each call, so a condition that polls it sees the lines Wine
    // has added since.
    std::string Log() { return ReadFile(v_.StderrPath()); }

    // The main window's client area and tree, kept for the comparison with the Qt window.
    WinTree Keep(Moment moment, int step = 0) {
        // The lines are fetched once and serve both as the kept file and as the returned tree, so
        // what is checked here and what is compared later come from the same look. The tree is
        // returned for moments without a compared screen too.
        const std::vector<std::string> lines = front_.TreeLines("TForm1");
        const ComparedScreen* screen = ComparedAt(moment, step);
        if (screen != nullptr) {
            const std::string base = out_ + "/win32/" + S(screen->name);
            v_.GrabClient().save(QString::fromStdString(base + ".png"));
            std::ofstream tree(base + ".tree");
            for (const std::string& line : lines)
                tree << line << '\n';
            kept_.insert(S(screen->name));
        }
        return ParseTree(lines);
    }
    [[nodiscard]] const std::set<std::string>& kept() const { return kept_; }

    // StepWatch: the topic page through the tree.
    void Shown(int step, int topic, const std::vector<RowBox>& rows) override {
        // Checks all the rows the window can have, not just those in use: the first n must match
        // the topic, the rest must exist but stay hidden.
        const WinTree t = Keep(Moment::TopicShown, step);
        const forms::RowTemplate& row = forms::StatementRow();
        const int n = static_cast<int>(rows.size());
        std::vector<std::string> wrong;
        for (int k = 1; k <= forms::RowCount; ++k) {
            // Row controls are named by the template's prefix and the row number, counted from 1.
            const std::string label = S(row.labelName) + std::to_string(k);
            const std::string box = S(row.boxName) + std::to_string(k);
            const WinControl* l = t.Find(label);
            const WinControl* b = t.Find(box);
            if (l == nullptr || b == nullptr) {
                wrong.push_back("row " + std::to_string(k) + " is missing");
                continue;
            }
            // With 5 statements, rows 6 and up must have both label and box hidden. Their old
            // places, texts and Tags do not matter.
            if (k > n) {
                if (l->visible || b->visible)
                    wrong.push_back("row " + std::to_string(k) + " is shown");
                continue;
            }
            // Rows count from 1 and the vector from 0, so row 1 is rows[0].
            const RowBox& place = rows[static_cast<std::size_t>(k - 1)];
            // The label takes its height from the row, while the box keeps the template's fixed
            // height; both start at the row's top.
            const QRect labelAt(row.labelLeft, place.top, row.labelWidth, place.height);
            const QRect boxAt(row.boxLeft, place.top, row.boxWidth, row.boxHeight);
            if (!l->visible || !b->visible)
                wrong.push_back("row " + std::to_string(k) + " is hidden");
            if (l->rect != labelAt)
                wrong.push_back(label + " at " + RectText(l->rect) + ", not " + RectText(labelAt));
            if (b->rect != boxAt)
                wrong.push_back(box + " at " + RectText(b->rect) + ", not " + RectText(boxAt));
            if (l->text != Resource::Statement(topic, k))
                wrong.push_back(label + " reads \"" + l->text + "\"");
            // The Tag carries the tick: "1" for ticked, "0" for not. A new topic must not inherit
            // ticks from the one before it.
            if (b->tag != "0")
                wrong.push_back(box + " has Tag " + b->tag);
        }
        const std::string tag = "step " + std::to_string(step);
        r_.Check(wrong.empty(), tag +
                                    ": the tree holds the topic's rows where the row rule puts "
                                    "them, with the statements' texts, all unticked" +
                                    Joined(wrong));
        // Steps 1 to 25 make up the first pass; from step 26 on the second pass asks with the
        // other prompt.
        const std::string prompt = S(step <= 25 ? Resource::PromptMost : Resource::PromptLeast);
        r_.Check(t.Front(kPanels) == "paStatments" && t.tag == "3" &&
                     Text(t, "gbStatments") == Resource::TopicTitle(topic) &&
                     Text(t, "ceTopInstr") == prompt &&
                     Text(t, "sbShotInstr") == exam::HintUseMouse,
                 tag + ": the topic page is in front (Stage 3) with the topic's title, the " +
                     (step <= 25 ? "first" : "second") +
                     " pass's prompt and the hint to use the mouse (title \"" +
                     Text(t, "gbStatments") + "\", status \"" + Text(t, "sbShotInstr") + "\")");
        // The focus is checked on the first topic page of each pass, the one that follows an
        // instruction page. The last reading stays in `d`, so the message names the control that
        // had the focus when the wait ended.
        if (step == 1 || step == 26) {
            WinDesktop d;
            WaitFor([&] { return (d = front_.ReadDesktop()).focus == "gbStatments"; }, 3000, 20);
            r_.Check(d.focus == "gbStatments", tag + ": the focus is in gbStatments (it is in " +
                                                   d.focus + ", " + d.focusClass + ")");
        }
    }

    // Called when the program would not go on with the ticks it had. No ticks call for one
    // message, any other refused selection for the other. The Stage must still be 3 and the ticks
    // unchanged, so that the person can correct the answer.
    void Refused(int step, int, const std::vector<int>& ticked) override {
        const WinTree t = Keep(Moment::TopicRefused, step);
        const std::string expected = S(ticked.empty() ? exam::RefusalNone : exam::RefusalTooMany);
        r_.Check(Text(t, "sbShotInstr") == expected && t.tag == "3" && Ticks(t) == ticked,
                 "step " + std::to_string(step) + ": the status line tells the refusal (\"" +
                     Text(t, "sbShotInstr") + "\"), the ticks stay in the boxes' Tags");
    }

    // Reads the tree without Keep, since no picture is wanted at this point. The comparison with
    // `ticked` is of whole lists and relies on both being in ascending row order.
    void Ticked(int step, int, const std::vector<int>& ticked) override {
        const WinTree t = front_.Tree("TForm1");
        r_.Check(Ticks(t) == ticked && Text(t, "sbShotInstr") == FormTexts::Form1::HintAfterClick,
                 "step " + std::to_string(step) +
                     ": the clicked boxes have Tag 1, the others 0; the status line says how to "
                     "go on");
    }

    // The memo must hold the second block in full. The Stage goes back from 3 to 2 here, before
    // the second pass starts.
    void SecondInstruction() override {
        const WinTree t = Keep(Moment::SecondInstruction);
        r_.Check(t.Front(kPanels) == "paInstruction" && t.tag == "2" &&
                     Text(t, "gbInstr") == Resource::InstructionHeading(2) &&
                     Text(t, "mInstruction") == BlockText(2) && IsShown(t, "bbTest") &&
                     IsShown(t, "gbExample"),
                 "after step 25 the tree shows the second instruction block under its heading "
                 "(Stage 2)");
    }

private:
    // Reads the ticks back from the Tags, in ascending row order. Hidden boxes are passed over, so
    // a row that the current topic does not use cannot add a tick.
    std::vector<int> Ticks(const WinTree& t) {
        std::vector<int> picked;
        for (int k = 1; k <= forms::RowCount; ++k)
            if (const WinControl* b = t.Find(S(forms::StatementRow().boxName) + std::to_string(k));
                b != nullptr && b->visible && b->tag == "1")
                picked.push_back(k);
        return picked;
    }

    Report& r_;
    WineFront& front_;
    Viderur& v_;
    std::string out_;
    // The names of the screens this run has written. CompareWithQt goes by them and not by the
    // files, so a tree left in the directory by an earlier run is not taken for a new one.
    std::set<std::string> kept_;
};

// Looks in three fixed directories, in this order, and not along PATH. When the tool is in none of
// them the bare name comes back.
std::string Which(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/" + name;
        if (std::filesystem::exists(path))
            return path;
    }
    return name;
}

// The kept screens of both front ends, side by side (with the difference as a third picture),
// and their trees compared control by control.
void CompareWithQt(Report& r, const RunArgs& args, const QSize& client,
                   const std::set<std::string>& kept) {
    const std::string out = args.options.outDir;
    const std::string qtDir = out + "/qt";
    // The Qt window is drawn at the client size of the Win32 window: controls that follow the
    // window's size could not have equal rectangles otherwise. The offscreen platform keeps it off
    // the display the run uses.
    Process qt({args.qtStages, "--width", std::to_string(client.width()), "--height",
                std::to_string(client.height()), "--out", qtDir},
               {{"QT_QPA_PLATFORM", "offscreen"}}, out + "/qt-stages-stdout.txt",
               out + "/qt-stages-stderr.txt");
    const auto status = qt.Wait(180000);
    if (!r.Check(status && *status == 0, "the Qt window draws the same screens offscreen at " +
                                             std::to_string(client.width()) + " x " +
                                             std::to_string(client.height())))
        return;
    std::filesystem::create_directories(out + "/side-by-side");
    for (const ComparedScreen& screen : ComparedScreens) {
        const std::string name = S(screen.name);
        // A screen that was not reached counts as a failure, and the comparison goes on with the
        // next one.
        if (!kept.count(name)) {
            r.Check(false, "screen " + name + ": the Win32 window's screen was kept");
            continue;
        }
        const WinTree win = ParseTree(Lines(ReadFile(out + "/win32/" + name + ".tree")));
        const WinTree q = ParseTree(Lines(ReadFile(qtDir + "/" + name + ".tree")));
        std::vector<std::string> differ;
        // Windows without a design name have no counterpart to be found by. For the others one
        // difference is reported, the rectangle before the visibility. The loop after this one
        // looks the other way, for controls that only the Qt window has.
        for (const WinControl& w : win.controls) {
            if (w.name == "-")
                continue;
            const WinControl* c = q.Find(w.name);
            if (c == nullptr)
                differ.push_back(w.name + " only in the Win32 window");
            else if (c->rect != w.rect)
                differ.push_back(w.name + " Win32 " + RectText(w.rect) + ", Qt " +
                                 RectText(c->rect));
            else if (c->visible != w.visible)
                differ.push_back(w.name + (w.visible ? " shown" : " hidden") +
                                 " in the Win32 window only");
        }
        for (const WinControl& c : q.controls)
            if (win.Find(c.name) == nullptr)
                differ.push_back(c.name + " only in the Qt window");
        // The tree has to be found and have controls: two empty trees would show no difference and
        // pass.
        r.Check(q.found && !q.controls.empty() && differ.empty(),
                "screen " + name + ": every control has the same rectangle in both front ends" +
                    Joined(differ));

        const std::string qtPng = qtDir + "/" + name + ".png";
        const std::string winPng = out + "/win32/" + name + ".png";
        const std::string diffPng = out + "/side-by-side/" + name + "-difference.png";
        // ImageMagick's compare writes the number of differing pixels to standard error, which is
        // why that goes to the file read below. It ends with status 1 when the pictures differ, so
        // its status is not judged. The fuzz lets colours that are nearly equal count as the same.
        Process compare({Which("compare"), "-metric", "AE", "-fuzz", "8%", qtPng, winPng, diffPng},
                        {}, "", out + "/side-by-side/" + name + "-difference.txt");
        // The difference picture is an input of montage, so compare has to end first.
        compare.Wait(60000);
        Process montage({Which("montage"), "-label", "Qt", qtPng, "-label", "Win32 under Wine",
                         winPng, "-label", "difference", diffPng, "-tile", "3x1", "-geometry",
                         "+8+8", out + "/side-by-side/" + name + ".png"},
                        {}, "", out + "/side-by-side/" + name + "-montage.txt");
        const auto made = montage.Wait(60000);
        const auto differing = Lines(ReadFile(out + "/side-by-side/" + name + "-difference.txt"));
        // A note and not a check: differing pixels do not fail the run, the rectangles and the
        // visibility decide.
        r.Note("screen " + name + ": " + (differing.empty() ? "?" : differing.front()) +
               " pixels differ by more than 8 %" +
               (made && *made == 0 ? "" : " (the side-by-side picture could not be made)"));
    }
}

} // namespace

// Runs the Windows program from an untouched desktop to an empty prefix, and looks at each stage
// twice: by pixels on the screen and by the controls' texts, Tags and places. The helper must be
// up before the program and stay until the prefix's processes have been listed; the Qt comparison
// comes last, from the files that WineRun has kept. A missing helper, main window or about box and
// unfinished steps end the run at once with 1, other failures are collected first.
int AcceptanceWine(Desktop& desk, Report& r, const RunArgs& args) {
    const QRect screen(0, 0, desk.width(), desk.height());
    r.Check(screen.size() == QSize(1024, 768), "the screen is 1024 x 768");
    if (!r.Check(!args.windowTree.empty(), "the window tree helper is given (--window-tree)"))
        return 1;
    const std::string out = args.options.outDir;

    // The prefix's desktop comes up with the helper, before the program.
    WineFront front(args.windowTree, out);
    if (!r.Check(front.StartHelper(60000), "the window tree helper runs inside the prefix"))
        return 1;
    const WinDesktop before = front.ReadDesktop();
    // Read by a process of its own, because Wine fixes the work area for a process and a running
    // helper would go on telling the old one.
    const auto areaBefore = front.FreshWorkArea();
    // The taskbar's 20 pixels start at y 748 and end at 768, the screen's lower edge, which leaves
    // a work area 748 high.
    r.Check(before.screen == QSize(1024, 768) && before.taskbarExists && before.taskbarVisible &&
                before.taskbar == QRect(0, 748, 1024, 20) && areaBefore &&
                *areaBefore == QRect(0, 0, 1024, 748),
            "before the start Wine's desktop is 1024 x 768 with its taskbar shown at the bottom, "
            "and the work area excludes it (taskbar " +
                RectText(before.taskbar) + ", work area " +
                (areaBefore ? RectText(*areaBefore) : "unknown") + ")");
    // Wine's keyboard layout call changes nothing on the X display: the layouts a person
    // switches between are the keymap's groups, us first.
    const auto layouts = desk.Layouts();
    // The us group is locked only when both layouts are where they are expected, since LockGroup
    // goes by index: 0 is us, 1 is ru.
    r.Check(layouts.size() == 2 && layouts[0] == "us" && layouts[1] == "ru" && desk.LockGroup(0),
            "the X keymap holds the us and ru layouts, us active");

    const std::string capture = out + "/capture.raw";
    Process recorder({"/usr/bin/parecord", "--raw", "--latency-msec=10",
                      "--device=@DEFAULT_MONITOR@", "--rate=22050", "--channels=1",
                      "--format=s16le", capture},
                     {}, "", out + "/parecord.txt");
    SleepMs(400);
    // Both cue times are counted from here, as in the Linux run.
    const auto captureStart = Clock::now();

    Options options = args.options;
    // This value replaces one the caller has set, because the checks of the log depend on it.
    // LC_ALL below is only filled in when the caller gave none.
    options.env["WINEDEBUG"] = kProgramDebug;
    // Wine reads typed characters through the C library's locale: one that exists and is
    // UTF-8, or Cyrillic letters get lost. (The program's texts go through the W functions, so
    // the ANSI code page that follows from it, 1252, shows in none of them.)
    options.env.try_emplace("LC_ALL", "C.UTF-8");
    options.timeoutMs = std::max(options.timeoutMs, 10000);
    // With the front handed over, the driver works through Wine and not through its default. The
    // three objects refer to one another, and they are destroyed in reverse order: run, driver,
    // front.
    Viderur v(desk, r, options, &front);
    WineRun run(r, front, v, out);
    const bool started = v.Start();
    // Launch time in milliseconds after captureStart, counted back from the painted window.
    const double startAt = MsSince(captureStart) - v.msToPainted;
    if (!r.Check(started, "viderur.exe starts and paints its main window (" +
                              std::to_string(static_cast<int>(v.msToPainted)) + " ms)"))
        return 1;
    v.Shot("start");

    // Stage 0: the desktop taken over, the empty sign-in panel.
    r.Check(WaitFor([&] { return !front.ReadDesktop().taskbarVisible; }, 5000, 20),
            "from the start the taskbar is hidden (Shell_TrayWnd not visible)");
    const auto areaAfter = front.FreshWorkArea();
    r.Check(areaAfter && *areaAfter == screen,
            "a process started now is given the whole screen as its work area (" +
                (areaAfter ? RectText(*areaAfter) : "unknown") + ")");
    // The wait ends with the first logged call; the second count then fails if the program has
    // made more than one.
    r.Check(WaitFor([&] { return WorkAreaCalls(run.Log()) > 0; }, 3000) &&
                WorkAreaCalls(run.Log()) == 1,
            "the program sets the work area once at the start (SPI_SETWORKAREA with "
            "SPIF_SENDCHANGE, as Wine logs it)");
    // The Russian layout must not be in the log yet. The program asks for it only after the about
    // box's OK, and that is checked in Stage 1.
    r.Check(Count(run.Log(), "LoadKeyboardLayout") > 0 &&
                run.Log().find("L\"00000409\", flags 1") != std::string::npos &&
                run.Log().find("00000419") == std::string::npos,
            "the program asks for the English (US) layout 00000409 with KLF_ACTIVATE at the "
            "start, as Wine logs it");
    WinTree t = run.Keep(Moment::Start);
    // A maximised window's frame reaches past the screen's edges, so its top is negative while the
    // client area starts at x 0.
    r.Check(t.visible && t.zoomed && t.client.left() == 0 && t.client.width() == 1024 &&
                t.frame.top() < 0 && t.caption == FormTexts::Form1::Caption,
            "the main window \"" + t.caption + "\" is maximised across the screen's width (" +
                RectText(t.client) + ")");
    // QRect's bottom is the last row inside, so one is added to get the edge: a rectangle 20 high
    // at y 748 has its bottom at 767 and ends at 768.
    r.Note("its client area ends at y " + std::to_string(t.client.bottom() + 1) +
           ": Wine maximises within the work area the process had when it started");
    if (const WinControl* group = t.Find("gbStatments"), *button = t.Find("bbContinue"),
        *status = t.Find("sbShotInstr");
        group != nullptr && button != nullptr && status != nullptr) {
        // The button's place is relative to the group, so the group's top is added to reach the
        // status line's coordinates. With the group at 10, the button's last row at 690 and the
        // status line at 695, 10 + 690 + 1 - 695 gives 6 covered pixels.
        const int hidden = group->rect.top() + button->rect.bottom() + 1 - status->rect.top();
        if (hidden > 1)
            r.Note("at this client height the status line covers the lower " +
                   std::to_string(hidden) + " px of bbContinue");
    }
    // The main window's Tag holds the Stage throughout: 0 sign-in, 1 subject details, 2
    // instruction, 3 topics, 4 thank-you page.
    r.Check(t.tag == "0" && t.Front(kPanels) == "PaPassword",
            "the sign-in panel is in front and the Stage is 0");
    // Texts and visibility can be compared with the layout only now, before the program's stages
    // change them.
    const auto startDiff = LayoutDifferences(t, forms::MainForm(), true);
    r.Check(startDiff.empty(), "every control of the main window stands where the layout puts it "
                               "for this client size, shown or hidden and titled as it says" +
                                   Joined(startDiff));
    r.Check(v.WhiteIn(v.CodeField()) < 100 && v.WhiteIn(v.NameField()) < 100,
            "the sign-in panel shows no field before the about box's OK");

    // The system menu from the title bar's icon, the about box, OK.
    const auto icon = front.CaptionIcon();
    // Without a point for the icon nothing is clicked, and the check below fails on the missing
    // menu.
    const auto menu = icon ? v.OpenMenuByClickOnScreen(*icon) : std::nullopt;
    r.Check(menu.has_value(), "a click on the title bar's icon opens the system menu");
    v.Shot("system-menu");
    r.Check(v.ChooseAbout(), "\"О программе\" is chosen at the end of the system menu");
    const bool aboutShown = WaitFor([&] { return v.AboutBox().has_value(); }, 5000);
    v.Shot("about-box");
    if (!r.Check(aboutShown, "the about box opens") ||
        !r.Check(v.process().Running(), "the program is still running"))
        return 1;
    {
        const auto g = v.AboutBox();
        r.Check(g && g->size() == QSize(298, 225), "the about box's client area is 298 x 225");
        // The centre is half of 1024 x 768. The vertical tolerance is wider because the client
        // area is measured, and the title bar above it pushes its middle below the window's.
        r.Check(g && std::abs(g->center().x() - 512) <= 2 && std::abs(g->center().y() - 384) <= 12,
                "the about box is centred on the screen");
        const WinTree about = front.Tree("TAboutBox");
        const auto aboutDiff = LayoutDifferences(about, forms::AboutForm(), true);
        r.Check(about.caption == FormTexts::AboutBox::Caption && aboutDiff.empty(),
                "the about box's controls stand where its layout puts them, with its texts" +
                    Joined(aboutDiff));
        WinDesktop d;
        // Focus and foreground window have to be right in the same reading; `d` keeps the last one
        // for the message.
        r.Check(WaitFor(
                    [&] {
                        d = front.ReadDesktop();
                        return d.focus == "OKButton" && d.foreground == "TAboutBox";
                    },
                    3000, 20),
                "the about box is in front with the focus on OK (" + d.focus + ")");
    }
    r.Check(v.ClickAboutOk(), "OK hides the about box");

    // Stage 1: subject details.
    r.Check(WaitFor([&] { return v.WhiteIn(v.CodeField()) > 4000; }, 5000),
            "the code and name fields show");
    t = run.Keep(Moment::SubjectDetails);
    // The tree is read again until the Stage is 1, and `t` is left with that reading, so the
    // checks that follow do not judge a window caught halfway.
    r.Check(WaitFor([&] { return (t = front.Tree("TForm1")).tag == "1"; }, 2000, 20),
            "the main window's Tag holds Stage 1 (it holds " + t.tag + ")");
    r.Check(IsShown(t, "GroupBoxUser") && IsShown(t, "GroupBoxPasswrd") && IsShown(t, "BtnEnter") &&
                IsShown(t, "BtnExit") && Text(t, "GroupBoxUser") == exam::CaptionSubjectCode &&
                Text(t, "GroupBoxPasswrd") == exam::CaptionSubjectName &&
                Text(t, "EditUser").empty() && Text(t, "EditPassword").empty(),
            "both groups and buttons shown, the captions ask for the subject's code and surname, "
            "both fields empty");
    r.Check(WaitFor([&] { return front.ReadDesktop().focus == "EditUser"; }, 3000, 20),
            "the focus is in the code field");
    r.Check(WaitFor([&] { return run.Log().find("L\"00000419\", flags 1") != std::string::npos; },
                    3000),
            "the program asks for the Russian layout 00000419 with KLF_ACTIVATE, as Wine logs it");
    // This has to come before any typing: the Cyrillic letters are on the keycodes of the ru
    // group, and the program's own request does not switch the X keyboard.
    r.Check(desk.LockGroup(1) && desk.ActiveLayout() == "ru",
            "the driver switches the X keyboard to the ru group, as Windows would");
    v.Shot("subject-details");
    CheckSunkenEdges(v, {{"the code field", v.CodeField()}, {"the name field", v.NameField()}});
    // White pixels of the empty field, the figure that typed letters must lower.
    const int emptyCode = v.WhiteIn(v.CodeField());
    const std::u32string missing1 = desk.Type(U32(SubjectCode));
    r.Check(WaitFor([&] { return v.WhiteIn(v.CodeField()) < emptyCode - 20; }, 3000),
            "the typed code shows in the code field, which has the focus");
    desk.Click(v.NameField().center().x(), v.NameField().center().y());
    const int emptyName = v.WhiteIn(v.NameField());
    const std::u32string missing2 = desk.Type(U32(SubjectName));
    r.Check(missing1.empty() && missing2.empty(),
            "the code and the Cyrillic surname are typed through the keycodes of the ru group");
    r.Check(WaitFor([&] { return v.WhiteIn(v.NameField()) < emptyName - 60; }, 3000),
            "the surname shows in the name field, unmasked");
    // The pixel count shows only that something was written. The texts in the tree prove that each
    // letter arrived, and unchanged.
    r.Check(WaitFor(
                [&] {
                    const WinTree now = front.Tree("TForm1");
                    return Text(now, "EditUser") == SubjectCode &&
                           Text(now, "EditPassword") == SubjectName;
                },
                3000),
            "the fields hold \"" + S(SubjectCode) + "\" and \"" + S(SubjectName) + "\"");
    // Kept once both texts are complete, so the picture does not show a half-typed name.
    run.Keep(Moment::SubjectTyped);
    v.Shot("subject-typed");

    // Stage 2: the first instruction page.
    v.Enter();
    r.Check(WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 5000),
            "the first instruction page shows its text");
    CheckSunkenEdges(v, {{"the memo", v.Memo()}});
    // Win32's idea of the pointer and the real X pointer can differ under Wine, so both must be at
    // the corner in the same look.
    r.Check(WaitFor(
                [&] {
                    return front.ReadDesktop().cursor == QPoint(0, 0) &&
                           desk.Pointer() == std::make_pair(0, 0);
                },
                2000),
            "the pointer is at (0, 0) right after the subject details, for Win32 and on the X "
            "display");
    r.Check(v.desk.Pixel(v.SampleSpot().x(), v.SampleSpot().y()) == PageColour,
            "the sample area has the page colour (it is " +
                ToString(v.desk.Pixel(v.SampleSpot().x(), v.SampleSpot().y())) + ")");
    t = run.Keep(Moment::FirstInstruction);
    r.Check(t.tag == "2" && t.Front(kPanels) == "paInstruction" && !IsShown(t, "PaPassword") &&
                Text(t, "gbInstr") == Resource::InstructionHeading(1) &&
                Text(t, "mInstruction") == BlockText(1),
            "Stage 2: the sign-in panel hidden, the first instruction block under its heading");
    v.Shot("instruction-1");
    // The restart at the end must bring back exactly this picture.
    const QImage firstPage = v.GrabClient();

    // `run` is the watcher, so each of its checks on the tree happens while the step's page is
    // still on the screen.
    const auto finished = AnswerAllSteps(v, run);
    if (!finished)
        return 1;

    // Stage 4: the thank-you page.
    r.Check(
        WaitFor(
            [&] { return CountPixels(desk.Grab(v.Memo()), QRect(0, 0, 990, 345), IsBlue) > 300; },
            3000),
        "the thank-you page shows blue text");
    r.Check(WaitFor(
                [&] {
                    return front.ReadDesktop().cursor == QPoint(0, 0) &&
                           desk.Pointer() == std::make_pair(0, 0);
                },
                2000),
            "the pointer is at (0, 0) at the end, for Win32 and on the X display");
    t = run.Keep(Moment::ThankYou);
    // The closing text is written into the instruction memo, so the panel in front is
    // paInstruction again and the heading is still that of the second block.
    r.Check(t.tag == "4" && t.Front(kPanels) == "paInstruction" &&
                Text(t, "gbInstr") == Resource::InstructionHeading(2) &&
                Text(t, "mInstruction") == "\r\n\r\n\r\n" + S(FormTexts::Form1::FinishLine1) +
                                               "\r\n" + S(FormTexts::Form1::FinishLine2) &&
                !IsShown(t, "bbTest") && !IsShown(t, "gbExample") && !IsShown(t, "bbEnterExample"),
            "Stage 4: three empty lines and the two closing lines, the sample and the buttons "
            "gone, under the second block's heading");
    v.Shot("thank-you");

    // Alt+Space opens the system menu too; Esc closes it and changes nothing.
    r.Check(v.OpenMenuByKey().has_value(), "Alt+Space opens the system menu on the thank-you page");
    v.Shot("system-menu-by-key");
    desk.Tap("Escape");
    // The Tag belongs to the window itself, so the tree is asked for without the controls inside.
    r.Check(WaitFor([&] { return !v.MenuOpen(); }, 3000) && v.process().Running() &&
                front.Tree("TForm1", false).tag == "4",
            "Esc closes the menu; the program stays at Stage 4");
    SleepMs(2500); // the finish cue plays out

    // OK in the about box restarts the examination for the same person: the first instruction
    // page comes back exactly as it was the first time.
    r.Check(v.OpenMenuByKey().has_value() && v.ChooseAbout() &&
                WaitFor([&] { return v.AboutBox().has_value(); }, 5000) && v.ClickAboutOk(),
            "the about box opens on the thank-you page, and its OK hides it");
    QImage again;
    const bool asBefore = WaitFor([&] { return (again = v.GrabClient()) == firstPage; }, 5000);
    r.Check(asBefore,
            "after OK the first instruction page looks exactly as it did the first time (" +
                std::to_string(DifferingPixels(again, firstPage)) + " pixels differ)");
    // Kept apart from `t`, which goes on holding the thank-you page: its client size is needed for
    // the Qt comparison, after the window is gone.
    const WinTree restarted = front.Tree("TForm1");
    r.Check(restarted.tag == "2" && Text(restarted, "mInstruction") == BlockText(1) &&
                IsShown(restarted, "bbTest") && IsShown(restarted, "gbExample") &&
                IsShown(restarted, "bbEnterExample"),
            "Stage 2: the first block, the sample and both buttons shown again");
    v.Shot("instruction-1-again");

    // The close box.
    const auto close = front.CloseBox();
    if (close)
        desk.Click(close->x(), close->y());
    const auto status = v.WaitExit(10000);
    r.Check(close && status && *status == 0, "the close box ends the program with status 0 (" +
                                                 (status ? std::to_string(*status) : "running") +
                                                 ")");
    // One call from the start and one from closing make two. The log is read after the program's
    // end.
    r.Check(WorkAreaCalls(run.Log()) == 2, "closing sets the work area once more, as Wine logs it");
    // The helper is a process of its own and still answers after the program has ended.
    const WinDesktop after = front.ReadDesktop();
    r.Check(!after.taskbarVisible, "after the end the taskbar stays hidden");
    v.Shot("closed");
    std::vector<std::string> left;
    for (const std::string& p : front.Processes())
        if (p == "viderur.exe")
            left.push_back(p);
    r.Check(left.empty(), "viderur.exe is gone from the prefix's processes");
    // The helper is itself a process of the prefix: as long as it ran, wineserver -w would wait
    // for it until the time ran out.
    front.StopHelper();
    Process server({front.wineserver(), "-w"}, {}, "", out + "/wineserver.txt");
    const auto ended = server.Wait(60000);
    r.Check(ended && *ended == 0,
            "nothing is left running in the prefix: wineserver -w returns (services, desktop)");

    SleepMs(300);
    recorder.Signal(SIGINT);
    recorder.Wait(3000);
    // The capture is read only after the recorder was stopped and waited for. Both times are
    // handed over in seconds.
    CheckCues(r, capture, startAt / 1000.0,
              std::chrono::duration<double>(*finished - captureStart).count(), 3.0);

    const auto errLines = Lines(run.Log());
    int own = 0;
    for (const std::string& line : errLines)
        if (line.find(":trace:") == std::string::npos && line.find(":fixme:") == std::string::npos)
            ++own;
    r.Note("the program wrote " + std::to_string(own) +
           " lines on standard error besides Wine's log of its calls");

    // The comparison is optional: without the Qt program's path it is skipped and nothing is
    // reported as failed.
    if (!args.qtStages.empty())
        CompareWithQt(r, args, t.client.size(), run.kept());
    return r.failures() == 0 ? 0 : 1;
}

} // namespace xdrive
