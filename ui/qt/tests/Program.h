// The main window as the program makes it, with the null desktop and the machine's clock, shown
// maximised on the test screen; and the few moves a person makes on it: releasing keys where
// the focus is, clicking pictures, typing into the fields.
#pragma once

#include "content/Resource.h"
#include "exam/Clock.h"
#include "exam/Credentials.h"
#include "forms/qt/Build.h"
#include "ui/VIDERURunit.h"
#include "workstation/NullWorkstation.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>
#include <string_view>

using forms::qt::Q;

// Credentials that accept one pair, for the screens and steps of a configured sign-in.
class PairCredentials final : public exam::Credentials {
public:
    PairCredentials(std::string user, std::string password)
        : user_(std::move(user)), password_(std::move(password)) {}
    [[nodiscard]] bool Accepts(std::string_view user, std::string_view password) const override {
        return user == user_ && password == password_;
    }

private:
    std::string user_, password_;
};

struct Program {
    workstation::NullWorkstation desk;
    exam::SystemClock clock;
    std::unique_ptr<exam::Credentials> credentials;
    ui::TForm1 form;

    explicit Program(
        std::unique_ptr<exam::Credentials> accepted = std::make_unique<exam::EmptyCredentials>())
        : credentials(std::move(accepted)), form(desk, clock, *credentials) {
        // The client area of the maximised window on a 1024 x 768 screen with the panel gone.
        form.resize(1024, 768);
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the main window did not become active");
    }

    template <typename T = QWidget> T* Find(const QString& name) const {
        T* w = form.findChild<T*>(name);
        if (w == nullptr)
            qWarning("no control %s", qPrintable(name));
        return w;
    }
    template <typename T = QWidget> T* Find(const char* name) const {
        return Find<T>(QString::fromLatin1(name));
    }

    [[nodiscard]] exam::Stage stage() { return form.examination().stage(); }

    // The key pressed and released where the focus is, as a person types it.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }
    // Typed character by character into the focused field, Cyrillic letters included.
    static void Type(const QString& text) {
        for (const QChar c : text) {
            const QChar upper = c.toUpper();
            int key = 0;
            if ((upper >= u'A' && upper <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ')
                key = upper.unicode();
            QWidget* target = QApplication::focusWidget();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }

    QWidget* Box(int row) const { return Find(QStringLiteral("StatementBox%1").arg(row)); }
    QLabel* Row(int row) const { return Find<QLabel>(QStringLiteral("StatementLabel%1").arg(row)); }
    void Tick(int row) const { QTest::mouseClick(Box(row), Qt::LeftButton); }
    [[nodiscard]] int Tag(int row) const { return Box(row)->property("Tag").toInt(); }

    [[nodiscard]] QString Status() const {
        return Find("sbShotInstr")->property("text").toString();
    }
    [[nodiscard]] QStringList MemoLines() const {
        return Find<QPlainTextEdit>("mInstruction")->toPlainText().split(QLatin1Char('\n'));
    }

    // The panel in front: of the three, the one raised last.
    [[nodiscard]] QString FrontPanel() const {
        QString front;
        for (QObject* child : form.children())
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isHidden() &&
                (child->objectName() == u"paStatments" || child->objectName() == u"PaPassword" ||
                 child->objectName() == u"paInstruction"))
                front = child->objectName();
        return front;
    }

    // From the start through the about window's OK and the subject details.
    void ToInstructions() {
        form.examination().AboutOk();
        Type(QStringLiteral("A-17"));
        Key(Qt::Key_Return); // no name yet: the focus moves to the name field
        Type(QStringLiteral("Петров П.П."));
        Key(Qt::Key_Return);
    }
};
