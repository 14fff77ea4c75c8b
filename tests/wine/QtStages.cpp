// viderur_qt_stages: the Qt main window taken offscreen through the screens that the run under
// Wine keeps of the Windows program (tests/scenarios/Plan.h), at the client size of the Windows
// program's window, so that the two front ends can be set side by side. Each screen is saved as
// a picture and as the window tree in the line format of viderur_wintree (WindowTree.cpp):
//   window TForm1 VISIBLE 0 0 WIDTH HEIGHT TAG CAPTION
//   frame 0 0 WIDTH HEIGHT 0
//   NAME PARENT CLASS VISIBLE LEFT TOP WIDTH HEIGHT TAG TEXT
// The examination is driven as a person drives it (keys where the focus is, clicks on the
// pictures), with the null desktop.
//   viderur_qt_stages --width W --height H --out DIR
#include "../scenarios/Plan.h"

#include "content/Resource.h"
#include "exam/Clock.h"
#include "exam/Credentials.h"
#include "forms/StatementRows.h"
#include "forms/qt/Build.h"
#include "ui/VIDERURunit.h"
#include "workstation/NullWorkstation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>

namespace {

using xdrive::Moment;

QString Escaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

QString TextOf(const QWidget& w) {
    for (const char* property : {"text", "title", "plainText", "caption"}) {
        const QVariant v = w.property(property);
        if (v.isValid())
            return v.toString();
    }
    return {};
}

bool Named(const QWidget& w) {
    return !w.objectName().isEmpty() && !w.objectName().startsWith(QStringLiteral("qt_"));
}

// The named widgets inside `parent`, depth first, the topmost sibling first; a widget's place is
// taken relative to its nearest named ancestor, as the Win32 windows are placed in their parents.
void Dump(QTextStream& out, const QWidget& parent, const QWidget& namedParent,
          const QString& parentName) {
    const QObjectList& children = parent.children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (!(*it)->isWidgetType())
            continue;
        const auto& w = *static_cast<const QWidget*>(*it);
        if (w.isWindow())
            continue;
        if (!Named(w)) {
            Dump(out, w, namedParent, parentName);
            continue;
        }
        const QPoint at = w.mapTo(&namedParent, QPoint(0, 0));
        const QVariant tag = w.property("Tag");
        out << w.objectName() << ' ' << parentName << ' ' << w.metaObject()->className() << ' '
            << (w.isHidden() ? 0 : 1) << ' ' << at.x() << ' ' << at.y() << ' ' << w.width() << ' '
            << w.height() << ' '
            << (tag.isValid() ? QString::number(tag.toInt()) : QStringLiteral("-")) << ' '
            << Escaped(TextOf(w)) << '\n';
        Dump(out, w, w, w.objectName());
    }
}

class Stages {
public:
    Stages(ui::TForm1& form, QString dir) : form_(form), dir_(std::move(dir)) {}

    bool Save(Moment moment, int step = 0) {
        const xdrive::ComparedScreen* screen = xdrive::ComparedAt(moment, step);
        if (screen == nullptr)
            return true;
        QApplication::processEvents();
        const QString base =
            dir_ + u'/' + QString::fromUtf8(screen->name.data(), qsizetype(screen->name.size()));
        if (!form_.grab().toImage().save(base + QStringLiteral(".png")))
            return false;
        QFile file(base + QStringLiteral(".tree"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        QTextStream out(&file);
        out << "window TForm1 1 0 0 " << form_.width() << ' ' << form_.height() << ' '
            << form_.Tag() << ' ' << Escaped(form_.windowTitle()) << '\n';
        out << "frame 0 0 " << form_.width() << ' ' << form_.height() << " 0\n";
        Dump(out, form_, form_, QStringLiteral("window"));
        ++saved_;
        return true;
    }
    [[nodiscard]] int saved() const { return saved_; }

private:
    ui::TForm1& form_;
    QString dir_;
    int saved_ = 0;
};

void Key(Qt::Key key) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key);
}

using forms::qt::Q;

} // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    QString outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i];
        if (k == "--width")
            width = std::atoi(argv[i + 1]);
        else if (k == "--height")
            height = std::atoi(argv[i + 1]);
        else if (k == "--out")
            outDir = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (width <= 0 || height <= 0 || outDir.isEmpty()) {
        std::fprintf(stderr, "usage: viderur_qt_stages --width W --height H --out DIR\n");
        return 2;
    }
    QTemporaryDir runtimeDir;
    if (!runtimeDir.isValid() || !QDir().mkpath(outDir))
        return 2;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    // An offscreen screen as large as the Windows program's, at 96 dpi.
    const QString config = runtimeDir.path() + QStringLiteral("/screen.json");
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + config).toLocal8Bit());
    QApplication app(argc, argv);
    forms::qt::RegisterFontSubstitutes();
    forms::qt::UseClassicStyle();

    workstation::NullWorkstation desk;
    const exam::SystemClock clock;
    const exam::EmptyCredentials credentials;
    ui::TForm1 form(desk, clock, credentials);
    form.resize(width, height);
    form.show();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }
    Stages stages(form, outDir);
    bool ok = stages.Save(Moment::Start);
    form.examination().AboutOk();
    ok = stages.Save(Moment::SubjectDetails) && ok;
    auto* code = form.findChild<QLineEdit*>(QStringLiteral("EditUser"));
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("EditPassword"));
    if (code == nullptr || name == nullptr)
        return 1;
    code->setText(Q(xdrive::SubjectCode));
    name->setFocus();
    name->setText(Q(xdrive::SubjectName));
    ok = stages.Save(Moment::SubjectTyped) && ok;
    Key(Qt::Key_Return);
    ok = stages.Save(Moment::FirstInstruction) && ok;

    const forms::RowTemplate& row = forms::StatementRow();
    for (int step = 1; step <= 50; ++step) {
        const int topic = step <= 25 ? step : step - 25;
        const int n = Resource::FilledSlots(topic);
        if (step == 1 || step == 26)
            Key(Qt::Key_F1);
        ok = stages.Save(Moment::TopicShown, step) && ok;
        std::vector<char> ticked(static_cast<std::size_t>(n), 0);
        const auto toggle = [&](int pick) {
            const int slot = xdrive::Slot(pick, n);
            auto* box = form.findChild<QWidget*>(Q(row.boxName) + QString::number(slot));
            if (box == nullptr)
                return;
            QTest::mouseClick(box, Qt::LeftButton);
            ticked[static_cast<std::size_t>(slot - 1)] ^= 1;
        };
        const xdrive::Plan plan = xdrive::PlanFor(step);
        bool first = true;
        for (const auto& attempt : plan.refused) {
            for (int pick : attempt)
                toggle(pick);
            Key(Qt::Key_Return);
            if (first)
                ok = stages.Save(Moment::TopicRefused, step) && ok;
            first = false;
            for (int k = 1; k <= n; ++k)
                if (ticked[static_cast<std::size_t>(k - 1)])
                    toggle(k);
        }
        for (int pick : plan.accepted)
            toggle(pick);
        Key(Qt::Key_Return);
        if (step == 25)
            ok = stages.Save(Moment::SecondInstruction) && ok;
    }
    ok = stages.Save(Moment::ThankYou) && ok;
    std::printf("%d screens saved in %s\n", stages.saved(), qPrintable(outDir));
    return ok && form.Tag() == 4 ? 0 : 1;
}
