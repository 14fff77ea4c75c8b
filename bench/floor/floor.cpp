// The floor of any Qt Widgets program on this desktop: one maximised window with a plain
// background and one label, nothing else. The program's start, memory and idle behaviour are
// measured against it.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(221, 219, 210));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("floor")));
    window.showMaximized();
    return app.exec();
}
