#include "qor_se/check/Lexer.h"

#include <gtest/gtest.h>

using namespace qorcheck;

TEST(Lexer, Placeholder) { EXPECT_TRUE(true); }
