/*
 * Runs both window test classes in turn under one QApplication and returns 0 only when neither
 * reports a failure.
 */
#include "qor_se/ui/tests/TAddCmdDLGTest.h"
#include "qor_se/ui/tests/TMainTest.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    {
        TMainTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        TAddCmdDLGTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
