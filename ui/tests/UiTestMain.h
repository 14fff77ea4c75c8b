// The main function of the window's Qt tests: a private runtime folder for each run (Qt warns
// without one) and the font stand-ins the program registers at start, so that the window is
// measured and drawn with the fonts it has in the program.
#pragma once

#include "ui/Rules.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#define UI_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir runtimeDir;                                                                  \
        if (!runtimeDir.isValid())                                                                 \
            return 2;                                                                              \
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());                               \
        QApplication app(argc, argv);                                                              \
        ui::RegisterFontSubstitutes();                                                             \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
