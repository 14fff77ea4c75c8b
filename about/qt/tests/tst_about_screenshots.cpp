// Pictures of the about window and of the open window menu, saved into the build tree for a
// person to look at; the test fails only when a picture cannot be made or saved.
#include "about/About.h"

#include "QtTestMain.h"

#include <QDir>
#include <QMenu>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

QString PicturePath(const QString& name) {
    QDir dir(QStringLiteral(ABOUT_SCREENSHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name);
}

// Saves the picture as it is and three times enlarged, pixel for pixel, for looking at bevels
// and shadows.
bool Save(const QPixmap& picture, const QString& name) {
    if (picture.isNull() || !picture.save(PicturePath(name + u".png"_s), "PNG"))
        return false;
    const QPixmap enlarged =
        picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return enlarged.save(PicturePath(name + u"-x3.png"_s), "PNG");
}

} // namespace

class TestAboutScreenshots : public QObject {
    Q_OBJECT
private slots:
    void aboutBox();
    void windowMenu();
};

void TestAboutScreenshots::aboutBox() {
    about::TAboutBox box([] {});
    box.ShowModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(Save(box.grab(), u"about-box"_s));
}

void TestAboutScreenshots::windowMenu() {
    QWidget window;
    window.setWindowTitle(u"ZIDI.ZOV.Evid"_s);
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    about::SystemMenu menu(window);
    about::TAboutBox box([] {}, &window);
    menu.setAboutBox(&box);
    menu.AddAboutEntry();
    menu.PopupWindowMenu(window.mapToGlobal(QPoint(40, 30)));
    QMenu* open = menu.openWindowMenu();
    QVERIFY(open != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(open));
    // Hovering the entry shows it the way the operator sees it before choosing it.
    open->setActiveAction(open->actions().last());
    QTest::qWait(50);
    QVERIFY(Save(open->grab(), u"window-menu"_s));
    const QRect area = window.geometry();
    QVERIFY(Save(window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                 u"window-menu-on-window"_s));
}

VIDERUR_QT_TEST_MAIN(TestAboutScreenshots)
#include "tst_about_screenshots.moc"
