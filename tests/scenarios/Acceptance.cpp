// The acceptance run: one whole examination as the operator and the examined person go through
// it, with the desktop (panel, work area, keyboard group, pointer, sound) checked at each stage.
#include "Scenarios.h"

#include "content/Resource.h"

#include <csignal>
#include <cstdio>
#include <utility>

namespace xdrive {

// Takes one person through the whole examination and judges it from outside, by window states, the
// pointer and counted pixels. Each stage starts from the screen that the one before it left, so
// the blocks cannot be reordered. The run gives up with 1 where nothing further could work (no
// main window, no about box, steps not finished); other failed checks are collected in the report
// and turn the result into 1 at the end.
int Acceptance(Desktop& desk, Report& r, const RunArgs& args) {
    const QRect screen(0, 0, desk.width(), desk.height());
    r.Check(screen.size() == QSize(1024, 768), "the screen is 1024 x 768");
    // Without a panel here, the later check that it is unmapped would pass although the program
    // had hidden nothing.
    r.Check(WaitFor([&] { return desk.PanelShown() && desk.WorkArea() != screen; }, 8000, 20),
            "before the start a panel is up and the work area excludes it");
    r.Note("work area before the start: " + std::to_string(desk.WorkArea().width()) + " x " +
           std::to_string(desk.WorkArea().height()));

    // The recorder has to run before the program, or the start cue could be cut off. The capture
    // is raw mono at 22050 samples of 2 bytes, so one second takes 44100 bytes and nothing in the
    // file tells its format.
    const std::string capture = args.options.outDir + "/capture.raw";
    Process recorder({"/usr/bin/parecord", "--raw", "--latency-msec=10",
                      "--device=@DEFAULT_MONITOR@", "--rate=22050", "--channels=1",
                      "--format=s16le", capture},
                     {}, "", args.options.outDir + "/parecord.txt");
    SleepMs(400);
    // Time zero for both cue times. It is taken after the pause, so parecord may already have been
    // recording for part of those 400 ms.
    const auto captureStart = Clock::now();

    Viderur v(desk, r, args.options);
    const bool started = v.Start();
    // Counts back from now to the launch, in milliseconds: when 2600 have passed since
    // captureStart and the painting took 900, the launch was at 1700.
    const double startAt = MsSince(captureStart) - v.msToPainted;
    if (!r.Check(started, "the program starts and paints its main window (" +
                              std::to_string(static_cast<int>(v.msToPainted)) + " ms)"))
        return 1;
    v.Shot("start");

    // Stage 0: the desktop taken over, the empty sign-in panel.
    r.Check(WaitFor([&] { return !desk.PanelShown() && desk.WorkArea() == screen; }, 1500, 10),
            "from the start the panel is unmapped and the work area is the whole screen");
    r.Check(desk.ActiveLayout() == "us",
            "the keyboard group at the start is us (it is " + desk.ActiveLayout() + ")");
    r.Check(v.Client().width() >= 1014, "the main window fills the screen's width");
    // An empty field on show is mostly white, so a count under 100 means that none is there; for
    // the code field the same measure must later exceed 4000.
    r.Check(v.WhiteIn(v.CodeField()) < 100 && v.WhiteIn(v.NameField()) < 100,
            "the sign-in panel shows no field before the about box's OK");

    // The window menu, the about box, OK.
    const QRect c = v.Client();
    const auto menu = v.OpenMenuByClick(QPoint(c.width() / 2, c.height() / 2));
    r.Check(menu.has_value(), "a right click opens the window menu");
    v.Shot("window-menu");
    r.Check(v.ChooseAbout(), "\"О программе\" is chosen in the window menu");
    const bool aboutShown = WaitFor([&] { return v.AboutBox().has_value(); }, 5000);
    v.Shot("about-box");
    if (!aboutShown)
        for (WindowId w : desk.Clients())
            r.Note("window \"" + desk.Name(w) + "\" of process " + std::to_string(desk.Pid(w)) +
                   (desk.Viewable(w) ? ", mapped" : ", not mapped"));
    // The second check is reached only when the first holds, so a missing box is reported once.
    if (!r.Check(aboutShown, "the about box opens") ||
        !r.Check(v.process().Running(), "the program is still running"))
        return 1;
    if (const auto g = v.AboutBox()) {
        r.Check(g->size() == QSize(298, 225), "the about box's client area is 298 x 225");
        // The window manager places a new window after it is mapped: on a busy machine the
        // first look can come before that.
        const bool centred = WaitFor(
            [&] {
                // QRect rounds the centre down: 298 pixels from x 363 end at 660, which gives 511
                // and not 512. The tolerance of two pixels takes that in.
                const auto now = v.AboutBox();
                return now && std::abs(now->center().x() - 512) <= 2;
            },
            2000);
        const auto at = v.AboutBox();
        r.Check(centred, "the about box is centred (its centre is at x " +
                             std::to_string(at ? at->center().x() : -1) + ")");
    }
    r.Check(v.ClickAboutOk(), "OK hides the about box");

    // Stage 1: subject details.
    r.Check(WaitFor([&] { return v.WhiteIn(v.CodeField()) > 4000; }, 5000),
            "the code and name fields show");
    r.Check(WaitFor([&] { return desk.ActiveLayout() == "ru"; }, 2000),
            "the keyboard group is ru for the subject details (it is " + desk.ActiveLayout() + ")");
    v.Shot("subject-details");
    CheckSunkenEdges(v, {{"the code field", v.CodeField()}, {"the name field", v.NameField()}});
    // Dark letters lower the number of white pixels, so typing shows as a drop against this
    // figure, which must be taken before the first key.
    const int emptyCode = v.WhiteIn(v.CodeField());
    const std::u32string missing1 = desk.Type(U"4711");
    r.Check(WaitFor([&] { return v.WhiteIn(v.CodeField()) < emptyCode - 20; }, 2000),
            "the typed code shows in the code field, which has the focus");
    r.Check(v.ClickField(v.NameField()), "a click into the name field gives it the focus");
    // Measured after the click, so that a change the focus makes in the field is not taken for
    // typed letters.
    const int emptyName = v.WhiteIn(v.NameField());
    const std::u32string missing2 = desk.Type(U"Иванова А.Б.");
    r.Check(missing1.empty() && missing2.empty(),
            "the code and the Cyrillic surname are typed through the keycodes of the ru group");
    r.Check(WaitFor([&] { return v.WhiteIn(v.NameField()) < emptyName - 60; }, 2000),
            "the surname shows in the name field, unmasked");
    // The last letters may still be on their way: the picture is taken once the field has
    // stopped changing.
    for (int before = -1, now = v.WhiteIn(v.NameField()), looks = 0; now != before && looks < 20;
         ++looks) {
        SleepMs(100);
        // The old count moves to `before` while the new one goes to `now`. With counts of 5200,
        // 5150 and 5150 the loop ends after its second pass; a field that keeps changing is given
        // up after 20 looks, about two seconds.
        before = std::exchange(now, v.WhiteIn(v.NameField()));
    }
    v.Shot("subject-typed");

    // Stage 2: the first instruction page.
    v.Enter();
    r.Check(WaitFor([&] { return desk.Pointer() == std::make_pair(0, 0); }, 1000),
            "the pointer is at (0, 0) right after the subject details");
    // A third of the memo's 990 x 345 pixels, 113850, must be white.
    r.Check(WaitFor([&] { return v.WhiteIn(v.Memo()) > 990 * 345 / 3; }, 5000),
            "the first instruction page shows its text");
    CheckSunkenEdges(v, {{"the memo", v.Memo()}});
    r.Check(desk.ActiveLayout() == "ru", "the keyboard group stays ru");
    r.Check(v.desk.Pixel(v.SampleSpot().x(), v.SampleSpot().y()) == PageColour,
            "the sample area has the page colour (it is " +
                ToString(v.desk.Pixel(v.SampleSpot().x(), v.SampleSpot().y())) + ")");
    v.Shot("instruction-1");
    // Kept for the restart after the thank-you page, which must bring back this very picture.
    const QImage firstPage = v.GrabClient();

    StepWatch quiet;
    // Empty when the steps could not be finished, and then there is no thank-you page to look at;
    // otherwise the moment that the finish cue is measured against.
    const auto finished = AnswerAllSteps(v, quiet);
    if (!finished)
        return 1;
    const Clock::time_point finishAt = *finished;
    // Stage 4: the thank-you page.
    r.Check(
        WaitFor(
            [&] { return CountPixels(desk.Grab(v.Memo()), QRect(0, 0, 990, 345), IsBlue) > 300; },
            3000),
        "the thank-you page shows blue text");
    r.Check(WaitFor([&] { return desk.Pointer() == std::make_pair(0, 0); }, 1000),
            "the pointer is at (0, 0) at the end");
    v.Shot("thank-you");
    SleepMs(2500); // the finish cue plays out

    // OK in the about box restarts the examination for the same person: the first instruction
    // page comes back exactly as it was the first time.
    const QRect c2 = v.Client();
    r.Check(v.OpenMenuByClick(QPoint(c2.width() / 2, c2.height() / 2)).has_value(),
            "the window menu opens on the thank-you page");
    r.Check(v.ChooseAbout() && WaitFor([&] { return v.AboutBox().has_value(); }, 5000) &&
                v.ClickAboutOk(),
            "the about box opens on the thank-you page, and its OK hides it");
    QImage again;
    // The assignment keeps the last grab, so the number of differing pixels in the message belongs
    // to the picture that was compared last. Equality is exact; the polling gives the window time
    // to redraw.
    const bool asBefore = WaitFor([&] { return (again = v.GrabClient()) == firstPage; }, 3000);
    r.Check(asBefore,
            "after OK the first instruction page looks exactly as it did the first time (" +
                std::to_string(DifferingPixels(again, firstPage)) + " pixels differ)");
    v.Shot("instruction-1-again");

    // Close from the window menu.
    r.Check(v.OpenMenuByClick(QPoint(c2.width() / 2, c2.height() / 2)).has_value(),
            "the window menu opens on the instruction page");
    r.Check(v.ChooseClose(), "Close is chosen in the window menu");
    const auto status = v.WaitExit(5000);
    r.Check(status && *status == 0, "the program ends with status 0 (" +
                                        (status ? std::to_string(*status) : "running") + ")");
    r.Check(desk.WorkArea() == screen && !desk.PanelShown(),
            "after Close the work area is still the whole screen and the panel stays hidden");
    v.Shot("closed");

    // The two cues, in order.
    SleepMs(300);
    // The recorder is stopped and waited for before CheckCues reads its file, or the end of the
    // capture could still be unwritten.
    recorder.Signal(SIGINT);
    recorder.Wait(3000);
    // Both times count from captureStart, in seconds; startAt is in milliseconds and is converted
    // here.
    CheckCues(r, capture, startAt / 1000.0,
              std::chrono::duration<double>(finishAt - captureStart).count(), 1.5);
    const auto errLines = Lines(ReadFile(v.StderrPath()));
    r.Note("the program wrote " + std::to_string(errLines.size()) + " lines on standard error");
    for (std::size_t i = 0; i < errLines.size() && i < 10; ++i)
        r.Note("  " + errLines[i]);
    return r.failures() == 0 ? 0 : 1;
}

} // namespace xdrive
