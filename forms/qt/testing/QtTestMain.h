// The main function of the windows' Qt tests: a private runtime folder for each run (Qt warns
// without one) and the font stand-ins the program registers at start, so that a window is
// measured and drawn with the fonts it has in the program.
#pragma once

#include "forms/qt/Build.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#define VIDERUR_QT_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir runtimeDir;                                                                  \
        if (!runtimeDir.isValid())                                                                 \
            return 2;                                                                              \
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());                               \
        QApplication app(argc, argv);                                                              \
        forms::qt::RegisterFontSubstitutes();                                                      \
        forms::qt::UseClassicStyle();                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
