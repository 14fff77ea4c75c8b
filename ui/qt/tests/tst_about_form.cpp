// The about window and the window menu on the real main window, wired as the program wires
// them: the way into an examination, and what OK does at each later Stage.
#include "about/About.h"
#include "exam/Clock.h"
#include "exam/Credentials.h"
#include "forms/MainForm.h"
#include "forms/qt/Build.h"
#include "forms/qt/Widgets.h"
#include "ui/VIDERURunit.h"
#include "workstation/NullWorkstation.h"

#include "QtTestMain.h"

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;
using about::AboutCommandId;
using about::TAboutBox;
using exam::Stage;

namespace {

const QStringList SignInControls{u"GroupBoxUser"_s, u"GroupBoxPasswrd"_s, u"BtnExit"_s,
                                 u"BtnEnter"_s};

// The main window with the null desktop, and the about window created right after it.
struct Program {
    workstation::NullWorkstation desk;
    exam::SystemClock clock;
    exam::EmptyCredentials credentials;
    ui::TForm1 form{desk, clock, credentials};
    TAboutBox box{[this] { form.examination().AboutOk(); }, &form};

    Program() {
        form.systemMenu().setAboutBox(&box);
        form.showMaximized();
    }

    template <typename T = QWidget> T* Find(const QString& name) const {
        return form.findChild<T*>(name);
    }

    void Ok() { QTest::mouseClick(box.findChild<QPushButton*>(u"OKButton"_s), Qt::LeftButton); }

    QMenu* Popup() {
        form.systemMenu().PopupWindowMenu(form.mapToGlobal(QPoint(300, 300)));
        QMenu* menu = form.systemMenu().openWindowMenu();
        return menu != nullptr && QTest::qWaitForWindowExposed(menu) ? menu : nullptr;
    }

    // From the start to the subject details, then on to the given Stage.
    void GoTo(Stage stage) {
        form.systemMenu().FormSysCommand(AboutCommandId);
        Ok();
        if (stage == Stage::SubjectDetails)
            return;
        Find<QLineEdit>(u"EditUser"_s)->setText(u"A-17"_s);
        Find<QLineEdit>(u"EditPassword"_s)->setText(u"Петров П.П."_s);
        form.BtnEnterClick();
        if (stage == Stage::Instruction)
            return;
        form.bbTestClick();
        if (stage == Stage::Topic) {
            TickFirstRow();
            form.bbContinueClick();
            return;
        }
        for (int step = 1; step <= exam::StepCount; ++step) {
            TickFirstRow();
            form.bbContinueClick();
            if (step == exam::TopicsPerPass)
                form.bbTestClick();
        }
    }

    // Row 1 holds a statement in every topic.
    void TickFirstRow() const { QTest::mouseClick(Find(u"StatementBox1"_s), Qt::LeftButton); }

    [[nodiscard]] bool Called(const std::string& call) const {
        const auto& calls = desk.calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

// The same, before the main window has been shown.
struct NotShownYet {
    workstation::NullWorkstation desk;
    exam::SystemClock clock;
    exam::EmptyCredentials credentials;
    ui::TForm1 form{desk, clock, credentials};
    TAboutBox box{[] {}, &form};

    NotShownYet() { form.systemMenu().setAboutBox(&box); }

    // How many widgets of the main window (not of the about window) have that design name.
    [[nodiscard]] qsizetype Count(const QString& name) const {
        const QList<QWidget*> named = form.findChildren<QWidget*>(name);
        return std::count_if(named.begin(), named.end(),
                             [this](const QWidget* w) { return w->window() == &form; });
    }
    [[nodiscard]] qsizetype Count(std::string_view name) const { return Count(forms::qt::Q(name)); }
    // Every control of the layout and every statement row's label and box made, each once.
    void VerifyEveryControlOnce() const {
        for (const forms::Control& c : forms::MainForm().controls)
            QVERIFY2(Count(c.name) == 1, c.name.data());
        for (int row = 1; row <= exam::RowCount; ++row)
            for (const QString& name :
                 {u"StatementLabel%1"_s.arg(row), u"StatementBox%1"_s.arg(row)})
                QVERIFY2(Count(name) == 1, qPrintable(name));
    }
};

} // namespace

class TestAboutOnForm : public QObject {
    Q_OBJECT
private slots:
    void boxControlsAfterTheFirstFrame();
    void pagesAfterTheFirstFrame();
    void pagesMadeWhenNeededBeforeTheFirstFrame();
    void boxShownBeforeTheFirstFrame();
    void signInHiddenUntilOk();
    void firstOkAsksForSubjectDetails();
    void closeButtonChangesNothing();
    void entryTwiceKeepsOneBox();
    void menuOpensOnTheForm_data();
    void menuOpensOnTheForm();
    void okAtLaterStages_data();
    void okAtLaterStages();
    void closeFromMenuEndsThroughFormClose();
};

// The about window's controls are not part of the main window's first frame: they are made
// right after it, and the box then holds all of its layout's.
void TestAboutOnForm::boxControlsAfterTheFirstFrame() {
    NotShownYet program;
    ui::TForm1& form = program.form;
    TAboutBox& box = program.box;
    QVERIFY(box.findChild<QPushButton*>(u"OKButton"_s) == nullptr);
    form.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(box.findChild<QPushButton*>(u"OKButton"_s) != nullptr);
    for (const forms::Control& c : forms::AboutForm().controls)
        QVERIFY2(box.findChild<QWidget*>(
                     QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size()))),
                 c.name.data());
    QVERIFY(!box.isVisible());
}

// The main window's first frame shows its pages' panels and nothing on them. The pages'
// controls are made right after it, each once, with the creation steps that waited for them:
// the page colour, the statement rows and the sample pictures.
void TestAboutOnForm::pagesAfterTheFirstFrame() {
    NotShownYet program;
    ui::TForm1& form = program.form;
    for (const forms::Control& c : forms::MainForm().controls)
        QVERIFY2(program.Count(c.name) == (c.parent == forms::MainForm().name ? 1 : 0),
                 c.name.data());
    form.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(program.Count(u"EditUser"_s) == 1);
    program.VerifyEveryControlOnce();

    const QColor page = forms::qt::ToQColor(forms::PageColour);
    for (const char* name : {"paStatments", "paImage"})
        QCOMPARE(
            form.findChild<QWidget*>(QString::fromLatin1(name))->palette().color(QPalette::Window),
            page);
    const QImage checked = forms::qt::LoadTransparentBitmap(forms::CheckedPicture).toImage();
    const auto* image1 = form.findChild<forms::qt::CheckBoxImage*>(u"Image1"_s);
    QVERIFY(image1 != nullptr && image1->picture().toImage() == checked);
}

// An operation that needs a page before the first frame makes the pages there; the first frame
// then makes none again.
void TestAboutOnForm::pagesMadeWhenNeededBeforeTheFirstFrame() {
    NotShownYet program;
    ui::TForm1& form = program.form;
    form.examination().AboutOk();
    auto* user = form.findChild<QLineEdit*>(u"EditUser"_s);
    QVERIFY(user != nullptr && user->isVisibleTo(&form));
    form.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::qWait(100);
    program.VerifyEveryControlOnce();
    QCOMPARE(form.findChild<QLineEdit*>(u"EditUser"_s), user);
    QVERIFY(user->isVisible());
}

// Opened before the main window has painted anything, the box has its controls and its focus.
void TestAboutOnForm::boxShownBeforeTheFirstFrame() {
    NotShownYet program;
    TAboutBox& box = program.box;
    program.form.systemMenu().FormSysCommand(AboutCommandId);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* ok = box.findChild<QPushButton*>(u"OKButton"_s);
    QVERIFY(ok != nullptr && ok->isVisible());
    QTRY_COMPARE(box.focusWidget(), ok);
}

void TestAboutOnForm::signInHiddenUntilOk() {
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(&program.form));
    QCOMPARE(program.form.Tag(), 0);
    QVERIFY(!program.box.isVisible());
    for (const QString& name : SignInControls) {
        QVERIFY2(program.Find(name) != nullptr, qPrintable(name));
        QVERIFY2(!program.Find(name)->isVisible(), qPrintable(name));
    }
    // Opening the box is not enough; OK is.
    program.form.systemMenu().FormSysCommand(AboutCommandId);
    QVERIFY(program.box.isVisible());
    for (const QString& name : SignInControls)
        QVERIFY2(!program.Find(name)->isVisible(), qPrintable(name));
    program.Ok();
    for (const QString& name : SignInControls)
        QVERIFY2(program.Find(name)->isVisible(), qPrintable(name));
}

void TestAboutOnForm::firstOkAsksForSubjectDetails() {
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(&program.form));
    program.form.systemMenu().FormSysCommand(AboutCommandId);
    QVERIFY(QTest::qWaitForWindowExposed(&program.box));
    program.desk.clear();
    // Enter on the box, as an operator at the keyboard would.
    QTest::keyClick(program.box.focusWidget(), Qt::Key_Return);
    QVERIFY(!program.box.isVisible());

    QCOMPARE(program.form.Tag(), 1);
    QVERIFY(program.form.examination().subjectEntry());
    QCOMPARE(program.Find<QGroupBox>(u"GroupBoxUser"_s)->title(), u"Введите код обследуемого"_s);
    QCOMPARE(program.Find<QGroupBox>(u"GroupBoxPasswrd"_s)->title(),
             u"Введите Фамилию И.О. обследуемого"_s);
    auto* user = program.Find<QLineEdit>(u"EditUser"_s);
    auto* password = program.Find<QLineEdit>(u"EditPassword"_s);
    QVERIFY(user->text().isEmpty());
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    QCOMPARE(program.form.focusWidget(), user);
    QVERIFY(program.Called("SwitchKeyboardLayout(00000419)"));
}

void TestAboutOnForm::closeButtonChangesNothing() {
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(&program.form));
    program.form.systemMenu().FormSysCommand(AboutCommandId);
    QVERIFY(QTest::qWaitForWindowExposed(&program.box));
    program.desk.clear();
    QVERIFY(program.box.windowHandle()->close());
    QVERIFY(!program.box.isVisible());
    QVERIFY(program.form.isVisible());
    QCOMPARE(program.form.Tag(), 0);
    QVERIFY(!program.form.examination().subjectEntry());
    QVERIFY(program.desk.calls().empty());
    for (const QString& name : SignInControls)
        QVERIFY2(!program.Find(name)->isVisible(), qPrintable(name));
}

void TestAboutOnForm::entryTwiceKeepsOneBox() {
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(&program.form));
    for (int round = 0; round < 2; ++round) {
        QMenu* menu = program.Popup();
        QVERIFY(menu != nullptr);
        QAction* entry = menu->actions().last();
        QCOMPARE(entry->data().toUInt(), AboutCommandId);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QVERIFY(program.box.isVisible());
    }
    int visible = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        visible += qobject_cast<const TAboutBox*>(window) != nullptr && window->isVisible();
    QCOMPARE(visible, 1);
    QCOMPARE(program.form.Tag(), 0);
}

void TestAboutOnForm::menuOpensOnTheForm_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("stage");
    for (const auto& [stage, name] :
         {std::pair{Stage::SignIn, "sign-in"}, std::pair{Stage::SubjectDetails, "subject details"},
          std::pair{Stage::Instruction, "instruction page"}, std::pair{Stage::Topic, "topic page"},
          std::pair{Stage::Finished, "finished"}}) {
        for (const char* how : {"right click", "Alt+Space"})
            QTest::addRow("%s, %s", how, name) << QString::fromLatin1(how) << int(stage);
    }
}

void TestAboutOnForm::menuOpensOnTheForm() {
    QFETCH(QString, how);
    QFETCH(int, stage);
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(&program.form));
    if (stage != int(Stage::SignIn))
        program.GoTo(Stage(stage));
    QCOMPARE(program.form.Tag(), stage);
    if (how == u"right click"_s) {
        QWidget* target = program.form.childAt(program.form.rect().center());
        QVERIFY(target != nullptr);
        QTest::mouseClick(target, Qt::RightButton, {}, target->rect().center());
    } else {
        QWidget* target =
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &program.form;
        QTest::keyClick(target, Qt::Key_Space, Qt::AltModifier);
    }
    QMenu* menu = program.form.systemMenu().openWindowMenu();
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->actions().last()->text(), u"О программе"_s);
    QVERIFY(menu->actions().last()->isEnabled());
    QCOMPARE(program.form.Tag(), stage);
}

void TestAboutOnForm::okAtLaterStages_data() {
    QTest::addColumn<int>("stage");
    QTest::newRow("instruction page") << int(Stage::Instruction);
    QTest::newRow("topic page") << int(Stage::Topic);
    QTest::newRow("finished") << int(Stage::Finished);
}

void TestAboutOnForm::okAtLaterStages() {
    QFETCH(int, stage);
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(&program.form));
    program.GoTo(Stage::Instruction);
    auto* instruction = program.Find<QPlainTextEdit>(u"mInstruction"_s);
    QVERIFY(instruction != nullptr);
    const QString firstPage = instruction->toPlainText();
    // The first instruction page as it is seen: the memo's font, colour and alignment, the
    // sample and both buttons, all in one picture of the page.
    QWidget* page = program.Find(u"paInstruction"_s);
    const QImage firstLook = page->grab().toImage();
    const QFont firstFont = instruction->font();
    program.GoTo(Stage(stage));
    QCOMPARE(program.form.Tag(), stage);
    const int stepNo = program.form.examination().stepNo();
    auto* prompt = program.Find<QLineEdit>(u"ceTopInstr"_s);
    const QString promptText = prompt->text();
    program.desk.clear();

    program.form.systemMenu().FormSysCommand(AboutCommandId);
    program.Ok();

    QCOMPARE(program.form.Tag(), int(Stage::Instruction));
    QCOMPARE(program.form.examination().stepNo(), stepNo);
    for (int step = 1; step <= exam::StepCount; ++step)
        for (int choice = 1; choice <= exam::ChoicesPerStep; ++choice)
            QCOMPARE(program.form.examination().answer(step, choice), -1);
    QVERIFY(program.Called("MoveCursorTo(0,0)"));
    QCOMPARE(instruction->toPlainText(), firstPage);
    QVERIFY(program.Find(u"paInstruction"_s)->isVisible());
    // From the thank-you page too, the page looks exactly as it did the first time.
    QCOMPARE(instruction->font(), firstFont);
    QCOMPARE(instruction->document()->defaultTextOption().alignment(), Qt::AlignLeft);
    for (const QString& name : {u"bbTest"_s, u"gbExample"_s, u"bbEnterExample"_s})
        QVERIFY2(program.Find(name)->isVisible(), qPrintable(name));
    QCOMPARE(page->grab().toImage(), firstLook);
    QVERIFY(!program.Find(u"PaPassword"_s)->isVisible());
    QCOMPARE(prompt->text(), promptText);
    // Revealed again, though they show only while their panel is in front.
    for (const QString& name : SignInControls)
        QVERIFY2(!program.Find(name)->isHidden(), qPrintable(name));
    // The code and the name are still in the fields.
    QCOMPARE(program.Find<QLineEdit>(u"EditUser"_s)->text(), u"A-17"_s);
}

void TestAboutOnForm::closeFromMenuEndsThroughFormClose() {
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(&program.form));
    program.desk.clear();
    // Chosen from within the running message loop, which ends with the program; a loop still
    // running after a while returns 1.
    bool chosen = false;
    QTimer::singleShot(0, &program.form, [&] {
        QMenu* menu = program.Popup();
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            if (action->data().toUInt() == 0xF060) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                chosen = true;
            }
        }
    });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(chosen);
    QVERIFY(!program.form.isVisible());
    QVERIFY(!program.box.isVisible());
    QCOMPARE(program.desk.calls(), std::vector<std::string>{"ExpandWorkArea()"});
}

VIDERUR_QT_TEST_MAIN(TestAboutOnForm)
#include "tst_about_form.moc"
