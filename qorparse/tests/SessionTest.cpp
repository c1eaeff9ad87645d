#include "qorparse/session/AnalysisSession.h"

#include <gtest/gtest.h>

TEST(AnalysisSession, HasTheFortySevenNamedLists)
{
    EXPECT_EQ(AnalysisSession::namedLists().size(), 47u);
}
