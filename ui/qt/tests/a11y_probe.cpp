// The main window for a client of the accessibility bus to read: the real TForm1 with the null
// desktop, shown on the display, moved on by one line at a time on standard input, each answered
// on standard output once done:
//   sign-in      the about window's OK (the empty credentials: on to the subject details)
//   instruction  a code and a name typed and Enter: the first instruction page
//   topic        F1: topic 1
//   box N        "box N TAG PICTURE": statement box N's Tag and the picture it shows
//   enter        Enter: "enter STAGE ANSWER1 ANSWER2 ANSWER3 STEP" (the choices of step 1)
//   dump         the window's accessibility tree as the program holds it, on standard error
//   quit
#include "Program.h"

#include "forms/MainForm.h"
#include "forms/qt/Build.h"
#include "forms/qt/Widgets.h"
#include "ui/Accessibility.h"

#include <QAccessible>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QTemporaryDir runtimeDir;
    if (!runtimeDir.isValid())
        return 2;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    forms::qt::RegisterFontSubstitutes();
    forms::qt::UseClassicStyle();
    ui::InstallAccessibility();
    Program p;
    const QImage checked = forms::qt::LoadTransparentBitmap(forms::CheckedPicture).toImage();

    const auto answer = [](const std::string& line) { std::cout << line << std::endl; };
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            QApplication::quit();
            return;
        }
        if (line == "sign-in") {
            p.form.examination().AboutOk();
        } else if (line == "instruction") {
            p.Find<QLineEdit>("EditUser")->setText(QStringLiteral("A-17"));
            p.Find<QLineEdit>("EditPassword")->setText(QStringLiteral("Петров П.П."));
            QTest::keyClick(&p.form, Qt::Key_Return);
        } else if (line == "topic") {
            QTest::keyClick(&p.form, Qt::Key_F1);
        } else if (line.rfind("box ", 0) == 0) {
            const int row = std::stoi(line.substr(4));
            const auto* box = qobject_cast<forms::qt::CheckBoxImage*>(p.Box(row));
            const bool ticked = box->picture().toImage() == checked;
            answer(line + " " + std::to_string(box->tag()) + (ticked ? " checked" : " unchecked"));
            return;
        } else if (line == "dump") {
            std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* i,
                                                                       int depth) {
                std::cerr << std::string(depth * 2, ' ') << i->role() << " "
                          << i->text(QAccessible::Name).toStdString() << " "
                          << i->object()->objectName().toStdString() << "\n";
                for (int k = 0; k < i->childCount(); ++k)
                    walk(i->child(k), depth + 1);
            };
            walk(QAccessible::queryAccessibleInterface(&p.form), 0);
            const QWidget* focus = QApplication::focusWidget();
            std::cerr << "focus " << (focus ? focus->objectName().toStdString() : "none") << "\n";
        } else if (line == "enter") {
            QTest::keyClick(&p.form, Qt::Key_Return);
            // With the accessibility bus a key reaches the window only once the bus's key
            // listeners have seen it.
            QTimer::singleShot(300, [&p, answer] {
                const exam::Examination& e = p.form.examination();
                answer("enter " + std::to_string(static_cast<int>(e.stage())) + " " +
                       std::to_string(e.answer(1, 1)) + " " + std::to_string(e.answer(1, 2)) + " " +
                       std::to_string(e.answer(1, 3)) + " " + std::to_string(e.stepNo()));
            });
            return;
        }
        // Answered once what the step set off has been handled, keys included.
        QTimer::singleShot(300, [answer, line] { answer(line); });
    });
    answer("ready");
    return QApplication::exec();
}
