// The program viderur: the start-up order of the examination workstation. It makes sure a window
// system can be reached, makes and titles the application object, creates the main window (whose
// creation handler takes the desktop over) and then the hidden about window, shows the main
// window maximised and runs the message loop until the main window is closed.
#include "about/About.h"
#include "credentials/OperatorCredentials.h"
#include "exam/Clock.h"
#include "forms/qt/Build.h"
#include "ui/Accessibility.h"
#include "ui/Rules.h"
#include "ui/ScreenFit.h"
#include "ui/VIDERURunit.h"
#include "workstation/Factory.h"
#include "workstation/SingleInstance.h"
#ifndef _WIN32
#include "workstation/Signals.h"

#include <sys/resource.h>
#endif

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr char ApplicationTitle[] = "ZIDI.ZOV.Evid";

// Qt ends a program that cannot reach its window system with an abort and a page of advice.
// While the application object is made, its messages are held back, and a failure is told in
// one line and ends the program with status 1.
QByteArray firstPlatformComplaint;
QtMessageHandler previousHandler = nullptr;

void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const QByteArray reason = firstPlatformComplaint.isEmpty()
                                      ? message.section(QLatin1Char('\n'), 0, 0).toLocal8Bit()
                                      : firstPlatformComplaint;
        std::fprintf(stderr, "viderur: cannot open a display: %s\n", reason.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (QByteArray(context.category ? context.category : "").startsWith("qt.qpa")) {
        if (firstPlatformComplaint.isEmpty())
            firstPlatformComplaint = message.toLocal8Bit();
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

bool DisplayNamed() {
#ifdef _WIN32
    return true; // a Windows session always has its desktop
#else
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// viderur-session, the session set aside for examinations, starts the program with
// VIDERUR_SESSION=1. Nothing else is on its screen, so a minimised window would leave the examined
// person an empty desktop; and the session tells the operator's end from every other by the status.
bool InExaminationSession() {
    return qgetenv("VIDERUR_SESSION") == "1";
}

// Tells the session to end instead of readying the next examination.
constexpr int EndOfSessionStatus = 3;

// Brings the window back whenever anything minimises it.
class StayOnScreen final : public QObject {
public:
    explicit StayOnScreen(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::WindowStateChange &&
            window_.isMinimized())
            // Queued, so the window system has finished minimising before it is undone.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) |
                                           Qt::WindowActive);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QWidget& window_;
};

#ifndef _WIN32
// What an examination needs of the process's limits, with room to spare. Measured over a whole
// examination on the X desktop with sound: at most 24 descriptors open (the display, the sound
// server's sockets and shared memory, the event loops' wake-ups), and 0.96 GB of address space
// (libraries, the sound server's shared pools, a memory arena for each thread), to which a sign-in
// with a password adds the 64 MiB of its Argon2id check. Short of either, GLib aborts or a
// mapping fails somewhere in the middle of an examination.
constexpr rlim_t LeastOpenFiles = 64;
constexpr rlim_t LeastAddressSpace = rlim_t{1280} << 20U; // bytes: 1.25 GiB

// Raises a soft limit that is too low as far as the hard limit lets it; why not, when it cannot.
std::optional<std::string> TooTight(int resource, rlim_t least, const char* what,
                                    const char* option, rlim_t unit, const char* units) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= least)
        return std::nullopt;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= least) {
        limit.rlim_cur = least;
        if (setrlimit(resource, &limit) == 0)
            return std::nullopt;
    }
    const rlim_t hard = limit.rlim_max == RLIM_INFINITY ? limit.rlim_cur : limit.rlim_max;
    return std::string(what) + " is limited to " + std::to_string(hard / unit) + units + " (" +
           option + " " + std::to_string(hard / unit) + "), and an examination needs " +
           std::to_string(least / unit) + units + "; raise the limit";
}

// Checked before anything is opened, so that a limit ends the program at once, in one line,
// never in the middle of an examination.
std::optional<std::string> LimitsTooTight() {
    if (auto why =
            TooTight(RLIMIT_NOFILE, LeastOpenFiles, "the number of open files", "ulimit -n", 1, ""))
        return why;
    return TooTight(RLIMIT_AS, LeastAddressSpace, "the address space", "ulimit -v", 1024, " KiB");
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    if (const auto why = LimitsTooTight()) {
        std::fprintf(stderr, "viderur: cannot start: %s\n", why->c_str());
        return 1;
    }
#endif
    if (!DisplayNamed()) {
        std::fputs("viderur: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                   stderr);
        return 1;
    }

    previousHandler = qInstallMessageHandler(StartupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    // A second start on a desktop that a running program holds changes nothing there.
    if (!workstation::ClaimSingleInstance()) {
        std::fputs("viderur: already running on this display for this user; it is left as it is\n",
                   stderr);
        return 2;
    }
    // The name the platform shows for the program as a whole; the window keeps its own caption.
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    // Lets the desktop match the window to the program's menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("viderur"));
    ui::RegisterFontSubstitutes();
    forms::qt::UseClassicStyle();
    ui::InstallAccessibility();
    // Every window is drawn at the density at which the main window fits its screen.
    const bool takesDesktopOver = workstation::TakesDesktopOver();
    QScreen* screen = QGuiApplication::primaryScreen();
    const ui::ScreenFit fit =
        screen != nullptr ? ui::FitToScreen(*screen, takesDesktopOver ? ui::Room::WholeScreen
                                                                      : ui::Room::WorkArea)
                          : ui::ScreenFit{};

    const std::unique_ptr<exam::Workstation> workstation = workstation::MakeWorkstation();
    const exam::SystemClock clock;
    const credentials::OperatorCredentials operatorCredentials;

    ui::TForm1 form(*workstation, clock, operatorCredentials);
    about::TAboutBox aboutBox([&form] { form.examination().AboutOk(); }, &form);
    form.systemMenu().setAboutBox(&aboutBox);
#ifndef _WIN32
    // A stop asked for from outside (SIGTERM, SIGINT) closes the window as its close box does,
    // so the close handler runs and the program ends normally.
    workstation::CloseOnTerminationSignals([&form] { form.close(); });
#endif

    const bool inSession = InExaminationSession();
    if (inSession)
        new StayOnScreen(form);

    // A desktop that only shows the program may give the window less than its work area.
    if (screen != nullptr && !takesDesktopOver)
        ui::FollowClientArea(form, fit);
    form.showMaximized();
    const int status = QApplication::exec();
    // The subject's details are asked only after the operator has signed in, so a close there is
    // the operator's.
    if (inSession && status == 0 && form.examination().subjectEntry() &&
        form.examination().stage() == exam::Stage::SubjectDetails)
        return EndOfSessionStatus;
    return status;
}
