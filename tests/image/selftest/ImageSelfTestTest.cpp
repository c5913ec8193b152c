// The start-up self-test, in a program of its own: the environment decides before the
// process's first image, and this program makes no image before its first test. CTest runs
// it once with KALVEX_IMAGE_TEST set and once without.
#include "Image.h"

#include "support/LogCapture.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// A plain framework image is enough: the test runs in the base constructor.
std::unique_ptr<Node> NewImage()
{
    return std::unique_ptr<Node>(Image::CreateInstances(1));
}

QStringList TestLines(const QString &sLog)
{
    QStringList aLines;
    static const QRegularExpression s_cLine(
        QStringLiteral("\nImage unit test: channels (\\d), pixel size (\\d+), iterations (\\d+), seed ([0-9a-f]{8})\n"));
    for (auto itMatch = s_cLine.globalMatch(sLog); itMatch.hasNext();)
        aLines << itMatch.next().captured(0);
    return aLines;
}

} // namespace

TEST(ImageSelfTest, FirstImageRunsItWhenTheEnvironmentAsks)
{
    ASSERT_EQ(Image::ConstructedCount(), 0u);
    test::LogCapture cLog;
    std::unique_ptr<Node> pFirst = NewImage();
    const QStringList aLines = TestLines(cLog.Text());
    if (!qEnvironmentVariableIsSet("KALVEX_IMAGE_TEST"))
    {
        EXPECT_TRUE(aLines.isEmpty());
        EXPECT_TRUE(cLog.Text().isEmpty());
        return;
    }
    ASSERT_EQ(aLines.size(), 12);
    EXPECT_EQ(cLog.Text(), aLines.join(QString()));
    EXPECT_TRUE(aLines.first().startsWith(QStringLiteral("\nImage unit test: channels 1, pixel size 1, iterations 100, seed ")));
    EXPECT_TRUE(aLines.last().startsWith(QStringLiteral("\nImage unit test: channels 4, pixel size 16, iterations 100, seed ")));
    cLog.Clear();
    std::unique_ptr<Node> pSecond = NewImage();
    EXPECT_TRUE(cLog.Text().isEmpty());
}

TEST(ImageSelfTest, RunsOnRequestWithAnyCount)
{
    test::LogCapture cLog;
    Image::UnitTest(0);
    const QStringList aLines = TestLines(cLog.Text());
    ASSERT_EQ(aLines.size(), 12);
    const char *aExpected[12] = {"1, pixel size 1", "3, pixel size 3", "4, pixel size 4", "1, pixel size 2",
                                 "3, pixel size 6", "4, pixel size 8", "1, pixel size 2", "3, pixel size 6",
                                 "4, pixel size 8", "1, pixel size 4", "3, pixel size 12", "4, pixel size 16"};
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(aLines[i].startsWith(QStringLiteral("\nImage unit test: channels %1, iterations 0, seed ")
                                             .arg(QLatin1String(aExpected[i]))))
            << aLines[i].toStdString();
}
