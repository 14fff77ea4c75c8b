// The about window on its own: its controls as the form gives them, OK, the keys and the close
// command.
#include "about/About.h"
#include "forms/AboutForm.h"

#include "QtTestMain.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

using namespace Qt::StringLiterals;
using about::TAboutBox;

namespace {

// A box with a recording callback; it also notes whether the box was already hidden when the
// callback ran.
struct Probe {
    int calls = 0;
    bool hiddenAtCall = false;
    TAboutBox box{[this] {
        ++calls;
        hiddenAtCall = !box.isVisible();
    }};
};

template <typename T> T* Child(const QWidget& parent, const QString& name) {
    return parent.findChild<T*>(name);
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    void windowProperties();
    void controls_data();
    void controls();
    void bevels();
    void fonts();
    void titleCastsShadow();
    void tabOrderAndDefault();
    void shownCentredWithFocusOnOk();
    void okHidesThenCallsBack();
    void keys_data();
    void keys();
    void closeCommandOnlyHides();
    void showingTwiceKeepsOneWindow();
};

void TestAboutBox::windowProperties() {
    Probe probe;
    TAboutBox& box = probe.box;
    QCOMPARE(box.objectName(), u"AboutBox"_s);
    QCOMPARE(box.windowTitle(), u"О программе"_s);
    QVERIFY(!box.isVisible());
    QVERIFY(!box.isModal());
    QCOMPARE(box.size(), QSize(298, 225));
    QCOMPARE(box.minimumSize(), QSize(298, 225));
    QCOMPARE(box.maximumSize(), QSize(298, 225));
    const Qt::WindowFlags flags = box.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(box.palette().color(QPalette::Window), box.palette().color(QPalette::Button));
    QVERIFY(box.autoFillBackground());
}

void TestAboutBox::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    // One entry a line of text; an empty entry is a line of our own that must not be empty.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("wordWrap");

    QTest::newRow("OKButton") << u"OKButton"_s << u"AboutBox"_s << QRect(111, 196, 75, 25)
                              << QStringList{u"OK"_s} << QString() << false << false;
    QTest::newRow("Panel2") << u"Panel2"_s << u"AboutBox"_s << QRect(8, 8, 281, 185)
                            << QStringList{} << QString() << false << false;
    QTest::newRow("WebLabel") << u"WebLabel"_s << u"Panel2"_s << QRect(56, 10, 185, 15)
                              << QStringList{u"DIVE-DOD"_s} << u"RX Library Web Site"_s << true
                              << true;
    QTest::newRow("AppIcon") << u"AppIcon"_s << u"Panel2"_s << QRect(12, 8, 32, 32) << QStringList{}
                             << u"Click twice here!"_s << false << false;
    QTest::newRow("Label3") << u"Label3"_s << u"Panel2"_s << QRect(93, 28, 117, 52)
                            << QStringList{u"Методика диагностики"_s, u"акцентуаций личности"_s,
                                           QString(), u"(Демо-версия)"_s}
                            << QString() << true << false;
    QTest::newRow("Label1") << u"Label1"_s << u"Panel2"_s << QRect(13, 76, 62, 13)
                            << QStringList{u" Version 4.01"_s} << QString() << false << false;
    QTest::newRow("Label2") << u"Label2"_s << u"Panel2"_s << QRect(13, 95, 179, 13)
                            << QStringList{QString()} << QString() << false << false;
    QTest::newRow("Bevel1") << u"Bevel1"_s << u"Panel2"_s << QRect(5, 120, 271, 2) << QStringList{}
                            << QString() << false << false;
    QTest::newRow("Label4") << u"Label4"_s << u"Panel2"_s << QRect(16, 128, 250, 13)
                            << QStringList{u"Contact points are: "_s} << QString() << true << false;
    QTest::newRow("Label5") << u"Label5"_s << u"Panel2"_s << QRect(16, 147, 250, 13)
                            << QStringList{QString()} << QString() << true << false;
    QTest::newRow("Label6") << u"Label6"_s << u"Panel2"_s << QRect(8, 164, 250, 13)
                            << QStringList{QString()} << QString() << true << true;
}

void TestAboutBox::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QStringList, lines);
    QFETCH(QString, toolTip);
    QFETCH(bool, centred);
    QFETCH(bool, wordWrap);

    Probe probe;
    auto* control = Child<QWidget>(probe.box, name);
    QVERIFY(control != nullptr);
    QVERIFY(control->parentWidget() != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    // Where the table puts it; a label sized by its text may be a little wider in the stand-in
    // face.
    const forms::Control* described = forms::Find(forms::AboutForm(), name.toStdString());
    QVERIFY(described != nullptr);
    const QRect g = control->geometry();
    QVERIFY2(
        forms::StandsAsPlaced(*described,
                              {geometry.x(), geometry.y(), geometry.width(), geometry.height()},
                              {g.x(), g.y(), g.width(), g.height()}),
        qPrintable(u"at (%1, %2) %3 x %4"_s.arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
    QCOMPARE(control->toolTip(), toolTip);

    QString text;
    if (auto* button = qobject_cast<QPushButton*>(control))
        text = button->text();
    auto* label = qobject_cast<QLabel*>(control);
    if (label != nullptr) {
        text = label->text();
        QCOMPARE(label->textFormat() == Qt::RichText, false);
        QCOMPARE(label->wordWrap(), wordWrap);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                 centred ? Qt::AlignHCenter : Qt::AlignLeft);
        // The form's labels draw from their top edge.
        QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    }
    const QStringList shown = text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            QVERIFY2(!shown[i].trimmed().isEmpty(), qPrintable(u"line %1"_s.arg(i + 1)));
        else
            QCOMPARE(shown[i], lines[i]);
    }
}

void TestAboutBox::bevels() {
    Probe probe;
    // Outer edge lowered, inner edge raised: a dark line around the panel with a light one
    // inside it, on the window's own colour.
    auto* panel = Child<QWidget>(probe.box, u"Panel2"_s);
    QVERIFY(panel != nullptr);
    const QImage edge = panel->grab().toImage();
    const QPalette palette = panel->palette();
    for (const QPoint corner : {QPoint(0, 0), QPoint(edge.width() - 2, edge.height() - 2)})
        QCOMPARE(edge.pixel(corner), palette.color(QPalette::Dark).rgb());
    for (const QPoint inner : {QPoint(1, 1), QPoint(edge.width() - 1, edge.height() - 1)})
        QCOMPARE(edge.pixel(inner), palette.color(QPalette::Light).rgb());
    QCOMPARE(edge.pixel(edge.width() / 2, edge.height() / 2),
             probe.box.palette().color(QPalette::Window).rgb());

    auto* rule = Child<QFrame>(probe.box, u"Bevel1"_s);
    QVERIFY(rule != nullptr);
    QCOMPARE(rule->frameShape(), QFrame::HLine);
    QCOMPARE(rule->frameShadow(), QFrame::Sunken);

    // The third line of the title block names the questionnaire and, in parentheses, its author.
    const QString line3 =
        Child<QLabel>(probe.box, u"Label3"_s)->text().split(QLatin1Char('\n')).value(2);
    QVERIFY2(line3.contains(u"DOD"_s) && line3.contains(u'(') && line3.endsWith(u')'),
             qPrintable(line3));
    // Placeholder contact points only.
    QVERIFY(Child<QLabel>(probe.box, u"Label5"_s)->text().contains(u"example.org"_s));
    QVERIFY(Child<QLabel>(probe.box, u"Label6"_s)->text().endsWith(u"@example.org"_s));

    // The program's icon, on the window and as the 32 x 32 picture, its corners see-through.
    QVERIFY(!probe.box.windowIcon().isNull());
    const QPixmap picture = Child<QLabel>(probe.box, u"AppIcon"_s)->pixmap();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(32, 32));
    QCOMPARE(picture.toImage().pixelColor(0, 0).alpha(), 0);
}

void TestAboutBox::fonts() {
    Probe probe;
    QCOMPARE(probe.box.font().family(), u"MS Sans Serif"_s);
    QCOMPARE(probe.box.font().pixelSize(), 11);
    for (const QLabel* label : probe.box.findChildren<QLabel*>()) {
        QCOMPARE(label->font().family(), u"MS Sans Serif"_s);
        QCOMPARE(label->font().pixelSize(), 11);
        QCOMPARE(label->font().bold(), label->objectName() == u"WebLabel"_s);
    }
}

void TestAboutBox::titleCastsShadow() {
    Probe probe;
    auto* title = Child<QLabel>(probe.box, u"WebLabel"_s);
    const QImage picture = title->grab().toImage();
    const QColor light = title->palette().color(QPalette::Light);
    const QColor ink = title->palette().color(QPalette::WindowText);
    QVERIFY(light != title->palette().color(QPalette::Window));
    // Where the text is inked, the pixel one to the lower right is inked or shadowed, and some
    // shadow pixels show.
    int inked = 0;
    int shadowed = 0;
    for (int y = 0; y + 1 < picture.height(); ++y)
        for (int x = 0; x + 1 < picture.width(); ++x) {
            if (picture.pixelColor(x, y) != ink)
                continue;
            ++inked;
            const QColor below = picture.pixelColor(x + 1, y + 1);
            shadowed += below == light;
        }
    QVERIFY(inked > 20);
    QVERIFY2(shadowed > 5, qPrintable(u"%1 of %2"_s.arg(shadowed).arg(inked)));
}

void TestAboutBox::tabOrderAndDefault() {
    Probe probe;
    auto* ok = Child<QPushButton>(probe.box, u"OKButton"_s);
    auto* panel = Child<QWidget>(probe.box, u"Panel2"_s);
    QVERIFY(ok->isDefault());
    QCOMPARE(probe.box.nextInFocusChain(), ok);
    QCOMPARE(ok->nextInFocusChain(), panel);
    // OK is the only control that takes the focus, so Tab keeps it there.
    for (const QWidget* child : probe.box.findChildren<QWidget*>())
        QCOMPARE(child->focusPolicy() != Qt::NoFocus, child == ok);
}

void TestAboutBox::shownCentredWithFocusOnOk() {
    Probe probe;
    probe.box.ShowModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&probe.box));
    const QRect screen = probe.box.screen()->geometry();
    const QRect frame = probe.box.frameGeometry();
    QCOMPARE(frame.left() - screen.left(), (screen.width() - frame.width()) / 2);
    QCOMPARE(frame.top() - screen.top(), (screen.height() - frame.height()) / 2);
    QCOMPARE(probe.box.focusWidget(), Child<QWidget>(probe.box, u"OKButton"_s));
}

void TestAboutBox::okHidesThenCallsBack() {
    Probe probe;
    probe.box.ShowModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&probe.box));
    QTest::mouseClick(Child<QPushButton>(probe.box, u"OKButton"_s), Qt::LeftButton);
    QVERIFY(!probe.box.isVisible());
    QCOMPARE(probe.calls, 1);
    QVERIFY(probe.hiddenAtCall);

    // Each showing and OK repeats the whole of it.
    probe.box.ShowModeless();
    QTest::mouseClick(Child<QPushButton>(probe.box, u"OKButton"_s), Qt::LeftButton);
    QCOMPARE(probe.calls, 2);
}

void TestAboutBox::keys_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressOnly");
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<int>("calls");

    QTest::newRow("Esc on OK") << u"OKButton"_s << int(Qt::Key_Escape) << false << true << 0;
    QTest::newRow("Esc on the box") << u"AboutBox"_s << int(Qt::Key_Escape) << false << true << 0;
    QTest::newRow("Enter on OK") << u"OKButton"_s << int(Qt::Key_Return) << false << false << 1;
    QTest::newRow("keypad Enter on OK")
        << u"OKButton"_s << int(Qt::Key_Enter) << false << false << 1;
    QTest::newRow("Enter on the box")
        << u"AboutBox"_s << int(Qt::Key_Return) << false << false << 1;
    // The box goes away on the release, so that the release cannot reach the main window.
    QTest::newRow("Enter held down") << u"OKButton"_s << int(Qt::Key_Return) << true << true << 0;
    QTest::newRow("Space on OK") << u"OKButton"_s << int(Qt::Key_Space) << false << false << 1;
}

void TestAboutBox::keys() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, pressOnly);
    QFETCH(bool, visibleAfter);
    QFETCH(int, calls);

    Probe probe;
    probe.box.ShowModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&probe.box));
    QWidget* widget =
        target == probe.box.objectName() ? &probe.box : Child<QWidget>(probe.box, target);
    const auto qtKey = static_cast<Qt::Key>(key);
    QTest::keyPress(widget, qtKey);
    if (!pressOnly)
        QTest::keyRelease(widget, qtKey);
    QCOMPARE(probe.box.isVisible(), visibleAfter);
    QCOMPARE(probe.calls, calls);
}

void TestAboutBox::closeCommandOnlyHides() {
    Probe probe;
    QPointer<TAboutBox> alive(&probe.box);
    for (int round = 0; round < 2; ++round) {
        probe.box.ShowModeless();
        QVERIFY(QTest::qWaitForWindowExposed(&probe.box));
        // The way the title bar's close button arrives: through the platform window.
        QVERIFY(probe.box.windowHandle()->close());
        QVERIFY(!probe.box.isVisible());
        QVERIFY(alive);
        QCOMPARE(probe.calls, 0);
    }
    // Rejections of every other kind leave the box on screen.
    probe.box.ShowModeless();
    probe.box.reject();
    QVERIFY(probe.box.isVisible());
    QCOMPARE(probe.calls, 0);
}

void TestAboutBox::showingTwiceKeepsOneWindow() {
    Probe probe;
    probe.box.ShowModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&probe.box));
    const QRect where = probe.box.geometry();
    probe.box.ShowModeless();
    QVERIFY(probe.box.isVisible());
    QCOMPARE(probe.box.geometry(), where);
    int visibleBoxes = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        visibleBoxes += qobject_cast<const TAboutBox*>(window) != nullptr && window->isVisible();
    QCOMPARE(visibleBoxes, 1);
}

VIDERUR_QT_TEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
