// A whole examination through the window, as a person makes it: key releases where the focus
// is and clicks on the pictures; and the key preview's cases: keys seen first by the window and
// then by the control, Shift+Enter, a held Enter, Enter on a focused button, the window menu.
#include "ExpectedTexts.h"
#include "Program.h"
#include "QtTestMain.h"

#include <QGroupBox>
#include <QMenu>
#include <QTextDocument>

using exam::Stage;

namespace {

// Counts the key releases that reach a control.
class ReleaseCounter final : public QObject {
public:
    int releases = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease)
            ++releases;
        return false;
    }
};

QStringList Block(int block) {
    QStringList lines;
    for (int line = 1; line <= Resource::BlockLineCount; ++line)
        lines << Q(Resource::InstructionLine(block, line));
    return lines;
}

void SendKey(QEvent::Type type, Qt::Key key, bool autoRepeat) {
    QWidget* target = QApplication::focusWidget();
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

QString FocusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

class ExaminationTest : public QObject {
    Q_OBJECT

private slots:
    void wholeExamination() {
        Program p;
        QCOMPARE(p.stage(), Stage::SignIn);
        QCOMPARE(p.FrontPanel(), QStringLiteral("PaPassword"));
        for (const char* name : {"GroupBoxUser", "GroupBoxPasswrd", "BtnExit", "BtnEnter"})
            QVERIFY(p.Find(name)->isHidden());

        // The about window's OK, with this edition's empty credentials: the subject details.
        p.form.examination().AboutOk();
        QCOMPARE(p.stage(), Stage::SubjectDetails);
        for (const char* name : {"GroupBoxUser", "GroupBoxPasswrd", "BtnExit", "BtnEnter"})
            QVERIFY(p.Find(name)->isVisible());
        QCOMPARE(p.Find<QGroupBox>("GroupBoxUser")->title(), Q(expected::CaptionSubjectCode));
        QCOMPARE(p.Find<QGroupBox>("GroupBoxPasswrd")->title(), Q(expected::CaptionSubjectName));
        QCOMPARE(p.Find<QLineEdit>("EditPassword")->echoMode(), QLineEdit::Normal);
        QCOMPARE(FocusName(), QStringLiteral("EditUser"));

        Program::Type(QStringLiteral("A-17"));
        Program::Key(Qt::Key_Return); // a code without a name: on to the name field
        QCOMPARE(p.stage(), Stage::SubjectDetails);
        QCOMPARE(FocusName(), QStringLiteral("EditPassword"));
        Program::Type(QStringLiteral("Петров П.П."));
        QCOMPARE(p.Find<QLineEdit>("EditPassword")->text(), QStringLiteral("Петров П.П."));
        Program::Key(Qt::Key_Return);

        QCOMPARE(p.stage(), Stage::Instruction);
        QVERIFY(p.Find("PaPassword")->isHidden());
        QCOMPARE(p.FrontPanel(), QStringLiteral("paInstruction"));
        QCOMPARE(p.MemoLines(), Block(1));
        QCOMPARE(p.MemoLines().size(), 27);
        QCOMPARE(p.Find<QGroupBox>("gbInstr")->title(), Q(Resource::InstructionHeading(1)));

        // The sample tried out: the second box ticked, the first cleared.
        QTest::mouseClick(p.Find("Image2"), Qt::LeftButton);
        QTest::mouseClick(p.Find("Image1"), Qt::LeftButton);
        Program::Key(Qt::Key_Return); // nothing at an instruction page
        QCOMPARE(p.stage(), Stage::Instruction);

        Program::Key(Qt::Key_F1);
        QCOMPARE(p.stage(), Stage::Topic);
        QCOMPARE(p.form.examination().stepNo(), 1);
        QCOMPARE(p.FrontPanel(), QStringLiteral("paStatments"));
        QCOMPARE(p.Find<QLineEdit>("ceTopInstr")->text(), Q(Resource::PromptMost));
        QCOMPARE(p.Status(), Q(expected::HintUseMouse));
        QCOMPARE(FocusName(), QStringLiteral("gbStatments"));
        QCOMPARE(p.Find<QGroupBox>("gbStatments")->title(), Q(Resource::TopicTitle(1)));

        // Refusals on the status line; nothing recorded, the topic stays.
        Program::Key(Qt::Key_Return);
        QCOMPARE(p.Status(), Q(expected::RefusalNone));
        QCOMPARE(p.form.examination().stepNo(), 1);
        for (int row = 1; row <= 4; ++row)
            p.Tick(row);
        Program::Key(Qt::Key_Return);
        QCOMPARE(p.Status(), Q(expected::RefusalTooMany));
        QCOMPARE(p.form.examination().stepNo(), 1);
        p.Tick(4);
        QCOMPARE(p.Status(), Q(expected::HintAfterClick));
        Program::Key(Qt::Key_Return);
        QCOMPARE(p.form.examination().stepNo(), 2);
        QCOMPARE(p.form.examination().answer(1, 1), 1);
        QCOMPARE(p.form.examination().answer(1, 2), 2);
        QCOMPARE(p.form.examination().answer(1, 3), 3);
        QCOMPARE(p.Status(), Q(expected::HintUseMouse));

        // The rest of pass 1: statement 2 and the statement numbered 0 in every topic.
        for (int step = 2; step <= 25; ++step) {
            const int n = Resource::FilledSlots(step);
            QCOMPARE(p.Find<QGroupBox>("gbStatments")->title(), Q(Resource::TopicTitle(step)));
            QVERIFY(p.form.RowShown(n));
            QVERIFY(n == 20 || !p.form.RowShown(n + 1));
            p.Tick(2);
            p.Tick(n);
            Program::Key(Qt::Key_Return);
            QCOMPARE(p.form.examination().answer(step, 1), 2);
            QCOMPARE(p.form.examination().answer(step, 2), 0);
            QCOMPARE(p.form.examination().answer(step, 3), -1);
            QCOMPARE(p.form.examination().stepNo(), step == 25 ? 25 : step + 1);
        }

        QCOMPARE(p.stage(), Stage::Instruction);
        QCOMPARE(p.FrontPanel(), QStringLiteral("paInstruction"));
        QCOMPARE(p.MemoLines(), Block(2));
        QCOMPARE(p.Find<QGroupBox>("gbInstr")->title(), Q(Resource::InstructionHeading(2)));
        // The sample keeps what was tried on the first page.
        QCOMPARE(p.Find("Image1")->property("Tag").toInt(), 0);
        QCOMPARE(p.Find("Image2")->property("Tag").toInt(), 1);
        QCOMPARE(p.Find("Image3")->property("Tag").toInt(), 1);

        Program::Key(Qt::Key_F1);
        QCOMPARE(p.stage(), Stage::Topic);
        QCOMPARE(p.form.examination().stepNo(), 26);
        QCOMPARE(p.Find<QLineEdit>("ceTopInstr")->text(), Q(Resource::PromptLeast));
        QCOMPARE(p.Find<QGroupBox>("gbStatments")->title(), Q(Resource::TopicTitle(1)));
        for (int row = 1; row <= Resource::FilledSlots(1); ++row)
            QVERIFY(!p.form.BoxTicked(row));
        for (int step = 26; step <= 50; ++step) {
            p.Tick(1);
            Program::Key(Qt::Key_Return);
            QCOMPARE(p.form.examination().answer(step, 1), 1);
        }

        // The thank-you page.
        QCOMPARE(p.stage(), Stage::Finished);
        QCOMPARE(p.FrontPanel(), QStringLiteral("paInstruction"));
        QCOMPARE(p.MemoLines(), (QStringList{QString(), QString(), QString(),
                                             Q(expected::FinishLine1), Q(expected::FinishLine2)}));
        auto* memo = p.Find<QPlainTextEdit>("mInstruction");
        QCOMPARE(memo->font().pixelSize(), 32);
        QVERIFY(memo->font().bold());
        QCOMPARE(memo->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(memo->palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(memo->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QVERIFY(p.Find("bbTest")->isHidden());
        QVERIFY(p.Find("gbExample")->isHidden());
        QVERIFY(p.Find("bbEnterExample")->isHidden());
        QCOMPARE(p.Find<QGroupBox>("gbInstr")->title(), Q(Resource::InstructionHeading(2)));
        const auto& calls = p.desk.calls();
        QVERIFY(std::find(calls.begin(), calls.end(), "PlayCue(ID_Finish)") != calls.end());

        // Nothing acts any more.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_F1, Qt::Key_Escape})
            Program::Key(key);
        QCOMPARE(p.stage(), Stage::Finished);
        QVERIFY(p.form.isVisible());
    }

    // The window sees a released key first, and the control with the focus gets it afterwards,
    // once: typed text still lands in the field, and Esc closes the window from inside it.
    void keyPreviewWithTheFocusInAnEdit() {
        Program p;
        p.form.examination().AboutOk();
        auto* edit = p.Find<QLineEdit>("EditUser");
        QCOMPARE(FocusName(), QStringLiteral("EditUser"));
        ReleaseCounter counter;
        edit->installEventFilter(&counter);
        Program::Key(Qt::Key_A);
        Program::Key(Qt::Key_B);
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        QCOMPARE(counter.releases, 2);
        Program::Key(Qt::Key_Escape);
        QCOMPARE(counter.releases, 3);
        QVERIFY(!p.form.isVisible());
        QCOMPARE(p.desk.calls().back(), std::string("ExpandWorkArea()"));
    }

    void escOnTheEmptyStartScreenCloses() {
        Program p;
        Program::Key(Qt::Key_Escape);
        QVERIFY(!p.form.isVisible());
    }

    void modifiedEnterActsAsEnter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void modifiedEnterActsAsEnter() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Program p;
        p.form.examination().AboutOk();
        Program::Type(QStringLiteral("7"));
        p.Find<QLineEdit>("EditPassword")->setText(QStringLiteral("Ivanov I.I."));
        Program::Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(p.stage(), Stage::Instruction);
    }

    // A held key repeats its press and release; only the final release acts.
    void heldEnterActsOnce() {
        Program p;
        p.ToInstructions();
        Program::Key(Qt::Key_F1);
        p.Tick(1);
        SendKey(QEvent::KeyPress, Qt::Key_Return, false);
        for (int i = 0; i < 5; ++i) {
            SendKey(QEvent::KeyRelease, Qt::Key_Return, true);
            SendKey(QEvent::KeyPress, Qt::Key_Return, true);
        }
        QCOMPARE(p.form.examination().stepNo(), 1);
        SendKey(QEvent::KeyRelease, Qt::Key_Return, false);
        QCOMPARE(p.form.examination().stepNo(), 2);
    }

    // Enter on a focused button runs the key's action only, never the button's as well.
    void enterOnAFocusedButton() {
        Program p;
        p.form.examination().AboutOk();
        p.Find("BtnExit")->setFocus();
        QCOMPARE(FocusName(), QStringLiteral("BtnExit"));
        Program::Key(Qt::Key_Return); // empty fields: the focus goes to the name field
        QVERIFY(p.form.isVisible());
        QCOMPARE(FocusName(), QStringLiteral("EditPassword"));

        Program::Type(QStringLiteral("Sidorov S.S."));
        p.Find<QLineEdit>("EditUser")->setText(QStringLiteral("12"));
        Program::Key(Qt::Key_Return);
        Program::Key(Qt::Key_F1);
        p.Tick(3);
        p.Find("bbContinue")->setFocus();
        Program::Key(Qt::Key_Return);
        QCOMPARE(p.form.examination().stepNo(), 2);
        QCOMPARE(p.form.examination().answer(1, 1), 3);
        // The space bar presses a focused button, as it does everywhere.
        p.Tick(1);
        p.Find("bbContinue")->setFocus();
        Program::Key(Qt::Key_Space);
        QCOMPARE(p.form.examination().stepNo(), 3);
    }

    void buttonsRunTheirActions() {
        Program p;
        p.form.examination().AboutOk();
        p.Find<QLineEdit>("EditUser")->setText(QStringLiteral("5"));
        p.Find<QLineEdit>("EditPassword")->setText(QStringLiteral("N"));
        QTest::mouseClick(p.Find("BtnEnter"), Qt::LeftButton);
        QCOMPARE(p.stage(), Stage::Instruction);
        QTest::mouseClick(p.Find("bbEnterExample"), Qt::LeftButton); // nothing ticked yet
        QCOMPARE(p.Status(), Q(expected::RefusalNone));
        QTest::mouseClick(p.Find("bbTest"), Qt::LeftButton);
        QCOMPARE(p.stage(), Stage::Topic);
        p.Tick(2);
        QTest::mouseClick(p.Find("bbContinue"), Qt::LeftButton);
        QCOMPARE(p.form.examination().stepNo(), 2);
    }

    // The operator's OK during pass 2 begins the examination again: pass 1 asks for the
    // statements that fit most once more.
    void passOneBegunAgainFromPassTwoShowsTheMostPrompt() {
        Program p;
        p.ToInstructions();
        Program::Key(Qt::Key_F1);
        for (int step = 1; step <= 27; ++step) {
            if (step == 26)
                Program::Key(Qt::Key_F1);
            p.Tick(1);
            Program::Key(Qt::Key_Return);
        }
        QCOMPARE(p.Find<QLineEdit>("ceTopInstr")->text(), Q(Resource::PromptLeast));
        p.form.examination().AboutOk();
        QCOMPARE(p.MemoLines(), Block(1));
        Program::Key(Qt::Key_F1);
        QCOMPARE(p.form.examination().stepNo(), 1);
        QCOMPARE(p.Find<QLineEdit>("ceTopInstr")->text(), Q(Resource::PromptMost));
    }

    // A configured sign-in: the password is masked, a wrong one is emptied and focused again.
    void configuredSignIn() {
        Program p(std::make_unique<PairCredentials>("operator", "secret"));
        p.form.examination().AboutOk();
        QCOMPARE(p.stage(), Stage::SignIn);
        QCOMPARE(p.Find<QGroupBox>("GroupBoxUser")->title(), Q(expected::CaptionUser));
        QCOMPARE(p.Find<QGroupBox>("GroupBoxPasswrd")->title(), Q(expected::CaptionPassword));
        QCOMPARE(FocusName(), QStringLiteral("EditPassword"));
        p.Find("EditUser")->setFocus();
        Program::Type(QStringLiteral("operator"));
        Program::Key(Qt::Key_Tab);
        QCOMPARE(FocusName(), QStringLiteral("EditPassword"));
        Program::Type(QStringLiteral("wrong"));
        QCOMPARE(p.Find<QLineEdit>("EditPassword")->displayText(), QStringLiteral("*****"));
        Program::Key(Qt::Key_Return);
        QCOMPARE(p.stage(), Stage::SignIn);
        QCOMPARE(p.Find<QLineEdit>("EditUser")->text(), QStringLiteral("operator"));
        QVERIFY(p.Find<QLineEdit>("EditPassword")->text().isEmpty());
        QCOMPARE(FocusName(), QStringLiteral("EditPassword"));
        Program::Type(QStringLiteral("secret"));
        Program::Key(Qt::Key_Return);
        QCOMPARE(p.stage(), Stage::SubjectDetails);
        QVERIFY(p.Find<QLineEdit>("EditUser")->text().isEmpty());
        QCOMPARE(p.Find<QLineEdit>("EditPassword")->echoMode(), QLineEdit::Normal);
        QCOMPARE(p.Find<QGroupBox>("GroupBoxUser")->title(), Q(expected::CaptionSubjectCode));
    }

    // A key acts only when its press came to this window too: the Esc that closed the window
    // menu, or the Enter that pressed the about window's OK, must not close the program or
    // move the focus when it is let go over the sign-in panel.
    void releaseWithoutItsPressDoesNothing_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void releaseWithoutItsPressDoesNothing() {
        QFETCH(int, key);
        Program p;
        p.form.examination().AboutOk();
        QCOMPARE(FocusName(), QStringLiteral("EditUser"));
        QTest::mouseClick(p.Find("PaPassword"), Qt::RightButton, {}, QPoint(500, 500));
        QMenu* menu = p.form.systemMenu().openWindowMenu();
        QVERIFY(menu != nullptr);
        QTest::keyPress(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        SendKey(QEvent::KeyRelease, Qt::Key(key), false);
        QVERIFY(p.form.isVisible());
        QCOMPARE(p.stage(), Stage::SubjectDetails);
        QCOMPARE(FocusName(), QStringLiteral("EditUser"));
        // A whole key stroke in the window still acts.
        SendKey(QEvent::KeyPress, Qt::Key(key), false);
        SendKey(QEvent::KeyRelease, Qt::Key(key), false);
        if (key == Qt::Key_Return)
            QCOMPARE(FocusName(), QStringLiteral("EditPassword"));
        else
            QVERIFY(!p.form.isVisible());
    }

    // The right button anywhere in the window, and Alt+Space, open the window menu.
    void windowMenu() {
        Program p;
        QVERIFY(p.form.systemMenu().openWindowMenu() == nullptr);
        QTest::mouseClick(p.Find("PaPassword"), Qt::RightButton, {}, QPoint(500, 500));
        QMenu* menu = p.form.systemMenu().openWindowMenu();
        QVERIFY(menu != nullptr);
        menu->close();
        QApplication::processEvents();
        QTest::keyClick(&p.form, Qt::Key_Space, Qt::AltModifier);
        QVERIFY(p.form.systemMenu().openWindowMenu() != nullptr);
        p.form.systemMenu().openWindowMenu()->close();
    }
};

VIDERUR_QT_TEST_MAIN(ExaminationTest)
#include "tst_examination.moc"
