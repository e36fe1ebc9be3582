#pragma once

#include <QApplication>
#include <QtTest>

#include "support/MessageRecorder.h"

// Like QTEST_MAIN, and any message box that no MessageRecorder expects
// fails the running test instead of waiting for a click.
#define TARLO_TEST_MAIN(TestClass)               \
    int main(int argc, char** argv) {            \
        qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv);            \
        MessageRecorder::installStrictDefault(); \
        TestClass test;                          \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&test, argc, argv);  \
    }
