// The window menu of the main window and the system-command handler behind it, on a stand-in
// main window (the real one has its own tests).
#include "about/About.h"
#include "content/FormTexts.h"
#include "forms/qt/Build.h"

#include "QtTestMain.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPointer>

using namespace Qt::StringLiterals;
using about::AboutCommandId;
using about::SystemMenu;
using about::TAboutBox;

namespace {

// Counts the close events that reach it and accepts them, so a test can tell a window that was
// closed (count 1, hidden) from one that was left alone (count 0).
class StandInWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        event->accept();
    }
};

// A main window, its menu and its about box, wired the way the program wires them.
struct Desk {
    // Declaration order matters here. The menu holds on to the window and the box is its child
    // widget, so the window comes first. Destruction runs backwards, so the box, a plain member,
    // leaves its parent before the parent could try to delete it.
    StandInWindow window;
    SystemMenu menu{window};
    int oks = 0;
    TAboutBox box{[this] { ++oks; }, &window};

    Desk() {
        // The box is built after the menu, so the menu can only be given it here, in the
        // constructor's body.
        menu.setAboutBox(&box);
        window.resize(400, 300);
        window.show();
    }

    // Opens the menu at a point inside the window and waits until it is on screen, because clicks
    // and keys need a laid-out menu. Returns null when no menu opened or it was not exposed in
    // time, so callers check the result before using it.
    QMenu* Popup() {
        menu.PopupWindowMenu(window.mapToGlobal(QPoint(20, 20)));
        QMenu* open = menu.openWindowMenu();
        if (open != nullptr && !QTest::qWaitForWindowExposed(open))
            return nullptr;
        return open;
    }
};

// The index counts separators too: Close is 6 because a separator sits at 5. An index out of range
// gives null.
QAction* ActionAt(const QMenu& menu, qsizetype index) {
    return menu.actions().value(index);
}

// Clicks the middle of the entry's rectangle instead of triggering the action, so the menu's own
// mouse handling decides whether anything is chosen. The separator test depends on that.
void Choose(QMenu& menu, QAction* action) {
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
}

// Looks through every top-level widget of the application, not just the desk's own box, so a
// second box created by mistake would be counted as well.
int VisibleBoxes() {
    int count = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<const TAboutBox*>(window) != nullptr && window->isVisible();
    return count;
}

} // namespace

// Qt Test runs each slot once for every row its _data partner adds. Each run builds its own Desk,
// so no state carries over. As Q_OBJECT stands in a .cpp file, the moc include at the end has to
// stay.
class TestSystemMenu : public QObject {
    Q_OBJECT
private slots:
    void sysCommand_data();
    void sysCommand();
    void menuEntries_data();
    void menuEntries();
    void enabledCommands_data();
    void enabledCommands();
    void entryOpensOneBox();
    void separatorSendsNothing();
    void enterChoosesOnRelease();
    void closeClosesTheWindow();
    void windowStateCommands_data();
    void windowStateCommands();
};

// The command must match as a whole. 1025 is 0x401: clearing the low four bits, as is customary
// for Windows system commands, gives 0x400 (1024), and setting the others gives 0x40F (1039).
// Neither may open the box, nor may 1025 shifted into the high word.
void TestSystemMenu::sysCommand_data() {
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1025") << 1025u << true;
    QTest::newRow("1025 low bits masked") << 1024u << false;
    QTest::newRow("1026") << 1026u << false;
    QTest::newRow("1025 with other low bits") << (1025u | 0x0Eu) << false;
    QTest::newRow("1025 in the high word") << (1025u << 16) << false;
    QTest::newRow("close") << 0xF060u << false;
    QTest::newRow("zero") << 0u << false;
}

void TestSystemMenu::sysCommand() {
    QFETCH(unsigned, command);
    QFETCH(bool, shown);
    Desk desk;
    // The handler is called directly, with no menu open. The checks below do not wait, so the box
    // has to be visible by the time the call returns. The "close" row also shows that the handler
    // by itself does not close the window.
    desk.menu.FormSysCommand(command);
    QCOMPARE(desk.box.isVisible(), shown);
    QCOMPARE(desk.oks, 0);
    QCOMPARE(desk.window.closes, 0);
    QVERIFY(desk.window.isVisible());
}

void TestSystemMenu::menuEntries_data() {
    QTest::addColumn<bool>("entryAdded");
    QTest::newRow("after the creation step") << true;
    QTest::newRow("before it") << false;
}

void TestSystemMenu::menuEntries() {
    QFETCH(bool, entryAdded);
    Desk desk;
    if (entryAdded)
        desk.menu.AddAboutEntry();
    QVERIFY(desk.menu.openWindowMenu() == nullptr);
    QMenu* menu = desk.Popup();
    QVERIFY(menu != nullptr);
    QVERIFY(menu->isVisible());

    struct Entry {
        QString text;
        unsigned command;
        bool separator;
    };
    namespace M = FormTexts::WindowMenu;
    using forms::qt::Q;
    // The values are the Win32 SC_ command codes, and the positions 0 to 6 are the indexes the
    // other tests use. The first separator is expected to carry 0, which is also what toUInt()
    // gives for an action without data.
    QList<Entry> expected{{Q(M::Restore), 0xF120, false},  {Q(M::Move), 0xF010, false},
                          {Q(M::Size), 0xF000, false},     {Q(M::Minimize), 0xF020, false},
                          {Q(M::Maximize), 0xF030, false}, {QString(), 0, true},
                          {Q(M::Close), 0xF060, false}};
    if (entryAdded) {
        // The creation step adds two actions, taking the menu from seven to nine. Its separator
        // carries the same command as the entry below it.
        expected.append({QString(), AboutCommandId, true});
        expected.append({u"О программе"_s, AboutCommandId, false});
    }
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), expected.size());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->isSeparator(), expected[i].separator);
        if (!expected[i].separator)
            QCOMPARE(actions[i]->text(), expected[i].text);
        QCOMPARE(actions[i]->data().toUInt(), expected[i].command);
    }

    // Opening it again replaces the open menu instead of stacking a second one.
    const QPointer<QMenu> first(menu);
    // The old menu may be deleted later from the event loop, hence the waiting check on the
    // QPointer. From here on the raw pointer must not be used.
    QVERIFY(desk.Popup() != nullptr);
    QTRY_VERIFY(first == nullptr);
    int visibleMenus = 0;
    for (const QMenu* child : desk.window.findChildren<QMenu*>())
        visibleMenus += child->isVisible();
    QCOMPARE(visibleMenus, 1);
}

void TestSystemMenu::enabledCommands_data() {
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("fixedSize");
    // Restore, Move, Size, Minimise, Maximise, Close. The offscreen platform cannot hand a move
    // to a window manager, so Move and Size stay disabled there even on a normal window.
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("maximised") << Qt::WindowMaximized << false
                               << QList<bool>{true, false, false, true, false, true};
    QTest::newRow("full screen") << Qt::WindowFullScreen << false
                                 << QList<bool>{true, false, false, true, false, true};
    QTest::newRow("normal") << Qt::WindowNoState << false
                            << QList<bool>{false, false, false, true, true, true};
    QTest::newRow("normal, fixed size")
        << Qt::WindowNoState << true << QList<bool>{false, false, false, true, false, true};
}

void TestSystemMenu::enabledCommands() {
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, fixedSize);
    QFETCH(QList<bool>, enabled);
    Desk desk;
    if (fixedSize)
        desk.window.setFixedSize(desk.window.size());
    // The state is set before the menu opens, so the flags read below belong to a menu opened in
    // that state.
    desk.window.setWindowState(state);
    desk.menu.AddAboutEntry();
    QMenu* menu = desk.Popup();
    QVERIFY(menu != nullptr);
    QList<bool> shown;
    // Leaving out both separators and the about entry reduces nine actions to the six flags of the
    // data row, in the same order.
    for (const QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().toUInt() != AboutCommandId)
            shown.append(action->isEnabled());
    QCOMPARE(shown, enabled);
    // The entry itself can be chosen in every state of the window.
    QVERIFY(ActionAt(*menu, menu->actions().size() - 1)->isEnabled());
}

void TestSystemMenu::entryOpensOneBox() {
    Desk desk;
    desk.menu.AddAboutEntry();
    // The second round opens the menu while the box is already showing; choosing the entry again
    // must leave that one box visible and not add another.
    for (int round = 0; round < 2; ++round) {
        QMenu* menu = desk.Popup();
        QVERIFY(menu != nullptr);
        Choose(*menu, menu->actions().last());
        QTRY_VERIFY(desk.menu.openWindowMenu() == nullptr);
        QVERIFY(desk.box.isVisible());
        QCOMPARE(VisibleBoxes(), 1);
    }
    QCOMPARE(desk.oks, 0);
    QVERIFY(desk.window.isVisible());
}

void TestSystemMenu::separatorSendsNothing() {
    Desk desk;
    desk.menu.AddAboutEntry();
    QMenu* menu = desk.Popup();
    QVERIFY(menu != nullptr);
    QAction* separator = ActionAt(*menu, menu->actions().size() - 2);
    QVERIFY(separator->isSeparator());
    // Because the separator carries the entry's command, code that went by an action's data alone
    // would open the box on this click.
    QCOMPARE(separator->data().toUInt(), AboutCommandId);
    Choose(*menu, separator);
    // A separator cannot be chosen: once every event the click queued is handled, nothing was
    // sent.
    QCoreApplication::processEvents();
    QVERIFY(!desk.box.isVisible());
    QCOMPARE(desk.window.closes, 0);
    // The same click on the entry itself, in the menu opened anew, does reach the window.
    QMenu* again = desk.Popup();
    QVERIFY(again != nullptr);
    Choose(*again, ActionAt(*again, again->actions().size() - 1));
    QTRY_VERIFY(desk.box.isVisible());
}

void TestSystemMenu::enterChoosesOnRelease() {
    Desk desk;
    desk.menu.AddAboutEntry();
    QMenu* menu = desk.Popup();
    QVERIFY(menu != nullptr);
    const QPointer<QMenu> open(menu);
    // Return acts on the active action, so one has to be set before the key is sent.
    menu->setActiveAction(menu->actions().last());
    QTest::keyPress(menu, Qt::Key_Return);
    QVERIFY(!desk.box.isVisible());
    QVERIFY(menu->isVisible());
    QTest::keyRelease(menu, Qt::Key_Return);
    // Checked without waiting: the release itself must show the box, while the menu may be deleted
    // afterwards.
    QVERIFY(desk.box.isVisible());
    QTRY_VERIFY(open == nullptr);

    // A release whose press the menu never saw chooses nothing.
    menu = desk.Popup();
    QVERIFY(menu != nullptr);
    // The box is still visible from the first half and can prove nothing now, so Close is made
    // active: if it were chosen, the close count would show it.
    menu->setActiveAction(ActionAt(*menu, 6));
    QTest::keyRelease(menu, Qt::Key_Return);
    QCOMPARE(desk.window.closes, 0);
    QVERIFY(menu->isVisible());
}

void TestSystemMenu::closeClosesTheWindow() {
    Desk desk;
    desk.menu.AddAboutEntry();
    QMenu* menu = desk.Popup();
    QVERIFY(menu != nullptr);
    Choose(*menu, ActionAt(*menu, 6));
    // Exactly one close event, delivered before the click returns; a command carried out twice
    // would count 2.
    QCOMPARE(desk.window.closes, 1);
    QVERIFY(!desk.window.isVisible());
    QVERIFY(!desk.box.isVisible());
}

// The indexes are menu positions: 0 Restore, 3 Minimise, 4 Maximise. Each row starts from a state
// in which its entry is enabled.
void TestSystemMenu::windowStateCommands_data() {
    QTest::addColumn<Qt::WindowState>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<Qt::WindowState>("after");
    QTest::newRow("restore") << Qt::WindowMaximized << 0 << Qt::WindowNoState;
    QTest::newRow("minimise") << Qt::WindowNoState << 3 << Qt::WindowMinimized;
    QTest::newRow("maximise") << Qt::WindowNoState << 4 << Qt::WindowMaximized;
}

void TestSystemMenu::windowStateCommands() {
    QFETCH(Qt::WindowState, before);
    QFETCH(int, index);
    QFETCH(Qt::WindowState, after);
    Desk desk;
    desk.window.setWindowState(before);
    QMenu* menu = desk.Popup();
    QVERIFY(menu != nullptr);
    Choose(*menu, ActionAt(*menu, index));
    // The platform may report a new state late, so this waits. The whole flag set is compared, so
    // a leftover flag from the earlier state fails too.
    QTRY_COMPARE(desk.window.windowState(), Qt::WindowStates(after));
    QCOMPARE(desk.window.closes, 0);
}

VIDERUR_QT_TEST_MAIN(TestSystemMenu)
#include "tst_systemmenu.moc"
