/*
 * Checks that one failed write marks the output as failed for good, and that working streams pass
 * their bytes through.
 */
#include "common/CommandStreams.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

TEST(CommandStreams, AFailedWriteToTheOutputIsRemembered)
{
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    // On Linux this device refuses each write as if the disk were full; unbuffered, the error
    // reaches writeOut at once.
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    CommandStreams streams(nullptr, &full, &err);
    EXPECT_FALSE(streams.outputFailed());
    EXPECT_FALSE(streams.writeOut("lost"));
    EXPECT_TRUE(streams.outputFailed());
    EXPECT_FALSE(streams.writeOut("")) << "once failed, the output stays failed";

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CommandStreams good(nullptr, &out, &err);
    EXPECT_TRUE(good.writeOut("a"));
    good.writeErr(QStringLiteral("ошибка"));
    EXPECT_EQ(out.data(), "a");
    EXPECT_EQ(err.data(), "ошибка");
    EXPECT_EQ(good.in(), nullptr);
}
