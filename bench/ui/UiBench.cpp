// Times the main window from inside the program, on the current desktop or offscreen:
//   - start to first painted frame: from the process's start (as its parent saw it) to the end
//     of the window's first paint, over fresh processes (the benchmark runs itself again with
//     --first-frame for each start), median and worst; and the part of it spent in main();
//   - ShowTopic plus the repaint of the topic page, for each of the 25 topics after the one
//     before it, median and worst of the repetitions;
//   - Enter to the next topic painted the way a person meets it, short of the X server: a box
//     ticked, the release of Enter handed to the window, the window's repaint of what changed
//     and its hand-over to the window system, over the 48 topic steps of whole examinations
//     (one after another on one window, each with time to read its instructions);
//   - the load of a checkbox picture from the resources.
// The desktop is the null backend's: nothing on the desktop changes.
//   viderur_ui_bench [--starts N] [--repeats R] [--examinations E] [--paints]
// --paints lists what the window paints at one Enter step: each widget and the area it paints.
// To profile only the timed part of the Enter steps, give perf a control pipe and name it in
// VIDERUR_PERF_CTL: perf record -D -1 --control=fifo:FIFO ... with VIDERUR_PERF_CTL=FIFO.
#include "bench/Figures.h"
#include "content/Resource.h"
#include "exam/Clock.h"
#include "exam/Credentials.h"
#include "forms/MainForm.h"
#include "forms/qt/Build.h"
#include "forms/qt/Widgets.h"
#include "ui/Rules.h"
#include "ui/VIDERURunit.h"
#include "workstation/NullWorkstation.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::Median;
using bench::Worst;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Notes the end of the first paint: a zero timer queued while the window paints runs once the
// whole frame is painted and handed to the window system.
class FirstFrame final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] { QApplication::exit(0); });
        }
        return false;
    }

private:
    bool seen_ = false;
};

int FirstFrameChild(int argc, char** argv, Clock::time_point mainEntered) {
    QApplication app(argc, argv);
    ui::RegisterFontSubstitutes();
    forms::qt::UseClassicStyle();
    workstation::NullWorkstation desk;
    const exam::SystemClock clock;
    const exam::EmptyCredentials credentials;
    ui::TForm1 form(desk, clock, credentials);
    FirstFrame watcher;
    qApp->installEventFilter(&watcher);
    form.showMaximized();
    QApplication::exec();
    std::printf("%lld %.3f\n", NowNs(), Ms(Clock::now() - mainEntered));
    return 0;
}

void StartToFirstFrame(const char* self, int starts) {
    std::vector<double> total, inMain;
    for (int i = 0; i < starts; ++i) {
        QProcess child;
        const long long started = NowNs();
        child.start(QString::fromLocal8Bit(self), {QStringLiteral("--first-frame")});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            std::fprintf(stderr, "ui_bench: a start failed: %s\n",
                         child.readAllStandardError().constData());
            return;
        }
        long long frameNs = 0;
        double mainMs = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lld %lf", &frameNs, &mainMs) !=
            2)
            return;
        total.push_back(static_cast<double>(frameNs - started) / 1e6);
        inMain.push_back(mainMs);
    }
    std::printf("start to first painted frame, %d starts: median %.1f ms, worst %.1f ms "
                "(in main(): median %.1f ms, worst %.1f ms)\n",
                starts, Median(total), Worst(total), Median(inMain), Worst(inMain));
}

void WaitExposed(ui::TForm1& form) {
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(5);
    while ((form.windowHandle() == nullptr || !form.windowHandle()->isExposed()) &&
           Clock::now() < giveUp)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

void ShowTopicAndRepaint(int repeats) {
    workstation::NullWorkstation desk;
    const exam::SystemClock clock;
    const exam::EmptyCredentials credentials;
    ui::TForm1 form(desk, clock, credentials);
    form.showMaximized();
    form.BringToFront(exam::Panel::paStatments);
    QWidget* page = form.findChild<QWidget*>(QStringLiteral("paStatments"));
    // Painting only happens once the window system shows the window.
    WaitExposed(form);

    std::vector<double> all;
    std::printf("ShowTopic(t) and the topic page's repaint, after topic t-1, %d times each:\n",
                repeats);
    std::printf("  topic  rows  median ms  worst ms\n");
    for (int topic = 1; topic <= Resource::TopicCount; ++topic) {
        std::vector<double> times;
        const int before = topic == 1 ? Resource::TopicCount : topic - 1;
        for (int r = 0; r < repeats; ++r) {
            form.ShowTopic(before);
            page->repaint();
            const Clock::time_point t0 = Clock::now();
            form.ShowTopic(topic);
            page->repaint();
            times.push_back(Ms(Clock::now() - t0));
        }
        all.insert(all.end(), times.begin(), times.end());
        std::printf("  %5d  %4d  %9.3f  %8.3f\n", topic, Resource::FilledSlots(topic),
                    Median(times), Worst(times));
    }
    std::printf("  all topics: median %.3f ms, worst %.3f ms\n", Median(all), Worst(all));
}

// Lets the event loop run for a while, as it does while a person reads.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Switches a profiler that listens on the pipe named by VIDERUR_PERF_CTL on and off.
class Profiler {
public:
    Profiler() {
        const QByteArray path = qgetenv("VIDERUR_PERF_CTL");
        if (!path.isEmpty())
            pipe_ = std::fopen(path.constData(), "w");
    }
    ~Profiler() {
        if (pipe_ != nullptr)
            std::fclose(pipe_);
    }
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;
    void Set(bool on) {
        if (pipe_ == nullptr)
            return;
        std::fputs(on ? "enable\n" : "disable\n", pipe_);
        std::fflush(pipe_);
    }

private:
    std::FILE* pipe_ = nullptr;
};

// The window's pending repaint, done now: what a return to the event loop would do next.
void Repaint(ui::TForm1& form) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(&form, QEvent::UpdateRequest);
}

void Release(ui::TForm1& form, Qt::Key key) {
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Notes each widget painted and the area of what it painted, while it is switched on.
class PaintTrace final : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (on_ && event->type() == QEvent::Paint) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            long long area = 0;
            for (const QRect& r : region)
                area += static_cast<long long>(r.width()) * r.height();
            const QRect b = region.boundingRect();
            std::printf("    %-22s %-18s %7lld px  (%d,%d %dx%d)\n",
                        object->metaObject()->className(), qPrintable(object->objectName()), area,
                        b.x(), b.y(), b.width(), b.height());
            total_ += area;
        }
        return false;
    }
    void Set(bool on) {
        on_ = on;
        if (!on)
            std::printf("    painted in all: %lld px\n", total_);
        total_ = 0;
    }

private:
    bool on_ = false;
    long long total_ = 0;
};

void EnterToNextTopic(int examinations, bool tracePaints) {
    std::vector<double> times;
    PaintTrace trace;
    if (tracePaints)
        qApp->installEventFilter(&trace);
    Profiler profiler;
    workstation::NullWorkstation desk;
    const exam::SystemClock clock;
    const exam::EmptyCredentials credentials;
    ui::TForm1 form(desk, clock, credentials);
    form.showMaximized();
    WaitExposed(form);
    form.examination().AboutOk();
    form.findChild<QLineEdit*>(QStringLiteral("EditUser"))->setText(QStringLiteral("1"));
    form.findChild<QLineEdit*>(QStringLiteral("EditPassword"))->setText(QStringLiteral("B"));
    for (int e = 0; e < examinations; ++e) {
        // The subject's details confirmed again, as the about window's OK does: the first
        // instruction page, then pass 1 from its first topic.
        form.BtnEnterClick();
        Repaint(form);
        Idle(300); // the instructions are read
        form.bbTestClick();
        Repaint(form);
        for (int step = 1; step <= 50; ++step) {
            auto* box = form.findChild<forms::qt::CheckBoxImage*>(QStringLiteral("StatementBox1"));
            form.ImageCheckBoxClick(*box);
            Repaint(form);
            Idle(2);
            const bool topic = step != 25 && step != 50;
            profiler.Set(topic);
            const bool traced = tracePaints && e == 0 && step == 2;
            if (traced) {
                std::printf("what the window paints at Enter on step 2 (widget, area, bounds):\n");
                trace.Set(true);
            }
            const Clock::time_point t0 = Clock::now();
            Release(form, Qt::Key_Return);
            Repaint(form);
            if (topic)
                times.push_back(Ms(Clock::now() - t0));
            profiler.Set(false);
            if (traced)
                trace.Set(false);
            if (step == 25) {
                Idle(300);
                Release(form, Qt::Key_F1);
                Repaint(form);
            }
        }
    }
    std::printf("Enter to the next topic painted (key release, ShowTopic, repaint of what changed, "
                "hand-over to the window system), %zu steps: median %.3f ms, worst %.3f ms\n",
                times.size(), Median(times), Worst(times));
}

void PictureLoad() {
    constexpr int loads = 2000;
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < loads; ++i)
        (void)forms::qt::LoadTransparentBitmap(i % 2 == 0 ? forms::UncheckedPicture
                                                          : forms::CheckedPicture);
    std::printf("a checkbox picture loaded from the resources: %.2f us each (%d loads)\n",
                Ms(Clock::now() - t0) * 1000.0 / loads, loads);
}

int Option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

bool Flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point mainEntered = Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::printf("no display: measuring offscreen\n");
    }
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0)
        return FirstFrameChild(argc, argv, mainEntered);

    const int starts = Option(argc, argv, "--starts", 10);
    const int repeats = Option(argc, argv, "--repeats", 30);
    const int examinations = Option(argc, argv, "--examinations", 5);
    QApplication app(argc, argv);
    ui::RegisterFontSubstitutes();
    forms::qt::UseClassicStyle();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    StartToFirstFrame(argv[0], starts);
    ShowTopicAndRepaint(repeats);
    EnterToNextTopic(examinations, Flag(argc, argv, "--paints"));
    PictureLoad();
    return 0;
}
