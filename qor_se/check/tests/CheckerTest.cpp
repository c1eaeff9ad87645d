#include "qor_se/check/ScriptChecker.h"

#include <gtest/gtest.h>

using namespace qorcheck;

TEST(Checker, StdlibParses)
{
    ScriptChecker c;
    EXPECT_EQ(c.declarationProblems(), QStringList());
}
