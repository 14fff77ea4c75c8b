// The main function of the about window's Qt tests: each run gets a private runtime folder (Qt
// warns without one) and the font substitution the program registers at start, so the box is
// measured and drawn with the font it has in the program.
#pragma once

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>
#include <QTest>

#define ABOUT_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir runtimeDir;                                                                  \
        if (!runtimeDir.isValid())                                                                 \
            return 2;                                                                              \
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());                               \
        QApplication app(argc, argv);                                                              \
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),                                 \
                                  QStringLiteral("Liberation Sans"));                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
